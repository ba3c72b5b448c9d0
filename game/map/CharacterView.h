// The walking figure's skins and the view that wears them.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"

#include <string>
#include <vector>

namespace Tolvane::Scripts::Configs {

struct CharacterSkin {
    Enums::Skin Skin = Enums::Skin::Default;
    // The colour the figure's picture is tinted with.
    Engine::Color Texture{1.0f, 1.0f, 1.0f, 1.0f};
    std::string Title;
    std::string Description;
};

class CharacterSkinsConfig : public ConfigAsset {
    TOLVANE_BINDABLE(CharacterSkinsConfig)
public:
    std::vector<CharacterSkin> SkinsList;
    // The first record of that skin, or none.
    const CharacterSkin* GetSkin(Enums::Skin skin) const;
    static std::unique_ptr<CharacterSkinsConfig> Authored();
};

} // namespace Tolvane::Scripts::Configs

namespace Tolvane::Scripts::UI {

// Dresses the figure's pictures in a skin of the skins config.
class CharacterView : public Engine::Component {
public:
    std::vector<Engine::ObjectRef<Engine::UI::Image>> m_materialsList;
    Enums::Skin m_currentSkin = Enums::Skin::Default;
    const Configs::CharacterSkinsConfig* m_characterSkinsConfig = nullptr;

    // A skin the config lacks leaves the figure as it is.
    void SetSkin(Enums::Skin skin);
};

} // namespace Tolvane::Scripts::UI
