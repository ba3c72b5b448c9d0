/*
 * Builds the object trees of the bottom bar and of one section button, and registers the bar's
 * builder with the asset store. BuildMenuPanel makes the bar, its slide animation and an empty
 * row, then gives the row BuildMenuButton as the template for its buttons. Each builder first
 * creates the parts and then stores them in the fields of the component that drives them. The tab
 * shapes are created once and shared by all the lists that the row receives.
 */
#include "game/ui/menu/MenuTemplates.h"

#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "game/economy/notifications/NotificationPoint.h"
#include "game/economy/notifications/NotificationTemplates.h"
#include "game/ui/ScreenBands.h"
#include "game/ui/UIName.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/art/ItemIcons.h"
#include "game/ui/art/UiArt.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/templates/SharedPanelTemplates.h"

namespace Tolvane::Scripts::UI {

namespace B = Engine::UI::Build;
namespace EArt = Engine::UI::Art;
using Engine::SceneObject;
using Engine::Render::Rgba8;
using Engine::UI::Image;
using Engine::UI::SpritePtr;
using Engine::UI::TextAnchor;

namespace {

constexpr float kMenuHeight = ScreenBands::kMenuHeight;
// Sizes both dimensions of the sprite table in BuildMenuPanel, and has to agree with
// m_buttonsCount in MenuPanel.
constexpr int kSections = 5;

// The bar's planks: dark wood with a light top edge.
SpritePtr MenuBack() {
    // Drawn on the first call and kept, so later calls return the same sprite.
    static const SpritePtr sprite =
        EArt::RoundedPanel({Rgba8{74, 50, 34, 250}, Rgba8{30, 20, 14, 255}, Rgba8{128, 92, 60, 255},
                            Rgba8{52, 34, 22, 255}, 3, true, false},
                           "MenuBack");
    return sprite;
}

// A section's tab: white (tinted by the palette) with a dark rim; the active one is rounder and brighter.
SpritePtr Tab(bool active) {
    // Both shapes are made on the first call, whichever one is asked for, because both statics are
    // initialised before the choice at the end.
    static const SpritePtr normal =
        EArt::RoundedPanel({Rgba8{214, 214, 214, 255}, Rgba8{26, 23, 31, 255}, Rgba8{255, 255, 255, 255},
                            Rgba8{150, 150, 150, 255}, 3},
                           "MenuTab");
    static const SpritePtr raised =
        EArt::RoundedPanel({Rgba8{255, 255, 255, 255}, Rgba8{26, 23, 31, 255}, Rgba8{255, 255, 255, 255},
                            Rgba8{176, 176, 176, 255}, 5},
                           "MenuTabActive");
    return active ? raised : normal;
}

// Builds one column: a transparent root that takes the press, a square handler with the tab, icon,
// lock and badge, and a caption beside the handler. The container is left unnamed since nothing is
// resolved from it; it is there to fit the template signature.
void BuildMenuButton(SceneObject& root, Engine::Container&) {
    B::RectOn(root);
    auto& element = root.AddComponent<Engine::UI::LayoutElement>();
    // Each button has the same weight, so the row can share its width equally between them.
    element.flexibleWidth = 1.0f;
    element.preferredHeight = kMenuHeight;
    // The whole column takes the press; the tab shows it.
    auto& hitArea = B::AddImage(root, EArt::WhitePixel(), {1, 1, 1, 0}, Image::Type::Simple);

    SceneObject& handlerObject = B::Child(root, "Handler");
    // Anchored to the bottom centre of the column: a 196-unit square raised by 33, so its top edge
    // is at 229.
    auto& handler = B::Place(handlerObject, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 33}, {196, 196});

    SceneObject& tabObject = B::Child(handlerObject, "Tab");
    B::Fill(tabObject);
    auto& tab = B::AddImage(tabObject, Tab(false));
    // The drawn parts ignore raycasts so that they don't take the press from the root's hit area.
    tab.SetRaycastTarget(false);
    auto& tabShadow = tabObject.AddComponent<Engine::UI::Shadow>();
    tabShadow.SetEffectDistance({0, -12});
    tabShadow.SetEffectColor({0, 0, 0, 0.45f});
    // Clips the shine strip to the tab, which keeps it hidden while it is outside the edges.
    tabObject.AddComponent<Engine::UI::RectMask>();
    SceneObject& tabShineObject = B::Child(tabObject, "Shine");
    // The strip starts wholly to the left of the tab. On a width of 196 its centre is at -39.2, so
    // with a width of 60 it covers -69.2 to -9.2. The vertical anchors 0 and 1 stretch it to the
    // full height.
    B::Place(tabShineObject, {-0.2f, 0}, {-0.2f, 1}, {0.5f, 0.5f}, {0, 0}, {60, 0});
    auto& tabShine = B::AddImage(tabShineObject, EArt::WhitePixel(), {1, 1, 1, 0}, Image::Type::Simple);
    tabShine.SetRaycastTarget(false);

    SceneObject& backObject = B::Child(handlerObject, "IconBack");
    B::Place(backObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    auto& back = B::AddImage(backObject, nullptr, {0.2f, 0.2f, 0.2f, 1}, Image::Type::Simple);
    back.SetRaycastTarget(false);
    auto& backShadow = backObject.AddComponent<Engine::UI::Shadow>();
    backShadow.SetEffectDistance({0, -7.7f});
    backShadow.SetEffectColor({0, 0, 0, 0.35f});

    SceneObject& iconObject = B::Child(handlerObject, "Icon");
    B::Place(iconObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    // No sprite yet, because the picture depends on the section; the button reaches this image
    // through m_buttonIconImage.
    auto& icon = B::AddImage(iconObject, nullptr, Art::Palette::White, Image::Type::Simple);
    icon.SetRaycastTarget(false);
    iconObject.AddComponent<Engine::UI::RectMask>();
    SceneObject& iconShineObject = B::Child(iconObject, "Shine");
    // Same arrangement as on the tab: on a 120-wide icon the strip covers -39 to -9, outside the
    // mask.
    B::Place(iconShineObject, {-0.2f, 0}, {-0.2f, 1}, {0.5f, 0.5f}, {0, 0}, {30, 0});
    auto& iconShine = B::AddImage(iconShineObject, EArt::WhitePixel(), {1, 1, 1, 0}, Image::Type::Simple);
    iconShine.SetRaycastTarget(false);

    SceneObject& lockObject = B::Child(handlerObject, "Lock");
    // The centre is 30 units in from the top right corner, at 166, 166 in the 196 square. Half of
    // 72 is 36, so the lock reaches 202 and sticks out by 6.
    B::Place(lockObject, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-30, -30}, {72, 72});
    B::AddImage(lockObject, Art::ItemIcon("Lock"), Art::Palette::White, Image::Type::Simple)
        .SetRaycastTarget(false);
    NotificationPoint& badge = AddNotificationPoint(handlerObject, {-14.0f, -14.0f}, 64.0f);

    SceneObject& captionObject = B::Child(root, "Caption");
    // Stretched across the column and placed from -100 to -40, so as built the caption lies wholly
    // below the column's bottom edge.
    auto& captionRect = B::Place(captionObject, {0, 0}, {1, 0}, {0.5f, 0}, {0, -100}, {0, 60});
    (void)captionRect;
    auto& caption = B::AddText(captionObject, "", 42, TextAnchor::MiddleCenter, Art::Palette::Cream,
                               Engine::UI::FontStyle::Bold);
    auto& captionShadow = captionObject.AddComponent<Engine::UI::Shadow>();
    captionShadow.SetEffectDistance({0, -4});
    captionShadow.SetEffectColor({0, 0, 0, 0.7f});

    // The root receives the click, but the tab is the graphic that shows the press tint.
    auto& button = B::AddButton(root, &tab);
    button.pressedColor = {0.85f, 0.85f, 0.85f, 1.0f};
    // White leaves the tab's own colour unchanged while the button is not interactable.
    button.disabledColor = Engine::Color::White();
    (void)hitArea;
    // Added after the parts so that every reference below can point to an object that already
    // exists.
    auto& menuButton = root.AddComponent<MenuButton>();
    menuButton.m_button = &button;
    menuButton.m_buttonRect = root.GetComponent<Engine::UI::RectTransform>();
    menuButton.m_buttonImageHandler = &handler;
    menuButton.m_buttonImage = &tab;
    menuButton.m_buttonIconImage = &icon;
    menuButton.m_buttonIconBack = &back;
    menuButton.m_buttonText = &caption;
    menuButton.m_iconShine = &iconShine;
    menuButton.m_buttonShine = &tabShine;
    menuButton.m_buttonShadow = &tabShadow;
    menuButton.m_iconBackShadow = &backShadow;
    menuButton.m_notificationPoint = &badge;
    menuButton.m_buttonLockObject = &lockObject;
    // "MenuButton[Shop]" … "MenuButton[Games]": the object name carries the section.
    NameElement(root, root.Name());
}

// Creates the bar and its row but no buttons; the row only receives what it needs to make them.
void BuildMenuPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::MenuPanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 10;

    SceneObject& barObject = B::Child(root, "MenuRect");
    auto& bar = B::Place(barObject, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kMenuHeight});
    B::AddImage(barObject, MenuBack());
    barObject.AddComponent<ScreenBands::BandElement>();
    auto& move = barObject.AddComponent<MoveUIAnimator>();
    // Hidden means 40 units further down than the bar's own height, so the top edge also ends up
    // below the bottom of the parent.
    move.m_startPosition = {0, -kMenuHeight - 40, 0};
    move.m_resultPosition = {0, 0, 0};
    move.m_endPosition = {0, -kMenuHeight - 40, 0};
    // OutBack runs slightly past the resting place and returns; InBack pulls back a little before
    // it leaves.
    move.m_showEasing = Engine::Tweening::Ease::OutBack;
    move.m_hideEasing = Engine::Tweening::Ease::InBack;
    panel.m_childElements = {&move};
    panel.SetMenuRect(&bar);

    SceneObject& rowObject = B::Child(barObject, "Buttons");
    // The size of -20 is relative to the stretched anchors and leaves 10 units free at each side
    // of the bar.
    B::Place(rowObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    auto& layout = rowObject.AddComponent<Engine::UI::HorizontalLayoutGroup>();
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = true;
    auto& buttons = rowObject.AddComponent<MenuButtons>();
    // Only the address of the builder is stored here; this function never calls it.
    buttons.m_buttonTemplate = &BuildMenuButton;
    // Fills a 5 by 5 table with one list for each possible active section. Only the diagonal,
    // where i equals active, gets the raised tab.
    for (int active = 0; active < kSections; ++active) {
        MenuButtons::ButtonsSprites sprites;
        for (int i = 0; i < kSections; ++i) {
            sprites.SpritesList.push_back(Tab(i == active));
        }
        buttons.m_buttonsSprites.push_back(std::move(sprites));
    }
    panel.m_menuButtons = &buttons;
}

} // namespace

// Only the panel gets a name in the store; the section button is reached through the row's
// m_buttonTemplate.
void RegisterMenuTemplates(Engine::Assets::AssetStore& store) {
    store.Register("MenuPanel", {kUIPanelsLabel}, BuildMenuPanel);
}

} // namespace Tolvane::Scripts::UI
