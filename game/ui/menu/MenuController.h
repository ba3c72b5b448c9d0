// Goes to a section of the bottom menu: the section's state, its sound and audio snapshot, or the locked
// pop-up.
#pragma once

#include "engine/di/Inject.h"
#include "game/frame/BaseController.h"
#include "game/frame/Enums.h"

namespace Tolvane::Scripts::Configs {
class MenuConfig;
}

namespace Tolvane::Scripts::Controllers {

class MenuController : public BaseController {
    TOLVANE_BINDABLE(MenuController)
public:
    // Authored: the section the game starts on.
    Enums::HeadingPoint m_currentPoint = Enums::HeadingPoint::Main;
    Engine::Inject<Configs::MenuConfig> m_menuConfig{this};

    Enums::HeadingPoint CurrentPoint() const { return m_currentPoint; }

    // Goes to the section; a locked one shows its pop-up and changes nothing.
    void MenuPointClicked(Enums::HeadingPoint point, bool playSound);

    // The state each section shows.
    static const char* StateOf(Enums::HeadingPoint point);
};

} // namespace Tolvane::Scripts::Controllers
