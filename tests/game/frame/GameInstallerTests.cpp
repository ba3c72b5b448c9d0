/*
 * Checks the game installer on the shared test scene: initialization logging, injected references,
 * signal delivery and the refusal of a controller listed twice. The fixture starts without the
 * scene's own log controller, and each test adds its controllers in the order it wants before
 * booting. Boot first hands over the game config and then lets the shared scene do its work.
 * Afterwards the tests read the log, the container and the bus.
 */
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "game/frame/BaseController.h"
#include "game/frame/GameConfig.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/frame/Signals.h"
#include "tests/support/GameScene.h"

#include <gtest/gtest.h>

using namespace Tolvane;
using namespace Tolvane::Scripts;
using Controllers::LogController;

namespace {

// A controller that keeps the base step, and one that skips it (as the menu
// and fishing controllers do).
class SampleController : public Controllers::BaseController {
    TOLVANE_BINDABLE(SampleController)
};
class SilentController : public Controllers::BaseController {
    TOLVANE_BINDABLE(SilentController)
protected:
    // Left empty on purpose: without the base call no initialization line is written for this
    // controller.
    void Initialize() override {}
};
class FiringController : public Controllers::BaseController {
    TOLVANE_BINDABLE(FiringController)
public:
    int received = 0;

protected:
    void Initialize() override {
        // The base step writes the initialization line; the subscription after it needs a bus that
        // is already injected.
        BaseController::Initialize();
        SignalBus()->Subscribe<Signals::ResourceSignal>(
            [this](const Signals::ResourceSignal& s) { received += s.Amount; });
    }
};

// The installer's own scene: no controller until a test adds them, in order.
struct GameFixture : ::testing::Test, Testing::GameScene {
    Configs::GameConfig gameConfig;

    // With the default log controller switched off, a test that adds its own does not end up with
    // two.
    GameFixture() : GameScene({.logController = false}) {}
    void Boot() {
        AddConfig(gameConfig);
        // The qualified name is needed: a bare Boot() would call this method again without end.
        GameScene::Boot();
    }
    std::vector<std::string> Lines() const { return LogLines(); }
};

} // namespace

TEST_F(GameFixture, EachControllerLogsOneInitializationLineUnlessItSkipsTheBaseStep) {
    AddController<LogController>("LogController");
    AddController<SampleController>("MapController");
    AddController<SilentController>("MenuController");
    Boot();
    const auto lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "<b><color=#FFFFFFFF>[MapController]</color></b> Initialization"),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "<b><color=#FFFFFFFF>[LogController]</color></b> Initialization"),
              1);
    // The name may not occur in any line, whatever its format, which is stricter than counting the
    // exact initialization line.
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("MenuController"), std::string::npos) << line;
    }
}

TEST_F(GameFixture, ReferencesAndSignalsAreWiredBeforeInitializeRuns) {
    AddController<LogController>("LogController");
    auto& firing = AddController<FiringController>("FiringController");
    Boot();
    // The injected reference must be the very instance the container resolves, not merely one of
    // the same type.
    EXPECT_EQ(firing.LogController.Get(), container.TryResolve<LogController>());
    EXPECT_EQ(firing.Container.Get(), &container);
    EXPECT_EQ(container.TryResolve<Configs::GameConfig>(), &gameConfig);
    EXPECT_FALSE(firing.DataController) << "controllers not in the list stay unbound";
    installer.Bus().Fire(Signals::ResourceSignal{Enums::ResourceType::Gold, 7, false});
    // Initialize subscribed during Boot, and Fire delivers before it returns, so the sum can be
    // read at once.
    EXPECT_EQ(firing.received, 7);
    EXPECT_TRUE(installer.Bus().IsDeclared<Signals::NotEnoughResourceSignal>());
}

TEST_F(GameFixture, RegisteringAControllerTwiceIsAnAuthoringError) {
    auto& c = AddController<SampleController>("MapController");
    // Puts the same pointer into the list a second time, after AddController listed it once.
    installer.m_controllersList.push_back(&c);
    EXPECT_THROW(installer.InstallBindings(container), std::logic_error);
}
