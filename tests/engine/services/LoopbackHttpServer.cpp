/*
 * Answers HTTP requests from one background thread built around poll(). The constructor prepares
 * the sockets and a wake pipe before it starts the thread; the destructor writes to that pipe,
 * joins, and only then closes the descriptors. Connections belong to the serving thread alone,
 * while the hit counts are also read by the tests and so sit behind m_mutex. Each connection gets
 * at most one answer.
 */
#include "tests/engine/services/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Tolvane::Testing {

namespace {

// Returns an open socket that the caller must close, and stores the port it got in `port`.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("socket() failed");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so test runs side by side do not collide.
    // getsockname then tells which one it was.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind() on 127.0.0.1 failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// send may accept only part of the text, so the loop continues from where it stopped. An error
// ends it quietly, since a client may have cancelled and gone.
void SendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed raises SIGPIPE, which
        // by default ends the whole test process.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

std::string Answer(const std::string& path, int port) {
    // `extra` must be empty or consist of complete header lines, each with its own line end,
    // because the line end added after it closes the header block.
    const auto reply = [](const std::string& status, const std::string& extra, const std::string& body) {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    };
    if (path == "/ok") {
        return reply("200 OK", "Content-Type: text/plain\r\n", "ok\n");
    }
    if (path == "/error") {
        return reply("500 Internal Server Error", "", "broken\n");
    }
    if (path == "/redirect-ok") {
        return reply("302 Found", "Location: http://127.0.0.1:" + std::to_string(port) + "/ok\r\n", "");
    }
    if (path == "/redirect-file") {
        return reply("302 Found", "Location: file:///etc/hostname\r\n", "");
    }
    return reply("404 Not Found", "", "");
}

// One accepted connection. An fd of -1 marks it as closed and ready for removal; `request`
// collects the bytes until the headers are complete.
struct Client {
    int fd;
    std::string request;
    bool answered = false;
};

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    m_listenFd = BindLoopback(m_port);
    if (::listen(m_listenFd, 16) != 0) {
        throw std::runtime_error("listen() failed");
    }
    // Bound but not listening: a connection to it is refused at once.
    m_refusedFd = BindLoopback(m_refusedPort);
    if (::pipe2(m_wakePipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe() failed");
    }
    // Started last, because Serve uses the listening socket, the pipe and the port from its first
    // round on.
    m_thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    const char stop = 'x';
    // poll() waits without a time limit, so this byte is what wakes the thread and ends its loop.
    [[maybe_unused]] const ssize_t written = ::write(m_wakePipe[1], &stop, 1);
    // The join must come before the closing: until Serve returns it still polls these descriptors.
    m_thread.join();
    ::close(m_wakePipe[0]);
    ::close(m_wakePipe[1]);
    ::close(m_listenFd);
    ::close(m_refusedFd);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string LoopbackHttpServer::RefusedUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_refusedPort) + "/ok";
}

int LoopbackHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    // find, unlike operator[], adds no entry for a path that was never requested.
    const auto it = m_hits.find(path);
    return it == m_hits.end() ? 0 : it->second;
}

void LoopbackHttpServer::Serve() {
    std::vector<Client> clients;
    while (true) {
        // Rebuilt each round. Slot 0 is the wake pipe and slot 1 the listening socket, so the
        // client at index k has slot k + 2.
        std::vector<pollfd> fds;
        fds.push_back({m_wakePipe[0], POLLIN, 0});
        fds.push_back({m_listenFd, POLLIN, 0});
        for (const Client& client : clients) {
            fds.push_back({client.fd, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            // A signal interrupted the wait, which is no reason to stop serving.
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[0].revents != 0) {
            break;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                clients.push_back({fd, {}});
            }
        }
        // The bound is fds.size(), not the number of clients: a connection accepted in this round
        // is already in `clients` but has no poll entry until the next.
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            Client& client = clients[i - 2];
            char buffer[2048];
            const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
            // Zero means the peer closed, a negative value an error. The entry is only marked
            // here, since erasing it would shift the indexes used by the rest of this pass.
            if (n <= 0) {
                ::close(client.fd);
                client.fd = -1;
                continue;
            }
            // Bytes after the answer are read and dropped; the reading goes on so that the peer's
            // close is noticed.
            if (client.answered) {
                continue;
            }
            client.request.append(buffer, static_cast<size_t>(n));
            // A request may arrive in pieces, so nothing is answered before the blank line that
            // ends the headers.
            if (client.request.find("\r\n\r\n") == std::string::npos) {
                continue;
            }
            client.answered = true;
            // "GET /path HTTP/1.1"
            const size_t start = client.request.find(' ') + 1;
            // For "GET /ok HTTP/1.1" the first space is at 3, so start is 4; the next space is at
            // 7, and the 3 characters between them are "/ok".
            const std::string path = client.request.substr(start, client.request.find(' ', start) - start);
            {
                // Counted before answering, so a client that has its answer also finds its hit.
                // The lock ends before the sending, which may block.
                std::lock_guard lock(m_mutex);
                ++m_hits[path];
            }
            if (path == "/hang") {
                continue; // keep the connection open, never answer
            }
            // Afterwards only the sending side is shut down. The client can read to the end and
            // close, and recv then returns 0 and the entry is cleaned up.
            SendAll(client.fd, Answer(path, m_port));
            ::shutdown(client.fd, SHUT_WR);
        }
        std::erase_if(clients, [](const Client& client) { return client.fd < 0; });
    }
    for (const Client& client : clients) {
        ::close(client.fd);
    }
}

} // namespace Tolvane::Testing
