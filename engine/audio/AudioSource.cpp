/*
 * Keeps one sound source's settings and voices and mixes them block by block into a group's
 * buffer. Setters store cleaned values under the mixer's mutex, and MixBlock reads them afresh for
 * each block, so a change reaches voices that are already playing. Play and PlayOneShot only queue
 * a voice; its sound is made in MixBlock, which drops the voice once MixVoice answers false.
 * Voices cut short go to the mixer as tails, except on Detach, after which the source plays
 * nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Tolvane::Engine::Audio {

namespace {

// Catches NaN and the infinities before the range limits do: std::clamp would hand a NaN straight
// back, and it would spread into the gains or the step. An infinite pitch thus becomes the
// fallback 1, not kMaxPitch.
float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace

// The mutex belongs to the mixer and is not recursive, so a method holding this lock must not call
// another that takes it. CutVoices, ComputeGains and Step take none and rely on their caller's.
std::unique_lock<std::mutex> AudioSource::Lock() const {
    // A detached source has nothing to guard.
    return m_mixer != nullptr ? std::unique_lock<std::mutex>(m_mixer->m_mutex)
                              : std::unique_lock<std::mutex>();
}

AudioSource::AudioSource(Mixer& mixer) : m_mixer(&mixer) {
    mixer.RegisterSource(this);
}

AudioSource::~AudioSource() {
    const auto lock = Lock();
    if (m_mixer != nullptr) {
        // Stop would lock the same mutex a second time, so CutVoices is called directly. One lock
        // spans the cut and the unregistering.
        CutVoices();
        m_mixer->UnregisterSource(this);
    }
}

void AudioSource::Detach() {
    // With no mixer left to fade them, the voices are dropped without tails. Play and PlayOneShot
    // return early from here on, while setters still store their values.
    m_mixer = nullptr;
    m_main.reset();
    m_oneShots.clear();
}

void AudioSource::CutVoices() {
    if (m_mixer == nullptr) {
        m_main.reset();
        m_oneShots.clear();
        return;
    }
    if (m_main) {
        m_mixer->AddTail(std::move(*m_main), m_group, m_pitch, m_main->gainL, m_main->gainR);
        m_main.reset();
    }
    for (Voice& voice : m_oneShots) {
        const float l = voice.gainL;
        const float r = voice.gainR;
        m_mixer->AddTail(std::move(voice), m_group, m_pitch, l, r);
    }
    m_oneShots.clear();
}

void AudioSource::SetClip(ClipPtr clip) {
    const auto lock = Lock();
    if (m_main && m_mixer != nullptr) {
        m_mixer->AddTail(std::move(*m_main), m_group, m_pitch, m_main->gainL, m_main->gainR);
    }
    m_main.reset();
    m_clip = std::move(clip);
}

ClipPtr AudioSource::Clip() const {
    const auto lock = Lock();
    return m_clip;
}

void AudioSource::SetOutputGroup(MixerGroup* group) {
    const auto lock = Lock();
    m_group = group;
}

MixerGroup* AudioSource::OutputGroup() const {
    const auto lock = Lock();
    return m_group;
}

void AudioSource::SetVolume(float volume) {
    const auto lock = Lock();
    m_volume = std::max(0.0f, Finite(volume, 0.0f));
}

float AudioSource::Volume() const {
    const auto lock = Lock();
    return m_volume;
}

void AudioSource::SetPitch(float pitch) {
    const auto lock = Lock();
    m_pitch = std::clamp(Finite(pitch, 1.0f), 0.0f, kMaxPitch);
}

float AudioSource::Pitch() const {
    const auto lock = Lock();
    return m_pitch;
}

void AudioSource::SetLoop(bool loop) {
    const auto lock = Lock();
    m_loop = loop;
}

bool AudioSource::Loop() const {
    const auto lock = Lock();
    return m_loop;
}

void AudioSource::SetSpatialBlend(float blend) {
    const auto lock = Lock();
    m_spatialBlend = std::clamp(Finite(blend, 0.0f), 0.0f, 1.0f);
}

float AudioSource::SpatialBlend() const {
    const auto lock = Lock();
    return m_spatialBlend;
}

void AudioSource::SetMinDistance(float distance) {
    const auto lock = Lock();
    m_minDistance = std::max(0.0f, Finite(distance, 1.0f));
}

float AudioSource::MinDistance() const {
    const auto lock = Lock();
    return m_minDistance;
}

void AudioSource::SetMaxDistance(float distance) {
    const auto lock = Lock();
    m_maxDistance = std::max(0.0f, Finite(distance, 500.0f));
}

float AudioSource::MaxDistance() const {
    const auto lock = Lock();
    return m_maxDistance;
}

void AudioSource::SetPosition(const glm::vec3& position) {
    const auto lock = Lock();
    m_position = position;
}

glm::vec3 AudioSource::Position() const {
    const auto lock = Lock();
    return m_position;
}

void AudioSource::Play() {
    const auto lock = Lock();
    if (m_mixer == nullptr) {
        return;
    }
    // A restart fades the old voice out as a tail while the new one starts from the beginning.
    // Clearing m_main also means that a null or empty clip leaves the source stopped.
    if (m_main) {
        m_mixer->AddTail(std::move(*m_main), m_group, m_pitch, m_main->gainL, m_main->gainR);
        m_main.reset();
    }
    if (m_clip && m_clip->Frames() > 0) {
        Voice voice;
        voice.clip = m_clip;
        voice.loop = m_loop;
        m_main = std::move(voice);
    }
}

void AudioSource::Stop() {
    const auto lock = Lock();
    CutVoices();
}

bool AudioSource::IsPlaying() const {
    const auto lock = Lock();
    // A main clip still being made counts as playing, because MixBlock keeps its queued voice in
    // m_main.
    return m_main.has_value();
}

float AudioSource::Time() const {
    const auto lock = Lock();
    if (!m_main) {
        return 0.0f;
    }
    return static_cast<float>(ClipPosition(*m_main) / m_main->clip->SampleRate());
}

void AudioSource::PlayOneShot(ClipPtr clip, float volumeScale) {
    const auto lock = Lock();
    if (m_mixer == nullptr || !clip || clip->Frames() == 0) {
        return;
    }
    Voice voice;
    voice.clip = std::move(clip);
    voice.volumeScale = std::max(0.0f, Finite(volumeScale, 0.0f));
    m_oneShots.push_back(std::move(voice));
}

std::size_t AudioSource::VoiceCount() const {
    const auto lock = Lock();
    return (m_main ? 1u : 0u) + m_oneShots.size();
}

// Clip frames to advance per output frame; needs an attached mixer. A 24000 Hz clip at pitch 2 in
// a 48000 Hz mixer gives 2 * 24000 / 48000 = 1.
double AudioSource::Step(const Voice& voice) const {
    return static_cast<double>(m_pitch) * voice.clip->SampleRate() / m_mixer->SampleRate();
}

void AudioSource::ComputeGains(const glm::vec3& listener, const glm::vec3& listenerRight, float& left,
                               float& right) const {
    left = right = m_volume;
    if (m_spatialBlend <= 0.0f) {
        return;
    }
    const glm::vec3 offset = m_position - listener;
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    float attenuation;
    // Testing the near side first makes a maximum at or below the minimum act as a hard edge, full
    // inside the minimum and silent beyond, and the division below never meets a zero or negative
    // range. With limits 1 and 5, a distance of 3 gives 1 - 2/4 = 0.5.
    if (distance <= m_minDistance) {
        attenuation = 1.0f;
    } else if (distance >= m_maxDistance || m_maxDistance <= m_minDistance) {
        attenuation = 0.0f;
    } else {
        attenuation = 1.0f - (distance - m_minDistance) / (m_maxDistance - m_minDistance);
    }
    float pan = 0.0f;
    if (distance > 1e-4f) {
        const float side =
            (offset.x * listenerRight.x + offset.y * listenerRight.y + offset.z * listenerRight.z);
        pan = std::clamp(side / distance, -1.0f, 1.0f);
    }
    const float gain = (1.0f - m_spatialBlend) + m_spatialBlend * attenuation;
    // Hard right at blend 0.5 gives p = 0.5: the left factor drops to 0.5 and the right one is
    // capped at 1.
    const float p = m_spatialBlend * pan;
    // Balance law: the centre keeps both channels at full level, a hard pan
    // silences the far side.
    left = m_volume * gain * std::min(1.0f, 1.0f - p);
    right = m_volume * gain * std::min(1.0f, 1.0f + p);
}

void AudioSource::MixBlock(std::size_t frames, const glm::vec3& listener, const glm::vec3& listenerRight) {
    if (!m_main && m_oneShots.empty()) {
        return;
    }
    float left = 0.0f;
    float right = 0.0f;
    ComputeGains(listener, listenerRight, left, right);
    MixerGroup& group = m_group != nullptr ? *m_group : m_mixer->Master();
    float* buffer = group.m_buffer.data();
    // A clip still being made: a realtime device keeps the play queued (it
    // starts from its beginning once the clip is there); a frame-driven
    // render waits for it, so the same run always renders the same sound.
    auto queued = [this](const Voice& voice) { return !m_mixer->WaitsForClips() && !voice.clip->IsReady(); };
    if (m_main && !queued(*m_main)) {
        m_main->loop = m_loop;
        if (!MixVoice(*m_main, buffer, frames, Step(*m_main), left, right, m_mixer->WaitsForClips())) {
            m_main.reset();
        }
    }
    for (auto it = m_oneShots.begin(); it != m_oneShots.end();) {
        // The queued test comes first, so a voice whose clip is not ready is kept without being
        // mixed. When a voice is erased, the iterator moves on to the one after it.
        if (queued(*it) || MixVoice(*it, buffer, frames, Step(*it), left * it->volumeScale,
                                    right * it->volumeScale, m_mixer->WaitsForClips())) {
            ++it;
        } else {
            it = m_oneShots.erase(it);
        }
    }
}

} // namespace Tolvane::Engine::Audio
