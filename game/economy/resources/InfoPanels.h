// Information dialogs of a resource and of a chest kind (with its rarity chances), and the rarity rows.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/di/Inject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/chests/ChestsConfig.h"
#include "game/frame/Enums.h"
#include "game/ui/UIPanel.h"

#include <string>
#include <vector>

namespace Tolvane::Scripts::UI {

class UIButton;

// One row of the rarity list: a gem in the rarity's colour and its chance.
class RarityBlock : public Engine::Component {
public:
    std::string m_textMaskString = "{0}%";
    Engine::ObjectRef<Engine::UI::Image> m_gemImage;
    Engine::ObjectRef<Engine::UI::Text> m_rarityText;
    // The sweep of light across the row.
    Engine::ObjectRef<Engine::UI::Image> m_uiShine;
    Engine::Inject<Configs::RarityColorsConfig> m_rarityColorsConfig{this};

    void SetRarity(const Configs::Rarity& rarity);
    void Shine();
    int ShineCount() const { return m_shines; }

private:
    int m_shines = 0;
};

// The rarity list: a fixed number of rows, filled from a chest kind's table.
class RaritiesBlock : public Engine::Component {
public:
    Engine::ObjectRef<Engine::UI::RectTransform> m_blockRect;
    std::vector<Engine::ObjectRef<RarityBlock>> m_rarityBlocksList;

    // Fills the first rows (hides the spare ones; a longer list shows only as
    // many as there are rows), lays them out and starts the shine loop.
    void SetRarities(const std::vector<Configs::Rarity>& rarities);

private:
    Engine::Routine ShineLoop();
    Engine::RoutineHandle m_shineLoop;
};

namespace Panels {

class ResourceInfoPanel : public UIPanel, public IHasBackPanel {
public:
    std::string m_infoTextMask = "You have {0}";
    Engine::ObjectRef<UIButton> m_closeButton;
    std::vector<Engine::ObjectRef<Engine::UI::Image>> m_resourceIcon;
    Engine::ObjectRef<Engine::UI::Text> m_descriptionText;
    Engine::ObjectRef<Engine::UI::Text> m_infoText;

    bool IsMultiple() const override { return true; }
    void Show(Callback callback, float showDelay) override;
    void Initialize(Enums::ResourceType resourceType);
    Enums::ResourceType ResourceType() const { return m_resourceType; }

    BackPanel* GetBackPanel() const override { return m_backPanel; }
    void SetBackPanel(BackPanel* backPanel) override { m_backPanel = backPanel; }
    void HidePanel() override;

private:
    Enums::ResourceType m_resourceType = Enums::ResourceType::Gold;
    BackPanel* m_backPanel = nullptr;
    bool m_hiding = false;
};

class ChestInfoPanel : public UIPanel, public IHasBackPanel {
public:
    std::string m_infoTextMask = "You have {0}";
    Engine::ObjectRef<UIButton> m_closeButton;
    std::vector<Engine::ObjectRef<Engine::UI::Image>> m_resourceIcon;
    Engine::ObjectRef<Engine::UI::Text> m_descriptionText;
    Engine::ObjectRef<RaritiesBlock> m_raritiesBlock;
    Engine::ObjectRef<Engine::UI::Text> m_infoText;

    bool IsMultiple() const override { return true; }
    void Show(Callback callback, float showDelay) override;
    void Initialize(Enums::ChestType chestType);
    Enums::ChestType ChestType() const { return m_chestType; }

    BackPanel* GetBackPanel() const override { return m_backPanel; }
    void SetBackPanel(BackPanel* backPanel) override { m_backPanel = backPanel; }
    void HidePanel() override;

private:
    Enums::ChestType m_chestType = Enums::ChestType::Basic;
    BackPanel* m_backPanel = nullptr;
    bool m_hiding = false;
};

} // namespace Panels
} // namespace Tolvane::Scripts::UI
