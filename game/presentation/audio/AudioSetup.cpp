/*
 * Turns the sound bank into the two databases, supplies the builder for audio entities, and
 * connects the controller to its mixer, channels, shared sources, container and pool. The
 * controller keeps plain pointers to the mixer and the single-clip database, so both must outlive
 * it.
 */
#include "game/presentation/audio/AudioSetup.h"

#include "content/audio/GameMixer.h"
#include "content/audio/SoundBank.h"
#include "engine/audio/Mixer.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/audio/AudioContainer.h"
#include "game/presentation/audio/AudioController.h"
#include "game/presentation/audio/AudioDatabase.h"
#include "game/presentation/audio/AudioEntity.h"
#include "game/presentation/audio/AudioPool.h"

#include <memory>

namespace Tolvane::Scripts::Audio {

void FillAudioDatabases(const Content::Audio::SoundBank& bank, AudioDatabase& single,
                        GroupAudioDatabase& groups) {
    for (const auto& member : Engine::EnumMembers<Enums::SoundClass>()) {
        // Takes are found by the enumerator's name. A class without takes gets no entry, so its
        // lookups return null and requests for it stay silent.
        const auto& takes = bank.Variations(member.name);
        if (takes.empty()) {
            continue;
        }
        // A class with three takes gets one single entry, holding the first, and a group of all
        // three.
        single.m_clipsList.push_back({member.value, takes.front(), 1.0f});
        AudioGroup group;
        group.SoundClass = member.value;
        for (const auto& clip : takes) {
            group.m_clipsList.push_back({clip, 1.0f});
        }
        groups.m_groupsList.push_back(std::move(group));
    }
}

Engine::Container::TemplateBuilder AudioEntityTemplate(Engine::Audio::Mixer& mixer) {
    // The mixer is captured by reference, so it must live for as long as the builder may be
    // called.
    return [&mixer](Engine::SceneObject& root, Engine::Container&) { root.AddComponent<AudioEntity>(mixer); };
}

void SetUpAudioController(Controllers::AudioController& controller, Engine::Audio::Mixer& mixer,
                          AudioDatabase& database) {
    controller.m_audioMixer = &mixer;
    controller.m_audioDatabase = &database;
    controller.m_masterMixerGroup = &mixer.Master();
    controller.m_sfxMixerGroup = mixer.FindGroup(Content::Audio::kSfxGroup);
    controller.m_uiMixerGroup = mixer.FindGroup(Content::Audio::kUiGroup);
    controller.m_musicMixerGroup = mixer.FindGroup(Content::Audio::kMusicGroup);
    // Used only after the groups above are found, since each shared source is routed to its
    // channel as it is made.
    auto shared = [&mixer](Engine::Audio::MixerGroup* group) {
        auto source = std::make_unique<Engine::Audio::AudioSource>(mixer);
        source->SetOutputGroup(group);
        return source;
    };
    controller.m_sfxSource = shared(controller.m_sfxMixerGroup);
    controller.m_uiSource = shared(controller.m_uiMixerGroup);
    controller.m_musicSource = shared(controller.m_musicMixerGroup);

    Engine::Scene& scene = controller.GetScene();
    Engine::SceneObject& containerObject = scene.CreateObject("AudioContainer", &controller.GetObject());
    auto& container = containerObject.AddComponent<AudioContainer>();
    Engine::SceneObject& poolObject = scene.CreateObject("AudioPool", &controller.GetObject());
    // Without this link the container would build a new entity for each sound instead of reusing
    // idle ones.
    container.m_audioPool = &poolObject.AddComponent<AudioPool>();
    controller.m_audioContainer = &container;
}

} // namespace Tolvane::Scripts::Audio
