#pragma once

// A voice: one clip being read by the mixer.

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>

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
    // A streamed clip's reader: its generation once it has started. Its
    // position then counts frames from the first lap's start without
    // wrapping, so the stream reads on across the seam.
    std::uint32_t streamGeneration = 0;
    bool streamStarted = false;
};

// Adds `frames` frames of the voice into `destination` (interleaved stereo),
// reading at `step` clip frames per output frame with linear interpolation and
// ramping its gains from the previous block's to the given targets. Returns
// false once a non-looping clip has been read to its end. A streamed clip
// whose frames are not read in yet waits for them when `waitForStream` (a
// frame-driven render); otherwise the block stays silent and the voice holds
// its place (a realtime device never waits on the disk).
bool MixVoice(Voice& voice, float* destination, std::size_t frames, double step, float targetL, float targetR,
              bool waitForStream = true);

// The voice's read position within its clip, in frames.
double ClipPosition(const Voice& voice);

} // namespace Tolvane::Engine::Audio
