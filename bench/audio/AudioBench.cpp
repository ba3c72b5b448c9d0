// Cost of the audio layer. The mixing benchmarks report "realtime_share": the
// share of one second of wall time that mixing one second of audio takes
// (0.01 means one percent of a core).

#include "content/audio/GameMixer.h"
#include "content/audio/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using namespace Tolvane::Engine::Audio;
namespace Content = Tolvane::Scripts::Content::Audio;

const Content::SoundBank& Bank() {
    static const Content::SoundBank bank = Content::SoundBank::Generate();
    return bank;
}

// `voices` sources spread over the game's groups, looping takes of the bank at
// assorted pitches, half of them placed in space, with the music group muffled
// (the filters running) as behind a menu.
void MixVoices(benchmark::State& state) {
    const auto voices = static_cast<std::size_t>(state.range(0));
    const bool filtered = state.range(1) != 0;
    Mixer mixer;
    Content::BuildGameMixer(mixer);
    if (filtered) {
        mixer.TransitionTo(*mixer.FindSnapshot("Midpass"), 0.0f);
    }
    const char* groups[] = {Content::kSfxGroup, Content::kUiGroup, Content::kMusicGroup};
    const auto names = Content::SoundBank::KnownNames();
    std::vector<std::unique_ptr<AudioSource>> sources;
    for (std::size_t i = 0; i < voices; ++i) {
        auto source = std::make_unique<AudioSource>(mixer);
        source->SetClip(Bank().Clip(names[i % names.size()]));
        source->SetOutputGroup(mixer.FindGroup(groups[i % 3]));
        source->SetPitch(0.9f + 0.2f * static_cast<float>(i % 7) / 7.0f);
        source->SetLoop(true);
        source->SetSpatialBlend(i % 2 == 0 ? 0.0f : 1.0f);
        source->SetMaxDistance(10.0f);
        source->SetPosition({static_cast<float>(i % 5) - 2.0f, 0.0f, 3.0f});
        source->Play();
        sources.push_back(std::move(source));
    }
    constexpr std::size_t kCallback = 512;
    std::vector<float> out(kCallback * Mixer::kChannels);
    std::size_t frames = 0;
    for (auto _ : state) {
        mixer.Render(out.data(), kCallback);
        benchmark::DoNotOptimize(out.data());
        frames += kCallback;
    }
    const double audioSeconds = static_cast<double>(frames) / kSampleRate;
    // Wall time per second of audio.
    state.counters["realtime_share"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["voices"] = static_cast<double>(mixer.ActiveVoiceCount());
}
BENCHMARK(MixVoices)->Args({32, 0})->Args({32, 1})->Args({8, 0})->Args({64, 1});

// Every sound and the music loop made from their recipes (no cache). "Time"
// is wall time; "CPU" is the CPU time of the whole process (all the worker
// threads), so CPU over Time is how many cores the generation kept busy.
void GenerateSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        auto bank = Content::SoundBank::Generate();
        benchmark::DoNotOptimize(bank.Size());
    }
    state.SetLabel("all sounds and the music loop");
}
BENCHMARK(GenerateSoundBank)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void GenerateMusicOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto bank = Content::SoundBank::Generate({"Music"});
        benchmark::DoNotOptimize(bank.Size());
    }
}
BENCHMARK(GenerateMusicOnly)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The whole bank loaded from a warm disk cache, as every start after the
// first: every entry read and checked.
void LoadSoundBankFromCache(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tolvane-bench-sounds-" + std::to_string(::getpid()));
    Content::SoundBankOptions options;
    options.cacheFolder = folder;
    Content::SoundBank::Generate(options); // fills the cache
    std::size_t loaded = 0;
    for (auto _ : state) {
        auto bank = Content::SoundBank::Generate(options);
        loaded = bank.Stats().fromCache;
        benchmark::DoNotOptimize(bank.Size());
    }
    std::filesystem::remove_all(folder);
    state.counters["takes"] = static_cast<double>(loaded);
}
BENCHMARK(LoadSoundBankFromCache)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
