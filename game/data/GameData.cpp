/*
 * Turns a reward's stored text into a date, parsing it anew on each call and quoting text that
 * fails.
 */
#include "game/data/GameData.h"

#include <stdexcept>

namespace Tolvane::Scripts {

Engine::DateTime PlayerReward::LastPickedDateTime() const {
    const auto parsed = Engine::ParseBinaryDate(LastPickedTime);
    if (!parsed) {
        throw std::invalid_argument("LastPickedTime '" + LastPickedTime + "' is not a binary date");
    }
    return *parsed;
}

} // namespace Tolvane::Scripts
