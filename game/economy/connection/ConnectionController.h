// ConnectionController: answers the loading screen's question "is the device online?".
#pragma once

#include "engine/services/HttpClient.h"
#include "game/economy/connection/RequestsFetch.h"
#include "game/frame/BaseController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Controllers {

// Answers by requesting an authored list of web addresses, or at once by the
// authored mode. The requests run in the HTTP client's worker threads; their
// answers are handed over in this controller's Update and picked up by the
// check's routine, so every callback runs on the main thread.
//
// A check asked for while another is running joins it: both callers get the
// one answer. A check never answers once the controller is disabled or destroyed.
class ConnectionController : public BaseController {
    TOLVANE_BINDABLE(ConnectionController)
public:
    using Callback = std::function<void(bool connected)>;

    // Its log lines stand out in sky blue.
    ConnectionController() { m_logColor = {0.35f, 0.75f, 1.0f, 1.0f}; }

    // One GET request of the running check.
    struct WebRequest {
        std::string Address;
        Engine::HttpRequestId Id = 0;
        bool IsDone = false;
        Engine::HttpResult Result;
        // A request that has not completed, or completed with an error, counts as failed.
        bool HasError() const { return !IsDone || !Result.Success; }
    };

    // Authored (content/connection.json, see ConnectionSettings). The game is
    // offline-first, so by default the check answers "online" without a request.
    Enums::RequestsFetch m_requestsFetch = Enums::RequestsFetch::NoConnectionRequired;
    // Log the outcome of every request.
    bool m_logConnectionEvents = false;
    // The addresses to request, in order.
    std::vector<std::string> m_webRequestAddressList;
    // A request that has no answer within this time fails. Read when the HTTP client is made.
    float m_requestTimeoutSeconds = 5.0f;

    Enums::RequestsFetch RequestsFetch() const { return m_requestsFetch; }

    // Calls `callback(true)` when the device counts as online, `callback(false)`
    // otherwise: at once for the immediate modes (and an empty address list),
    // later from the check's routine for Any and All, never in InfiniteConnection.
    void CheckInternetConnection(Callback callback);
    // A check is waiting for its requests.
    bool IsChecking() const { return m_checking; }

    // Replaces the networking service (tests, other platforms). Without one, the
    // first check that needs the network makes the libcurl client.
    void SetHttpClient(std::unique_ptr<Engine::IHttpClient> client);

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Creates a plain GET request for the address, appends it to m_requestsList and returns it (not sent
    // yet).
    WebRequest& AddRequest(const std::string& address);
    void ClearRequestsList();
    // "Connection " + ("fail" or "success") + " (" + address + ")", tagged "ConnectionController".
    void LogConnectionEvent(const WebRequest& request, const std::string& address);

    Engine::Routine AnyRoutine(std::vector<std::string> addresses);
    Engine::Routine AllRoutine(std::vector<std::string> addresses);
    // Sends the request, then waits until its answer has been delivered.
    Engine::Routine SendAndWait(WebRequest& request);
    void Answer(bool connected);
    // Drops the running check: its requests are cancelled and its callers never hear back.
    void AbandonCheck();
    Engine::IHttpClient& HttpClient();

    std::vector<std::unique_ptr<WebRequest>> m_requestsList;
    std::vector<Callback> m_waitingCallbacks;
    bool m_checking = false;
    Engine::RoutineHandle m_checkRoutine;
    std::unique_ptr<Engine::IHttpClient> m_httpClient;
};

} // namespace Tolvane::Scripts::Controllers
