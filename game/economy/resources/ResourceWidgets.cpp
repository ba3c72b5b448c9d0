/*
 * Implements three small widgets that show or pick amounts of a resource. The counter and the
 * label read the player's count from DataController and listen for ResourceSignal on the signal
 * bus, so they follow changes made elsewhere. Both subscribe with their own address as the key and
 * unsubscribe with it when destroyed, since the handlers capture this. The layered icon has no
 * data source and recomputes its layers from the icon's current transform in each late update.
 */
#include "game/economy/resources/ResourceWidgets.h"

#include "game/data/DataController.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/economy/resources/InfoPanels.h"
#include "game/economy/resources/ResourceInfoConfig.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/frame/Signals.h"
#include "game/ui/UIController.h"
#include "game/ui/menu/Buttons.h"

namespace Tolvane::Scripts::UI {

// ---- ResourceCounter ----------------------------------------------------------

void ResourceCounter::Awake() {
    m_signalBus = SignalBus.Get();
    if (SpriteButton* minus = m_decreaseButton.Get()) {
        minus->AddListener([this] { ChangeValue(-1); });
    }
    if (SpriteButton* plus = m_increaseButton.Get()) {
        plus->AddListener([this] { ChangeValue(+1); });
    }
    if (m_signalBus != nullptr) {
        m_signalBus->Subscribe<Signals::ResourceSignal>(
            [this](const Signals::ResourceSignal& signal) { OnResource(signal.ResourceType); }, this);
    }
}

void ResourceCounter::OnDestroy() {
    if (m_signalBus != nullptr) {
        m_signalBus->TryUnsubscribe<Signals::ResourceSignal>(this);
    }
}

void ResourceCounter::SetItemPrice(int price) {
    m_itemPrice = price;
    UpdateVisual();
}

void ResourceCounter::SetCounterValue(int value) {
    if (Engine::UI::Text* text = m_counterText.Get()) {
        text->SetText(FormatMask("{0}", {std::to_string(value)}));
    }
}

void ResourceCounter::UpdateVisual() {
    SetCounterValue(m_value);
}

// Tries one step and keeps the old value if the new one is not allowed. With a price of 30, a
// count of 100 and a value of 3, plus asks for 4 at a cost of 120, so the value stays 3, the
// shortage signal is fired and the plus button alerts.
void ResourceCounter::ChangeValue(int delta) {
    const std::int64_t have = DataController->GetResourceCount(m_resourceType);
    const int next = m_value + delta;
    // Only alerts and does not return. A next value of 0 costs nothing, so the price check passes
    // as well, and the last condition then keeps the value at 1 without raising OnUpdate.
    if (next <= 0) {
        if (SpriteButton* minus = m_decreaseButton.Get()) {
            minus->Alert();
        }
    }
    // The price is widened before multiplying, so a large price times a large value does not
    // overflow an int.
    if (have < static_cast<std::int64_t>(m_itemPrice) * next) {
        if (m_signalBus != nullptr) {
            Signals::NotEnoughResourceSignal signal;
            signal.ResourceType = m_resourceType;
            m_signalBus->Fire(signal);
        }
        if (SpriteButton* plus = m_increaseButton.Get()) {
            plus->Alert();
        }
        return;
    }
    if (next > 0) {
        m_value = next;
        UpdateVisual();
        OnUpdate.Invoke();
    }
}

void ResourceCounter::ResetValue() {
    m_value = 1;
    UpdateVisual();
    OnUpdate.Invoke();
}

// Lowers the value to what can still be paid for and never raises it above the player's choice.
// With a price of 30 and a value of 5, a count of 100 gives 3, while a count of 20 gives 0, which
// the floor below turns into 1.
void ResourceCounter::OnResource(Enums::ResourceType type) {
    if (type != m_resourceType) {
        return;
    }
    // Reads the real count instead of the signal's amount, because a visual-only signal carries an
    // amount to animate.
    const std::int64_t have = DataController->GetResourceCount(m_resourceType);
    if (have < static_cast<std::int64_t>(m_value) * m_itemPrice) {
        // The test for a zero price keeps the division from failing.
        m_value = m_itemPrice == 0 ? 0 : static_cast<int>(have / m_itemPrice);
    }
    if (m_value < 2) {
        m_value = 1;
    }
    UpdateVisual();
    OnUpdate.Invoke();
}

// ---- ResourceLabel ------------------------------------------------------------

void ResourceLabel::SetResource(Enums::ResourceType resourceType, int requiredQuantity) {
    m_resourceType = resourceType;
    m_requiredQuantity = requiredQuantity;
    if (IconSlot* slot = m_iconSlot.Get()) {
        slot->SetIcon(ResourceInfoConfig->GetResourceInfo(resourceType).Icon);
        slot->SetButtonAction([this] {
            if (UIController.Get() != nullptr) {
                UIController->ShowResourceInfoPanel(m_resourceType);
            }
        });
        slot->SetText(FormatMask(m_quantityMaskString, {std::to_string(requiredQuantity)}));
    }
    // Having exactly the required quantity is enough: 50 owned of 50 required shows the available
    // colour.
    Colour(DataController->GetResourceCount(resourceType) < requiredQuantity);
    // The stored bus doubles as the mark of an existing subscription, so repeated calls do not
    // subscribe twice.
    if (m_signalBus == nullptr) {
        m_signalBus = SignalBus.Get();
        if (m_signalBus != nullptr) {
            m_signalBus->Subscribe<Signals::ResourceSignal>(
                [this](const Signals::ResourceSignal& signal) {
                    // A visual-only signal carries a quantity to animate, not the count.
                    if (signal.ResourceType == m_resourceType && !signal.VisualOnly) {
                        Colour(signal.Amount < m_requiredQuantity);
                    }
                },
                this);
        }
    }
}

void ResourceLabel::Colour(bool unavailable) {
    m_unavailable = unavailable;
    if (IconSlot* slot = m_iconSlot.Get()) {
        slot->SetTextColor(unavailable ? m_unavailableColor : m_availableColor);
    }
}

void ResourceLabel::OnDestroy() {
    if (m_signalBus != nullptr) {
        m_signalBus->TryUnsubscribe<Signals::ResourceSignal>(this);
    }
}

// ---- ResourceIcon -------------------------------------------------------------

void ResourceIcon::Arrange() {
    Engine::UI::RectTransform* icon = m_rectTransform.Get();
    if (icon == nullptr) {
        return;
    }
    const Engine::Quaternion rotation = icon->GetTransform().LocalRotation();
    const float qx = rotation.x;
    const float qy = rotation.y;
    const float m = m_offsetMultiplier;
    const Engine::Vector2 base = icon->AnchoredPosition();
    Engine::Vector2 last = base;
    for (std::size_t i = 0; i < m_resourceVolume.size(); ++i) {
        Engine::UI::RectTransform* layer = m_resourceVolume[i].Get();
        if (layer == nullptr) {
            // A missing layer is skipped but still uses up its index, so the layers after it keep
            // their distance.
            continue;
        }
        const float k = static_cast<float>(i);
        last = {base.x - qy * k * m, base.y + qx * k * m - 10.0f};
        layer->SetAnchoredPosition(last);
        layer->GetTransform().SetLocalRotation(rotation);
        layer->GetTransform().SetLocalScale(icon->GetTransform().LocalScale());
    }
    if (Engine::UI::RectTransform* shadow = m_resourceShadow.Get()) {
        // Goes one step beyond the last placed layer, or beyond the icon itself if there are no
        // layers. The shadow copies the scale but not the rotation, so it stays flat.
        shadow->SetAnchoredPosition({last.x - qy * m, last.y + qx * m + m_shadowYOffset});
        shadow->GetTransform().SetLocalScale(icon->GetTransform().LocalScale());
    }
}

} // namespace Tolvane::Scripts::UI
