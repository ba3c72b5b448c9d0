/*
 * Runs a real HttpClient against a LoopbackHttpServer in the same process. Get hands a request to
 * the client's workers, and its callback fires later, when the test thread calls DeliverCompleted,
 * so most tests pump that call until a captured local changes. The server's hit counter is the
 * second signal: it shows that a request has arrived without delivering anything. Together they
 * let a test stop a request at a chosen stage (running, queued, cancelled, client destroyed) and
 * check what the callback does.
 */
#include "engine/services/HttpClient.h"
#include "tests/engine/services/LoopbackHttpServer.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace Tolvane;
using Engine::HttpClient;
using Engine::HttpClientOptions;
using Engine::HttpResult;
using Testing::LoopbackHttpServer;

namespace {

// Delivers answers until `done` holds, for at most ten seconds of wall time.
bool DeliverUntil(Engine::IHttpClient& client, const std::function<bool()>& done) {
    // The steady clock keeps the limit at ten seconds even if the system time is set meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // Delivery comes before the check, so an answer handed out in this pass ends the wait
        // without another sleep.
        client.DeliverCompleted();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Spins (without delivering) until the server has read `count` requests for `path`.
bool WaitForHits(const LoopbackHttpServer& server, const std::string& path, int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The server counts a request before it sends the answer, so reaching the count proves the
    // request was read, not that the client already holds the response.
    while (server.Hits(path) < count) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Two workers by default, so one hanging request still leaves a worker for the next. Tests that
// need a request to wait behind another pass 1.
HttpClientOptions WithTimeout(std::chrono::milliseconds timeout, int workers = 2) {
    HttpClientOptions options;
    options.Timeout = timeout;
    options.Workers = workers;
    return options;
}

// gtest builds a new fixture for each test, so hit counts start at zero. Clients are locals of the
// test bodies and therefore go away before the server does.
struct HttpClientFixture : ::testing::Test {
    LoopbackHttpServer server;

    // Turns the asynchronous Get into a blocking call by pumping deliveries until the callback has
    // stored its copy of the result. After ten seconds without an answer it records a failure and
    // returns an empty optional, so callers assert on it before dereferencing.
    std::optional<HttpResult> Fetch(HttpClient& client, const std::string& url) {
        std::optional<HttpResult> result;
        client.Get(url, [&result](const HttpResult& r) { result = r; });
        EXPECT_TRUE(DeliverUntil(client, [&] { return result.has_value(); })) << url;
        return result;
    }
};

} // namespace

TEST(HttpUrl, OnlyHttpAndHttpsSchemesPass) {
    EXPECT_TRUE(Engine::IsHttpUrl("http://example.org/"));
    EXPECT_TRUE(Engine::IsHttpUrl("HTTPS://example.org"));
    EXPECT_FALSE(Engine::IsHttpUrl("file:///etc/hostname"));
    EXPECT_FALSE(Engine::IsHttpUrl("ftp://example.org/"));
    EXPECT_FALSE(Engine::IsHttpUrl("http:/example.org"));
    // The scheme alone is not enough: with nothing after the slashes there is no host.
    EXPECT_FALSE(Engine::IsHttpUrl("http://"));
    // Leading blanks are not trimmed before the scheme is compared.
    EXPECT_FALSE(Engine::IsHttpUrl(" http://example.org"));
    EXPECT_FALSE(Engine::IsHttpUrl(""));
}

TEST_F(HttpClientFixture, OutcomesByServerAnswer) {
    struct Case {
        std::string url;
        bool success;
        long status;
    };
    // A followed redirect reports the final status, 200 rather than 302. The refused connection
    // has status 0 because no HTTP response ever came.
    const std::vector<Case> cases = {
        {server.Url("/ok"), true, 200},
        {"HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/ok", true, 200},
        {server.Url("/redirect-ok"), true, 200},
        {server.Url("/error"), false, 500},
        {server.Url("/missing"), false, 404},
        {server.RefusedUrl(), false, 0},
    };
    HttpClient client(WithTimeout(std::chrono::seconds(5)));
    for (const Case& c : cases) {
        const auto result = Fetch(client, c.url);
        ASSERT_TRUE(result) << c.url;
        EXPECT_EQ(result->Success, c.success) << c.url << ": " << result->Error;
        EXPECT_EQ(result->Status, c.status) << c.url;
        // Comparing the two flags also demands the reverse: a success must leave Error empty.
        EXPECT_EQ(result->Error.empty(), c.success) << c.url << ": a failure always says why";
    }
    // Failed requests leave the pending count just as successful ones do.
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientFixture, OtherSchemesAreRefusedWithoutTouchingTheNetwork) {
    HttpClient client(WithTimeout(std::chrono::seconds(5)));
    // The refusal must still arrive through the callback; if Get merely ignored the address, Fetch
    // would run into its time limit.
    for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        const auto result = Fetch(client, url);
        ASSERT_TRUE(result) << url;
        EXPECT_FALSE(result->Success) << url;
        EXPECT_NE(result->Error.find("only http and https"), std::string::npos) << result->Error;
    }
    // A redirect may not lead out of http either.
    const auto redirected = Fetch(client, server.Url("/redirect-file"));
    ASSERT_TRUE(redirected);
    EXPECT_FALSE(redirected->Success);
    // One hit shows that the first address was really fetched and that the failure came from the
    // redirect's target.
    EXPECT_EQ(server.Hits("/redirect-file"), 1);
}

TEST_F(HttpClientFixture, AnUnansweredRequestFailsAtItsTimeoutWhileOthersStillAnswer) {
    // 300 ms is far below the ten seconds of DeliverUntil, so it is the client's own timeout that
    // ends the hanging request.
    HttpClient client(WithTimeout(std::chrono::milliseconds(300)));
    std::optional<HttpResult> hanging;
    std::optional<HttpResult> ok;
    client.Get(server.Url("/hang"), [&](const HttpResult& r) { hanging = r; });
    client.Get(server.Url("/ok"), [&](const HttpResult& r) { ok = r; });
    ASSERT_TRUE(DeliverUntil(client, [&] { return hanging && ok; }));
    EXPECT_TRUE(ok->Success);
    EXPECT_FALSE(hanging->Success);
    // No response was received, so the status stays 0, as for a refused connection.
    EXPECT_EQ(hanging->Status, 0);
    EXPECT_NE(hanging->Error.find("timed out"), std::string::npos) << hanging->Error;
}

TEST_F(HttpClientFixture, CallbacksRunOnlyInsideDeliverOnTheCallingThread) {
    HttpClient client(WithTimeout(std::chrono::seconds(5)));
    int calls = 0;
    // A default-constructed id matches no running thread, so the comparison below cannot pass
    // unless the callback has set it.
    std::thread::id thread;
    client.Get(server.Url("/ok"), [&](const HttpResult&) {
        ++calls;
        thread = std::this_thread::get_id();
    });
    // Waiting on the hit count rather than with DeliverUntil matters here: a delivery would run
    // the callback and spoil the zero check.
    ASSERT_TRUE(WaitForHits(server, "/ok", 1));
    EXPECT_EQ(calls, 0) << "nothing runs before the owner delivers";
    ASSERT_TRUE(DeliverUntil(client, [&] { return calls > 0; }));
    EXPECT_EQ(thread, std::this_thread::get_id());
    client.DeliverCompleted();
    EXPECT_EQ(calls, 1) << "each callback runs once";
}

TEST_F(HttpClientFixture, ACallbackMayStartTheNextRequest) {
    HttpClient client(WithTimeout(std::chrono::seconds(5)));
    std::vector<long> statuses;
    // The inner Get is called while DeliverCompleted is still handing out the first answer, so the
    // client has to accept new requests in the middle of a pass.
    client.Get(server.Url("/error"), [&](const HttpResult& first) {
        statuses.push_back(first.Status);
        client.Get(server.Url("/ok"), [&](const HttpResult& second) { statuses.push_back(second.Status); });
    });
    ASSERT_TRUE(DeliverUntil(client, [&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses, (std::vector<long>{500, 200}));
}

TEST_F(HttpClientFixture, CancelledRequestsNeverAnswerAndFreeTheirWorker) {
    // One worker and a long timeout: the /ok request can only finish in time
    // if cancelling the hanging one really aborts its transfer.
    HttpClient client(WithTimeout(std::chrono::seconds(60), 1));
    bool hangAnswered = false;
    const auto hang = client.Get(server.Url("/hang"), [&](const HttpResult&) { hangAnswered = true; });
    // Once the server has read the request, its transfer occupies the only worker, so the cancel
    // meets a running request and not a queued one.
    ASSERT_TRUE(WaitForHits(server, "/hang", 1));
    client.Cancel(hang);
    client.Cancel(hang); // twice is harmless
    // An id that did not come from a Get here must be ignored as well.
    client.Cancel(12345);
    // Cancelling lowers the count at once, with no delivery in between.
    EXPECT_EQ(client.PendingCount(), 0u);
    // Fetch gives up after ten seconds and the client only after sixty, so a worker still stuck on
    // /hang would make this fail.
    const auto ok = Fetch(client, server.Url("/ok"));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->Success);
    EXPECT_FALSE(hangAnswered);

    // Cancelled after it finished but before delivery: still never answers.
    bool lateAnswered = false;
    const auto late = client.Get(server.Url("/ok"), [&](const HttpResult&) { lateAnswered = true; });
    // Two hits, because the Fetch above already counted one for /ok.
    ASSERT_TRUE(WaitForHits(server, "/ok", 2));
    client.Cancel(late);
    client.DeliverCompleted();
    EXPECT_FALSE(lateAnswered);
}

TEST_F(HttpClientFixture, DestroyingTheClientAbortsTransfersAndDropsTheirCallbacks) {
    bool answered = false;
    {
        // With sixty seconds of timeout, a destructor that waited for its transfers would stall
        // the test visibly.
        HttpClient client(WithTimeout(std::chrono::seconds(60), 2));
        for (int i = 0; i < 3; ++i) { // two running, one still queued
            client.Get(server.Url("/hang"), [&](const HttpResult&) { answered = true; });
        }
        client.Get(server.Url("/ok"), [&](const HttpResult&) { answered = true; });
        // Both workers now hold a hanging transfer, which leaves the third /hang and the /ok
        // request in the queue. DeliverCompleted is not called in this test, so only the
        // destructor could run a callback, and it must not.
        ASSERT_TRUE(WaitForHits(server, "/hang", 2));
    } // joins the workers at once, without waiting for the timeout
    EXPECT_FALSE(answered);
}

TEST_F(HttpClientFixture, ACallbackMayDestroyTheClient) {
    // Held by pointer so that the callback can destroy the client from inside its own
    // DeliverCompleted. That call must not touch the client's members once the callback has
    // returned.
    auto client = std::make_unique<HttpClient>(WithTimeout(std::chrono::seconds(5)));
    int calls = 0;
    for (int i = 0; i < 2; ++i) {
        client->Get(server.Url("/ok"), [&](const HttpResult&) {
            ++calls;
            client.reset();
        });
    }
    ASSERT_TRUE(WaitForHits(server, "/ok", 2));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The pointer is tested before each pass, because the previous pass may have reset it.
    while (client && std::chrono::steady_clock::now() < deadline) {
        client->DeliverCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(client);
    // The second callback is dropped together with the client.
    EXPECT_EQ(calls, 1);
}
