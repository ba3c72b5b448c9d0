#include "content/audio/SoundBank.h"

#include "content/audio/Recipes.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/synth/Signal.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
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

// 16-bit content of a finished take. The float buffers go as soon as they
// are converted, which keeps the peak of a generating run low.
Engine::Audio::ClipContent ToContent(Take take) {
    Engine::Audio::ClipContent content;
    const bool stereo = !take.right.empty();
    content.channels = stereo ? 2 : 1;
    const std::size_t frames = take.Frames();
    content.samples.resize(frames * static_cast<std::size_t>(content.channels));
    if (stereo) {
        take.Resize(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            content.samples[i * 2] = Engine::Audio::FloatToPcm16(take.left[i]);
            content.samples[i * 2 + 1] = Engine::Audio::FloatToPcm16(take.right[i]);
        }
    } else {
        for (std::size_t i = 0; i < frames; ++i) {
            content.samples[i] = Engine::Audio::FloatToPcm16(take.left[i]);
        }
    }
    return content;
}

// Stores a finished take in the cache, converted to 16 bits piece by piece.
bool StoreTake(const Engine::Audio::ClipCache& cache, const std::string& name, std::uint64_t key,
               const Take& take) {
    const bool stereo = !take.right.empty();
    const std::size_t frames = take.Frames();
    auto sample = [](const std::vector<float>& channel, std::size_t frame) {
        return frame < channel.size() ? Engine::Audio::FloatToPcm16(channel[frame]) : std::int16_t{0};
    };
    return cache.Store(name, key, stereo ? 2 : 1, Engine::Audio::kSampleRate, frames,
                       [&](std::size_t first, std::span<std::int16_t> out) {
                           for (std::size_t i = 0; i < out.size(); ++i) {
                               const std::size_t at = first + i;
                               out[i] = stereo ? sample(at % 2 == 0 ? take.left : take.right, at / 2)
                                               : sample(take.left, at);
                           }
                       });
}

constexpr const char* kMusic = "Music";
constexpr float kMusicPeak = 0.7f;

// Raised whenever the synthesis changes in a way its sources do not show
// (a library's maths, a fix in how takes are finished): every cached take is
// then made again.
constexpr int kGeneratorVersion = 1;

#ifndef TOLVANE_SOUND_SOURCES_HASH
#define TOLVANE_SOUND_SOURCES_HASH "unversioned"
#endif
#ifndef TOLVANE_SOUND_BUILD
#define TOLVANE_SOUND_BUILD "unknown"
#endif

Take MakeMusic() {
    // The loop is kept whole: no trimming or fades, which would break the seam.
    Take music = MakeMusicLoop();
    const float current = std::max(S::Peak(music.left), S::Peak(music.right));
    S::Scale(music.left, kMusicPeak / current);
    S::Scale(music.right, kMusicPeak / current);
    return music;
}

} // namespace

struct SoundBank::Shared {
    // Every take in the order the workers make them: effects first, music last.
    std::vector<std::shared_ptr<const Engine::Audio::AudioClip>> order;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    struct Counters {
        std::atomic<std::size_t> made{0};
        std::atomic<std::size_t> fromCache{0};
        std::atomic<std::size_t> rejected{0};
    };
    std::shared_ptr<Counters> counters = std::make_shared<Counters>();

    ~Shared() {
        stop = true;
        for (std::thread& worker : workers) {
            worker.join();
        }
    }
    void Work() {
        for (std::size_t i = next++; i < order.size() && !stop; i = next++) {
            order[i]->Produce();
        }
    }
};

std::vector<std::string> SoundBank::KnownNames() {
    std::vector<std::string> names;
    for (const Recipe& recipe : EffectRecipes()) {
        names.emplace_back(recipe.name);
    }
    names.emplace_back(kMusic);
    return names;
}

std::uint64_t SoundBank::KeyOf(std::string_view takeName) {
    const std::string text = std::string(takeName) + "|" + std::to_string(kGeneratorVersion) + "|" +
                             TOLVANE_SOUND_SOURCES_HASH + "|" + TOLVANE_SOUND_BUILD + "|" +
                             std::to_string(Engine::Audio::kSampleRate);
    return Engine::Audio::ClipCache::Hash(text);
}

SoundBank::SoundBank() : m_shared(std::make_shared<Shared>()) {}
SoundBank::~SoundBank() = default;
SoundBank::SoundBank(SoundBank&&) noexcept = default;
SoundBank& SoundBank::operator=(SoundBank&&) noexcept = default;

SoundBank SoundBank::Generate(const SoundBankOptions& options) {
    return Generate(KnownNames(), options);
}

SoundBank SoundBank::Generate(const std::vector<std::string>& names, const SoundBankOptions& options) {
    SoundBank bank = Prepare(names, options);
    bank.WaitAll();
    return bank;
}

SoundBank SoundBank::Prepare(const SoundBankOptions& options) {
    return Prepare(KnownNames(), options);
}

SoundBank SoundBank::Prepare(const std::vector<std::string>& names, const SoundBankOptions& options) {
    auto wanted = [&](std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::shared_ptr<const Engine::Audio::ClipCache> cache;
    if (!options.cacheFolder.empty()) {
        cache = std::make_shared<const Engine::Audio::ClipCache>(options.cacheFolder);
    }
    SoundBank bank;
    auto counters = bank.m_shared->counters;
    // Every take depends only on its recipe and seed, so takes are made on any
    // thread in any order with the same result.
    // A streamed take (the long music loop) is played from its cache file and
    // not kept in memory; without a usable cache it is held whole.
    auto deferred = [&](const std::string& name, std::function<Take()> make, std::size_t knownFrames,
                        int knownChannels, bool streamed = false) {
        auto producer = [cache, counters, name, streamed, make = std::move(make)]() {
            const std::uint64_t key = KeyOf(name);
            if (cache && streamed) {
                auto opened = cache->OpenStream(name, key);
                if (opened.stream) {
                    ++counters->fromCache;
                    Engine::Audio::ClipContent content;
                    content.stream = std::move(opened.stream);
                    return content;
                }
                if (opened.problem != Engine::Audio::ClipCacheProblem::Missing) {
                    ++counters->rejected;
                }
                Take take = make();
                ++counters->made;
                // Written straight from the made take: the long loop is never
                // held twice, as floats and as 16-bit samples.
                if (StoreTake(*cache, name, key, take)) {
                    if (auto reopened = cache->OpenStream(name, key); reopened.stream) {
                        Engine::Audio::ClipContent onDisk;
                        onDisk.stream = std::move(reopened.stream);
                        return onDisk;
                    }
                }
                return ToContent(std::move(take));
            }
            if (cache) {
                auto loaded = cache->Load(name, key);
                if (loaded.content) {
                    ++counters->fromCache;
                    return std::move(*loaded.content);
                }
                if (loaded.problem != Engine::Audio::ClipCacheProblem::Missing) {
                    ++counters->rejected;
                }
            }
            Engine::Audio::ClipContent content = ToContent(make());
            ++counters->made;
            if (cache && cache->Store(name, key, content)) {
                // Played from the entry just written, as a later run would:
                // mapped, so the take leaves the heap.
                if (auto reloaded = cache->Load(name, key); reloaded.content) {
                    return std::move(*reloaded.content);
                }
            }
            return content;
        };
        return Engine::Audio::AudioClip::Deferred(name, std::move(producer), knownFrames, knownChannels);
    };

    for (const Recipe& recipe : EffectRecipes()) {
        if (!wanted(recipe.name)) {
            continue;
        }
        for (int v = 0; v < recipe.variations; ++v) {
            const std::string name =
                recipe.variations > 1 ? std::string(recipe.name) + "_" + std::to_string(v + 1) : recipe.name;
            const Recipe* r = &recipe;
            auto clip = deferred(
                name,
                [r, v] {
                    Take take = r->make(v, SeedOf(r->name, v));
                    Finish(take, r->peak);
                    return take;
                },
                0, 1);
            bank.m_sounds[recipe.name].push_back(clip);
            bank.m_shared->order.push_back(clip);
        }
    }
    if (wanted(kMusic)) {
        // The loop's length is fixed, so a play can be set up before it is made.
        auto clip = deferred(kMusic, &MakeMusic, MusicLoopFrames(), 2, true);
        bank.m_sounds[kMusic].push_back(clip);
        bank.m_shared->order.push_back(clip);
    }
    return bank;
}

void SoundBank::StartGenerating(std::size_t threads) {
    if (!m_shared->workers.empty()) {
        return;
    }
    if (threads == 0) {
        threads = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
    }
    threads = std::min(threads, m_shared->order.size());
    Shared* shared = m_shared.get();
    for (std::size_t t = 0; t < threads; ++t) {
        m_shared->workers.emplace_back([shared] { shared->Work(); });
    }
}

void SoundBank::WaitAll() {
    // The long music loop is last in the order; start it at once on a helper
    // so the effects do not queue in front of it.
    const std::size_t helpers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8) - 1;
    std::vector<std::thread> pool;
    Shared* shared = m_shared.get();
    if (helpers > 0 && !shared->order.empty()) {
        pool.emplace_back([shared] { shared->order.back()->Produce(); });
        for (std::size_t t = 1; t < helpers && t < shared->order.size(); ++t) {
            pool.emplace_back([shared] { shared->Work(); });
        }
    }
    shared->Work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    // Takes a background worker is still making.
    for (const auto& clip : shared->order) {
        clip->Wait();
    }
}

bool SoundBank::AllReady() const {
    return std::all_of(m_shared->order.begin(), m_shared->order.end(),
                       [](const auto& clip) { return clip->IsReady(); });
}

SoundBankStats SoundBank::Stats() const {
    SoundBankStats stats;
    stats.takes = m_shared->order.size();
    stats.made = m_shared->counters->made;
    stats.fromCache = m_shared->counters->fromCache;
    stats.rejected = m_shared->counters->rejected;
    return stats;
}

std::size_t SoundBank::SampleBytes() const {
    std::size_t bytes = 0;
    for (const auto& clip : m_shared->order) {
        bytes += clip->SampleBytes();
    }
    return bytes;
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
