// A whole game in a window of a given shape, with the rectangle checks the layout tests share: where an
// element the scripts reach by name lies, the room between the resource bar and the bottom menu, and
// whether a press reaches an element.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/ui/UIName.h"
#include "game/ui/menu/MenuPanel.h"
#include "tests/e2e/ScriptedGame.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>

namespace Tolvane::Scripts::Testing {

struct WindowShape {
    const char* name;
    Engine::Vector2 size;
    // The smallest the map's zoom buttons may be there, in points (only the map's tests read it).
    float minButton = 0.0f;
};

inline std::ostream& operator<<(std::ostream& out, const WindowShape& shape) {
    return out << shape.name;
}

inline std::string Spans(const Engine::UI::Rect& r) {
    std::ostringstream out;
    out << "x " << r.x << ".." << r.XMax() << ", y " << r.y << ".." << r.YMax();
    return out.str();
}

class ScreenShapeGame : public ScriptedGame, public ::testing::WithParamInterface<WindowShape> {
protected:
    // Starts a new game with the shipped content in a window of the parameter's shape.
    void StartShaped(const char* name) {
        Scripts::Main::GameOptions options = GameRunOptions(name);
        options.contentDir = TOLVANE_CONTENT_DIR;
        StartGame(
            options, [](Scripts::Main::GameRuntime& game) { game.LoadCatalogue(); }, GetParam().size);
    }

    Engine::Vector2 Screen() const { return GetParam().size; }

    void Layout() { runtime->Scene().Service<Engine::UI::UISystem>().UpdateLayout(); }
    static Engine::UI::Rect Of(const Engine::SceneObject& object) {
        const auto* rect = object.GetComponent<Engine::UI::RectTransform>();
        EXPECT_NE(rect, nullptr) << object.Name();
        return rect != nullptr ? rect->WorldRect() : Engine::UI::Rect{};
    }
    template <class T> static Engine::UI::Rect Of(const T* component) {
        EXPECT_NE(component, nullptr);
        return component != nullptr ? Of(component->GetObject()) : Engine::UI::Rect{};
    }
    // The screen rectangle (pixels, origin bottom left) of the element scripts reach by `name`.
    Engine::UI::Rect Named(const std::string& name) {
        Layout();
        for (Scripts::UI::UIName* element : runtime->Scene().FindAll<Scripts::UI::UIName>(false)) {
            if (element->m_name == name) {
                return Of(element->GetObject());
            }
        }
        ADD_FAILURE() << "no element " << name;
        return {};
    }
    // The lower edge of the resource bar's row and the upper edge of the bottom menu's bar (pixels).
    float BarBottom() {
        auto* bar = Panel<Scripts::UI::Panels::ResourcePanel>();
        EXPECT_NE(bar, nullptr);
        return bar != nullptr ? bar->m_layoutRect->WorldRect().y : 0.0f;
    }
    float MenuTop() {
        auto* menu = Panel<Scripts::UI::Panels::MenuPanel>();
        EXPECT_NE(menu, nullptr);
        return menu != nullptr ? menu->MenuRect()->WorldRect().YMax() : 0.0f;
    }
    // Whether a rectangle lies on the screen, between the bar and the menu.
    ::testing::AssertionResult InRoom(const std::string& what, const Engine::UI::Rect& rect) {
        const float top = BarBottom();
        const float bottom = MenuTop();
        if (rect.width <= 0.0f || rect.height <= 0.0f || rect.x < -0.5f || rect.XMax() > Screen().x + 0.5f ||
            rect.y < bottom - 0.5f || rect.YMax() > top + 0.5f) {
            return ::testing::AssertionFailure()
                   << what << " spans " << Spans(rect) << "; the room is y " << bottom << ".." << top
                   << " of " << Screen().x << "x" << Screen().y;
        }
        return ::testing::AssertionSuccess();
    }
    // Whether a press at the middle of that element reaches it (nothing of the interface lies over it).
    bool OnTop(const std::string& name) {
        const Engine::UI::Rect rect = Named(name);
        Engine::UI::Graphic* hit = runtime->Scene().Service<Engine::UI::UISystem>().Raycast(
            {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
        for (const Engine::SceneObject* o = hit != nullptr ? &hit->GetObject() : nullptr; o != nullptr;
             o = o->Parent()) {
            if (const auto* tag = o->GetComponent<Scripts::UI::UIName>();
                tag != nullptr && tag->m_name == name) {
                return true;
            }
        }
        return false;
    }
};

} // namespace Tolvane::Scripts::Testing
