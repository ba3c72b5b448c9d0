// The shop: a pager of free timed rewards (RewardButton) and chests bought with emeralds (ChestBuyButton).
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/frame/Enums.h"
#include "game/ui/UIPanel.h"

#include <functional>
#include <string>
#include <vector>

namespace Tolvane::Scripts {
namespace Controllers {
class PushNotificationsController;
}
namespace Configs {
class RewardsConfig;
class NotificationsConfig;
} // namespace Configs
} // namespace Tolvane::Scripts

namespace Tolvane::Scripts::UI {

class NotificationPoint;
class SpriteButton;
class ResourceCounter;
class SnapMenu;
class BaseUIAnimator;
class Trader;

// A free reward that comes back after its wait: a countdown and a lock while waiting, a badge while ready.
class RewardButton : public Engine::Component {
public:
    Enums::RewardPlacement m_rewardPlacement = Enums::RewardPlacement::ShopEmeralds40;
    Enums::NotificationPlacement m_notificationPlacement = Enums::NotificationPlacement::None;
    Engine::ObjectRef<Engine::UI::Button> m_button;
    Engine::ObjectRef<Engine::UI::RectTransform> m_buttonRect;
    Engine::ObjectRef<BaseUIAnimator> m_timerAnimator;
    Engine::ObjectRef<BaseUIAnimator> m_lockAnimator;
    std::vector<Engine::ObjectRef<BaseUIAnimator>> m_fillAnimatorsList;
    std::vector<Engine::ObjectRef<NotificationPoint>> m_notificationPoints;
    Engine::ObjectRef<Engine::UI::Text> m_timeText;

    Engine::Inject<Engine::SignalBus> SignalBus{this};
    Engine::Inject<Controllers::Data::DataController> DataController{this};
    Engine::Inject<Configs::RewardsConfig> RewardsConfig{this};
    Engine::Inject<Controllers::PushNotificationsController> PushNotificationsController{this};
    Engine::Inject<Configs::NotificationsConfig> NotificationsConfig{this};
    Engine::Inject<Controllers::ResourceController> ResourceController{this};

    // Adds a callback to the tap (after the button's own handler).
    void AddListener(std::function<void()> callback);
    // Whether the reward can be taken now.
    bool Available() const;
    // Seconds until it can be taken again (0 when it can).
    double RemainingSeconds() const;
    // What a tap does.
    void Take();
    void UpdateVisual();
    void StartCountdown();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine CountdownRoutine();
    // A last pick stamped in the future (the clock was set back) counts as now.
    void MendFutureStamp();
    Engine::RoutineHandle m_countdownRoutine;
    Engine::Event<>::Token m_tapToken = 0;
    bool m_started = false;
};

// Buys chests of one kind with a resource, in a quantity chosen with a counter.
class ChestBuyButton : public Engine::Component {
public:
    Enums::ChestType m_chestType = Enums::ChestType::Basic;
    Enums::ResourceType m_currencyResource = Enums::ResourceType::Emerald;
    int m_itemPrice = 50;
    std::string m_buttonTextMask = "{0}";
    Engine::ObjectRef<SpriteButton> m_buyButton;
    Engine::ObjectRef<Engine::UI::RectTransform> m_buyButtonRect;
    Engine::ObjectRef<ResourceCounter> m_resourceCounter;
    Engine::ObjectRef<Engine::UI::Text> m_buttonText;

    Engine::Inject<Engine::SignalBus> SignalBus{this};
    Engine::Inject<Controllers::Data::DataController> DataController{this};
    Engine::Inject<Controllers::ResourceController> ResourceController{this};
    Engine::Inject<Configs::RewardsConfig> RewardsConfig{this};

    int Price() const { return m_price; }
    int StoredValue() const { return m_storedValue; }
    void UpdateVisual();
    // What the buy button does.
    void Buy();
    // After a purchase went through (not after a refused one).
    Engine::Event<> OnBought;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int m_price = 0;
    int m_storedValue = 1;
    bool m_started = false;
};

namespace Panels {

class ShopPanel : public UIPanel {
public:
    float m_rawImageLerpSpeed = 10.0f;
    float m_lowerTableOffset = 0.125f;
    Engine::ObjectRef<SnapMenu> m_snapMenu;
    Engine::ObjectRef<Engine::UI::RawImage> m_shopBack;
    Engine::ObjectRef<RewardButton> m_freeEmeraldsButton;
    Engine::ObjectRef<Engine::UI::Text> m_recordText;
    std::vector<Engine::ObjectRef<Engine::UI::RectTransform>> m_pagesList;
    std::vector<Engine::ObjectRef<Engine::UI::Button>> m_buttonsList;
    // The row that holds the pages side by side.
    Engine::ObjectRef<Engine::UI::RectTransform> m_pagesRow;
    // The shopkeeper's portrait, and the buy buttons that set him running.
    Engine::ObjectRef<Engine::UI::RawImage> m_traderImage;
    std::vector<Engine::ObjectRef<RewardButton>> m_rewardButtons;
    std::vector<Engine::ObjectRef<ChestBuyButton>> m_chestBuyButtons;
    Engine::Inject<Engine::SignalBus> SignalBus{this};

    bool IsMultiple() const override { return false; }
    void Show(Callback callback, float showDelay) override;
    void Hide(Callback callback, float hideDelay) override;
    void ShowImmediately(Callback callback) override;
    void HideImmediately(Callback callback) override;

    // The shopkeeper standing off stage for this shop (made with the panel, gone with it).
    UI::Trader* Trader() const { return m_trader.Get(); }
    // Whether his portrait camera draws: from the start of a show to the start of a hide.
    bool TraderCameraOn() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetTraderShown(bool shown);
    void CheerTrader();
    Engine::UI::Rect m_uvRect{0, 0, 1, 1};
    float m_titleTime = 0.0f;
    Engine::ObjectRef<UI::Trader> m_trader;
    Engine::ObjectRef<Engine::SceneObject> m_traderStage;
};

// Where the shop's trader stands: far south of every other stage, on the
// off-stage layer that only his portrait camera draws.
// He faces the usual sun (the figure's own front is +Z, turned here to -Z).
inline constexpr Engine::Vector3 kTraderStagePosition{0.0f, 0.0f, -150.0f};
inline constexpr Engine::Vector3 kTraderStageAngles{0.0f, 180.0f, 0.0f};

} // namespace Panels
} // namespace Tolvane::Scripts::UI
