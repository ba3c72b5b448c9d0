/*
 * Finds a skin's record by its enum value and tints a figure's pictures with the record's colour.
 * The view borrows its config through a raw pointer, so the config must outlive its use there.
 */
#include "game/map/CharacterView.h"

namespace Tolvane::Scripts::Configs {

const CharacterSkin* CharacterSkinsConfig::GetSkin(Enums::Skin skin) const {
    for (const auto& record : SkinsList) {
        if (record.Skin == skin) {
            // Points into SkinsList itself, so adding or removing records can leave it dangling.
            return &record;
        }
    }
    return nullptr;
}

std::unique_ptr<CharacterSkinsConfig> CharacterSkinsConfig::Authored() {
    auto config = std::make_unique<CharacterSkinsConfig>();
    config->SkinsList = {
        {Enums::Skin::Default,
         {1.0f, 1.0f, 1.0f, 1.0f},
         "Walker",
         "Ready for the road, whatever the weather."},
        {Enums::Skin::Explorer,
         {1.0f, 0.92f, 0.74f, 1.0f},
         "Explorer",
         "Sun-faded from a hundred deliveries."},
        {Enums::Skin::Miner, {0.78f, 0.8f, 0.9f, 1.0f}, "Miner", "Dusty from the deep cellars."},
    };
    return config;
}

} // namespace Tolvane::Scripts::Configs

namespace Tolvane::Scripts::UI {

void CharacterView::SetSkin(Enums::Skin skin) {
    const Configs::CharacterSkin* record =
        m_characterSkinsConfig != nullptr ? m_characterSkinsConfig->GetSkin(skin) : nullptr;
    if (record == nullptr) {
        return;
    }
    // Set after the lookup, so a failed one changes neither the stored skin nor the colours.
    m_currentSkin = skin;
    for (auto& image : m_materialsList) {
        if (image) {
            image->SetColor(record->Texture);
        }
    }
}

} // namespace Tolvane::Scripts::UI
