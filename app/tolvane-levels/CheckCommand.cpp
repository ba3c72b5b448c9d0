// `check FILE|DIR…`: validates level files and catalogues and replays each level's stored solution
// in the rules model. A folder is checked through its catalogue.json (when it has one) and every
// level file below it; `--gates` also runs the quality gates (see LevelGates.h) on every level.
// Exit code 1 when anything is wrong.
#include "app/tolvane-levels/CommandSupport.h"
#include "app/tolvane-levels/Commands.h"
#include "game/levels/format/Catalogue.h"
#include "game/levels/solver/Solver.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>

namespace Tolvane::LevelTools {

using namespace Scripts::Levels;
namespace fs = std::filesystem;

namespace {

// Holds the counts and path sets of one run. CheckPath is called once for each argument and Finish
// last, to print the totals. Catalogues go before the loose files of their folder, because they
// tell which levels are listed and which chapter each belongs to.
class Checker {
public:
    Checker(bool minimal, bool gates) : m_minimal(minimal), m_gates(gates) {}

    void CheckPath(const fs::path& path);
    int Finish();

private:
    // Counted errors decide the exit code; warnings are counted for the summary but leave the code
    // at 0.
    void Error(const std::string& message) {
        std::cerr << "error: " << message << "\n";
        ++m_errors;
    }
    void Warning(const std::string& message) {
        std::cerr << "warning: " << message << "\n";
        ++m_warnings;
    }
    void CheckCatalogue(const fs::path& file);
    void CollectFiles(const fs::path& folder, std::vector<fs::path>& files);
    void CheckLevel(const fs::path& file, std::optional<BiomeType> chapterBiome, int indexInChapter);
    void CheckSolution(const std::string& file, const LevelDefinition& level, const RulesModel& model);

    bool m_minimal;
    bool m_gates;
    int m_errors = 0;
    int m_warnings = 0;
    int m_levels = 0;
    int m_catalogues = 0;
    // Paths already passed to CheckLevel, so that a level named by a catalogue is not checked
    // again by the folder walk. The comparison is by path text, not by file on disk: two spellings
    // of one file count as two, which is why paths are normalised first.
    std::set<fs::path> m_checked;
    // Levels named by the catalogues read so far in this run; a folder with a catalogue warns
    // about files that are not in here.
    std::set<fs::path> m_listed;
};

// Collects the level files (*.json) below `folder`. Entries that cannot be
// read, links that lead nowhere or round in a loop, and *.json entries that
// are not regular files are reported, and the walk goes on. Links to folders
// are not followed, so no loop of folders can trap the walk.
void Checker::CollectFiles(const fs::path& folder, std::vector<fs::path>& files) {
    // The error_code overloads turn file system trouble into reported errors; the throwing ones
    // would end the whole check at the first unreadable folder.
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        Error(folder.string() + ": cannot be read: " + error.message());
        return;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            Error(folder.string() + ": cannot be read to the end: " + error.message());
            return;
        }
        const fs::path entry = it->path();
        std::error_code statusError;
        // Looks at the link itself, not at what it points to. A link to a folder is therefore no
        // directory here and is not entered.
        const fs::file_status own = fs::symlink_status(entry, statusError);
        if (statusError) {
            Error(entry.string() + ": cannot be read: " + statusError.message());
            continue;
        }
        // Comes before the test of the extension, so a real folder whose name ends in .json is
        // still walked.
        if (fs::is_directory(own)) {
            CollectFiles(entry, files);
            continue;
        }
        if (entry.extension() != ".json") {
            continue;
        }
        // This time links are followed, so a link to a regular level file is accepted.
        const fs::file_status target = fs::status(entry, statusError);
        if (statusError) {
            Error(entry.string() + ": cannot be read: " + statusError.message());
            continue;
        }
        if (!fs::is_regular_file(target)) {
            Error(entry.string() + ": is not a regular file");
            continue;
        }
        // The normal form makes "levels/./a.json" and "levels/a.json" the same key in m_checked
        // and m_listed.
        files.push_back(entry.lexically_normal());
    }
}

void Checker::CheckPath(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing path is let through to the last branch, which has a plainer message for it.
    if (error && error != std::errc::no_such_file_or_directory) {
        Error(path.string() + ": cannot be read: " + error.message());
        return;
    }
    if (fs::is_directory(status)) {
        fs::path catalogue = path / "catalogue.json";
        std::error_code catalogueError;
        // Asks about the entry itself, so a catalogue.json that is a broken link still counts as
        // present and goes to CheckCatalogue, instead of the folder passing for one without a
        // catalogue.
        bool hasCatalogue = fs::exists(fs::symlink_status(catalogue, catalogueError));
        if (hasCatalogue) {
            // Must run before the walk below. It checks the listed levels with their chapter's
            // biome and index, and fills m_checked and m_listed, which the loop then relies on.
            CheckCatalogue(catalogue);
        }
        std::vector<fs::path> files;
        CollectFiles(path, files);
        // Directory iteration has no fixed order; sorting makes the reports come out the same from
        // run to run.
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            Error(path.string() + ": holds no level files (*.json)");
        }
        for (const fs::path& file : files) {
            if (file.filename() == "catalogue.json") {
                // The folder's own catalogue was handled above; one found deeper down is checked
                // when the walk reaches it.
                if (file != catalogue.lexically_normal()) {
                    CheckCatalogue(file);
                }
                continue;
            }
            if (m_checked.count(file) != 0) {
                continue;
            }
            if (hasCatalogue && m_listed.count(file) == 0) {
                Warning(file.string() + ": not listed in " + catalogue.string());
            }
            // No chapter is known for a loose file: without a biome the chapter comparison is
            // skipped, and -1 tells the gates it has no place in a chapter.
            CheckLevel(file, std::nullopt, -1);
        }
    } else if (fs::exists(status)) {
        // Files of any kind go to the readers, which refuse what is not a
        // regular file with the reason.
        if (path.filename() == "catalogue.json") {
            CheckCatalogue(path);
        } else {
            CheckLevel(path.lexically_normal(), std::nullopt, -1);
        }
    } else {
        Error(path.string() + ": no such file or folder");
    }
}

void Checker::CheckCatalogue(const fs::path& file) {
    ++m_catalogues;
    CatalogueReadResult read = LoadCatalogue(file);
    for (const FormatError& error : read.Errors) {
        Error(error.Message());
    }
    if (!read.Catalogue) {
        return;
    }
    for (const CatalogueChapter& chapter : read.Catalogue->Chapters) {
        for (std::size_t i = 0; i < chapter.Levels.size(); ++i) {
            const CatalogueLevel& level = chapter.Levels[i];
            // Recorded even when the level was checked before, since being listed and being
            // checked are separate questions. A level named by two chapters is checked once, with
            // the biome and index of the first.
            m_listed.insert(level.Path);
            if (m_checked.count(level.Path) == 0) {
                CheckLevel(level.Path, chapter.Biome, static_cast<int>(i));
            }
        }
    }
}

void Checker::CheckLevel(const fs::path& path, std::optional<BiomeType> chapterBiome, int indexInChapter) {
    // Marked before loading, so a file that fails to read is not read and reported a second time
    // by the folder walk.
    m_checked.insert(path);
    ++m_levels;
    const std::string file = path.string();
    LevelReadResult read = LoadLevel(path);
    for (const FormatError& warning : read.Warnings) {
        Warning(warning.Message());
    }
    for (const FormatError& error : read.Errors) {
        Error(error.Message());
    }
    if (!read.Level) {
        return;
    }
    const LevelDefinition& level = *read.Level;
    // A differing biome is a warning and does not stop the remaining checks.
    if (chapterBiome && *chapterBiome != level.Biome) {
        Warning(file + ": biome: the level is " + std::string(ToString(level.Biome)) +
                " but its chapter is " + std::string(ToString(*chapterBiome)));
    }
    std::unique_ptr<RulesModel> model;
    try {
        // A level can be well formed and still exceed what the rules model can hold. That is a
        // warning, and the replay and the gates are skipped because both need the model.
        model = std::make_unique<RulesModel>(level);
    } catch (const ModelLimitError& error) {
        Warning(file + ": the level tools cannot solve this level: " + error.what());
        return;
    }
    CheckSolution(file, level, *model);
    if (m_gates) {
        const LevelRating rating = RateLevel(level, *model, indexInChapter, ShippedGateOptions());
        for (const std::string& problem : rating.Problems) {
            Error(file + ": " + problem);
        }
    }
}

// Replays the stored taps from the initial state and stops at the first thing wrong, since later
// taps would act on a state the solution did not intend.
void Checker::CheckSolution(const std::string& file, const LevelDefinition& level, const RulesModel& model) {
    if (!level.Solution) {
        if (m_minimal) {
            Error(file + ": solution: missing (run `tolvane-levels solve " + file + " --write`)");
        } else {
            Warning(file + ": no stored solution");
        }
        return;
    }
    const std::vector<TapPosition>& taps = *level.Solution;
    ModelState state = model.InitialState();
    for (std::size_t i = 0; i < taps.size(); ++i) {
        std::string where = file + ": solution[" + std::to_string(i) + "]: ";
        // Tested before each tap. If a stored solution has 5 taps and the level completes after 3,
        // the error names solution[3], the first spare tap.
        if (state.Complete) {
            Error(where + "the level is already complete after " + std::to_string(i) +
                  " taps; the stored solution has taps to spare");
            return;
        }
        // Tap changes `state` in place, so each round continues from where the last tap left the
        // objects.
        switch (model.Tap(state, taps[i])) {
        case TapResult::Settled:
            break;
        case TapResult::NotTappable:
            Error(where + "nothing can be tapped at " + ToString(taps[i]) + " after " + std::to_string(i) +
                  " taps");
            return;
        case TapResult::Unsettled:
            Error(where + "after tapping " + ToString(taps[i]) + " objects never come to rest");
            return;
        }
    }
    if (!state.Complete) {
        int reached = 0;
        for (int t = 0; t < model.TargetCount(); ++t) {
            // Bit t of Reported stands for target t. With three targets and the bits 101 the sum
            // is 2, reported as "2 of 3".
            reached += static_cast<int>(state.Reported >> t & 1ULL);
        }
        Error(file + ": solution: the stored taps leave the level incomplete (" + std::to_string(reached) +
              " of " + std::to_string(model.TargetCount()) + " targets reached)");
        return;
    }
    // An empty solution cannot be shortened, and its search limit would come out as -1.
    if (m_minimal && !taps.empty()) {
        SolveOptions options;
        // Searching to one tap less is enough: for 5 stored taps the limit is 4, and any solution
        // found within it proves the stored one is not the shortest.
        options.MaxTaps = static_cast<int>(taps.size()) - 1;
        SolveResult shorter = Solve(model, options);
        if (shorter.Solvable) {
            Error(file + ": solution: a shorter one exists (" + std::to_string(shorter.Taps.size()) +
                  " taps: " + ToString(shorter.Taps) + ")");
        } else if (!shorter.Exhausted) {
            // The search stopped before it had covered everything, so it neither found a shorter
            // solution nor ruled one out.
            Warning(file + ": solution: could not prove it is the shortest (state limit reached)");
        }
    }
}

int Checker::Finish() {
    std::cout << "checked " << m_levels << (m_levels == 1 ? " level" : " levels");
    if (m_catalogues > 0) {
        std::cout << " and " << m_catalogues << (m_catalogues == 1 ? " catalogue" : " catalogues");
    }
    std::cout << ": " << m_errors << (m_errors == 1 ? " error" : " errors") << ", " << m_warnings
              << (m_warnings == 1 ? " warning" : " warnings") << "\n";
    // Warnings alone leave the exit code at 0.
    return m_errors > 0 ? 1 : 0;
}

} // namespace

void AddCheckCommand(CLI::App& app, CommandContext& context) {
    CLI::App* command = app.add_subcommand(
        "check", "Validate level files, catalogues and folders of them, replaying each stored solution");
    // Shared ownership keeps the option values alive for the callback, which runs after this
    // function has returned.
    auto paths = std::make_shared<std::vector<std::string>>();
    auto minimal = std::make_shared<bool>(false);
    auto gates = std::make_shared<bool>(false);
    command->add_option("paths", *paths, "Level files, catalogue.json files or folders")->required();
    command->add_flag("--minimal", *minimal,
                      "Also require every level to store a solution and no shorter one to exist");
    command->add_flag("--gates", *gates,
                      "Also run the quality gates: random tapper, visibility, no one-tap completion");
    command->callback([&context, paths, minimal, gates]() {
        // All paths go through one Checker, so the sets and totals span the whole command line.
        Checker checker(*minimal, *gates);
        for (const std::string& path : *paths) {
            checker.CheckPath(path);
        }
        context.ExitCode = checker.Finish();
    });
}

} // namespace Tolvane::LevelTools
