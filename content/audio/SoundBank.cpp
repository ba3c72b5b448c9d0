#include "content/audio/SoundBank.h"

#include "content/audio/Recipes.h"
#include "engine/audio/synth/Signal.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace Tolvane::Scripts::Content::Audio {

namespace {

namespace S = Engine::Audio::Synth;

const std::vector<Engine::Audio::ClipPtr> kNone;

std::uint64_t SeedOf(std::string_view name, int variation) {
    // FNV-1a of the name, mixed with the take number: stable across builds and platforms.
    std::uint64_t h = 1469598103934665603ull;
    for (char c : name) {
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return h ^ (static_cast<std::uint64_t>(variation + 1) * 0x9E3779B97F4A7C15ull);
}

// Every take starts from silence without a click, ends once it has died away,
// and is brought to the recipe's peak level.
void Finish(Take& take, float peak) {
    const bool stereo = !take.right.empty();
    if (stereo) {
        take.Resize(take.Frames());
    }
    const std::size_t frames = take.left.size();
    std::size_t end = frames;
    auto loud = [&](std::size_t i) {
        return std::fabs(take.left[i]) >= 1e-4f || (stereo && std::fabs(take.right[i]) >= 1e-4f);
    };
    while (end > 0 && !loud(end - 1)) {
        --end;
    }
    const std::size_t keep = std::min(frames, end + S::FramesOf(0.005f));
    for (S::Buffer* channel : {&take.left, &take.right}) {
        if (channel->empty()) {
            continue;
        }
        channel->resize(keep);
        S::FadeIn(*channel, 0.0005f);
        S::FadeOut(*channel, 0.005f);
    }
    const float current = std::max(S::Peak(take.left), S::Peak(take.right));
    if (current > 1e-9f) {
        S::Scale(take.left, peak / current);
        S::Scale(take.right, peak / current);
    }
}

Engine::Audio::ClipPtr MakeClip(const std::string& name, Take take) {
    if (take.right.empty()) {
        return S::ToClip(name, std::move(take.left));
    }
    return S::ToClip(name, take);
}

constexpr const char* kMusic = "Music";
constexpr float kMusicPeak = 0.7f;

} // namespace

std::vector<std::string> SoundBank::KnownNames() {
    std::vector<std::string> names;
    for (const Recipe& recipe : EffectRecipes()) {
        names.emplace_back(recipe.name);
    }
    names.emplace_back(kMusic);
    return names;
}

SoundBank SoundBank::Generate() {
    return Generate(KnownNames());
}

SoundBank SoundBank::Generate(const std::vector<std::string>& names) {
    auto wanted = [&](std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };

    // One job per take. Every take depends only on its recipe and seed, so the
    // jobs run on a few threads and the result is the same in any order.
    struct Job {
        const Recipe* recipe; // null for the music
        int variation;
        Engine::Audio::ClipPtr clip;
    };
    std::vector<Job> jobs;
    if (wanted(kMusic)) {
        jobs.push_back({nullptr, 0, nullptr}); // the longest job goes first
    }
    for (const Recipe& recipe : EffectRecipes()) {
        if (wanted(recipe.name)) {
            for (int v = 0; v < recipe.variations; ++v) {
                jobs.push_back({&recipe, v, nullptr});
            }
        }
    }
    auto run = [](Job& job) {
        if (job.recipe == nullptr) {
            // The loop is kept whole: no trimming or fades, which would break the seam.
            Take music = MakeMusicLoop();
            const float current = std::max(S::Peak(music.left), S::Peak(music.right));
            S::Scale(music.left, kMusicPeak / current);
            S::Scale(music.right, kMusicPeak / current);
            job.clip = MakeClip(kMusic, std::move(music));
            return;
        }
        const Recipe& recipe = *job.recipe;
        Take take = recipe.make(job.variation, SeedOf(recipe.name, job.variation));
        Finish(take, recipe.peak);
        const std::string name = recipe.variations > 1
                                     ? std::string(recipe.name) + "_" + std::to_string(job.variation + 1)
                                     : recipe.name;
        job.clip = MakeClip(name, std::move(take));
    };
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            run(jobs[i]);
        }
    };
    const std::size_t threads = std::max<std::size_t>(
        1, std::min<std::size_t>({std::thread::hardware_concurrency(), std::size_t{8}, jobs.size()}));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }

    SoundBank bank;
    for (Job& job : jobs) {
        const std::string key = job.recipe == nullptr ? kMusic : job.recipe->name;
        bank.m_sounds[key].push_back(std::move(job.clip));
    }
    return bank;
}

Engine::Audio::ClipPtr SoundBank::Clip(std::string_view name) const {
    if (auto it = m_sounds.find(name); it != m_sounds.end()) {
        return it->second.front();
    }
    // A take by its own name: "Stone_2".
    const auto underscore = name.rfind('_');
    if (underscore != std::string_view::npos) {
        if (auto it = m_sounds.find(name.substr(0, underscore)); it != m_sounds.end()) {
            for (const auto& clip : it->second) {
                if (clip->Name() == name) {
                    return clip;
                }
            }
        }
    }
    return nullptr;
}

const std::vector<Engine::Audio::ClipPtr>& SoundBank::Variations(std::string_view name) const {
    if (auto it = m_sounds.find(name); it != m_sounds.end()) {
        return it->second;
    }
    return kNone;
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, takes] : m_sounds) {
        names.push_back(name);
    }
    return names;
}

} // namespace Tolvane::Scripts::Content::Audio
