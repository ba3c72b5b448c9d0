// What one change of the player data costs. AddResource serialises the whole
// record, enciphers it and replaces the save durably; the other cases split
// that into its CPU part and its disk part. The floor is what no save of
// these bytes can do without: the same triple-DES call over the same text,
// and an atomic replace by hand (temporary file, fsync, rename, folder
// fsync). SaveAgainstFloor runs the two alternately in one loop and reports
// their ratio.
//
// The files go to a fresh folder under $TMPDIR (or /tmp); point TMPDIR at the
// disk to be measured.

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/services/Crypto.h"
#include "engine/services/Files.h"
#include "game/data/DataController.h"
#include "game/data/GameDataJson.h"
#include "game/data/GameDataRules.h"
#include "game/data/SaveFile.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/levels/catalog/LevelsConfig.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace Tolvane;
using namespace Tolvane::Scripts::Controllers::Data;
namespace fs = std::filesystem;

// A catalogue of a shipped game's size: 6 chapters of 12 levels.
const std::vector<int> kCatalogue(6, 12);

class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = (fs::path(base != nullptr ? base : "/tmp") / "tolvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
    }
    ~ScratchFolder() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// A played record: a full album and every level completed once.
GameData PlayedRecord() {
    GameData data = CreateNewGame(kCatalogue, Engine::DateTimeFromUtc(2025, 1, 1));
    const Engine::FakeClock clock(Engine::DateTimeFromUtc(2025, 2, 1));
    for (int block = 0; block < 60; ++block) {
        data.CollectedBlocks.emplace_back(static_cast<Scripts::Enums::Block>(block), clock);
    }
    for (auto& chapter : data.ChaptersList) {
        for (auto& level : chapter.LevelsList) {
            level.ProgressState = Scripts::Enums::ProgressState::Completed;
            level.CompleteTime = 37.25f + static_cast<float>(level.LevelIndex);
        }
    }
    return data;
}

// A DataController over a save in `folder`, as the game sets it up.
struct SaveRig {
    Engine::Scene scene;
    std::unique_ptr<Engine::Container> container;
    DataController* data = nullptr;
    Scripts::Configs::LevelsConfig levels;

    explicit SaveRig(const fs::path& folder) {
        Engine::WriteFileDurably(folder / "GameData.json", SaveFile::Encode(PlayedRecord()));
        scene.AddService(std::make_unique<Engine::Logger>()).SetEcho(false);
        container = std::make_unique<Engine::Container>(scene);
        auto& installer = scene.CreateObject("SceneContext").AddComponent<Scripts::GameInstaller>();
        auto& log = scene.CreateObject("LogController").AddComponent<Scripts::Controllers::LogController>();
        data = &scene.CreateObject("DataController").AddComponent<DataController>();
        for (const int count : kCatalogue) {
            levels.GameChaptersList.emplace_back().GameLevelsList.resize(static_cast<std::size_t>(count));
        }
        installer.m_controllersList = {&log, data};
        installer.m_configsList = {&levels};
        installer.InstallBindings(*container);
        data->SetPersistentDataFolder(folder);
        container->InjectScene();
    }
};

// The floor of one save: the save's triple-DES call over the same text, then
// an atomic replace of the enciphered bytes by hand.
void FloorSave(const fs::path& folder, const std::string& json, const std::array<std::uint8_t, 16>& key) {
    const auto cipher = Engine::TripleDesEncrypt(
        key, std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
    const fs::path target = folder / "floor";
    const fs::path temporary = folder / "floor.tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, cipher.data(), cipher.size()) != static_cast<ssize_t>(cipher.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        std::abort();
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) {
        std::abort();
    }
    ::close(dir);
}

void AddResource(benchmark::State& state) {
    ScratchFolder folder;
    SaveRig rig(folder.Path());
    for (auto _ : state) {
        rig.data->AddResource(Scripts::Enums::ResourceType::Gold, 1, false);
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(rig.data->SavePath()));
}
BENCHMARK(AddResource)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One save and one floor save per iteration, timed apart; the reported time
// is the save's, and "ratio" is save time over floor time.
void SaveAgainstFloor(benchmark::State& state) {
    ScratchFolder folder;
    SaveRig rig(folder.Path());
    const std::string json = SerializeGameData(PlayedRecord());
    const std::array<std::uint8_t, 16> key = Engine::Md5(std::string_view("floor key"));
    using Clock = std::chrono::steady_clock;
    double saveSeconds = 0.0;
    double floorSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rig.data->AddResource(Scripts::Enums::ResourceType::Gold, 1, false);
        const auto t1 = Clock::now();
        FloorSave(folder.Path(), json, key);
        const auto t2 = Clock::now();
        const double save = std::chrono::duration<double>(t1 - t0).count();
        saveSeconds += save;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(save);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["save_us"] = saveSeconds / n * 1e6;
    state.counters["floor_us"] = floorSeconds / n * 1e6;
    state.counters["ratio"] = floorSeconds > 0.0 ? saveSeconds / floorSeconds : 0.0;
}
BENCHMARK(SaveAgainstFloor)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Serialise only (pretty-printed JSON text).
void SerializeSave(benchmark::State& state) {
    const GameData record = PlayedRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SerializeGameData(record));
    }
    state.counters["bytes"] = static_cast<double>(SerializeGameData(record).size());
}
BENCHMARK(SerializeSave)->Unit(benchmark::kMicrosecond);

// Serialise and encipher only.
void EncodeSave(benchmark::State& state) {
    const GameData record = PlayedRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveFile::Encode(record));
    }
}
BENCHMARK(EncodeSave)->Unit(benchmark::kMicrosecond);

// The durable replace on its own (temporary file, fsync, backup link, rename, folder fsync).
void DurableReplace(benchmark::State& state) {
    ScratchFolder folder;
    const std::string bytes = SaveFile::Encode(PlayedRecord());
    Engine::ReplaceOptions options;
    options.BackupSuffix = ".bak";
    for (auto _ : state) {
        Engine::ReplaceFileDurably(folder.Path() / "GameData.json", bytes, options);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(DurableReplace)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
