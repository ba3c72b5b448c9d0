/*
 * Builds the graph of screen states and the scene object that runs it. One string ties everything
 * together: a state's name is its node, its trigger and the key its behaviour is attached under. A
 * transition fires on the trigger named after its target, so a request gets through only where the
 * graph has a link from the current node. CreateStateMachine then attaches a reporter, which tells
 * StateController of each entered node, and the state components.
 */
#include "game/frame/states/StateGraph.h"

#include "engine/anim/Animator.h"
#include "game/frame/AnimatorWrapper.h"
#include "game/frame/StateController.h"
#include "game/frame/states/GameStates.h"

#include <string>

namespace Tolvane::Scripts::States {

using Engine::Anim::AnimatorController;
using Engine::Anim::ParameterType;

// The names must equal the strings StateName() returns, since AddState attaches by them. A new
// state needs a name here, a larger array size, its links and an AddState call; a size larger than
// the list would leave null names at the end.
const char* const kStateNames[15] = {
    "BootstrapState",     "LogoState",         "LoadingScreenState", "PlayAwaitState",      "MainGameState",
    "LevelCompleteState", "ChestOpeningState", "BlockPreviewState",  "CollectionViewState", "ShopState",
    "GamesState",         "FishingState",      "FishingBobberState", "FishingBarState",     "BobberPullState",
};

namespace {

// Tells the controller which node the graph has really entered.
class EnteredReporter : public Engine::Anim::StateBehaviour {
public:
    explicit EnteredReporter(Controllers::StateController& controller) : m_controller(controller) {}
    void OnStateEnter(Engine::Anim::Animator&, const Engine::Anim::StateInfo& info, int) override {
        m_controller.NotifyEntered(info.name);
    }

private:
    Controllers::StateController& m_controller;
};

// Owns the reporter on behalf of the animator, which is handed raw pointers, so that it lives as
// long as the state machine object.
class ReporterHolder : public Engine::Component {
public:
    std::unique_ptr<EnteredReporter> m_reporter;
};

} // namespace

std::shared_ptr<const AnimatorController> BuildStateGraph() {
    auto graph = std::make_shared<AnimatorController>();
    for (const char* name : kStateNames) {
        graph->AddParameter(name, ParameterType::Trigger);
        graph->AddNode(name);
    }
    graph->SetEntryNode(graph->FindNode("BootstrapState"));
    auto link = [&graph](const char* from, const char* to) {
        graph->AddTransition(graph->FindNode(from), graph->FindNode(to)).When(to);
    };
    // Self-links let a state be requested while it is current: asking for MainGameState during a
    // level leaves and enters it again.
    for (const char* name : kStateNames) {
        link(name, name);
    }
    // The two ways out of the boot match the values meant for m_bootTarget; another target would
    // need a link of its own.
    link("BootstrapState", "LoadingScreenState");
    link("BootstrapState", "MainGameState");
    link("LogoState", "LoadingScreenState");
    link("LoadingScreenState", "PlayAwaitState");
    link("PlayAwaitState", "MainGameState");
    link("MainGameState", "LevelCompleteState");
    link("MainGameState", "PlayAwaitState");
    link("LevelCompleteState", "MainGameState");
    link("LevelCompleteState", "PlayAwaitState");
    const char* menuStates[] = {"PlayAwaitState", "ShopState", "CollectionViewState", "ChestOpeningState",
                                "GamesState"};
    for (const char* from : menuStates) {
        for (const char* to : menuStates) {
            // Skips the pairs already linked to themselves above, which leaves 5 times 4, or 20,
            // transitions. The std::string compares the text, where two char pointers would
            // compare addresses.
            if (std::string(from) != to) {
                link(from, to);
            }
        }
    }
    link("ChestOpeningState", "BlockPreviewState");
    link("BlockPreviewState", "ChestOpeningState");
    link("GamesState", "FishingState");
    link("FishingState", "GamesState");
    link("FishingState", "FishingBobberState");
    link("FishingBobberState", "BobberPullState");
    link("BobberPullState", "FishingBarState");
    link("BobberPullState", "FishingBobberState");
    link("FishingBarState", "FishingBobberState");
    return graph;
}

namespace {

template <class TState> void AddState(Engine::SceneObject& object, Engine::Anim::Animator& animator) {
    auto& state = object.AddComponent<TState>();
    animator.AddBehaviour(state.StateName(), &state);
}

} // namespace

BootstrapState& CreateStateMachine(Engine::Scene& scene, Controllers::StateController& controller) {
    Engine::SceneObject& object = scene.CreateObject("StateMachine");
    auto& animator = object.AddComponent<Engine::Anim::Animator>();
    animator.SetController(BuildStateGraph());
    auto& holder = object.AddComponent<ReporterHolder>();
    holder.m_reporter = std::make_unique<EnteredReporter>(controller);
    for (const char* name : kStateNames) {
        animator.AddBehaviour(name, holder.m_reporter.get());
    }
    auto& wrapper = object.AddComponent<AnimatorWrapper>();
    wrapper.m_animator = &animator;
    controller.m_animatorWrapper = &wrapper;

    AddState<BootstrapState>(object, animator);
    AddState<LogoState>(object, animator);
    AddState<LoadingScreenState>(object, animator);
    AddState<PlayAwaitState>(object, animator);
    AddState<MainGameState>(object, animator);
    AddState<LevelCompleteState>(object, animator);
    AddState<ChestOpeningState>(object, animator);
    AddState<BlockPreviewState>(object, animator);
    AddState<CollectionViewState>(object, animator);
    AddState<ShopState>(object, animator);
    AddState<GamesState>(object, animator);
    AddState<FishingState>(object, animator);
    AddState<FishingBobberState>(object, animator);
    AddState<FishingBarState>(object, animator);
    AddState<BobberPullState>(object, animator);
    // Handed back so the caller can fill m_loaders, m_bootTarget and m_beforeBootTarget, which
    // BootRoutine reads after the load is done.
    return *object.GetComponent<BootstrapState>();
}

} // namespace Tolvane::Scripts::States
