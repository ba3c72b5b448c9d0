/*
 * Runs the shop while it is on screen: free rewards on a timer, chests for sale, and the panel
 * that pages between them. A tap on a reward stamps the pick in the data controller, restarts the
 * countdown, pays out and schedules a reminder. A purchase takes its quantity from the counter,
 * compares the cost with the balance, then either pays and raises OnBought or reports the
 * shortage. The panel listens to both kinds of button to set the shopkeeper running, switches his
 * camera with its own visibility, and derives page and background positions from the pager's
 * scrollbar every frame.
 */
#include "game/economy/shop/ShopPanel.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "game/data/DataController.h"
#include "game/economy/notifications/NotificationPoint.h"
#include "game/economy/notifications/NotificationsConfig.h"
#include "game/economy/notifications/PushNotificationsController.h"
#include "game/economy/resources/ResourceController.h"
#include "game/economy/resources/ResourceInfoConfig.h"
#include "game/economy/resources/ResourceWidgets.h"
#include "game/economy/shop/RewardsConfig.h"
#include "game/economy/shop/Trader.h"
#include "game/frame/Signals.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/menu/Buttons.h"
#include "game/ui/menu/SnapMenu.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Scripts::UI {

namespace {

// A missing rect gives the origin, so callers can pass a null pointer straight in. A rect at x 100
// that is 330 wide has its centre at x 265.
Engine::Vector2 CentreOf(const Engine::UI::RectTransform* rect) {
    if (rect == nullptr) {
        return {0.0f, 0.0f};
    }
    const Engine::UI::Rect area = rect->WorldRect();
    return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
}

// Does nothing without a bus, so callers need not check the injected one first.
void Announce(Engine::SignalBus* bus, Enums::NotificationEvent notificationEvent) {
    if (bus == nullptr) {
        return;
    }
    Signals::NotificationSignal signal;
    signal.NotificationEvent = notificationEvent;
    bus->Fire(signal);
}

} // namespace

// ---- RewardButton -------------------------------------------------------------

void RewardButton::Start() {
    m_started = true;
    // The waiting widgets start hidden with no animation. UpdateVisual below then animates them in
    // for a waiting reward, and a ready one never flashes its lock.
    for (BaseUIAnimator* animator : {m_timerAnimator.Get(), m_lockAnimator.Get()}) {
        if (animator != nullptr) {
            animator->HideImmediately(nullptr);
        }
    }
    for (auto& fill : m_fillAnimatorsList) {
        if (BaseUIAnimator* animator = fill.Get()) {
            animator->HideImmediately(nullptr);
        }
    }
    // Must come before UpdateVisual and StartCountdown, because both depend on the stored pick
    // time.
    MendFutureStamp();
    UpdateVisual();
    if (Engine::UI::Button* button = m_button.Get()) {
        // The own handler comes first; listeners added later run after it.
        m_tapToken = button->onClick.Subscribe(this, [this] { Take(); });
    }
    if (Available()) {
        for (auto& point : m_notificationPoints) {
            if (NotificationPoint* badge = point.Get()) {
                badge->Show();
            }
        }
    }
    // For a ready reward the countdown loop ends at its first check, so this just writes the zero
    // time and refreshes once more.
    StartCountdown();
}

void RewardButton::OnDestroy() {
    if (Engine::UI::Button* button = m_button.Get()) {
        button->onClick.Unsubscribe(this);
    }
}

// The callback hangs on the click itself and is not told whether Take paid anything. With no
// button wired it is dropped silently.
void RewardButton::AddListener(std::function<void()> callback) {
    if (Engine::UI::Button* button = m_button.Get()) {
        button->onClick.Subscribe(std::move(callback));
    }
}

// Only the stamp matters here; the reward's amounts are added in Take. A stamp two hours ahead
// becomes now, and a four-hour reward then waits four hours instead of six.
void RewardButton::MendFutureStamp() {
    const Engine::DateTime now = GetScene().Service<Engine::Clock>().UtcNow();
    if (DataController->GetRewardInfo(m_rewardPlacement).LastPickedDateTime() > now) {
        // Re-stamped to now, so the wait never runs longer than authored.
        DataController->GetReward(m_rewardPlacement);
    }
}

// Measured afresh from the stored pick time at every call. Capping the pick at now keeps elapsed
// from going negative, so the result stays between 0 and the authored wait. With a 4 hour wait
// (14400 s) picked an hour ago, 14400 - 3600 leaves 10800. A placement missing from the config
// throws std::out_of_range.
double RewardButton::RemainingSeconds() const {
    const Engine::DateTime now = GetScene().Service<Engine::Clock>().UtcNow();
    const Engine::DateTime picked =
        std::min(DataController->GetRewardInfo(m_rewardPlacement).LastPickedDateTime(), now);
    const double elapsed = static_cast<double>(now - picked) / static_cast<double>(Engine::kTicksPerSecond);
    const double wait =
        static_cast<double>(RewardsConfig->GetRewardInfo(m_rewardPlacement).RewardWaitTime.TotalSeconds());
    return std::max(0.0, wait - elapsed);
}

// Readiness is the data controller's answer, not a test of RemainingSeconds. That is why the end
// of the countdown calls UpdateVisual to ask again.
bool RewardButton::Available() const {
    return DataController->HasNewReward(m_rewardPlacement);
}

// Sets the ready and the waiting look as exact opposites from one reading of Available, so it can
// be called at any time and in either state.
void RewardButton::UpdateVisual() {
    const bool available = Available();
    if (Engine::UI::RectTransform* rect = m_buttonRect.Get()) {
        rect->GetObject().SetActive(available);
    }
    if (Engine::UI::Button* button = m_button.Get()) {
        button->SetInteractable(available);
    }
    // Here show means waiting: the timer, the lock and the fills appear together when the reward
    // is not available.
    auto each = [this](bool show) {
        for (BaseUIAnimator* animator : {m_timerAnimator.Get(), m_lockAnimator.Get()}) {
            if (animator != nullptr) {
                show ? animator->Show(nullptr, 0.0f) : animator->Hide(nullptr, 0.0f);
            }
        }
        for (auto& fill : m_fillAnimatorsList) {
            if (BaseUIAnimator* animator = fill.Get()) {
                show ? animator->Show(nullptr, 0.0f) : animator->Hide(nullptr, 0.0f);
            }
        }
    };
    each(!available);
    for (auto& point : m_notificationPoints) {
        if (NotificationPoint* badge = point.Get()) {
            available ? badge->Show() : badge->Hide();
        }
    }
    // The shop's badge answers for every reward, not just this one.
    Announce(SignalBus.Get(), DataController->HasNewReward()
                                  ? Enums::NotificationEvent::OnShopRewardAvailable
                                  : Enums::NotificationEvent::OnShopRewardUnavailable);
}

// Stops the previous routine first, so that two countdowns never write to the same text.
void RewardButton::StartCountdown() {
    StopRoutine(m_countdownRoutine);
    m_countdownRoutine = StartRoutine(CountdownRoutine());
}

// Reads the clock again every frame instead of adding up frame times, so a long pause or a changed
// clock is reflected on the next frame. When the wait runs out, UpdateVisual brings the button
// back.
Engine::Routine RewardButton::CountdownRoutine() {
    while (RemainingSeconds() > 0.0) {
        if (Engine::UI::Text* text = m_timeText.Get()) {
            text->SetText(Configs::FormatRemaining(RemainingSeconds()));
        }
        co_await Engine::NextFrame{};
    }
    // If the reward was ready from the start, the loop never ran and this is the only write to the
    // text.
    if (Engine::UI::Text* text = m_timeText.Get()) {
        text->SetText(Configs::FormatRemaining(0.0));
    }
    UpdateVisual();
}

void RewardButton::Take() {
    // Take is public, so it checks for itself instead of relying on the button being disabled
    // during the wait.
    if (!Available()) {
        return;
    }
    // The new stamp has to be in place before StartCountdown. With the old one the remaining time
    // would still be 0 and the countdown would end at once.
    DataController->GetReward(m_rewardPlacement);
    StartCountdown();
    UpdateVisual();
    const Configs::RewardInfo& info = RewardsConfig->GetRewardInfo(m_rewardPlacement);
    const Engine::Vector2 from =
        CentreOf(m_button.Get() != nullptr ? m_button->GetObject().GetComponent<Engine::UI::RectTransform>()
                                           : nullptr);
    const int maxParticles = RewardsConfig->MaxVisualResourceParticles();
    if (info.RewardType == Configs::RewardType::Resource) {
        DataController->AddResource(info.ResourceType, info.ResourceCount, false);
        // The amount is already in the player's data by now. The particles are for show, so a
        // missing controller costs no reward.
        if (ResourceController.Get() != nullptr) {
            ResourceController->EmitRewardParticles(info.ResourceType, from, info.ResourceCount,
                                                    maxParticles);
        }
    } else {
        DataController->AddChest(info.ChestType, info.ChestCount, false);
        if (ResourceController.Get() != nullptr) {
            ResourceController->EmitRewardParticles(info.ChestType, from, info.ChestCount, maxParticles);
        }
    }
    // The reminder is optional: it needs a placement and both injected services. It is due one
    // full wait from now, the moment the reward comes back, with its title and text drawn using
    // the scene's shared random source.
    if (m_notificationPlacement != Enums::NotificationPlacement::None &&
        PushNotificationsController.Get() != nullptr && NotificationsConfig.Get() != nullptr) {
        const Configs::Notification& reminder =
            NotificationsConfig->GetNotificationTemplate(m_notificationPlacement);
        Engine::Random& random = GetScene().SharedRandom();
        const Engine::DateTime when =
            GetScene().Service<Engine::Clock>().UtcNow() + info.RewardWaitTime.TimeSpanTicks();
        PushNotificationsController->SendNotification(reminder.Title(random), reminder.Text(random), when,
                                                      reminder.RewardNotificationString,
                                                      Enums::NotificationChannel::Default);
    }
}

// ---- ChestBuyButton -----------------------------------------------------------

void ChestBuyButton::Start() {
    m_started = true;
    // The counter learns its currency and unit price before the first UpdateVisual reads its
    // value. From then on its changes refresh the price through OnUpdate.
    if (ResourceCounter* counter = m_resourceCounter.Get()) {
        counter->SetResourceType(m_currencyResource);
        counter->SetItemPrice(m_itemPrice);
        counter->OnUpdate.Subscribe(this, [this] { UpdateVisual(); });
    }
    if (SpriteButton* buy = m_buyButton.Get()) {
        buy->AddListener([this] { Buy(); });
    }
    UpdateVisual();
}

void ChestBuyButton::OnDestroy() {
    if (ResourceCounter* counter = m_resourceCounter.Get()) {
        counter->OnUpdate.Unsubscribe(this);
    }
}

// Caches the chosen quantity, which Buy later charges for, so the caption and the purchase agree.
// Without a counter the quantity is 1. Three chests at 50 give 150, and the mask "Buy {0}" shows
// "Buy 150"; {1} would give the currency's name.
void ChestBuyButton::UpdateVisual() {
    ResourceCounter* counter = m_resourceCounter.Get();
    m_storedValue = counter != nullptr ? counter->Value() : 1;
    m_price = m_storedValue * m_itemPrice;
    if (Engine::UI::Text* text = m_buttonText.Get()) {
        text->SetText(
            FormatMask(m_buttonTextMask, {std::to_string(m_price), Engine::EnumName(m_currencyResource)}));
    }
    // The counter's own refresh must not raise OnUpdate, or the two UpdateVisual methods would
    // call each other without end.
    if (counter != nullptr) {
        counter->UpdateVisual();
    }
}

void ChestBuyButton::Buy() {
    const int quantity = m_storedValue;
    // Widened before multiplying, so the balance is compared with the full cost: 50,000,000 chests
    // at 50 come to 2,500,000,000, more than a 32-bit int holds.
    const std::int64_t total = static_cast<std::int64_t>(quantity) * m_itemPrice;
    if (DataController->GetResourceCount(m_currencyResource) >= total) {
        DataController->AddChest(m_chestType, quantity, false);
        DataController->SpendResource(m_currencyResource, static_cast<std::int32_t>(total), true);
        if (ResourceController.Get() != nullptr) {
            const int maxParticles =
                RewardsConfig.Get() != nullptr ? RewardsConfig->MaxVisualResourceParticles() : 10;
            ResourceController->EmitRewardParticles(m_chestType, CentreOf(m_buyButtonRect.Get()), quantity,
                                                    maxParticles);
        }
        if (ResourceCounter* counter = m_resourceCounter.Get()) {
            counter->ResetValue();
        }
        // Runs after the reset so that the caption shows the price of the new quantity, and before
        // OnBought so that listeners see the finished state.
        UpdateVisual();
        OnBought.Invoke();
        return;
    }
    // A refused purchase adds and spends nothing, keeps the chosen quantity and does not raise
    // OnBought.
    if (Engine::SignalBus* bus = SignalBus.Get()) {
        Signals::NotEnoughResourceSignal signal;
        signal.ResourceType = m_currencyResource;
        bus->Fire(signal);
    }
    if (SpriteButton* buy = m_buyButton.Get()) {
        buy->Alert();
    }
}

// ---- ShopPanel ----------------------------------------------------------------

namespace Panels {

// Sets the shopkeeper up on his own stage and hands his camera's texture to the portrait. The
// template must have wired m_traderImage by this point.
void ShopPanel::Awake() {
    UIPanel::Awake();
    Engine::SceneObject& stage = Container->Instantiate("Trader", &BuildTrader, kTraderStagePosition,
                                                        Engine::QuatFromEuler(kTraderStageAngles), nullptr);
    m_traderStage = &stage;
    m_trader = stage.GetComponent<UI::Trader>();
    if (Engine::UI::RawImage* image = m_traderImage.Get(); image != nullptr && Trader() != nullptr) {
        image->SetTexture(Trader()->Camera()->DisplayTexture);
    }
    // Nothing draws him until the shop is shown.
    SetTraderShown(false);
}

// The stage is destroyed here by hand. The OnBought handlers capture this panel, so they are
// removed before it goes.
void ShopPanel::OnDestroy() {
    if (Engine::SceneObject* stage = m_traderStage.Get()) {
        GetScene().Destroy(*stage);
    }
    for (auto& buy : m_chestBuyButtons) {
        if (ChestBuyButton* button = buy.Get()) {
            button->OnBought.Unsubscribe(this);
        }
    }
    UIPanel::OnDestroy();
}

// The camera comes on before the delay and the animation, so the portrait is already being drawn
// when the panel appears.
void ShopPanel::Show(Callback callback, float showDelay) {
    SetTraderShown(true);
    UIPanel::Show(std::move(callback), showDelay);
}

void ShopPanel::ShowImmediately(Callback callback) {
    SetTraderShown(true);
    UIPanel::ShowImmediately(std::move(callback));
}

void ShopPanel::Hide(Callback callback, float hideDelay) {
    SetTraderShown(false);
    UIPanel::Hide(std::move(callback), hideDelay);
}

void ShopPanel::HideImmediately(Callback callback) {
    SetTraderShown(false);
    UIPanel::HideImmediately(std::move(callback));
}

bool ShopPanel::TraderCameraOn() const {
    const UI::Trader* trader = Trader();
    return trader != nullptr && trader->Camera() != nullptr && trader->Camera()->IsActiveAndEnabled();
}

// Switches the camera's object and leaves the shopkeeper himself alone. Every show goes back to
// the idle animation, so a run begun before the last hide does not carry over.
void ShopPanel::SetTraderShown(bool shown) {
    UI::Trader* trader = Trader();
    if (trader == nullptr || trader->Camera() == nullptr) {
        return;
    }
    trader->Camera()->GetObject().SetActive(shown);
    if (shown) {
        trader->PlayIdleAnimation();
    }
}

void ShopPanel::CheerTrader() {
    if (UI::Trader* trader = Trader()) {
        trader->PlayRunAnimation();
    }
}

void ShopPanel::Start() {
    if (Engine::UI::RawImage* back = m_shopBack.Get()) {
        // Keeps the authored width and height of the texture rect, since Update changes only its
        // position.
        m_uvRect = back->UvRect();
    }
    if (SnapMenu* snap = m_snapMenu.Get()) {
        // Pages and buttons are matched by index, so both lists must be in the same order.
        snap->Initialize(m_pagesList, m_buttonsList);
    }
    // This button is also in m_rewardButtons, so one tap on it runs this callback and the cheer
    // below.
    if (RewardButton* free = m_freeEmeraldsButton.Get()) {
        free->AddListener([this] {
            Announce(SignalBus.Get(), DataController->HasNewReward()
                                          ? Enums::NotificationEvent::OnShopRewardAvailable
                                          : Enums::NotificationEvent::OnShopRewardUnavailable);
        });
    }
    // Every reward taken and every chest sold sets the shopkeeper off on a happy dash.
    for (auto& reward : m_rewardButtons) {
        if (RewardButton* button = reward.Get()) {
            button->AddListener([this] { CheerTrader(); });
        }
    }
    for (auto& buy : m_chestBuyButtons) {
        if (ChestBuyButton* button = buy.Get()) {
            button->OnBought.Subscribe(this, [this] { CheerTrader(); });
        }
    }
}

void ShopPanel::Update() {
    SnapMenu* snap = m_snapMenu.Get();
    const float value = snap != nullptr && snap->Scrollbar() != nullptr ? snap->Scrollbar()->Value() : 0.0f;
    // The pages slide with the pager.
    if (Engine::UI::RectTransform* row = m_pagesRow.Get(); row != nullptr && !m_pagesList.empty()) {
        // With two pages in a row 2000 wide a page is 1000: value 0 puts the row at 0, 0.5 at -500
        // and 1 at -1000, which brings the last page into view.
        const float pageWidth = row->Size().x / static_cast<float>(m_pagesList.size());
        row->SetAnchoredPosition({-value * pageWidth * static_cast<float>(m_pagesList.size() - 1), 0.0f});
    }
    // The background drifts a little behind them.
    if (Engine::UI::RawImage* back = m_shopBack.Get()) {
        // At an offset of 0.125 the target runs from about +0.042 on the first page through 0
        // halfway to about -0.042 on the last.
        const float target = (-m_lowerTableOffset + value * 2.0f * m_lowerTableOffset) / -3.0f;
        // The share of the remaining distance covered this frame. At speed 10 a 0.016 s frame
        // covers 0.16 of it, and the clamp keeps frames longer than 0.1 s from overshooting.
        // Unscaled time keeps it moving while the game's time is slowed or stopped.
        const float step = std::clamp(Time().UnscaledDeltaTime() * m_rawImageLerpSpeed, 0.0f, 1.0f);
        m_uvRect.x += (target - m_uvRect.x) * step;
        m_uvRect.y = 0.0f;
        back->SetUvRect(m_uvRect);
    }
    // The title's colour wave.
    if (Engine::UI::Text* title = m_recordText.Get()) {
        m_titleTime += Time().UnscaledDeltaTime();
        // Brings the sine into 0 to 1, one cycle in about 3.14 seconds. Green then moves between
        // 0.82 and 0.96 and blue between 0.36 and 0.76.
        const float wave = 0.5f + 0.5f * std::sin(m_titleTime * 2.0f);
        title->SetColor({1.0f, 0.82f + 0.14f * wave, 0.36f + 0.4f * wave, 1.0f});
    }
}

} // namespace Panels
} // namespace Tolvane::Scripts::UI
