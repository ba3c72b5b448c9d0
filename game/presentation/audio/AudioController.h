#pragma once

// Audio controller: the game's sounds by class and output.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "game/frame/BaseController.h"
#include "game/frame/Enums.h"

#include <memory>
#include <vector>

namespace Tolvane::Engine::Audio {
class Mixer;
class MixerGroup;
} // namespace Tolvane::Engine::Audio

namespace Tolvane::Scripts::Audio {
class AudioContainer;
class AudioDatabase;
} // namespace Tolvane::Scripts::Audio

namespace Tolvane::Scripts::Controllers {
namespace Data {
class DataController;
}

// Plays the game's sounds by class and output type: short interface sounds as
// one-shots on a shared source per type, everything else on its own pooled
// audio entity. Also owns the master level and the mixer snapshots.
class AudioController : public BaseController {
    TOLVANE_BINDABLE(AudioController)
public:
    using SoundClass = Enums::SoundClass;
    using SoundType = Enums::SoundType;

    // Authored references, set when the scene is built (see AudioSetup).
    Audio::AudioContainer* m_audioContainer = nullptr;
    Engine::Audio::Mixer* m_audioMixer = nullptr;
    Audio::AudioDatabase* m_audioDatabase = nullptr;
    Engine::Audio::MixerGroup* m_masterMixerGroup = nullptr;
    Engine::Audio::MixerGroup* m_sfxMixerGroup = nullptr;
    Engine::Audio::MixerGroup* m_uiMixerGroup = nullptr;
    Engine::Audio::MixerGroup* m_musicMixerGroup = nullptr;
    std::unique_ptr<Engine::Audio::AudioSource> m_sfxSource;
    std::unique_ptr<Engine::Audio::AudioSource> m_uiSource;
    std::unique_ptr<Engine::Audio::AudioSource> m_musicSource;

    Engine::Audio::Mixer* AudioMixer() const { return m_audioMixer; }

    // One-shot of the class's single clip on the type's shared source.
    // Raised for every sound asked for by class (before it is looked up), so runs can be traced.
    Engine::Event<SoundClass> OnPlayRequested;

    void Play(SoundClass soundClass, SoundType type);
    // The class's single clip on its own entity.
    void Play(SoundClass soundClass, SoundType type, Engine::Vector3 position, float pitch = 1.0f,
              bool loopable = false, float spatialBlend = 0.0f, float maxDistance = 10.0f,
              bool destroyAfter = true);
    void PlayWithVolume(SoundClass soundClass, SoundType type, float volume, Engine::Vector3 position = {},
                        float pitch = 1.0f, bool loopable = false, float spatialBlend = 0.0f,
                        float maxDistance = 10.0f, bool destroyAfter = true);
    // A random clip of the class's group on its own entity, marked as a group sound.
    void PlayGroupSound(SoundClass soundClass, SoundType type, Engine::Vector3 position = {},
                        float pitch = 1.0f, bool loopable = false, float spatialBlend = 0.0f,
                        float maxDistance = 10.0f, bool destroyAfter = true);
    void PlayGroupSoundWithVolume(SoundClass soundClass, SoundType type, float volume,
                                  Engine::Vector3 position = {}, float pitch = 1.0f, bool loopable = false,
                                  float spatialBlend = 0.0f, float maxDistance = 10.0f,
                                  bool destroyAfter = true);
    void StopSound(SoundClass soundClass, bool isGroup);
    void StopSound(bool isGroup, const std::vector<SoundClass>& soundClasses);
    // Off silences the master level; on restores the saved volume.
    void EnableSound(bool value, bool saveValue);
    // "MasterVolume" = -80 + 8 x value dB for the slider's 0..10.
    void SetVolume(float value);
    void SetSnapshot(Enums::SnapshotType snapshotType, float transitionDuration);

protected:
    void Initialize() override;

private:
    // The save's owner. (The base's DataController reference names a class of
    // Controllers that is not the one game/data defines, so it is taken here.)
    Engine::Inject<Data::DataController> m_dataController{this};

    Engine::Audio::MixerGroup* ChannelOf(SoundType type) const;
    Engine::Audio::AudioSource* SourceOf(SoundType type) const;
    void PlayOnEntity(SoundClass soundClass, SoundType type, const Engine::Audio::ClipPtr& clip, float volume,
                      Engine::Vector3 position, float pitch, bool loopable, float spatialBlend,
                      float maxDistance, bool destroyAfter, bool group);
};

} // namespace Tolvane::Scripts::Controllers
