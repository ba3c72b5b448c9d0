// A fast, engine-free model of the puzzle rules: from one settled state (nothing moving, every view
// idle) a tap is applied and every consequence is played out - pushes and pulls, belts carrying,
// holes dropping, elevators lifting, rotators turning, targets reporting - until everything has come
// to rest again, ending where the game ends after all its tweens have finished.
//
// How the game's timing is reproduced. Moves and turns are tweens; what happens when an object
// comes to rest is decided by the order of the "came to rest" events, so the model runs a small
// discrete-event simulation on a 60 Hz frame clock:
//  - a move or turn requested in frame f starts in frame f + 1 (the tween engine starts new tweens
//    on its next update; until then the object still reads as at rest) and ends D frames later, D
//    being the game's own duration of that move (game/grid/GridTimings.h) on the frame clock; a
//    hole's fall lasts the drop distance divided by the hole's drop speed;
//  - a sticky piston's plate goes out for its plate time, starting like a tween in the frame after
//    the tap; its pull is requested when the plate arrives;
//  - events of one frame run in the order their tweens were created (the tween engine updates its
//    tweens in creation order);
//  - when an object comes to rest, the mechanisms subscribed to it run in subscription order; a
//    subscription made while that event is being raised first runs at the next one (the event's
//    handler list is taken when it is raised).
// The view's busy time after an act (a push's plate out and back, a sticky pull's plate out and
// back, a failure's shake and settle, a rotator's cogs) is kept too, so a movable piston whose view
// is busy is not carried off by a belt meanwhile.
//
// Rules the model follows where the game's text leaves a choice (the level builder follows the same):
//  - A position without a cell counts as outside the layer: a piston, double piston or rotator facing
//    it fails, a sticky piston passes over it and fails if its own front cell is missing, a belt
//    facing it ends its chain, and it supports nothing. A position outside a smaller layer beneath
//    likewise supports nothing.
//  - A target reports a chest only while the chest stands in the target's own cell when the target's
//    handler runs; the level is complete once every target has reported at least once.
//  - A sticky pull that fails after the plate has gone out retracts the plate and frees the piston;
//    a double piston whose first, second or third cell ahead is outside the layer fails without
//    moving anything.
//  - Objects the level starts with never "entered" their cell, so the belt, hole or target they stand
//    on does not watch them until they leave and come back.
//  - Tapping a double piston's linked back part is the same act as tapping its front part; an
//    unlinked back part does nothing. Hidden objects (a hole's or an elevator's shaft) take no taps.
//
// Exactness of the state. Besides positions and facings, a state keeps, per object, the ordered list
// of mechanisms watching it (watchers are never removed in the game, so an object keeps triggering
// the belts, holes and pull-ups it once entered whenever it comes to rest, wherever it is). Entries
// that can never act again are left out, which does not change any outcome: a target's entry once the
// target has reported or when the object is no chest; a belt's entry when the belt faces no belt and
// cannot turn; an entry equal to the one before it (running the same mechanism twice in a row moves
// nothing the first run did not, as long as no non-solid object can move - levels with movable
// non-solid objects keep every entry).
#pragma once

#include "game/levels/format/LevelDefinition.h"
#include "game/levels/format/SettledObject.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Levels {

// Raised when a level is beyond what the model supports (too many moving objects, a movable belt…).
class ModelLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxMobiles = 48;  // objects that can move or turn
inline constexpr int kMaxWatchers = 23; // watcher entries kept per object
inline constexpr int kMaxTargets = 64;
inline constexpr int kMaxCells = 250; // positions over all layers
inline constexpr std::uint8_t kNoCell = 0xFF;

// A settled state. Objects that can neither move nor turn are part of the model, not of the state.
struct ModelState {
    struct Mobile {
        std::uint8_t Cell = kNoCell; // kNoCell once destroyed (a broken pot)
        std::uint8_t Side = 0;       // 0 Forward, 1 Right, 2 Backward, 3 Left
        std::uint8_t WatcherCount = 0;
        std::array<std::uint8_t, kMaxWatchers> Watchers{}; // mechanism indices, in subscription order
        std::uint32_t Stamp = 0; // orders a cell's list: authored index, or arrival order + 1000
    };
    std::uint64_t Reported = 0; // bit t: target t has reported at least once
    std::uint32_t ArrivalCounter = 0;
    bool Complete = false; // every target has reported
    bool Inexact = false;  // a watcher list overflowed; later outcomes may differ from the game
    std::array<Mobile, kMaxMobiles> Mobiles{};
};

enum class TapResult : std::uint8_t {
    Settled,     // the tap was handled and everything came to rest
    NotTappable, // nothing tappable and shown at that position (or the object is gone)
    Unsettled,   // objects were still moving after the model's time limit (a cycle of lifts and drops)
};

class RulesModel {
public:
    // Builds the model and runs the mechanisms' set-up (layer by layer, in file order).
    // Throws ModelLimitError when the level is beyond the model.
    explicit RulesModel(const LevelDefinition& level);

    const ModelState& InitialState() const { return m_initial; }

    // Tappable objects, as object indices; a linked double piston back part and an unlinked one are
    // left out (the first acts as its front, the second does nothing), destroyed pots too.
    void TapCandidates(const ModelState& state, std::vector<int>& objects) const;
    // Applies a tap on the object and plays it out. The state must be settled. `changed`, when given,
    // tells whether anything moved, turned or broke (a failed act leaves the state as it was).
    TapResult TapObject(ModelState& state, int object, bool* changed = nullptr) const;
    // Taps whatever is tappable at the position (the first such object of the cell's list).
    TapResult Tap(ModelState& state, const TapPosition& position) const;
    // Plays a tap list from `state`; returns how many taps were handled before the first one that
    // was not (equal to taps.size() when all were), and stops there.
    std::size_t Play(ModelState& state, const std::vector<TapPosition>& taps) const;

    bool IsComplete(const ModelState& state) const { return state.Complete; }
    TapPosition PositionOf(const ModelState& state, int object) const;
    std::vector<SettledObject> ListObjects(const ModelState& state) const;

    // Compact, canonical description of what in the state can still matter: equal keys behave alike.
    void AppendKey(const ModelState& state, std::vector<std::uint8_t>& key) const;
    // The same key written to `key`, which must hold MaxKeySize() bytes; returns its length.
    std::size_t WriteKey(const ModelState& state, std::uint8_t* key) const;
    std::size_t MaxKeySize() const;
    // Rebuilds a state from a key (positions, facings that matter, watchers, reported targets).
    void StateFromKey(const std::uint8_t* key, ModelState& state) const;
    // Copies only the part of the state this level uses.
    void CopyState(ModelState& destination, const ModelState& source) const;

    int ObjectCount() const { return static_cast<int>(m_objects.size()); }
    int MobileCount() const { return static_cast<int>(m_mobileObject.size()); }
    int TargetCount() const { return m_targetCount; }
    const std::string& KindOf(int object) const { return m_objects[static_cast<std::size_t>(object)].Kind; }

private:
    struct Object;
    struct Cell;
    struct Mechanism;
    class Simulation;
    friend class Simulation;

    enum class MechanismType : std::uint8_t { Belt, Hole, Pullup, Target };

    struct Object {
        std::string Kind;
        KindCategory Category = KindCategory::PlainBlock;
        bool Solid = true, Movable = true, Rotatable = true;
        bool Chest = false;
        bool Hidden = false;
        bool Tappable = false;
        std::uint8_t Cell = 0;       // fixed objects: their cell; mobile ones: where they start
        std::uint8_t Side = 0;       // starting facing
        std::uint16_t CellOrder = 0; // index in the authored cell list
        int Mobile = -1;             // index into the state's mobile list, -1 when fixed
        int RotateStep = 1;          // rotators: +1 clockwise, -1 anticlockwise
        bool SideMatters = false;    // the facing changes what the object does
    };
    struct Cell {
        bool Exists = false;
        std::uint8_t Layer = 0, Row = 0, Column = 0;
        bool FixedSolid = false;
        bool FixedMovable = false;
        bool HasBelt = false;
        std::uint8_t FixedCount = 0;
        std::uint8_t Below = kNoCell;                       // cell beneath, if any
        std::array<std::array<std::uint8_t, 3>, 4> Ahead{}; // per side, 1 to 3 steps: cell or kNoCell
        std::array<std::vector<std::uint8_t>, 4> Line;      // per side, every position ahead (kNoCell = none)
        std::vector<std::uint8_t> Watchers;                 // mechanisms watching arrivals, in set-up order
        std::vector<int> FixedObjects;                      // in cell-list order
    };
    struct Mechanism {
        MechanismType Type = MechanismType::Belt;
        std::uint8_t Cell = 0;
        std::uint8_t Destination = kNoCell; // hole: landing cell; pull-up: the elevator's front cell
        int Frames = 0;                     // duration of the move it makes
        int Object = -1;                    // belt: the belt object (its facing picks the next cell)
        int Target = -1;                    // target: bit index
        bool Dead = false;                  // can never act (a belt facing no belt, unable to turn)
    };

    // Construction, phase by phase (the constructor runs them in this order).
    void BuildCells(const LevelDefinition& level);
    void LinkNeighbours();
    std::vector<const ObjectDefinition*> ReadObjects(const LevelDefinition& level,
                                                     std::vector<std::vector<int>>& cellLists);
    std::vector<std::vector<int>> SetUpMechanisms(const std::vector<const ObjectDefinition*>& definitions,
                                                  std::vector<std::vector<int>>& cellLists);
    void SplitMobileAndFixed();
    void MarkDeadBelts();
    void CollectTappables(std::vector<std::vector<int>> frontsOfBack);
    void FillInitialState();

    std::uint8_t CellIndex(int layer, int row, int column) const;
    int ObjectSideOf(const ModelState& state, int object) const;
    std::uint8_t CellOf(const ModelState& state, int object) const;

    std::vector<Object> m_objects;
    std::vector<Cell> m_cells;
    std::vector<Mechanism> m_mechanisms;
    std::vector<int> m_layerOffset; // first cell index of each layer
    std::vector<int> m_layerSize;
    std::vector<int> m_mobileObject; // mobile index -> object index
    enum MobileFlag : std::uint8_t {
        kSolid = 1,
        kMovable = 2,
        kRotatable = 4,
        kChest = 8,
        kSideMatters = 16,
    };
    std::vector<std::uint8_t> m_mobileFlags;    // per mobile, the flags above (kept together for speed)
    std::vector<int> m_tappables;               // objects that can be tapped, in object order
    std::vector<std::vector<int>> m_backFronts; // double piston back part -> the fronts it links to
    int m_targetCount = 0;
    std::uint64_t m_allTargets = 0;
    bool m_keepRepeats = false; // a movable non-solid object exists: keep every watcher entry
    int m_reportedBytes = 0;
    ModelState m_initial;
};

} // namespace Tolvane::Scripts::Levels
