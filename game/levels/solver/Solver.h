// Breadth-first search over settled states for the shortest tap sequence that completes a level,
// and a random tapper used to judge how much a level resists blind tapping.
#pragma once

#include "game/levels/solver/RulesModel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tolvane::Scripts::Levels {

struct SolveOptions {
    int MaxTaps = 30;                  // search no deeper than this many taps
    std::size_t MaxStates = 4'000'000; // stop once this many distinct states are known
    bool StopAtFirstSolution = true;   // false: finish the solution's depth to count shortest solutions
    // Search on past the shortest solution's depth until every state within MaxTaps is known (a
    // completed level takes no more taps, so complete states are not searched further).
    bool ExploreAll = false;
};

struct SolveResult {
    bool Solvable = false;
    bool Exhausted = false;                  // every state within MaxTaps was searched (no state limit hit)
    std::vector<TapPosition> Taps;           // the shortest solution, when Solvable
    std::size_t Explored = 0;                // distinct settled states found
    std::size_t Transitions = 0;             // taps played out
    std::size_t Unsettled = 0;               // taps whose consequences never came to rest
    std::size_t Inexact = 0;                 // states the model could not follow exactly (left out)
    std::size_t ShortestSolutions = 0;       // distinct shortest tap sequences (StopAtFirstSolution false)
    std::vector<std::size_t> StatesPerDepth; // new states found after 0, 1, 2… taps
    double Seconds = 0.0;
};

SolveResult Solve(const RulesModel& model, const SolveOptions& options = {});

struct RandomPlayResult {
    int Runs = 0;
    int Solved = 0;        // runs that completed the level within the tap budget
    double MeanTaps = 0.0; // mean taps of the solved runs
};

// Taps a uniformly chosen tappable object, again and again, up to `maxTaps` per run.
RandomPlayResult RandomPlay(const RulesModel& model, int runs, int maxTaps, std::uint64_t seed);

} // namespace Tolvane::Scripts::Levels
