#pragma once

#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"
#include "game/utils/Ranges.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Tolvane::Scripts::Configs {

// One decoration template with its weight; an entry without a template is the
// authored chance of growing nothing.
struct WeightedDecoration {
    Engine::Container::TemplateBuilder Decoration;
    std::int32_t Weight = 0;
    Utils::IntRange IntRange;
};

struct BiomeDecorations {
    Enums::BiomeType BiomeType = Enums::BiomeType::Plains;
    std::vector<WeightedDecoration> Decorations;
};

// Per biome, the weighted list of decorations a finished level's blocks sprout.
class DecorationsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(DecorationsConfig)
public:
    std::vector<BiomeDecorations> m_decorations;

    // Gives each biome's entries consecutive half-open ranges from a running sum of weights.
    void AssignRanges();
    // A weighted draw for the biome (r in 0 .. sum − 1, 0 when the sum is 0);
    // null when the drawn entry has no template. An error when the biome has no entry.
    const Engine::Container::TemplateBuilder* GetDecoration(Enums::BiomeType biome,
                                                            Engine::Random& random) const;
};

} // namespace Tolvane::Scripts::Configs
