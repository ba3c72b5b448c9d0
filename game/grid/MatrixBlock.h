#pragma once

#include "engine/di/Container.h"
#include "game/frame/Enums.h"

namespace Tolvane::Scripts::GridObjects {

// One slot of a layer preset in the level tools: the object template to place
// there and the side it faces. The game itself never reads it.
struct MatrixBlock {
    Engine::Container::TemplateBuilder GridObject;
    Enums::ObjectSide ObjectSide = Enums::ObjectSide::Forward;
};

} // namespace Tolvane::Scripts::GridObjects
