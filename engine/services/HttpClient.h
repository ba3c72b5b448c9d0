// HTTP client: plain GET requests on worker threads, answers handed back on the owner's thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Tolvane::Engine {

// What became of one request. A request succeeds when the transfer finished
// and the server answered with a status below 400; a refused address, a
// network error, a timeout and an error status are failures.
struct HttpResult {
    bool Success = false;
    // The HTTP status of the last answer; 0 when none came.
    long Status = 0;
    // Why the request failed; empty on success.
    std::string Error;
};

using HttpRequestId = std::uint64_t;

// The small surface the game uses, so tests and other platforms can substitute.
// Completion callbacks run only inside DeliverCompleted, on the thread that
// calls it (the game's main thread), never on a worker.
class IHttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    virtual ~IHttpClient() = default;
    // Starts a GET request for `url` (no body, the answer's body is not kept).
    // The callback runs once, from a later DeliverCompleted, unless the request is cancelled first.
    virtual HttpRequestId Get(const std::string& url, Callback onComplete) = 0;
    // Aborts a request; its callback never runs. Unknown or finished ids are ignored.
    virtual void Cancel(HttpRequestId id) = 0;
    // Runs the callbacks of the requests that have finished since the last call, in the order they finished.
    virtual void DeliverCompleted() = 0;
    // Requests started and neither delivered nor cancelled yet.
    virtual std::size_t PendingCount() const = 0;
};

struct HttpClientOptions {
    // The whole request (connect, send, answer) must end within this time, or it fails.
    std::chrono::milliseconds Timeout{5000};
    // Worker threads; requests beyond that many wait their turn.
    int Workers = 2;
    // Redirects followed (to http or https addresses only).
    int MaxRedirects = 5;
    std::string UserAgent = "Tolvane";
};

// True when the address names the http or https scheme (in any letter case).
bool IsHttpUrl(const std::string& url);

// The libcurl implementation. Destroying the client aborts every transfer,
// joins its workers and drops every callback that has not run (a callback may
// destroy the client; the answers still waiting in that delivery are dropped).
class HttpClient final : public IHttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId Get(const std::string& url, Callback onComplete) override;
    void Cancel(HttpRequestId id) override;
    void DeliverCompleted() override;
    std::size_t PendingCount() const override { return m_callbacks.size(); }

    const HttpClientOptions& Options() const { return m_options; }

private:
    struct Job;
    struct Finished {
        HttpRequestId id;
        HttpResult result;
    };

    void WorkerLoop(void* multi);
    HttpResult Perform(Job& job, void* multi) const;
    void WakeWorkers() const;
    void Finish(HttpRequestId id, HttpResult result);

    HttpClientOptions m_options;
    HttpRequestId m_nextId = 1;
    // Lets DeliverCompleted notice a callback that destroyed the client.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    // Owner thread only: the callbacks of the requests not delivered yet.
    std::unordered_map<HttpRequestId, Callback> m_callbacks;

    // Shared with the workers, under m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::unordered_map<HttpRequestId, std::shared_ptr<Job>> m_jobs;
    std::vector<Finished> m_finished;
    bool m_stopping = false;

    // One libcurl multi handle per worker (kept opaque here so the header needs no curl include).
    std::vector<void*> m_multis;
    std::vector<std::thread> m_workers;
};

} // namespace Tolvane::Engine
