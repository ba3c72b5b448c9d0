#pragma once

// Audio container: the playing audio entities.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/di/Inject.h"
#include "game/frame/Enums.h"

#include <vector>

namespace Tolvane::Engine::Audio {
class MixerGroup;
}
namespace Tolvane::Scripts::Configs {
class UtilityConfig;
}

namespace Tolvane::Scripts::Audio {

class AudioEntity;
class AudioPool;

// The playing audio entities, parented under the container. New entities come
// from the pool, or from the audio entity template of the utility config when
// the pool is empty.
class AudioContainer : public Engine::Component {
public:
    AudioPool* m_audioPool = nullptr;
    std::vector<AudioEntity*> m_entitiesList;
    Engine::Inject<Configs::UtilityConfig> UtilityConfig{this};
    Engine::Inject<Engine::Container> Container{this};

    // Takes or creates an entity, sets it up and starts it. A poolable entity
    // goes back to the pool `destroyDelay` seconds later (0: the next frame); a
    // looping one plays on until it is stopped by class.
    AudioEntity* InstantiateEntity(Enums::SoundClass soundClass, Engine::Audio::ClipPtr clip,
                                   Engine::Audio::MixerGroup* mixerChannel, float volume, float pitch,
                                   bool loopable, bool group, float spatialBlend, float maxDistance,
                                   bool poolable, float destroyDelay);
    std::vector<AudioEntity*> GetEntitiesBySoundClass(Enums::SoundClass soundClass, bool isGroup) const;
    // Returns every playing entity of the class (and the same group flag) to the pool, next frame.
    void StopSound(Enums::SoundClass soundClass, bool isGroup);

private:
    Engine::Routine ReturnRoutine(AudioEntity* entity, std::uint64_t playNumber, float delay);
    void ReturnToPool(AudioEntity& entity);
};

} // namespace Tolvane::Scripts::Audio
