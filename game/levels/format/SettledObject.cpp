/*
 * Turns settled objects into text, the list form reusing the single form so that both spell an
 * object alike.
 */
#include "game/levels/format/SettledObject.h"

namespace Tolvane::Scripts::Levels {

std::string ToString(const SettledObject& object) {
    std::string text = object.Kind + " " + std::to_string(object.Layer) + ":" + std::to_string(object.Row) +
                       ":" + std::to_string(object.Column) + " " + std::string(ToString(object.Side));
    if (!object.Active) {
        text += " hidden";
    }
    return text;
}

std::string ToString(const std::vector<SettledObject>& objects) {
    std::string text;
    for (const SettledObject& object : objects) {
        text += ToString(object);
        // The last object's line ends in a newline too, and an empty list gives an empty string.
        text += "\n";
    }
    return text;
}

} // namespace Tolvane::Scripts::Levels
