/*
 * Sets up the groups and their resting levels first, then the snapshots that refer to those
 * groups, and finally selects the starting snapshot.
 */
#include "content/audio/GameMixer.h"

namespace Tolvane::Scripts::Content::Audio {

using Engine::Audio::GroupParameter;

void BuildGameMixer(Engine::Audio::Mixer& mixer) {
    auto& sfx = mixer.AddGroup(kSfxGroup);
    auto& ui = mixer.AddGroup(kUiGroup);
    auto& music = mixer.AddGroup(kMusicGroup);
    // Music sits under the effects so taps always read clearly.
    sfx.SetVolumeDb(0.0f);
    ui.SetVolumeDb(-1.0f);
    music.SetVolumeDb(-5.0f);
    mixer.ExposeParameter(kMasterVolume, mixer.Master(), GroupParameter::VolumeDb);

    // Sets no values of its own, unlike the two snapshots below.
    const auto& unmuted = mixer.AddSnapshot("Unmuted");
    auto& muted = mixer.AddSnapshot("Muted");
    // Silences the three groups rather than the master, so the level exposed as kMasterVolume is
    // not touched; -80 dB is an amplitude factor of 0.0001.
    muted.Set(sfx, GroupParameter::VolumeDb, -80.0f)
        .Set(ui, GroupParameter::VolumeDb, -80.0f)
        .Set(music, GroupParameter::VolumeDb, -80.0f);
    auto& midpass = mixer.AddSnapshot("Midpass");
    // Keeps roughly the 160 to 1100 Hz band of the music, 3 dB below its resting -5 dB; effects
    // and UI get no override here.
    midpass.Set(music, GroupParameter::LowpassHz, 1100.0f)
        .Set(music, GroupParameter::HighpassHz, 160.0f)
        .Set(music, GroupParameter::VolumeDb, -8.0f);
    mixer.TransitionTo(unmuted, 0.0f);
}

} // namespace Tolvane::Scripts::Content::Audio
