// A horizontally paged scroll view that settles on the nearest page, with pager buttons that grow on the
// current page.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <utility>
#include <vector>

namespace Tolvane::Scripts::UI {

class SnapMenu : public Engine::Component {
public:
    bool m_buttonsScaling = true;
    Engine::Color m_activePageColor = Engine::Color::White();
    Engine::Color m_inactivePageColor{1.0f, 1.0f, 1.0f, 0.5f};
    Engine::ObjectRef<Engine::UI::Scrollbar> m_scrollbar;

    // Raised with (previous page, current page) once the view has settled on another page.
    Engine::Event<int, int> OnSwipeCompleted;

    Engine::UI::Scrollbar* Scrollbar() const { return m_scrollbar.Get(); }
    void Initialize(std::vector<Engine::ObjectRef<Engine::UI::RectTransform>> pagesList,
                    std::vector<Engine::ObjectRef<Engine::UI::Button>> buttonsList);
    Engine::UI::RectTransform* GetCurrentPage() const;
    int CurrentPageNumber() const { return m_currentPageNumber; }
    // Scroll distance between two pages (1 for a single page: nothing to scroll).
    float Distance() const { return m_distance; }
    const std::vector<float>& Positions() const { return m_positionsList; }
    // What a pager button does.
    void GoToPage(int page);

    // One step of the view (the frame's update calls it).
    void Step(float deltaSeconds, bool pointerPressed, bool pointerHeld);

protected:
    void Update() override;

private:
    void PageTransition(float deltaSeconds);
    float ScrollValue() const;
    void SetScrollValue(float value);

    float m_scrollPos = 0.0f;
    std::vector<float> m_positionsList;
    bool m_swipeFlag = false;
    float m_timeValue = 0.0f;
    int m_previousPageNumber = 0;
    int m_currentPageNumber = 0;
    bool m_dragEventFlag = false;
    float m_distance = 1.0f;
    std::vector<Engine::ObjectRef<Engine::UI::RectTransform>> m_pagesList;
    std::vector<Engine::ObjectRef<Engine::UI::Button>> m_buttonsList;
};

} // namespace Tolvane::Scripts::UI
