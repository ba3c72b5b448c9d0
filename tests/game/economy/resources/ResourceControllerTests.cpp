/*
 * Checks how a reward is shown as a burst of icons: how many fly, how much each landing is worth,
 * and how the bar's counter catches up with the saved count. The first two tests call the pure
 * arithmetic; the others boot the economy fixture, show a bar, emit a burst and step time until
 * the icons have landed. The bar has to be up before the burst, because an icon needs a counter to
 * fly to. The burst never writes the saved count, so the tests change it themselves, without a
 * signal.
 */
#include "tests/game/economy/resources/EconomyFixture.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::UI::Testing {
namespace {

using Controllers::ResourceController;
using Enums::ChestType;
using Enums::ResourceType;
using Panels::ResourceParticlesPanel;

TEST(ResourceParticleCount, OnePerUnitUpToTheMaximumThenHalfRoundedUpAndClamped) {
    struct Case {
        int count, max, expected;
    };
    // Up to the maximum there is one icon per unit; above it, half the count rounded up, then cut
    // to the maximum. So 15 of 10 gives 8, 40 gives 20 cut to 10, and 11 gives 6, fewer icons than
    // 10 units get. A zero maximum or a negative count gives none.
    for (const Case c : {Case{5, 10, 5}, Case{10, 10, 10}, Case{15, 10, 8}, Case{40, 10, 10}, Case{11, 10, 6},
                         Case{0, 10, 0}, Case{3, 10, 3}, Case{7, 0, 0}, Case{-4, 10, 0}}) {
        EXPECT_EQ(ResourceController::ParticlesCount(c.count, c.max), c.expected)
            << c.count << " of max " << c.max;
    }
}

TEST(ResourceParticleShare, TheLandingsAddUpToTheRewardExactly) {
    // The integer division's remainder is spread one unit at a time: 15 in 8 is 1 each with 7 left
    // over, so seven landings carry 2 and one carries 1.
    for (const auto& [reward, count] : {std::pair{15, 8}, {40, 10}, {5, 5}, {3, 3}, {7, 4}, {1000, 10}}) {
        int sum = 0;
        for (int i = 0; i < count; ++i) {
            const int share = ResourceParticlesPanel::ShareOfLanding(reward, count, i);
            EXPECT_GE(share, reward / count);
            EXPECT_LE(share, reward / count + 1);
            sum += share;
        }
        EXPECT_EQ(sum, reward) << reward << " in " << count;
    }
    // A count of zero must not reach the division, and index 4 lies past the last of four landings
    // (0 to 3); both are worth nothing.
    EXPECT_EQ(ResourceParticlesPanel::ShareOfLanding(10, 0, 0), 0);
    EXPECT_EQ(ResourceParticlesPanel::ShareOfLanding(10, 4, 4), 0);
}

class ResourceBurstTest : public EconomyFixture {
protected:
    void SetUp() override { Boot(); }
};

// The shop's pattern: the data first (no signal), then the burst; the counter
// grows as the icons land and ends on the saved count.
TEST_F(ResourceBurstTest, FifteenGoldInEightIconsEndsOnTheSavedCount) {
    Panels::ResourcePanel* bar = controller->ShowResourcePanel();
    bar->SetResourcesTypes({ResourceType::Gold});
    Step(2, 0.02f);
    const int before = data->GetResourceCount(ResourceType::Gold);
    ASSERT_EQ(ShownCount(*bar, ResourceType::Gold), before);
    // With a signal the counter would jump to the saved total here, and the landings would then
    // add the same 15 a second time.
    data->AddResource(ResourceType::Gold, 15, false);
    int emitted = 0;
    ResourceParticlesPanel* burst =
        resources->EmitRewardParticles(ResourceType::Gold, {100, 100}, 15, 10, [&] { ++emitted; });
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->ParticlesCount(), 8);
    EXPECT_EQ(ShownCount(*bar, ResourceType::Gold), before) << "the counter waits for the icons";
    StepSeconds(3.0f, 0.02f);
    // The callback belongs to the burst, not to the icon: one call for eight icons.
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(ShownCount(*bar, ResourceType::Gold), before + 15);
    EXPECT_EQ(ShownCount(*bar, ResourceType::Gold), data->GetResourceCount(ResourceType::Gold));
    int visual = 0;
    for (const auto& s : resourceSignals) {
        visual += s.VisualOnly ? 1 : 0;
    }
    EXPECT_EQ(visual, 8) << "one visual-only signal per landing";
    EXPECT_EQ(OpenBursts(), 0) << "the burst's panel goes once its last icon has landed";
}

TEST_F(ResourceBurstTest, ChestsFlyToTheirOwnCounterOnePerChest) {
    Panels::ResourcePanel& bar = StandardBar();
    data->AddChest(ChestType::Golden, 3, false);
    ResourceParticlesPanel* burst = resources->EmitRewardParticles(ChestType::Golden, {500, 500}, 3, 10);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->ParticlesCount(), 3);
    StepSeconds(3.0f, 0.02f);
    EXPECT_EQ(ShownCount(bar, ChestType::Golden), data->GetChestCount(ChestType::Golden));
    // The Basic counter must not move when golden chests land, so the kind has to travel with the
    // burst.
    EXPECT_EQ(ShownCount(bar, ChestType::Basic), data->GetChestCount(ChestType::Basic));
}

TEST_F(ResourceBurstTest, SeveralBurstsFlyAtOnceEachToItsCounter) {
    Panels::ResourcePanel& bar = StandardBar();
    const int emeralds = data->GetResourceCount(ResourceType::Emerald);
    data->AddResource(ResourceType::Emerald, 40, false);
    data->AddChest(ChestType::Basic, 2, false);
    // Both bursts start before any step, so they are in flight together. The 40 emeralds fly as 10
    // icons worth 4 each, the 2 chests as 2 icons.
    resources->EmitRewardParticles(ResourceType::Emerald, {100, 900}, 40, 10);
    resources->EmitRewardParticles(ChestType::Basic, {400, 900}, 2, 10);
    EXPECT_EQ(OpenBursts(), 2);
    StepSeconds(3.0f, 0.02f);
    EXPECT_EQ(ShownCount(bar, ResourceType::Emerald), emeralds + 40);
    EXPECT_EQ(ShownCount(bar, ChestType::Basic), data->GetChestCount(ChestType::Basic));
    EXPECT_EQ(OpenBursts(), 0);
}

TEST_F(ResourceBurstTest, ABurstOfNoneTellsItsCallerAtOnceAndLeavesNothingBehind) {
    StandardBar();
    int emitted = 0;
    resources->EmitRewardParticles(ResourceType::Emerald, {100, 100}, 0, 10, [&] { ++emitted; });
    // Read before any step: with no icon to wait for, the callback has to run inside the call
    // itself.
    EXPECT_EQ(emitted, 1);
    Step(1);
    EXPECT_EQ(OpenBursts(), 0);
}

TEST_F(ResourceBurstTest, WithoutTheBarOrItsCounterNothingFliesAndNothingIsCredited) {
    const int before = data->GetResourceCount(ResourceType::Emerald);
    // First there is no bar at all, then a bar that counts only gold. Both return null, so callers
    // must be ready for a missing panel.
    EXPECT_EQ(resources->EmitRewardParticles(ResourceType::Emerald, {100, 100}, 5, 10), nullptr);
    Panels::ResourcePanel* bar = controller->ShowResourcePanel();
    bar->SetResourcesTypes({ResourceType::Gold});
    EXPECT_EQ(resources->EmitRewardParticles(ResourceType::Emerald, {100, 100}, 5, 10), nullptr);
    StepSeconds(1.0f);
    EXPECT_EQ(data->GetResourceCount(ResourceType::Emerald), before);
    EXPECT_EQ(OpenBursts(), 0);
    EXPECT_TRUE(resourceSignals.empty());
}

TEST_F(ResourceBurstTest, TheIconsLandOnTheirCounter) {
    Panels::ResourcePanel& bar = StandardBar();
    ResourceParticlesPanel* burst = resources->EmitRewardParticles(ResourceType::Emerald, {540, 200}, 4, 10);
    ASSERT_NE(burst, nullptr);
    Engine::UI::UIParticleSystem* icons = burst->m_particles.Get();
    Engine::UI::UIParticleAttractor* attractor = burst->m_particlesAttractor.Get();
    ASSERT_NE(icons, nullptr);
    // The target is read before any step, so the attractor must be aimed while the burst is being
    // set up.
    EXPECT_EQ(attractor->TargetPosition(), bar.GetResourceBlockPosition(ResourceType::Emerald));
    // The bar's counters sit at the top of the screen (y up in screen space).
    EXPECT_GT(attractor->TargetPosition().y, 1920.0f * 0.8f);
    StepSeconds(0.3f, 0.02f);
    EXPECT_EQ(icons->EmittedCount(), 4);
    EXPECT_EQ(burst->m_particlesShadow->EmittedCount(), 4) << "each icon has its shadow";
}

} // namespace
} // namespace Tolvane::Scripts::UI::Testing
