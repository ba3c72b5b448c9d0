// What one change of the player data costs. AddResource serialises the whole
// record, enciphers it and replaces the save durably; the other cases split
// that into its CPU part and its disk part, and give a plain in-place write
// with fsync of the same number of bytes as the floor.
//
// The files go to a fresh folder under $TMPDIR (or /tmp); point TMPDIR at the
// disk to be measured.

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/services/Files.h"
#include "game/data/DataController.h"
#include "game/data/GameDataJson.h"
#include "game/data/GameDataRules.h"
#include "game/data/SaveFile.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/levels/catalog/LevelsConfig.h"

#include <benchmark/benchmark.h>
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

void AddResource(benchmark::State& state) {
    ScratchFolder folder;
    Engine::WriteFileDurably(folder.Path() / "GameData.json", SaveFile::Encode(PlayedRecord()));
    Engine::Scene scene;
    scene.AddService(std::make_unique<Engine::Logger>()).SetEcho(false);
    Engine::Container container(scene);
    auto& installer = scene.CreateObject("SceneContext").AddComponent<Scripts::GameInstaller>();
    auto& log = scene.CreateObject("LogController").AddComponent<Scripts::Controllers::LogController>();
    auto& data = scene.CreateObject("DataController").AddComponent<DataController>();
    Scripts::Configs::LevelsConfig levels;
    for (const int count : kCatalogue) {
        levels.GameChaptersList.emplace_back().GameLevelsList.resize(static_cast<std::size_t>(count));
    }
    installer.m_controllersList = {&log, &data};
    installer.m_configsList = {&levels};
    installer.InstallBindings(container);
    data.SetPersistentDataFolder(folder.Path());
    container.InjectScene();

    for (auto _ : state) {
        data.AddResource(Scripts::Enums::ResourceType::Gold, 1, false);
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(data.SavePath()));
}
BENCHMARK(AddResource)->Unit(benchmark::kMicrosecond)->UseRealTime();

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

// The floor: the same bytes written over one file in place, then fsync.
void RawDurableWrite(benchmark::State& state) {
    ScratchFolder folder;
    const std::string bytes = SaveFile::Encode(PlayedRecord());
    const fs::path path = folder.Path() / "raw";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("write failed");
        }
        ::close(fd);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(RawDurableWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
