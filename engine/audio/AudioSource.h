#pragma once

// Audio sources: players of clips feeding one mixer group.

#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"

#include <cstddef>
#include <glm/vec3.hpp>
#include <mutex>
#include <optional>
#include <vector>

namespace Tolvane::Engine::Audio {

class Mixer;
class MixerGroup;

// A player of clips that feeds one mixer group. It has one main clip (Play,
// Stop, loop, read position) and any number of overlapping one-shots that play
// to their end. Settings apply to everything the source is playing, at once,
// with a short ramp so that changes do not click.
//
// Spatial blend 0 plays the sound flat at full level; 1 places it at the
// source's position: its level falls linearly from the minimum distance to
// nothing at the maximum distance from the listener, and it pans toward the
// listener's side it is on. Values in between blend the two.
//
// The mixer must outlive its sources' use of it; when the mixer goes first the
// source stays valid but silent.
class AudioSource {
public:
    static constexpr float kMaxPitch = 8.0f;

    explicit AudioSource(Mixer& mixer);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Changing the clip stops the main clip (a null clip just stops).
    void SetClip(ClipPtr clip);
    ClipPtr Clip() const;
    // Null sends the source straight to the master group.
    void SetOutputGroup(MixerGroup* group);
    MixerGroup* OutputGroup() const;
    void SetVolume(float volume);
    float Volume() const;
    // Playback rate: 2 is an octave up and twice as fast. Clamped to [0, kMaxPitch].
    void SetPitch(float pitch);
    float Pitch() const;
    void SetLoop(bool loop);
    bool Loop() const;
    void SetSpatialBlend(float blend);
    float SpatialBlend() const;
    void SetMinDistance(float distance);
    float MinDistance() const;
    void SetMaxDistance(float distance);
    float MaxDistance() const;
    void SetPosition(const glm::vec3& position);
    glm::vec3 Position() const;

    // Starts the clip from its beginning (restarts it when it is already playing).
    void Play();
    // Stops the main clip and every one-shot; they fade out over a few milliseconds.
    void Stop();
    // Whether the main clip is playing; one-shots do not count.
    bool IsPlaying() const;
    // Read position of the main clip in seconds (0 when it is not playing).
    float Time() const;
    // Plays a clip once on top of whatever the source plays, at volume x scale.
    void PlayOneShot(ClipPtr clip, float volumeScale = 1.0f);
    // Voices of this source now sounding: the main clip and the one-shots.
    std::size_t VoiceCount() const;

    Mixer* GetMixer() const { return m_mixer; }

private:
    friend class Mixer;

    std::unique_lock<std::mutex> Lock() const;
    // Called by the mixer, locked.
    void MixBlock(std::size_t frames, const glm::vec3& listener, const glm::vec3& listenerRight);
    void Detach();
    void CutVoices();
    void ComputeGains(const glm::vec3& listener, const glm::vec3& listenerRight, float& left,
                      float& right) const;
    double Step(const Voice& voice) const;

    Mixer* m_mixer;
    ClipPtr m_clip;
    MixerGroup* m_group = nullptr;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    float m_spatialBlend = 0.0f;
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;
    glm::vec3 m_position{0.0f};
    std::optional<Voice> m_main;
    std::vector<Voice> m_oneShots;
};

} // namespace Tolvane::Engine::Audio
