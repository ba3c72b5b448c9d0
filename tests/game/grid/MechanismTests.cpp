// Rotators, belts, holes, elevators with their pull-ups, pots, targets and the
// target chest.

#include "game/grid/Chests.h"
#include "game/grid/MechanismViews.h"
#include "game/grid/Mechanisms.h"
#include "game/grid/PistonViews.h"
#include "game/grid/Pistons.h"
#include "tests/game/grid/GridFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Tolvane::Scripts {
namespace {

using Engine::Tweening::Ease;
using Enums::GridObjectState;
using Enums::ObjectSide;
using Enums::RotateDirection;
using GridObjects::GridCell;
using GridObjects::GridObject;
using GridObjects::Objects::BeltObject;
using GridObjects::Objects::ElevatorObject;
using GridObjects::Objects::HoleObject;
using GridObjects::Objects::PistonObject;
using GridObjects::Objects::PotObject;
using GridObjects::Objects::PullupObject;
using GridObjects::Objects::TargetObject;
using Testing::GridScene;
using Testing::kFrameTolerance;

// `layers` layers of 6 × 6; every layer but the top filled with stone except at `gaps` (layer, row, column).
struct StackScene : GridScene {
    struct Gap {
        int layer, row, column;
    };
    explicit StackScene(int layers, std::vector<Gap> gaps = {},
                        const std::function<void(GridScene&)>& beforeBoot = nullptr)
        : GridScene(beforeBoot) {
        for (int l = 0; l < layers; ++l) {
            Layer(6);
        }
        for (int l = 1; l < layers; ++l) {
            for (int row = 0; row < 6; ++row) {
                for (int column = 0; column < 6; ++column) {
                    const bool gap = std::any_of(gaps.begin(), gaps.end(), [&](const Gap& g) {
                        return g.layer == l && g.row == row && g.column == column;
                    });
                    if (!gap) {
                        Place("StoneObject", l, row, column);
                    }
                }
            }
        }
    }
    // Seconds until `object` has come to rest in the cell.
    float UntilRestsIn(const GridObject& object, int layer, int row, int column, float limit = 10.0f) {
        return RunUntil([&] { return Holds(layer, row, column, object) && object.IsAtRest(); }, limit);
    }
};

// ------------------------------------------------------------------ rotator

TEST(RotatorObject, TurnsTheObjectInFrontAQuarterAndSpinsItsCogs) {
    for (const RotateDirection direction : {RotateDirection::Clockwise, RotateDirection::Anticlockwise}) {
        SCOPED_TRACE(Engine::EnumName(direction));
        StackScene s(2);
        auto& rotator = s.Place<RotatorObject>("RotatorObject", 0, 2, 1, ObjectSide::Forward);
        rotator.m_rotateDirection = direction;
        GridObject& block = s.Place("StoneObject", 0, 1, 1, ObjectSide::Forward);
        s.Finish();

        rotator.HandleTap();
        const bool clockwise = direction == RotateDirection::Clockwise;
        EXPECT_EQ(block.GridObjectSide(), clockwise ? ObjectSide::Right : ObjectSide::Left);
        const float busy = s.BusySeconds(rotator);
        EXPECT_NEAR(busy, 0.3f, kFrameTolerance);
        s.RunUntil([&] { return block.IsAtRest(); });
        EXPECT_NEAR(block.GetTransform().LocalEulerAngles().y, clockwise ? 90.0f : 270.0f, 0.01f);
        // The cogs always turn the same way.
        EXPECT_NEAR(rotator.m_rotatorView->m_cogsTransform->LocalEulerAngles().y, 90.0f, 0.01f);
    }
}

TEST(RotatorObject, FailsWhenNothingInFrontTurns) {
    struct Case {
        const char* name;
        int row, column;
        ObjectSide side;
        const char* front; // kind in front, or empty
    };
    const Case cases[] = {
        {"Empty", 2, 1, ObjectSide::Forward, ""},
        {"NotRotatable", 2, 1, ObjectSide::Forward, "PotObject"},
        {"OutsideTheLayer", 0, 1, ObjectSide::Forward, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StackScene s(2);
        auto& rotator = s.Place<RotatorObject>("RotatorObject", 0, c.row, c.column, c.side);
        GridObject* front =
            std::string(c.front).empty() ? nullptr : &s.Place(c.front, 0, c.row - 1, c.column);
        s.Finish();
        rotator.HandleTap();
        float maxShake = 0.0f;
        const float busy = s.RunUntil([&] {
            maxShake =
                std::max(maxShake, std::abs(rotator.GridObjectView()->GetTransform().LocalPosition().x));
            return !rotator.GridObjectView()->Animated();
        });
        EXPECT_NEAR(busy, 0.6f, kFrameTolerance);
        EXPECT_GT(maxShake, 0.01f);
        EXPECT_NEAR(rotator.m_rotatorView->m_cogsTransform->LocalEulerAngles().y, 0.0f, 0.01f);
        if (front != nullptr) {
            EXPECT_EQ(front->GridObjectSide(), ObjectSide::Forward);
        }
    }
}

// ------------------------------------------------------------------ belts

TEST(BeltObject, CarriesAlongATurningChainOneCellPerHalfSecondAndStopsOnItsLastBelt) {
    StackScene s(2);
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 1, 0, ObjectSide::Right);
    GridObject& block = s.Place("StoneObject", 0, 1, 1);
    // (1,2) Right -> (1,3) Backward -> (2,3) Backward -> (3,3) Left -> (3,2), the end of the chain.
    s.Place("BeltObject", 0, 1, 2, ObjectSide::Right);
    s.Place("BeltObject", 0, 1, 3, ObjectSide::Backward);
    s.Place("BeltObject", 0, 2, 3, ObjectSide::Backward);
    s.Place("BeltObject", 0, 3, 3, ObjectSide::Left);
    s.Place("BeltObject", 0, 3, 2, ObjectSide::Left);
    s.Finish();

    piston.HandleTap();
    // Where each move goes (the object's cell when its tween starts) and when each ends.
    std::vector<std::pair<int, int>> path;
    std::vector<float> restTimes;
    float elapsed = 0.0f;
    block.OnStateChanged.Subscribe([&](GridObject& o, GridObjectState state) {
        if (state == GridObjectState::Active) {
            const auto& p = o.ObjectGridCell()->MatrixPosition();
            path.push_back({p.Row, p.Column});
        } else {
            restTimes.push_back(elapsed);
        }
    });
    for (int frame = 0; frame < 60 * 5; ++frame) {
        s.Frames(1);
        elapsed += GridScene::kFrame;
    }
    EXPECT_EQ(path, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 3}, {3, 3}, {3, 2}}));
    EXPECT_TRUE(s.Holds(0, 3, 2, block));
    EXPECT_TRUE(block.IsAtRest());
    ASSERT_EQ(restTimes.size(), 5u);
    for (size_t i = 1; i < restTimes.size(); ++i) {
        // 0.5 s per cell, plus the frame in which the next move's tween starts.
        EXPECT_NEAR(restTimes[i] - restTimes[i - 1], 0.5f + 1.0f / 60.0f, kFrameTolerance) << i;
    }
}

// A rider keeps every belt it passed watching it, so on a ring each belt reacts
// to every rest. Only the belt it rests on may move it: the others find it
// already sent off. It goes round one cell per rest, with one tween at a time.
TEST(BeltObject, ARiderGoesRoundARingOneCellPerRest) {
    StackScene s(2);
    s.Place("BeltObject", 0, 0, 0, ObjectSide::Right);
    s.Place("BeltObject", 0, 0, 1, ObjectSide::Backward);
    s.Place("BeltObject", 0, 1, 1, ObjectSide::Left);
    s.Place("BeltObject", 0, 1, 0, ObjectSide::Forward);
    GridObject& rider = s.Place("StoneObject", 0, 0, 0);
    s.Finish();
    ASSERT_TRUE(s.grid.MoveCellObjects(s.Cell(0, 0, 0), s.Cell(0, 0, 1), 0.5f, false, Ease::Linear));
    int rests = 0;
    rider.OnStateChanged.Subscribe(
        [&](GridObject&, GridObjectState state) { rests += state == GridObjectState::Inactive ? 1 : 0; });
    size_t mostTweens = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        s.Frames(1);
        mostTweens = std::max(mostTweens, s.tweens.ActiveCount());
        int cells = 0;
        for (auto [row, column] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
            cells += s.Holds(0, row, column, rider) ? 1 : 0;
        }
        ASSERT_EQ(cells, 1) << "frame " << frame;
    }
    EXPECT_EQ(mostTweens, 1u);
    EXPECT_NEAR(rests, 10.0f / (0.5f + 1.0f / 60.0f), 1.0f);
    // Each belt watches the rider once however many laps it has gone (plus this test's own counter).
    EXPECT_EQ(rider.OnStateChanged.Count(), 4u + 1u);
}

TEST(BeltObject, DoesNotCarryWhatTheLevelStartsWithOnIt) {
    StackScene s(2);
    s.Place("BeltObject", 0, 2, 2, ObjectSide::Right);
    s.Place("BeltObject", 0, 2, 3, ObjectSide::Right);
    GridObject& block = s.Place("StoneObject", 0, 2, 2);
    s.Finish();
    block.RotateBy(90.0f); // comes to rest on the belt without ever having entered it
    s.Seconds(2.0f);
    EXPECT_TRUE(s.Holds(0, 2, 2, block));
}

// ------------------------------------------------------------------ hole

// A hole at (0, 2, 2) over its shaft (1, 2, 2), landing at (2, 2, 2) on the ground of layer 3.
struct HoleScene : StackScene {
    HoleObject* hole = nullptr;
    PistonObject* piston = nullptr;
    GridObject* block = nullptr;
    explicit HoleScene(float dropSpeed, bool groundUnderLanding = true)
        : StackScene(4, groundUnderLanding ? std::vector<Gap>{{2, 2, 2}}
                                           : std::vector<Gap>{{2, 2, 2}, {3, 2, 2}}) {
        hole = &Place<HoleObject>("HoleObject", 0, 2, 2);
        hole->m_dropSpeed = dropSpeed;
        piston = &Place<PistonObject>("PistonObject", 0, 2, 0, ObjectSide::Right);
        block = &Place("StoneObject", 0, 2, 1);
        Finish();
    }
};

TEST(HoleObject, HidesItsShaftWhichStillCarriesWhatIsPushedIn) {
    HoleScene s(1.0f);
    GridObject& shaft = *s.In(1, 2, 2).front();
    EXPECT_FALSE(shaft.GetObject().ActiveSelf());
    EXPECT_TRUE(s.In(1, 2, 1).front()->GetObject().ActiveSelf());
    s.piston->HandleTap();
    EXPECT_TRUE(s.Holds(0, 2, 2, *s.block));
}

TEST(HoleObject, DropsTwoLayersInDistanceOverDropSpeedWithABounce) {
    for (const float dropSpeed : {1.0f, 4.0f}) {
        SCOPED_TRACE(dropSpeed);
        HoleScene s(dropSpeed);
        float pushedInAt = -1.0f;
        float elapsed = 0.0f;
        s.block->OnStateChanged.Subscribe([&](GridObject&, GridObjectState state) {
            if (state == GridObjectState::Inactive && pushedInAt < 0.0f) {
                pushedInAt = elapsed;
            }
        });
        s.piston->HandleTap();

        const float landingY = s.Cell(2, 2, 2).Position().y;
        float lowestAt = -1.0f;
        bool roseAfterLowest = false;
        const float total = s.RunUntil([&] {
            const float y = s.block->GetTransform().Position().y;
            if (pushedInAt >= 0.0f) {
                if (lowestAt < 0.0f && y < landingY + 0.1f) {
                    lowestAt = elapsed - pushedInAt;
                } else if (lowestAt >= 0.0f && y > landingY + 0.2f) {
                    roseAfterLowest = true;
                }
            }
            const bool done = pushedInAt >= 0.0f && s.block->IsAtRest();
            elapsed += GridScene::kFrame;
            return done;
        });
        ASSERT_GT(total, 0.0f);
        const float fall = total - pushedInAt;
        const float distance = 2.0f; // two layers of one unit
        EXPECT_NEAR(fall, distance / dropSpeed + 1.0f / 60.0f, kFrameTolerance);
        // OutBounce: it touches the bottom early and bounces before it settles.
        EXPECT_GT(lowestAt, 0.0f);
        EXPECT_LT(lowestAt, 0.5f * fall);
        EXPECT_TRUE(roseAfterLowest);
        EXPECT_TRUE(s.Holds(2, 2, 2, *s.block));
        EXPECT_NEAR(s.block->GetTransform().Position().y, landingY, 1e-5f);
    }
}

TEST(HoleObject, KeepsWhatCannotLand) {
    HoleScene s(2.0f, false); // nothing solid beneath the landing cell
    s.piston->HandleTap();
    ASSERT_GT(s.UntilRestsIn(*s.block, 0, 2, 2), 0.0f);
    s.Seconds(2.0f);
    EXPECT_TRUE(s.block->IsAtRest());
    EXPECT_TRUE(s.Holds(0, 2, 2, *s.block));
}

// ------------------------------------------------------------------ elevator

// An elevator at (0, 2, 4) facing Left: its front cell is (0, 2, 3), the shaft
// (1, 2, 3), the pull-up (2, 2, 3). A piston on layer 2 pushes a block onto the pull-up.
struct ElevatorScene : StackScene {
    ElevatorObject* elevator = nullptr;
    PistonObject* piston = nullptr;
    GridObject* block = nullptr;
    ElevatorScene() : StackScene(4, {{2, 2, 1}, {2, 2, 2}, {2, 2, 3}}) {
        elevator = &Place<ElevatorObject>("ElevatorObject", 0, 2, 4, ObjectSide::Left);
        piston = &Place<PistonObject>("PistonObject", 2, 2, 1, ObjectSide::Right);
        block = &Place("StoneObject", 2, 2, 2);
        Finish();
    }
};

TEST(ElevatorObject, SetsUpItsShaftAndCreatesItsPullupTwoLayersDown) {
    ElevatorScene s;
    EXPECT_EQ(s.elevator->m_nextCell, &s.Cell(0, 2, 3));
    EXPECT_EQ(s.elevator->m_lowerPlatformCells.At(2, 3), &s.Cell(2, 2, 3));
    EXPECT_FALSE(s.In(1, 2, 3).front()->GetObject().ActiveSelf());
    PullupObject* pullup = s.elevator->Pullup();
    ASSERT_NE(pullup, nullptr);
    EXPECT_EQ(s.In(2, 2, 3), (std::vector<GridObject*>{pullup}));
    EXPECT_EQ(pullup->ObjectGridCell(), &s.Cell(2, 2, 3));
    EXPECT_EQ(pullup->m_elevatorGridCell, &s.Cell(0, 2, 3));
    EXPECT_EQ(pullup->GetObject().Parent(), &s.builder->Layer(2).GetObject());
    EXPECT_EQ(pullup->GetTransform().Position(), s.Cell(2, 2, 3).Position());
    EXPECT_FALSE(pullup->Solid());
    EXPECT_EQ(pullup->GridCellArray.Size(), 6);
}

TEST(ElevatorObject, LiftsWhatComesToRestOnItsPullupToItsFrontCell) {
    ElevatorScene s;
    std::vector<float> rests;
    float elapsed = 0.0f;
    s.block->OnStateChanged.Subscribe([&](GridObject&, GridObjectState state) {
        if (state == GridObjectState::Inactive) {
            rests.push_back(elapsed);
        }
    });
    s.piston->HandleTap();
    s.RunUntil([&] {
        elapsed += GridScene::kFrame;
        return rests.size() == 2 && s.block->IsAtRest();
    });
    ASSERT_EQ(rests.size(), 2u);
    EXPECT_NEAR(rests[1] - rests[0], 0.5f + 1.0f / 60.0f, kFrameTolerance);
    EXPECT_TRUE(s.Holds(0, 2, 3, *s.block));
    EXPECT_NEAR(glm::distance(s.block->GetTransform().Position(), s.Cell(0, 2, 3).Position()), 0.0f, 1e-5f);
}

// ------------------------------------------------------------------ pot

TEST(PotObject, BreaksIntoParticlesAndLeavesEveryListOfTheGrid) {
    StackScene s(2);
    auto& pot = s.Place<PotObject>("PotObject", 0, 2, 2);
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 0, ObjectSide::Right);
    GridObject& block = s.Place("StoneObject", 0, 2, 1);
    GridObjects::LevelGrid& level = s.Finish();
    const Engine::Vector3 where = pot.GetTransform().Position();
    Engine::ObjectRef<PotObject> ref(&pot);

    pot.HandleTap();
    // Told once, with where it stood and the emeralds it threw.
    ASSERT_EQ(s.events.pots.size(), 1u);
    EXPECT_EQ(s.events.pots[0].first, where);
    EXPECT_GE(s.events.pots[0].second, 1);
    EXPECT_LE(s.events.pots[0].second, 5);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(s.In(0, 2, 2).empty());
    const auto all = level.GridObjectsList();
    EXPECT_EQ(std::count(all.begin(), all.end(), static_cast<GridObject*>(&pot)), 0);

    // The grid no longer sees it: the block can be pushed where it stood.
    s.Frames(1);
    piston.HandleTap();
    EXPECT_TRUE(s.Holds(0, 2, 2, block));
}

TEST(PotObject, ThrowsOneToFiveEmeralds) {
    StackScene s(2);
    std::vector<PotObject*> pots;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            pots.push_back(&s.Place<PotObject>("PotObject", 0, row, column));
        }
    }
    s.Finish();
    std::set<int> counts;
    for (PotObject* pot : pots) {
        pot->HandleTap();
    }
    for (const auto& [where, count] : s.events.pots) {
        counts.insert(count);
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4, 5}));
}

// ------------------------------------------------------------------ targets

// A target at (0, 2, 2) and a chest beside it; the test moves the chest with the grid's own move.
struct TargetScene : StackScene {
    TargetObject* target = nullptr;
    GridObject* chest = nullptr;
    int reports = 0;
    explicit TargetScene(const char* chestKind = "ChestObject") : StackScene(2) {
        target = &Place<TargetObject>("TargetObject", 0, 2, 2);
        chest = &Place(chestKind, 0, 2, 1);
        Finish();
        target->OnTargetObjectiveComplete.Subscribe([this] { ++reports; });
    }
    void Move(int fromRow, int fromColumn, int toRow, int toColumn) {
        ASSERT_TRUE(grid.MoveCellObjects(Cell(0, fromRow, fromColumn), Cell(0, toRow, toColumn), 0.3f, true,
                                         Ease::Linear));
        ASSERT_GT(RunUntil([this] { return chest->IsAtRest(); }), 0.0f);
    }
    GridObjects::Views::TargetView& View() {
        return dynamic_cast<GridObjects::Views::TargetView&>(*target->GridObjectView());
    }
};

TEST(TargetObject, ReportsAChestComingToRestInItsCellOnce) {
    for (const char* kind : {"ChestObject", "TargetChestObject"}) {
        SCOPED_TRACE(kind);
        TargetScene s(kind);
        ASSERT_TRUE(s.grid.MoveCellObjects(s.Cell(0, 2, 1), s.Cell(0, 2, 2), 0.3f, true, Ease::Linear));
        EXPECT_EQ(s.reports, 0); // not before it is at rest
        ASSERT_GT(s.RunUntil([&] { return s.chest->IsAtRest(); }), 0.0f);
        EXPECT_EQ(s.reports, 1);

        // Busy for good, with confetti, the flag raised and the marks shrunk away.
        auto& view = s.View();
        s.Seconds(1.0f);
        EXPECT_TRUE(view.Animated());
        EXPECT_EQ(s.events.targetsReached, 1);
        EXPECT_EQ(view.m_flagAnimator->Triggers(), (std::vector<std::string>{"Show"}));
        EXPECT_NEAR(view.m_targetSprite->LocalScale().x, 0.0f, 1e-5f);
        EXPECT_NEAR(view.m_pointerHandler->LocalScale().x, 0.0f, 1e-5f);
        EXPECT_EQ(s.reports, 1);
    }
}

TEST(TargetObject, IgnoresObjectsThatAreNotChests) {
    StackScene s(2);
    auto& target = s.Place<TargetObject>("TargetObject", 0, 2, 2);
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 0, ObjectSide::Right);
    GridObject& block = s.Place("StoneObject", 0, 2, 1);
    s.Finish();
    int reports = 0;
    target.OnTargetObjectiveComplete.Subscribe([&] { ++reports; });
    piston.HandleTap();
    ASSERT_GT(s.UntilRestsIn(block, 0, 2, 2), 0.0f);
    s.Seconds(0.5f);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(target.GridObjectView()->Animated());
}

// A target counts a chest only while the chest rests in the target's own cell:
// a chest that has passed through and comes to rest elsewhere never raises it
// again, so no level completes with an empty target.
TEST(TargetObject, DoesNotReportAChestThatComesToRestElsewhereLater) {
    TargetScene s;
    s.Move(2, 1, 2, 2);
    ASSERT_EQ(s.reports, 1);
    s.Move(2, 2, 2, 3);
    s.Move(2, 3, 3, 3);
    s.Seconds(0.5f);
    EXPECT_EQ(s.reports, 1);
}

TEST(TargetObject, ReportsAgainOnlyWhenTheChestArrivesAgain) {
    TargetScene s;
    s.Move(2, 1, 2, 2);
    ASSERT_EQ(s.reports, 1);
    // Turned in place: the same arrival.
    ASSERT_TRUE(s.grid.RotateCellObjects(s.Cell(0, 2, 2), 90.0f));
    ASSERT_GT(s.RunUntil([&] { return s.chest->IsAtRest(); }), 0.0f);
    EXPECT_EQ(s.reports, 1);
    // Out and back in twice: one report per arrival, not one per subscription.
    s.Move(2, 2, 2, 3);
    s.Move(2, 3, 2, 2);
    EXPECT_EQ(s.reports, 2);
    s.Move(2, 2, 2, 1);
    s.Move(2, 1, 2, 2);
    EXPECT_EQ(s.reports, 3);
}

TEST(TargetObject, DoesNotReportAChestTheLevelStartsWithInItsCell) {
    StackScene s(2);
    auto& target = s.Place<TargetObject>("TargetObject", 0, 2, 2);
    GridObject& chest = s.Place("ChestObject", 0, 2, 2);
    s.Finish();
    int reports = 0;
    target.OnTargetObjectiveComplete.Subscribe([&] { ++reports; });
    chest.RotateBy(90.0f);
    s.Seconds(0.5f);
    EXPECT_EQ(reports, 0);
}

// ------------------------------------------------------------------ target chest

TEST(TargetChestObject, TellsEveryMoveWithItsDestinationAndEveryLanding) {
    StackScene s(4, {{2, 2, 2}});
    auto& hole = s.Place<HoleObject>("HoleObject", 0, 2, 2);
    hole.m_dropSpeed = 4.0f;
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 0, ObjectSide::Right);
    GridObject& chest = s.Place("TargetChestObject", 0, 2, 1);
    s.Finish();
    std::vector<GridCell*> destinations;
    int landings = 0;
    s.grid.Events().OnObjectMoved.Subscribe([&](GridObject& moved, GridCell& to) {
        if (&moved == &chest) {
            destinations.push_back(&to);
        }
    });
    s.grid.Events().OnObjectLanded.Subscribe([&](GridObject& landed) {
        if (&landed == &chest) {
            ++landings;
        }
    });

    piston.HandleTap();
    ASSERT_GT(s.UntilRestsIn(chest, 2, 2, 2), 0.0f);
    // Pushed onto the hole, then dropped two layers: each move told as it starts.
    EXPECT_EQ(destinations, (std::vector<GridCell*>{&s.Cell(0, 2, 2), &s.Cell(2, 2, 2)}));
    EXPECT_EQ(landings, 2);
}

} // namespace
} // namespace Tolvane::Scripts
