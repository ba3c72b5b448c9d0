/*
 * Turns a request for a sound class into a playing clip. The short Play uses a shared source,
 * while the other variants find a clip and a volume and pass them to PlayOnEntity, which has the
 * container start an entity on the type's channel. A request raises its event first and then ends
 * quietly if no clip is found. The overall level is one mixer parameter in decibels, written by
 * both EnableSound and SetVolume, so the last call wins. The container, mixer and database
 * pointers must be set before use.
 */
#include "game/presentation/audio/AudioController.h"

#include "engine/audio/Mixer.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Scene.h"
#include "game/data/DataController.h"
#include "game/presentation/audio/AudioContainer.h"
#include "game/presentation/audio/AudioDatabase.h"
#include "game/presentation/audio/AudioEntity.h"

namespace Tolvane::Scripts::Controllers {

namespace {

constexpr const char* kMasterVolume = "MasterVolume";

// Linear in decibels: 0 gives -80, 5 gives -40 and 10 gives 0. Nothing is clamped here, so callers
// must keep the value within 0..10.
float SliderToDb(float value) {
    return -80.0f + 8.0f * value;
}

} // namespace

void AudioController::Initialize() {
    m_logColor = Engine::Color::White();
    BaseController::Initialize();
}

Engine::Audio::MixerGroup* AudioController::ChannelOf(SoundType type) const {
    switch (type) {
    case SoundType::Music:
        return m_musicMixerGroup;
    case SoundType::UI:
        return m_uiMixerGroup;
    case SoundType::Sfx:
        // Sfx shares the return below with any value the switch doesn't list.
        break;
    }
    return m_sfxMixerGroup;
}

// The controller keeps ownership; the pointer is null until the shared sources have been created,
// which Play checks.
Engine::Audio::AudioSource* AudioController::SourceOf(SoundType type) const {
    switch (type) {
    case SoundType::Music:
        return m_musicSource.get();
    case SoundType::UI:
        return m_uiSource.get();
    case SoundType::Sfx:
        break;
    }
    return m_sfxSource.get();
}

// No entity is created here, so StopSound, which searches the container's entities, cannot reach a
// sound started this way.
void AudioController::Play(SoundClass soundClass, SoundType type) {
    OnPlayRequested.Invoke(soundClass);
    const Audio::AudioObject* object = m_audioDatabase->GetAudioObjectByName(soundClass);
    Engine::Audio::AudioSource* source = SourceOf(type);
    if (object == nullptr || !object->AudioClip || source == nullptr) {
        return;
    }
    source->PlayOneShot(object->AudioClip, object->VolumeScale);
}

// The volume comes from the database entry. destroyAfter matters only for a sound that doesn't
// loop, because the container times no return for a looping one.
void AudioController::Play(SoundClass soundClass, SoundType type, Engine::Vector3 position, float pitch,
                           bool loopable, float spatialBlend, float maxDistance, bool destroyAfter) {
    OnPlayRequested.Invoke(soundClass);
    const Audio::AudioObject* object = m_audioDatabase->GetAudioObjectByName(soundClass);
    if (object == nullptr || !object->AudioClip) {
        return;
    }
    PlayOnEntity(soundClass, type, object->AudioClip, object->VolumeScale, position, pitch, loopable,
                 spatialBlend, maxDistance, destroyAfter, false);
}

// The given volume replaces the entry's VolumeScale; the two are not multiplied.
void AudioController::PlayWithVolume(SoundClass soundClass, SoundType type, float volume,
                                     Engine::Vector3 position, float pitch, bool loopable, float spatialBlend,
                                     float maxDistance, bool destroyAfter) {
    OnPlayRequested.Invoke(soundClass);
    const Audio::AudioObject* object = m_audioDatabase->GetAudioObjectByName(soundClass);
    if (object == nullptr || !object->AudioClip) {
        return;
    }
    PlayOnEntity(soundClass, type, object->AudioClip, volume, position, pitch, loopable, spatialBlend,
                 maxDistance, destroyAfter, false);
}

// The clip is drawn with the scene's shared random generator, so a request for a filled group also
// advances the sequence for its other users. The final true marks the entity as a group sound,
// which StopSound needs to find it.
void AudioController::PlayGroupSound(SoundClass soundClass, SoundType type, Engine::Vector3 position,
                                     float pitch, bool loopable, float spatialBlend, float maxDistance,
                                     bool destroyAfter) {
    OnPlayRequested.Invoke(soundClass);
    const Audio::AudioGroup* group = GroupAudioDatabase->GetGroupByClass(soundClass);
    const Audio::GroupAudioObject* object =
        group != nullptr ? group->GetGroupAudioObject(GetScene().SharedRandom()) : nullptr;
    if (object == nullptr || !object->AudioClip) {
        return;
    }
    PlayOnEntity(soundClass, type, object->AudioClip, object->VolumeScale, position, pitch, loopable,
                 spatialBlend, maxDistance, destroyAfter, true);
}

// Picks a clip as PlayGroupSound does, but the caller's volume replaces the VolumeScale of the
// clip drawn.
void AudioController::PlayGroupSoundWithVolume(SoundClass soundClass, SoundType type, float volume,
                                               Engine::Vector3 position, float pitch, bool loopable,
                                               float spatialBlend, float maxDistance, bool destroyAfter) {
    OnPlayRequested.Invoke(soundClass);
    const Audio::AudioGroup* group = GroupAudioDatabase->GetGroupByClass(soundClass);
    const Audio::GroupAudioObject* object =
        group != nullptr ? group->GetGroupAudioObject(GetScene().SharedRandom()) : nullptr;
    if (object == nullptr || !object->AudioClip) {
        return;
    }
    PlayOnEntity(soundClass, type, object->AudioClip, volume, position, pitch, loopable, spatialBlend,
                 maxDistance, destroyAfter, true);
}

void AudioController::PlayOnEntity(SoundClass soundClass, SoundType type, const Engine::Audio::ClipPtr& clip,
                                   float volume, Engine::Vector3 position, float pitch, bool loopable,
                                   float spatialBlend, float maxDistance, bool destroyAfter, bool group) {
    // The clip must not be null, since its length is read here as the delay before the entity
    // returns: a 2 second clip holds its entity for 2 seconds.
    Audio::AudioEntity* entity =
        m_audioContainer->InstantiateEntity(soundClass, clip, ChannelOf(type), volume, pitch, loopable, group,
                                            spatialBlend, maxDistance, destroyAfter, clip->Length());
    entity->GetTransform().SetPosition(position);
    // The source is moved directly as well, because the entity copies its transform to the source
    // only in LateUpdate and the sound has already been started.
    entity->AudioSource().SetPosition(position);
}

// isGroup must match the way the sound was started: false doesn't stop a sound from
// PlayGroupSound, even of the same class.
void AudioController::StopSound(SoundClass soundClass, bool isGroup) {
    m_audioContainer->StopSound(soundClass, isGroup);
}

void AudioController::StopSound(bool isGroup, const std::vector<SoundClass>& soundClasses) {
    for (SoundClass soundClass : soundClasses) {
        StopSound(soundClass, isGroup);
    }
}

void AudioController::EnableSound(bool value, bool saveValue) {
    // Without saveValue only the mixer changes and the data controller is not told.
    if (saveValue) {
        m_dataController->EnableSound(value);
    }
    if (!value) {
        m_audioMixer->SetFloat(kMasterVolume, -80.0f);
        return;
    }
    // Switching the sound back on restores the player's volume, not full level.
    const float volume = m_dataController.IsFilled() ? m_dataController->GameData().ApplicationVolume : 10.0f;
    // A saved volume of 5 gives -40 dB; without a data controller the fallback of 10 gives 0 dB.
    m_audioMixer->SetFloat(kMasterVolume, SliderToDb(volume));
}

// Changes the mixer only; the saved volume that EnableSound restores is left as it was.
void AudioController::SetVolume(float value) {
    m_audioMixer->SetFloat(kMasterVolume, SliderToDb(value));
}

void AudioController::SetSnapshot(Enums::SnapshotType snapshotType, float transitionDuration) {
    if (m_musicMixerGroup == nullptr) {
        return;
    }
    Engine::Audio::Mixer& mixer = m_musicMixerGroup->GetMixer();
    // Snapshots are matched by enumerator name, so a renamed enumerator or snapshot no longer
    // matches and the current mix stays.
    if (const Engine::Audio::MixerSnapshot* snapshot = mixer.FindSnapshot(Engine::EnumName(snapshotType))) {
        mixer.TransitionTo(*snapshot, transitionDuration);
    }
}

} // namespace Tolvane::Scripts::Controllers
