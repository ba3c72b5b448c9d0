/*
 * Connects the back button of the return panel and moves the hole of the circle mask. The return
 * panel binds its button after each kind of show, and the action itself is looked up at the moment
 * of the click. The mask panel reads and writes the radius and offset as material properties,
 * either at once or through a tween. All of that access goes through Material, which keeps the
 * pointer until the next Show.
 */
#include "game/ui/panels/SharedPanels.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"

namespace Tolvane::Scripts::UI::Panels {

void ReturnPanel::BindButton() {
    if (ReturnButton* button = m_returnButton.Get()) {
        // Assigning replaces the former action, so repeated shows don't stack up. The lambda reads
        // m_onReturnButtonClick when pressed, which means ReturnPanel::Initialize may be called
        // before or after the panel is shown.
        button->Initialize([this] { OnReturnButtonClick(); });
    }
}

void ReturnPanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    BindButton();
}

void ReturnPanel::ShowImmediately(Callback callback) {
    UIPanel::ShowImmediately(std::move(callback));
    BindButton();
}

Engine::UI::UIMaterial* CircleMaskPanel::Material() {
    // Fetched on first use. If there is no mask image the result stays null and the next call
    // tries again.
    if (m_maskMaterial == nullptr) {
        if (Engine::UI::Image* image = m_maskImage.Get()) {
            // Its own copy, so the hole of this panel is the only one that moves.
            m_maskMaterial = &image->MaterialInstance();
        }
    }
    return m_maskMaterial;
}

void CircleMaskPanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    // Drops the pointer kept from an earlier show, so that the call below asks the image for its
    // material again.
    m_maskMaterial = nullptr;
    Material();
}

float CircleMaskPanel::Radius() {
    Engine::UI::UIMaterial* material = Material();
    // Zero can mean either a closed hole or no material.
    return material != nullptr ? material->GetFloat(m_radiusPropertyName) : 0.0f;
}

Engine::Vector3 CircleMaskPanel::Position() {
    Engine::UI::UIMaterial* material = Material();
    const Engine::Vector4 v =
        material != nullptr ? material->GetVector(m_offsetPropertyName) : Engine::Vector4(0.0f);
    return {v.x, v.y, v.z};
}

void CircleMaskPanel::SetRadius(float radius, float duration, std::function<void()> callback,
                                Engine::Tweening::Ease ease) {
    Engine::UI::UIMaterial* material = Material();
    // Without a material no tween starts and the callback is never run, so don't let a transition
    // depend on it unless the mask image is set.
    if (material == nullptr) {
        return;
    }
    // The tween's lambdas run in later frames, so they hold their own copy of the property name.
    const std::string name = m_radiusPropertyName;
    auto tween = GetScene()
                     .Service<Engine::Tweening::TweenEngine>()
                     .To<float>([material, name] { return material->GetFloat(name); },
                                [material, name](float v) { material->SetFloat(name, v); }, radius, duration)
                     .SetEase(ease)
                     .SetTarget(Engine::Tweening::TweenTarget::Of(*this));
    if (callback) {
        tween.OnComplete(std::move(callback));
    }
}

// Writes once and leaves running tweens alone; a radius tween still in progress will overwrite
// this value.
void CircleMaskPanel::SetRadius(float radius) {
    if (Engine::UI::UIMaterial* material = Material()) {
        material->SetFloat(m_radiusPropertyName, radius);
    }
}

// Works like the animated SetRadius but reports no completion. The fourth component of the offset
// is always written as 0.
void CircleMaskPanel::SetPosition(Engine::Vector3 position, float duration, Engine::Tweening::Ease ease) {
    Engine::UI::UIMaterial* material = Material();
    if (material == nullptr) {
        return;
    }
    const std::string name = m_offsetPropertyName;
    GetScene()
        .Service<Engine::Tweening::TweenEngine>()
        .To<Engine::Vector4>([material, name] { return material->GetVector(name); },
                             [material, name](Engine::Vector4 v) { material->SetVector(name, v); },
                             Engine::Vector4(position.x, position.y, position.z, 0.0f), duration)
        .SetEase(ease)
        .SetTarget(Engine::Tweening::TweenTarget::Of(*this));
}

void CircleMaskPanel::SetPosition(Engine::Vector3 position) {
    if (Engine::UI::UIMaterial* material = Material()) {
        material->SetVector(m_offsetPropertyName, Engine::Vector4(position.x, position.y, position.z, 0.0f));
    }
}

} // namespace Tolvane::Scripts::UI::Panels
