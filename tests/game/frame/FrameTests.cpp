/*
 * Boots a small scene through the game installer and checks what controllers can count on by the
 * time they initialise. Tests add controllers to the installer's list, then Boot installs the
 * bindings and injects the scene, which runs each controller's Initialize. The results are read
 * from the logger, from the references on the controllers and from signals fired on the bus.
 * Further tests cover the log line formats and the enum values, which need no scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "game/frame/BaseController.h"
#include "game/frame/GameConfig.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/frame/Signals.h"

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
    // The base step is not called, and that is what keeps this controller out of the log.
    void Initialize() override {}
};
class FiringController : public Controllers::BaseController {
    TOLVANE_BINDABLE(FiringController)
public:
    int received = 0;

protected:
    void Initialize() override {
        BaseController::Initialize();
        // Subscribing here works only if the bus is already injected and the signal declared, so
        // this line itself tests the order of the boot. Amounts are added up, so a signal
        // delivered twice would show as 14 instead of 7.
        SignalBus()->Subscribe<Signals::ResourceSignal>([this](const Signals::ResourceSignal& s) { received += s.Amount; });
    }
};

// The scene comes first because the logger, container and installer below are built on it as the
// members are initialised in order.
struct GameFixture : ::testing::Test {
    Engine::Scene scene;
    Engine::Logger& logger = scene.AddService(std::make_unique<Engine::Logger>());
    Engine::Container container{scene};
    GameInstaller& installer = scene.CreateObject("SceneContext").AddComponent<GameInstaller>();
    Configs::GameConfig gameConfig;

    // The object's name is what appears as the tag in the log, not the class name: a
    // SampleController added as "MapController" logs [MapController]. Controllers have to be added
    // before Boot, which reads the list.
    template <class T> T& AddController(const std::string& name) {
        T& c = scene.CreateObject(name).AddComponent<T>();
        installer.m_controllersList.push_back(&c);
        return c;
    }
    void Boot() {
        installer.m_configsList.push_back(&gameConfig);
        // Bindings come before injection, since injection fills the controllers' references from
        // what was bound here.
        installer.InstallBindings(container);
        container.InjectScene();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& e : logger.Recent()) {
            lines.push_back(e.line);
        }
        return lines;
    }
};

} // namespace

TEST(LogController, LineFormats) {
    EXPECT_EQ(LogController::FormatTagged("Initialization", "MapController", Engine::Color::White()),
              "<b><color=#FFFFFFFF>[MapController]</color></b> Initialization");
    EXPECT_EQ(LogController::FormatUntagged("Level Completed!", Engine::Color::Green()),
              "<b><color=#00FF00FF>Level Completed!</color></b>");
    // Half of 255 is 127.5, which is cut to 127 or 7F; rounding would give 80. Alpha comes last in
    // the string.
    EXPECT_EQ(LogController::ColorHex({0.5f, 0.0f, 1.0f, 0.5f}), "7F00FF7F") << "channels are truncated, not rounded";
    EXPECT_EQ(LogController::ColorHex({0.2f, 0.4f, 0.6f, 1.0f}), "336699FF");
}

TEST_F(GameFixture, EachControllerLogsOneInitializationLineUnlessItSkipsTheBaseStep) {
    AddController<LogController>("LogController");
    AddController<SampleController>("MapController");
    AddController<SilentController>("MenuController");
    Boot();
    const auto lines = Lines();
    // The count compares whole lines, so a second initialization or a changed format fails as
    // surely as a missing line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<b><color=#FFFFFFFF>[MapController]</color></b> Initialization"),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<b><color=#FFFFFFFF>[LogController]</color></b> Initialization"),
              1);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("MenuController"), std::string::npos) << line;
    }
}

TEST_F(GameFixture, ReferencesAndSignalsAreWiredBeforeInitializeRuns) {
    AddController<LogController>("LogController");
    auto& firing = AddController<FiringController>("FiringController");
    Boot();
    EXPECT_EQ(firing.LogController.Get(), container.TryResolve<LogController>());
    EXPECT_EQ(firing.Container.Get(), &container);
    EXPECT_EQ(container.TryResolve<Configs::GameConfig>(), &gameConfig);
    // A reference with nothing bound to it is left empty and does not stop the boot, so a scene
    // may run with part of the controllers.
    EXPECT_FALSE(firing.DataController) << "controllers not in the list stay unbound";
    installer.Bus().Fire(Signals::ResourceSignal{Enums::ResourceType::Gold, 7, false});
    EXPECT_EQ(firing.received, 7);
    // The installer declares this signal although nobody in the test subscribes to it.
    EXPECT_TRUE(installer.Bus().IsDeclared<Signals::NotEnoughResourceSignal>());
}

TEST_F(GameFixture, RegisteringAControllerTwiceIsAnAuthoringError) {
    auto& c = AddController<SampleController>("MapController");
    // AddController has already listed this controller, so this push makes the duplicate. The
    // bindings are installed directly because the exception is expected there, before any
    // injection.
    installer.m_controllersList.push_back(&c);
    EXPECT_THROW(installer.InstallBindings(container), std::logic_error);
}

TEST(Enums, ValuesAndStepping) {
    using namespace Tolvane::Scripts::Enums;
    EXPECT_EQ(static_cast<int>(ObjectSide::Left), -90);
    EXPECT_EQ(Engine::EnumNext(ObjectSide::Left), ObjectSide::Forward);
    EXPECT_EQ(Engine::EnumPrevious(ObjectSide::Forward), ObjectSide::Left);
    // Golden is the last chest type and Basic the first, so both lines cross the end of the list.
    EXPECT_EQ(Engine::EnumNext(ChestType::Golden), ChestType::Basic);
    EXPECT_EQ(Engine::EnumPrevious(ChestType::Basic), ChestType::Golden);
    EXPECT_EQ(static_cast<int>(RewardPlacement::None), 2);
    EXPECT_EQ(static_cast<int>(NotificationPlacement::None), 0);
    EXPECT_EQ(static_cast<int>(Block::Furnace), 18);
    EXPECT_EQ(static_cast<int>(Block::Dynamite), 33);
    EXPECT_EQ(static_cast<int>(Block::Spawner), 59);
    EXPECT_EQ(static_cast<int>(SoundClass::PistonIn), 8);
    EXPECT_EQ(static_cast<int>(SoundClass::AdBreak_1), 49);
    EXPECT_EQ(static_cast<int>(SoundClass::TakeScreenshot), 65);
    EXPECT_EQ(Engine::EnumMembers<Skin>().size(), 19u);
    EXPECT_EQ(Engine::EnumName(SoundClass::AdBreak_1), "AdBreak_1");
}
