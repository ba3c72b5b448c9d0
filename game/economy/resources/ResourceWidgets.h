// Small resource widgets: the quantity picker (ResourceCounter), the required-quantity label and the tilting
// layered icon.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/Enums.h"

#include <string>
#include <vector>

namespace Tolvane::Scripts {
namespace Controllers {
class UIController;
namespace Data {
class DataController;
}
} // namespace Controllers
namespace Configs {
class ResourceInfoConfig;
}
} // namespace Tolvane::Scripts

namespace Tolvane::Scripts::UI {

class SpriteButton;
class IconSlot;

// Picks how many of something to buy: − and + step the value, never below 1
// and never beyond what the player can pay for at the unit price.
class ResourceCounter : public Engine::Component {
public:
    bool m_setResourceManually = false;
    Enums::ResourceType m_resourceType = Enums::ResourceType::Gold;
    Engine::ObjectRef<SpriteButton> m_decreaseButton;
    Engine::ObjectRef<SpriteButton> m_increaseButton;
    Engine::ObjectRef<Engine::UI::Text> m_counterText;
    Engine::Inject<Controllers::Data::DataController> DataController{this};
    Engine::Inject<Engine::SignalBus> SignalBus{this};

    // Raised whenever the value changes or is clamped again.
    Engine::Event<> OnUpdate;

    int Value() const { return m_value; }
    void SetResourceType(Enums::ResourceType type) { m_resourceType = type; }
    void SetItemPrice(int price);
    // Draws `value` (the value itself stays).
    void SetCounterValue(int value);
    void UpdateVisual();
    // The − and + buttons' action.
    void ChangeValue(int delta);
    // Back to one unit (after a purchase).
    void ResetValue();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnResource(Enums::ResourceType type);
    int m_value = 1;
    int m_itemPrice = 0;
    Engine::SignalBus* m_signalBus = nullptr;
};

// An icon with a required quantity, red while the player has too little.
class ResourceLabel : public Engine::Component {
public:
    std::string m_quantityMaskString = "{0}";
    Engine::Color m_availableColor = Engine::Color::White();
    Engine::Color m_unavailableColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::ObjectRef<IconSlot> m_iconSlot;
    Engine::Inject<Engine::SignalBus> SignalBus{this};
    Engine::Inject<Controllers::UIController> UIController{this};
    Engine::Inject<Controllers::Data::DataController> DataController{this};
    Engine::Inject<Configs::ResourceInfoConfig> ResourceInfoConfig{this};

    void SetResource(Enums::ResourceType resourceType, int requiredQuantity);
    bool ShowsUnavailable() const { return m_unavailable; }

protected:
    void OnDestroy() override;

private:
    void Colour(bool unavailable);
    Enums::ResourceType m_resourceType = Enums::ResourceType::Gold;
    int m_requiredQuantity = 0;
    bool m_unavailable = false;
    Engine::SignalBus* m_signalBus = nullptr;
};

// A layered icon: copies of the picture behind it shift with its tilt, so it
// reads as a thick coin or gem while it turns; the shadow follows the last layer.
class ResourceIcon : public Engine::Component {
public:
    float m_offsetMultiplier = 60.0f;
    float m_shadowYOffset = -11.0f;
    Engine::ObjectRef<Engine::UI::RectTransform> m_rectTransform;
    Engine::ObjectRef<Engine::UI::RectTransform> m_resourceShadow;
    std::vector<Engine::ObjectRef<Engine::UI::RectTransform>> m_resourceVolume;

    // Places the layers and the shadow from the icon's rotation and scale.
    void Arrange();

protected:
    void LateUpdate() override { Arrange(); }
};

} // namespace Tolvane::Scripts::UI
