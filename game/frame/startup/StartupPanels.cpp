/*
 * Runs the start-up screens as panels that wait in coroutines and then ask StateController for the
 * next state, so no panel opens another one directly. The logo waits once; the loading screen
 * first needs a positive connection answer, then waits twice, starts the music and requests the
 * map. A negative answer brings up the retry panel, whose button repeats the check. The
 * level-building cover just delays a callback.
 */
#include "game/frame/startup/StartupPanels.h"

#include "game/economy/connection/ConnectionController.h"
#include "game/frame/BuildInfo.h"
#include "game/frame/StateController.h"
#include "game/presentation/audio/AudioController.h"

namespace Tolvane::Scripts {

std::unique_ptr<Configs::BuildInfoConfig> Configs::BuildInfoConfig::FromBuild() {
    auto info = std::make_unique<BuildInfoConfig>();
    info->Version = Build::kVersion;
    info->CommitHash = Build::kCommitHash;
    info->BuildDateString = Build::kDate;
    info->BuildTimeString = Build::kTime;
    return info;
}

namespace UI::Panels {

// ---- Logo -----------------------------------------------------------------------

void LogoPanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    StartRoutine(WaitRoutine());
}

Engine::Routine LogoPanel::WaitRoutine() {
    co_await Engine::WaitSeconds{m_waitDelay};
    StateController->SetState("LoadingScreenState");
}

// ---- Loading screen ---------------------------------------------------------------

std::string LoadingPanel::FormatVersion(const std::string& format, const Configs::BuildInfoConfig& info) {
    const std::string* arguments[4] = {&info.Version, &info.CommitHash, &info.BuildDateString,
                                       &info.BuildTimeString};
    std::string text;
    for (size_t i = 0; i < format.size(); ++i) {
        // A placeholder is exactly an opening brace, one digit from 0 to 3 and a closing brace;
        // anything else, such as {4} or a brace cut off by the end, is copied as it stands.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
            format[i + 1] <= '3') {
            text += *arguments[format[i + 1] - '0'];
            // Skips the digit and the closing brace together with the loop's own step: in v{0} the
            // match is at 1, i becomes 3 and the loop ends at 4.
            i += 2;
        } else {
            text += format[i];
        }
    }
    return text;
}

void LoadingPanel::Start() {
    if (Engine::UI::Button* retry = m_retryButton.Get()) {
        retry->onClick.Subscribe([this] { CheckConnection(); });
    }
    // Shown afresh: hidden at once, then shown animated.
    HideImmediately(nullptr);
    UIPanel::Show(nullptr, 0.0f);
    CheckConnection();
    if (Engine::UI::Text* version = m_versionText.Get(); version != nullptr && BuildInfoConfig) {
        version->SetText(FormatVersion(m_gameVersionString, *BuildInfoConfig));
    }
}

void LoadingPanel::Update() {
    // The inner picture stays a square as wide as the screen.
    if (Engine::UI::RectTransform* inner = m_innerImage.Get()) {
        inner->SetSizeWithCurrentAnchors(Engine::UI::Axis::Vertical, inner->Size().x);
    }
}

void LoadingPanel::CheckConnection() {
    if (Engine::SceneObject* retry = m_retryPanel.Get()) {
        retry->SetActive(false);
    }
    if (!m_connectionController) {
        // A game without the check runs offline.
        OnConnectionAnswer(true);
        return;
    }
    // The answer may arrive after the panel is gone, so the callback holds an ObjectRef and does
    // nothing when it yields null.
    Engine::ObjectRef<LoadingPanel> self(this);
    m_connectionController->CheckInternetConnection([self](bool connected) {
        if (LoadingPanel* panel = self.Get()) {
            panel->OnConnectionAnswer(connected);
        }
    });
}

void LoadingPanel::OnConnectionAnswer(bool connected) {
    if (connected) {
        // Latches the first positive answer, since a second DelayRoutine would start the music and
        // request the map again.
        if (!m_leaving) {
            m_leaving = true;
            StartRoutine(DelayRoutine());
        }
        return;
    }
    if (Engine::SceneObject* retry = m_retryPanel.Get()) {
        retry->SetActive(true);
    }
}

// The only place the music starts.
Engine::Routine LoadingPanel::DelayRoutine() {
    // The two waits add up: with the defaults of 1 and 1 the map is requested after 2 seconds.
    co_await Engine::WaitSeconds{m_preloadDelay};
    co_await Engine::WaitSeconds{m_logoShowDelay};
    AudioController->Play(Enums::SoundClass::Music, Enums::SoundType::Music, {0.0f, 0.0f, 0.0f}, 1.0f, true,
                          0.0f, 10.0f, true);
    StateController->SetState("PlayAwaitState");
}

// ---- Level-building cover ----------------------------------------------------------

void CartLoadingPanel::SetCallback(float duration, std::function<void()> callback) {
    StartRoutine(WaitRoutine(duration, std::move(callback)));
}

// Both parameters are taken by value, so the coroutine frame keeps the callback alive through the
// wait.
Engine::Routine CartLoadingPanel::WaitRoutine(float duration, std::function<void()> callback) {
    co_await Engine::WaitSeconds{duration};
    if (callback) {
        callback();
    }
}

} // namespace UI::Panels
} // namespace Tolvane::Scripts
