#pragma once

// The mixer: groups, snapshots with timed transitions, exposed parameters.

#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Tolvane::Engine::Audio {

class AudioSource;
class Mixer;

// The values a group carries and that snapshots and exposed parameters drive.
enum class GroupParameter { VolumeDb = 0, LowpassHz = 1, HighpassHz = 2 };
inline constexpr std::size_t kGroupParameterCount = 3;

// A low-pass at or above this cutoff, or a high-pass at or below this one, is open
// and costs nothing.
inline constexpr float kOpenLowpassHz = 20000.0f;
inline constexpr float kOpenHighpassHz = 10.0f;

// Stereo two-pole filter of a group, a trapezoidal state-variable design: it
// stays smooth while its cutoff is swept, which a snapshot transition does.
struct GroupFilter {
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float k = 1.41421356f;
    std::array<float, 2> ic1{};
    std::array<float, 2> ic2{};
    bool active = false;

    void SetCutoff(float hz, float sampleRate);
    void Reset() { ic1 = ic2 = {}; }
    // Returns the low-pass (or high-pass) output for one channel.
    float Process(int channel, float x, bool highPass);
};

// One output channel of the mixer: sources and child groups feed it, it filters
// and scales the sum and passes it to its parent (the master group has none).
class MixerGroup {
public:
    MixerGroup(const MixerGroup&) = delete;
    MixerGroup& operator=(const MixerGroup&) = delete;

    const std::string& Name() const { return m_name; }
    MixerGroup* Parent() const { return m_parent; }
    // The mixer this group belongs to (snapshots are looked up there).
    Mixer& GetMixer() const { return *m_mixer; }

    // Current value, including a running snapshot transition.
    float Get(GroupParameter parameter) const;
    // Authoring and direct control: sets the value now. A running snapshot
    // transition keeps driving the value unless the parameter is exposed and set
    // through Mixer::SetFloat.
    void Set(GroupParameter parameter, float value);

    float VolumeDb() const { return Get(GroupParameter::VolumeDb); }
    void SetVolumeDb(float db) { Set(GroupParameter::VolumeDb, db); }

private:
    friend class Mixer;
    friend class AudioSource;
    friend class MixerSnapshot;
    MixerGroup(Mixer& mixer, std::string name, MixerGroup* parent, std::size_t index);

    struct Parameter {
        float value = 0.0f;
        float start = 0.0f;
        float target = 0.0f;
        // Set through an exposed name: snapshots no longer move it.
        bool overridden = false;
    };

    Mixer* m_mixer;
    std::string m_name;
    MixerGroup* m_parent;
    std::size_t m_index;
    std::array<Parameter, kGroupParameterCount> m_parameters;

    // Render state, touched only while the mixer is locked.
    std::vector<float> m_buffer;
    float m_appliedGain = -1.0f;
    GroupFilter m_lowpass;
    GroupFilter m_highpass;
};

// A named set of group parameter values the mixer can move to over time. A new
// snapshot starts as a copy of the mixer's values at the moment it is added.
class MixerSnapshot {
public:
    const std::string& Name() const { return m_name; }
    MixerSnapshot& Set(const MixerGroup& group, GroupParameter parameter, float value);
    float Get(const MixerGroup& group, GroupParameter parameter) const;

private:
    friend class Mixer;
    MixerSnapshot(std::string name, const Mixer& mixer);

    std::string m_name;
    const Mixer* m_mixer;
    std::vector<std::array<float, kGroupParameterCount>> m_values;
};

// Mixes every playing source into interleaved stereo float frames. All public
// calls are safe from any thread: they take the mixer's lock, which the audio
// callback holds while it renders. Time inside the mixer (transitions, voice
// positions) advances only by rendered frames, so a run that renders the same
// frames hears the same result.
class Mixer {
public:
    static constexpr int kChannels = 2;
    // Frames rendered per internal step: gains and filters are updated and
    // ramped at this granularity.
    static constexpr std::size_t kBlockFrames = 64;
    // Fade applied when a voice is cut, to avoid a click.
    static constexpr std::size_t kStopFadeFrames = 96;

    explicit Mixer(int sampleRate = kSampleRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int SampleRate() const { return m_sampleRate; }

    // --- Groups ---------------------------------------------------------------
    MixerGroup& Master() { return *m_groups.front(); }
    // Adds a group feeding `parent` (the master group when null).
    MixerGroup& AddGroup(const std::string& name, MixerGroup* parent = nullptr);
    MixerGroup* FindGroup(const std::string& name);

    // --- Exposed parameters ---------------------------------------------------
    void ExposeParameter(const std::string& name, MixerGroup& group, GroupParameter parameter);
    // Sets an exposed parameter; false when no parameter has that name. Once set,
    // snapshots stop moving it until ClearFloat.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    // Hands the parameter back to the snapshots: it takes the current snapshot's value.
    bool ClearFloat(const std::string& name);

    // --- Snapshots ------------------------------------------------------------
    MixerSnapshot& AddSnapshot(const std::string& name);
    MixerSnapshot* FindSnapshot(const std::string& name);
    // Moves every parameter not overridden from its current value to the
    // snapshot's over `seconds` of rendered audio: levels linearly in decibels,
    // cutoffs linearly in octaves. A duration of 0 or less applies at once.
    void TransitionTo(const MixerSnapshot& snapshot, float seconds);
    // Name of the snapshot last transitioned to (empty before the first).
    std::string CurrentSnapshot() const;
    bool IsTransitioning() const;

    // --- Listener ----------------------------------------------------------
    void SetListener(const glm::vec3& position, const glm::vec3& right = {1.0f, 0.0f, 0.0f});

    // --- Rendering ----------------------------------------------------------
    // Whether rendering waits for a clip that is still being made (the
    // default, for frame-driven renders that must be repeatable) or leaves
    // that voice queued and renders the rest (a realtime device, which must
    // never stall).
    void SetWaitsForClips(bool wait) { m_waitsForClips.store(wait, std::memory_order_relaxed); }
    bool WaitsForClips() const { return m_waitsForClips.load(std::memory_order_relaxed); }
    // Renders `frames` stereo frames into `out` (2 * frames floats), replacing its contents.
    // The master output goes through a peak limiter: a sum louder than
    // kLimiterCeiling is turned down at once and comes back up over
    // kLimiterReleaseSeconds, so nothing clips.
    void Render(float* out, std::size_t frames);
    static constexpr float kLimiterCeiling = 0.891f; // -1 dBFS
    static constexpr float kLimiterReleaseSeconds = 0.15f;
    // On by default; off, the master output is only clamped to full scale
    // (for reading a source's own mix at unity).
    void SetLimiterEnabled(bool enabled);
    // Raises the master output from silence over the next `seconds` of
    // rendered audio (a start without a jump).
    void FadeIn(float seconds);
    // Called with every rendered block, under the mixer's lock (e.g. a WAV capture).
    using CaptureSink = std::function<void(const float* interleaved, std::size_t frames)>;
    void SetCaptureSink(CaptureSink sink);
    // Total frames rendered since construction.
    std::uint64_t FramesRendered() const;
    // Voices currently sounding (playing clips, one-shots and fading tails).
    std::size_t ActiveVoiceCount() const;

private:
    friend class AudioSource;
    friend class MixerGroup;
    friend class MixerSnapshot;

    struct Exposed {
        std::string name;
        MixerGroup* group;
        GroupParameter parameter;
    };
    // A voice cut by Stop or by its source going away: it fades out over a few
    // milliseconds on its own, then disappears.
    struct Tail {
        Voice voice;
        MixerGroup* group;
        double step;
        float startGainL;
        float startGainR;
        std::size_t remaining;
    };

    void RegisterSource(AudioSource* source);
    void UnregisterSource(AudioSource* source);
    void AddTail(Voice&& voice, MixerGroup* group, float pitch, float gainL, float gainR);
    const Exposed* FindExposed(const std::string& name) const;
    void AdvanceTransition(std::size_t frames);
    void PrepareGroup(MixerGroup& group, std::size_t frames);
    void FinishGroup(MixerGroup& group, float* destination, std::size_t frames);
    void RenderBlock(float* out, std::size_t frames);

    int m_sampleRate;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<MixerGroup>> m_groups;
    std::vector<std::unique_ptr<MixerSnapshot>> m_snapshots;
    std::vector<Exposed> m_exposed;
    std::vector<AudioSource*> m_sources;
    std::vector<Tail> m_tails;
    bool m_limiterEnabled = true;
    float m_limiterGain = 1.0f;
    float m_limiterRelease = 0.0f;
    std::size_t m_fadeInFrames = 0;
    std::size_t m_fadeInDone = 0;
    std::string m_currentSnapshot;
    double m_transitionElapsed = 0.0;
    double m_transitionDuration = 0.0;
    bool m_transitioning = false;
    glm::vec3 m_listenerPosition{0.0f};
    glm::vec3 m_listenerRight{1.0f, 0.0f, 0.0f};
    CaptureSink m_capture;
    std::uint64_t m_framesRendered = 0;
    std::atomic<bool> m_waitsForClips{true};
    std::vector<float> m_scratch;
};

} // namespace Tolvane::Engine::Audio
