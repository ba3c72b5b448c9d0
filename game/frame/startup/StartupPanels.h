// The start-up screens: logo, loading screen, the level-building cover and the plain patch.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/frame/ConfigAsset.h"
#include "game/ui/UIPanel.h"

#include <functional>
#include <memory>
#include <string>

namespace Tolvane::Scripts::Controllers {
class ConnectionController;
}

namespace Tolvane::Scripts::Configs {

// What the build knows of itself, for the loading screen's version line.
class BuildInfoConfig : public ConfigAsset {
    TOLVANE_BINDABLE(BuildInfoConfig)
public:
    std::string Version;
    std::string CommitHash;
    std::string BuildDateString;
    std::string BuildTimeString;

    // The values this executable was built with.
    static std::unique_ptr<BuildInfoConfig> FromBuild();
};

} // namespace Tolvane::Scripts::Configs

namespace Tolvane::Scripts::UI::Panels {

// The game's name over a plain ground; after its wait it asks for the loading screen.
class LogoPanel : public UIPanel {
public:
    float m_waitDelay = 1.0f;

    bool IsMultiple() const override { return false; }
    void Show(Callback callback, float showDelay) override;

private:
    Engine::Routine WaitRoutine();
};

// The loading screen: checks the connection (with a retry panel when there is
// none), then after its two delays starts the music and goes to the map.
class LoadingPanel : public UIPanel {
public:
    // {0} version, {1} commit hash, {2} build date, {3} build time.
    std::string m_gameVersionString = "v{0} · {1} · {2} {3}";
    Engine::ObjectRef<Engine::SceneObject> m_retryPanel;
    Engine::ObjectRef<Engine::UI::Button> m_retryButton;
    Engine::ObjectRef<Engine::UI::RectTransform> m_innerImage;
    Engine::ObjectRef<Engine::UI::Text> m_versionText;
    float m_preloadDelay = 1.0f;
    float m_logoShowDelay = 1.0f;
    Engine::Inject<Controllers::ConnectionController> m_connectionController{this};
    Engine::Inject<Configs::BuildInfoConfig> BuildInfoConfig{this};

    bool IsMultiple() const override { return false; }

    // Formats a version line: {0}…{3} replaced by the four arguments.
    static std::string FormatVersion(const std::string& format, const Configs::BuildInfoConfig& info);

protected:
    void Start() override;
    void Update() override;

private:
    void CheckConnection();
    void OnConnectionAnswer(bool connected);
    Engine::Routine DelayRoutine();
    bool m_leaving = false;
};

// The cover shown while a level is being built.
class CartLoadingPanel : public UIPanel {
public:
    bool IsMultiple() const override { return false; }
    // Waits `duration` seconds of game time, then calls `callback` (when there is one).
    void SetCallback(float duration, std::function<void()> callback);

private:
    Engine::Routine WaitRoutine(float duration, std::function<void()> callback);
};

// A plain cover with no behaviour of its own.
class LoadingPatch : public UIPanel {
public:
    bool IsMultiple() const override { return false; }
};

} // namespace Tolvane::Scripts::UI::Panels
