/*
 * Tests the slider, switch and check box of the settings dialog as prefabs built in code and
 * instantiated through the container. The controls share a pattern: a press or drag changes the
 * value and notifies at once, while the visuals catch up over later frames, which is why tests
 * step time before checking positions and scales. Setting a slider or switch from stored data must
 * be silent, so that loading is not mistaken for input from the player. Boot runs first in SetUp.
 */
#include "engine/ui/UIBuilder.h"
#include "game/ui/settings/SettingsControls.h"
#include "tests/game/economy/resources/EconomyFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

namespace B = Engine::UI::Build;

class SettingsControlsTest : public EconomyFixture {
protected:
    void SetUp() override { Boot(); }

    UISlider& MakeSlider() {
        Engine::SceneObject& root =
            container.Instantiate("Slider", [](Engine::SceneObject& r, Engine::Container&) {
                B::Place(r, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 60});
                auto& slider = r.AddComponent<Engine::UI::Slider>();
                Engine::SceneObject& fill = B::Child(r, "Fill");
                slider.SetFillRect(&B::Fill(fill));
                // A range of 0 to 10 in whole steps makes one step worth 10 percent in the title.
                slider.SetMaxValue(10.0f);
                slider.SetWholeNumbers(true);
                auto& ui = r.AddComponent<UISlider>();
                ui.m_slider = &slider;
                ui.m_sliderTitle =
                    &B::AddText(B::Child(r, "Title"), "", 40, Engine::UI::TextAnchor::MiddleLeft);
            });
        return *root.GetComponent<UISlider>();
    }
    UIToggle& MakeToggle() {
        Engine::SceneObject& root =
            container.Instantiate("Toggle", [](Engine::SceneObject& r, Engine::Container&) {
                auto& area = B::Place(r, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {250, 100});
                auto& toggle = r.AddComponent<Engine::UI::Toggle>();
                Engine::SceneObject& fillObject = B::Child(r, "Fill");
                auto& fill = B::Fill(fillObject);
                // Pulling the right edge in by 125 leaves the fill over the left half of the
                // 250-wide area, the resting place for off.
                fill.SetOffsetMax({-125, 0});
                auto& ui = r.AddComponent<UIToggle>();
                ui.m_toggle = &toggle;
                ui.m_fillAreaRect = &area;
                ui.m_fillRect = &fill;
                ui.m_fillText =
                    &B::AddText(B::Child(fillObject, "State"), "", 30, Engine::UI::TextAnchor::MiddleCenter);
            });
        return *root.GetComponent<UIToggle>();
    }
};

TEST_F(SettingsControlsTest, TheSliderTitleReadsPercentMutedOrTheOverride) {
    UISlider& slider = MakeSlider();
    slider.SetValue(7.0f);
    // 7 of 10 reads as 70%.
    EXPECT_EQ(slider.Title(), "Volume 70%");
    slider.SetValue(42.0f);
    EXPECT_EQ(slider.Value(), 10.0f) << "clamped to the range";
    slider.SetValue(0.0f);
    EXPECT_EQ(slider.Title(), "Volume: Muted");
    slider.OverridePercentString(true, "Off");
    slider.SetValue(5.0f);
    // The override wins over the number: 5 would otherwise read as 50%.
    EXPECT_EQ(slider.Title(), "Volume: Off");
    Step(1);
    EXPECT_EQ(slider.m_sliderTitle->GetText(), "Volume: Off");
}

TEST_F(SettingsControlsTest, SettingTheSliderFromTheSaveRaisesNothingButADragDoesOncePerStep) {
    UISlider& slider = MakeSlider();
    std::vector<float> changes;
    slider.OnValueChanged.Subscribe([&](float v) { changes.push_back(v); });
    slider.SetValue(4.0f);
    EXPECT_TRUE(changes.empty());
    for (float v = 4.0f; v <= 6.01f; v += 0.05f) {
        // Writes to the inner engine slider, as a drag does, and not to UISlider, whose own
        // SetValue stays silent.
        slider.m_slider->SetValue(v);
    }
    // The drag moves in steps of 0.05 but the value rounds to whole numbers, so about forty writes
    // yield two changes, to 5 and to 6. The starting 4 is not reported because it is already the
    // value.
    EXPECT_EQ(changes, (std::vector<float>{5.0f, 6.0f}));
}

TEST_F(SettingsControlsTest, ASwitchSlidesToItsEndAndIgnoresPressesUntilBothEdgesArrive) {
    UIToggle& toggle = MakeToggle();
    Step(1);
    int changes = 0;
    toggle.OnValueChanged.Subscribe([&] { ++changes; });
    // The immediate form sets the state and label without a notification and without a slide, so
    // the press that follows isn't ignored.
    toggle.ImmediateSwitchOn(false);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(toggle.m_fillText->GetText(), "Off");
    toggle.m_toggle->SetIsOn(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(toggle.IsLocked());
    EXPECT_EQ(toggle.m_fillText->GetText(), "On");
    toggle.SwitchOn(false);
    EXPECT_EQ(changes, 1) << "ignored while sliding";
    StepSeconds(2.4f);
    // After 2.4 seconds the slow edge is still moving; by 2.6 it has arrived and the lock is
    // released. Unlocking on the first edge would let a press interrupt the slide.
    EXPECT_TRUE(toggle.IsLocked()) << "the trailing edge takes five times as long";
    StepSeconds(0.2f);
    EXPECT_FALSE(toggle.IsLocked());
    EXPECT_TRUE(toggle.m_toggle->Interactable());
    EXPECT_NEAR(toggle.m_fillRect->OffsetMax().x, 0.0f, 0.5f) << "the fill rests at the right end";
    // Left edge at 125 and right edge at 0 mean the fill now covers the right half.
    EXPECT_NEAR(toggle.m_fillRect->OffsetMin().x, 125.0f, 0.5f);
}

TEST_F(SettingsControlsTest, TheCheckBoxFlipsChestAnimationSkippingAndShowsIt) {
    Engine::SceneObject& root =
        container.Instantiate("CheckBox", [](Engine::SceneObject& r, Engine::Container&) {
            auto& image = B::AddImage(r, nullptr);
            auto& box = r.AddComponent<CheckBox>();
            box.m_checkboxButton = &B::AddButton(r, &image);
            box.m_checkRect = &B::Fill(B::Child(r, "Check"));
        });
    Step(1);
    auto& box = *root.GetComponent<CheckBox>();
    EXPECT_EQ(box.m_checkRect->GetTransform().LocalScale().x, 0.0f);
    box.m_checkboxButton->Press();
    // The stored setting flips with the press itself, before the mark has begun to grow from scale
    // 0 to 1.
    EXPECT_TRUE(data->GameData().ChestAnimationSkipping);
    EXPECT_FALSE(box.m_checkboxButton->Interactable()) << "until the mark has moved";
    StepSeconds(0.5f);
    EXPECT_NEAR(box.m_checkRect->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_TRUE(box.m_checkboxButton->Interactable());
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
