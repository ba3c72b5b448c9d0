/*
 * Builds and animates the row of section buttons and keeps it in step with the game's state.
 * MenuPanel rebuilds the row through MenuButtons, which creates one MenuButton per point and
 * raises the one for the current section. A click runs from the button to the row, which raises
 * the new button and lowers the old, and then to MenuController, which changes the section. Saved
 * news travels over the signal bus to the buttons, so it can be announced only after they exist. A
 * button's id is its index in the row, and also the int value of its section.
 */
#include "game/ui/menu/MenuPanel.h"

#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/tween/TweenEngine.h"
#include "game/data/DataController.h"
#include "game/data/DataLinks.h"
#include "game/economy/notifications/NotificationPoint.h"
#include "game/frame/Signals.h"
#include "game/frame/StateController.h"
#include "game/ui/menu/MenuController.h"
#include "game/utils/MathUtils.h"

#include <algorithm>

namespace Tolvane::Scripts::UI {

using Engine::Tweening::Ease;
using Engine::Tweening::TweenEngine;
using Engine::Tweening::TweenTarget;

namespace {

TweenEngine& Tweens(const Engine::Component& component) {
    return component.GetScene().Service<TweenEngine>();
}

// Changes y alone: x is read again at each step, so a change to it during the tween survives.
// Earlier tweens of the rect are killed first, or two of them would write y in turn. The callbacks
// hold the rect by reference, so it must outlive the tween.
void TweenAnchoredY(TweenEngine& tweens, Engine::UI::RectTransform& rect, float y, float duration) {
    tweens.KillTweensOf(&rect);
    tweens
        .To([&rect] { return rect.AnchoredPosition().y; },
            [&rect](float value) {
                Engine::Vector2 position = rect.AnchoredPosition();
                position.y = value;
                rect.SetAnchoredPosition(position);
            },
            y, duration)
        .SetEase(Ease::InOutBack)
        .SetTarget(TweenTarget::Of(rect));
}

} // namespace

// ---- MenuButton ---------------------------------------------------------------

void MenuButton::Initialize(int id, MenuButtons& menuButtons) {
    m_id = id;
    if (Engine::UI::Button* button = m_button.Get()) {
        // The row is held through an ObjectRef and not a plain reference, so a click that arrives
        // after the row is gone finds null and does nothing.
        Engine::ObjectRef<MenuButtons> buttons(&menuButtons);
        button->onClick.Subscribe(this, [this, buttons] {
            if (MenuButtons* row = buttons.Get()) {
                PointClicked(*row);
            }
        });
    }
    // The bus is remembered so that OnDestroy can leave the same one. Without a bus the button
    // still works but receives no news.
    m_signalBus = SignalBus.Get();
    if (m_signalBus != nullptr) {
        m_signalBus->Subscribe<Signals::NotificationSignal>(
            [this](const Signals::NotificationSignal& signal) {
                ReceiveNotificationSignal(signal.NotificationEvent);
            },
            this);
    }
}

// The signal callback captures this, so the subscription has to end with the button.
void MenuButton::OnDestroy() {
    if (m_signalBus != nullptr) {
        m_signalBus->TryUnsubscribe<Signals::NotificationSignal>(this);
    }
    TweenEngine& tweens = Tweens(*this);
    for (Engine::Component* part :
         std::initializer_list<Engine::Component*>{m_buttonImageHandler.Get(), m_buttonIconImage.Get(),
                                                   m_buttonIconBack.Get(), m_buttonText.Get()}) {
        if (part != nullptr) {
            tweens.KillTweensOf(&part->GetTransform());
            tweens.KillTweensOf(part);
        }
    }
}

// DeactivateLastButton lowers the button that m_currentPage names, so it must run before
// SetCurrentPage stores the new id. A locked button leaves the row as it is but still calls the
// controller, which shows the pop-up.
void MenuButton::PointClicked(MenuButtons& menuButtons) {
    if (!m_locked) {
        menuButtons.ActivateButton(m_id);
        menuButtons.DeactivateLastButton();
        menuButtons.SetCurrentPage(m_id);
    }
    m_menuController->MenuPointClicked(m_menuPoint.HeadingPoint, true);
}

// The full colour is kept in m_baseColor even while the button is locked, so that unlocking can
// bring it back.
void MenuButton::ApplyColor(const Engine::Color& color) {
    m_baseColor = color;
    if (Engine::UI::Image* image = m_buttonImage.Get()) {
        image->SetColor(m_locked ? LockedColor() : color);
    }
}

Engine::Color MenuButton::LockedColor() const {
    // The section's colour, greyed.
    const float grey = 200.0f / 255.0f;
    // 200/255 is about 0.78, so a red of 1.0 becomes 0.78 and 0.5 becomes 0.39. Alpha is left
    // alone.
    return {m_baseColor.r * grey, m_baseColor.g * grey, m_baseColor.b * grey, m_baseColor.a};
}

void MenuButton::SetButtonSprite(Engine::UI::SpritePtr sprite) {
    if (Engine::UI::Image* image = m_buttonImage.Get()) {
        image->SetSprite(std::move(sprite));
    }
}

// Front and back show the same sprite; the back one is the tinted copy that Update slides out to
// form the edge.
void MenuButton::SetIcon(Engine::UI::SpritePtr sprite) {
    if (Engine::UI::Image* icon = m_buttonIconImage.Get()) {
        icon->SetSprite(sprite);
    }
    if (Engine::UI::Image* back = m_buttonIconBack.Get()) {
        back->SetSprite(sprite);
    }
}

// Keeps its own copy of the point, which the animation, SetAsActive and the signal handler read
// later. It must therefore run before SetAsActive, which picks the icon by type. A missing sprite
// leaves the size at 96 by 96; with a SizeMultiplier of 1.5 that gives 144 by 144.
void MenuButton::SetButtonContent(const Configs::MenuPoint& point) {
    m_menuPoint = point;
    Engine::Vector2 size{96.0f, 96.0f};
    switch (point.PointType) {
    case Enums::MenuPointType::Toggled:
        SetIcon(point.NormalIcon);
        if (point.NormalIcon) {
            size = point.NormalIcon->NativeSize();
        }
        break;
    case Enums::MenuPointType::Animated:
        if (!point.AnimationSprites.empty()) {
            size = point.AnimationSprites.front()->NativeSize();
            SetIcon(point.AnimationSprites.front());
        }
        // A second call would otherwise leave two loops changing the same icon.
        StopRoutine(m_animation);
        m_animation = StartRoutine(IconAnimation());
        break;
    case Enums::MenuPointType::Static:
        SetIcon(point.Sprite);
        if (point.Sprite) {
            size = point.Sprite->NativeSize();
        }
        break;
    }
    size *= point.SizeMultiplier;
    for (Engine::UI::Image* image : {m_buttonIconImage.Get(), m_buttonIconBack.Get()}) {
        if (image != nullptr) {
            image->Rect().SetSizeDelta(size);
        }
    }
    if (Engine::UI::Image* back = m_buttonIconBack.Get()) {
        back->SetColor(point.VolumeColor);
    }
    if (Engine::UI::Text* text = m_buttonText.Get()) {
        text->SetText(point.Name);
    }
}

// The turn that finds no frame left resets the counter and waits without changing the icon, so the
// last frame stays for two delays. With three frames and a delay of 0.07, one round takes four
// waits, about 0.28 s. An empty list just keeps waiting.
Engine::Routine MenuButton::IconAnimation() {
    std::size_t frame = 0;
    while (true) {
        const auto& frames = m_menuPoint.AnimationSprites;
        if (frame < frames.size()) {
            SetIcon(frames[frame]);
            ++frame;
        } else {
            frame = 0;
        }
        co_await Engine::WaitSeconds{m_menuPoint.FrameDelay};
    }
}

void MenuButton::PlayShine(Engine::UI::Image* shine) {
    if (shine == nullptr) {
        return;
    }
    // A band of light crosses the image from left to right.
    Engine::UI::RectTransform& rect = shine->Rect();
    TweenEngine& tweens = Tweens(*this);
    tweens.KillTweensOf(&rect);
    // Both anchors share one x, starting at -0.2, left of the parent's edge, and ending at 1.2,
    // past the right one. Their y values of 0 and 1 stretch the band over the full height.
    rect.SetAnchorMin({-0.2f, 0.0f});
    rect.SetAnchorMax({-0.2f, 1.0f});
    shine->SetAlpha(0.5f);
    tweens
        .To([&rect] { return rect.AnchorMin().x; },
            [&rect](float x) {
                rect.SetAnchorMin({x, 0.0f});
                rect.SetAnchorMax({x, 1.0f});
            },
            1.2f, 0.5f)
        .SetEase(Ease::InOutQuad)
        .SetTarget(TweenTarget::Of(rect))
        .OnComplete([shine] { shine->SetAlpha(0.0f); });
}

// Serves both directions: raising adds the shine and the larger icon, lowering returns the parts
// to rest. Each tween starts from the part's present place, after its predecessor has been killed,
// so quick changes of section don't pile up.
void MenuButton::SetAsActive(bool value, int) {
    m_active = value;
    if (value) {
        PlayShine(m_iconShine.Get());
        PlayShine(m_buttonShine.Get());
    }
    if (Engine::UI::Shadow* shadow = m_buttonShadow.Get()) {
        shadow->SetEnabled(value);
    }
    if (Engine::UI::Button* button = m_button.Get()) {
        // The raised button stops taking clicks, so the player can't choose the current section
        // again. Locked buttons stay clickable, since their click brings up the pop-up.
        button->SetInteractable(!value);
    }
    TweenEngine& tweens = Tweens(*this);
    if (Engine::UI::RectTransform* handler = m_buttonImageHandler.Get()) {
        TweenAnchoredY(tweens, *handler, value ? 92.0f : 33.0f, 0.4f);
    }
    if (m_menuPoint.PointType == Enums::MenuPointType::Toggled) {
        // This reseeds the scene's shared generator from the low 32 bits of the clock's ticks, so
        // later draws elsewhere in the scene follow from this seed too. Without a clock the old
        // sequence goes on.
        if (const auto* clock = GetScene().TryService<Engine::Clock>()) {
            GetScene().SharedRandom().SetSeed(static_cast<std::uint32_t>(clock->LocalNowTicks()));
        }
        Engine::UI::SpritePtr icon = m_menuPoint.NormalIcon;
        if (value) {
            icon = m_menuPoint.ActiveIcon;
            if (m_menuPoint.Variative && !m_menuPoint.ActiveIcons.empty()) {
                // The upper bound passed is the list's size, so the index relies on the integer
                // Range leaving that bound out.
                icon = m_menuPoint.ActiveIcons[static_cast<std::size_t>(
                    GetScene().SharedRandom().Range(0, static_cast<int>(m_menuPoint.ActiveIcons.size())))];
            }
        }
        SetIcon(icon);
    }
    if (Engine::UI::Image* front = m_buttonIconImage.Get()) {
        Engine::Transform& transform = front->GetTransform();
        tweens.KillTweensOf(&transform);
        // The icon tips one way when raised and the opposite way when lowered, then returns to
        // level. Update reads this rotation to move the coloured edge, so no separate tween is
        // needed for that.
        const Engine::Vector3 tilt = value ? Engine::Vector3(30, 10, 0) : Engine::Vector3(-30, -10, 0);
        tweens.CreateSequence(TweenTarget::Of(transform))
            .Append(tweens.LocalRotate(transform, tilt, 0.2f))
            .Append(tweens.LocalRotate(transform, Engine::Vector3(0.0f), 0.4f))
            .Join(tweens.Scale(transform, 1.5f, 0.2f).SetEase(Ease::InOutBack))
            .Append(tweens.Scale(transform, value ? 1.3f : 1.0f, 0.4f).SetEase(Ease::InOutBack));
    }
    if (Engine::UI::Image* back = m_buttonIconBack.Get()) {
        Engine::Transform& transform = back->GetTransform();
        tweens.KillTweensOf(&transform);
        tweens.CreateSequence(TweenTarget::Of(transform))
            .Append(tweens.Scale(transform, 1.5f, 0.2f).SetEase(Ease::InOutBack))
            .Append(tweens.Scale(transform, value ? 1.3f : 1.0f, 0.4f).SetEase(Ease::InOutBack));
    }
    if (Engine::UI::Text* text = m_buttonText.Get()) {
        TweenAnchoredY(tweens, text->Rect(), value ? 0.0f : -100.0f, 0.4f);
    }
}

// Fades the icon to 70/255, about 0.27, and greys the button. SetIcon changes only the sprite, so
// the fade survives a later change of icon.
void MenuButton::SetAsLocked(bool locked) {
    m_locked = locked;
    if (Engine::SceneObject* lock = m_buttonLockObject.Get()) {
        lock->SetActive(locked);
    }
    if (Engine::UI::Image* image = m_buttonImage.Get()) {
        image->SetColor(locked ? LockedColor() : m_baseColor);
    }
    if (Engine::UI::Image* icon = m_buttonIconImage.Get()) {
        icon->SetAlpha(locked ? 70.0f / 255.0f : 1.0f);
    }
}

void MenuButton::Update() {
    Engine::UI::Image* front = m_buttonIconImage.Get();
    Engine::UI::Image* back = m_buttonIconBack.Get();
    if (front == nullptr || back == nullptr) {
        return;
    }
    // The back copy of the icon slides with the front one's tilt: a thick, coloured edge.
    const Engine::Vector3 euler = front->GetTransform().LocalEulerAngles();
    // Brings the angles into a signed form, so that a small backward tilt doesn't count as nearly
    // a full turn.
    const float ax = Utils::MathUtils::WrapAngle(euler.x);
    const float ay = Utils::MathUtils::WrapAngle(euler.y);
    // The axes are crossed: a turn about y moves the copy sideways, a turn about x moves it up or
    // down. A larger m_tiltCoefficient gives a thinner edge, and it must not be zero.
    back->Rect().SetAnchoredPosition({ay / m_tiltCoefficient, -ax / m_tiltCoefficient});
    back->GetTransform().SetLocalRotation(front->GetTransform().LocalRotation());
    if (Engine::UI::Shadow* shadow = m_iconBackShadow.Get()) {
        // Only a negative x tilt moves the shadow vertically: at -30 the offset is -7.7 + 30 =
        // 22.3, while at 30 the clamp yields 0 and it stays at -7.7.
        shadow->SetEffectDistance({ay, -7.7f - std::clamp(ax, -100.0f, 0.0f)});
    }
}

// The two tests are independent and hiding comes second, so a point with the same event in both
// fields ends up hidden.
void MenuButton::ReceiveNotificationSignal(Enums::NotificationEvent notificationEvent) {
    NotificationPoint* point = m_notificationPoint.Get();
    if (point == nullptr) {
        return;
    }
    if (notificationEvent == m_menuPoint.ShowNotificationEvent) {
        point->Show();
    }
    if (notificationEvent == m_menuPoint.HideNotificationEvent) {
        point->Hide();
    }
}

// ---- MenuButtons --------------------------------------------------------------

MenuButton* MenuButtons::Button(int id) const {
    if (id < 0 || id >= static_cast<int>(m_menuButtonsList.size())) {
        return nullptr;
    }
    return m_menuButtonsList[static_cast<std::size_t>(id)].Get();
}

// Replaces the whole row. The smaller of buttonsCount and the number of points decides its length,
// so a short list is not overrun. The template must carry a MenuButton, because the component is
// used without a null test.
void MenuButtons::InstantiateButtons(int buttonsCount, const Configs::ColorPalette* colorPalette,
                                     const std::vector<Configs::MenuPoint>& menuPoints) {
    for (auto& ref : m_menuButtonsList) {
        if (MenuButton* old = ref.Get()) {
            GetScene().Destroy(old->GetObject());
        }
    }
    m_menuButtonsList.clear();
    const int count = std::min(buttonsCount, static_cast<int>(menuPoints.size()));
    for (int i = 0; i < count; ++i) {
        const Configs::MenuPoint& point = menuPoints[static_cast<std::size_t>(i)];
        Engine::SceneObject& object = Container->Instantiate(
            "MenuButton[" + Engine::EnumName(point.HeadingPoint) + "]", m_buttonTemplate, &GetObject());
        MenuButton* button = object.GetComponent<MenuButton>();
        m_menuButtonsList.emplace_back(button);
        if (colorPalette != nullptr && static_cast<std::size_t>(i) < colorPalette->Colors.size()) {
            button->ApplyColor(colorPalette->Colors[static_cast<std::size_t>(i)]);
        }
        button->SetAsLocked(point.Locked);
        button->Initialize(i, *this);
        button->SetButtonContent(point);
        // Puts the new button into its lowered pose; Rebuild raises the current one afterwards.
        button->SetAsActive(false);
    }
}

// Raises one button but may change the background of all of them: m_buttonsSprites has a row for
// each active id and a column for each button. With id 2, button 0 gets entry 0 of row 2. Where
// the table has no entry, the button keeps its sprite.
void MenuButtons::ActivateButton(int id) {
    for (int i = 0; i < ButtonsCount(); ++i) {
        MenuButton* button = Button(i);
        if (button == nullptr) {
            continue;
        }
        if (i == id) {
            button->SetAsActive(true);
        }
        if (id >= 0 && static_cast<std::size_t>(id) < m_buttonsSprites.size() &&
            static_cast<std::size_t>(i) < m_buttonsSprites[static_cast<std::size_t>(id)].SpritesList.size()) {
            button->SetButtonSprite(
                m_buttonsSprites[static_cast<std::size_t>(id)].SpritesList[static_cast<std::size_t>(i)]);
        }
    }
}

void MenuButtons::DeactivateLastButton() {
    if (MenuButton* button = Button(m_currentPage)) {
        button->SetAsActive(false);
    }
}

// Clicks by section on behalf of other code. It calls PointClicked directly, so the button's
// interactable flag is not consulted. A section without a button is ignored.
void MenuButtons::PushButtonClick(Enums::HeadingPoint point) {
    for (auto& ref : m_menuButtonsList) {
        if (MenuButton* button = ref.Get(); button != nullptr && button->MenuPoint().HeadingPoint == point) {
            button->PointClicked(*this);
            return;
        }
    }
}

// ---- MenuPanel ----------------------------------------------------------------

namespace Panels {

// The cast from section to id works because ParseMenuConfig insists on points in enum order. The
// fresh buttons all start lowered, so no earlier one has to be deactivated. If m_buttonsCount
// leaves the section out, no button is raised.
void MenuPanel::Rebuild(Enums::HeadingPoint point) {
    MenuButtons* buttons = m_menuButtons.Get();
    if (buttons == nullptr) {
        return;
    }
    buttons->InstantiateButtons(m_buttonsCount, m_colorPalette.Get(), m_menuConfig->MenuPoints());
    buttons->ActivateButton(static_cast<int>(point));
    buttons->SetCurrentPage(static_cast<int>(point));
}

void MenuPanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    const Enums::HeadingPoint point = MenuController->CurrentPoint();
    Rebuild(point);
    // The bar asks for its section's state again, unless the game is already
    // going there (the map shows the bar as it is entered: asking again would
    // enter the map twice).
    const std::string target = Controllers::MenuController::StateOf(point);
    // Both names are compared because the state may be on its way in or already entered. For the
    // main section, a match with "PlayAwaitState" in either place skips the call, and with it the
    // audio snapshot.
    if (StateController.Get() == nullptr ||
        (StateController->NextState() != target && StateController->EnteredState() != target)) {
        MenuController->MenuPointClicked(point, false);
    }
    // Has to follow Rebuild: the new buttons subscribe to the bus in Initialize and would miss
    // signals fired earlier.
    AnnounceSavedNews();
}

// Opens the bar at a given section without a delay. Unlike Show, it asks for the state in any case
// and plays the section's sound.
void MenuPanel::SetPointer(Enums::HeadingPoint point, Callback callback) {
    UIPanel::ShowImmediately(std::move(callback));
    Rebuild(point);
    MenuController->MenuPointClicked(point, true);
}

void MenuPanel::PushButtonClick(Enums::HeadingPoint point) {
    if (MenuButtons* buttons = m_menuButtons.Get()) {
        buttons->PushButtonClick(point);
    }
}

// Repeats what the saved data says as ordinary notification signals, because freshly built buttons
// know nothing of earlier ones. The signals go to all subscribers of the bus, not just to the
// menu. The album is announced only when it has something new, while the chests send one of their
// two events each time.
void MenuPanel::AnnounceSavedNews() {
    auto* bus = Container->TryResolve<Engine::SignalBus>();
    if (bus == nullptr) {
        return;
    }
    auto announce = [bus](Enums::NotificationEvent notificationEvent) {
        Signals::NotificationSignal signal;
        signal.NotificationEvent = notificationEvent;
        bus->Fire(signal);
    };
    if (DataController->IsAlbumContainsNew()) {
        announce(Enums::NotificationEvent::OnAlbumPopulated);
    }
    announce(DataController->IsNewChestsAvailable() ? Enums::NotificationEvent::OnChestObtained
                                                    : Enums::NotificationEvent::OnChestsUsed);
    // The shop's news needs its rewards table (bound with the shop).
    if (Container->TryResolve<Controllers::Data::IRewardWaitTimes>() != nullptr) {
        announce(DataController->HasNewReward() ? Enums::NotificationEvent::OnShopRewardAvailable
                                                : Enums::NotificationEvent::OnShopRewardUnavailable);
    }
}

} // namespace Panels
} // namespace Tolvane::Scripts::UI
