#include "game/levels/decoration/DecorationsConfig.h"

namespace Tolvane::Scripts::Configs {

void DecorationsConfig::AssignRanges() {
    for (auto& biome : m_decorations) {
        std::int32_t sum = 0;
        for (auto& entry : biome.Decorations) {
            entry.IntRange = Utils::IntRange(sum, sum + entry.Weight);
            sum += entry.Weight;
        }
    }
}

const Engine::Container::TemplateBuilder* DecorationsConfig::GetDecoration(Enums::BiomeType biome,
                                                                             Engine::Random& random) const {
    for (const auto& entry : m_decorations) {
        if (entry.BiomeType != biome) {
            continue;
        }
        std::int32_t sum = 0;
        for (const auto& d : entry.Decorations) {
            sum += d.Weight;
        }
        const std::int32_t r = sum > 0 ? random.Range(0, sum) : 0;
        for (const auto& d : entry.Decorations) {
            if (d.IntRange.Min <= r && r < d.IntRange.Max) {
                return d.Decoration ? &d.Decoration : nullptr;
            }
        }
        return nullptr;
    }
    throw std::invalid_argument("DecorationsConfig: no decorations for biome " + Engine::EnumName(biome));
}

} // namespace Tolvane::Scripts::Configs
