/*
 * Turns the grid's sound requests into calls on the audio controller. Each function tests the
 * injected controller before it draws from the random generator, so a generator shared with other
 * code yields a different sequence with audio bound than without.
 */
#include "game/grid/GridAudio.h"

#include "game/presentation/audio/AudioController.h"

namespace Tolvane::Scripts::GridObjects::Audio {

namespace {
constexpr Engine::Vector3 kOrigin{0.0f, 0.0f, 0.0f};
constexpr float kMaxDistance = 10.0f;
} // namespace

void PlayOneShot(const Engine::Inject<Controllers::AudioController>& audio, Enums::SoundClass soundClass) {
    if (audio) {
        audio->Play(soundClass, Enums::SoundType::Sfx);
    }
}

void PlayEffect(const Engine::Inject<Controllers::AudioController>& audio, Engine::Random& random,
                Enums::SoundClass soundClass, float minPitch, float maxPitch) {
    if (audio) {
        const float pitch = random.Range(minPitch, maxPitch);
        audio->Play(soundClass, Enums::SoundType::Sfx, kOrigin, pitch, false, 0.0f, kMaxDistance, true);
    }
}

void PlayGroupEffect(const Engine::Inject<Controllers::AudioController>& audio, Engine::Random& random,
                     Enums::SoundClass soundClass, float minPitch, float maxPitch) {
    if (audio) {
        const float pitch = random.Range(minPitch, maxPitch);
        audio->PlayGroupSound(soundClass, Enums::SoundType::Sfx, kOrigin, pitch, false, 0.0f, kMaxDistance,
                              true);
    }
}

void PlayGroupEffectWithVolume(const Engine::Inject<Controllers::AudioController>& audio,
                               Engine::Random& random, Enums::SoundClass soundClass, float minVolume,
                               float maxVolume) {
    if (audio) {
        // Volume and pitch are drawn in separate statements because C++ leaves the order of
        // evaluating call arguments open. Drawn inside the call below, they could swap places in
        // the random sequence and give other values for the same seed.
        const float volume = random.Range(minVolume, maxVolume);
        const float pitch = random.Range(0.9f, 1.1f);
        audio->PlayGroupSoundWithVolume(soundClass, Enums::SoundType::Sfx, volume, kOrigin, pitch, false,
                                        0.0f, kMaxDistance, true);
    }
}

} // namespace Tolvane::Scripts::GridObjects::Audio
