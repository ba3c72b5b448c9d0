#include "game/economy/connection/ConnectionController.h"

#include "engine/core/SceneObject.h"
#include "game/frame/LogController.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Tolvane::Scripts::Controllers {

void ConnectionController::CheckInternetConnection(Callback callback) {
    if (m_checking) {
        // Requests are already on their way: share their answer rather than
        // racing a second set of requests over the same list.
        m_waitingCallbacks.push_back(std::move(callback));
        return;
    }
    switch (m_requestsFetch) {
    case Enums::RequestsFetch::NoConnectionRequired:
        callback(true);
        return;
    case Enums::RequestsFetch::NoConnection:
        callback(false);
        return;
    case Enums::RequestsFetch::InfiniteConnection:
        return;
    case Enums::RequestsFetch::Any:
    case Enums::RequestsFetch::All:
    default:
        break;
    }
    const bool any = m_requestsFetch == Enums::RequestsFetch::Any;
    if (m_webRequestAddressList.empty()) {
        // Nothing to request: no address answered, and none failed.
        callback(!any);
        return;
    }
    if (!IsActiveAndEnabled()) {
        // Without its frame steps the controller could never deliver an answer: not shown to be online.
        callback(false);
        return;
    }
    m_checking = true;
    m_waitingCallbacks.push_back(std::move(callback));
    // The routine works on its own copy, so a list changed mid-check cannot pull addresses from under it.
    m_checkRoutine =
        StartRoutine(any ? AnyRoutine(m_webRequestAddressList) : AllRoutine(m_webRequestAddressList));
}

Engine::Routine ConnectionController::AnyRoutine(std::vector<std::string> addresses) {
    for (const std::string& address : addresses) {
        WebRequest& request = AddRequest(address);
        co_await SendAndWait(request);
        if (m_logConnectionEvents) {
            LogConnectionEvent(request, address);
        }
        if (!request.HasError()) {
            break;
        }
    }
    const bool connected = std::any_of(m_requestsList.begin(), m_requestsList.end(),
                                       [](const auto& request) { return !request->HasError(); });
    // Emptied before answering: a caller that starts a new check from its
    // callback gets a fresh list, not one that is then wiped under it.
    ClearRequestsList();
    Answer(connected);
}

Engine::Routine ConnectionController::AllRoutine(std::vector<std::string> addresses) {
    for (const std::string& address : addresses) {
        WebRequest& request = AddRequest(address);
        co_await SendAndWait(request);
        if (m_logConnectionEvents) {
            LogConnectionEvent(request, address);
        }
    }
    const bool connected = std::all_of(m_requestsList.begin(), m_requestsList.end(),
                                       [](const auto& request) { return !request->HasError(); });
    ClearRequestsList();
    Answer(connected);
}

Engine::Routine ConnectionController::SendAndWait(WebRequest& request) {
    WebRequest* target = &request;
    target->Id = HttpClient().Get(target->Address, [target](const Engine::HttpResult& result) {
        target->Result = result;
        target->IsDone = true;
    });
    co_await Engine::WaitUntil{[target] { return target->IsDone; }};
}

ConnectionController::WebRequest& ConnectionController::AddRequest(const std::string& address) {
    auto request = std::make_unique<WebRequest>();
    request->Address = address;
    m_requestsList.push_back(std::move(request));
    return *m_requestsList.back();
}

void ConnectionController::ClearRequestsList() {
    m_requestsList.clear();
}

void ConnectionController::LogConnectionEvent(const WebRequest& request, const std::string& address) {
    LogController->Log("Connection " + std::string(request.HasError() ? "fail" : "success") + " (" + address +
                           ")",
                       "ConnectionController", m_logColor, &GetObject());
}

void ConnectionController::Answer(bool connected) {
    std::vector<Callback> callbacks;
    callbacks.swap(m_waitingCallbacks);
    m_checking = false;
    m_checkRoutine = {};
    const Engine::LifeTokenPtr life = Life();
    for (Callback& callback : callbacks) {
        if (!life->alive) {
            return; // a callback destroyed the controller: the rest are dropped with it
        }
        if (callback) {
            callback(connected);
        }
    }
}

void ConnectionController::AbandonCheck() {
    if (!m_checking) {
        return;
    }
    StopRoutine(m_checkRoutine);
    if (m_httpClient) {
        for (const auto& request : m_requestsList) {
            if (!request->IsDone && request->Id != 0) {
                m_httpClient->Cancel(request->Id);
            }
        }
    }
    ClearRequestsList();
    m_waitingCallbacks.clear();
    m_checking = false;
}

void ConnectionController::SetHttpClient(std::unique_ptr<Engine::IHttpClient> client) {
    AbandonCheck();
    m_httpClient = std::move(client);
}

Engine::IHttpClient& ConnectionController::HttpClient() {
    if (!m_httpClient) {
        Engine::HttpClientOptions options;
        const float seconds = std::isfinite(m_requestTimeoutSeconds) ? m_requestTimeoutSeconds : 5.0f;
        options.Timeout = std::chrono::milliseconds(std::max(1L, std::lround(seconds * 1000.0f)));
        m_httpClient = std::make_unique<Engine::HttpClient>(options);
    }
    return *m_httpClient;
}

void ConnectionController::Update() {
    if (m_httpClient) {
        m_httpClient->DeliverCompleted();
    }
}

void ConnectionController::OnDisable() {
    // Routines die with the controller's activity; a check they were running cannot answer any more.
    AbandonCheck();
}

void ConnectionController::OnDestroy() {
    AbandonCheck();
    // Joins the worker threads; nothing they finish later is delivered.
    m_httpClient.reset();
}

} // namespace Tolvane::Scripts::Controllers
