/*
 * Checks how ConnectionController turns a mode and a list of addresses into one online or offline
 * answer, and how its settings are parsed and applied. The controller tests share a fixture that
 * builds a scene and steps it by hand, so an answer that depends on a request arrives only while
 * frames run. Requests go to a loopback server, except in one test that swaps in a hand-driven
 * client to hold a result back at a chosen moment. The settings tests at the end need no server
 * and no frames.
 */
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Json.h"
#include "game/economy/connection/ConnectionController.h"
#include "game/economy/connection/ConnectionSettings.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "tests/engine/services/LoopbackHttpServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <thread>

using namespace Tolvane;
using namespace Tolvane::Scripts;
using Controllers::ConnectionController;
using Enums::RequestsFetch;
using Testing::LoopbackHttpServer;

namespace {

// Stands in for the network: requests finish when the test says so.
class ManualHttpClient : public Engine::IHttpClient {
public:
    // Ids grow with each request, so begin() is the oldest one. An entry keeps its address and
    // callback until the result is delivered or the request is cancelled.
    std::map<Engine::HttpRequestId, std::pair<std::string, Callback>> pending;
    // Results waiting for DeliverCompleted. Their ids stay in pending until then, so a Cancel in
    // between still drops the answer.
    std::vector<std::pair<Engine::HttpRequestId, Engine::HttpResult>> finished;
    std::vector<Engine::HttpRequestId> cancelled;
    // Flag owned by the test, set by the destructor. It must outlive the client; null means nobody
    // is watching.
    bool* destroyed = nullptr;

    ~ManualHttpClient() override {
        if (destroyed) {
            *destroyed = true;
        }
    }
    Engine::HttpRequestId Get(const std::string& url, Callback onComplete) override {
        pending[++m_nextId] = {url, std::move(onComplete)};
        return m_nextId;
    }
    // Records the id even when it is no longer pending, so a test can count the calls. A queued
    // result is left in finished, where delivery skips it for want of a pending entry.
    void Cancel(Engine::HttpRequestId id) override {
        cancelled.push_back(id);
        pending.erase(id);
    }
    void DeliverCompleted() override {
        // Takes the batch out first, so a callback that completes another request adds to a fresh
        // list and not to the one being walked.
        auto batch = std::move(finished);
        finished.clear();
        for (auto& [id, result] : batch) {
            const auto it = pending.find(id);
            if (it != pending.end()) {
                // The callback is moved out and its entry erased before the call, because it may
                // itself call Get or Cancel and change the map.
                Callback callback = std::move(it->second.second);
                pending.erase(it);
                callback(result);
            }
        }
    }
    std::size_t PendingCount() const override { return pending.size(); }
    // Completes the oldest pending request (delivered in the controller's next Update).
    void Complete(bool success) {
        // ASSERT_FALSE returns from this helper only; the calling test carries on after the
        // recorded failure.
        ASSERT_FALSE(pending.empty());
        // The entry stays pending until delivery, so calling this twice without a frame between
        // queues the same id twice, and the second result is then skipped.
        finished.push_back(
            {pending.begin()->first, {success, success ? 200 : 500, success ? "" : "HTTP status 500"}});
    }

private:
    Engine::HttpRequestId m_nextId = 0;
};

// Members are built in this order and destroyed in reverse: the server outlives the scene whose
// controller may still be talking to it, and the logger, container and installer need the scene to
// exist first.
struct ConnectionFixture : ::testing::Test {
    LoopbackHttpServer server;
    Engine::Scene scene;
    Engine::Logger& logger = scene.AddService(std::make_unique<Engine::Logger>());
    Engine::Container container{scene};
    GameInstaller& installer = scene.CreateObject("SceneContext").AddComponent<GameInstaller>();
    // Owned by the scene, so it dangles once a test has destroyed the controller's object and run
    // the frame that frees it.
    ConnectionController* connection = nullptr;

    // Both controllers are in the installer's list before its bindings are installed and the scene
    // is injected. One frame then passes, so tests start with a scene that has already run.
    ConnectionFixture() {
        logger.SetEcho(false);
        AddController<Controllers::LogController>("LogController");
        connection = &AddController<ConnectionController>("ConnectionController");
        // Times 255 these give 51, 102, 153 and 255, which is the 336699FF the logging test
        // expects in its tag.
        connection->m_logColor = {0.2f, 0.4f, 0.6f, 1.0f};
        installer.InstallBindings(container);
        container.InjectScene();
        scene.RunFrame(1.0f / 60.0f);
    }

    // Gives each controller an object of its own and lists it with the installer, which a
    // controller has to be before InstallBindings runs. The scene keeps ownership; the list holds
    // a plain pointer.
    template <class T> T& AddController(const std::string& name) {
        T& c = scene.CreateObject(name).AddComponent<T>();
        installer.m_controllersList.push_back(&c);
        return c;
    }

    void Frame() { scene.RunFrame(1.0f / 60.0f); }

    // Runs frames until `done` holds, for at most ten seconds of wall time.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the deadline and before the first frame, so one that
        // already holds returns true without running a frame. Callers must therefore reset an old
        // answer before waiting for a new one.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            Frame();
            // Real time has to pass for the server to reply; without the pause the loop would spin
            // through frames faster than any request can finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Hits counts from the start of the fixture, so count is a running total for the path and not
    // the number since this call.
    bool WaitForHits(const std::string& path, int count) {
        return FramesUntil([&] { return server.Hits(path) >= count; });
    }

    std::vector<std::string> ConnectionLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : logger.Recent()) {
            // The trailing space matters: the tag [ConnectionController] has no space after
            // "Connection", so a line is not picked up for its tag alone.
            if (entry.line.find("Connection ") != std::string::npos) {
                lines.push_back(entry.line);
            }
        }
        return lines;
    }
};

} // namespace

// Pins the numeric values, so inserting or reordering a member fails here.
TEST(RequestsFetch, MembersKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(RequestsFetch::NoConnectionRequired), 0);
    EXPECT_EQ(static_cast<int>(RequestsFetch::Any), 1);
    EXPECT_EQ(static_cast<int>(RequestsFetch::All), 2);
    EXPECT_EQ(static_cast<int>(RequestsFetch::InfiniteConnection), 3);
    EXPECT_EQ(static_cast<int>(RequestsFetch::NoConnection), 4);
}

TEST_F(ConnectionFixture, TheDefaultModeAnswersOnlineAtOnceWithoutARequest) {
    EXPECT_EQ(connection->RequestsFetch(), RequestsFetch::NoConnectionRequired);
    // A working address is supplied so that zero hits can be put down to the mode and not to an
    // empty list.
    connection->m_webRequestAddressList = {server.Url("/ok")};
    std::optional<bool> answer;
    connection->CheckInternetConnection([&](bool connected) { answer = connected; });
    // No frame has run yet, so the callback must have been called inside CheckInternetConnection.
    EXPECT_EQ(answer, true);
    EXPECT_EQ(server.Hits("/ok"), 0);
}

// The modes against the loopback server: what each answers, whether at once,
// and which addresses it asked.
TEST_F(ConnectionFixture, ModesAgainstTheLoopbackServer) {
    struct Case {
        std::string name;
        RequestsFetch mode;
        std::vector<std::string> paths; // "refused" and "file" stand for a refused port and a file:// address
        bool expected;
        // True when the answer must come inside the call itself, before any frame runs.
        bool atOnce;
        std::map<std::string, int> hits; // requests each path receives
    };
    // Any stops at the first success, while All goes on asking after a failure: with /error then
    // /ok both receive one request in either mode, but Any answers true and All false. Over an
    // empty list Any is false and All is true. For /ok with /redirect-ok the expected count is 2,
    // one direct request and one that arrives through the redirect.
    const std::vector<Case> cases = {
        {"NoConnection", RequestsFetch::NoConnection, {"/ok"}, false, true, {{"/ok", 0}}},
        {"NoConnectionRequired",
         RequestsFetch::NoConnectionRequired,
         {"/error"},
         true,
         true,
         {{"/error", 0}}},
        {"Any, empty list", RequestsFetch::Any, {}, false, true, {}},
        {"All, empty list", RequestsFetch::All, {}, true, true, {}},
        {"Any, failing then answering",
         RequestsFetch::Any,
         {"/error", "/ok"},
         true,
         false,
         {{"/error", 1}, {"/ok", 1}}},
        {"All, failing then answering",
         RequestsFetch::All,
         {"/error", "/ok"},
         false,
         false,
         {{"/error", 1}, {"/ok", 1}}},
        {"Any stops at the first answer",
         RequestsFetch::Any,
         {"/ok", "/error"},
         true,
         false,
         {{"/ok", 1}, {"/error", 0}}},
        {"All, every address answers",
         RequestsFetch::All,
         {"/ok", "/redirect-ok"},
         true,
         false,
         {{"/ok", 2}}},
        {"Any, nothing answers",
         RequestsFetch::Any,
         {"refused", "/missing", "/error"},
         false,
         false,
         {{"/missing", 1}, {"/error", 1}}},
        {"Any, a hanging address times out",
         RequestsFetch::Any,
         {"/hang", "/ok"},
         true,
         false,
         {{"/hang", 1}, {"/ok", 1}}},
        {"All, a hanging address times out",
         RequestsFetch::All,
         {"/ok", "/hang"},
         false,
         false,
         {{"/ok", 1}, {"/hang", 1}}},
        {"Any, a file address counts as failed",
         RequestsFetch::Any,
         {"file", "/ok"},
         true,
         false,
         {{"/ok", 1}}},
        {"a mode outside the five acts as All",
         static_cast<RequestsFetch>(7),
         {"/ok", "/error"},
         false,
         false,
         {{"/ok", 1}, {"/error", 1}}},
    };
    // Keeps the /hang cases short and far inside the ten seconds FramesUntil allows, so those
    // cases end by the request's timeout and not by the test's.
    connection->m_requestTimeoutSeconds = 0.3f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's counts run on from case to case, so each case compares the difference from
        // its own start. Paths missing from hits are not checked.
        std::map<std::string, int> before;
        for (const auto& [path, count] : c.hits) {
            before[path] = server.Hits(path);
        }
        connection->m_requestsFetch = c.mode;
        connection->m_webRequestAddressList.clear();
        for (const std::string& path : c.paths) {
            connection->m_webRequestAddressList.push_back(path == "refused" ? server.RefusedUrl()
                                                          : path == "file"  ? "file:///etc/hostname"
                                                                            : server.Url(path));
        }
        int calls = 0;
        std::optional<bool> answer;
        connection->CheckInternetConnection([&](bool connected) {
            ++calls;
            answer = connected;
        });
        // Must stay ahead of the first frame: it separates an answer given inside the call from
        // one that needed a request.
        EXPECT_EQ(answer.has_value(), c.atOnce);
        // A failure here ends the whole test, later cases included, which also keeps the next line
        // from reading an empty answer.
        ASSERT_TRUE(FramesUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.expected);
        EXPECT_FALSE(connection->IsChecking());
        // A few more frames give a repeated callback or a surplus request the chance to show up
        // before the counts are compared.
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
        EXPECT_EQ(calls, 1);
        for (const auto& [path, count] : c.hits) {
            EXPECT_EQ(server.Hits(path) - before[path], count) << path;
        }
    }
}

TEST_F(ConnectionFixture, LogsOneLinePerRequestWhenAskedTo) {
    connection->m_requestsFetch = RequestsFetch::Any;
    connection->m_webRequestAddressList = {server.Url("/error")};
    std::optional<bool> answer;
    connection->CheckInternetConnection([&](bool connected) { answer = connected; });
    ASSERT_TRUE(FramesUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(ConnectionLines().empty()) << "logging is off by default";

    connection->m_logConnectionEvents = true;
    // Without the reset the wait below would see the previous answer and return at once.
    answer.reset();
    connection->CheckInternetConnection([&](bool connected) { answer = connected; });
    ASSERT_TRUE(FramesUntil([&] { return answer.has_value(); }));
    // The tag carries the fixture's log colour as RRGGBBAA in hexadecimal.
    const std::string tag = "<b><color=#336699FF>[ConnectionController]</color></b> ";
    // Compares the full list, so the earlier check, made with logging off, must have added
    // nothing.
    EXPECT_EQ(ConnectionLines(),
              (std::vector<std::string>{tag + "Connection fail (" + server.Url("/error") + ")"}));

    // Drops the line from the previous check, so the list below holds just the two from this one,
    // in the order the addresses were asked.
    logger.ClearRecent();
    connection->m_webRequestAddressList = {server.Url("/error"), server.Url("/ok")};
    answer.reset();
    connection->CheckInternetConnection([&](bool connected) { answer = connected; });
    ASSERT_TRUE(FramesUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(ConnectionLines(),
              (std::vector<std::string>{tag + "Connection fail (" + server.Url("/error") + ")",
                                        tag + "Connection success (" + server.Url("/ok") + ")"}));
}

TEST_F(ConnectionFixture, InfiniteConnectionNeverAnswersAndLeavesNothingRunning) {
    connection->m_requestsFetch = RequestsFetch::InfiniteConnection;
    connection->m_webRequestAddressList = {server.Url("/ok")};
    bool answered = false;
    connection->CheckInternetConnection([&](bool) { answered = true; });
    // 120 frames of 1/60 s make two seconds of scene time.
    for (int i = 0; i < 120; ++i) {
        Frame();
    }
    EXPECT_FALSE(answered);
    // Not answering is different from still running: the mode must leave no check open, or the
    // later one would join it and never be answered.
    EXPECT_FALSE(connection->IsChecking());
    EXPECT_EQ(server.Hits("/ok"), 0);
    // A later check in another mode is not held up by it.
    connection->m_requestsFetch = RequestsFetch::NoConnection;
    std::optional<bool> answer;
    connection->CheckInternetConnection([&](bool connected) { answer = connected; });
    EXPECT_EQ(answer, false);
    // The first callback must not be kept and then called with the later check's answer.
    EXPECT_FALSE(answered);
}

TEST_F(ConnectionFixture, ASecondCheckJoinsTheRunningOne) {
    connection->m_requestsFetch = RequestsFetch::All;
    connection->m_webRequestAddressList = {server.Url("/ok")};
    std::vector<std::string> answers;
    connection->CheckInternetConnection(
        [&](bool connected) { answers.push_back(connected ? "first:on" : "first:off"); });
    EXPECT_TRUE(connection->IsChecking());
    // Even a changed mode does not start a second set of requests while one runs.
    connection->m_requestsFetch = RequestsFetch::NoConnection;
    // On its own NoConnection would answer false at once. The empty list and the later "second:on"
    // show that this caller was attached to the running All check and got its result.
    connection->CheckInternetConnection(
        [&](bool connected) { answers.push_back(connected ? "second:on" : "second:off"); });
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(FramesUntil([&] { return answers.size() == 2; }));
    // Callers are answered in the order they asked, and the single hit below shows they shared one
    // request.
    EXPECT_EQ(answers, (std::vector<std::string>{"first:on", "second:on"}));
    EXPECT_EQ(server.Hits("/ok"), 1);

    // A caller that retries from its callback starts a fresh check.
    connection->m_requestsFetch = RequestsFetch::Any;
    connection->m_webRequestAddressList = {server.Url("/error")};
    int retries = 0;
    std::optional<bool> last;
    // Held in a named std::function and captured by reference so that it can pass itself on. It
    // has to stay alive until the last answer has come.
    std::function<void(bool)> retry = [&](bool connected) {
        last = connected;
        // Allows one retry. The first answer is false from /error, retries goes from 0 to 1 and
        // the list switches to /ok; the second answer is true, so last stays set and the wait
        // ends.
        if (!connected && retries++ == 0) {
            connection->m_webRequestAddressList = {server.Url("/ok")};
            // Clears the failed answer so that FramesUntil goes on until the retry has finished.
            last.reset();
            connection->CheckInternetConnection(retry);
        }
    };
    connection->CheckInternetConnection(retry);
    ASSERT_TRUE(FramesUntil([&] { return last.has_value(); }));
    EXPECT_EQ(last, true);
    // One hit from the joined checks above and one from the retry.
    EXPECT_EQ(server.Hits("/ok"), 2);
    EXPECT_FALSE(connection->IsChecking());
}

TEST_F(ConnectionFixture, DestroyingTheControllerMidRequestDropsTheAnswer) {
    connection->m_requestsFetch = RequestsFetch::Any;
    // Longer than the whole test may wait, so the hanging request cannot time out and let Any move
    // on to /ok by itself.
    connection->m_requestTimeoutSeconds = 60.0f;
    connection->m_webRequestAddressList = {server.Url("/hang"), server.Url("/ok")};
    bool answered = false;
    connection->CheckInternetConnection([&](bool) { answered = true; });
    // Waits until the server has seen the request, so the controller is destroyed while it is
    // truly in flight.
    ASSERT_TRUE(WaitForHits("/hang", 1));
    scene.Destroy(&connection->GetObject());
    Frame(); // freed at the end of the frame: the HTTP client's worker is joined, not left waiting 60 s
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_FALSE(answered);
    EXPECT_EQ(server.Hits("/ok"), 0);
}

TEST_F(ConnectionFixture, DisablingOrDestroyingCancelsTheRunningRequest) {
    auto client = std::make_unique<ManualHttpClient>();
    // Taken before ownership passes to the controller. It is valid only while the controller keeps
    // the client, which is why the end of the test reads clientDestroyed and not http.
    ManualHttpClient& http = *client;
    bool clientDestroyed = false;
    http.destroyed = &clientDestroyed;
    connection->SetHttpClient(std::move(client));
    connection->m_requestsFetch = RequestsFetch::All;
    connection->m_webRequestAddressList = {"http://a.invalid/", "http://b.invalid/"};

    bool answered = false;
    connection->CheckInternetConnection([&](bool) { answered = true; });
    // Two addresses but one pending request: the addresses are asked one after another.
    ASSERT_EQ(http.pending.size(), 1u);
    EXPECT_EQ(http.pending.begin()->second.first, "http://a.invalid/");
    // Queues a success without running a frame, so the result is ready but undelivered when the
    // object is switched off. The cancellation has to win over it.
    http.Complete(true);
    connection->GetObject().SetActive(false);
    EXPECT_FALSE(connection->IsChecking());
    EXPECT_EQ(http.cancelled.size(), 1u) << "the request in flight is cancelled";
    // The stale success is still queued in the client when frames resume, but Cancel has erased
    // its pending entry, so delivery passes over it.
    connection->GetObject().SetActive(true);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_FALSE(answered) << "an abandoned check never answers";

    // Once active again, a check runs from the start.
    std::optional<bool> answer;
    connection->CheckInternetConnection([&](bool connected) { answer = connected; });
    ASSERT_EQ(http.pending.size(), 1u);
    // The new check begins with the first address again; nothing is carried over from the
    // abandoned one.
    EXPECT_EQ(http.pending.begin()->second.first, "http://a.invalid/");
    http.Complete(true);
    // Two frames leave room for the result to be delivered and for the check to move on to the
    // next address.
    Frame();
    Frame();
    ASSERT_EQ(http.pending.size(), 1u);
    EXPECT_EQ(http.pending.begin()->second.first, "http://b.invalid/");
    http.Complete(false);
    Frame();
    Frame();
    // The first address succeeded and the second failed, which is offline under All.
    EXPECT_EQ(answer, false);

    // Destroyed with a request in flight: cancelled, the client released, no answer.
    answer.reset();
    connection->CheckInternetConnection([&](bool connected) { answer = connected; });
    // Once more a finished result is left undelivered, this time while the object is being
    // destroyed.
    http.Complete(true);
    scene.Destroy(&connection->GetObject());
    Frame();
    EXPECT_TRUE(clientDestroyed);
    EXPECT_FALSE(answer.has_value());
}

TEST_F(ConnectionFixture, AnInactiveControllerCannotCheckSoItAnswersOffline) {
    connection->m_requestsFetch = RequestsFetch::Any;
    connection->m_webRequestAddressList = {server.Url("/ok")};
    connection->GetObject().SetActive(false);
    std::optional<bool> answer;
    connection->CheckInternetConnection([&](bool connected) { answer = connected; });
    // The address would answer, so false within the call and no hits show that no request was
    // tried.
    EXPECT_EQ(answer, false);
    EXPECT_EQ(server.Hits("/ok"), 0);
}

// ---- authored settings ----

TEST(ConnectionSettings, TheShippedFileReadsAndKeepsTheGameOfflineFirst) {
    const auto settings = Economy::ReadConnectionSettings(TOLVANE_CONNECTION_SETTINGS);
    EXPECT_EQ(settings.RequestsFetch, RequestsFetch::NoConnectionRequired);
    EXPECT_FALSE(settings.WebRequestAddressList.empty()) << "switching the mode to Any must be enough";
    // The shipped mode sends no requests, so a bad address would go unnoticed in play until
    // somebody switched the mode; it is caught here instead.
    for (const auto& address : settings.WebRequestAddressList) {
        EXPECT_TRUE(Engine::IsHttpUrl(address)) << address;
    }
}

// Uses a bare scene without installer or injection, since applying settings only has to fill in
// the controller's fields. The mode and the logging flag differ from their defaults, so a field
// left unapplied would show.
TEST(ConnectionSettings, AppliesEveryFieldToTheController) {
    Engine::Scene scene;
    auto& controller = scene.CreateObject("ConnectionController").AddComponent<ConnectionController>();
    const auto settings = Economy::ParseConnectionSettings(
        R"({"RequestsFetch": "All", "LogConnectionEvents": true, "RequestTimeoutSeconds": 2.5,
            "WebRequestAddressList": ["https://a.example/", "http://b.example/x"]})",
        "connection.json");
    Economy::ApplyConnectionSettings(settings, controller);
    EXPECT_EQ(controller.RequestsFetch(), RequestsFetch::All);
    EXPECT_TRUE(controller.m_logConnectionEvents);
    EXPECT_FLOAT_EQ(controller.m_requestTimeoutSeconds, 2.5f);
    EXPECT_EQ(controller.m_webRequestAddressList,
              (std::vector<std::string>{"https://a.example/", "http://b.example/x"}));
}

TEST(ConnectionSettings, BrokenDocumentsAreRejectedWithFieldAndReason) {
    // Valid middle fields shared by several cases. It has no outer braces or commas, so each case
    // supplies those along with the part it breaks.
    const std::string good = R"("LogConnectionEvents": false, "RequestTimeoutSeconds": 5)";
    // Each document is paired with a piece of the message it must produce. Where the piece is just
    // a field name, the rest of the wording is free to change. A timeout of 600 is refused as well
    // as 0, so the range is bounded at both ends.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "connection.json"},
        {R"([])", "expected an object"},
        {R"({"RequestsFetch": "Some", )" + good + R"(, "WebRequestAddressList": []})",
         "RequestsFetch: \"Some\" is not one of"},
        {R"({"RequestsFetch": 1, )" + good + R"(, "WebRequestAddressList": []})", "RequestsFetch"},
        {R"({)" + good + R"(, "WebRequestAddressList": []})", "RequestsFetch: missing"},
        {R"({"RequestsFetch": "Any", )" + good + R"(, "WebRequestAddressList": []})",
         "WebRequestAddressList: mode Any needs at least one address"},
        {R"({"RequestsFetch": "All", )" + good + R"(, "WebRequestAddressList": []})",
         "mode All needs at least one address"},
        {R"({"RequestsFetch": "Any", )" + good + R"(, "WebRequestAddressList": ["file:///etc/passwd"]})",
         "WebRequestAddressList[0]: \"file:///etc/passwd\" is not an http or https address"},
        {R"({"RequestsFetch": "Any", )" + good + R"(, "WebRequestAddressList": [3]})",
         "WebRequestAddressList[0]"},
        {R"({"RequestsFetch": "Any", "LogConnectionEvents": false, "RequestTimeoutSeconds": 0, "WebRequestAddressList": ["http://a/"]})",
         "RequestTimeoutSeconds: must be above 0"},
        {R"({"RequestsFetch": "Any", "LogConnectionEvents": false, "RequestTimeoutSeconds": 600, "WebRequestAddressList": ["http://a/"]})",
         "RequestTimeoutSeconds"},
        {R"({"RequestsFetch": "Any", )" + good + R"(, "WebRequestAddressList": ["http://a/"], "Mode": 1})",
         "Mode: unknown field"},
    };
    for (const auto& [text, fragment] : cases) {
        try {
            Economy::ParseConnectionSettings(text, "connection.json");
            // Records the failure and goes on, so one wrongly accepted document does not hide the
            // others.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const Engine::JsonFormatError& error) {
            const std::string message = error.what();
            // rfind with position 0 can match only at the start, so this requires the message to
            // begin with the source name passed to the parser.
            EXPECT_EQ(message.rfind("connection.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(fragment), std::string::npos) << message;
        }
    }
    // NoConnectionRequired and NoConnection need no addresses.
    EXPECT_NO_THROW(Economy::ParseConnectionSettings(R"({"RequestsFetch": "NoConnection", )" + good +
                                                         R"(, "WebRequestAddressList": []})",
                                                     "connection.json"));
    // A file that cannot be read raises the same exception type as a malformed one, so a caller
    // can handle both with one catch.
    EXPECT_THROW(Economy::ReadConnectionSettings("/nonexistent/connection.json"), Engine::JsonFormatError);
}
