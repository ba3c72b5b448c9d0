// Callbacks a node of an animator graph runs when it is entered and left.
#pragma once

#include <string_view>

namespace Tolvane::Engine::Anim {

class Animator;

// The node a callback is about.
struct StateInfo {
    int node = -1;
    std::string_view name;
    // Play position in clip lengths since the node was entered: 0 at the start,
    // 1 at the end of the first pass, 2.5 halfway through a looping clip's third
    // pass. A node without a clip (or with an empty one) reads 1 at once.
    float normalizedTime = 0.0f;
    // Clip length in seconds (0 without a clip).
    float length = 0.0f;
};

// A behaviour attached to a node. The graph calls OnStateEnter when the node is
// entered and OnStateExit when it is left; on a switch the old node's exit runs
// before the new node's enter, in the same update. Callbacks may set
// parameters or call Animator::Play; a Play made inside a callback takes effect
// once the running switch is complete.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const StateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void OnStateExit(Animator& animator, const StateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
};

// A component that wants the clip events of the animator on its own object
// derives from this too; the animator calls it for each event, after its
// OnAnimationEvent handlers.
class AnimationEventListener {
public:
    virtual ~AnimationEventListener() = default;
    virtual void ReceiveAnimationEvent(std::string_view eventName) = 0;
};

} // namespace Tolvane::Engine::Anim
