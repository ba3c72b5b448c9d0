#pragma once

// The sound bank: every sound of the game, generated from its recipes.

#include "engine/audio/AudioClip.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Content::Audio {

// Every sound of the game, generated at start-up by our own synthesis recipes
// (no recorded files). A sound is known by the name of the sound class that
// plays it ("PistonOut", "Stone", "Music"); a sound with several takes keeps
// them as variations named "Stone_1", "Stone_2", ... Generation is
// deterministic: the same build always makes the same samples.
class SoundBank {
public:
    // Builds every sound.
    static SoundBank Generate();
    // Builds only the named sounds (tests, tools); unknown names are skipped.
    static SoundBank Generate(const std::vector<std::string>& names);
    // Names of every sound the generator knows, in a fixed order.
    static std::vector<std::string> KnownNames();

    // The sound's first take, or a take by its variation name; null when unknown.
    Engine::Audio::ClipPtr Clip(std::string_view name) const;
    // All takes of a sound (one for a single sound); empty when unknown.
    const std::vector<Engine::Audio::ClipPtr>& Variations(std::string_view name) const;
    std::vector<std::string> Names() const;
    std::size_t Size() const { return m_sounds.size(); }

private:
    std::map<std::string, std::vector<Engine::Audio::ClipPtr>, std::less<>> m_sounds;
};

} // namespace Tolvane::Scripts::Content::Audio
