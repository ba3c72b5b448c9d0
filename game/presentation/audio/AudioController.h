#pragma once

#include <vector>

#include "engine/core/MathTypes.h"
#include "game/frame/BaseController.h"
#include "game/frame/Enums.h"

namespace Tolvane::Scripts::Controllers {

// Plays the game's sounds by class and output type. (Interface first; the
// mixer-backed implementation replaces the bodies.)
class AudioController : public BaseController {
    TOLVANE_BINDABLE(AudioController)
public:
    using SoundClass = Enums::SoundClass;
    using SoundType = Enums::SoundType;

    void Play(SoundClass soundClass, SoundType type);
    void Play(SoundClass soundClass, SoundType type, Engine::Vector3 position, float pitch = 1.0f,
              bool loopable = false, float spatialBlend = 0.0f, float maxDistance = 10.0f, bool destroyAfter = true);
    void PlayWithVolume(SoundClass soundClass, SoundType type, float volume, Engine::Vector3 position = {},
                        float pitch = 1.0f, bool loopable = false, float spatialBlend = 0.0f,
                        float maxDistance = 10.0f, bool destroyAfter = true);
    void PlayGroupSound(SoundClass soundClass, SoundType type, Engine::Vector3 position = {}, float pitch = 1.0f,
                        bool loopable = false, float spatialBlend = 0.0f, float maxDistance = 10.0f,
                        bool destroyAfter = true);
    void PlayGroupSoundWithVolume(SoundClass soundClass, SoundType type, float volume, Engine::Vector3 position = {},
                                  float pitch = 1.0f, bool loopable = false, float spatialBlend = 0.0f,
                                  float maxDistance = 10.0f, bool destroyAfter = true);
    void StopSound(SoundClass soundClass, bool isGroup);
    void StopSound(bool isGroup, const std::vector<SoundClass>& soundClasses);
    void EnableSound(bool value, bool saveValue);
    void SetVolume(float value);
    void SetSnapshot(Enums::SnapshotType snapshotType, float transitionDuration);
};

} // namespace Tolvane::Scripts::Controllers
