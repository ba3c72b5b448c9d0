#pragma once

// A voice: one clip being read by the mixer.

#include "engine/audio/AudioClip.h"

#include <cstddef>

namespace Tolvane::Engine::Audio {

// One clip being read by the mixer: a source's main clip, one of its one-shots,
// or a fading tail. Internal to the mixer and sources.
struct Voice {
    ClipPtr clip;
    // Read position in clip frames; fractional when the pitch is not 1.
    double position = 0.0;
    float volumeScale = 1.0f;
    bool loop = false;
    // Per-channel gains applied at the end of the last block; negative before the
    // first block, which then starts at its target gains without a ramp.
    float gainL = -1.0f;
    float gainR = -1.0f;
};

// Adds `frames` frames of the voice into `destination` (interleaved stereo),
// reading at `step` clip frames per output frame with linear interpolation and
// ramping its gains from the previous block's to the given targets. Returns
// false once a non-looping clip has been read to its end.
bool MixVoice(Voice& voice, float* destination, std::size_t frames, double step, float targetL,
              float targetR);

} // namespace Tolvane::Engine::Audio
