#pragma once

// Synth reverb for generated clips.

#include "engine/audio/synth/Signal.h"

namespace Tolvane::Engine::Audio::Synth {

struct ReverbParams {
    // 0 small room .. 1 large hall.
    float size = 0.6f;
    // 0 bright .. 1 dark reflections.
    float damping = 0.5f;
    float wet = 0.25f;
    float dry = 1.0f;
    // Stereo spread of the reflections, 0 mono .. 1 wide.
    float width = 1.0f;
};

// A small stereo room of eight parallel damped combs and four all-passes per
// side (the classic public-domain design). With `circular` the input is
// treated as one period of a loop: the room is run over it twice and the second
// pass kept, so the tail of the end flows into the start and the loop has no seam.
Stereo ApplyReverb(const Stereo& input, const ReverbParams& params, bool circular = false);
// The same over `io` itself (a mono-length side is padded with silence):
// no second buffer, for long takes.
void ApplyReverbInPlace(Stereo& io, const ReverbParams& params, bool circular = false);

} // namespace Tolvane::Engine::Audio::Synth
