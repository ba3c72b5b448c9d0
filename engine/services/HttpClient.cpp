/*
 * Runs GET requests through libcurl on worker threads and hands the outcomes back on the owner's
 * thread. Get stores the callback and queues a job; a worker runs the transfer and puts the result
 * in the finished list, which DeliverCompleted empties to run the callbacks. Queue, job map and
 * finished list share one mutex, while the callbacks belong to the owner thread and need no lock.
 * Cancel removes both callback and job, so a late result finds neither.
 */
#include "engine/services/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <curl/curl.h>
#include <mutex>

namespace Tolvane::Engine {

// Shared by the queue, the job map and the worker running it, so Cancel can drop its map entry
// while the transfer still reads the URL and the flag.
struct HttpClient::Job {
    HttpRequestId id = 0;
    std::string url;
    // Set by Cancel or by the client's destruction; the transfer stops at its next progress check.
    std::atomic<bool> cancelled{false};
};

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The answer's body is read and dropped: only the outcome matters.
size_t DiscardBody(char*, size_t size, size_t count, void* userData) {
    const auto* cancelled = static_cast<const std::atomic<bool>*>(userData);
    // Returning fewer bytes than offered makes libcurl abort the transfer, so 0 ends a cancelled
    // download at its next chunk. Relaxed order is enough because the flag guards no other data.
    return cancelled->load(std::memory_order_relaxed) ? 0 : size * count;
}

} // namespace

bool IsHttpUrl(const std::string& url) {
    const auto starts = [&url](std::string_view prefix) {
        if (url.size() <= prefix.size()) {
            return false;
        }
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    return starts("http://") || starts("https://");
}

HttpClient::HttpClient(HttpClientOptions options) : m_options(std::move(options)) {
    GlobalInit();
    const int workers = std::max(1, m_options.Workers);
    // Each worker drives its transfer through its own multi handle, so that a
    // cancel can wake it from its wait at once instead of at the next timeout.
    for (int i = 0; i < workers; ++i) {
        m_multis.push_back(curl_multi_init());
    }
    m_workers.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i) {
        m_workers.emplace_back([this, i] { WorkerLoop(m_multis[static_cast<size_t>(i)]); });
    }
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so that a worker between testing its wait condition and falling
        // asleep cannot miss the stop.
        m_stopping = true;
        for (auto& [id, job] : m_jobs) {
            job->cancelled = true;
        }
    }
    m_wake.notify_all();
    WakeWorkers();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
    // The handles are freed only after the workers have ended, as a running transfer still uses
    // its own.
    for (void* multi : m_multis) {
        curl_multi_cleanup(static_cast<CURLM*>(multi));
    }
}

void HttpClient::WakeWorkers() const {
    for (void* multi : m_multis) {
        if (multi != nullptr) {
            curl_multi_wakeup(static_cast<CURLM*>(multi));
        }
    }
}

HttpRequestId HttpClient::Get(const std::string& url, Callback onComplete) {
    const HttpRequestId id = m_nextId++;
    m_callbacks.emplace(id, std::move(onComplete));
    if (!IsHttpUrl(url)) {
        // Refused without touching the network; the answer still arrives through DeliverCompleted.
        std::lock_guard lock(m_mutex);
        m_finished.push_back({id, {false, 0, "only http and https addresses are allowed: " + url}});
        return id;
    }
    auto job = std::make_shared<Job>();
    job->id = id;
    job->url = url;
    {
        std::lock_guard lock(m_mutex);
        m_jobs.emplace(id, job);
        m_queue.push_back(std::move(job));
    }
    m_wake.notify_one();
    return id;
}

void HttpClient::Cancel(HttpRequestId id) {
    if (m_callbacks.erase(id) == 0) {
        return;
    }
    std::lock_guard lock(m_mutex);
    if (const auto it = m_jobs.find(id); it != m_jobs.end()) {
        // The flag is set before the wake-up, so the woken worker sees it on its next loop test.
        // All workers are woken because the job does not record which one runs it.
        it->second->cancelled = true;
        m_jobs.erase(it);
        WakeWorkers();
    }
    // A queued job is skipped by the worker that takes it; a finished one is dropped here.
    std::erase_if(m_finished, [id](const Finished& finished) { return finished.id == id; });
}

void HttpClient::DeliverCompleted() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(m_mutex);
        // Swapping the list out lets callbacks run without the lock, so they may call Get or
        // Cancel; a request refused during a callback is answered by the next call.
        finished.swap(m_finished);
    }
    for (Finished& entry : finished) {
        const auto it = m_callbacks.find(entry.id);
        if (it == m_callbacks.end()) {
            continue; // cancelled after it finished
        }
        Callback callback = std::move(it->second);
        m_callbacks.erase(it);
        if (callback) {
            const std::weak_ptr<int> life = m_life;
            callback(entry.result);
            if (life.expired()) {
                return; // the callback destroyed this client; the rest go with it
            }
        }
    }
}

void HttpClient::WorkerLoop(void* multi) {
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) {
                return;
            }
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (job->cancelled) {
            continue;
        }
        HttpResult result = Perform(*job, multi);
        Finish(job->id, std::move(result));
    }
}

void HttpClient::Finish(HttpRequestId id, HttpResult result) {
    std::lock_guard lock(m_mutex);
    // Cancel erases the job under the same lock, so either it came first and the result is dropped
    // here, or it finds the result in the finished list.
    const auto it = m_jobs.find(id);
    if (it == m_jobs.end()) {
        return; // cancelled while it ran
    }
    m_jobs.erase(it);
    m_finished.push_back({id, std::move(result)});
}

HttpResult HttpClient::Perform(Job& job, void* multiHandle) const {
    HttpResult result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        result.Error = "the HTTP library could not start a request";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    // A timeout of 0 would switch libcurl's overall limit off, so the shortest one used is 1 ms.
    const auto timeout =
        static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, m_options.Timeout.count()));
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsHttpUrl saw only the first address; this holds redirect targets to the same schemes.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With no redirects allowed, a 302 is itself the final answer and, being below 400, counts as
    // success.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, m_options.MaxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, m_options.MaxRedirects)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    // Worker threads must not use signals for timeouts (name look-ups run in libcurl's own thread).
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, m_options.UserAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job.cancelled);

    CURLM* multi = static_cast<CURLM*>(multiHandle);
    // Stays in place when the handle cannot be added or no completion message arrives, so such a
    // request is reported as failed.
    CURLcode code = CURLE_FAILED_INIT;
    if (multi != nullptr && curl_multi_add_handle(multi, curl) == CURLM_OK) {
        int running = 1;
        while (!job.cancelled) {
            if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0) {
                break;
            }
            // Sleeps until the socket is ready, libcurl's own timer is due, or a cancel wakes it.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                code = message->data.result;
            }
        }
        if (job.cancelled) {
            code = CURLE_ABORTED_BY_CALLBACK;
        }
        // The easy handle must leave the multi handle before it is cleaned up; the multi handle
        // lives on for the worker's next job.
        curl_multi_remove_handle(multi, curl);
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    result.Status = status;
    if (code != CURLE_OK) {
        result.Error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
    } else if (status >= 400) {
        result.Error = "HTTP status " + std::to_string(status);
    } else {
        result.Success = true;
    }
    return result;
}

} // namespace Tolvane::Engine
