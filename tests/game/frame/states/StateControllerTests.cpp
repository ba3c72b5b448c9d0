// The state controller on the game's own state graph: names, the swap delay,
// the switch log, pending and self requests.

#include "engine/anim/Animator.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/frame/AnimatorWrapper.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/frame/StateController.h"
#include "game/frame/states/StateGraph.h"

#include <gtest/gtest.h>

using namespace Tolvane;
using namespace Tolvane::Scripts;

namespace {

// A scene with the log controller, the state controller and an animator that runs the real state
// graph. A request goes from the state controller through the wrapper to the animator as a
// trigger; entries come back through NotifyEntered, once ReportEntries has been called.
struct StateGraphFixture : ::testing::Test {
    Engine::Scene scene;
    Engine::Logger& logger = scene.AddService(std::make_unique<Engine::Logger>());
    Engine::Container container{scene};
    GameInstaller& installer = scene.CreateObject("SceneContext").AddComponent<GameInstaller>();
    Controllers::StateController* states = nullptr;
    Engine::Anim::Animator* animator = nullptr;
    std::vector<std::pair<std::string, std::string>> entered;

    StateGraphFixture() {
        logger.SetEcho(false);
        auto& log = scene.CreateObject("LogController").AddComponent<Controllers::LogController>();
        states = &scene.CreateObject("StateController").AddComponent<Controllers::StateController>();
        installer.m_controllersList = {&log, states};
        // The graph alone: the screens' states are not part of these cases.
        Engine::SceneObject& machine = scene.CreateObject("StateMachine");
        animator = &machine.AddComponent<Engine::Anim::Animator>();
        animator->SetController(States::BuildStateGraph());
        auto& wrapper = machine.AddComponent<AnimatorWrapper>();
        wrapper.m_animator = animator;
        // The wrapper has to be in place before the bindings are installed and the scene is
        // injected, because the controller is initialised there.
        states->m_animatorWrapper = &wrapper;
        installer.InstallBindings(container);
        container.InjectScene();
        states->OnStateEntered.Subscribe(
            this, [this](const std::string& from, const std::string& to) { entered.emplace_back(from, to); });
        platform = std::make_unique<Engine::HeadlessPlatform>(scene);
    }

    // The graph reports entries through the controller, as the game wires it.
    void ReportEntries() {
        class Reporter : public Engine::Anim::StateBehaviour {
        public:
            explicit Reporter(Controllers::StateController& c) : controller(c) {}
            void OnStateEnter(Engine::Anim::Animator&, const Engine::Anim::StateInfo& info, int) override {
                controller.NotifyEntered(info.name);
            }
            Controllers::StateController& controller;
        };
        // The animator is given a bare pointer, so the fixture keeps the reporter alive. One
        // instance serves every state, since the name arrives with the entry.
        reporter = std::make_unique<Reporter>(*states);
        for (const char* name : States::kStateNames) {
            animator->AddBehaviour(name, reporter.get());
        }
    }

    int SwitchLines() const {
        int count = 0;
        for (const auto& entry : logger.Recent()) {
            // The comparison adds 1 for a matching entry and 0 otherwise.
            count += entry.line.find("Switched: ") != std::string::npos;
        }
        return count;
    }

    std::unique_ptr<Engine::HeadlessPlatform> platform;
    std::unique_ptr<Engine::Anim::StateBehaviour> reporter;
};

TEST_F(StateGraphFixture, TheFirstSwitchIsNotLoggedALaterOneNamesBothStates) {
    // Called before the first frame so that the entry into BootstrapState is reported too.
    ReportEntries();
    platform->StepFrame();
    ASSERT_EQ(states->EnteredState(), "BootstrapState");
    states->SetState("LoadingScreenState");
    EXPECT_EQ(SwitchLines(), 0);
    platform->StepSeconds(0.2);
    states->SetState("PlayAwaitState");
    platform->StepSeconds(0.2);
    states->SetState("MainGameState");
    // Three requests give two lines, as the first is left out. No frame has run since the last
    // request, so its line is written by SetState itself and not when the graph switches.
    ASSERT_EQ(SwitchLines(), 2);
    bool found = false;
    for (const auto& entry : logger.Recent()) {
        found = found || entry.line.find("Switched: PlayAwaitState -> MainGameState") != std::string::npos;
    }
    EXPECT_TRUE(found);
}

TEST_F(StateGraphFixture, CurrentStateFollowsTheRequestAfterTheSwapDelay) {
    ReportEntries();
    platform->StepFrame();
    states->SetState("LoadingScreenState");
    platform->StepSeconds(0.2);
    states->SetState("PlayAwaitState");
    platform->StepSeconds(0.2);
    ASSERT_EQ(states->CurrentState(), "PlayAwaitState");

    states->SetState("MainGameState");
    // After 0.05 s the graph has entered the new state but the controller still calls the old one
    // current; after 0.15 s both agree. The swap delay therefore lies between these times, and
    // code that reads CurrentState in between sees the old name.
    platform->StepSeconds(0.05);
    EXPECT_EQ(states->CurrentState(), "PlayAwaitState");
    EXPECT_EQ(states->NextState(), "MainGameState");
    EXPECT_EQ(states->EnteredState(), "MainGameState") << "the graph switches on its next update";
    platform->StepSeconds(0.1);
    EXPECT_EQ(states->CurrentState(), "MainGameState");
    EXPECT_EQ(states->NextState(), "MainGameState");
}

TEST_F(StateGraphFixture, ARequestWithNoTransitionStaysPendingAndIsNotTakenForASwitch) {
    ReportEntries();
    platform->StepFrame();
    states->SetState("LoadingScreenState");
    platform->StepSeconds(0.2);
    // The loading screen leads only to the map.
    states->SetState("FishingBarState");
    // This is well past the swap delay, so the unchanged current state comes from the graph never
    // entering the requested one, not from checking too early.
    platform->StepSeconds(0.2);
    EXPECT_EQ(states->EnteredState(), "LoadingScreenState");
    EXPECT_EQ(states->CurrentState(), "LoadingScreenState") << "the game must not believe it switched";
    EXPECT_TRUE(animator->IsTriggerSet("FishingBarState"));
    // ResetCurrentState clears a pending request named after the current state only.
    states->ResetCurrentState();
    EXPECT_TRUE(animator->IsTriggerSet("FishingBarState"));
}

TEST_F(StateGraphFixture, ASelfRequestIsConsumedAndLeavesNoTrigger) {
    ReportEntries();
    platform->StepFrame();
    states->SetState("LoadingScreenState");
    platform->StepSeconds(0.2);
    states->SetState("PlayAwaitState");
    platform->StepSeconds(0.2);
    // Forgets the entries made on the way here, so the size checked below counts the self request
    // alone.
    entered.clear();
    states->SetState("PlayAwaitState");
    platform->StepSeconds(0.2);
    EXPECT_FALSE(animator->IsTriggerSet("PlayAwaitState"));
    // A request for the state already active enters it again, exactly once, and uses up its
    // trigger in doing so.
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].second, "PlayAwaitState");
    // Nothing fires later from a stale trigger.
    states->SetState("MainGameState");
    platform->StepSeconds(0.2);
    // The graph also leads from MainGameState back to PlayAwaitState, so a leftover trigger of
    // that name would have pulled the game back by now.
    EXPECT_EQ(states->EnteredState(), "MainGameState");
}

TEST_F(StateGraphFixture, TheGraphHoldsEveryListedSwitch) {
    auto graph = States::BuildStateGraph();
    // Pairs of the state to leave and the state to reach. Transitions of the graph that are not
    // listed here go unchecked.
    const std::pair<const char*, const char*> switches[] = {
        {"BootstrapState", "LoadingScreenState"},
        {"LogoState", "LoadingScreenState"},
        {"LoadingScreenState", "PlayAwaitState"},
        {"PlayAwaitState", "MainGameState"},
        {"MainGameState", "LevelCompleteState"},
        {"MainGameState", "PlayAwaitState"},
        {"LevelCompleteState", "MainGameState"},
        {"LevelCompleteState", "PlayAwaitState"},
        {"ShopState", "GamesState"},
        {"GamesState", "CollectionViewState"},
        {"ChestOpeningState", "BlockPreviewState"},
        {"BlockPreviewState", "ChestOpeningState"},
        {"GamesState", "FishingState"},
        {"FishingState", "GamesState"},
        {"FishingState", "FishingBobberState"},
        {"FishingBobberState", "BobberPullState"},
        {"BobberPullState", "FishingBarState"},
        {"BobberPullState", "FishingBobberState"},
        {"FishingBarState", "FishingBobberState"},
    };
    for (const auto& [from, to] : switches) {
        // A fresh scene and animator for each pair keep triggers and the current node from leaking
        // into the next case; the graph itself is shared.
        Engine::Scene local;
        local.AddService(std::make_unique<Engine::Logger>()).SetEcho(false);
        auto& graphAnimator = local.CreateObject("G").AddComponent<Engine::Anim::Animator>();
        graphAnimator.SetController(graph);
        graphAnimator.Play(from);
        // The tick of zero length settles the animator in the starting state before the trigger is
        // set. The short tick after it must then be enough to switch.
        graphAnimator.Tick(0.0f);
        // Triggers bear the name of the state they lead to, so the target's name serves as both
        // the request and the expected result.
        graphAnimator.SetTrigger(to);
        graphAnimator.Tick(0.016f);
        EXPECT_EQ(graphAnimator.CurrentNodeName(), to) << from << " -> " << to;
    }
}

} // namespace
