/*
 * Mixes voices through a tree of groups into interleaved stereo. Render holds m_mutex and cuts the
 * request into blocks; RenderBlock advances the snapshot blend, clears the group buffers, lets
 * sources and fading tails add to them, then folds children into parents down to the output, where
 * fade-in and limiter apply. The setters here take the same mutex, so a change lands between
 * Render calls. A parameter has a live value plus the start and target of a blend, and an
 * overridden one is left alone by snapshots.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Decibel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Tolvane::Engine::Audio {

namespace {

// A bound above zero also keeps std::log2 in Interpolate finite.
constexpr float kMinCutoffHz = 10.0f;
constexpr float kMaxCutoffHz = 24000.0f;

// Indexed by the numeric value of GroupParameter, so the order must follow that enum.
constexpr std::array<float, kGroupParameterCount> kDefaults = {0.0f, 22000.0f, kMinCutoffHz};

float Clamp(GroupParameter parameter, float value) {
    // std::clamp would let NaN through, and it would then stay in the filter state.
    if (std::isnan(value)) {
        return kDefaults[static_cast<std::size_t>(parameter)];
    }
    if (parameter == GroupParameter::VolumeDb) {
        return std::clamp(value, kSilenceDb, kMaxDb);
    }
    return std::clamp(value, kMinCutoffHz, kMaxCutoffHz);
}

// Levels move linearly in decibels, cutoffs linearly in octaves, which is how
// both are heard.
float Interpolate(GroupParameter parameter, float from, float to, double t) {
    const auto f = static_cast<float>(t);
    // Halfway from 0 to -80 dB is -40 dB; halfway from 100 to 6400 Hz is 800 Hz, three octaves
    // from either end.
    if (parameter == GroupParameter::VolumeDb) {
        return from + (to - from) * f;
    }
    const float a = std::log2(from);
    const float b = std::log2(to);
    return std::exp2(a + (b - a) * f);
}

// Runs one filter of a group over its buffer. When the filter opens or closes
// in this block the block crossfades between the dry and the filtered signal.
void ApplyFilter(std::vector<float>& buffer, std::size_t frames, GroupFilter& filter, bool highPass,
                 bool active) {
    const bool wasActive = filter.active;
    if (!active && !wasActive) {
        return;
    }
    // An inactive filter is not run, so its state dates from its last active block and must not
    // leak into this one.
    if (active && !wasActive) {
        filter.Reset();
    }
    const bool fading = active != wasActive;
    for (std::size_t i = 0; i < frames; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            float& x = buffer[i * 2 + static_cast<std::size_t>(ch)];
            const float wet = filter.Process(ch, x, highPass);
            if (!fading) {
                x = wet;
            } else {
                // Over 4 frames f is 0.25, 0.5, 0.75, 1. An opening filter ends fully wet and a
                // closing one fully dry, so the next block, which does not fade, joins without a
                // step.
                const float f = static_cast<float>(i + 1) / static_cast<float>(frames);
                const float w = active ? f : 1.0f - f;
                x = x + (wet - x) * w;
            }
        }
    }
    filter.active = active;
}

} // namespace

// --- GroupFilter ----------------------------------------------------------------

void GroupFilter::SetCutoff(float hz, float sampleRate) {
    // Keeps the argument of tan clear of pi/2, where it blows up. At 48 kHz the cap is 21600 Hz,
    // so a cutoff of 22000 is lowered to that.
    const float f = std::min(hz, 0.45f * sampleRate);
    const float g = std::tan(std::numbers::pi_v<float> * f / sampleRate);
    // Solved once per cutoff change so that Process needs only multiplications and additions for
    // each sample.
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

float GroupFilter::Process(int channel, float x, bool highPass) {
    const auto c = static_cast<std::size_t>(channel);
    // The state is kept per channel, and both outputs come from the same step. For a constant
    // input it settles at v1 = 0 and v2 = x, so the lowpass returns x and the highpass 0.
    const float v3 = x - ic2[c];
    const float v1 = a1 * ic1[c] + a2 * v3;
    const float v2 = ic2[c] + a2 * ic1[c] + a3 * v3;
    ic1[c] = 2.0f * v1 - ic1[c];
    ic2[c] = 2.0f * v2 - ic2[c];
    return highPass ? x - k * v1 - v2 : v2;
}

// --- MixerGroup -----------------------------------------------------------------

MixerGroup::MixerGroup(Mixer& mixer, std::string name, MixerGroup* parent, std::size_t index)
    : m_mixer(&mixer), m_name(std::move(name)), m_parent(parent), m_index(index) {
    for (std::size_t i = 0; i < kGroupParameterCount; ++i) {
        // Equal start and target mean there is nothing to blend.
        m_parameters[i].value = m_parameters[i].start = m_parameters[i].target = kDefaults[i];
    }
}

float MixerGroup::Get(GroupParameter parameter) const {
    std::lock_guard lock(m_mixer->m_mutex);
    // During a transition this is the blended value of the latest block, not the target.
    return m_parameters[static_cast<std::size_t>(parameter)].value;
}

void MixerGroup::Set(GroupParameter parameter, float value) {
    std::lock_guard lock(m_mixer->m_mutex);
    Parameter& p = m_parameters[static_cast<std::size_t>(parameter)];
    // Setting all three stops a running blend from moving this parameter. Unlike Mixer::SetFloat
    // it leaves the overridden flag alone, so a later transition may still take the value over.
    p.value = p.start = p.target = Clamp(parameter, value);
}

// --- MixerSnapshot --------------------------------------------------------------

MixerSnapshot::MixerSnapshot(std::string name, const Mixer& mixer)
    : m_name(std::move(name)), m_mixer(&mixer) {
    // Takes no lock of its own, since AddSnapshot already holds it. Live values are copied, so a
    // snapshot taken during a transition records the in-between levels.
    for (const auto& group : mixer.m_groups) {
        std::array<float, kGroupParameterCount> values{};
        for (std::size_t i = 0; i < kGroupParameterCount; ++i) {
            values[i] = group->m_parameters[i].value;
        }
        m_values.push_back(values);
    }
}

MixerSnapshot& MixerSnapshot::Set(const MixerGroup& group, GroupParameter parameter, float value) {
    if (&group.GetMixer() != m_mixer) {
        throw std::invalid_argument("Snapshot " + m_name + ": group " + group.Name() +
                                    " is from another mixer");
    }
    std::lock_guard lock(m_mixer->m_mutex);
    // Groups added after the snapshot have no row yet. With 2 rows, setting group 4 appends
    // default rows for 2 and 3 as well as its own.
    while (m_values.size() <= group.m_index) {
        m_values.push_back(kDefaults);
    }
    m_values[group.m_index][static_cast<std::size_t>(parameter)] = Clamp(parameter, value);
    return *this;
}

float MixerSnapshot::Get(const MixerGroup& group, GroupParameter parameter) const {
    // A group newer than the snapshot reads as defaults. No lock here: TransitionTo and ClearFloat
    // call this while holding it.
    if (group.m_index >= m_values.size()) {
        return kDefaults[static_cast<std::size_t>(parameter)];
    }
    return m_values[group.m_index][static_cast<std::size_t>(parameter)];
}

// --- Mixer ----------------------------------------------------------------------

Mixer::Mixer(int sampleRate) : m_sampleRate(sampleRate) {
    if (sampleRate <= 0) {
        throw std::invalid_argument("Mixer: sample rate must be positive");
    }
    // The master must stay at index 0: a null parent or a null tail group falls back to the front
    // of the list.
    m_groups.push_back(std::unique_ptr<MixerGroup>(new MixerGroup(*this, "Master", nullptr, 0)));
    m_scratch.resize(kBlockFrames * kChannels);
    // Share of the distance to unity regained per frame; after kLimiterReleaseSeconds about 37%
    // (1/e) of the reduction is left.
    m_limiterRelease = 1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(sampleRate)));
}

Mixer::~Mixer() {
    std::lock_guard lock(m_mutex);
    // Detach must not unregister the source, as that would erase from the list being walked.
    for (AudioSource* source : m_sources) {
        source->Detach();
    }
    m_sources.clear();
}

MixerGroup& Mixer::AddGroup(const std::string& name, MixerGroup* parent) {
    std::lock_guard lock(m_mutex);
    if (parent == nullptr) {
        parent = m_groups.front().get();
    } else if (&parent->GetMixer() != this) {
        throw std::invalid_argument("Mixer: parent group " + parent->Name() + " is from another mixer");
    }
    // Appending puts a group behind its parent, the order RenderBlock relies on, and makes the
    // index equal its slot. The groups are held by pointer, so references handed out survive
    // growth of the vector.
    m_groups.push_back(std::unique_ptr<MixerGroup>(new MixerGroup(*this, name, parent, m_groups.size())));
    return *m_groups.back();
}

MixerGroup* Mixer::FindGroup(const std::string& name) {
    std::lock_guard lock(m_mutex);
    for (auto& group : m_groups) {
        // Names are not checked for uniqueness when groups are added; the oldest match wins.
        if (group->Name() == name) {
            return group.get();
        }
    }
    return nullptr;
}

void Mixer::ExposeParameter(const std::string& name, MixerGroup& group, GroupParameter parameter) {
    std::lock_guard lock(m_mutex);
    if (&group.GetMixer() != this) {
        throw std::invalid_argument("Mixer: group " + group.Name() + " is from another mixer");
    }
    for (auto& exposed : m_exposed) {
        // Exposing a name again redirects it, which keeps names unique in the list.
        if (exposed.name == name) {
            exposed.group = &group;
            exposed.parameter = parameter;
            return;
        }
    }
    m_exposed.push_back({name, &group, parameter});
}

// Needs the lock held, and the result is good only that long: a later ExposeParameter may
// reallocate the list.
const Mixer::Exposed* Mixer::FindExposed(const std::string& name) const {
    for (const auto& exposed : m_exposed) {
        if (exposed.name == name) {
            return &exposed;
        }
    }
    return nullptr;
}

bool Mixer::SetFloat(const std::string& name, float value) {
    std::lock_guard lock(m_mutex);
    const Exposed* exposed = FindExposed(name);
    if (exposed == nullptr) {
        return false;
    }
    auto& p = exposed->group->m_parameters[static_cast<std::size_t>(exposed->parameter)];
    p.value = p.start = p.target = Clamp(exposed->parameter, value);
    // From here on transitions skip this parameter until ClearFloat.
    p.overridden = true;
    return true;
}

bool Mixer::GetFloat(const std::string& name, float& value) const {
    std::lock_guard lock(m_mutex);
    const Exposed* exposed = FindExposed(name);
    if (exposed == nullptr) {
        // The caller's variable is left untouched for an unknown name.
        return false;
    }
    value = exposed->group->m_parameters[static_cast<std::size_t>(exposed->parameter)].value;
    return true;
}

bool Mixer::ClearFloat(const std::string& name) {
    std::lock_guard lock(m_mutex);
    const Exposed* exposed = FindExposed(name);
    if (exposed == nullptr) {
        return false;
    }
    auto& p = exposed->group->m_parameters[static_cast<std::size_t>(exposed->parameter)];
    p.overridden = false;
    for (const auto& snapshot : m_snapshots) {
        // The value jumps to the snapshot's level at once, even while other parameters are still
        // blending. When no snapshot bears the current name, it stays where it was.
        if (snapshot->Name() == m_currentSnapshot) {
            p.value = p.start = p.target = snapshot->Get(*exposed->group, exposed->parameter);
        }
    }
    return true;
}

MixerSnapshot& Mixer::AddSnapshot(const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_snapshots.push_back(std::unique_ptr<MixerSnapshot>(new MixerSnapshot(name, *this)));
    return *m_snapshots.back();
}

MixerSnapshot* Mixer::FindSnapshot(const std::string& name) {
    std::lock_guard lock(m_mutex);
    for (auto& snapshot : m_snapshots) {
        if (snapshot->Name() == name) {
            return snapshot.get();
        }
    }
    return nullptr;
}

void Mixer::TransitionTo(const MixerSnapshot& snapshot, float seconds) {
    if (snapshot.m_mixer != this) {
        throw std::invalid_argument("Mixer: snapshot " + snapshot.Name() + " is from another mixer");
    }
    std::lock_guard lock(m_mutex);
    // Written as a negation so that NaN, like zero and negative times, switches at once;
    // AdvanceTransition divides by the duration.
    const bool immediate = !(seconds > 0.0f);
    for (auto& group : m_groups) {
        for (std::size_t i = 0; i < kGroupParameterCount; ++i) {
            auto& p = group->m_parameters[i];
            if (p.overridden) {
                continue;
            }
            // Blending starts at the live value, so a transition that interrupts another does not
            // jump: a fade from 0 to -80 dB cut off at -40 goes on from -40.
            p.start = p.value;
            p.target = snapshot.Get(*group, static_cast<GroupParameter>(i));
            if (immediate) {
                p.value = p.start = p.target;
            }
        }
    }
    // Set when the blend begins, so CurrentSnapshot names the destination before it is reached.
    m_currentSnapshot = snapshot.Name();
    m_transitioning = !immediate;
    m_transitionElapsed = 0.0;
    m_transitionDuration = immediate ? 0.0 : static_cast<double>(seconds);
}

std::string Mixer::CurrentSnapshot() const {
    std::lock_guard lock(m_mutex);
    return m_currentSnapshot;
}

bool Mixer::IsTransitioning() const {
    std::lock_guard lock(m_mutex);
    return m_transitioning;
}

void Mixer::SetListener(const glm::vec3& position, const glm::vec3& right) {
    std::lock_guard lock(m_mutex);
    m_listenerPosition = position;
    const float length = std::sqrt(right.x * right.x + right.y * right.y + right.z * right.z);
    // A vector too short to normalise falls back to the x axis instead of dividing by almost zero.
    m_listenerRight = length > 1e-6f ? right / length : glm::vec3(1.0f, 0.0f, 0.0f);
}

void Mixer::SetCaptureSink(CaptureSink sink) {
    std::lock_guard lock(m_mutex);
    m_capture = std::move(sink);
}

std::uint64_t Mixer::FramesRendered() const {
    std::lock_guard lock(m_mutex);
    return m_framesRendered;
}

std::size_t Mixer::ActiveVoiceCount() const {
    std::lock_guard lock(m_mutex);
    // Stopped voices that are still fading out count as active.
    std::size_t count = m_tails.size();
    for (const AudioSource* source : m_sources) {
        count += (source->m_main ? 1u : 0u) + source->m_oneShots.size();
    }
    return count;
}

void Mixer::RegisterSource(AudioSource* source) {
    std::lock_guard lock(m_mutex);
    m_sources.push_back(source);
}

void Mixer::UnregisterSource(AudioSource* source) {
    // Called with the lock held by the source.
    std::erase(m_sources, source);
}

void Mixer::AddTail(Voice&& voice, MixerGroup* group, float pitch, float gainL, float gainR) {
    // Called with the lock held. A voice that never sounded needs no fade.
    if (voice.gainL < 0.0f || !voice.clip) {
        return;
    }
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 in a 48000 Hz mixer advances by
    // 0.91875.
    const double step = static_cast<double>(pitch) * voice.clip->SampleRate() / m_sampleRate;
    m_tails.push_back({std::move(voice), group != nullptr ? group : m_groups.front().get(), step, gainL,
                       gainR, kStopFadeFrames});
}

void Mixer::AdvanceTransition(std::size_t frames) {
    if (!m_transitioning) {
        return;
    }
    // Time moves on before the block is mixed, so a block uses the values of its end: 480 frames
    // of a one-second blend at 48 kHz give t = 0.01 for the first block.
    m_transitionElapsed += static_cast<double>(frames) / m_sampleRate;
    const double t = std::min(1.0, m_transitionElapsed / m_transitionDuration);
    for (auto& group : m_groups) {
        for (std::size_t i = 0; i < kGroupParameterCount; ++i) {
            auto& p = group->m_parameters[i];
            if (!p.overridden) {
                // The target is copied at the end, as the trip through log2 and exp2 could miss it
                // by a rounding error.
                p.value =
                    t >= 1.0 ? p.target : Interpolate(static_cast<GroupParameter>(i), p.start, p.target, t);
            }
        }
    }
    if (t >= 1.0) {
        m_transitioning = false;
    }
}

void Mixer::PrepareGroup(MixerGroup& group, std::size_t frames) {
    // Must run before anything is mixed, because voices and child groups add to this buffer.
    group.m_buffer.assign(frames * kChannels, 0.0f);
    const float rate = static_cast<float>(m_sampleRate);
    const float lowpass = group.m_parameters[static_cast<std::size_t>(GroupParameter::LowpassHz)].value;
    const float highpass = group.m_parameters[static_cast<std::size_t>(GroupParameter::HighpassHz)].value;
    // Above the threshold the old coefficients stay, and the block that fades the filter out still
    // runs on them.
    if (lowpass < kOpenLowpassHz) {
        group.m_lowpass.SetCutoff(lowpass, rate);
    }
    if (highpass > kOpenHighpassHz) {
        group.m_highpass.SetCutoff(highpass, rate);
    }
}

void Mixer::FinishGroup(MixerGroup& group, float* destination, std::size_t frames) {
    const float lowpass = group.m_parameters[static_cast<std::size_t>(GroupParameter::LowpassHz)].value;
    const float highpass = group.m_parameters[static_cast<std::size_t>(GroupParameter::HighpassHz)].value;
    ApplyFilter(group.m_buffer, frames, group.m_lowpass, false, lowpass < kOpenLowpassHz);
    ApplyFilter(group.m_buffer, frames, group.m_highpass, true, highpass > kOpenHighpassHz);

    const float target =
        DbToGain(group.m_parameters[static_cast<std::size_t>(GroupParameter::VolumeDb)].value);
    // A negative applied gain marks a group not yet rendered: it starts at its level instead of
    // ramping towards it.
    float gain = group.m_appliedGain < 0.0f ? target : group.m_appliedGain;
    // Spreads a level change over the block to avoid a click: from 1 to 0 in 4 frames gives 0.75,
    // 0.5, 0.25, 0. Needs at least one frame, which Render's loop ensures.
    const float delta = (target - gain) / static_cast<float>(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        gain += delta;
        destination[i * 2] += group.m_buffer[i * 2] * gain;
        destination[i * 2 + 1] += group.m_buffer[i * 2 + 1] * gain;
    }
    // Stores the exact target, so rounding in the ramp does not build up from block to block.
    group.m_appliedGain = target;
}

void Mixer::RenderBlock(float* out, std::size_t frames) {
    // Comes first because PrepareGroup derives the filter coefficients from the values it updates.
    AdvanceTransition(frames);
    for (auto& group : m_groups) {
        PrepareGroup(*group, frames);
    }
    for (AudioSource* source : m_sources) {
        source->MixBlock(frames, m_listenerPosition, m_listenerRight);
    }
    for (auto it = m_tails.begin(); it != m_tails.end();) {
        const std::size_t n = std::min(frames, it->remaining);
        // The fraction due at the end of this piece. If the fade were 256 frames and the block 64,
        // it would be 0.75, then 0.5, 0.25 and 0.
        const float left = 1.0f - static_cast<float>(kStopFadeFrames - it->remaining + n) / kStopFadeFrames;
        const bool alive = MixVoice(it->voice, it->group->m_buffer.data(), n, it->step, it->startGainL * left,
                                    it->startGainR * left, m_waitsForClips.load(std::memory_order_relaxed));
        it->remaining -= n;
        // A tail goes when its voice has ended or its fade is used up; erase returns the next one,
        // so the iterator advances only in the other branch.
        if (!alive || it->remaining == 0) {
            it = m_tails.erase(it);
        } else {
            ++it;
        }
    }
    // Children were added after their parents, so walking backwards sums every
    // group into its parent before the parent itself is finished.
    std::fill(out, out + frames * kChannels, 0.0f);
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it) {
        MixerGroup& group = **it;
        // The master has no parent, so its buffer goes to the output, after the other groups have
        // been added to it.
        float* destination = group.m_parent != nullptr ? group.m_parent->m_buffer.data() : out;
        FinishGroup(group, destination, frames);
    }
    for (std::size_t i = 0; i < frames; ++i) {
        float& left = out[i * 2];
        float& right = out[i * 2 + 1];
        float fade = 1.0f;
        if (m_fadeInDone < m_fadeInFrames) {
            // The first frame is silent; a fade of 100 frames runs 0, 0.01 and so on to 0.99, then
            // full level.
            fade = static_cast<float>(m_fadeInDone) / static_cast<float>(m_fadeInFrames);
            ++m_fadeInDone;
        }
        // The louder channel sets one gain for both, which keeps the stereo balance. The fade is
        // included so that the limiter reacts to what will be heard.
        const float peak = std::max(std::fabs(left), std::fabs(right)) * fade;
        // Instant attack, smooth release back towards unity.
        m_limiterGain += (1.0f - m_limiterGain) * m_limiterRelease;
        if (!m_limiterEnabled) {
            // Held at unity while off, so switching the limiter on again does not start from an
            // old reduction.
            m_limiterGain = 1.0f;
        } else if (peak * m_limiterGain > kLimiterCeiling) {
            // Puts this peak exactly on the ceiling: with a ceiling of 0.9, a peak of 1.8 would
            // give 0.5.
            m_limiterGain = kLimiterCeiling / peak;
        }
        const float gain = fade * m_limiterGain;
        // Bounds the output when the limiter is off.
        left = std::clamp(left * gain, -1.0f, 1.0f);
        right = std::clamp(right * gain, -1.0f, 1.0f);
    }
}

void Mixer::SetLimiterEnabled(bool enabled) {
    std::lock_guard lock(m_mutex);
    m_limiterEnabled = enabled;
}

void Mixer::FadeIn(float seconds) {
    std::lock_guard lock(m_mutex);
    // Negative or NaN seconds become 0 frames, which means no fade.
    m_fadeInFrames = static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(m_sampleRate));
    // Calling it again restarts the fade from silence.
    m_fadeInDone = 0;
}

void Mixer::Render(float* out, std::size_t frames) {
    std::lock_guard lock(m_mutex);
    float* cursor = out;
    std::size_t left = frames;
    while (left > 0) {
        // The last block may be shorter, so per-block ramps work from the frame count they are
        // given.
        const std::size_t n = std::min(left, kBlockFrames);
        RenderBlock(cursor, n);
        cursor += n * kChannels;
        left -= n;
    }
    m_framesRendered += frames;
    // The sink gets the finished output once per call, not per block. It runs with the mutex held,
    // so it must not call mixer methods that lock.
    if (m_capture && frames > 0) {
        m_capture(out, frames);
    }
}

} // namespace Tolvane::Engine::Audio
