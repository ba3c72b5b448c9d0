/*
 * Checks that requests for vibration reach the device as the right low-level calls, and that the
 * player's setting and the configuration decide which requests get through. Haptics holds one
 * current vibrator for the whole process, so the fixture installs a recording one before each test
 * and removes it afterwards. The first tests call Haptics directly, swapping in a fake phone whose
 * system description decides between effect calls and plain ones. The later ones boot a small
 * scene and go through HapticsController, reading the result from the desktop vibrator's log.
 */
#include "game/presentation/haptics/Haptics.h"
#include "game/presentation/haptics/HapticsConfig.h"
#include "game/presentation/haptics/HapticsController.h"
#include "tests/support/GameScene.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts {
namespace {

using Call = DesktopVibrator::Call;

// A phone of a given API level that records the calls like the desktop one.
class FakePhone final : public Vibrator {
public:
    // The description is the only thing that differs between fake phones; Haptics takes the API
    // level from it.
    explicit FakePhone(std::string os) : m_os(std::move(os)) {}
    bool IsMobile() const override { return true; }
    std::string OperatingSystem() const override { return m_os; }
    // Logged as Vibrate(1) with effects, Vibrate(0) without.
    void Connect(bool withEffects) override {
        // Connecting shares the log with real vibrations, so a test can check its order and its
        // flag in the same list of calls.
        m_log.Vibrate(withEffects ? 1 : 0);
        ++m_connects;
    }
    void Vibrate(long ms) override { m_log.Vibrate(ms); }
    void VibrateOneShot(long ms, int amplitude) override { m_log.VibrateOneShot(ms, amplitude); }
    void VibratePattern(const std::vector<long>& p, int r) override { m_log.VibratePattern(p, r); }
    void VibrateWaveform(const std::vector<long>& p, int r) override { m_log.VibrateWaveform(p, r); }
    void VibrateDefault() override { m_log.VibrateDefault(); }
    void Cancel() override { m_log.Cancel(); }
    bool HasVibrator() const override { return true; }
    const std::vector<Call>& Calls() const { return m_log.Calls(); }
    void Clear() { m_log.Clear(); }
    int m_connects = 0;

private:
    std::string m_os;
    // Recording is handed to a desktop vibrator, so both kinds of device give logs of the same
    // Call type.
    DesktopVibrator m_log;
};

struct HapticsFixture : ::testing::Test {
    // The test framework builds a new fixture for each test, so each starts with an empty log.
    std::shared_ptr<DesktopVibrator> desktop = std::make_shared<DesktopVibrator>();
    void SetUp() override { Haptics::SetVibrator(desktop); }
    void TearDown() override { Haptics::SetVibrator(nullptr); }
};

TEST_F(HapticsFixture, KindsOfVibrationOnAModernPhoneUseEffects) {
    auto phone = std::make_shared<FakePhone>("Android OS 13 / API-33 (TP1A.220624/123)");
    Haptics::SetVibrator(phone);
    EXPECT_EQ(Haptics::AndroidVersion(), 33);
    EXPECT_TRUE(Haptics::HasVibrator());
    Haptics::VibratePop();
    Haptics::VibratePeek();
    Haptics::VibrateNope();
    Haptics::Vibrate();
    Haptics::Cancel();
    // The pattern alternates pauses and pulses in milliseconds: no wait, 50 on, 50 off, 50 on. By
    // Android's convention, -1 as the repeat index means play once, and -1 as an amplitude means
    // the device's default strength.
    const std::vector<Call> expected{{"VibrateOneShot", 50, -1},
                                     {"VibrateOneShot", 100, -1},
                                     {"VibrateWaveform", 0, 0, {0, 50, 50, 50}, -1},
                                     {"VibrateDefault"},
                                     {"Cancel"}};
    EXPECT_EQ(phone->Calls(), expected);
}

TEST_F(HapticsFixture, OldPhonesGetThePlainCalls) {
    auto phone = std::make_shared<FakePhone>("Android OS 7.1.1 / API-25 (NMF26X/1234)");
    Haptics::SetVibrator(phone);
    EXPECT_EQ(Haptics::AndroidVersion(), 25);
    Haptics::VibratePop();
    Haptics::VibrateNope();
    // The durations and the pattern are those of the modern phone; only the calls that carry them
    // change.
    const std::vector<Call> expected{{"Vibrate", 50}, {"VibratePattern", 0, 0, {0, 50, 50, 50}, -1}};
    EXPECT_EQ(phone->Calls(), expected);
}

TEST_F(HapticsFixture, InitConnectsOnceAndOnlyOnAPhone) {
    Haptics::Init();
    EXPECT_TRUE(Haptics::IsInitialized());
    EXPECT_TRUE(desktop->Calls().empty()); // nothing to reach on the desktop
    auto phone = std::make_shared<FakePhone>("Android OS 10 / API-29 (QP1A/1)");
    Haptics::SetVibrator(phone);
    // The desktop was initialized just before, so installing another vibrator must clear that
    // state. Otherwise the phone would not be connected by the next Init.
    EXPECT_FALSE(Haptics::IsInitialized());
    Haptics::Init();
    Haptics::Init();
    EXPECT_EQ(phone->m_connects, 1);
    EXPECT_EQ(phone->Calls(), (std::vector<Call>{{"Vibrate", 1}})); // connected with effects
}

TEST_F(HapticsFixture, DesktopReportsNoVibratorAndVersionZero) {
    EXPECT_EQ(Haptics::AndroidVersion(), 0);
    EXPECT_FALSE(Haptics::HasVibrator());
    Haptics::VibratePop();
    // With version 0 the desktop takes the same plain path as an old phone.
    EXPECT_EQ(desktop->Calls(), (std::vector<Call>{{"Vibrate", 50}}));
    // A phone whose description has no API level counts as version 0.
    Haptics::SetVibrator(std::make_shared<FakePhone>("Android OS"));
    EXPECT_EQ(Haptics::AndroidVersion(), 0);
}

struct HapticsScene : Testing::GameScene {
    Configs::HapticsConfig config;
    Controllers::HapticsController& haptics =
        scene.CreateObject("HapticsController").AddComponent<Controllers::HapticsController>();
    // The config and the controller are members, so they exist before this body runs. The
    // placement, the config pointer and the registration must all be in place before Boot.
    explicit HapticsScene(Enums::HapticType type) : GameScene({.dataController = true}) {
        config.HapticPlacementsList = {{Enums::HapticEvent::Default, type}};
        haptics.m_hapticsConfig = &config;
        installer.m_controllersList.push_back(&haptics);
        Boot();
    }
};

TEST_F(HapticsFixture, PlacementVibrateMapsTheConfiguredType) {
    struct Case {
        Enums::HapticType type;
        std::vector<Call> calls;
    };
    const Case cases[] = {{Enums::HapticType::Default, {{"VibrateDefault"}}},
                          {Enums::HapticType::Peek, {{"Vibrate", 100}}},
                          {Enums::HapticType::Pop, {{"Vibrate", 50}}},
                          {Enums::HapticType::None, {}}};
    for (const Case& c : cases) {
        // The desktop log outlives each scene in the loop, so calls from the previous case have to
        // be cleared.
        desktop->Clear();
        HapticsScene s(c.type);
        s.data->EnableHaptic(true);
        s.haptics.PlacementVibrate(Enums::HapticEvent::Default);
        EXPECT_EQ(desktop->Calls(), c.calls) << static_cast<int>(c.type);
    }
}

// Calls both overloads of Vibrate and the two named kinds. Cancel must still get through, so that
// a vibration already running can be stopped with the setting off.
TEST_F(HapticsFixture, SettingOffSilencesEverythingButCancel) {
    HapticsScene s(Enums::HapticType::Pop);
    s.data->EnableHaptic(false);
    s.haptics.PlacementVibrate(Enums::HapticEvent::Default);
    s.haptics.Vibrate();
    s.haptics.Vibrate(30);
    s.haptics.VibratePeek();
    s.haptics.VibratePop();
    s.haptics.Cancel();
    EXPECT_EQ(desktop->Calls(), (std::vector<Call>{{"Cancel"}}));
}

TEST_F(HapticsFixture, EventWithoutPlacementIsAnError) {
    HapticsScene s(Enums::HapticType::Pop);
    // The list is emptied after booting, so the lookup has to see the config as it is at the time
    // of the call.
    s.config.HapticPlacementsList.clear();
    EXPECT_THROW(s.haptics.PlacementVibrate(Enums::HapticEvent::Default), std::out_of_range);
}

} // namespace
} // namespace Tolvane::Scripts
