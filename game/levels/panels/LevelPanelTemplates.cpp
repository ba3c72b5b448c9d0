/*
 * Builds the objects of the level's time panel and button panel in code and registers both
 * builders with the asset store. Each builder stretches its root, adds the panel component,
 * creates the child objects with their layout and animators, and then hands the parts to the
 * panel's fields. The panel's code reaches its parts through those fields, so a new part has to be
 * wired there as well. Some positions depend on each other, between the two time blocks and
 * between a button's placement and its animator.
 */
#include "game/levels/panels/LevelPanelTemplates.h"

#include "engine/ui/UIBuilder.h"
#include "game/levels/panels/LevelTimePanel.h"
#include "game/levels/panels/MainGamePanel.h"
#include "game/ui/UIName.h"
#include "game/ui/art/UiArt.h"
#include "game/ui/templates/SharedPanelTemplates.h"

namespace Tolvane::Scripts::UI {

namespace B = Engine::UI::Build;
using Engine::SceneObject;
using Engine::UI::FontStyle;
using Engine::UI::Image;
using Engine::UI::TextAnchor;

namespace {

// Digits of DejaVu Sans advance 0.636 em; a slightly wider cell keeps the
// running time from shifting as its digits change.
constexpr float kTimeMonoSpace = 0.64f;

void BuildLevelTimePanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::LevelTimePanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 2;
    panel.m_monoSpace = kTimeMonoSpace;
    // Held ready for the merge, when both blocks change to this sprite.
    panel.m_roundPanel = Art::TimeBlockRound();

    SceneObject& timer = B::Child(root, "Timer");
    B::Place(timer, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -72}, {560, 260});
    auto& timerScale = timer.AddComponent<ScaleUIAnimator>();
    timerScale.m_showEasing = Engine::Tweening::Ease::OutBack;
    timerScale.m_hideEasing = Engine::Tweening::Ease::InBack;
    timerScale.m_showDuration = 0.25f;
    timerScale.m_hideDuration = 0.2f;

    // The best time, under the running one.
    SceneObject& previousBlock = B::Child(timer, "PreviousTimeBlock");
    // Starts 130 below the timer's top while the running block is 140 high, so the two overlap by
    // 10. It ends at 242, inside the timer's 260.
    auto& previousRect = B::Place(previousBlock, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -130}, {540, 112});
    auto& previousImage = B::AddImage(previousBlock, Art::TimeBlockBottom());
    previousImage.SetRaycastTarget(false);

    SceneObject& title = B::Child(previousBlock, "BestScoreTitle");
    // Centred on x 112 with a width of 176, so it covers 24 to 200 of the block. The middle pivot
    // makes it shrink towards its own centre when the blocks merge.
    auto& titleRect = B::Place(title, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {112, 0}, {176, 84});
    SceneObject& trophy = B::Child(title, "Trophy");
    B::Place(trophy, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {60, 60});
    B::AddImage(trophy, Art::TrophyIcon(), Art::Palette::White, Image::Type::Simple).SetRaycastTarget(false);
    SceneObject& best = B::Child(title, "Caption");
    // Stretched over the title, 68 narrower and moved 34 to the right: the left edge lies 68 in,
    // clear of the 60 wide trophy, and the right edge meets the title's.
    B::Place(best, {0, 0}, {1, 1}, {0.5f, 0.5f}, {34, 0}, {-68, 0});
    B::AddText(best, "BEST", 34, TextAnchor::MiddleCenter, Art::Palette::Gold, FontStyle::Bold);

    SceneObject& previousTime = B::Child(previousBlock, "PreviousTime");
    // The same reckoning gives a left edge 220 in, past the title's end at 200, and a margin of 20
    // on the right.
    B::Place(previousTime, {0, 0}, {1, 1}, {0.5f, 0.5f}, {100, 0}, {-240, 0});
    auto& previousText =
        B::AddText(previousTime, "", 54, TextAnchor::MiddleCenter, Art::Palette::Gold, FontStyle::Bold);
    // Keeps the time on one line even if it grows wider than its box.
    previousText.SetWrap(false);

    // The running time, drawn over the best one (it slides onto it when they merge).
    SceneObject& currentBlock = B::Child(timer, "CurrentTimeBlock");
    // Must keep the same anchors and pivot as the best time's block: the merge copies that block's
    // anchored y, which puts the two together only if both are measured from the same point.
    auto& currentRect = B::Place(currentBlock, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {540, 140});
    auto& currentImage = B::AddImage(currentBlock, Art::TimeBlockTop());
    currentImage.SetRaycastTarget(false);
    SceneObject& clock = B::Child(currentBlock, "Clock");
    B::Place(clock, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {34, 0}, {72, 72});
    B::AddImage(clock, Art::ClockIcon(), Art::Palette::White, Image::Type::Simple).SetRaycastTarget(false);
    SceneObject& currentTime = B::Child(currentBlock, "CurrentTime");
    // Leaves 118 free on the left, where the clock ends at 106, and 30 on the right.
    B::Place(currentTime, {0, 0}, {1, 1}, {0.5f, 0.5f}, {44, 0}, {-148, 0});
    auto& currentText =
        B::AddText(currentTime, "", 76, TextAnchor::MiddleCenter, Art::Palette::White, FontStyle::Bold);
    currentText.SetWrap(false);

    panel.m_currentTimeText = &currentText;
    panel.m_previousTimeText = &previousText;
    panel.m_currentTimeBlock = &currentRect;
    panel.m_previousTimeBlock = &previousRect;
    panel.m_bestScoreTitleRect = &titleRect;
    panel.m_currentTimeBlockImage = &currentImage;
    panel.m_previousTimeBlockImage = &previousImage;
    panel.m_timerScaleUIAnimator = &timerScale;
}

void BuildMainGamePanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::MainGamePanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 3;

    SceneObject& reset = B::Child(root, "ResetButton");
    // Anchor and pivot are both the bottom right corner, so the offset is the margin to the
    // screen's edges: 48 at the side and 72 below.
    B::Place(reset, {1, 0}, {1, 0}, {1, 0}, {-48, 72}, {180, 180});
    auto& resetImage = B::AddImage(reset, Art::GreenButton());
    auto& resetButton = B::AddButton(reset, &resetImage);
    NameElement(reset, "MainGamePanel/resetButton");
    SceneObject& resetIcon = B::Child(reset, "Icon");
    B::Place(resetIcon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {120, 120});
    // The icon takes no raycasts, so a press on it reaches the button's own image.
    B::AddImage(resetIcon, Art::ResetIcon(), Art::Palette::White, Image::Type::Simple)
        .SetRaycastTarget(false);
    auto& resetMove = reset.AddComponent<MoveUIAnimator>();
    // At y -260 the 180 high button has its top edge at -80, fully below the panel. The result
    // position repeats the placement above, so change the two together.
    resetMove.m_startPosition = {-48, -260, 0};
    resetMove.m_resultPosition = {-48, 72, 0};
    resetMove.m_endPosition = {-48, -260, 0};
    resetMove.m_showEasing = Engine::Tweening::Ease::OutBack;
    resetMove.m_hideEasing = Engine::Tweening::Ease::InBack;
    resetMove.m_showDuration = 0.35f;
    resetMove.m_hideDuration = 0.25f;
    resetMove.m_elementShowSounds = {Enums::SoundClass::UIShow};

    SceneObject& hint = B::Child(root, "HintButton");
    // The pivot is the middle here because this button appears by scaling and should grow from its
    // centre. The centre at 138, 162 less half of 180 gives margins of 48 and 72, mirroring the
    // reset button.
    B::Place(hint, {0, 0}, {0, 0}, {0.5f, 0.5f}, {138, 162}, {180, 180});
    auto& hintImage = B::AddImage(hint, Art::WoodButton());
    auto& hintButton = B::AddButton(hint, &hintImage);
    NameElement(hint, "MainGamePanel/hintButton");
    SceneObject& hintIcon = B::Child(hint, "Icon");
    B::Place(hintIcon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {120, 120});
    B::AddImage(hintIcon, Art::HintIcon(), Art::Palette::White, Image::Type::Simple).SetRaycastTarget(false);
    auto& hintScale = hint.AddComponent<ScaleUIAnimator>();
    hintScale.m_showDuration = 0.3f;
    hintScale.m_hideDuration = 0.2f;
    hintScale.m_hideEasing = Engine::Tweening::Ease::InBack;

    panel.m_resetButton = &resetButton;
    panel.m_hintButton = &hintButton;
    panel.m_resetButtonMoveUIAnimator = &resetMove;
    // The hint button's animator goes into the panel's list of child elements, while the reset
    // button's has a field of its own.
    panel.m_childElements = {&hintScale};
}

} // namespace

// The store receives the builder functions, not finished objects. Both templates carry the same
// label.
void RegisterLevelPanelTemplates(Engine::Assets::AssetStore& store) {
    store.Register("LevelTimePanel", {kUIPanelsLabel}, BuildLevelTimePanel);
    store.Register("MainGamePanel", {kUIPanelsLabel}, BuildMainGamePanel);
}

} // namespace Tolvane::Scripts::UI
