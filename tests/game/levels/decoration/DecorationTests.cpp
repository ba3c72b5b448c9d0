// Block decoration: the weighted draw per biome, what a ground block grows
// when the level is finished, and how a decoration appears.

#include "engine/core/EnumInfo.h"
#include "game/grid/GridCell.h"
#include "game/grid/GridObject.h"
#include "game/levels/decoration/BlockDecorator.h"
#include "game/levels/decoration/Decorations.h"
#include "game/levels/decoration/DecorationsConfig.h"
#include "tests/game/levels/play/PlayFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tolvane::Scripts {
namespace {

using Configs::BiomeDecorations;
using Configs::DecorationsConfig;
using Configs::WeightedDecoration;
using Enums::BiomeType;
using GridObjects::BlockDecoration;
using GridObjects::BlockDecorator;
using Template = Engine::Container::TemplateBuilder;
using Testing::PlayScene;

// A decoration template: just the growing root.
Template Plant(bool randomRotation = true, bool snapAngle = false) {
    // The two flags are captured by value, so the returned builder can be stored in several lists
    // and run long after Plant has returned.
    return [randomRotation, snapAngle](Engine::SceneObject& root, Engine::Container&) {
        auto& decoration = root.AddComponent<BlockDecoration>();
        decoration.m_randomRotation = randomRotation;
        decoration.m_snapAngle = snapAngle;
    };
}

// One biome's list from (template, weight) pairs.
BiomeDecorations ListOf(BiomeType biome, std::vector<std::pair<Template, int>> entries) {
    BiomeDecorations list;
    list.BiomeType = biome;
    for (auto& [decoration, weight] : entries) {
        // The entries were taken by value, so moving the template out empties just this function's
        // own copy. The range stays at its default here; AssignRanges computes it later.
        list.Decorations.push_back({std::move(decoration), weight, {}});
    }
    return list;
}

// Replaces the config's lists and gives them their ranges, as validating the asset does.
void Fill(DecorationsConfig& config, std::vector<BiomeDecorations> lists) {
    // The lists must be in place before AssignRanges runs, because ListOf leaves the ranges unset.
    // Replacing the lists also invalidates template pointers obtained from the old ones.
    config.m_decorations = std::move(lists);
    config.AssignRanges();
}

// ------------------------------------------------------------------ weighted draw

struct RangesCase {
    // Weights in list order, and the range each should get as a (Min, Max) pair. Min is included
    // and Max is not, so a weight of 0 gives an empty range: weights 2, 0, 5 give 0 to 2, 2 to 2
    // and 2 to 7.
    std::vector<int> weights;
    std::vector<std::pair<int, int>> ranges;
};
// GoogleTest finds PrintTo by argument-dependent lookup and prints the weights when a case fails,
// instead of a dump of bytes.
void PrintTo(const RangesCase& c, std::ostream* os) {
    for (int weight : c.weights) {
        *os << weight << " ";
    }
}

class DecorationRanges : public ::testing::TestWithParam<RangesCase> {};

TEST_P(DecorationRanges, FollowTheRunningSumOfWeights) {
    const RangesCase c = GetParam();
    std::vector<std::pair<Template, int>> entries;
    for (int weight : c.weights) {
        entries.emplace_back(Plant(), weight);
    }
    DecorationsConfig config;
    // The second biome starts its own sum from zero.
    Fill(config, {ListOf(BiomeType::Plains, entries), ListOf(BiomeType::Snow, entries)});
    for (const BiomeDecorations& biome : config.m_decorations) {
        // The size is asserted first because the loop below indexes both lists with the same k.
        ASSERT_EQ(biome.Decorations.size(), c.ranges.size());
        for (size_t k = 0; k < c.ranges.size(); ++k) {
            EXPECT_EQ(biome.Decorations[k].IntRange.Min, c.ranges[k].first) << "entry " << k;
            EXPECT_EQ(biome.Decorations[k].IntRange.Max, c.ranges[k].second) << "entry " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Weights, DecorationRanges,
                         ::testing::Values(RangesCase{{3, 1}, {{0, 3}, {3, 4}}},
                                           RangesCase{{2, 0, 5}, {{0, 2}, {2, 2}, {2, 7}}},
                                           RangesCase{{4}, {{0, 4}}}));

// Which entry each draw r selects (-1: none). Entries flagged false carry no template.
struct DrawCase {
    // entryForDraw is indexed by the drawn number, so it needs one element for each value from 0
    // to the sum of weights minus 1. When the sum is 0 it still needs one element, for the draw 0.
    std::string name;
    std::vector<std::pair<bool, int>> entries;
    std::vector<int> entryForDraw;
};
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class DecorationDraw : public ::testing::TestWithParam<DrawCase> {};

// Predicts each draw with a copy of the generator, looks up the expected entry in the case's table
// and compares it with what GetDecoration returns.
TEST_P(DecorationDraw, ReturnsTheEntryWhoseRangeHoldsTheDraw) {
    const DrawCase c = GetParam();
    std::vector<std::pair<Template, int>> entries;
    int sum = 0;
    for (const auto& [hasTemplate, weight] : c.entries) {
        // An empty Template stands for "grow nothing": it takes its share of the weights, but
        // drawing it must yield a null pointer.
        entries.emplace_back(hasTemplate ? Plant() : Template{}, weight);
        sum += weight;
    }
    DecorationsConfig config;
    Fill(config, {ListOf(BiomeType::Desert, entries)});
    const auto& list = config.m_decorations.front().Decorations;
    Engine::Random random(77);
    std::set<int> seen;
    for (int i = 0; i < 64; ++i) {
        // The copy starts in the same state as the real generator, so its Range call yields the
        // very number GetDecoration is about to draw.
        Engine::Random peek = random;
        const int r = peek.Range(0, sum);
        seen.insert(r);
        // at() throws if a draw falls outside the table, so a wrong upper bound cannot go
        // unnoticed.
        const int expected = c.entryForDraw.at(static_cast<size_t>(r));
        const Template* drawn = config.GetDecoration(BiomeType::Desert, random);
        if (expected < 0) {
            EXPECT_EQ(drawn, nullptr) << "draw " << r;
        } else {
            // Addresses are compared, not contents: the result must point into the config's own
            // list, which also tells two identical plants apart.
            EXPECT_EQ(drawn, &list[static_cast<size_t>(expected)].Decoration) << "draw " << r;
        }
        // If GetDecoration used up more or fewer numbers than one Range call, the two generators
        // would now be out of step. The comparison itself consumes one more number of the real
        // generator, which the next pass simply copies.
        EXPECT_EQ(random.NextUInt(), peek.NextUInt()) << "one draw per call";
    }
    // Without this check, a draw value that did not turn up in the 64 passes would leave its table
    // row untested.
    EXPECT_EQ(seen.size(), c.entryForDraw.size()) << "every draw value came up";
}

// In NothingFirst the weights 1, 0, 2 give the ranges 0 to 1, 1 to 1 and 1 to 3. Draw 0 hits the
// entry without a template and gives -1, draws 1 and 2 hit entry 2, and entry 1 has an empty range
// that no draw can hit.
INSTANTIATE_TEST_SUITE_P(
    Lists, DecorationDraw,
    ::testing::Values(DrawCase{"ThreeToOne", {{true, 3}, {true, 1}}, {0, 0, 0, 1}},
                      DrawCase{"TwoPlantsToOneNothing", {{true, 2}, {false, 1}}, {0, 0, -1}},
                      DrawCase{"ZeroWeightNeverDrawn", {{true, 0}, {true, 1}}, {1}},
                      DrawCase{"NothingFirst", {{false, 1}, {true, 0}, {true, 2}}, {-1, 2, 2}},
                      DrawCase{"AllWeightsZero", {{true, 0}}, {-1}}),
    [](const auto& info) { return info.param.name; });

TEST(DecorationsConfig, ABiomeWithoutAnEntryIsAnError) {
    DecorationsConfig config;
    Fill(config, {ListOf(BiomeType::Plains, {{Plant(), 1}})});
    Engine::Random random;
    EXPECT_THROW(config.GetDecoration(BiomeType::Nether, random), std::invalid_argument);
    // An entry with an empty list is no error: it grows nothing.
    Fill(config, {ListOf(BiomeType::Plains, {{Plant(), 1}}), ListOf(BiomeType::Nether, {})});
    EXPECT_EQ(config.GetDecoration(BiomeType::Nether, random), nullptr);
}

TEST(DecorationsConfig, EveryBiomeHasAuthoredDecorationsThatGrow) {
    DecorationsConfig config;
    // Fill is not used here, so the ranges checked below are those that FillDecorations itself
    // leaves in the config.
    Levels::FillDecorations(config);
    Engine::Scene scene;
    Engine::Container container(scene);
    for (const auto& member : Engine::EnumMembers<BiomeType>()) {
        const BiomeDecorations* found = nullptr;
        for (const BiomeDecorations& biome : config.m_decorations) {
            if (biome.BiomeType == member.value) {
                found = &biome;
                break;
            }
        }
        // Stops the test before the null pointer would be dereferenced, and names the biome that
        // has no list.
        ASSERT_NE(found, nullptr) << member.name;
        int sum = 0;
        bool grows = false;
        for (const WeightedDecoration& entry : found->Decorations) {
            // Ranges must join without gaps or overlaps: each starts at the sum of the weights
            // before it and ends its own weight further on.
            EXPECT_EQ(entry.IntRange.Min, sum) << member.name;
            EXPECT_EQ(entry.IntRange.Max, sum + entry.Weight) << member.name;
            sum += entry.Weight;
            // An entry counts as growing if it has a template and can be drawn. Running the
            // template in a real container shows that it builds a root with a BlockDecoration.
            if (entry.Decoration && entry.Weight > 0) {
                grows = true;
                Engine::SceneObject& grown = container.Instantiate("Decoration", entry.Decoration);
                EXPECT_NE(grown.GetComponent<BlockDecoration>(), nullptr) << member.name;
            }
        }
        EXPECT_TRUE(grows) << member.name << " never grows anything";
    }
}

// ------------------------------------------------------------------ on a level

// A three-wide level over a layer of grass: every grass block lies under a
// cell of the top layer and carries a decorator; the target stands on 1:0:0.
constexpr const char* kGarden = R"({ "format": 1, "name": "Garden", "biome": "Plains",
  "layers": [
    { "size": 3, "objects": [ { "kind": "TargetObject", "row": 0, "column": 0 } ] },
    { "size": 3, "fill": "GrassObject" } ] })";

// A started level plus the helpers to swap its decoration list, find a block's decorator and
// collect what grew on it.
struct Garden {
    PlayScene play{kGarden};
    // Members are initialised in the order they are declared, so play must stay first: both
    // references below are obtained from it.
    LevelObject& level = play.Start();
    DecorationsConfig& config = play.Resolve<DecorationsConfig>();

    // The level's authored decorations are replaced by the test's own Plains list.
    void Use(std::vector<std::pair<Template, int>> entries) {
        // The level's biome is Plains, so a list for another biome would make the decorator's draw
        // throw.
        Fill(config, {ListOf(BiomeType::Plains, entries)});
    }

    // Scans the level's objects for one in the given cell that carries a decorator. Objects may
    // share a cell, so a match without a decorator does not end the search. As the result is a
    // reference, a miss throws instead of returning null.
    BlockDecorator& At(int layer, int row, int column) {
        for (GridObjects::GridObject* object : level.GridObjectsList()) {
            if (object == nullptr || object->GridCell == nullptr) {
                continue;
            }
            const GridObjects::MatrixPosition& p = object->GridCell->MatrixPosition();
            if (p.PlatformIndex == layer && p.Row == row && p.Column == column) {
                if (auto* decorator = object->GetComponent<BlockDecorator>()) {
                    return *decorator;
                }
            }
        }
        throw std::logic_error("no decorator at " + std::to_string(layer) + ":" + std::to_string(row) + ":" +
                               std::to_string(column));
    }

    // Grown decorations are direct children of the block, so one pass over its children finds
    // them; children without a BlockDecoration are skipped.
    static std::vector<BlockDecoration*> Grown(const BlockDecorator& decorator) {
        std::vector<BlockDecoration*> grown;
        for (Engine::SceneObject* child : decorator.GetObject().Children()) {
            if (auto* decoration = child->GetComponent<BlockDecoration>()) {
                grown.push_back(decoration);
            }
        }
        return grown;
    }
};

TEST(BlockDecorator, TwoToOneWeightsSproutOnAboutTwoThirdsOfTheAskedBlocks) {
    Garden g;
    g.Use({{Plant(), 2}, {nullptr, 1}});
    // Seeding after the level has started fixes the sequence of draws, whatever was drawn before,
    // so the share measured below is the same on each run.
    g.play.Scene().SharedRandom().SetSeed(20240611u);
    BlockDecorator& decorator = g.At(1, 1, 1);
    constexpr int kAsked = 300;
    int called = 0;
    int atOnce = 0;
    // The same block is asked again and again. Decorations that it already carries do not stop it
    // from growing more.
    for (int i = 0; i < kAsked; ++i) {
        const int before = called;
        decorator.InstantiateBlockDecoration([&called] { ++called; });
        // A callback that runs inside the call has already raised the counter here, while a
        // growing plant leaves it unchanged until later.
        atOnce += called - before;
    }
    const int sprouted = static_cast<int>(Garden::Grown(decorator).size());
    EXPECT_EQ(sprouted + atOnce, kAsked) << "a block that grows calls back later, one that does not at once";
    // Of 300 requests about 200 should sprout; the tolerance of 0.06 accepts roughly 182 to 218.
    EXPECT_NEAR(static_cast<double>(sprouted) / kAsked, 2.0 / 3.0, 0.06);
    // Growth takes half a second, so after 0.6 s the outstanding callbacks have run as well.
    g.play.Seconds(0.6);
    EXPECT_EQ(called, kAsked);
}

TEST(BlockDecorator, ABlockWithAnObjectOnItGrowsNothingButStillDraws) {
    Garden g;
    g.Use({{Plant(), 1}, {Plant(), 1}});
    // The target stands in the cell above this block, at row 0 and column 0 of the top layer.
    BlockDecorator& covered = g.At(1, 0, 0);
    // A copy of the shared generator, moved on by one draw over the total weight of 2. It has to
    // be taken before the request, or it would not start from the same state.
    Engine::Random expected = g.play.Scene().SharedRandom();
    expected.Range(0, 2);
    int called = 0;
    covered.InstantiateBlockDecoration([&called] { ++called; });
    EXPECT_EQ(called, 1) << "called back at once";
    EXPECT_TRUE(Garden::Grown(covered).empty());
    EXPECT_EQ(g.play.Scene().SharedRandom().NextUInt(), expected.NextUInt())
        << "the draw happens all the same";
    // Waits past the growing time to show that the block neither grows late nor calls back a
    // second time.
    g.play.Seconds(0.6);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Garden::Grown(covered).empty());

    // Its free neighbour grows with the same list.
    BlockDecorator& free = g.At(1, 0, 1);
    free.InstantiateBlockDecoration([&called] { ++called; });
    // Still 1: the neighbour's own callback waits until its plant has finished growing.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Garden::Grown(free).size(), 1u);
}

TEST(BlockDecorator, ABiomeWithoutDecorationsIsAnError) {
    Garden g;
    // Fill is called directly because Use would supply a Plains list, which is just what this
    // level must lack.
    Fill(g.config, {ListOf(BiomeType::Desert, {{Plant(), 1}})});
    int called = 0;
    EXPECT_THROW(g.At(1, 1, 1).InstantiateBlockDecoration([&called] { ++called; }), std::invalid_argument);
    // The exception leaves the call before the callback is run.
    EXPECT_EQ(called, 0);
}

TEST(BlockDecoration, GrowsOnTheTopFaceAndCallsBackHalfASecondAfterShow) {
    Garden g;
    g.Use({{Plant(false), 1}});
    BlockDecorator& decorator = g.At(1, 2, 2);
    int called = 0;
    // No real scale is negative here, so -1 shows that the callback has not stored anything yet.
    Engine::Vector3 scaleAtCallback{-1.0f};
    BlockDecoration* decoration = nullptr;
    decorator.InstantiateBlockDecoration([&] {
        ++called;
        // The pointer is captured by reference and set after the request returns. The check keeps
        // a callback that comes too early from dereferencing null.
        if (decoration != nullptr) {
            scaleAtCallback = decoration->GetTransform().LocalScale();
        }
    });
    EXPECT_EQ(called, 0);
    ASSERT_EQ(Garden::Grown(decorator).size(), 1u);
    decoration = Garden::Grown(decorator).front();
    const Engine::Transform& t = decoration->GetTransform();
    EXPECT_EQ(t.Parent(), &decorator.GetTransform());
    EXPECT_NEAR(glm::distance(t.LocalPosition(), Engine::Vector3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-6f);
    EXPECT_EQ(t.LocalScale(), Engine::Vector3(0.0f)) << "it starts invisible";

    // At 60 frames a second the half second ends at frame 30. Checking after 29 and then 31 frames
    // keeps clear of rounding at the exact boundary.
    g.play.Frames(29); // 0.483 s
    EXPECT_EQ(called, 0);
    EXPECT_GT(t.LocalScale().x, 0.0f);
    g.play.Frames(2); // 0.517 s
    EXPECT_EQ(called, 1);
    // The callback sees the final size: uniform, between 1 and 1.2.
    EXPECT_EQ(scaleAtCallback, t.LocalScale());
    EXPECT_GE(t.LocalScale().x, 1.0f);
    EXPECT_LE(t.LocalScale().x, 1.2f);
    EXPECT_EQ(t.LocalScale().y, t.LocalScale().x);
    EXPECT_EQ(t.LocalScale().z, t.LocalScale().x);
    g.play.Seconds(0.5);
    EXPECT_EQ(called, 1);
}

// The decorations' headings in degrees, in [0, 360).
std::vector<float> Headings(const std::vector<BlockDecoration*>& grown) {
    std::vector<float> headings;
    for (const BlockDecoration* decoration : grown) {
        const Engine::Vector3 forward = decoration->GetTransform().LocalRotation() * Engine::Vector3(0, 0, 1);
        EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "turned about the vertical axis only";
        headings.push_back(Engine::Repeat360(glm::degrees(std::atan2(forward.x, forward.z))));
    }
    return headings;
}

TEST(BlockDecoration, SnappedDecorationsFaceAQuarterTurn) {
    Garden g;
    g.Use({{Plant(true, true), 1}});
    g.play.Scene().SharedRandom().SetSeed(9u);
    BlockDecorator& snapped = g.At(1, 1, 1);
    for (int i = 0; i < 40; ++i) {
        // A null callback is accepted when the caller does not need to know when growth ends.
        snapped.InstantiateBlockDecoration(nullptr);
    }
    std::set<int> quarters;
    for (float heading : Headings(Garden::Grown(snapped))) {
        const float quarter = std::round(heading / 90.0f);
        EXPECT_NEAR(heading, quarter * 90.0f, 0.01f);
        // A heading just below 360, such as 359.999, rounds to quarter 4. The remainder by 4 folds
        // it back to 0, so it counts as the same direction.
        quarters.insert(static_cast<int>(quarter) % 4);
    }
    EXPECT_EQ(quarters, (std::set<int>{0, 1, 2, 3})) << "all four headings come up";

    // Without snapping the headings are free.
    g.Use({{Plant(true, false), 1}});
    // A different block is used, so the snapped plants from above are not among its children.
    BlockDecorator& free = g.At(1, 2, 1);
    for (int i = 0; i < 40; ++i) {
        free.InstantiateBlockDecoration(nullptr);
    }
    int offQuarter = 0;
    for (float heading : Headings(Garden::Grown(free))) {
        // std::remainder gives the signed distance to the nearest quarter turn, from -45 to 45. A
        // heading of 100 gives 10 and counts as free; 359.5 gives -0.5 and does not.
        offQuarter += std::fabs(std::remainder(heading, 90.0f)) > 1.0f ? 1 : 0;
    }
    EXPECT_GT(offQuarter, 30);
}

} // namespace
} // namespace Tolvane::Scripts
