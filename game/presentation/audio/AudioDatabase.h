#pragma once

// Audio databases: the clips of each sound class.

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"

#include <memory>
#include <vector>

namespace Tolvane::Scripts::Audio {

// One clip of the single-clip database.
struct AudioObject {
    Enums::SoundClass SoundClass = Enums::SoundClass::None;
    Engine::Audio::ClipPtr AudioClip;
    float VolumeScale = 1.0f;
};

// Sound classes that play one clip.
class AudioDatabase : public Configs::ConfigAsset {
    TOLVANE_BINDABLE(AudioDatabase)
public:
    std::vector<AudioObject> m_clipsList;

    // The first entry of the class, or null.
    const AudioObject* GetAudioObjectByName(Enums::SoundClass soundClass) const;
};

// One interchangeable clip of a group.
struct GroupAudioObject {
    Engine::Audio::ClipPtr AudioClip;
    float VolumeScale = 1.0f;
};

// The clips one sound class picks from at random.
class AudioGroup {
public:
    Enums::SoundClass SoundClass = Enums::SoundClass::None;
    std::vector<GroupAudioObject> m_clipsList;

    // A uniformly chosen clip of the group, or null when it has none.
    const GroupAudioObject* GetGroupAudioObject(Engine::Random& random) const;
};

// Sound classes that play one of several clips.
class GroupAudioDatabase : public Configs::ConfigAsset {
    TOLVANE_BINDABLE(GroupAudioDatabase)
public:
    std::vector<AudioGroup> m_groupsList;

    // The first group of the class, or null.
    const AudioGroup* GetGroupByClass(Enums::SoundClass soundClass) const;
};

} // namespace Tolvane::Scripts::Audio
