/*
 * Finds clips by sound class with linear scans. The results point into the lists themselves, so
 * they hold only until a list is changed.
 */
#include "game/presentation/audio/AudioDatabase.h"

namespace Tolvane::Scripts::Audio {

const AudioObject* AudioDatabase::GetAudioObjectByName(Enums::SoundClass soundClass) const {
    for (const AudioObject& object : m_clipsList) {
        if (object.SoundClass == soundClass) {
            return &object;
        }
    }
    return nullptr;
}

const GroupAudioObject* AudioGroup::GetGroupAudioObject(Engine::Random& random) const {
    if (m_clipsList.empty()) {
        return nullptr;
    }
    // Relies on Range leaving out its upper bound: three clips must give index 0, 1 or 2.
    return &m_clipsList[static_cast<std::size_t>(random.Range(0, static_cast<int>(m_clipsList.size())))];
}

const AudioGroup* GroupAudioDatabase::GetGroupByClass(Enums::SoundClass soundClass) const {
    for (const AudioGroup& group : m_groupsList) {
        if (group.SoundClass == soundClass) {
            return &group;
        }
    }
    return nullptr;
}

} // namespace Tolvane::Scripts::Audio
