/*
 * Builds the objects behind the notices in code and hands the builders to the places that use
 * them. RegisterNotificationTemplates puts the panel's builder in the asset store and the pop-up's
 * in the utility config, from which NotificationPanel::ShowNotification creates each pop-up inside
 * the panel's container. AddNotificationPoint is separate: buttons call it directly while they are
 * being built. The builders also fill the component references that the panel, pop-up and badge
 * code read at run time, so a changed hierarchy must keep those assignments in step.
 */
#include "game/economy/notifications/NotificationTemplates.h"

#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "game/economy/notifications/NotificationPanel.h"
#include "game/economy/notifications/NotificationPoint.h"
#include "game/economy/notifications/PopUp.h"
#include "game/frame/UtilityConfig.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/art/UiArt.h"
#include "game/ui/templates/SharedPanelTemplates.h"

namespace Tolvane::Scripts::UI {

namespace B = Engine::UI::Build;
using Engine::SceneObject;
using Engine::Render::Rgba8;
using Engine::UI::SpritePtr;
using Engine::UI::TextAnchor;
namespace EArt = Engine::UI::Art;

namespace {

// Where pop-ups stand: just above the level screen's bottom buttons (and,
// through the menu offset, above the bottom menu on the other screens).
constexpr float kPopUpBottom = 300.0f;
// Shared by the panel's container and the pop-up's root, so the two stay equally wide.
constexpr float kPopUpWidth = 920.0f;
constexpr float kPopUpTextSize = 50.0f;

// Dark slate with a gold rim, to stand out over the bright world and the menus.
SpritePtr PopUpBacking() {
    // Drawn on the first call and kept for the rest of the run, so all pop-ups share one sprite.
    static const SpritePtr sprite = EArt::RoundedPanel(
        {Rgba8{30, 32, 42, 238}, Rgba8{232, 182, 58, 255}, Rgba8{70, 74, 92, 255}, Rgba8{18, 18, 24, 255}, 4},
        "PopUpBacking");
    return sprite;
}

// A red drop with a white exclamation mark, outlined so it reads on any button.
SpritePtr BadgeDot() {
    // A picture of 12 by 12 cells, one character each, coloured by the list after the rows. The
    // dot has no entry there and marks the cells outside the drop. A new letter in the rows needs
    // its own colour in the list, and the rows must stay equally long.
    static const SpritePtr sprite = EArt::SpriteFromCanvas(EArt::CanvasFromRows(
                                                               {
                                                                   "...oooooo...",
                                                                   "..orrrrrro..",
                                                                   ".orrrwwrrro.",
                                                                   "orrrrwwrrrro",
                                                                   "orrrrwwrrrro",
                                                                   "orrrrwwrrrro",
                                                                   "orrrrwwrrrro",
                                                                   "orrrrrrrrrro",
                                                                   "odrrrwwrrrdo",
                                                                   ".oddrwwrddo.",
                                                                   "..oddddddo..",
                                                                   "...oooooo...",
                                                               },
                                                               {
                                                                   {'o', Rgba8{26, 23, 31, 255}},
                                                                   {'r', Rgba8{226, 58, 52, 255}},
                                                                   {'d', Rgba8{168, 34, 36, 255}},
                                                                   {'w', Rgba8{255, 255, 255, 255}},
                                                               }),
                                                           "NotificationPoint");
    return sprite;
}

void BuildNotificationPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::NotificationPanel>();
    // Above every screen and dialog, below the circular screen transition.
    panel.m_sortingOrder = 40;
    panel.m_useMenuOffset = true;

    SceneObject& holder = B::Child(root, "NotificationsContainer");
    // The container hangs from the middle of the bottom edge, 300 units up, and is 920 wide and
    // 640 high. It therefore spans heights 300 to 940 before any menu offset is applied.
    auto& rect = B::Place(holder, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, kPopUpBottom}, {kPopUpWidth, 640});
    auto& layout = holder.AddComponent<Engine::UI::VerticalLayoutGroup>();
    // Keeps the pop-up at the lower end of the container, so a taller message grows upwards, away
    // from the buttons below.
    layout.childAlignment = TextAnchor::LowerCenter;
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;
    // The height is controlled but not stretched; forcing it would blow a single pop-up up to the
    // container's full 640.
    layout.childForceExpandHeight = false;
    panel.m_notificationsContainer = &rect;
}

} // namespace

// The components made here depend on each other: PopUp is added last because it points to the text
// and to both fades. It has to sit on the root, where NotificationPanel::ShowNotification looks
// for it and throws if it is missing.
void BuildPopUp(SceneObject& root, Engine::Container&) {
    B::Place(root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {kPopUpWidth, 160});
    auto& backing = B::AddImage(root, PopUpBacking(), Art::Palette::White);
    // A notice, not a control: taps go through to what lies beneath.
    backing.SetRaycastTarget(false);
    // This group and the panel's container both control their children's height, so the backing
    // can follow wrapped text instead of keeping the 160 set above.
    auto& layout = root.AddComponent<Engine::UI::VerticalLayoutGroup>();
    layout.padding = {56, 56, 44, 44};
    layout.childAlignment = TextAnchor::MiddleCenter;
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = false;

    auto& fade = root.AddComponent<FadeUIAnimator>();
    fade.m_image = &backing;
    fade.m_showColor = Art::Palette::White;
    // White with alpha 0, so only the opacity changes during the fade and the sprite's own colours
    // are not tinted on the way.
    fade.m_hideColor = {1, 1, 1, 0};
    fade.m_showDuration = 0.25f;
    fade.m_hideDuration = 0.35f;
    fade.m_showEasing = Engine::Tweening::Ease::OutQuad;
    fade.m_hideEasing = Engine::Tweening::Ease::InQuad;

    SceneObject& message = B::Child(root, "Text");
    auto& text = B::AddText(message, "", kPopUpTextSize, TextAnchor::MiddleCenter, Art::Palette::Cream,
                            Engine::UI::FontStyle::Bold);
    text.SetWrap(true);
    text.SetLineSpacing(1.1f);
    auto& textFade = message.AddComponent<FadeTextUIAnimator>();
    textFade.m_text = &text;
    textFade.m_showColor = Art::Palette::Cream;
    textFade.m_hideColor = {Art::Palette::Cream.r, Art::Palette::Cream.g, Art::Palette::Cream.b, 0};
    textFade.m_showDuration = 0.25f;
    // Shorter than the backing's 0.35 s on purpose of order: PopUp::Leave destroys the pop-up when
    // the backing has finished hiding, so the words are gone 0.05 s earlier. A text fade longer
    // than the backing's would be cut off.
    textFade.m_hideDuration = 0.3f;
    textFade.m_showEasing = Engine::Tweening::Ease::OutQuad;
    textFade.m_hideEasing = Engine::Tweening::Ease::InQuad;

    auto& popUp = root.AddComponent<PopUp>();
    popUp.m_notificationText = &text;
    popUp.m_fadeUIAnimator = &fade;
    popUp.m_fadeTextUIAnimator = &textFade;
}

// Uses two nested objects because the badge has two motions: the outer one is moved by the bounce
// and the inner Dot is scaled. With the default offset of -18 and size 64, the centre lies 18
// units inside the corner and the half width is 32, so the marker sticks out 14 units past the
// button's top and right edges.
NotificationPoint& AddNotificationPoint(SceneObject& button, Engine::Vector2 offset, float size) {
    SceneObject& point = B::Child(button, "NotificationPoint");
    auto& rect = B::Place(point, {1, 1}, {1, 1}, {0.5f, 0.5f}, offset, {size, size});
    SceneObject& dot = B::Child(point, "Dot");
    B::Fill(dot);
    auto& image = B::AddImage(dot, BadgeDot(), Art::Palette::White, Engine::UI::Image::Type::Simple);
    // Lets a tap on the marker reach the button beneath it.
    image.SetRaycastTarget(false);
    auto& badge = point.AddComponent<NotificationPoint>();
    // Both references must be set before the badge's Awake runs, because it reads the resting
    // height from the rectangle and hides the image.
    badge.m_notificationPointRect = &rect;
    badge.m_notificationPointImage = &image;
    return badge;
}

void RegisterNotificationTemplates(Engine::Assets::AssetStore& store, Configs::UtilityConfig& utility) {
    store.Register("NotificationPanel", {kUIPanelsLabel}, BuildNotificationPanel);
    // Has to be set before the first notice is shown, since NotificationPanel::ShowNotification
    // throws when the config holds no template.
    utility.Notification = &BuildPopUp;
}

} // namespace Tolvane::Scripts::UI
