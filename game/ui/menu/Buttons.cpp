/*
 * Wraps engine buttons for the menus: plain presses, a caption that moves with the press, a colour
 * flash, and a link to an app. Each class reaches its parts through references that may be empty,
 * and then skips that part of the work. SpriteButton and AppButton subscribe their own handlers in
 * Awake, so their button must be set before then.
 */
#include "game/ui/menu/Buttons.h"

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"

namespace Tolvane::Scripts::UI {

using Engine::Tweening::TweenEngine;
using Engine::Tweening::TweenTarget;

void UIButton::AddListener(std::function<void()> pressAction) {
    if (Engine::UI::Button* button = m_button.Get()) {
        button->onClick.Subscribe(std::move(pressAction));
    }
}

void UIButton::Press() {
    if (Engine::UI::Button* button = m_button.Get()) {
        button->Press();
    }
}

void SpriteButton::Awake() {
    Engine::UI::Button* button = m_button.Get();
    if (button == nullptr) {
        return;
    }
    button->onPointerDown.Subscribe(this, [this] {
        Engine::UI::Button* b = m_button.Get();
        Engine::UI::RectTransform* rect = m_textRect.Get();
        if (b != nullptr && rect != nullptr && b->IsInteractable()) {
            Engine::Vector2 offsetMax = rect->OffsetMax();
            // Sets a fixed offset rather than subtracting, so repeated presses do not add up: with
            // an offset of 4, y becomes -4 each time, and release sets it to 0.
            offsetMax.y = -m_topOffset;
            rect->SetOffsetMax(offsetMax);
        }
    });
    button->onPointerUp.Subscribe(this, [this] {
        Engine::UI::Button* b = m_button.Get();
        Engine::UI::RectTransform* rect = m_textRect.Get();
        if (b != nullptr && rect != nullptr && b->IsInteractable()) {
            Engine::Vector2 offsetMax = rect->OffsetMax();
            offsetMax.y = 0.0f;
            rect->SetOffsetMax(offsetMax);
        }
    });
}

void SpriteButton::AddListener(std::function<void()> action) {
    if (Engine::UI::Button* button = m_button.Get()) {
        button->onClick.Subscribe(std::move(action));
    }
}

void SpriteButton::Alert() {
    // Counted even when there is no image to flash.
    ++m_alerts;
    Engine::UI::Image* image = m_buttonImage.Get();
    if (image == nullptr) {
        return;
    }
    auto& tweens = GetScene().Service<TweenEngine>();
    // Ends an earlier flash first, so two sequences never set the same colour at once.
    tweens.KillTweensOf(image);
    auto get = [image] { return image->GetColor(); };
    auto set = [image](Engine::Color c) { image->SetColor(c); };
    // Fades to the alert colour in 0.2 s and to white in 0.1 s, 0.3 s in all. It ends on white
    // whatever the colour was before.
    tweens.CreateSequence(TweenTarget::Of(*image))
        .Append(tweens.To<Engine::Color>(get, set, m_alertColor, 0.2f))
        .Append(tweens.To<Engine::Color>(get, set, Engine::Color::White(), 0.1f));
}

void AppButton::Awake() {
    if (Engine::UI::Button* button = m_button.Get()) {
        button->onClick.Subscribe(this, [this] {
            if (!m_bundleIdentifier.empty()) {
                GetScene().Service<Engine::Logger>().Write(Engine::LogLevel::Info, "Opening " + Link());
            }
        });
    }
}

void AppButton::SetApp(const Configs::StoreApp& app) {
    if (Engine::UI::Image* icon = m_appIcon.Get()) {
        icon->SetSprite(app.AppIcon);
    }
    m_bundleIdentifier = app.BundleIdentifier;
    GetObject().SetActive(true);
}

std::string AppButton::Link() const {
    if (m_bundleIdentifier.empty()) {
        return {};
    }
    std::string link = m_linkStringMask;
    // The mask must contain "{0}"; without it find returns npos and replace throws
    // std::out_of_range. The 3 is the length of "{0}": "app/{0}" with "abc" gives "app/abc".
    link.replace(link.find("{0}"), 3, m_bundleIdentifier);
    return link;
}

} // namespace Tolvane::Scripts::UI
