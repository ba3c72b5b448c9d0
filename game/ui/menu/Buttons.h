// The shared buttons: UIButton (click listeners), SpriteButton (sinking caption, alert flash) and AppButton
// (a store link).
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frame/ConfigAsset.h"

#include <functional>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Configs {
struct StoreApp;
}

namespace Tolvane::Scripts::UI {

class UIButton : public Engine::Component {
public:
    Engine::ObjectRef<Engine::UI::Button> m_button;
    // The click calls pressAction (listeners accumulate).
    void AddListener(std::function<void()> pressAction);
    void Press();
};

// A button whose caption sinks with the pressed sprite and that can flash red.
class SpriteButton : public Engine::Component {
public:
    float m_topOffset = 15.0f;
    Engine::Color m_alertColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::ObjectRef<Engine::UI::Button> m_button;
    Engine::ObjectRef<Engine::UI::RectTransform> m_textRect;
    Engine::ObjectRef<Engine::UI::Text> m_buttonText;
    Engine::ObjectRef<Engine::UI::Image> m_buttonImage;

    void AddListener(std::function<void()> action);
    // Flashes the image: to the alert colour in 0.2 s, back to white in 0.1 s.
    void Alert();
    // How many times Alert ran (what a test or the trace reads).
    int AlertCount() const { return m_alerts; }

protected:
    void Awake() override;

private:
    int m_alerts = 0;
};

// Opens another app's store page.
class AppButton : public Engine::Component {
public:
    static constexpr const char* m_linkStringMask = "market://details?id={0}";
    Engine::ObjectRef<Engine::UI::Image> m_appIcon;
    Engine::ObjectRef<Engine::UI::Button> m_button;
    std::string m_bundleIdentifier;

    void SetApp(const Configs::StoreApp& app);
    // The address a click opens ("" without an app).
    std::string Link() const;

protected:
    void Awake() override;
};

} // namespace Tolvane::Scripts::UI

namespace Tolvane::Scripts::Configs {

struct StoreApp {
    Engine::UI::SpritePtr AppIcon;
    std::string BundleIdentifier;
    bool Available = true;
};

// The other apps the settings screen advertises; none on the desktop, where there is no store.
class StoreAppsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(StoreAppsConfig)
public:
    std::vector<StoreApp> StoreAppList;
};

} // namespace Tolvane::Scripts::Configs
