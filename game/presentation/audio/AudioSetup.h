#pragma once

// Audio setup: the authored audio wired to the audio controller.

#include "engine/di/Container.h"

namespace Tolvane::Engine::Audio {
class Mixer;
}
namespace Tolvane::Scripts::Content::Audio {
class SoundBank;
}
namespace Tolvane::Scripts::Controllers {
class AudioController;
}

namespace Tolvane::Scripts::Audio {

class AudioDatabase;
class GroupAudioDatabase;

// The authored audio of the game, put together from the generated sound bank:
// every sound class the bank makes plays its first take as its single clip,
// and all of its takes as its group (volume scale 1: the recipes set the level).
void FillAudioDatabases(const Content::Audio::SoundBank& bank, AudioDatabase& single,
                        GroupAudioDatabase& groups);

// The audio entity template: one scene object with an AudioEntity whose source
// plays through `mixer`. Goes into UtilityConfig::AudioEntity.
Engine::Container::TemplateBuilder AudioEntityTemplate(Engine::Audio::Mixer& mixer);

// Wires the controller to a mixer laid out by Content::Audio::BuildGameMixer:
// the mixer, its four channels, the single-clip database, the shared one-shot
// sources, and the audio container with its pool (created as children of the
// controller's object). Call it before the container injects the scene.
void SetUpAudioController(Controllers::AudioController& controller, Engine::Audio::Mixer& mixer,
                          AudioDatabase& database);

} // namespace Tolvane::Scripts::Audio
