/*
 * Moves audio entities between the container's list of playing sounds and the pool's list of idle
 * ones. InstantiateEntity takes an idle entity or builds one, raises its play number and starts
 * its source; ReturnRoutine waits and hands it back if that number still matches. Because entities
 * are reused, a waiting routine may hold a pointer to one that has moved on to a newer sound, and
 * the number tells the two apart.
 */
#include "game/presentation/audio/AudioEntity.h"

#include "engine/audio/Mixer.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "game/frame/UtilityConfig.h"
#include "game/presentation/audio/AudioContainer.h"
#include "game/presentation/audio/AudioPool.h"

#include <algorithm>
#include <stdexcept>

namespace Tolvane::Scripts::Audio {

// --- AudioEntity ------------------------------------------------------------------

AudioEntity::AudioEntity(Engine::Audio::Mixer& mixer)
    : m_audioSource(std::make_unique<Engine::Audio::AudioSource>(mixer)) {}

void AudioEntity::SetSoundClass(Enums::SoundClass soundClass) {
    m_entityClass = soundClass;
    GetObject().SetName(Engine::EnumName(soundClass));
}

void AudioEntity::LateUpdate() {
    m_audioSource->SetPosition(GetTransform().Position());
}

// --- AudioPool --------------------------------------------------------------------

void AudioPool::AddToPool(Engine::Transform& entity) {
    entity.SetParent(&GetTransform());
    auto* audioEntity = entity.Object().GetComponent<AudioEntity>();
    // One play can be returned twice, by StopSound and by its own timer, as returning doesn't
    // change the play number. Listed twice, the entity could be handed out for two sounds at once.
    if (audioEntity != nullptr &&
        std::find(m_entitiesList.begin(), m_entitiesList.end(), audioEntity) == m_entitiesList.end()) {
        m_entitiesList.push_back(audioEntity);
    }
    entity.Object().SetActive(false);
}

AudioEntity* AudioPool::GetEntityFromPool() {
    if (m_entitiesList.empty()) {
        return nullptr;
    }
    // Returns are added at the back, so the entity that has been idle longest is reused first.
    AudioEntity* entity = m_entitiesList.front();
    m_entitiesList.erase(m_entitiesList.begin());
    return entity;
}

// --- AudioContainer ---------------------------------------------------------------

AudioEntity* AudioContainer::InstantiateEntity(Enums::SoundClass soundClass, Engine::Audio::ClipPtr clip,
                                               Engine::Audio::MixerGroup* mixerChannel, float volume,
                                               float pitch, bool loopable, bool group, float spatialBlend,
                                               float maxDistance, bool poolable, float destroyDelay) {
    AudioEntity* entity = nullptr;
    if (m_audioPool != nullptr && m_audioPool->IsEntityAvailable()) {
        entity = m_audioPool->GetEntityFromPool();
        entity->GetTransform().SetParent(&GetTransform());
        // The pool left the entity inactive, so it has to be switched on again before it plays.
        entity->GetObject().SetActive(true);
    } else {
        const auto& builder = UtilityConfig->AudioEntity;
        // A missing template is a setup error, so it throws instead of dropping the sound.
        if (!builder) {
            throw std::logic_error("AudioContainer: the utility config has no audio entity template");
        }
        Engine::SceneObject& object = Container->Instantiate("AudioEntity", builder, &GetObject());
        entity = object.GetComponent<AudioEntity>();
        if (entity == nullptr) {
            throw std::logic_error("AudioContainer: the audio entity template has no AudioEntity");
        }
    }
    entity->SetSoundClass(soundClass);
    entity->SetAsGroup(group);
    // Must come before the return routine reads the number below. If this play becomes number 4, a
    // routine still waiting with 3 will leave the entity alone.
    entity->BeginPlay();
    m_entitiesList.push_back(entity);

    Engine::Audio::AudioSource& source = entity->AudioSource();
    // Every setting is written again because a reused entity keeps the pitch, loop, distance and
    // blend of its last sound; its return resets only clip and volume.
    source.SetClip(std::move(clip));
    source.SetOutputGroup(mixerChannel);
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.SetMaxDistance(maxDistance);
    source.SetLoop(loopable);
    source.SetSpatialBlend(spatialBlend);
    source.Play();

    // A looping sound is meant to keep going: only a one-off comes back by itself.
    if (poolable && !loopable) {
        // Without this timer the entity stays in the playing list until StopSound picks it.
        StartRoutine(ReturnRoutine(entity, entity->PlayNumber(), destroyDelay));
    }
    return entity;
}

std::vector<AudioEntity*> AudioContainer::GetEntitiesBySoundClass(Enums::SoundClass soundClass,
                                                                  bool isGroup) const {
    std::vector<AudioEntity*> result;
    for (AudioEntity* entity : m_entitiesList) {
        if (entity->SoundClass() == soundClass && entity->IsGroup() == isGroup) {
            result.push_back(entity);
        }
    }
    return result;
}

void AudioContainer::StopSound(Enums::SoundClass soundClass, bool isGroup) {
    // The loop runs over a separate result list, so entities leaving m_entitiesList don't disturb
    // it.
    for (AudioEntity* entity : GetEntitiesBySoundClass(soundClass, isGroup)) {
        StartRoutine(ReturnRoutine(entity, entity->PlayNumber(), 0.0f));
    }
}

Engine::Routine AudioContainer::ReturnRoutine(AudioEntity* entity, std::uint64_t playNumber, float delay) {
    co_await Engine::WaitSeconds{delay};
    // An entity already back in the pool and playing something else is left alone.
    if (entity->PlayNumber() == playNumber) {
        ReturnToPool(*entity);
    }
}

void AudioContainer::ReturnToPool(AudioEntity& entity) {
    entity.AudioSource().SetClip(nullptr);
    entity.AudioSource().SetVolume(0.0f);
    if (m_audioPool != nullptr) {
        m_audioPool->AddToPool(entity.GetTransform());
    }
    // Does nothing if the entity has already left the list, as on a second return of the same
    // play.
    std::erase(m_entitiesList, &entity);
}

} // namespace Tolvane::Scripts::Audio
