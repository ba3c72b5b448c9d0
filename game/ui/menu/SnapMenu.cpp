/*
 * Drives a scrollbar so that it comes to rest on one of several evenly spaced pages. The range 0
 * to 1 is divided into page positions, and m_scrollPos decides which page is current. Step reads
 * the bar while the pointer is held, glides towards a page chosen by a button, and otherwise eases
 * to the nearest page. It then works out the current page and restyles the pager buttons.
 * Initialize has to come first, since Step does nothing without positions.
 */
#include "game/ui/menu/SnapMenu.h"

#include "engine/core/Scene.h"
#include "engine/input/TouchInput.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Scripts::UI {

void SnapMenu::Initialize(std::vector<Engine::ObjectRef<Engine::UI::RectTransform>> pagesList,
                          std::vector<Engine::ObjectRef<Engine::UI::Button>> buttonsList) {
    m_pagesList = std::move(pagesList);
    m_buttonsList = std::move(buttonsList);
    // Only the size counts here. Step writes the real values, such as 0, 0.5 and 1 for three
    // pages.
    m_positionsList.assign(m_pagesList.size(), 0.0f);
    for (std::size_t i = 0; i < m_buttonsList.size(); ++i) {
        if (Engine::UI::Button* button = m_buttonsList[i].Get()) {
            // The index is captured by value, so each button keeps its own page. A button without
            // a matching page is harmless, as GoToPage rejects the number.
            button->onClick.Subscribe(this, [this, i] { GoToPage(static_cast<int>(i)); });
        }
    }
    // With one page there is nothing to scroll between: every value is that page.
    m_distance = m_pagesList.size() > 1 ? 1.0f / static_cast<float>(m_pagesList.size() - 1) : 1.0f;
}

Engine::UI::RectTransform* SnapMenu::GetCurrentPage() const {
    if (m_currentPageNumber < 0 || static_cast<std::size_t>(m_currentPageNumber) >= m_pagesList.size()) {
        return nullptr;
    }
    return m_pagesList[static_cast<std::size_t>(m_currentPageNumber)].Get();
}

// Moves m_scrollPos to the target at once while the bar itself stays behind. Step therefore treats
// the new page as current from the start, and PageTransition brings the bar after it. Numbers out
// of range are ignored, as is any call before Initialize.
void SnapMenu::GoToPage(int page) {
    if (page < 0 || static_cast<std::size_t>(page) >= m_positionsList.size()) {
        return;
    }
    m_currentPageNumber = page;
    m_timeValue = 0.0f;
    m_scrollPos = m_distance * static_cast<float>(page);
    m_swipeFlag = true;
}

float SnapMenu::ScrollValue() const {
    const Engine::UI::Scrollbar* bar = m_scrollbar.Get();
    // Without a scrollbar the last known position stands in for its value.
    return bar != nullptr ? bar->Value() : m_scrollPos;
}

void SnapMenu::SetScrollValue(float value) {
    if (Engine::UI::Scrollbar* bar = m_scrollbar.Get()) {
        bar->SetValue(value);
    }
}

void SnapMenu::Update() {
    const auto* input = GetScene().TryService<Engine::TouchInput>();
    const bool pressed = input != nullptr && input->GetMouseButtonDown();
    const bool held = input != nullptr && input->GetMouseButton();
    Step(Time().UnscaledDeltaTime(), pressed, held);
}

void SnapMenu::PageTransition(float deltaSeconds) {
    const float half = m_distance / 2.0f;
    const float target = m_distance * static_cast<float>(m_currentPageNumber);
    for (float position : m_positionsList) {
        if (m_scrollPos < position + half && m_scrollPos > position - half) {
            const float value = ScrollValue();
            // At 60 frames a second the factor is about 0.1, so each frame covers a tenth of the
            // remaining way.
            SetScrollValue(value + (target - value) * std::clamp(deltaSeconds, 0.0f, 1.0f) * 6.0f);
        }
    }
}

void SnapMenu::Step(float deltaSeconds, bool pointerPressed, bool pointerHeld) {
    if (m_positionsList.empty()) {
        return;
    }
    if (m_swipeFlag) {
        PageTransition(deltaSeconds);
        m_timeValue += deltaSeconds;
        // The glide to a chosen page has just over a second; after that the settling code below
        // takes over.
        if (m_timeValue > 1.0f) {
            m_timeValue = 0.0f;
            m_swipeFlag = false;
        }
    }
    for (std::size_t i = 0; i < m_positionsList.size(); ++i) {
        m_positionsList[i] = m_distance * static_cast<float>(i);
    }
    if (pointerPressed) {
        // Remembers where the gesture began, which is the first value reported by
        // OnSwipeCompleted.
        m_previousPageNumber = m_currentPageNumber;
    }
    const float half = m_distance / 2.0f;
    if (pointerHeld) {
        m_scrollPos = ScrollValue();
        // Holding the pointer is what allows the next completion event.
        m_dragEventFlag = false;
    } else if (!m_swipeFlag) {
        for (float position : m_positionsList) {
            // Both comparisons are strict. With three pages half is 0.25, so a position of exactly
            // 0.25 belongs to neither page 0 nor page 1 and the bar stays where it is.
            if (m_scrollPos < position + half && m_scrollPos > position - half) {
                const float value = ScrollValue();
                SetScrollValue(value + (position - value) * 0.1f);
                const float current = m_positionsList[static_cast<std::size_t>(m_currentPageNumber)];
                // Easing only approaches the page, so being within 0.05 counts as arrived. The
                // event also needs a changed page and a hold since the last event.
                if (std::abs(ScrollValue() - current) < 0.05f && !m_dragEventFlag &&
                    m_previousPageNumber != m_currentPageNumber) {
                    OnSwipeCompleted.Invoke(m_previousPageNumber, m_currentPageNumber);
                    m_previousPageNumber = m_currentPageNumber;
                    m_dragEventFlag = true;
                }
            }
        }
    }
    for (std::size_t i = 0; i < m_positionsList.size(); ++i) {
        const bool current =
            m_scrollPos < m_positionsList[i] + half && m_scrollPos > m_positionsList[i] - half;
        // Exactly halfway between two pages no entry matches, and the previous page number is
        // kept.
        if (current) {
            m_currentPageNumber = static_cast<int>(i);
        }
        // There may be fewer buttons than pages. The check comes after the page number is set, so
        // pages without a button still count.
        if (i >= m_buttonsList.size()) {
            continue;
        }
        Engine::UI::Button* button = m_buttonsList[i].Get();
        // Switching m_buttonsScaling off also stops the recolouring below.
        if (button == nullptr || !m_buttonsScaling) {
            continue;
        }
        Engine::Transform& transform = button->GetTransform();
        const float goal = current ? 1.2f : 0.8f;
        // Covers a tenth of the gap on each call: a current button at 1.0 goes to 1.02 first and
        // then closes in on 1.2.
        const float scale = transform.LocalScale().x + (goal - transform.LocalScale().x) * 0.1f;
        transform.SetLocalScale(Engine::Vector3(scale, scale, 1.0f));
        if (Engine::UI::Graphic* graphic = button->TargetGraphic()) {
            graphic->SetColor(current ? m_activePageColor : m_inactivePageColor);
        }
    }
}

} // namespace Tolvane::Scripts::UI
