// `generate RECIPE --out FILE`: searches for a level that meets a recipe and writes it with its
// shortest solution. The recipe (JSON) gives the island's shape, its blocks and the pieces to place;
// the search places the pieces at random, keeps the candidates that pass the quality gates with a
// shortest solution in the wanted range, then improves the best one piece by piece (moving a piece,
// turning it) towards a longer shortest solution. Every level it writes is proven by the solver.
//
// Recipe fields:
//   "name", "biome"          the level's name and biome
//   "shape"                  the top floor's cells: strings of '#' (cell) and '.' (none)
//   "lower"                  optional shape of a lower floor two layers down (holes, elevators)
//   "ground", "base"         plain block kinds: the top floor's ground, the layer under the ground
//   "lowerGround"            the lower floor's ground (default: base)
//   "wall"                   plain block kind of the walls (immovable blocks), default: base
//   "crate"                  plain block kind of the loose blocks (movable), default: ground
//   "pieces"                 list of { "kind", "count": [min, max], "floor": "top" | "lower" }; kinds are
//                            grid object classes, or "Wall", "Crate", "DoublePiston" (front and back),
//                            "Belt" (a chain of belts, "length": [min, max])
//   "taps"                   [min, max] shortest solution length wanted
//   "maxRandom"              the random tapper's highest completion rate within 50 taps (0..1)
//   "mustTap"                kinds (or the start of their names) the shortest solution must tap
//   "mustVisit"              BeltObject, HoleObject, ElevatorObject: a chest must ride, fall or rise
//                            on the shortest solution's way
//   "tries", "climb", "seed" random candidates, improvement steps, random seed
#include "app/tolvane-levels/CommandSupport.h"
#include "app/tolvane-levels/Commands.h"
#include "game/levels/solver/LevelGates.h"
#include "game/levels/solver/Solver.h"

#include <array>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>

namespace Tolvane::LevelTools {

using namespace Scripts::Levels;

namespace {

// One entry of the recipe's "pieces". A count from Min to Max is drawn anew for each candidate.
// The lengths matter for "Belt" alone.
struct PieceRule {
    std::string Kind;
    int Min = 1;
    int Max = 1;
    // The lower floor is 2 because layer 1 is the ground under the top floor; these numbers are
    // positions in the "layers" list that Write produces.
    int Floor = 0; // layer index: 0 top, 2 lower
    int LengthMin = 2;
    int LengthMax = 3;
};

// A chest's planned journey: the search lays a chain of moves from a start cell and places the
// mechanisms each move needs, then the chest's target where the chain ends.
struct WalkRule {
    std::string Chest = "ChestObject";
    int Floor = 0;
    // Each walk draws its number of moves from Min to Max. One that gets stuck early is still used
    // once it has made Min moves.
    int Min = 2;
    int Max = 4;
    // Each attempt picks one entry at random, so naming a mover twice makes it twice as likely.
    std::vector<std::string> Movers{"PistonObject"};
};

// The parsed recipe, filled by ReadRecipe and then read by the Generator throughout the search.
struct Recipe {
    std::vector<WalkRule> Walks;
    std::string Name;
    std::string Biome;
    std::vector<std::string> Shape;
    std::vector<std::string> Lower;
    std::string Ground, Base, LowerGround, Wall, Crate;
    std::vector<PieceRule> Pieces;
    int MinTaps = 2;
    int MaxTaps = 8;
    double MaxRandom = 0.06;
    // When false, Evaluate skips the random tapper, and Run rates the finished level as the first
    // of a chapter instead of as a level without a place.
    bool RandomGated = true;
    std::vector<std::string> MustTap;   // kind names or their beginnings ("DoublePiston")
    std::vector<std::string> MustVisit; // BeltObject, HoleObject, ElevatorObject: the solution uses it
    int Tries = 2000;
    int Climb = 2000;
    std::uint64_t Seed = 1;
    int Size = 0;
};

struct Piece {
    std::string Kind; // grid object class, or "Wall" / "Crate"
    int Layer = 0;
    int Row = 0;
    int Column = 0;
    // 0 to 3 for Forward, Right, Backward, Left, in the order of SideName. Turning is arithmetic
    // modulo 4: adding 2 gives the opposite side, adding 1 or 3 a quarter turn either way.
    int Side = 0;
    bool Anticlockwise = false;
    int Group = -1; // pieces placed together (a belt chain, a double piston) move together
};

struct Candidate {
    std::vector<Piece> Pieces;
};

// Lies below every score Evaluate computes for a level with a solution, so even a poor solvable
// candidate beats one that failed outright.
constexpr double kFail = -1000.0;

const char* SideName(int side) {
    static const char* kNames[] = {"Forward", "Right", "Backward", "Left"};
    // The mask wraps the index, so 4 reads as Forward again.
    return kNames[side & 3];
}

// Moves the row and column in place by one cell; the result may lie outside the grid, which
// HasCell and Free then refuse.
void Step(int side, int& row, int& column) {
    StepPosition(SideFromIndex(side), 1, row, column);
}

// Searches in two phases driven by Run: RandomCandidate builds layouts from Walk and Place, then
// Mutate alters the best one, with Evaluate scoring both. Evaluate works on the level text from
// Write, so a candidate is judged as the level reader sees it. Every random layout choice comes
// from m_random, so adding or reordering a draw changes what a given seed produces.
class Generator {
public:
    explicit Generator(Recipe recipe) : m_recipe(std::move(recipe)), m_random(m_recipe.Seed) {
        // The grid is a square with one row for each string in "shape". Both floors are indexed up
        // to this size, so each needs as many rows, each at least as many characters long.
        m_size = static_cast<int>(m_recipe.Shape.size());
    }

    bool Run(std::string& text, LevelRating& rating);

private:
    // Layer 0 reads the top shape and any other layer the lower one. Positions off the grid and a
    // missing lower floor count as no cell, so callers may probe neighbours without a range test.
    bool HasCell(int layer, int row, int column) const {
        const std::vector<std::string>& shape = layer == 0 ? m_recipe.Shape : m_recipe.Lower;
        if (row < 0 || column < 0 || row >= m_size || column >= m_size || shape.empty()) {
            return false;
        }
        return shape[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#';
    }
    // A lower floor cell right beneath the upper storey: what stands there cannot be seen.
    bool Covered(int layer, int row, int column) const { return layer == 2 && HasCell(0, row, column); }
    // Both ends are included: Random(0, 3) yields one of four values.
    int Random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    bool Place(Candidate& candidate, const PieceRule& rule, int group);
    bool Walk(Candidate& candidate, const WalkRule& rule, int& group);
    bool Reserved(int layer, int row, int column) const {
        for (const auto& cell : m_reserved) {
            if (cell[0] == layer && cell[1] == row && cell[2] == column) {
                return true;
            }
        }
        return false;
    }
    const Piece* At(const Candidate& candidate, int layer, int row, int column) const {
        for (const Piece& piece : candidate.Pieces) {
            if (piece.Layer == layer && piece.Row == row && piece.Column == column) {
                return &piece;
            }
        }
        return nullptr;
    }
    bool Free(const Candidate& candidate, int layer, int row, int column, int ignoreGroup = -2) const;
    std::optional<Candidate> RandomCandidate();
    std::optional<Candidate> Mutate(const Candidate& candidate);
    std::string Write(const Candidate& candidate, const std::vector<TapPosition>* solution) const;
    // Score of a candidate, or -1 when it fails the recipe; fills the level text and solution.
    double Evaluate(const Candidate& candidate, std::vector<TapPosition>& solution, int runs);

    Recipe m_recipe;
    // Free treats these cells as taken although no piece may stand on them. Without that, a piece
    // placed later could block a stretch the chest has yet to cross.
    std::vector<std::array<int, 3>> m_reserved; // cells a planned journey passes (while placing)
    std::mt19937_64 m_random;
    int m_size = 0;

public:
    // Candidates turned down, by the first test they failed: unreadable, beyond the model, an object
    // unseen, completed by one tap, no solution in range, a wanted kind untapped, random tapping.
    std::array<int, 8> m_rejects{};
};

bool Generator::Free(const Candidate& candidate, int layer, int row, int column, int ignoreGroup) const {
    // A cell is free when the floor exists there, no journey has claimed it, no piece stands on it
    // and no elevator needs it.
    if (!HasCell(layer, row, column) || Reserved(layer, row, column)) {
        return false;
    }
    for (const Piece& piece : candidate.Pieces) {
        if (piece.Group == ignoreGroup && ignoreGroup >= 0) {
            continue;
        }
        if (piece.Layer == layer && piece.Row == row && piece.Column == column) {
            return false;
        }
        // An elevator keeps its front cell and its pull-up cell clear.
        if (piece.Kind == "ElevatorObject") {
            // An elevator on layer 0 blocks the cell one step along its side, on layer 0 and on
            // layer 2 beneath it.
            int r = piece.Row;
            int c = piece.Column;
            Step(piece.Side, r, c);
            if (r == row && c == column && (layer == piece.Layer || layer == piece.Layer + 2)) {
                return false;
            }
        }
    }
    return true;
}

// Tries up to 60 random spots and adds the piece at the first that fits. Returns false with the
// candidate unchanged when none does. All parts of a chain or double piston get the same `group`.
bool Generator::Place(Candidate& candidate, const PieceRule& rule, int group) {
    const int layer = rule.Floor;
    for (int attempt = 0; attempt < 60; ++attempt) {
        const int row = Random(0, m_size - 1);
        const int column = Random(0, m_size - 1);
        const int side = Random(0, 3);
        if (!Free(candidate, layer, row, column)) {
            continue;
        }
        // Crates and walls may stand under the upper storey; the other kinds must stay where the
        // player can see them.
        if (rule.Kind != "Crate" && rule.Kind != "Wall" && Covered(layer, row, column)) {
            continue;
        }
        if (rule.Kind == "DoublePiston") {
            int r = row;
            int c = column;
            // The back half stands one step behind the front one, with the same side: for side 1
            // the step goes along (1 + 2) & 3 = 3.
            Step((side + 2) & 3, r, c);
            if (!Free(candidate, layer, r, c)) {
                continue;
            }
            candidate.Pieces.push_back({"DoublePistonFrontObject", layer, row, column, side, false, group});
            candidate.Pieces.push_back({"DoublePistonBackObject", layer, r, c, side, false, group});
            return true;
        }
        if (rule.Kind == "Belt") {
            const int length = Random(rule.LengthMin, rule.LengthMax);
            std::vector<Piece> chain;
            int r = row;
            int c = column;
            int facing = side;
            bool ok = true;
            // Each further belt is put on the cell the previous one faces, and only then may the
            // direction turn. That order is what makes the chain connected.
            for (int i = 0; i < length && ok; ++i) {
                if (i > 0) {
                    Step(facing, r, c);
                    // One belt in four turns, left or right with equal chance. Adding 1 or 3 is a
                    // quarter turn, so a belt cannot face straight back at the one before it.
                    if (Random(0, 3) == 0) {
                        facing = (facing + (Random(0, 1) == 0 ? 1 : 3)) & 3;
                    }
                }
                bool taken = !Free(candidate, layer, r, c);
                // The chain is not part of the candidate yet, so Free cannot see it; this loop
                // keeps it from crossing itself.
                for (const Piece& belt : chain) {
                    taken = taken || (belt.Row == r && belt.Column == c);
                }
                // The belt is appended even when its cell is taken, but the whole chain is then
                // thrown away and a new spot tried.
                ok = !taken;
                chain.push_back({"BeltObject", layer, r, c, facing, false, group});
            }
            if (!ok) {
                continue;
            }
            // The last belt faces on, off the chain.
            candidate.Pieces.insert(candidate.Pieces.end(), chain.begin(), chain.end());
            return true;
        }
        if (rule.Kind == "HoleObject") {
            // A hole belongs on the top floor with a lower floor cell beneath it for the chest to
            // land on.
            if (layer != 0 || !HasCell(2, row, column)) {
                continue;
            }
        }
        if (rule.Kind == "ElevatorObject") {
            int r = row;
            int c = column;
            Step(side, r, c);
            // The cell in front must be clear on both floors, as Free demands for it from then on.
            if (layer != 0 || !Free(candidate, 0, r, c) || !Free(candidate, 2, r, c)) {
                continue;
            }
        }
        // The turning direction is drawn for each single piece, though Write uses it for a
        // RotatorObject alone.
        candidate.Pieces.push_back({rule.Kind, layer, row, column, side, Random(0, 1) == 1, group});
        return true;
    }
    return false;
}

// Starts from a chest on a random free cell and, move by move, places the mechanism that would
// carry it on, then puts the target where it ends. This makes a solution likely but does not prove
// one, as later pieces and shared pistons can interfere; that is left to the solver. On false the
// candidate is half built and must be dropped.
bool Generator::Walk(Candidate& candidate, const WalkRule& rule, int& group) {
    int layer = rule.Floor;
    int row = 0;
    int column = 0;
    bool found = false;
    for (int attempt = 0; attempt < 40 && !found; ++attempt) {
        row = Random(0, m_size - 1);
        column = Random(0, m_size - 1);
        found = Free(candidate, layer, row, column);
    }
    if (!found) {
        return false;
    }
    // `group` is a reference, so numbers go on from one walk to the next and no two pieces share
    // one by accident.
    candidate.Pieces.push_back({rule.Chest, layer, row, column, 0, false, group++});
    m_reserved.push_back({layer, row, column});
    const int steps = Random(rule.Min, rule.Max);
    // Returns the cell n steps away. Row and column are taken by value, so the chest's position
    // stays as it is while moves are tried out.
    auto ahead = [](int side, int n, int r, int c) {
        StepPosition(SideFromIndex(side), n, r, c);
        return std::array<int, 2>{r, c};
    };
    // A piston facing `side` at the cell, new or already there.
    auto pusher = [&](int l, std::array<int, 2> at, int side, const char* kind) {
        // A mechanism hidden under the upper storey could not be seen by the player, so it is
        // refused before anything else.
        if (Covered(l, at[0], at[1])) {
            return false;
        }
        const Piece* there = At(candidate, l, at[0], at[1]);
        if (there != nullptr) {
            // A mechanism of the same kind and side that stands there already may serve a second
            // move, which makes for denser puzzles. On a cell that a journey passes it is refused.
            return there->Kind == kind && there->Side == side && !Reserved(l, at[0], at[1]);
        }
        return Free(candidate, l, at[0], at[1]);
    };
    auto addPiece = [&](const char* kind, int l, std::array<int, 2> at, int side) {
        // Does nothing when the cell is occupied. After a successful pusher test that means a
        // matching piece is being reused.
        if (At(candidate, l, at[0], at[1]) == nullptr) {
            candidate.Pieces.push_back({kind, l, at[0], at[1], side, false, group++});
        }
    };
    // Past the planned steps while the chest stands where its target could not be seen.
    bool onBelt = false;
    // Up to four extra moves are allowed while the chest is on a belt or under the upper storey,
    // since the target cannot go there. With 3 planned steps the loop may run to a seventh, and it
    // ends as soon as the chest stands well.
    for (int step = 0; step < steps || ((Covered(layer, row, column) || onBelt) && step < steps + 4);
         ++step) {
        bool moved = false;
        onBelt = false;
        // Each attempt draws a mover and a direction and checks all its conditions before placing
        // anything, so a refused attempt leaves the candidate as it was.
        for (int attempt = 0; attempt < 80 && !moved; ++attempt) {
            const std::string& mover =
                rule.Movers[static_cast<std::size_t>(Random(0, static_cast<int>(rule.Movers.size()) - 1))];
            const int d = Random(0, 3);
            // The chest moves along d, so what pushes it stands on the opposite side, one cell
            // behind.
            const auto back = ahead((d + 2) & 3, 1, row, column);
            const auto next = ahead(d, 1, row, column);
            if (mover == "PistonObject") {
                // On the lower floor a journey keeps out from under the upper storey.
                if (!Free(candidate, layer, next[0], next[1]) || !pusher(layer, back, d, "PistonObject") ||
                    Covered(layer, next[0], next[1])) {
                    continue;
                }
                // Placed before row and column change, while the chest's old position still
                // defines the cells around it.
                addPiece("PistonObject", layer, back, d);
                row = next[0];
                column = next[1];
            } else if (mover == "StickyPistonObject") {
                // The piston stands `reach` cells ahead, faces the chest and pulls it to the cell
                // right before itself. With a reach of 3, cells 1 and 2 must be free, the chest
                // ends on cell 2, and cell 1 is reserved as passed.
                const int reach = Random(2, 4);
                bool clear = true;
                for (int n = 1; n < reach && clear; ++n) {
                    const auto cell = ahead(d, n, row, column);
                    clear = Free(candidate, layer, cell[0], cell[1]);
                }
                const auto sticky = ahead(d, reach, row, column);
                const auto pulledTo = ahead(d, reach - 1, row, column);
                if (!clear || !pusher(layer, sticky, (d + 2) & 3, "StickyPistonObject") ||
                    Covered(layer, pulledTo[0], pulledTo[1])) {
                    continue;
                }
                addPiece("StickyPistonObject", layer, sticky, (d + 2) & 3);
                for (int n = 1; n < reach - 1; ++n) {
                    const auto cell = ahead(d, n, row, column);
                    m_reserved.push_back({layer, cell[0], cell[1]});
                }
                const auto end = ahead(d, reach - 1, row, column);
                row = end[0];
                column = end[1];
            } else if (mover == "DoublePiston") {
                // Both halves stand behind the chest, one and two cells back, and the chest
                // travels two cells forward. All four cells must be free, and unlike a piston the
                // pair is not reused.
                const auto back2 = ahead((d + 2) & 3, 2, row, column);
                const auto end = ahead(d, 2, row, column);
                if (!Free(candidate, layer, next[0], next[1]) || !Free(candidate, layer, end[0], end[1]) ||
                    !Free(candidate, layer, back[0], back[1]) ||
                    !Free(candidate, layer, back2[0], back2[1])) {
                    continue;
                }
                const int g = group++;
                candidate.Pieces.push_back({"DoublePistonFrontObject", layer, back[0], back[1], d, false, g});
                candidate.Pieces.push_back(
                    {"DoublePistonBackObject", layer, back2[0], back2[1], d, false, g});
                // The cell jumped over is reserved here; the landing cell is reserved with the
                // other movers' at the end of the attempt.
                m_reserved.push_back({layer, next[0], next[1]});
                row = end[0];
                column = end[1];
            } else if (mover == "BeltObject") {
                // Pushed onto a chain of belts that carries the chest on to its last belt.
                if (!Free(candidate, layer, next[0], next[1]) || !pusher(layer, back, d, "PistonObject") ||
                    Covered(layer, next[0], next[1])) {
                    continue;
                }
                const int length = Random(2, 3);
                // The chain runs straight on or a quarter turn to either side. Adding 4 keeps the
                // sum from going negative: d = 0 with a draw of -1 gives 3.
                const int e = (d + Random(-1, 1) + 4) & 3;
                std::vector<std::array<int, 2>> chain{next};
                bool clear = true;
                for (int n = 1; n < length && clear; ++n) {
                    const auto cell = ahead(e, n, next[0], next[1]);
                    clear = Free(candidate, layer, cell[0], cell[1]) && !Covered(layer, cell[0], cell[1]);
                    chain.push_back(cell);
                }
                // Nothing has been placed up to here, so a blocked chain costs one attempt and no
                // more.
                if (!clear) {
                    continue;
                }
                addPiece("PistonObject", layer, back, d);
                const int g = group++;
                for (std::size_t n = 0; n < chain.size(); ++n) {
                    // Each belt faces the next; the last one faces off the chain.
                    const int facing = n + 1 < chain.size() ? e : (e + (Random(0, 1) == 0 ? 1 : 3)) & 3;
                    candidate.Pieces.push_back(
                        {"BeltObject", layer, chain[n][0], chain[n][1], facing, false, g});
                    m_reserved.push_back({layer, chain[n][0], chain[n][1]});
                }
                // Keeps the journey going past its planned steps, because a target cannot share a
                // cell with the last belt.
                onBelt = true;
                row = chain.back()[0];
                column = chain.back()[1];
                m_reserved.push_back({layer, row, column});
                // The chain has reserved its own cells, so the shared reservation below is
                // skipped; setting `moved` ends the attempts.
                moved = true;
                continue;
            } else if (mover == "HoleObject") {
                // Works from the top floor alone. The cell must be free on both floors, since the
                // hole takes the upper one and the chest lands on the lower.
                if (layer != 0 || !Free(candidate, 0, next[0], next[1]) ||
                    !Free(candidate, 2, next[0], next[1]) || !pusher(0, back, d, "PistonObject")) {
                    continue;
                }
                addPiece("PistonObject", 0, back, d);
                candidate.Pieces.push_back({"HoleObject", 0, next[0], next[1], 0, false, group++});
                m_reserved.push_back({0, next[0], next[1]});
                // Row and column are those of the hole; the fall changes just the layer, and the
                // next move is planned on the lower floor.
                layer = 2;
                row = next[0];
                column = next[1];
            } else if (mover == "ElevatorObject") {
                // The side the elevator faces, drawn apart from d, the direction in which the
                // chest is pushed into the cell before it.
                const int e = Random(0, 3);
                const auto elevator = ahead((e + 2) & 3, 1, next[0], next[1]);
                // The chest is pushed on the lower floor to `next` and rises to the same cell on
                // the top floor, where the elevator stands beside it. Both cells are tested before
                // the elevator is added, because from then on Free refuses them.
                if (layer != 2 || !Free(candidate, 2, next[0], next[1]) ||
                    !Free(candidate, 0, next[0], next[1]) || !pusher(2, back, d, "PistonObject") ||
                    !Free(candidate, 0, elevator[0], elevator[1])) {
                    continue;
                }
                addPiece("PistonObject", 2, back, d);
                candidate.Pieces.push_back(
                    {"ElevatorObject", 0, elevator[0], elevator[1], e, false, group++});
                m_reserved.push_back({2, next[0], next[1]});
                layer = 0;
                row = next[0];
                column = next[1];
            } else {
                // A name that matches no mover uses up an attempt; if the recipe lists no other,
                // the step fails after 80 tries.
                continue;
            }
            // Keeps later pieces off the cell where the chest now stands.
            m_reserved.push_back({layer, row, column});
            moved = true;
        }
        if (!moved) {
            // A journey cut short still makes a level when it is long enough.
            if (step < rule.Min) {
                // `step` equals the moves already made: with a minimum of 2, getting stuck at step
                // 1 means a single move and the walk is refused.
                return false;
            }
            break;
        }
    }
    // The extra moves may run out, or the walk may break off, with the chest still in a place
    // unfit for a target.
    if (Covered(layer, row, column) || onBelt) {
        return false;
    }
    candidate.Pieces.push_back({"TargetObject", layer, row, column, 0, false, group++});
    return true;
}

// Walks go first, while the floor is empty, because they need connected room; the recipe's other
// pieces fill what is left. One failure gives up the whole layout, and Run goes on to its next
// try.
std::optional<Candidate> Generator::RandomCandidate() {
    Candidate candidate;
    int group = 0;
    m_reserved.clear();
    for (const WalkRule& walk : m_recipe.Walks) {
        if (!Walk(candidate, walk, group)) {
            // Slot 6 is printed as "no journey". A piece that finds no room is not counted
            // anywhere.
            ++m_rejects[6];
            return std::nullopt;
        }
    }
    for (const PieceRule& rule : m_recipe.Pieces) {
        const int count = Random(rule.Min, rule.Max);
        for (int i = 0; i < count; ++i) {
            if (!Place(candidate, rule, group++)) {
                return std::nullopt;
            }
        }
    }
    // Reservations matter only while placing. Left in, they would keep Mutate from moving pieces
    // onto the old journey's cells.
    m_reserved.clear();
    return candidate;
}

// Works on a copy and returns nullopt when the drawn change is not possible; Run then spends that
// climb step without scoring.
std::optional<Candidate> Generator::Mutate(const Candidate& source) {
    Candidate candidate = source;
    if (candidate.Pieces.empty()) {
        return std::nullopt;
    }
    const int index = Random(0, static_cast<int>(candidate.Pieces.size()) - 1);
    const int group = candidate.Pieces[static_cast<std::size_t>(index)].Group;
    // One change in three is a turn, the other two are moves.
    const int what = Random(0, 2);
    if (what == 0) {
        // Turn a single piece (chains and double pistons keep their shape).
        int members = 0;
        for (const Piece& piece : candidate.Pieces) {
            members += piece.Group == group ? 1 : 0;
        }
        if (members > 1) {
            return std::nullopt;
        }
        Piece& piece = candidate.Pieces[static_cast<std::size_t>(index)];
        // Adding 1 to 3 can never give back the old side, so the piece does turn.
        piece.Side = (piece.Side + Random(1, 3)) & 3;
        piece.Anticlockwise = Random(0, 1) == 1;
        if (piece.Kind == "ElevatorObject") {
            int r = piece.Row;
            int c = piece.Column;
            Step(piece.Side, r, c);
            // The elevator itself is taken out first. Otherwise Free would find the cell before it
            // blocked by the very elevator being tested.
            Candidate others = candidate;
            others.Pieces.erase(others.Pieces.begin() + index);
            if (!Free(others, 0, r, c) || !Free(others, 2, r, c)) {
                return std::nullopt;
            }
        }
        return candidate;
    }
    // Move the piece's whole group by a small offset, keeping its shape.
    const int dr = Random(-2, 2);
    const int dc = Random(-2, 2);
    // A zero offset would only score the same layout again.
    if (dr == 0 && dc == 0) {
        return std::nullopt;
    }
    // Splitting off the moving group lets it land on cells it occupied itself, as when a belt
    // chain shifts by one cell along its own line.
    Candidate others;
    std::vector<Piece> moved;
    for (const Piece& piece : candidate.Pieces) {
        if (piece.Group == group) {
            Piece shifted = piece;
            shifted.Row += dr;
            shifted.Column += dc;
            moved.push_back(shifted);
        } else {
            others.Pieces.push_back(piece);
        }
    }
    for (const Piece& piece : moved) {
        if (!Free(others, piece.Layer, piece.Row, piece.Column)) {
            return std::nullopt;
        }
        // Free looks at the hole's own floor; the cell to fall onto has to be checked separately.
        if (piece.Kind == "HoleObject" && !HasCell(2, piece.Row, piece.Column)) {
            return std::nullopt;
        }
        if (piece.Kind == "ElevatorObject") {
            int r = piece.Row;
            int c = piece.Column;
            Step(piece.Side, r, c);
            if (!Free(others, 0, r, c) || !Free(others, 2, r, c)) {
                return std::nullopt;
            }
        }
    }
    for (const Piece& piece : moved) {
        // A moved piece must not land where an elevator keeps its cells clear.
        others.Pieces.push_back(piece);
    }
    // Checks the joined list, covering elevators that stayed as well as those that moved: no piece
    // on layer 0 or 2 may stand in the cell an elevator faces.
    for (const Piece& piece : others.Pieces) {
        if (piece.Kind == "ElevatorObject") {
            int r = piece.Row;
            int c = piece.Column;
            Step(piece.Side, r, c);
            for (const Piece& other : others.Pieces) {
                if (other.Row == r && other.Column == c && (other.Layer == 0 || other.Layer == 2)) {
                    return std::nullopt;
                }
            }
        }
    }
    return others;
}

// Builds the level's JSON by hand. The order of the layers gives them their numbers: top floor
// objects 0, ground 1, lower floor objects 2, its ground 3. Evaluate calls it without a solution,
// Run with one for the final text.
std::string Generator::Write(const Candidate& candidate, const std::vector<TapPosition>* solution) const {
    auto cells = [](const std::vector<std::string>& shape) {
        std::string text = "[";
        for (std::size_t i = 0; i < shape.size(); ++i) {
            text += (i == 0 ? "\"" : ",\"") + shape[i] + "\"";
        }
        return text + "]";
    };
    // Shrinks a shape by one cell all round: a cell stays when it and its four neighbours exist. A
    // full 3 by 3 square keeps just its centre, which gives the island a narrower underside.
    auto inner = [this](const std::vector<std::string>& shape) {
        std::vector<std::string> result = shape;
        for (int r = 0; r < m_size; ++r) {
            for (int c = 0; c < m_size; ++c) {
                auto has = [&](int rr, int cc) {
                    return rr >= 0 && cc >= 0 && rr < m_size && cc < m_size &&
                           shape[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] == '#';
                };
                const bool keep =
                    has(r, c) && has(r - 1, c) && has(r + 1, c) && has(r, c - 1) && has(r, c + 1);
                // Written to the copy while `has` reads the original; changing one shape in place
                // would let each removed cell remove its neighbours too.
                result[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = keep ? '#' : '.';
            }
        }
        return result;
    };
    auto objects = [&](int layer) {
        std::vector<const Piece*> list;
        for (const Piece& piece : candidate.Pieces) {
            if (piece.Layer == layer) {
                list.push_back(&piece);
            }
        }
        // Lists pieces by row, then column. The stable sort keeps the order of placing for two on
        // the same cell.
        std::stable_sort(list.begin(), list.end(), [](const Piece* a, const Piece* b) {
            return a->Row != b->Row ? a->Row < b->Row : a->Column < b->Column;
        });
        std::string text;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Piece& piece = *list[i];
            std::string kind = piece.Kind;
            std::string extra;
            // "Wall" and "Crate" are the recipe's own words. They are replaced by the block kinds
            // it chose, and the movable flag tells the two apart even when both use the same
            // block.
            if (kind == "Wall") {
                kind = m_recipe.Wall;
                extra = ", \"movable\": false";
            } else if (kind == "Crate") {
                kind = m_recipe.Crate;
            }
            // Tested after the replacement above. A side given to a kind outside this list, as
            // Mutate may do, does not reach the text.
            const bool faces = kind == "PistonObject" || kind == "StickyPistonObject" ||
                               kind == "DoublePistonFrontObject" || kind == "DoublePistonBackObject" ||
                               kind == "RotatorObject" || kind == "BeltObject" || kind == "ElevatorObject";
            text += std::string(i == 0 ? "" : ",\n") + "        { \"kind\": \"" + kind +
                    "\", \"row\": " + std::to_string(piece.Row) +
                    ", \"column\": " + std::to_string(piece.Column);
            // Forward is left out, so the reader must take a missing side as Forward.
            if (faces && piece.Side != 0) {
                text += std::string(", \"side\": \"") + SideName(piece.Side) + "\"";
            }
            if (kind == "RotatorObject" && piece.Anticlockwise) {
                text += ", \"direction\": \"Anticlockwise\"";
            }
            text += extra + " }";
        }
        return text;
    };
    std::ostringstream out;
    out << "{ \"format\": 1, \"name\": " << JsonString(m_recipe.Name) << ", \"biome\": \"" << m_recipe.Biome
        << "\",\n  \"layers\": [\n";
    const std::string size = std::to_string(m_size);
    // Ends with a comma because a ground layer follows each layer of objects. An empty list leaves
    // out the "objects" field.
    auto layerWithObjects = [&](int layer, const std::vector<std::string>& shape) {
        const std::string list = objects(layer);
        out << "    { \"size\": " << size << ", \"cells\": " << cells(shape);
        if (!list.empty()) {
            out << ",\n      \"objects\": [\n" << list << " ]";
        }
        out << " },\n";
    };
    layerWithObjects(0, m_recipe.Shape);
    // The ground has the same shape as the floor above it, so every cell of the floor has a block
    // beneath.
    out << "    { \"size\": " << size << ", \"cells\": " << cells(m_recipe.Shape) << ", \"fill\": \""
        << m_recipe.Ground << "\" }";
    if (!m_recipe.Lower.empty()) {
        out << ",\n";
        layerWithObjects(2, m_recipe.Lower);
        out << "    { \"size\": " << size << ", \"cells\": " << cells(m_recipe.Lower) << ", \"fill\": \""
            << m_recipe.LowerGround << "\" }";
        const std::vector<std::string> under = inner(m_recipe.Lower);
        // A narrow island has no inner cells at all; the base layer is then left out instead of
        // being written empty.
        if (std::any_of(under.begin(), under.end(),
                        [](const std::string& s) { return s.find('#') != s.npos; })) {
            out << ",\n    { \"size\": " << size << ", \"cells\": " << cells(under) << ", \"fill\": \""
                << m_recipe.Base << "\" }";
        }
    } else {
        const std::vector<std::string> under = inner(m_recipe.Shape);
        if (std::any_of(under.begin(), under.end(),
                        [](const std::string& s) { return s.find('#') != s.npos; })) {
            out << ",\n    { \"size\": " << size << ", \"cells\": " << cells(under) << ", \"fill\": \""
                << m_recipe.Base << "\" }";
        }
    }
    out << "\n  ]";
    if (solution != nullptr) {
        out << ",\n  \"solution\": [";
        for (std::size_t i = 0; i < solution->size(); ++i) {
            out << (i == 0 ? "\"" : ", \"") << ToString((*solution)[i]) << "\"";
        }
        out << "]";
    }
    out << "\n}\n";
    return out.str();
}

// Higher is better, in bands: kFail for a failed test, about -100 for a solution that is too short
// or not clean, about -50 for a level too easy for the random tapper, and above zero when the
// recipe is met. `solution` is written in that last case only. The tests run before the solver
// spare it layouts that could not be used.
double Generator::Evaluate(const Candidate& candidate, std::vector<TapPosition>& solution, int runs) {
    const std::string text = Write(candidate, nullptr);
    LevelReadResult read = ParseLevel(text, m_recipe.Name);
    // A warning also turns the candidate down, so that the written level reads without any.
    if (!read.Level || !read.Warnings.empty()) {
        ++m_rejects[0];
        return kFail;
    }
    std::unique_ptr<RulesModel> model;
    try {
        model = std::make_unique<RulesModel>(*read.Level);
    } catch (const ModelLimitError&) {
        ++m_rejects[1];
        return kFail;
    }
    const VisibilityReport seen = CheckVisibility(*read.Level, *model, ShippedGateOptions().CameraRun);
    // Every object must be seen, and the target must lie in the starting view.
    if (!seen.AllSeen || !seen.TargetInStartingView) {
        ++m_rejects[2];
        return kFail;
    }
    std::vector<int> candidates;
    model->TapCandidates(model->InitialState(), candidates);
    // Tries each tap open at the start on a fresh initial state. One that does not settle, or that
    // completes the level at once, rules the layout out.
    for (int tap : candidates) {
        ModelState state = model->InitialState();
        if (model->TapObject(state, tap) != TapResult::Settled || state.Complete) {
            ++m_rejects[3];
            return kFail;
        }
    }
    SolveOptions options;
    // The recipe's upper bound is also the search depth, so a level whose shortest solution is
    // longer counts as unsolved.
    options.MaxTaps = m_recipe.MaxTaps;
    // Bounds the work spent on one candidate, as thousands of them are scored in a run.
    options.MaxStates = 600'000;
    const SolveResult solved = Solve(*model, options);
    if (!solved.Solvable || solved.Unsettled > 0 || solved.Inexact > 0 ||
        static_cast<int>(solved.Taps.size()) < m_recipe.MinTaps) {
        if (!solved.Solvable) {
            ++m_rejects[7];
            return kFail;
        }
        // A solvable level with a flaw still gets a graded score: one tap gives -99, two give -98.
        // The climb can therefore work its way up from it.
        return static_cast<double>(solved.Taps.size()) - 100.0;
    }
    if (!m_recipe.MustTap.empty() || !m_recipe.MustVisit.empty()) {
        // Replay the solution: which kinds it taps, and what the chests pass on their way.
        std::set<std::string> tapped;
        std::set<std::string> visited;
        ModelState state = model->InitialState();
        std::vector<SettledObject> before = model->ListObjects(state);
        for (const TapPosition& tap : solved.Taps) {
            // The tapped object is looked up in the list from before the tap, because the tap may
            // move it away from that position.
            for (const SettledObject& object : before) {
                if (object.Layer == tap.Layer && object.Row == tap.Row && object.Column == tap.Column) {
                    tapped.insert(object.Kind);
                }
            }
            model->Tap(state, tap);
            std::vector<SettledObject> after = model->ListObjects(state);
            for (const SettledObject& chest : after) {
                if (chest.Kind != "ChestObject" && chest.Kind != "TargetChestObject") {
                    continue;
                }
                // Whatever shares the chest's cell once things have settled counts as visited, a
                // belt for example. Cells passed during a single tap are not seen here.
                for (const SettledObject& other : after) {
                    if (other.Layer == chest.Layer && other.Row == chest.Row &&
                        other.Column == chest.Column) {
                        visited.insert(other.Kind);
                    }
                }
            }
            // A chest that changed floors fell through a hole or rode an elevator.
            std::vector<int> layersBefore;
            std::vector<int> layersAfter;
            for (const SettledObject& o : before) {
                if (o.Kind == "ChestObject" || o.Kind == "TargetChestObject") {
                    layersBefore.push_back(o.Layer);
                }
            }
            for (const SettledObject& o : after) {
                if (o.Kind == "ChestObject" || o.Kind == "TargetChestObject") {
                    layersAfter.push_back(o.Layer);
                }
            }
            // Sorted so that the comparison does not depend on the order in which the model lists
            // the chests.
            std::sort(layersBefore.begin(), layersBefore.end());
            std::sort(layersAfter.begin(), layersAfter.end());
            if (layersBefore != layersAfter) {
                // Larger layer numbers are lower down, so a rising sum means a fall: a chest going
                // from layer 0 to 2 raises the sum by 2 and counts as a hole. A fall and a rise
                // within one tap leave the sorted lists equal and record nothing.
                int sumBefore = 0;
                int sumAfter = 0;
                for (int l : layersBefore) {
                    sumBefore += l;
                }
                for (int l : layersAfter) {
                    sumAfter += l;
                }
                visited.insert(sumAfter > sumBefore ? "HoleObject" : "ElevatorObject");
            }
            before = std::move(after);
        }
        for (const std::string& kind : m_recipe.MustTap) {
            bool found = false;
            for (const std::string& name : tapped) {
                // Compares the beginning of the name, so "DoublePiston" accepts
                // DoublePistonFrontObject.
                found = found || name.rfind(kind, 0) == 0;
            }
            if (!found) {
                ++m_rejects[4];
                return kFail;
            }
        }
        for (const std::string& kind : m_recipe.MustVisit) {
            // Unlike the tapped kinds, these need the full name.
            if (visited.count(kind) == 0) {
                ++m_rejects[4];
                return kFail;
            }
        }
    }
    double rate = 0.0;
    if (m_recipe.RandomGated) {
        // Each candidate gets the same budget of 50 taps and the same last argument, so rates can
        // be compared between layouts.
        const RandomPlayResult random = RandomPlay(*model, runs, 50, 0x5EEDULL);
        rate = static_cast<double>(random.Solved) / random.Runs;
        if (rate > m_recipe.MaxRandom) {
            // Not yet: a lower rate is closer.
            ++m_rejects[5];
            // A solution of 5 taps with a rate of 0.3 scores 5 - 50 - 6 = -51: below any accepted
            // level, but rising as the rate falls.
            return static_cast<double>(solved.Taps.size()) - 50.0 - 20.0 * rate;
        }
    }
    solution = solved.Taps;
    // Length dominates: the random term adds at most 0.5 and each piece costs 0.01, which favours
    // the less cluttered of two equal levels. Six taps, a rate of 0.02 and 12 pieces give 6 + 0.49
    // - 0.12 = 6.37.
    return static_cast<double>(solved.Taps.size()) + 0.5 * (1.0 - rate) -
           0.01 * static_cast<double>(candidate.Pieces.size());
}

// Returns false when no candidate met the recipe. The outputs are for use after true only, since
// `text` may already be set when the final reading fails.
bool Generator::Run(std::string& text, LevelRating& rating) {
    std::optional<Candidate> best;
    double bestScore = kFail;
    std::vector<TapPosition> bestSolution;
    std::vector<TapPosition> solution;
    for (int i = 0; i < m_recipe.Tries; ++i) {
        std::optional<Candidate> candidate = RandomCandidate();
        if (!candidate) {
            continue;
        }
        const double score = Evaluate(*candidate, solution, 200);
        // A strict comparison, so the first of several equal candidates is kept.
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
            // Copied along with the score; for a score below zero it holds nothing of use, and the
            // test before writing rejects such a result.
            bestSolution = solution;
            std::cerr << "try " << i << ": " << bestScore << "\n";
        }
    }
    if (!best || bestScore <= kFail) {
        return false;
    }
    // Improve the best candidate: keep a change that scores at least as well.
    Candidate current = *best;
    double currentScore = bestScore;
    for (int i = 0; i < m_recipe.Climb; ++i) {
        std::optional<Candidate> next = Mutate(current);
        if (!next) {
            continue;
        }
        const double score = Evaluate(*next, solution, 200);
        // Accepting equal scores lets the climb wander across layouts of the same worth and reach
        // improvements that no single change gives. The current score never goes down.
        if (score >= currentScore && score > kFail) {
            current = *next;
            // The small tolerance keeps rounding differences from being logged as progress.
            if (score > currentScore + 1e-9) {
                std::cerr << "climb " << i << ": " << score << "\n";
            }
            currentScore = score;
            if (score > bestScore) {
                best = current;
                bestScore = score;
                bestSolution = solution;
            }
        }
    }
    std::cerr << "best score " << bestScore << "\n";
    // Every negative band means a recipe test was failed, so there is nothing fit to write.
    if (bestScore < 0.0) {
        return false;
    }
    text = Write(*best, &bestSolution);
    // The final text, now with its solution, is read again, so the rating describes exactly what
    // will be written to the file.
    LevelReadResult read = ParseLevel(text, m_recipe.Name);
    if (!read.Level) {
        return false;
    }
    RulesModel model(*read.Level);
    // -1 rates the level as one without a place in a chapter. 0 rates it as a chapter's first
    // level, for recipes that switch the random test off.
    rating = RateLevel(*read.Level, model, m_recipe.RandomGated ? -1 : 0, ShippedGateOptions());
    return true;
}

// Fields fetched with `at` are required and throw when missing; those fetched with `value` fall
// back to a default. Nothing is caught here, so a bad recipe reaches the caller as an exception.
Recipe ReadRecipe(const std::string& file) {
    std::ifstream in(file);
    nlohmann::json json = nlohmann::json::parse(in);
    Recipe recipe;
    recipe.Name = json.at("name");
    recipe.Biome = json.at("biome");
    recipe.Shape = json.at("shape").get<std::vector<std::string>>();
    if (json.contains("lower")) {
        recipe.Lower = json.at("lower").get<std::vector<std::string>>();
    }
    recipe.Ground = json.at("ground");
    recipe.Base = json.at("base");
    // These defaults copy Base and Ground, which must have been read by now.
    recipe.LowerGround = json.value("lowerGround", recipe.Base);
    recipe.Wall = json.value("wall", recipe.Base);
    recipe.Crate = json.value("crate", recipe.Ground);
    for (const auto& entry : json.value("walks", nlohmann::json::array())) {
        WalkRule walk;
        walk.Chest = entry.value("chest", std::string("ChestObject"));
        // Any text other than "lower" means the top floor.
        walk.Floor = entry.value("floor", std::string("top")) == "lower" ? 2 : 0;
        // Ranges are two-element lists; a shorter one throws from `at`.
        auto steps = entry.value("steps", std::vector<int>{2, 4});
        walk.Min = steps.at(0);
        walk.Max = steps.at(1);
        walk.Movers = entry.value("movers", std::vector<std::string>{"PistonObject"});
        recipe.Walks.push_back(walk);
    }
    for (const auto& entry : json.value("pieces", nlohmann::json::array())) {
        PieceRule rule;
        rule.Kind = entry.at("kind");
        auto count = entry.value("count", std::vector<int>{1, 1});
        rule.Min = count.at(0);
        rule.Max = count.at(1);
        rule.Floor = entry.value("floor", std::string("top")) == "lower" ? 2 : 0;
        auto length = entry.value("length", std::vector<int>{2, 3});
        rule.LengthMin = length.at(0);
        rule.LengthMax = length.at(1);
        recipe.Pieces.push_back(rule);
    }
    // The upper bound does double duty: it is the wanted maximum and the solver's search depth in
    // Evaluate.
    auto taps = json.value("taps", std::vector<int>{2, 8});
    recipe.MinTaps = taps.at(0);
    recipe.MaxTaps = taps.at(1);
    recipe.MaxRandom = json.value("maxRandom", 0.06);
    recipe.RandomGated = json.value("randomGated", true);
    recipe.MustTap = json.value("mustTap", std::vector<std::string>{});
    recipe.MustVisit = json.value("mustVisit", std::vector<std::string>{});
    recipe.Tries = json.value("tries", 2000);
    recipe.Climb = json.value("climb", 2000);
    recipe.Seed = json.value("seed", 1ULL);
    return recipe;
}

} // namespace

void AddGenerateCommand(CLI::App& app, CommandContext& context) {
    CLI::App* command = app.add_subcommand(
        "generate", "Search for a level that meets a recipe and write it with its solution");
    // Shared pointers keep the option values alive until the callback runs, which is after this
    // function has returned.
    auto recipe = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    command->add_option("recipe", *recipe, "Recipe file (JSON)")->required();
    command->add_option("--out", *out, "Level file to write")->required();
    command->callback([&context, recipe, out]() {
        Generator generator(ReadRecipe(*recipe));
        std::string text;
        LevelRating rating;
        const bool found = generator.Run(text, rating);
        // Printed for failed searches too, since the counts show which test a recipe trips over.
        // It goes to stderr and leaves stdout to the result.
        std::cerr << "turned down: unreadable " << generator.m_rejects[0] << ", beyond the model "
                  << generator.m_rejects[1] << ", unseen " << generator.m_rejects[2] << ", one tap "
                  << generator.m_rejects[3] << ", untapped kind " << generator.m_rejects[4] << ", random "
                  << generator.m_rejects[5] << ", no journey " << generator.m_rejects[6] << ", unsolved "
                  << generator.m_rejects[7] << "\n";
        if (!found) {
            std::cerr << "error: no level meets the recipe\n";
            context.ExitCode = 1;
            return;
        }
        // Opened only after a successful search, so a failed one leaves an existing file as it
        // was. Binary mode keeps the line ends the same on every platform.
        std::ofstream file(*out, std::ios::binary | std::ios::trunc);
        file << text;
        std::cout << *out << ": taps " << rating.MinimalTaps << ", states " << rating.ReachableStates
                  << ", tappable " << rating.Tappables << ", random@50 " << 100.0 * rating.RandomRate << "%"
                  << (rating.Passes() ? ", gates pass" : ", GATES FAIL") << "\n";
        for (const std::string& problem : rating.Problems) {
            std::cout << "    " << problem << "\n";
        }
        // The level is written even when a gate fails; the exit code and the listed problems tell
        // of it.
        context.ExitCode = rating.Passes() ? 0 : 1;
    });
}

} // namespace Tolvane::LevelTools
