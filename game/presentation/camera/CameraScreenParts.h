#pragma once

// Camera helpers that work on the screen: the full-screen image effect on the
// main camera, and a rectangle kept the size of the screen.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace Tolvane::Scripts::Camera {

// After the main camera has rendered, its picture is drawn through
// m_material over the screen; with no material (or disabled) it passes
// through unchanged. The view runs the pass; this component holds the state.
class ImageEffect : public Engine::Component {
public:
    std::shared_ptr<Engine::Render::Material> m_material;

    void SetEffectMaterial(std::shared_ptr<Engine::Render::Material> material) {
        m_material = std::move(material);
    }
    // The material the pass draws through now: none while disabled.
    const Engine::Render::Material* ActiveMaterial() const {
        return IsActiveAndEnabled() ? m_material.get() : nullptr;
    }
};

// Keeps a rectangle centred on the screen and as large as it, in pixels (for
// a rectangle on a screen canvas, which fills the screen).
class FillScreenScaler : public Engine::Component {
public:
    Engine::ObjectRef<Engine::UI::RectTransform> m_rectTransform;

protected:
    void Update() override;
};

} // namespace Tolvane::Scripts::Camera
