// A tiny HTTP server on 127.0.0.1 for the network tests: fixed answers by path, one thread.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tolvane::Testing {

// Listens on an ephemeral loopback port. Paths:
//   /ok             200 with a short body
//   /error          500
//   /hang           reads the request and never answers (the connection stays open)
//   /redirect-ok    302 to /ok
//   /redirect-file  302 to a file:// address
//   anything else   404
// It also holds a bound port that does not listen, so connecting to RefusedUrl() is refused.
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:PORT" + path
    std::string Url(const std::string& path) const;
    std::string RefusedUrl() const;
    // How many requests for this path have been read so far.
    int Hits(const std::string& path) const;

private:
    void Serve();

    int m_listenFd = -1;
    int m_refusedFd = -1;
    int m_refusedPort = 0;
    int m_wakePipe[2] = {-1, -1};
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_hits;
    std::thread m_thread;
};

} // namespace Tolvane::Testing
