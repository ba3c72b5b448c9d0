/*
 * Holds a level as compact cells, objects and mechanisms and plays out what a tap causes, frame by
 * frame, until nothing moves. The constructor separates objects that can move or turn, whose cell
 * and side live in a ModelState, from those that stay fixed in the model, so one model serves many
 * states. TapObject hands the state to a Simulation: the tap queues tweens, and each tween's end
 * lets the mechanisms its object has met act and queue more. WriteKey and StateFromKey pack a
 * settled state into bytes and back, so that states can be compared.
 */
#include "game/levels/solver/RulesModel.h"

#include "game/grid/GridTimings.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Scripts::Levels {

namespace {

namespace Timings = GridObjects::Timings;

// The game's durations on the model's frame clock. A tween requested in one frame starts in the
// next, so every tween of a chain adds one frame to a view's busy time.
constexpr int kMoveFrames = Timings::Frames(Timings::kPushDuration);      // pushes and pulls
constexpr int kTurnFrames = Timings::Frames(Timings::kTurnDuration);      // quarter turns
constexpr int kCarryFrames = Timings::Frames(Timings::kCarryDuration);    // belts and pull-ups
constexpr int kPlateFrames = Timings::Frames(Timings::kPlateOutDuration); // a sticky piston's plate going out
// Push view: plate out, then back.
constexpr int kPushBusy = kPlateFrames + 1 + Timings::Frames(Timings::kPlateBackDuration) + 1;
// Sticky view: plate out, then back with what it pulled.
constexpr int kStickyBusy = kPlateFrames + 1 + Timings::Frames(Timings::kStickyPlateBackDuration) + 1;
// Failure view: the shake, then the settle.
constexpr int kFailureBusy = Timings::Frames(Timings::kFailureShakeDuration) + 1 +
                             Timings::Frames(Timings::kFailureSettleDuration) + 1;
// Rotator view: the cogs' turn.
constexpr int kRotatorBusy = Timings::Frames(Timings::kCogsTurnDuration) + 1;
static_assert(kMoveFrames == Timings::Frames(Timings::kPullDuration),
              "the model plays pushes and pulls with one duration");
constexpr int kMaxFrames = 60 * 60 * 5; // a tap whose consequences run longer than 5 minutes never settles
constexpr int kMaxEvents = 200000;
constexpr int kMaxEventQueue = 256;
// Objects standing in a cell from the start are stamped with their small list position, arrivals
// with this base plus a running count, so arrivals sort behind them. The third arrival gets 1003.
constexpr std::uint32_t kArrivalBase = 1000;

// Sides count 0 to 3 round the cell, so two steps on is the far side: 3 gives 5, masked to 1.
int Opposite(int side) {
    return (side + 2) & 3;
}

// Kinds that move or turn objects on their own layer; SplitMobileAndFixed treats the objects there
// as changeable. Holes and pull-ups reach across layers and are handled by cell instead. A double
// piston's back part is absent because its tap acts through its front.
bool ActsInItsLayer(KindCategory category) {
    switch (category) {
    case KindCategory::Piston:
    case KindCategory::StickyPiston:
    case KindCategory::DoublePistonFront:
    case KindCategory::Rotator:
    case KindCategory::Belt:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and set-up

std::uint8_t RulesModel::CellIndex(int layer, int row, int column) const {
    if (layer < 0 || layer >= static_cast<int>(m_layerSize.size())) {
        return kNoCell;
    }
    int size = m_layerSize[static_cast<std::size_t>(layer)];
    if (row < 0 || column < 0 || row >= size || column >= size) {
        return kNoCell;
    }
    // Layers lie one after another, row by row. After a 5 by 5 layer 0, a 4 by 4 layer 1 starts at
    // offset 25, so its row 2, column 3 is 25 + 8 + 3 = 36.
    auto index =
        static_cast<std::size_t>(m_layerOffset[static_cast<std::size_t>(layer)] + row * size + column);
    // A gap in the pattern answers like a position outside the layer, so callers test only for
    // kNoCell. The cast to a byte depends on the kMaxCells check in BuildCells.
    return m_cells[index].Exists ? static_cast<std::uint8_t>(index) : kNoCell;
}

// The steps must keep this order. Neighbours need the cells' Exists flags, objects need cells to
// stand on, and mechanisms need the neighbour links and the cell lists. The split needs the hole
// and pull-up mechanisms and the pull-up objects added with them; dead belts need the Mobile index
// and HasBelt it sets, and the initial state needs its list of mobiles.
RulesModel::RulesModel(const LevelDefinition& level) {
    BuildCells(level);
    LinkNeighbours();
    std::vector<std::vector<int>> cellLists(m_cells.size());
    const std::vector<const ObjectDefinition*> definitions = ReadObjects(level, cellLists);
    std::vector<std::vector<int>> frontsOfBack = SetUpMechanisms(definitions, cellLists);
    SplitMobileAndFixed();
    MarkDeadBelts();
    CollectTappables(std::move(frontsOfBack));
    FillInitialState();
}

// Every position of every layer, in layer order, rows then columns; a position of the file's
// pattern without a cell stays in the list and reads as no cell.
void RulesModel::BuildCells(const LevelDefinition& level) {
    const int layerCount = static_cast<int>(level.Layers.size());
    int cellCount = 0;
    for (const LayerDefinition& layer : level.Layers) {
        m_layerOffset.push_back(cellCount);
        m_layerSize.push_back(layer.Size);
        cellCount += layer.Size * layer.Size;
    }
    if (cellCount > kMaxCells) {
        throw ModelLimitError("the level has " + std::to_string(cellCount) +
                              " positions; the solver's model handles " + std::to_string(kMaxCells));
    }
    m_cells.resize(static_cast<std::size_t>(cellCount));
    for (int l = 0; l < layerCount; ++l) {
        const LayerDefinition& layer = level.Layers[static_cast<std::size_t>(l)];
        for (int row = 0; row < layer.Size; ++row) {
            for (int column = 0; column < layer.Size; ++column) {
                Cell& cell = m_cells[static_cast<std::size_t>(m_layerOffset[static_cast<std::size_t>(l)] +
                                                              row * layer.Size + column)];
                cell.Exists = layer.HasCell(row, column);
                cell.Layer = static_cast<std::uint8_t>(l);
                cell.Row = static_cast<std::uint8_t>(row);
                cell.Column = static_cast<std::uint8_t>(column);
            }
        }
    }
}

// Per cell: the cell beneath, the cells one to three steps ahead on each side, and every position
// along each side's line to the layer's edge.
void RulesModel::LinkNeighbours() {
    for (Cell& cell : m_cells) {
        if (!cell.Exists) {
            continue;
        }
        // Layer numbers grow downwards. On the lowest layer this is kNoCell, which makes
        // MoveCellObjects refuse moves into that layer for want of support.
        cell.Below = CellIndex(cell.Layer + 1, cell.Row, cell.Column);
        int size = m_layerSize[cell.Layer];
        for (int side = 0; side < 4; ++side) {
            // Three steps is the furthest a tap looks through Ahead: a double piston reads the
            // cells one, two and three steps on. Step n is stored at n - 1.
            for (int n = 1; n <= 3; ++n) {
                int row = cell.Row;
                int column = cell.Column;
                StepPosition(SideFromIndex(side), n, row, column);
                cell.Ahead[static_cast<std::size_t>(side)][static_cast<std::size_t>(n - 1)] =
                    CellIndex(cell.Layer, row, column);
            }
            // Gaps are kept as kNoCell so that an entry's place tells its distance, and only the
            // layer's edge ends the walk. A cell at the edge gets an empty line on that side, a
            // cell one step away from it a single entry.
            for (int n = 1; n < size; ++n) {
                int row = cell.Row;
                int column = cell.Column;
                StepPosition(SideFromIndex(side), n, row, column);
                if (row < 0 || column < 0 || row >= size || column >= size) {
                    break;
                }
                cell.Line[static_cast<std::size_t>(side)].push_back(CellIndex(cell.Layer, row, column));
            }
        }
    }
}

// The objects in file order, layer by layer; a cell's list (`cellLists`) is that order restricted
// to the cell. Returns each object's definition.
std::vector<const ObjectDefinition*> RulesModel::ReadObjects(const LevelDefinition& level,
                                                             std::vector<std::vector<int>>& cellLists) {
    std::vector<const ObjectDefinition*> definitions;
    const int layerCount = static_cast<int>(level.Layers.size());
    for (int l = 0; l < layerCount; ++l) {
        for (const ObjectDefinition& definition : level.Layers[static_cast<std::size_t>(l)].Objects) {
            std::uint8_t cell = CellIndex(l, definition.Row, definition.Column);
            if (cell == kNoCell) {
                throw ModelLimitError(definition.JsonPath + ": stands on a position without a cell");
            }
            Object object;
            object.Kind = definition.Kind;
            object.Category = definition.Category;
            object.Solid = definition.Solid;
            object.Movable = definition.Movable;
            object.Rotatable = definition.Rotatable;
            object.Chest = definition.Category == KindCategory::Chest;
            object.Tappable = IsTappable(definition.Category);
            object.Cell = cell;
            object.Side = static_cast<std::uint8_t>(SideIndex(definition.Side));
            object.CellOrder = static_cast<std::uint16_t>(cellLists[cell].size());
            object.RotateStep = definition.Direction == RotateDirection::Clockwise ? 1 : -1;
            // These kinds work through a mechanism tied to one cell at set-up, so one that moved
            // would leave its mechanism behind.
            switch (definition.Category) {
            case KindCategory::Belt:
            case KindCategory::Hole:
            case KindCategory::Target:
                if (definition.Movable) {
                    throw ModelLimitError(definition.JsonPath + ": a movable " + definition.Kind +
                                          " is not supported by the solver's model");
                }
                break;
            default:
                break;
            }
            cellLists[cell].push_back(static_cast<int>(m_objects.size()));
            m_objects.push_back(std::move(object));
            // Points into the level's own data; the constructor uses these pointers only while the
            // level is at hand and keeps none.
            definitions.push_back(&definition);
        }
    }
    return definitions;
}

// The mechanisms' set-up, in file order as the game runs it: belts, holes, targets and pull-ups
// watch their cells, holes and elevators hide their shafts, elevators add their pull-ups, double
// piston fronts link their back parts. Returns, per object, the fronts a back part links to.
std::vector<std::vector<int>>
RulesModel::SetUpMechanisms(const std::vector<const ObjectDefinition*>& definitions,
                            std::vector<std::vector<int>>& cellLists) {
    std::vector<std::vector<int>> frontsOfBack(m_objects.size());
    // Fixed before the loop, because elevators append pull-up objects to m_objects and those have
    // no definition to read.
    const std::size_t authoredCount = m_objects.size();
    for (std::size_t i = 0; i < authoredCount; ++i) {
        const ObjectDefinition& definition = *definitions[i];
        // Appending a pull-up can move the vector's storage, so this reference must not be used
        // after the push in the elevator case.
        Object& object = m_objects[i];
        Cell& cell = m_cells[object.Cell];
        auto addMechanism = [&](Mechanism mechanism, std::uint8_t watchedCell) {
            // Watcher lists hold mechanism numbers as bytes; this stops at 255 mechanisms,
            // numbered 0 to 254.
            if (m_mechanisms.size() >= 255) {
                throw ModelLimitError("the level has more mechanisms than the solver's model handles");
            }
            m_mechanisms.push_back(mechanism);
            m_cells[watchedCell].Watchers.push_back(static_cast<std::uint8_t>(m_mechanisms.size() - 1));
        };
        // Hidden objects can be neither seen nor tapped, but they keep their solidity: HasSolid
        // still counts them as support and as obstacles.
        auto hide = [&](std::uint8_t hidden) {
            for (int other : cellLists[hidden]) {
                m_objects[static_cast<std::size_t>(other)].Hidden = true;
            }
        };
        switch (object.Category) {
        case KindCategory::Belt: {
            Mechanism belt;
            belt.Type = MechanismType::Belt;
            belt.Cell = object.Cell;
            belt.Frames = kCarryFrames;
            belt.Object = static_cast<int>(i);
            addMechanism(belt, object.Cell);
            break;
        }
        case KindCategory::Hole: {
            std::uint8_t shaft = CellIndex(cell.Layer + 1, cell.Row, cell.Column);
            std::uint8_t landing = CellIndex(cell.Layer + 2, cell.Row, cell.Column);
            if (shaft == kNoCell || landing == kNoCell ||
                cell.Layer + 3 >= static_cast<int>(m_layerSize.size())) {
                throw ModelLimitError(definition.JsonPath +
                                      ": the hole lacks its shaft, landing or support layer");
            }
            Mechanism hole;
            hole.Type = MechanismType::Hole;
            hole.Cell = object.Cell;
            hole.Destination = landing;
            // Frames per second times distance over speed, rounded to the nearest frame. At least
            // 1, because a tween's start and end share a sequence number and would have no order
            // between them in the same frame.
            hole.Frames =
                std::max(1, static_cast<int>(std::lround(static_cast<double>(Timings::kFramesPerSecond) *
                                                         static_cast<double>(Timings::kDropDistance) /
                                                         definition.DropSpeed)));
            addMechanism(hole, object.Cell);
            hide(shaft);
            break;
        }
        case KindCategory::Target: {
            if (m_targetCount >= kMaxTargets) {
                throw ModelLimitError("the level has more targets than the solver's model handles");
            }
            Mechanism target;
            target.Type = MechanismType::Target;
            target.Cell = object.Cell;
            target.Target = m_targetCount++;
            addMechanism(target, object.Cell);
            break;
        }
        case KindCategory::Elevator: {
            // The elevator serves the cell in front of it: the shaft lies one layer beneath that
            // cell and the pull-up two. With the elevator on layer 1, what arrives in the pull-up
            // cell on layer 3 is carried to the front cell on layer 1.
            std::uint8_t front = cell.Ahead[object.Side][0];
            if (front == kNoCell) {
                throw ModelLimitError(definition.JsonPath + ": the elevator faces a position without a cell");
            }
            const Cell& frontCell = m_cells[front];
            std::uint8_t shaft = CellIndex(frontCell.Layer + 1, frontCell.Row, frontCell.Column);
            std::uint8_t pullupCell = CellIndex(frontCell.Layer + 2, frontCell.Row, frontCell.Column);
            if (shaft == kNoCell || pullupCell == kNoCell) {
                throw ModelLimitError(definition.JsonPath + ": the elevator lacks its shaft or pull-up cell");
            }
            hide(shaft);
            // The pull-up watches its cell first, then is added to it (if the cell admits it).
            Mechanism pullup;
            pullup.Type = MechanismType::Pullup;
            pullup.Cell = pullupCell;
            pullup.Destination = front;
            pullup.Frames = kCarryFrames;
            addMechanism(pullup, pullupCell);
            // The platform is listed only if the cell is empty or holds a solid object. The
            // mechanism already watches the cell and works either way.
            bool empty = cellLists[pullupCell].empty();
            bool hasSolid = false;
            for (int other : cellLists[pullupCell]) {
                hasSolid = hasSolid || m_objects[static_cast<std::size_t>(other)].Solid;
            }
            if (empty || hasSolid) {
                Object platform;
                platform.Kind = "PullupObject";
                platform.Category = KindCategory::Pullup;
                platform.Solid = false;
                platform.Movable = false;
                platform.Rotatable = false;
                platform.Cell = pullupCell;
                platform.CellOrder = static_cast<std::uint16_t>(cellLists[pullupCell].size());
                cellLists[pullupCell].push_back(static_cast<int>(m_objects.size()));
                m_objects.push_back(platform);
            }
            break;
        }
        case KindCategory::DoublePistonFront: {
            // The pair is matched by position: the back part must be first in the list of the cell
            // behind the front. Several fronts can link to one back, hence a list per back.
            std::uint8_t behind = cell.Ahead[static_cast<std::size_t>(Opposite(object.Side))][0];
            if (behind != kNoCell && !cellLists[behind].empty()) {
                int first = cellLists[behind].front();
                if (m_objects[static_cast<std::size_t>(first)].Category == KindCategory::DoublePistonBack) {
                    frontsOfBack[static_cast<std::size_t>(first)].push_back(static_cast<int>(i));
                }
            }
            break;
        }
        default:
            break;
        }
    }
    // One bit per target, so three give 7. Shifting a 64-bit value by 64 is undefined, so a full
    // set is written out separately.
    m_allTargets = m_targetCount == 64 ? ~0ULL : ((1ULL << m_targetCount) - 1);
    m_reportedBytes = (m_targetCount + 7) / 8;
    return frontsOfBack;
}

// Which objects belong to the state (they can move or turn) and which to the model (they never
// change), with the cells' summaries of their fixed objects.
void RulesModel::SplitMobileAndFixed() {
    // Which cells can ever be the start of a move or a turn: every cell of a layer where a piston,
    // rotator or belt acts, and the hole and pull-up cells. Objects elsewhere never change.
    bool everywhere = false;
    std::vector<bool> layerActive(m_layerSize.size(), false);
    std::vector<bool> cellActive(m_cells.size(), false);
    for (const Object& object : m_objects) {
        if (ActsInItsLayer(object.Category)) {
            layerActive[m_cells[object.Cell].Layer] = true;
            if (object.Movable && object.Category != KindCategory::Belt) {
                everywhere = true; // a movable piston or rotator may act wherever it ends up
            }
        }
    }
    for (const Mechanism& mechanism : m_mechanisms) {
        if (mechanism.Type == MechanismType::Hole || mechanism.Type == MechanismType::Pullup) {
            cellActive[mechanism.Cell] = true;
        }
    }
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        Object& object = m_objects[i];
        Cell& cell = m_cells[object.Cell];
        bool active = everywhere || layerActive[cell.Layer] || cellActive[object.Cell];
        if (active && (object.Movable || object.Rotatable)) {
            if (static_cast<int>(m_mobileObject.size()) >= kMaxMobiles) {
                throw ModelLimitError(
                    "the level has more than " + std::to_string(kMaxMobiles) +
                    " objects that can move or turn; the solver's model handles at most that many");
            }
            object.Mobile = static_cast<int>(m_mobileObject.size());
            // Side enters the key only for kinds whose direction decides what happens. States that
            // differ just in how another object is turned then count as the same.
            object.SideMatters =
                ActsInItsLayer(object.Category) || object.Category == KindCategory::DoublePistonFront;
            m_mobileObject.push_back(static_cast<int>(i));
            m_mobileFlags.push_back(
                static_cast<std::uint8_t>((object.Solid ? kSolid : 0) | (object.Movable ? kMovable : 0) |
                                          (object.Rotatable ? kRotatable : 0) | (object.Chest ? kChest : 0) |
                                          (object.SideMatters ? kSideMatters : 0)));
            if (object.Movable && !object.Solid) {
                // A movable object that is not solid can join a cell holding a solid one, so
                // movers may share cells and their order there counts. This turns on ranks in the
                // key and keeps repeated watcher entries.
                m_keepRepeats = true;
            }
        } else {
            // Fixed objects are folded into per-cell flags, so HasSolid and HasMovable need to
            // search only the mobiles.
            cell.FixedObjects.push_back(static_cast<int>(i));
            cell.FixedSolid = cell.FixedSolid || object.Solid;
            cell.FixedMovable = cell.FixedMovable || object.Movable;
            ++cell.FixedCount;
        }
        if (object.Category == KindCategory::Belt) {
            cell.HasBelt = true;
        }
    }
}

// A fixed belt facing no belt can never carry anything.
void RulesModel::MarkDeadBelts() {
    for (Mechanism& mechanism : m_mechanisms) {
        if (mechanism.Type != MechanismType::Belt) {
            continue;
        }
        const Object& belt = m_objects[static_cast<std::size_t>(mechanism.Object)];
        // A belt that can turn may come to face another belt later, so only fixed ones are judged
        // here. The answer lasts because belts are not allowed to move.
        if (belt.Mobile < 0) {
            std::uint8_t next = m_cells[mechanism.Cell].Ahead[belt.Side][0];
            mechanism.Dead = next == kNoCell || !m_cells[next].HasBelt;
        }
    }
}

// The objects a tap can act on, in object order.
void RulesModel::CollectTappables(std::vector<std::vector<int>> frontsOfBack) {
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        const Object& object = m_objects[i];
        if (!object.Tappable || object.Hidden) {
            continue;
        }
        if (object.Category == KindCategory::DoublePistonBack) {
            // A back part with exactly one front acts as that front; with none it does nothing.
            if (frontsOfBack[i].size() < 2) {
                // A single front is in the list on its own account, and a second entry would only
                // repeat that tap. With two or more fronts, one tap on the back drives them all,
                // which no tap on a front does, so such a back stays.
                continue;
            }
        }
        m_tappables.push_back(static_cast<int>(i));
    }
    m_backFronts = std::move(frontsOfBack);
}

// The state the level starts in.
void RulesModel::FillInitialState() {
    for (std::size_t m = 0; m < m_mobileObject.size(); ++m) {
        const Object& object = m_objects[static_cast<std::size_t>(m_mobileObject[m])];
        ModelState::Mobile& mobile = m_initial.Mobiles[m];
        mobile.Cell = object.Cell;
        mobile.Side = object.Side;
        mobile.Stamp = object.CellOrder;
    }
}

// ---------------------------------------------------------------------------------------------
// Simulation of one tap

class RulesModel::Simulation {
public:
    Simulation(const RulesModel& model, ModelState& state) : m_model(model), m_state(state) {}

    void Tap(int object);
    bool Run();

private:
    enum class EventKind : std::uint8_t { TweenStart, TweenEnd, PlateArrives };
    // Tween events use Mobile; PlateArrives uses From and To instead. Seq settles which of two
    // events in the same frame comes first.
    struct Event {
        int Frame;
        std::uint32_t Seq;
        EventKind Kind;
        std::uint8_t Mobile;
        std::uint8_t From;
        std::uint8_t To;
    };
    struct Busy {
        int Object;
        int Until;
    };

    const Object& ObjectOfMobile(int mobile) const {
        return m_model
            .m_objects[static_cast<std::size_t>(m_model.m_mobileObject[static_cast<std::size_t>(mobile)])];
    }
    bool Has(int mobile, std::uint8_t flag) const {
        return (m_model.m_mobileFlags[static_cast<std::size_t>(mobile)] & flag) != 0;
    }

public:
    bool Changed() const { return m_changed; }

private:
    int MobileCount() const { return static_cast<int>(m_model.m_mobileObject.size()); }

    bool HasSolid(std::uint8_t cell) const;
    bool HasMovable(std::uint8_t cell) const;
    int MobilesIn(std::uint8_t cell, std::array<std::uint8_t, kMaxMobiles>& out) const;
    bool IsBusy(int object) const;
    void SetBusy(int object, int frames);
    void Push(const Event& event);
    void RequestTween(int mobile, int frames);
    bool MoveCellObjects(std::uint8_t start, std::uint8_t end, int frames);
    bool RotateCellObjects(std::uint8_t cell, int step);
    void Arrive(int mobile, std::uint8_t cell);
    void Watch(int mobile, std::uint8_t mechanism);
    void CameToRest(int mobile);
    void Report(std::uint8_t mechanism);

    void TapPiston(int object);
    void TapDoublePiston(int object);
    void TapStickyPiston(int object);
    void TapRotator(int object);

    const RulesModel& m_model;
    ModelState& m_state;
    int m_frame = 0;
    std::uint32_t m_seq = 0;
    int m_eventCount = 0;
    bool m_overflow = false;
    bool m_changed = false;
    std::array<bool, kMaxMobiles> m_active{};
    std::array<Event, kMaxEventQueue> m_events; // only the first m_pending entries are live
    int m_pending = 0;
    std::array<Busy, 8> m_busy{};
    int m_busyCount = 0;
};

bool RulesModel::Simulation::HasSolid(std::uint8_t cell) const {
    if (m_model.m_cells[cell].FixedSolid) {
        return true;
    }
    for (int m = 0; m < MobileCount(); ++m) {
        if (m_state.Mobiles[static_cast<std::size_t>(m)].Cell == cell && Has(m, kSolid)) {
            return true;
        }
    }
    return false;
}

bool RulesModel::Simulation::HasMovable(std::uint8_t cell) const {
    if (m_model.m_cells[cell].FixedMovable) {
        return true;
    }
    for (int m = 0; m < MobileCount(); ++m) {
        if (m_state.Mobiles[static_cast<std::size_t>(m)].Cell == cell && Has(m, kMovable)) {
            return true;
        }
    }
    return false;
}

// Fills out with the cell's mobiles by rising stamp and returns how many; entries past that count
// are not set. If mobiles 0 and 1 have stamps 1002 and 0, the result is 1, 0. Equal stamps stay in
// mobile order, as only a larger one is shifted.
int RulesModel::Simulation::MobilesIn(std::uint8_t cell, std::array<std::uint8_t, kMaxMobiles>& out) const {
    int count = 0;
    for (int m = 0; m < MobileCount(); ++m) {
        if (m_state.Mobiles[static_cast<std::size_t>(m)].Cell == cell) {
            // Insertion by stamp keeps the cell's list order.
            int at = count++;
            std::uint32_t stamp = m_state.Mobiles[static_cast<std::size_t>(m)].Stamp;
            while (at > 0 && m_state.Mobiles[out[static_cast<std::size_t>(at - 1)]].Stamp > stamp) {
                out[static_cast<std::size_t>(at)] = out[static_cast<std::size_t>(at - 1)];
                --at;
            }
            out[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(m);
        }
    }
    return count;
}

bool RulesModel::Simulation::IsBusy(int object) const {
    for (int i = 0; i < m_busyCount; ++i) {
        if (m_busy[static_cast<std::size_t>(i)].Object == object &&
            m_busy[static_cast<std::size_t>(i)].Until > m_frame) {
            return true;
        }
    }
    return false;
}

void RulesModel::Simulation::SetBusy(int object, int frames) {
    for (int i = 0; i < m_busyCount; ++i) {
        if (m_busy[static_cast<std::size_t>(i)].Object == object) {
            m_busy[static_cast<std::size_t>(i)].Until = m_frame + frames;
            return;
        }
    }
    if (m_busyCount < static_cast<int>(m_busy.size())) {
        m_busy[static_cast<std::size_t>(m_busyCount++)] = {object, m_frame + frames};
    }
}

void RulesModel::Simulation::Push(const Event& event) {
    if (m_pending >= kMaxEventQueue) {
        // The event is lost, so the result can no longer be right; the flag makes Run return
        // false.
        m_overflow = true;
        return;
    }
    m_events[static_cast<std::size_t>(m_pending++)] = event;
}

void RulesModel::Simulation::RequestTween(int mobile, int frames) {
    // Both events share one number, so tweens that end in the same frame come to rest in the order
    // they were requested. A 12-frame tween asked for in frame 10 starts in 11 and ends in 23.
    std::uint32_t seq = ++m_seq;
    auto m = static_cast<std::uint8_t>(mobile);
    Push({m_frame + 1, seq, EventKind::TweenStart, m, 0, 0});
    Push({m_frame + 1 + frames, seq, EventKind::TweenEnd, m, 0, 0});
}

bool RulesModel::Simulation::MoveCellObjects(std::uint8_t start, std::uint8_t end, int frames) {
    if (start == kNoCell || end == kNoCell) {
        return false;
    }
    // A copy of the list as it stands now: the loop changes cells, and MobilesIn would answer
    // differently afterwards.
    std::array<std::uint8_t, kMaxMobiles> list;
    int count = MobilesIn(start, list); // fixed objects of a start cell never move
    bool moved = false;
    for (int i = 0; i < count; ++i) {
        int m = list[static_cast<std::size_t>(i)];
        if (!Has(m, kMovable) || m_active[static_cast<std::size_t>(m)] ||
            (m_busyCount > 0 && IsBusy(m_model.m_mobileObject[static_cast<std::size_t>(m)]))) {
            continue;
        }
        // A solid object needs a cell without one, a non-solid object needs a cell with one. List
        // order therefore matters: if a solid goes first, it already counts in the end cell and a
        // non-solid behind it may follow; the other way round, the non-solid is refused while the
        // end cell is empty.
        if (Has(m, kSolid) ? HasSolid(end) : !HasSolid(end)) {
            continue;
        }
        std::uint8_t below = m_model.m_cells[end].Below;
        if (below == kNoCell || !HasSolid(below)) {
            continue;
        }
        RequestTween(m, frames);
        ModelState::Mobile& mobile = m_state.Mobiles[static_cast<std::size_t>(m)];
        // The object counts in its new cell at once, so a second solid cannot be sent there; the
        // tween only delays when it comes to rest.
        mobile.Cell = end;
        mobile.Stamp = kArrivalBase + ++m_state.ArrivalCounter;
        Arrive(m, end);
        moved = true;
        m_changed = true;
    }
    return moved;
}

bool RulesModel::Simulation::RotateCellObjects(std::uint8_t cell, int step) {
    std::array<std::uint8_t, kMaxMobiles> list;
    int count = MobilesIn(cell, list);
    bool turned = false;
    for (int i = 0; i < count; ++i) {
        int m = list[static_cast<std::size_t>(i)];
        if (!Has(m, kRotatable) || m_active[static_cast<std::size_t>(m)] ||
            (m_busyCount > 0 && IsBusy(m_model.m_mobileObject[static_cast<std::size_t>(m)]))) {
            continue;
        }
        ModelState::Mobile& mobile = m_state.Mobiles[static_cast<std::size_t>(m)];
        // Adding 4 keeps the sum positive before the mask: side 0 turned by -1 gives 3.
        mobile.Side = static_cast<std::uint8_t>((mobile.Side + step + 4) & 3);
        // The end of a turn raises CameToRest just like a move, so mechanisms this object has met
        // earlier get to act again.
        RequestTween(m, kTurnFrames);
        turned = true;
        m_changed = true;
    }
    return turned;
}

void RulesModel::Simulation::Arrive(int mobile, std::uint8_t cell) {
    for (std::uint8_t mechanism : m_model.m_cells[cell].Watchers) {
        Watch(mobile, mechanism);
    }
}

// Adds a mechanism to the list the object calls each time it comes to rest. Entries are not
// removed when the object leaves the cell, so an object that once crossed a belt can still set
// that belt off later.
void RulesModel::Simulation::Watch(int mobile, std::uint8_t mechanismIndex) {
    const Mechanism& mechanism = m_model.m_mechanisms[mechanismIndex];
    // A dead belt would never act; leaving it out keeps it from filling the list and from making
    // equal states look different.
    if (mechanism.Dead) {
        return;
    }
    if (mechanism.Type == MechanismType::Target &&
        (!ObjectOfMobile(mobile).Chest || (m_state.Reported >> mechanism.Target & 1ULL) != 0)) {
        return;
    }
    ModelState::Mobile& state = m_state.Mobiles[static_cast<std::size_t>(mobile)];
    // Unless m_keepRepeats is set, two equal entries in a row are stored as one. After 5, 3
    // another 3 is dropped, but after 3, 5 it is added.
    if (!m_model.m_keepRepeats && state.WatcherCount > 0 &&
        state.Watchers[state.WatcherCount - 1u] == mechanismIndex) {
        return;
    }
    if (state.WatcherCount >= kMaxWatchers) {
        // The entry is lost and play goes on, so later results may differ from the full rules; the
        // flag records that.
        m_state.Inexact = true;
        return;
    }
    state.Watchers[state.WatcherCount++] = mechanismIndex;
}

void RulesModel::Simulation::Report(std::uint8_t mechanismIndex) {
    const Mechanism& mechanism = m_model.m_mechanisms[mechanismIndex];
    m_state.Reported |= 1ULL << mechanism.Target;
    if (m_state.Reported == m_model.m_allTargets) {
        m_state.Complete = true;
    }
    // The target's watcher entries can no longer change anything; dropping them (and the repeats
    // that this leaves side by side) keeps states that behave alike equal.
    for (int m = 0; m < MobileCount(); ++m) {
        ModelState::Mobile& mobile = m_state.Mobiles[static_cast<std::size_t>(m)];
        int kept = 0;
        for (int i = 0; i < mobile.WatcherCount; ++i) {
            std::uint8_t entry = mobile.Watchers[static_cast<std::size_t>(i)];
            if (entry == mechanismIndex) {
                continue;
            }
            // Compares with the last entry kept, not the last one read: 2, 7, 2 without 7 becomes
            // a single 2.
            if (!m_model.m_keepRepeats && kept > 0 &&
                mobile.Watchers[static_cast<std::size_t>(kept - 1)] == entry) {
                continue;
            }
            mobile.Watchers[static_cast<std::size_t>(kept++)] = entry;
        }
        mobile.WatcherCount = static_cast<std::uint8_t>(kept);
    }
}

void RulesModel::Simulation::CameToRest(int mobile) {
    // The handler list as it stands when the event is raised.
    ModelState::Mobile& state = m_state.Mobiles[static_cast<std::size_t>(mobile)];
    // A copy, because the calls below can add entries to this same list through Arrive, and Report
    // shortens it. Entries added now wait for the next time the object rests.
    std::array<std::uint8_t, kMaxWatchers> watchers = state.Watchers;
    int count = state.WatcherCount;
    for (int i = 0; i < count; ++i) {
        std::uint8_t index = watchers[static_cast<std::size_t>(i)];
        const Mechanism& mechanism = m_model.m_mechanisms[index];
        switch (mechanism.Type) {
        case MechanismType::Belt: {
            const Object& belt = m_model.m_objects[static_cast<std::size_t>(mechanism.Object)];
            int side =
                belt.Mobile >= 0 ? m_state.Mobiles[static_cast<std::size_t>(belt.Mobile)].Side : belt.Side;
            std::uint8_t next = m_model.m_cells[mechanism.Cell].Ahead[static_cast<std::size_t>(side)][0];
            if (next != kNoCell && m_model.m_cells[next].HasBelt) {
                // Moves whatever stands on the belt's cell now, which need not be the object that
                // came to rest.
                MoveCellObjects(mechanism.Cell, next, mechanism.Frames);
            }
            break;
        }
        case MechanismType::Hole:
        case MechanismType::Pullup:
            MoveCellObjects(mechanism.Cell, mechanism.Destination, mechanism.Frames);
            break;
        case MechanismType::Target:
            // The cell is read again here, since an earlier entry in this loop may have sent the
            // chest on; it then no longer counts as standing on the target.
            if (ObjectOfMobile(mobile).Chest && state.Cell == mechanism.Cell &&
                (m_state.Reported >> mechanism.Target & 1ULL) == 0) {
                Report(index);
            }
            break;
        }
    }
}

void RulesModel::Simulation::TapPiston(int object) {
    std::uint8_t cell = m_model.CellOf(m_state, object);
    auto side = static_cast<std::size_t>(m_model.ObjectSideOf(m_state, object));
    std::uint8_t p1 = m_model.m_cells[cell].Ahead[side][0];
    std::uint8_t p2 = m_model.m_cells[cell].Ahead[side][1];
    bool success = false;
    if (p1 != kNoCell && p2 != kNoCell) {
        success = MoveCellObjects(p1, p2, kMoveFrames);
    }
    // A refused push still occupies the piston for its shake, and while busy the piston itself
    // cannot be moved or turned.
    SetBusy(object, success ? kPushBusy : kFailureBusy);
}

void RulesModel::Simulation::TapDoublePiston(int object) {
    if (IsBusy(object)) {
        return;
    }
    std::uint8_t cell = m_model.CellOf(m_state, object);
    auto side = static_cast<std::size_t>(m_model.ObjectSideOf(m_state, object));
    const auto& ahead = m_model.m_cells[cell].Ahead[side];
    bool success = false;
    // MoveCellObjects checks only the end cell, so the cell passed on the way is tested here. A
    // solid in either refuses the push, also for a non-solid mover that could otherwise have
    // joined it.
    if (ahead[0] != kNoCell && ahead[1] != kNoCell && ahead[2] != kNoCell && !HasSolid(ahead[1]) &&
        !HasSolid(ahead[2])) {
        success = MoveCellObjects(ahead[0], ahead[2], kMoveFrames);
    }
    SetBusy(object, success ? kPushBusy : kFailureBusy);
}

void RulesModel::Simulation::TapStickyPiston(int object) {
    std::uint8_t cell = m_model.CellOf(m_state, object);
    auto side = static_cast<std::size_t>(m_model.ObjectSideOf(m_state, object));
    const std::vector<std::uint8_t>& line = m_model.m_cells[cell].Line[side];
    std::uint8_t target = kNoCell;
    for (std::uint8_t position : line) {
        // Only solid objects stop the plate; positions without a cell are passed over.
        if (position != kNoCell && HasSolid(position)) {
            target = position;
            break;
        }
    }
    // The order of the tests matters: an empty line leaves target at kNoCell, so HasMovable and
    // line.front() are not reached. A gap right in front of the piston also fails, as there is no
    // cell to pull into.
    if (target == kNoCell || !HasMovable(target) || line.front() == kNoCell) {
        SetBusy(object, kFailureBusy);
        return;
    }
    SetBusy(object, kStickyBusy);
    // The pull is decided only when the plate arrives, kPlateFrames + 1 frames after the tap, with
    // the cells as they are then. If the object already stands in the nearest cell, start and end
    // are the same and a solid object is refused because of itself.
    Push({m_frame + 1 + kPlateFrames, ++m_seq, EventKind::PlateArrives, 0, target, line.front()});
}

void RulesModel::Simulation::TapRotator(int object) {
    std::uint8_t cell = m_model.CellOf(m_state, object);
    auto side = static_cast<std::size_t>(m_model.ObjectSideOf(m_state, object));
    std::uint8_t front = m_model.m_cells[cell].Ahead[side][0];
    // The test for kNoCell has to come first: removed pots carry that value as their cell, so a
    // search for it would find them.
    bool success = front != kNoCell &&
                   RotateCellObjects(front, m_model.m_objects[static_cast<std::size_t>(object)].RotateStep);
    SetBusy(object, success ? kRotatorBusy : kFailureBusy);
}

void RulesModel::Simulation::Tap(int object) {
    const Object& tapped = m_model.m_objects[static_cast<std::size_t>(object)];
    switch (tapped.Category) {
    case KindCategory::Piston:
        TapPiston(object);
        break;
    case KindCategory::DoublePistonFront:
        TapDoublePiston(object);
        break;
    case KindCategory::DoublePistonBack:
        for (int front : m_model.m_backFronts[static_cast<std::size_t>(object)]) {
            TapDoublePiston(front);
        }
        break;
    case KindCategory::StickyPiston:
        TapStickyPiston(object);
        break;
    case KindCategory::Rotator:
        TapRotator(object);
        break;
    case KindCategory::Pot: {
        ModelState::Mobile& pot = m_state.Mobiles[static_cast<std::size_t>(tapped.Mobile)];
        // kNoCell marks the pot as gone. No tween is queued, so Run ends at once, and clearing the
        // watchers keeps its earlier moves from telling otherwise equal states apart.
        pot.Cell = kNoCell;
        pot.WatcherCount = 0;
        m_changed = true;
        break;
    }
    default:
        break;
    }
}

bool RulesModel::Simulation::Run() {
    while (m_pending > 0) {
        if (m_overflow || ++m_eventCount > kMaxEvents) {
            return false;
        }
        // A plain search for the earliest frame, then the lowest number. The array is unsorted,
        // which lets the last event fill the gap of the one taken below.
        int best = 0;
        for (int i = 1; i < m_pending; ++i) {
            const Event& a = m_events[static_cast<std::size_t>(i)];
            const Event& b = m_events[static_cast<std::size_t>(best)];
            if (a.Frame < b.Frame || (a.Frame == b.Frame && a.Seq < b.Seq)) {
                best = i;
            }
        }
        Event event = m_events[static_cast<std::size_t>(best)];
        m_events[static_cast<std::size_t>(best)] = m_events[static_cast<std::size_t>(--m_pending)];
        m_frame = event.Frame;
        if (m_frame > kMaxFrames) {
            return false;
        }
        switch (event.Kind) {
        case EventKind::TweenStart:
            m_active[event.Mobile] = true;
            break;
        case EventKind::TweenEnd:
            // Cleared before CameToRest, which may want to move this very object on; while active
            // it would be passed over.
            m_active[event.Mobile] = false;
            CameToRest(event.Mobile);
            break;
        case EventKind::PlateArrives:
            MoveCellObjects(event.From, event.To, kMoveFrames);
            break;
        }
    }
    return !m_overflow;
}

// ---------------------------------------------------------------------------------------------
// Queries

int RulesModel::ObjectSideOf(const ModelState& state, int object) const {
    const Object& o = m_objects[static_cast<std::size_t>(object)];
    return o.Mobile >= 0 ? state.Mobiles[static_cast<std::size_t>(o.Mobile)].Side : o.Side;
}

std::uint8_t RulesModel::CellOf(const ModelState& state, int object) const {
    const Object& o = m_objects[static_cast<std::size_t>(object)];
    return o.Mobile >= 0 ? state.Mobiles[static_cast<std::size_t>(o.Mobile)].Cell : o.Cell;
}

TapPosition RulesModel::PositionOf(const ModelState& state, int object) const {
    std::uint8_t cell = CellOf(state, object);
    if (cell == kNoCell) {
        return {-1, -1, -1};
    }
    const Cell& c = m_cells[cell];
    return {c.Layer, c.Row, c.Column};
}

void RulesModel::TapCandidates(const ModelState& state, std::vector<int>& objects) const {
    objects.clear();
    for (int object : m_tappables) {
        if (CellOf(state, object) != kNoCell) {
            objects.push_back(object);
        }
    }
}

// Changes the state in place, also when the tap does not settle, so a caller that wants the old
// one must copy it first. The changed flag is written only if a tap was played; on NotTappable it
// keeps its value.
TapResult RulesModel::TapObject(ModelState& state, int object, bool* changed) const {
    if (object < 0 || object >= ObjectCount()) {
        return TapResult::NotTappable;
    }
    const Object& o = m_objects[static_cast<std::size_t>(object)];
    if (!o.Tappable || o.Hidden || CellOf(state, object) == kNoCell) {
        return TapResult::NotTappable;
    }
    Simulation simulation(*this, state);
    simulation.Tap(object);
    bool settled = simulation.Run();
    if (changed != nullptr) {
        *changed = simulation.Changed();
    }
    return settled ? TapResult::Settled : TapResult::Unsettled;
}

// Resolves a position to one object and taps it. Lower order wins: a fixed object with CellOrder 1
// comes before a mobile that arrived with stamp 1001. A back part left out of the candidates can
// still be tapped this way.
TapResult RulesModel::Tap(ModelState& state, const TapPosition& position) const {
    std::uint8_t cell = CellIndex(position.Layer, position.Row, position.Column);
    if (cell == kNoCell) {
        return TapResult::NotTappable;
    }
    // The first tappable object of the cell's list.
    int best = -1;
    std::uint32_t bestOrder = 0;
    for (int i = 0; i < ObjectCount(); ++i) {
        const Object& o = m_objects[static_cast<std::size_t>(i)];
        if (!o.Tappable || o.Hidden || CellOf(state, i) != cell) {
            continue;
        }
        std::uint32_t order =
            o.Mobile >= 0 ? state.Mobiles[static_cast<std::size_t>(o.Mobile)].Stamp : o.CellOrder;
        if (best < 0 || order < bestOrder) {
            best = i;
            bestOrder = order;
        }
    }
    if (best < 0) {
        return TapResult::NotTappable;
    }
    return TapObject(state, best);
}

// Returns how many taps settled before the first that did not, so a result equal to the list's
// size means all went through. The state keeps what the failing tap did.
std::size_t RulesModel::Play(ModelState& state, const std::vector<TapPosition>& taps) const {
    for (std::size_t i = 0; i < taps.size(); ++i) {
        if (Tap(state, taps[i]) != TapResult::Settled) {
            return i;
        }
    }
    return taps.size();
}

// Lists objects by cell number, which runs by layer, row and column, and within a cell by list
// order. Removed pots are absent; hidden objects are included with their last field false.
std::vector<SettledObject> RulesModel::ListObjects(const ModelState& state) const {
    struct Entry {
        std::uint32_t Order;
        int Object;
    };
    std::vector<std::vector<Entry>> lists(m_cells.size());
    for (int i = 0; i < ObjectCount(); ++i) {
        const Object& o = m_objects[static_cast<std::size_t>(i)];
        std::uint8_t cell = CellOf(state, i);
        if (cell == kNoCell) {
            continue;
        }
        std::uint32_t order =
            o.Mobile >= 0 ? state.Mobiles[static_cast<std::size_t>(o.Mobile)].Stamp : o.CellOrder;
        lists[cell].push_back({order, i});
    }
    std::vector<SettledObject> objects;
    for (std::size_t cell = 0; cell < m_cells.size(); ++cell) {
        std::vector<Entry>& list = lists[cell];
        std::stable_sort(list.begin(), list.end(),
                         [](const Entry& a, const Entry& b) { return a.Order < b.Order; });
        for (const Entry& entry : list) {
            const Object& o = m_objects[static_cast<std::size_t>(entry.Object)];
            const Cell& c = m_cells[cell];
            objects.push_back({o.Kind, c.Layer, c.Row, c.Column,
                               SideFromIndex(ObjectSideOf(state, entry.Object)), !o.Hidden});
        }
    }
    return objects;
}

// ---------------------------------------------------------------------------------------------
// Keys

std::size_t RulesModel::MaxKeySize() const {
    return static_cast<std::size_t>(m_reportedBytes) + m_mobileObject.size() * (4 + kMaxWatchers);
}

// The buffer must hold MaxKeySize bytes; the return value is the length used. Lengths vary, but
// each watcher list is preceded by its count, so StateFromKey can tell where the next mobile
// begins.
std::size_t RulesModel::WriteKey(const ModelState& state, std::uint8_t* key) const {
    std::uint8_t* out = key;
    for (int b = 0; b < m_reportedBytes; ++b) {
        *out++ = static_cast<std::uint8_t>(state.Reported >> (8 * b));
    }
    const int count = MobileCount();
    for (int m = 0; m < count; ++m) {
        const ModelState::Mobile& mobile = state.Mobiles[static_cast<std::size_t>(m)];
        *out++ = mobile.Cell;
        if ((m_mobileFlags[static_cast<std::size_t>(m)] & kSideMatters) != 0) {
            *out++ = mobile.Side;
        }
        if (m_keepRepeats) {
            // Rank within the cell's list.
            std::uint8_t rank = 0;
            for (int other = 0; other < count; ++other) {
                const ModelState::Mobile& o = state.Mobiles[static_cast<std::size_t>(other)];
                // Ranks replace stamps so that history drops out: stamps 0, 1001 and 1007 in one
                // cell become 0, 1 and 2, the same as for another route to that order.
                if (o.Cell == mobile.Cell && o.Stamp < mobile.Stamp) {
                    ++rank;
                }
            }
            *out++ = rank;
        }
        *out++ = mobile.WatcherCount;
        for (int w = 0; w < mobile.WatcherCount; ++w) {
            *out++ = mobile.Watchers[static_cast<std::size_t>(w)];
        }
    }
    return static_cast<std::size_t>(out - key);
}

void RulesModel::AppendKey(const ModelState& state, std::vector<std::uint8_t>& key) const {
    std::size_t start = key.size();
    key.resize(start + MaxKeySize());
    key.resize(start + WriteKey(state, key.data() + start));
}

// Must read field by field what WriteKey wrote, under the same SideMatters and m_keepRepeats
// conditions, or everything after falls out of step. The side of other objects returns to its
// authored value, whatever turns they had made.
void RulesModel::StateFromKey(const std::uint8_t* key, ModelState& state) const {
    state.Reported = 0;
    for (int b = 0; b < m_reportedBytes; ++b) {
        state.Reported |= static_cast<std::uint64_t>(*key++) << (8 * b);
    }
    state.Complete = state.Reported == m_allTargets;
    state.Inexact = false;
    // Restarting the count is possible because restored stamps are ranks or 0, far below
    // kArrivalBase, so new arrivals still sort last.
    state.ArrivalCounter = 0;
    const int count = MobileCount();
    for (int m = 0; m < count; ++m) {
        ModelState::Mobile& mobile = state.Mobiles[static_cast<std::size_t>(m)];
        const Object& object =
            m_objects[static_cast<std::size_t>(m_mobileObject[static_cast<std::size_t>(m)])];
        mobile.Cell = *key++;
        mobile.Side = object.SideMatters ? *key++ : object.Side;
        mobile.Stamp = m_keepRepeats ? *key++ : 0;
        mobile.WatcherCount = *key++;
        std::copy(key, key + mobile.WatcherCount, mobile.Watchers.begin());
        key += mobile.WatcherCount;
    }
}

void RulesModel::CopyState(ModelState& destination, const ModelState& source) const {
    destination.Reported = source.Reported;
    destination.ArrivalCounter = source.ArrivalCounter;
    destination.Complete = source.Complete;
    destination.Inexact = source.Inexact;
    // Copies just the mobiles this model uses. Entries past MobileCount keep old values, which the
    // model does not read.
    std::copy(source.Mobiles.begin(), source.Mobiles.begin() + MobileCount(), destination.Mobiles.begin());
}

} // namespace Tolvane::Scripts::Levels
