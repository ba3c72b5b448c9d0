#pragma once

// Particle system: a 3D emitter as game code drives it.

#include "engine/core/Component.h"

namespace Tolvane::Scripts::Particles {

// A 3D particle emitter as game code drives it: started, stopped, asked whether
// it plays. This one keeps only that state and draws nothing; the particles
// work replaces its body with a real emitter and keeps the calls.
class ParticleSystem : public Engine::Component {
public:
    void Play() {
        m_playing = true;
        ++m_playCount;
    }
    void Stop() { m_playing = false; }
    bool IsPlaying() const { return m_playing; }
    // How often Play was called (the effect restarts on each call).
    int PlayCount() const { return m_playCount; }

private:
    bool m_playing = false;
    int m_playCount = 0;
};

} // namespace Tolvane::Scripts::Particles
