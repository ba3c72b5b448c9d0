// The game's state graph and the scene object that carries it.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"

#include <memory>

namespace Tolvane::Scripts::Controllers {
class StateController;
}

namespace Tolvane::Scripts::States {

class BootstrapState;

// Every state name, in the graph's node order (BootstrapState, the entry, first).
extern const char* const kStateNames[15];

// One node per state, each transition triggered by its target's name: the
// switches the game makes, a self transition on every node (so a request for
// the state the game is in is consumed, not left pending), and a direct start
// from the boot into a level.
std::shared_ptr<const Engine::Anim::AnimatorController> BuildStateGraph();

// Creates the "StateMachine" object: the animator running the graph, its
// wrapper (handed to the controller) and one component per state.
BootstrapState& CreateStateMachine(Engine::Scene& scene, Controllers::StateController& controller);

} // namespace Tolvane::Scripts::States
