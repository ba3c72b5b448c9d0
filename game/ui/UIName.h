// The name under which an element is reached from outside the game (scripts, tests).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace Tolvane::Scripts::UI {

// Marks a clickable element with a stable name: "PanelClass/fieldName" for a
// panel's element ("[i]" added for an element of a list field), "Class[key]"
// for things that repeat by a key. The script driver finds elements by it.
class UIName : public Engine::Component {
public:
    std::string m_name;
};

inline UIName& NameElement(Engine::SceneObject& element, std::string name) {
    auto& tag = element.AddComponent<UIName>();
    tag.m_name = std::move(name);
    return tag;
}

} // namespace Tolvane::Scripts::UI
