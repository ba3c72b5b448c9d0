#include "engine/anim/Animator.h"
#include "game/economy/shop/Trader.h"
#include "tests/game/ui/GameUiFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

class TraderTest : public GameUiFixture {
protected:
    void SetUp() override {
        Boot();
        root = &container.Instantiate("Trader", &BuildTrader);
        trader = root->GetComponent<Trader>();
        Step(1, 0.02f);
    }
    Engine::SceneObject* root = nullptr;
    Trader* trader = nullptr;
};

TEST_F(TraderTest, RunningStepsTwiceACycleAndIdleIsQuiet) {
    ASSERT_NE(trader, nullptr);
    StepSeconds(1.0f, 0.02f);
    EXPECT_EQ(trader->StepsHeard(), 0) << "standing still makes no steps";
    trader->PlayRunAnimation();
    StepSeconds(1.0f, 0.02f);
    EXPECT_GE(trader->StepsHeard(), 3);
    EXPECT_LE(trader->StepsHeard(), 5);
    Engine::SceneObject* leg = nullptr;
    for (Engine::SceneObject* part : trader->m_traderTransform->Children()) {
        if (part->Name() == "LegLeft") {
            leg = part;
        }
    }
    ASSERT_NE(leg, nullptr);
    trader->PlayIdleAnimation();
    StepSeconds(0.5f, 0.02f);
    const int steps = trader->StepsHeard();
    StepSeconds(1.0f, 0.02f);
    EXPECT_EQ(trader->StepsHeard(), steps) << "back to idle, no more steps";
}

TEST_F(TraderTest, TurningTakesAThirdOfASecondThenCallsBack) {
    bool done = false;
    trader->SetRotation({0, 90, 0}, [&] { done = true; });
    StepSeconds(0.2f, 0.02f);
    EXPECT_FALSE(done);
    StepSeconds(0.2f, 0.02f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(trader->m_traderTransform->GetTransform().LocalEulerAngles().y, 90.0f, 0.5f);
}

TEST_F(TraderTest, TheLookRotationPointsFromTheTargetToTheLooker) {
    Engine::SceneObject& a = scene.CreateObject("A");
    Engine::SceneObject& b = scene.CreateObject("B");
    a.GetTransform().SetPosition({3, 1, 0});
    b.GetTransform().SetPosition({1, 1, 2});
    EXPECT_EQ(Trader::GetLookRotation(a.GetTransform(), b.GetTransform()), Engine::Vector3(2, 0, -2));
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
