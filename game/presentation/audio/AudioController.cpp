#include "game/presentation/audio/AudioController.h"

namespace Tolvane::Scripts::Controllers {

// Silent until the mixer-backed implementation lands.
void AudioController::Play(SoundClass, SoundType) {}
void AudioController::Play(SoundClass, SoundType, Engine::Vector3, float, bool, float, float, bool) {}
void AudioController::PlayWithVolume(SoundClass, SoundType, float, Engine::Vector3, float, bool, float, float, bool) {}
void AudioController::PlayGroupSound(SoundClass, SoundType, Engine::Vector3, float, bool, float, float, bool) {}
void AudioController::PlayGroupSoundWithVolume(SoundClass, SoundType, float, Engine::Vector3, float, bool, float,
                                               float, bool) {}
void AudioController::StopSound(SoundClass, bool) {}
void AudioController::StopSound(bool, const std::vector<SoundClass>&) {}
void AudioController::EnableSound(bool, bool) {}
void AudioController::SetVolume(float) {}
void AudioController::SetSnapshot(Enums::SnapshotType, float) {}

} // namespace Tolvane::Scripts::Controllers
