#pragma once

// Internal to the sound bank: the recipe table shared by the effect and music
// sources.

#include "engine/audio/synth/Signal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tolvane::Scripts::Content::Audio {

// One take of a sound: mono when `right` is empty.
using Take = Engine::Audio::Synth::Stereo;

struct Recipe {
    const char* name;
    int variations;
    // Peak level the take is normalised to.
    float peak;
    // Makes take `variation` (0-based); `seed` differs per sound and take.
    Take (*make)(int variation, std::uint64_t seed);
};

const std::vector<Recipe>& EffectRecipes();
// The music loop: stereo, seamless when played looped.
Take MakeMusicLoop();
// Length of the music loop in seconds, and in frames.
float MusicLoopSeconds();
std::size_t MusicLoopFrames();

} // namespace Tolvane::Scripts::Content::Audio
