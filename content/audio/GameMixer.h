#pragma once

// The game's mixer layout: its group names and master volume parameter.

#include "engine/audio/Mixer.h"

namespace Tolvane::Scripts::Content::Audio {

// Names of the authored mixer's parts.
inline constexpr const char* kSfxGroup = "Sfx";
inline constexpr const char* kUiGroup = "UI";
inline constexpr const char* kMusicGroup = "Music";
inline constexpr const char* kMasterVolume = "MasterVolume";

// Lays out the game's mixer: groups "Sfx", "UI" and "Music" under the master,
// the master level exposed as "MasterVolume" (dB), and the snapshots
// "Unmuted" (normal), "Muted" (everything silent) and "Midpass" (the music
// muffled and softened behind menus). The mixer starts in "Unmuted".
void BuildGameMixer(Engine::Audio::Mixer& mixer);

} // namespace Tolvane::Scripts::Content::Audio
