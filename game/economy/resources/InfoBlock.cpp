/*
 * Drives three widgets: a button that opens an information panel, a counter for one resource or
 * chest kind, and an icon slot with a quantity. A counter takes its first value from the saved
 * data, then follows signals on the bus, and everything it displays goes through one method that
 * also remembers the shown value. Visual-only signals build on that remembered value. Feedback
 * such as flashes and pulses runs on the scene's tween engine, and the image, text and button
 * references may be left unset, in which case that part is skipped.
 */
#include "game/economy/resources/InfoBlock.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "game/chests/ChestsConfig.h"
#include "game/data/DataController.h"
#include "game/economy/resources/InfoPanels.h"
#include "game/economy/resources/ResourceInfoConfig.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/frame/Signals.h"
#include "game/ui/UIController.h"

#include <string>

namespace Tolvane::Scripts::UI {

using Engine::Tweening::Ease;
using Engine::Tweening::TweenEngine;
using Engine::Tweening::TweenTarget;

// ---- InfoButton ---------------------------------------------------------------

void InfoButton::Awake() {
    // The start type is applied only when asked for; otherwise the owner is expected to set the
    // type, as InfoBlock does in Initialize.
    if (m_setInfoOnStart) {
        if (InfoType == Enums::InfoType::Resource) {
            SetResourceType(m_startResourceType);
        } else {
            SetChestType(m_startChestType);
        }
    }
    // The flag keeps a repeated call from subscribing twice, which would open the panel twice per
    // tap.
    if (Engine::UI::Button* button = m_button.Get(); button != nullptr && !m_wired) {
        m_wired = true;
        button->onClick.Subscribe(this, [this] { OpenInfo(); });
    }
}

void InfoButton::SetResourceType(Enums::ResourceType type) {
    // The chest type keeps its old value; OpenInfo looks at InfoType first and so does not read
    // it.
    InfoType = Enums::InfoType::Resource;
    m_resourceType = type;
}

void InfoButton::SetChestType(Enums::ChestType type) {
    InfoType = Enums::InfoType::Chest;
    m_chestType = type;
}

void InfoButton::OpenInfo() {
    if (UIController.Get() == nullptr) {
        return;
    }
    if (InfoType == Enums::InfoType::Resource) {
        UIController->ShowResourceInfoPanel(m_resourceType);
    } else {
        UIController->ShowChestInfoPanel(m_chestType);
    }
}

// ---- InfoBlock ----------------------------------------------------------------

void InfoBlock::Initialize(Enums::ResourceType resourceType, Panels::ResourcePanel* resourcePanel) {
    // Drops the handlers of an earlier Initialize, so a block can be given another type without
    // counting each signal twice. It must come before m_signalBus is reassigned, since it
    // unsubscribes from the bus stored there.
    Unsubscribe();
    m_resourcePanel = resourcePanel;
    m_infoType = Enums::InfoType::Resource;
    m_resourceType = resourceType;
    m_chestType = Enums::ChestType::Basic;
    if (InfoButton* button = m_infoButton.Get()) {
        button->SetResourceType(resourceType);
    }
    if (Engine::UI::Image* icon = m_infoIcon.Get()) {
        icon->SetSprite(ResourceInfoConfig->GetResourceInfo(resourceType).Icon);
    }
    ShowCount(DataController->GetResourceCount(resourceType));
    m_signalBus = SignalBus.Get();
    if (m_signalBus == nullptr) {
        return;
    }
    m_signalBus->Subscribe<Signals::ResourceSignal>(
        [this](const Signals::ResourceSignal& signal) {
            // The bus carries signals for every resource, so each block filters by its own type,
            // read when the signal arrives.
            if (signal.ResourceType != m_resourceType) {
                return;
            }
            // A visual-only amount is a difference, any other amount is the new total. With 100
            // shown, a visual-only 5 gives 105, and a normal signal of 105 then leaves 105 in
            // place.
            ShowCount(signal.VisualOnly ? m_currentValue + signal.Amount : signal.Amount);
        },
        this);
    m_signalBus->Subscribe<Signals::NotEnoughResourceSignal>(
        [this](const Signals::NotEnoughResourceSignal& signal) {
            // Only the counter of the missing resource flashes.
            if (signal.ResourceType == m_resourceType) {
                Flash();
            }
        },
        this);
}

void InfoBlock::Initialize(Enums::ChestType chestType, Panels::ResourcePanel* resourcePanel) {
    Unsubscribe();
    m_resourcePanel = resourcePanel;
    m_infoType = Enums::InfoType::Chest;
    m_chestType = chestType;
    // This has no effect on the counter, because a chest block does not subscribe to resource
    // signals. Callers should check InfoType() before they use ResourceType().
    m_resourceType = Enums::ResourceType::Gold;
    if (InfoButton* button = m_infoButton.Get()) {
        button->SetChestType(chestType);
    }
    if (Engine::UI::Image* icon = m_infoIcon.Get()) {
        icon->SetSprite(ChestsConfig->GetConfig(chestType).SmallIcon);
    }
    ShowCount(DataController->GetChestCount(chestType));
    m_signalBus = SignalBus.Get();
    if (m_signalBus == nullptr) {
        return;
    }
    // The amount follows the same rule as for resources. There is no subscription to the shortage
    // signal here, so a chest counter does not flash.
    m_signalBus->Subscribe<Signals::ChestSignal>(
        [this](const Signals::ChestSignal& signal) {
            if (signal.ChestType != m_chestType) {
                return;
            }
            ShowCount(signal.VisualOnly ? m_currentValue + signal.Amount : signal.Amount);
        },
        this);
}

Engine::Vector2 InfoBlock::BlockPosition() const {
    const Engine::UI::Image* icon = m_infoIcon.Get();
    // Without an icon the block's own RectTransform is used, which must then exist.
    const Engine::UI::RectTransform& rect =
        icon != nullptr ? icon->Rect() : *GetObject().GetComponent<Engine::UI::RectTransform>();
    const Engine::UI::Rect world = rect.WorldRect();
    // A rectangle at x 100 with width 40 gives a centre of 120.
    return {world.x + world.width * 0.5f, world.y + world.height * 0.5f};
}

void InfoBlock::ShowCount(std::int32_t count) {
    // Stored even when there is no text, because the next visual-only signal adds to it.
    m_currentValue = count;
    if (Engine::UI::Text* text = m_infoText.Get()) {
        text->SetText(FormatMask(m_infoBlockMask, {std::to_string(count)}));
    }
    if (m_resourcePanel != nullptr) {
        // A longer or shorter number can change the block's width, so the bar is laid out again.
        m_resourcePanel->RebuildLayout();
    }
}

void InfoBlock::Flash() {
    auto& tweens = GetScene().Service<TweenEngine>();
    Engine::UI::Text* text = m_infoText.Get();
    Engine::UI::Image* icon = m_infoIcon.Get();
    if (text != nullptr) {
        Engine::Transform& transform = text->GetTransform();
        // Scale tweens are filed under the transform and colour tweens under the text, so both
        // have to be killed before a new flash starts. Otherwise quick repeats would fight over
        // the same values.
        tweens.KillTweensOf(&transform);
        tweens.KillTweensOf(text);
        // A killed tween can leave the text half enlarged; the new pulse starts from full size.
        transform.SetLocalScale(Engine::Vector3(1.0f));
        tweens.CreateSequence(TweenTarget::Of(transform))
            .Append(tweens.Scale(transform, 1.3f, 0.1f))
            .Append(tweens.Scale(transform, 1.0f, 0.1f));
        auto get = [text] { return text->GetColor(); };
        auto set = [text](Engine::Color c) { text->SetColor(c); };
        // Runs alongside the scale sequence, and both last 0.1 + 0.1 = 0.2 seconds. The colour
        // ends at white, whatever it was before the flash.
        tweens.CreateSequence(TweenTarget::Of(*text))
            .Append(tweens.To<Engine::Color>(get, set, m_lackColor, 0.1f))
            .Append(tweens.To<Engine::Color>(get, set, Engine::Color::White(), 0.1f));
    }
    if (icon != nullptr) {
        tweens.KillTweensOf(icon);
        auto get = [icon] { return icon->GetColor(); };
        auto set = [icon](Engine::Color c) { icon->SetColor(c); };
        tweens.CreateSequence(TweenTarget::Of(*icon))
            .Append(tweens.To<Engine::Color>(get, set, m_lackColor, 0.1f))
            .Append(tweens.To<Engine::Color>(get, set, Engine::Color::White(), 0.1f));
    }
    ScaleInfoIcon();
}

void InfoBlock::ScaleInfoIcon() {
    Engine::UI::Image* icon = m_infoIcon.Get();
    if (icon == nullptr) {
        return;
    }
    auto& tweens = GetScene().Service<TweenEngine>();
    Engine::Transform& transform = icon->GetTransform();
    // Only the transform's tweens are killed, so the colour flash that Flash has just started on
    // the icon carries on.
    tweens.KillTweensOf(&transform);
    tweens.CreateSequence(TweenTarget::Of(transform))
        .Append(tweens.Scale(transform, 1.2f, 0.1f).SetEase(Ease::OutBack))
        .Append(tweens.Scale(transform, 1.0f, 0.3f));
}

void InfoBlock::Unsubscribe() {
    // A block holds either the resource handlers or the chest handler, so some of these calls have
    // nothing to remove. Before the first Initialize the bus is null and there is nothing to do.
    if (m_signalBus != nullptr) {
        m_signalBus->TryUnsubscribe<Signals::ResourceSignal>(this);
        m_signalBus->TryUnsubscribe<Signals::ChestSignal>(this);
        m_signalBus->TryUnsubscribe<Signals::NotEnoughResourceSignal>(this);
    }
}

void InfoBlock::OnDestroy() {
    // The handlers capture this and must not outlive the block.
    Unsubscribe();
}

// ---- IconSlot -----------------------------------------------------------------

void IconSlot::Awake() {
    MarkAsPicked(false);
}

Engine::UI::RectTransform* IconSlot::ResourceIconRect() const {
    Engine::UI::Image* icon = m_resourceIcon.Get();
    // Null when the slot has no icon; callers have to check.
    return icon != nullptr ? &icon->Rect() : nullptr;
}

void IconSlot::SetIcon(Engine::UI::SpritePtr sprite) {
    if (Engine::UI::Image* icon = m_resourceIcon.Get()) {
        icon->SetSprite(sprite);
    }
    if (Engine::UI::Image* volume = m_resourceVolume.Get()) {
        volume->SetSprite(sprite);
    }
}

void IconSlot::SetText(const std::string& text) {
    if (Engine::UI::Text* label = m_quantityText.Get()) {
        label->SetText(text);
    }
}

void IconSlot::SetText(const std::string& text, const std::string& mask) {
    SetText(FormatMask(mask, {text}));
}

void IconSlot::SetQuantity(int quantity) {
    SetText(FormatMask(m_textMask, {std::to_string(quantity)}));
}

void IconSlot::SetTextColor(const Engine::Color& color) {
    if (Engine::UI::Text* label = m_quantityText.Get()) {
        label->SetColor(color);
    }
}

void IconSlot::SetButtonAction(std::function<void()> action) {
    Engine::UI::Button* button = m_slotButton.Get();
    if (button == nullptr) {
        return;
    }
    // Replaces the slot's previous action and leaves other listeners of the button alone. Zero
    // means that no action has been set yet.
    if (m_actionToken != 0) {
        button->onClick.Unsubscribe(m_actionToken);
    }
    m_actionToken = button->onClick.Subscribe(std::move(action));
}

void IconSlot::DisableBackGraphics(bool disable) {
    if (Engine::UI::Image* back = m_backImage.Get()) {
        // Scaling to zero hides the back while its object stays active.
        back->GetTransform().SetLocalScale(Engine::Vector3(disable ? 0.0f : 1.0f));
    }
    if (Engine::UI::Image* image = m_resourceImage.Get()) {
        image->SetColor(disable ? m_opacityColor : Engine::Color::White());
    }
}

void IconSlot::MarkAsPicked(bool picked) {
    if (Engine::SceneObject* tick = m_rewardPickedIcon.Get()) {
        tick->GetTransform().SetLocalScale(Engine::Vector3(picked ? 1.0f : 0.0f));
    }
}

void IconSlot::MarkAsDisabled(bool disabled) {
    // The disabled look: the icon greyed out.
    m_disabled = disabled;
    const Engine::Color grey{0.55f, 0.55f, 0.55f, 1.0f};
    if (Engine::UI::Image* icon = m_resourceIcon.Get()) {
        icon->SetColor(disabled ? grey : Engine::Color::White());
    }
}

void IconSlot::Scale() {
    // Each call restarts the countdown that Update runs, so the settling waits until the calls
    // stop.
    m_normalizedTime = 1.0f;
    m_settling = true;
    Engine::UI::Image* icon = m_resourceIcon.Get();
    if (icon == nullptr) {
        return;
    }
    Engine::Transform& transform = icon->GetTransform();
    // A new punch starts only while the icon is below 1.2 times its size, which keeps rapid calls
    // from piling up ever larger scales.
    if (transform.LocalScale().x < 1.2f) {
        GetScene()
            .Service<TweenEngine>()
            .PunchScale(transform, Engine::Vector3(0.2f), 0.2f, 10, 1.0f)
            .SetEase(Ease::InBack);
    }
}

void IconSlot::Update() {
    if (!m_settling) {
        return;
    }
    // Counts from 1 to below 0 in about 0.2 seconds of unscaled time, so a slowed or paused game
    // clock does not hold it up. With frames of 0.06 seconds it goes 0.7, 0.4, 0.1, -0.2 and
    // settles on the fourth.
    m_normalizedTime -= Time().UnscaledDeltaTime() / 0.2f;
    if (m_normalizedTime < 0.0f) {
        m_settling = false;
        if (Engine::UI::Image* icon = m_resourceIcon.Get()) {
            // Brings the icon back to exactly 1, wherever overlapping punches have left it.
            GetScene().Service<TweenEngine>().Scale(icon->GetTransform(), 1.0f, 0.3f).SetEase(Ease::OutBack);
        }
    }
}

} // namespace Tolvane::Scripts::UI
