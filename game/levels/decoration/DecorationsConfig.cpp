/*
 * Gives each biome's decorations their weighted ranges and draws one by biome; the first entry for
 * a biome is the one used.
 */
#include "game/levels/decoration/DecorationsConfig.h"

namespace Tolvane::Scripts::Configs {

void DecorationsConfig::AssignRanges() {
    for (auto& biome : m_decorations) {
        Utils::AssignWeightedRanges(biome.Decorations);
    }
}

const Engine::Container::TemplateBuilder* DecorationsConfig::GetDecoration(Enums::BiomeType biome,
                                                                           Engine::Random& random) const {
    for (const auto& entry : m_decorations) {
        if (entry.BiomeType != biome) {
            continue;
        }
        const std::int32_t sum = Utils::TotalWeight(entry.Decorations);
        const WeightedDecoration* drawn =
            Utils::WeightedEntryAt(entry.Decorations, sum > 0 ? random.Range(0, sum) : 0);
        // The result points into m_decorations, so it is valid only until that list changes. An
        // empty builder becomes null, which callers read as growing nothing.
        return drawn != nullptr && drawn->Decoration ? &drawn->Decoration : nullptr;
    }
    throw std::invalid_argument("DecorationsConfig: no decorations for biome " + Engine::EnumName(biome));
}

} // namespace Tolvane::Scripts::Configs
