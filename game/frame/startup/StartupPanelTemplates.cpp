/*
 * Builds the start-up panels in code and registers each builder under its panel's name. A builder
 * fills the root it is given: it adds the panel component, sets its sorting order, creates the
 * visible elements and, where the panel drives some of them, stores their addresses in it. The
 * flat fills, fades and title come from shared helpers, so a change to a helper shows in several
 * panels.
 */
#include "game/frame/startup/StartupPanelTemplates.h"

#include "engine/ui/UIBuilder.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "game/frame/startup/StartupPanels.h"
#include "game/ui/UIName.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/art/UiArt.h"
#include "game/ui/templates/SharedPanelTemplates.h"

namespace Tolvane::Scripts::UI {

namespace B = Engine::UI::Build;
using Engine::Color;
using Engine::SceneObject;
using Engine::UI::FontStyle;
using Engine::UI::Image;
using Engine::UI::TextAnchor;

namespace {

// Shared by the loading panel and the loading patch, so the two stay the same colour.
constexpr Color kSkyTop{0.33f, 0.60f, 0.92f, 1.0f};
constexpr Color kNight{0.09f, 0.10f, 0.16f, 1.0f};

// Tinting a white pixel yields exactly the given colour, so no sprite is needed per fill.
Image& AddFlat(SceneObject& object, Color color) {
    return B::AddImage(object, Engine::UI::Art::WhitePixel(), color, Image::Type::Simple);
}

// The hide colour keeps red, green and blue and sets only alpha to 0, so the tween changes opacity
// without shifting the hue. The animator keeps a pointer to the image, which therefore has to live
// as long as it does. Callers list the returned animator in the panel's m_childElements.
FadeUIAnimator& AddFade(SceneObject& object, Image& image, Color shown) {
    auto& fade = object.AddComponent<FadeUIAnimator>();
    fade.m_image = &image;
    fade.m_showColor = shown;
    fade.m_hideColor = {shown.r, shown.g, shown.b, 0.0f};
    fade.m_showEasing = Engine::Tweening::Ease::OutQuad;
    fade.m_hideEasing = Engine::Tweening::Ease::InQuad;
    return fade;
}

// The game's name in two lines of heavy letters with a drop shadow.
void AddTitle(SceneObject& parent, float y) {
    SceneObject& shadow = B::Child(parent, "TitleShadow");
    // Anchors from 0 to 1 stretch the box across the parent, so a width of 0 means no extra width.
    // The shadow sits 6 right of and 8 below the title: for y = 80 it lies at (6, 72).
    B::Place(shadow, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {6, y - 8}, {0, 220});
    B::AddText(shadow, "TOLVANE", 190, TextAnchor::MiddleCenter, Color{0, 0, 0, 0.35f}, FontStyle::Bold);
    SceneObject& title = B::Child(parent, "Title");
    B::Place(title, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, y}, {0, 220});
    B::AddText(title, "TOLVANE", 190, TextAnchor::MiddleCenter, Art::Palette::Cream, FontStyle::Bold);
    SceneObject& tagline = B::Child(parent, "Tagline");
    // The title's box reaches 110 below its centre and this one starts 125 below it (170 - 45),
    // which leaves a gap of 15.
    B::Place(tagline, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, y - 170}, {0, 90});
    B::AddText(tagline, "push · pull · turn · deliver", 52, TextAnchor::MiddleCenter, Art::Palette::White);
}

void BuildLogoPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::LogoPanel>();
    panel.m_useMenuOffset = false;
    // The orders rank the panels: loading 80, cart loading 85, logo 90, patch 95. Check all four
    // before changing one.
    panel.m_sortingOrder = 90;
    panel.m_waitDelay = 1.2f;
    SceneObject& ground = B::Child(root, "Ground");
    B::Fill(ground);
    auto& fade = AddFade(ground, AddFlat(ground, kNight), kNight);
    AddTitle(ground, 80);
    panel.m_childElements = {&fade};
}

void BuildLoadingPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::LoadingPanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 80;

    SceneObject& ground = B::Child(root, "Ground");
    B::Fill(ground);
    auto& fade = AddFade(ground, AddFlat(ground, kSkyTop), kSkyTop);

    // A band as high as the screen is wide, holding the title.
    SceneObject& inner = B::Child(ground, "Inner");
    // The band is centred 120 above the middle and so spans -420 to 660. The title, 40 above the
    // band's centre, ends up 160 above the middle. The rect is kept because the panel needs it as
    // m_innerImage.
    auto& innerRect = B::Place(inner, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 120}, {0, 1080});
    // The band is decoration and must not catch pointer input.
    AddFlat(inner, Color{1, 1, 1, 0.10f}).SetRaycastTarget(false);
    AddTitle(inner, 40);

    SceneObject& loading = B::Child(ground, "Loading");
    // Occupies 330 to 420 above the bottom edge, just under the retry panel, which starts at 430.
    B::Place(loading, {0, 0}, {1, 0}, {0.5f, 0}, {0, 330}, {0, 90});
    B::AddText(loading, "Loading…", 58, TextAnchor::MiddleCenter, Art::Palette::White, FontStyle::Bold);

    SceneObject& version = B::Child(ground, "Version");
    // The width of -80 insets the stretched box by 40 on each side.
    B::Place(version, {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-80, 60});
    auto& versionText = B::AddText(version, "", 34, TextAnchor::MiddleCenter, Color{1, 1, 1, 0.8f});

    // Shown when the check finds no connection.
    SceneObject& retryPanel = B::Child(ground, "RetryPanel");
    B::Place(retryPanel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 430}, {840, 420});
    B::AddImage(retryPanel, Art::StonePanel());
    SceneObject& message = B::Child(retryPanel, "Message");
    // Hangs 40 below the panel's top and is 180 high, so it ends 200 above the panel's base (420 -
    // 40 - 180). The button covers 50 to 200, so the two meet without overlapping; a taller
    // message needs a taller panel.
    B::Place(message, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 180});
    B::AddText(message, "No connection.\nCheck your network and try again.", 50, TextAnchor::MiddleCenter,
               Art::Palette::Cream, FontStyle::Bold);
    SceneObject& retry = B::Child(retryPanel, "RetryButton");
    B::Place(retry, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {380, 150});
    auto& retryImage = B::AddImage(retry, Art::GreenButton());
    auto& retryButton = B::AddButton(retry, &retryImage);
    NameElement(retry, "LoadingPanel/retryButton");
    SceneObject& caption = B::Child(retry, "Caption");
    B::Fill(caption);
    B::AddText(caption, "Retry", 60, TextAnchor::MiddleCenter, Art::Palette::White, FontStyle::Bold);
    // Starts hidden; the panel gets its address below.
    retryPanel.SetActive(false);

    // These locals are references to objects built under root, not copies, so their addresses stay
    // valid after the builder returns.
    panel.m_innerImage = &innerRect;
    panel.m_versionText = &versionText;
    panel.m_retryPanel = &retryPanel;
    panel.m_retryButton = &retryButton;
    panel.m_childElements = {&fade};
}

void BuildCartLoadingPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::CartLoadingPanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 85;
    SceneObject& ground = B::Child(root, "Ground");
    B::Fill(ground);
    auto& fade = AddFade(ground, AddFlat(ground, kNight), kNight);
    SceneObject& caption = B::Child(ground, "Caption");
    // Anchors and pivot at half height centre the caption vertically.
    B::Place(caption, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 120});
    B::AddText(caption, "Building the level…", 64, TextAnchor::MiddleCenter, Art::Palette::Cream,
               FontStyle::Bold);
    panel.m_childElements = {&fade};
}

void BuildLoadingPatch(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::LoadingPatch>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 95;
    // The fill sits on the root itself and has no fade animator, so it is fully opaque from the
    // start.
    AddFlat(root, kSkyTop);
}

} // namespace

// The builders are local to this file, so this is the way to reach them; a new panel needs its own
// line here.
void RegisterStartupPanelTemplates(Engine::Assets::AssetStore& store) {
    store.Register("LogoPanel", {kUIPanelsLabel}, BuildLogoPanel);
    store.Register("LoadingPanel", {kUIPanelsLabel}, BuildLoadingPanel);
    store.Register("CartLoadingPanel", {kUIPanelsLabel}, BuildCartLoadingPanel);
    store.Register("LoadingPatch", {kUIPanelsLabel}, BuildLoadingPatch);
}

} // namespace Tolvane::Scripts::UI
