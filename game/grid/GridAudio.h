#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Random.h"
#include "engine/di/Inject.h"
#include "game/frame/Enums.h"

namespace Tolvane::Scripts::Controllers {
class AudioController;
}

namespace Tolvane::Scripts::GridObjects::Audio {

// The grid's sound requests, all effects (sound type Sfx). Each does nothing
// when no audio controller is bound (headless tools, rule tests); the random
// draws are made only when a sound is actually asked for.

// One-shot of the class's clip on the shared effects source.
void PlayOneShot(const Engine::Inject<Controllers::AudioController>& audio, Enums::SoundClass soundClass);
// The class's clip on its own entity at the origin, pitch uniform in [minPitch, maxPitch],
// not looping, spatial blend 0, maximum distance 10, released when done.
void PlayEffect(const Engine::Inject<Controllers::AudioController>& audio, Engine::Random& random,
                Enums::SoundClass soundClass, float minPitch, float maxPitch);
// A random clip of the class's group, otherwise as PlayEffect.
void PlayGroupEffect(const Engine::Inject<Controllers::AudioController>& audio, Engine::Random& random,
                     Enums::SoundClass soundClass, float minPitch, float maxPitch);
// A random clip of the group at a volume uniform in [minVolume, maxVolume] (drawn
// first), pitch uniform in [0.9, 1.1], otherwise as PlayEffect.
void PlayGroupEffectWithVolume(const Engine::Inject<Controllers::AudioController>& audio,
                               Engine::Random& random, Enums::SoundClass soundClass, float minVolume,
                               float maxVolume);

} // namespace Tolvane::Scripts::GridObjects::Audio
