// Grid events: what happens on the puzzle grid, raised for whoever presents it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"

#include <functional>
#include <optional>

namespace Tolvane::Scripts::GridObjects {

class GridCell;
class GridObject;
namespace Views {
class GridObjectView;
class BasePistonView;
class RotatorView;
class TargetView;
} // namespace Views

// The grid plays no sound, effect or camera move itself: it raises these events at the moment
// things happen, synchronously, and the presentation (game/presentation/grid) subscribes. Rule
// tests and the level tools run the grid without any subscriber.
struct GridEvents {
    // An object was shown on the grid or taken off it (level start and end).
    Engine::Event<GridObject&> OnObjectShown;
    Engine::Event<GridObject&> OnObjectHidden;
    // An object starts moving to `destination` (pushed, pulled, carried, dropped or lifted).
    Engine::Event<GridObject&, GridCell&> OnObjectMoved;
    // An object's move is over: it stands in its new cell.
    Engine::Event<GridObject&> OnObjectLanded;
    // A tapped mechanism's act failed; its view starts its failure animation.
    Engine::Event<Views::GridObjectView&> OnActFailed;
    // A piston's plate goes out (a push or a pull starts) and comes back in.
    Engine::Event<Views::BasePistonView&> OnPlateOut;
    Engine::Event<Views::BasePistonView&> OnPlateIn;
    // A rotator turns what stands in front of it.
    Engine::Event<Views::RotatorView&> OnRotated;
    // A target received its chest.
    Engine::Event<Views::TargetView&> OnTargetReached;
    // A pot broke where it stood (world position of its base), throwing that many emeralds.
    Engine::Event<const Engine::Vector3&, int> OnPotBroke;

    // Where the viewer stands (the game camera), for the parts that turn to face it; none when
    // nobody presents the grid.
    std::function<std::optional<Engine::Vector3>()> ViewerPosition;
};

} // namespace Tolvane::Scripts::GridObjects
