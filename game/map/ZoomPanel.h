// The map's zoom: a stepped slider with scale marks and two buttons.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ui/UIPanel.h"

#include <vector>

namespace Tolvane::Scripts::UI::Panels {

class ZoomPanel : public UIPanel {
public:
    Engine::ObjectRef<Engine::UI::Slider> m_zoomSlider;
    Engine::ObjectRef<Engine::UI::RectTransform> m_zoomSliderRect;
    Engine::ObjectRef<Engine::UI::Button> m_zoomInButton;
    Engine::ObjectRef<Engine::UI::Button> m_zoomOutButton;
    Engine::Vector2 m_widthRange{0.0f, 200.0f};
    std::vector<Engine::ObjectRef<Engine::UI::RectTransform>> m_zoomPoints;
    std::vector<Engine::ObjectRef<Engine::UI::Image>> m_zoomPointsImage;

    bool IsMultiple() const override { return false; }
    void Show(Callback callback, float showDelay) override;
    void UpdatePoints(float value);
    void ZoomIn();
    void ZoomOut();
    // One step per notch of the mouse wheel (up zooms in).
    void Scroll(float notches);
    float CurrentValue() const { return m_currentValue; }

    // The width ratio of scale mark `mark` (from 1) at slider value `value`.
    static float MarkRatio(float value, int mark);

protected:
    // The mouse wheel steps the slider (the desktop's pinch).
    void Update() override;

private:
    float m_currentValue = 0.0f;
    bool m_bound = false;
};

} // namespace Tolvane::Scripts::UI::Panels
