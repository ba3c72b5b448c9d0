// The counters of the resource bar (InfoBlock), the button that opens a counter's information, and the icon
// slot.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/frame/Enums.h"

#include <functional>
#include <string>

namespace Tolvane::Scripts {
namespace Controllers {
class UIController;
namespace Data {
class DataController;
}
} // namespace Controllers
namespace Configs {
class ResourceInfoConfig;
class ChestsConfig;
} // namespace Configs
namespace UI::Panels {
class ResourcePanel;
}
} // namespace Tolvane::Scripts

namespace Tolvane::Scripts::UI {

// Opens the information panel of a resource or a chest kind when tapped.
class InfoButton : public Engine::Component {
public:
    bool m_setInfoOnStart = false;
    Enums::InfoType InfoType = Enums::InfoType::Resource;
    Enums::ResourceType m_startResourceType = Enums::ResourceType::Gold;
    Enums::ChestType m_startChestType = Enums::ChestType::Basic;
    Engine::ObjectRef<Engine::UI::Button> m_button;
    Engine::Inject<Controllers::UIController> UIController{this};

    void SetResourceType(Enums::ResourceType type);
    void SetChestType(Enums::ChestType type);
    Enums::ResourceType ResourceType() const { return m_resourceType; }
    Enums::ChestType ChestType() const { return m_chestType; }
    // What a tap does.
    void OpenInfo();

protected:
    void Awake() override;

private:
    Enums::ResourceType m_resourceType = Enums::ResourceType::Gold;
    Enums::ChestType m_chestType = Enums::ChestType::Basic;
    bool m_wired = false;
};

// One counter of the resource bar: an icon and the count it shows.
class InfoBlock : public Engine::Component {
public:
    std::string m_infoBlockMask = "{0}";
    Engine::Color m_lackColor{1.0f, 0.32f, 0.28f, 1.0f};
    Engine::ObjectRef<Engine::UI::Image> m_infoIcon;
    Engine::ObjectRef<Engine::UI::Text> m_infoText;
    Engine::ObjectRef<InfoButton> m_infoButton;

    Engine::Inject<Controllers::Data::DataController> DataController{this};
    Engine::Inject<Configs::ResourceInfoConfig> ResourceInfoConfig{this};
    Engine::Inject<Configs::ChestsConfig> ChestsConfig{this};
    Engine::Inject<Engine::SignalBus> SignalBus{this};

    void Initialize(Enums::ResourceType resourceType, Panels::ResourcePanel* resourcePanel);
    void Initialize(Enums::ChestType chestType, Panels::ResourcePanel* resourcePanel);

    Enums::InfoType InfoType() const { return m_infoType; }
    Enums::ResourceType ResourceType() const { return m_resourceType; }
    Enums::ChestType ChestType() const { return m_chestType; }
    std::int32_t CurrentValue() const { return m_currentValue; }
    // The icon's centre as a world (screen) point: where reward particles fly to.
    Engine::Vector2 BlockPosition() const;

    // A short pulse of the icon.
    void ScaleInfoIcon();

protected:
    void OnDestroy() override;

private:
    void ShowCount(std::int32_t count);
    void Flash();
    void Unsubscribe();

    Enums::InfoType m_infoType = Enums::InfoType::Resource;
    Enums::ResourceType m_resourceType = Enums::ResourceType::Gold;
    Enums::ChestType m_chestType = Enums::ChestType::Basic;
    Panels::ResourcePanel* m_resourcePanel = nullptr;
    std::int32_t m_currentValue = 0;
    Engine::SignalBus* m_signalBus = nullptr;
};

// An icon with a quantity, used by reward lists and labels.
class IconSlot : public Engine::Component {
public:
    Engine::Color m_opacityColor{1.0f, 1.0f, 1.0f, 0.35f};
    std::string m_textMask = "{0}";
    Engine::ObjectRef<Engine::UI::Image> m_resourceIcon;
    Engine::ObjectRef<Engine::UI::Image> m_resourceVolume;
    Engine::ObjectRef<Engine::UI::Text> m_quantityText;
    Engine::ObjectRef<Engine::UI::Button> m_slotButton;
    Engine::ObjectRef<Engine::UI::Image> m_backImage;
    Engine::ObjectRef<Engine::UI::Image> m_resourceImage;
    Engine::ObjectRef<Engine::SceneObject> m_rewardPickedIcon;
    float m_normalizedTime = 1.0f;

    Engine::UI::RectTransform* ResourceIconRect() const;
    void SetIcon(Engine::UI::SpritePtr sprite);
    void SetText(const std::string& text);
    void SetText(const std::string& text, const std::string& mask);
    void SetQuantity(int quantity);
    void SetTextColor(const Engine::Color& color);
    void SetButtonAction(std::function<void()> action);
    void DisableBackGraphics(bool disable);
    void MarkAsPicked(bool picked);
    void MarkAsDisabled(bool disabled);
    bool Disabled() const { return m_disabled; }
    // A short pulse; calls during a pulse restart its settle timer.
    void Scale();

protected:
    void Awake() override;
    void Update() override;

private:
    bool m_settling = false;
    bool m_disabled = false;
    std::uint64_t m_actionToken = 0;
};

} // namespace Tolvane::Scripts::UI
