/*
 * Builds the object trees of three shared panels, plus two pieces for dialogs: a dimmed backdrop
 * and a window that scales to its room. Each panel builder fills the given root, adds the panel
 * component to it, creates the children, and hands the panel pointers to the animators or controls
 * it works with. Registration passes the builders to the asset store by name, so a panel's tree
 * exists only once its builder has been called.
 */
#include "game/ui/templates/SharedPanelTemplates.h"

#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "game/ui/ScreenBands.h"
#include "game/ui/UIName.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/art/UiArt.h"
#include "game/ui/panels/SharedPanels.h"

namespace Tolvane::Scripts::UI {

namespace B = Engine::UI::Build;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::UI::TextAnchor;

// Image, back panel and animator share one object, and the animator keeps a pointer to that image.
// The result holds references, so it is good only while the backdrop object lives.
DimBack BuildDimBack(SceneObject& root) {
    SceneObject& dim = B::Child(root, "Back");
    B::Fill(dim);
    auto& dimImage =
        B::AddImage(dim, Engine::UI::Art::WhitePixel(), Art::Palette::Dim, Engine::UI::Image::Type::Simple);
    auto& back = dim.AddComponent<BackPanel>();
    auto& fade = dim.AddComponent<FadeUIAnimator>();
    fade.m_image = &dimImage;
    fade.m_showColor = Art::Palette::Dim;
    fade.m_hideColor = {0, 0, 0, 0};
    return {back, fade};
}

SceneObject& BuildRoomWindow(SceneObject& root, Engine::Vector2 size, float overhang) {
    SceneObject& room = B::Child(root, "Room");
    auto& roomRect = B::Fill(room);
    // Clear of the menu's raised tab too, which stands at the middle, under the window.
    roomRect.SetOffsetMin({ScreenBands::kGap, ScreenBands::kMenuHeight + ScreenBands::kMenuTabRise});
    roomRect.SetOffsetMax({-ScreenBands::kGap, -(ScreenBands::kTop + ScreenBands::kGap)});
    constexpr Engine::Vector2 kMiddle{0.5f, 0.5f};
    SceneObject& fit = B::Child(room, "Fit");
    // The overhang counts on both sides: an 800 by 1000 window with an overhang of 40 gives a fit
    // of 880 by 1080. Scaling sits on the fit, so the window and its children shrink together.
    B::Place(fit, kMiddle, kMiddle, kMiddle, {0, 0}, size + Engine::Vector2(2.0f * overhang));
    fit.AddComponent<Engine::UI::ScaleToFitParent>();
    SceneObject& window = B::Child(fit, "Window");
    B::Place(window, kMiddle, kMiddle, kMiddle, {0, 0}, size);
    return window;
}

namespace {

void BuildReturnPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::ReturnPanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 5;

    SceneObject& buttonObject = B::Child(root, "ReturnButton");
    B::Place(buttonObject, {0, 1}, {0, 1}, {0, 1}, {36, -48}, {150, 150});
    auto& background = B::AddImage(buttonObject, Art::WoodButton());
    B::AddButton(buttonObject, &background);
    auto& returnButton = buttonObject.AddComponent<ReturnButton>();
    NameElement(buttonObject, "ReturnPanel/returnButton");
    // The handler captures the component by reference, which holds because both sit on the same
    // object.
    buttonObject.GetComponent<Engine::UI::Button>()->onClick.Subscribe(
        [&returnButton] { returnButton.Press(); });
    SceneObject& icon = B::Child(buttonObject, "Icon");
    B::Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {96, 96});
    // The icon lies over the button, so it must not take the taps meant for the background.
    B::AddImage(icon, Art::BackIcon(), Art::Palette::White, Engine::UI::Image::Type::Simple)
        .SetRaycastTarget(false);

    auto& move = buttonObject.AddComponent<MoveUIAnimator>();
    // With a left pivot and a width of 150, x = -220 puts the right edge at -70, fully off the
    // left side. The result position repeats the one given to Place above; change both together.
    move.m_startPosition = {-220, -48, 0};
    move.m_resultPosition = {36, -48, 0};
    move.m_endPosition = {-220, -48, 0};
    move.m_showEasing = Engine::Tweening::Ease::OutBack;
    move.m_hideEasing = Engine::Tweening::Ease::InBack;
    move.m_elementShowSounds = {Enums::SoundClass::UIShow};
    panel.m_childElements = {&move};
    panel.m_returnButton = &returnButton;
}

void BuildConfirmationPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::ConfirmationPanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 20;

    // DimBack is a temporary here, but its member is a reference, so `fade` stays valid after this
    // line.
    FadeUIAnimator& fade = BuildDimBack(root).fade;
    fade.m_showEasing = Engine::Tweening::Ease::OutQuad;
    fade.m_hideEasing = Engine::Tweening::Ease::InQuad;

    SceneObject& dialog = B::Child(root, "Dialog");
    B::Place(dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {840, 520});
    B::AddImage(dialog, Art::StonePanel());
    auto& scale = dialog.AddComponent<ScaleUIAnimator>();
    scale.m_elementShowSounds = {Enums::SoundClass::UIPop};

    SceneObject& question = B::Child(dialog, "Question");
    // The anchors span the dialog's width, so -80 is relative: 840 - 80 leaves 760, or 40 free on
    // each side.
    B::Place(question, {0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-80, 200});
    B::AddText(question, "Are you sure?", 64, TextAnchor::MiddleCenter, Art::Palette::Cream,
               Engine::UI::FontStyle::Bold);

    const char* labels[2] = {"No", "Yes"};
    for (int i = 0; i < 2; ++i) {
        SceneObject& button = B::Child(dialog, std::string(labels[i]) + "Button");
        // Offsets of 190 with a width of 320 put No at -350 to -30 and Yes at 30 to 350, leaving a
        // gap of 60 between them.
        B::Place(button, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {i == 0 ? -190.0f : 190.0f, 60}, {320, 150});
        auto& image = B::AddImage(button, i == 0 ? Art::WoodButton() : Art::GreenButton());
        B::AddButton(button, &image);
        NameElement(button, i == 0 ? "ConfirmationPanel/noButton" : "ConfirmationPanel/yesButton");
        SceneObject& caption = B::Child(button, "Caption");
        B::Fill(caption);
        B::AddText(caption, labels[i], 56, TextAnchor::MiddleCenter, Art::Palette::White,
                   Engine::UI::FontStyle::Bold);
    }
    panel.m_childElements = {&fade, &scale};
}

void BuildCircleMaskPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::CircleMaskPanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 50;

    SceneObject& mask = B::Child(root, "Mask");
    B::Fill(mask);
    // The image covers the whole root and its material cuts the hole; the panel gets the image
    // pointer to reach both.
    auto& image =
        B::AddImage(mask, Engine::UI::Art::WhitePixel(), Art::Palette::Ink, Engine::UI::Image::Type::Simple);
    image.SetMaterial(Engine::UI::UIMaterial::CircleHole(2.0f));
    panel.m_maskImage = &image;
}

} // namespace

void RegisterSharedPanelTemplates(Engine::Assets::AssetStore& store) {
    store.Register("ReturnPanel", {kUIPanelsLabel}, BuildReturnPanel);
    store.Register("ConfirmationPanel", {kUIPanelsLabel}, BuildConfirmationPanel);
    store.Register("CircleMaskPanel", {kUIPanelsLabel}, BuildCircleMaskPanel);
}

} // namespace Tolvane::Scripts::UI
