#pragma once

// Audio entity: one playing sound.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/frame/Enums.h"

#include <cstdint>
#include <memory>

namespace Tolvane::Engine::Audio {
class Mixer;
}

namespace Tolvane::Scripts::Audio {

// One playing sound: a small scene object with an audio source. Entities are
// reused through the pool for the whole run.
class AudioEntity : public Engine::Component {
public:
    explicit AudioEntity(Engine::Audio::Mixer& mixer);

    std::unique_ptr<Engine::Audio::AudioSource> m_audioSource;
    Enums::SoundClass m_entityClass = Enums::SoundClass::None;
    bool m_isGroup = false;

    // Also names the scene object after the class.
    void SetSoundClass(Enums::SoundClass soundClass);
    void SetAsGroup(bool value) { m_isGroup = value; }

    Engine::Audio::AudioSource& AudioSource() const { return *m_audioSource; }
    Enums::SoundClass SoundClass() const { return m_entityClass; }
    bool IsGroup() const { return m_isGroup; }

    // Counts the plays of this entity, so a return that was timed for an
    // earlier play does not cut a later one short.
    std::uint64_t PlayNumber() const { return m_playNumber; }
    void BeginPlay() { ++m_playNumber; }

protected:
    // The source sits where its object is.
    void LateUpdate() override;

private:
    std::uint64_t m_playNumber = 0;
};

} // namespace Tolvane::Scripts::Audio
