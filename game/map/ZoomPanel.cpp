/*
 * Steps the slider by one for a button press or a wheel tick and mirrors its value in the scale
 * marks, the camera's zoom and the buttons' enabled state. Input changes only the slider; its
 * change event then leads to UpdatePoints, which does the rest. That link is made on the first
 * Show, so until then a moved slider changes nothing else here.
 */
#include "game/map/ZoomPanel.h"

#include "engine/core/Scene.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/UISystem.h"
#include "game/presentation/audio/AudioController.h"
#include "game/presentation/camera/CameraController.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Scripts::UI::Panels {

// Divides the smaller of value and mark by the larger, so the result is 1 on the mark and falls
// off to both sides. At value 2, marks 1, 2 and 4 give 0.5, 1 and 0.5. The early return keeps zero
// out of the division.
float ZoomPanel::MarkRatio(float value, int mark) {
    const float i = static_cast<float>(mark);
    if (i <= 0.0f || value <= 0.0f) {
        return 0.0f;
    }
    return std::clamp(value < i ? value / i : i / value, 0.0f, 1.0f);
}

void ZoomPanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    // Taking over the slider's value first leaves UpdatePoints no difference to hear, so opening
    // the panel makes no pluck.
    if (m_zoomSlider) {
        m_currentValue = m_zoomSlider->Value();
    }
    UpdatePoints(m_zoomSlider ? m_zoomSlider->Value() : 0.0f);
    // Show may run many times; the flag keeps each handler to one subscription.
    if (!m_bound) {
        m_bound = true;
        if (m_zoomInButton) {
            m_zoomInButton->onClick.Subscribe(this, [this] { ZoomIn(); });
        }
        if (m_zoomOutButton) {
            m_zoomOutButton->onClick.Subscribe(this, [this] { ZoomOut(); });
        }
        if (m_zoomSlider) {
            m_zoomSlider->onValueChanged.Subscribe(this, [this](float value) { UpdatePoints(value); });
        }
    }
    if (m_zoomSliderRect) {
        if (auto* ui = GetScene().TryService<Engine::UI::UISystem>()) {
            // A fifth of the screen's height, in the canvas's units.
            const float scale = std::max(Rect().WorldRect().height, 1.0f) / std::max(Rect().Size().y, 1.0f);
            // With a screen and world height of 1080 and a canvas height of 540, the scale is 2
            // and the slider gets 1080 / 5 / 2 = 108 units.
            m_zoomSliderRect->SetSizeWithCurrentAnchors(Engine::UI::Axis::Vertical,
                                                        ui->ScreenSize().y / 5.0f / scale);
        }
    }
}

void ZoomPanel::ZoomIn() {
    if (m_zoomSlider) {
        m_zoomSlider->SetValue(m_zoomSlider->Value() + 1.0f);
    }
}

void ZoomPanel::ZoomOut() {
    if (m_zoomSlider) {
        m_zoomSlider->SetValue(m_zoomSlider->Value() - 1.0f);
    }
}

void ZoomPanel::Scroll(float notches) {
    // Only the sign counts: a delta of 3 still moves one step, and a still wheel leaves the slider
    // alone.
    if (m_zoomSlider && notches != 0.0f) {
        m_zoomSlider->SetValue(m_zoomSlider->Value() + (notches > 0.0f ? 1.0f : -1.0f));
    }
}

void ZoomPanel::Update() {
    if (auto* input = GetScene().TryService<Engine::TouchInput>()) {
        Scroll(input->MouseScrollDelta());
    }
}

void ZoomPanel::UpdatePoints(float value) {
    // A whole step sounds, a change of up to half a step is silent. This must come before the new
    // value is stored, or the difference is gone.
    if (std::abs(m_currentValue - value) > 0.5f) {
        if (Controllers::AudioController* audio = AudioController.Get()) {
            audio->Play(Enums::SoundClass::SliderPluck, Enums::SoundType::UI, {}, 1.0f);
        }
    }
    m_currentValue = value;
    const float sliderValue = m_zoomSlider ? m_zoomSlider->Value() : value;
    for (size_t k = 0; k < m_zoomPoints.size(); ++k) {
        const float r = MarkRatio(sliderValue, static_cast<int>(k) + 1);
        if (Engine::UI::RectTransform* mark = m_zoomPoints[k].Get()) {
            // With the default range 0 to 200, a ratio of 0.5 gives a width of 100.
            mark->SetSizeWithCurrentAnchors(Engine::UI::Axis::Horizontal,
                                            m_widthRange.x + r * (m_widthRange.y - m_widthRange.x));
        }
        // The image list may be shorter than the mark list; marks beyond its end change width
        // only.
        if (k < m_zoomPointsImage.size()) {
            if (Engine::UI::Image* image = m_zoomPointsImage[k].Get()) {
                image->SetAlpha(r);
            }
        }
    }
    if (!m_zoomSlider) {
        return;
    }
    if (Controllers::CameraController* cameras = CameraController.Get()) {
        cameras->SetZoomValue(m_zoomSlider->Value(), m_zoomSlider->MinValue(), m_zoomSlider->MaxValue());
    }
    if (m_zoomInButton) {
        m_zoomInButton->SetInteractable(m_zoomSlider->Value() < m_zoomSlider->MaxValue());
    }
    if (m_zoomOutButton) {
        m_zoomOutButton->SetInteractable(m_zoomSlider->Value() > m_zoomSlider->MinValue());
    }
}

} // namespace Tolvane::Scripts::UI::Panels
