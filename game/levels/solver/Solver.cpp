/*
 * Searches outward from the initial state with one node list that serves both as the visited set
 * and as the breadth-first queue: Insert appends unseen keys, and the loop in Solve walks the same
 * list by index. A node is rebuilt from its key, its tap candidates are played on a copy, and the
 * outcome goes back into the table with its parent and tap. The solution is then read back along
 * the parents and replayed. RandomPlay needs no table and plays straight on one state.
 */
#include "game/levels/solver/Solver.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <random>

namespace Tolvane::Scripts::Levels {

namespace {

// Both kinds of step, the shift-xor and the product with an odd constant, can be undone, so
// different inputs give different outputs. StateTable takes its slot from the low bits and its tag
// from the high ones, so both ends have to be well mixed.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

__extension__ typedef unsigned __int128 Wide;

// 64 x 64 -> 128-bit multiply folded to 64 bits: a fast, well-mixing step.
std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
    Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

std::uint64_t HashBytes(const std::uint8_t* data, std::size_t size) {
    // The size goes into the seed because the tail is padded with zeros; otherwise a short key and
    // the same key with a zero byte added could hash alike.
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ size;
    while (size >= 16) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, data, 8);
        std::memcpy(&b, data + 8, 8);
        h = Fold(a ^ 0xA0761D6478BD642FULL, b ^ h);
        data += 16;
        size -= 16;
    }
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    // At most 15 bytes are left here. With 13, a takes 8 and b the other 5; with 5, a takes them
    // all and b stays zero.
    if (size > 8) {
        std::memcpy(&a, data, 8);
        std::memcpy(&b, data + 8, size - 8);
    } else {
        std::memcpy(&a, data, size);
    }
    h = Fold(a ^ 0xE7037ED1A0B428DBULL, b ^ h);
    return Mix(h);
}

// Distinct settled states in discovery (breadth-first) order, their keys in one arena. Each slot of
// the open-addressing table holds the upper half of the key's hash and the node index + 1, so most
// probes are settled without touching a node or its key.
class StateTable {
public:
    // The narrow fields set limits: a key of at most 65,535 bytes, a depth of at most 65,535, and
    // an arena whose offsets fit in 32 bits.
    struct Node {
        std::uint32_t KeyOffset;
        std::uint16_t KeyLength;
        std::uint16_t Depth;
        std::uint32_t Parent;
        std::int32_t Tap;    // tapped object that led here from the parent
        std::uint64_t Paths; // number of shortest tap sequences reaching this state
    };

    // The slot count must stay a power of two, since probing wraps with a bit mask. Zero marks an
    // empty slot, which no entry can equal because it stores index + 1.
    StateTable() { m_slots.assign(1u << 16, 0); }

    // Returns the node index and whether the key was new.
    std::pair<std::uint32_t, bool> Insert(const std::uint8_t* key, std::size_t size, std::uint32_t parent,
                                          int tap, int depth) {
        std::uint64_t hash = HashBytes(key, size);
        auto tag = static_cast<std::uint32_t>(hash >> 32);
        std::size_t mask = m_slots.size() - 1;
        std::size_t slot = static_cast<std::size_t>(hash) & mask;
        // Linear probing; it ends because at least half the slots are empty. A match returns the
        // node untouched, so it keeps the parent, tap and depth of its first discovery, which in
        // breadth-first order is a shortest route.
        while (m_slots[slot] != 0) {
            std::uint64_t entry = m_slots[slot];
            if (static_cast<std::uint32_t>(entry >> 32) == tag) {
                auto index = static_cast<std::uint32_t>(entry) - 1;
                const Node& node = m_nodes[index];
                if (node.KeyLength == size && std::memcmp(m_arena.data() + node.KeyOffset, key, size) == 0) {
                    return {index, false};
                }
            }
            slot = (slot + 1) & mask;
        }
        auto index = static_cast<std::uint32_t>(m_nodes.size());
        m_nodes.push_back({static_cast<std::uint32_t>(m_arena.size()), static_cast<std::uint16_t>(size),
                           static_cast<std::uint16_t>(depth), parent, tap, 0});
        // The key must not point into m_arena, as a vector cannot insert a range of its own
        // elements.
        m_arena.insert(m_arena.end(), key, key + size);
        m_hashes.push_back(hash);
        m_slots[slot] = (static_cast<std::uint64_t>(tag) << 32) | (index + 1);
        // Keeps the table at most half full: the 32,769th node in 65,536 slots doubles it to
        // 131,072.
        if (m_nodes.size() * 2 > m_slots.size()) {
            Grow();
        }
        return {index, true};
    }

    std::size_t Size() const { return m_nodes.size(); }
    // The reference, like the pointer from Key, is good only until the next Insert, which may
    // reallocate the storage.
    Node& At(std::size_t index) { return m_nodes[index]; }
    const std::uint8_t* Key(std::size_t index) const { return m_arena.data() + m_nodes[index].KeyOffset; }

private:
    // The stored keys are all distinct, so entries are placed without comparing them. The slot
    // needs the low hash bits, which an entry does not hold, hence the lookup in m_hashes.
    void Grow() {
        std::vector<std::uint64_t> slots(m_slots.size() * 2, 0);
        std::size_t mask = slots.size() - 1;
        for (std::uint64_t entry : m_slots) {
            if (entry == 0) {
                continue;
            }
            auto index = static_cast<std::uint32_t>(entry) - 1;
            std::size_t slot = static_cast<std::size_t>(m_hashes[index]) & mask;
            while (slots[slot] != 0) {
                slot = (slot + 1) & mask;
            }
            slots[slot] = entry;
        }
        m_slots.swap(slots);
    }

    std::vector<Node> m_nodes;
    std::vector<std::uint8_t> m_arena;
    std::vector<std::uint64_t> m_hashes; // per node, to regrow the table without rehashing keys
    std::vector<std::uint64_t> m_slots;
};

} // namespace

SolveResult Solve(const RulesModel& model, const SolveOptions& options) {
    auto started = std::chrono::steady_clock::now();
    SolveResult result;
    StateTable table;
    std::vector<std::uint8_t> key(model.MaxKeySize());
    table.Insert(key.data(), model.WriteKey(model.InitialState(), key.data()), 0, -1, 0);
    table.At(0).Paths = 1;
    result.StatesPerDepth.push_back(1);

    // Both start as whole copies, because CopyState later refreshes only the part of the state
    // this level uses.
    auto base = std::make_unique<ModelState>();
    auto work = std::make_unique<ModelState>();
    *base = model.InitialState();
    *work = model.InitialState();
    std::vector<int> taps;
    std::int64_t goal = -1;
    int goalDepth = -1;
    bool stopped = false;

    for (std::size_t i = 0; i < table.Size() && !stopped; ++i) {
        const int depth = table.At(i).Depth;
        // Depths never decrease along the list, so the first node too deep ends the search. With a
        // goal at depth 3, the remaining depth 2 nodes are still expanded, which completes the
        // path counts of depth 3.
        if (depth >= options.MaxTaps || (!options.ExploreAll && goalDepth >= 0 && depth >= goalDepth)) {
            break;
        }
        model.StateFromKey(table.Key(i), *base);
        if (options.ExploreAll && base->Complete) {
            continue;
        }
        model.TapCandidates(*base, taps);
        for (int tap : taps) {
            model.CopyState(*work, *base);
            bool changed = false;
            TapResult outcome = model.TapObject(*work, tap, &changed);
            ++result.Transitions;
            if (outcome != TapResult::Settled) {
                ++result.Unsettled;
                continue;
            }
            if (!changed) {
                continue; // the act failed: the same state again
            }
            if (work->Inexact) {
                ++result.Inexact;
                continue;
            }
            std::size_t size = model.WriteKey(*work, key.data());
            auto [index, inserted] =
                table.Insert(key.data(), size, static_cast<std::uint32_t>(i), tap, depth + 1);
            if (inserted) {
                if (result.StatesPerDepth.size() <= static_cast<std::size_t>(depth + 1)) {
                    result.StatesPerDepth.push_back(0);
                }
                ++result.StatesPerDepth[static_cast<std::size_t>(depth + 1)];
            }
            // Taken only after Insert, which may have moved the nodes.
            StateTable::Node& node = table.At(index);
            // A new node starts with zero paths and gains its parent's count for every tap that
            // reaches it at this depth. Two parents with 1 path each give 2; a longer way to a
            // known state adds nothing.
            if (node.Depth == depth + 1) {
                node.Paths += table.At(i).Paths;
            }
            if (inserted && work->Complete && goal < 0) {
                goal = index;
                goalDepth = depth + 1;
                if (options.StopAtFirstSolution && !options.ExploreAll) {
                    stopped = true;
                    break;
                }
            }
            if (table.Size() >= options.MaxStates) {
                stopped = true;
                break;
            }
        }
    }
    result.Explored = table.Size();
    result.Exhausted = !stopped || (goal >= 0 && !options.ExploreAll);

    if (goal >= 0) {
        if (!options.StopAtFirstSolution) {
            for (std::size_t i = 0; i < table.Size(); ++i) {
                if (table.At(i).Depth == goalDepth) {
                    model.StateFromKey(table.Key(i), *base);
                    if (base->Complete) {
                        result.ShortestSolutions += table.At(i).Paths;
                    }
                }
            }
        }
        std::vector<int> objects;
        // Node 0 is the root, so its tap of -1 is never collected. The taps come out last first,
        // hence the reverse walk below.
        for (auto index = static_cast<std::uint32_t>(goal); index != 0; index = table.At(index).Parent) {
            objects.push_back(table.At(index).Tap);
        }
        // Replay from the exact starting state to name each tap by the tapped object's position.
        ModelState& replay = *base;
        replay = model.InitialState();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            // The position has to be read before the tap, which may move the object.
            result.Taps.push_back(model.PositionOf(replay, *it));
            model.TapObject(replay, *it);
        }
        result.Solvable = replay.Complete;
    }
    result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

RandomPlayResult RandomPlay(const RulesModel& model, int runs, int maxTaps, std::uint64_t seed) {
    RandomPlayResult result;
    // One generator serves all runs, so each run's choices depend on the draws made before it.
    std::mt19937_64 random(seed);
    auto state = std::make_unique<ModelState>();
    std::vector<int> taps;
    long long solvedTaps = 0;
    for (int run = 0; run < runs; ++run) {
        *state = model.InitialState();
        for (int tap = 1; tap <= maxTaps; ++tap) {
            model.TapCandidates(*state, taps);
            // Without this check, taps.size() - 1 would wrap round to a huge upper bound.
            if (taps.empty()) {
                break;
            }
            std::uniform_int_distribution<std::size_t> pick(0, taps.size() - 1);
            // A run that fails to settle ends here and still counts in Runs as unsolved.
            if (model.TapObject(*state, taps[pick(random)]) != TapResult::Settled) {
                break;
            }
            if (state->Complete) {
                ++result.Solved;
                solvedTaps += tap;
                break;
            }
        }
        ++result.Runs;
    }
    // Solved runs of 4, 5 and 6 taps give 15 / 3 = 5.0; with none solved the mean stays 0.
    result.MeanTaps = result.Solved > 0 ? static_cast<double>(solvedTaps) / result.Solved : 0.0;
    return result;
}

} // namespace Tolvane::Scripts::Levels
