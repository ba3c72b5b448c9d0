#pragma once

// Base of the authored, read-only config objects.

#include "engine/core/Object.h"
#include "engine/di/Container.h"

namespace Tolvane::Scripts::Configs {

// Base of authored, read-only data objects that the container registers.
// Derived classes add TOLVANE_BINDABLE(TheirName) so they bind under their own type.
class ConfigAsset : public Engine::Object, public Engine::Bindable {};

} // namespace Tolvane::Scripts::Configs
