/*
 * Builds the level info screen and its reward slot as trees of scene objects, and registers the
 * screen with the asset store. The builders place objects, add images, texts, buttons and
 * animators, and hand references to the panel or slot component; texts that depend on the level
 * stay blank until LevelInfoPanel fills them in. Small helpers give pictures, labels and the two
 * step buttons a common form. The slot's builder goes into UtilityConfig, from where the panel
 * makes one slot for each chest reward.
 */
#include "game/levels/info/LevelInfoTemplates.h"

#include "engine/ui/UIBuilder.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/levels/info/LevelInfoPanel.h"
#include "game/levels/info/LevelInfoWidgets.h"
#include "game/map/MapArt.h"
#include "game/ui/UIName.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/art/UiArt.h"
#include "game/ui/panels/SharedPanels.h"
#include "game/ui/templates/SharedPanelTemplates.h"

namespace Tolvane::Scripts::UI {

namespace B = Engine::UI::Build;
namespace EArt = Engine::UI::Art;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::UI::FontStyle;
using Engine::UI::Image;
using Engine::UI::TextAnchor;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

// Places a picture by its centre, relative to the parent's centre. It takes no raycasts, so a
// press on an icon reaches the button under it.
Image& Picture(SceneObject& parent, const std::string& name, Engine::UI::SpritePtr sprite, Vector2 position,
               Vector2 size, Engine::Color colour = Engine::Color::White(),
               Image::Type type = Image::Type::Simple) {
    SceneObject& object = B::Child(parent, name);
    B::Place(object, kCentre, kCentre, kCentre, position, size);
    Image& image = B::AddImage(object, std::move(sprite), colour, type);
    image.SetRaycastTarget(false);
    return image;
}

Engine::UI::Text& Label(SceneObject& parent, const std::string& name, const std::string& text, float size,
                        Vector2 position, Vector2 box, Engine::Color colour = Art::Palette::Cream) {
    SceneObject& object = B::Child(parent, name);
    B::Place(object, kCentre, kCentre, kCentre, position, box);
    auto& label = B::AddText(object, text, size, TextAnchor::MiddleCenter, colour, FontStyle::Bold);
    label.SetWrap(false);
    return label;
}

// Adds the scale animator that makes an object spring in and shrink out. A call adds a component,
// so use it once per object. Callers pass growing delays, 0.05 for the time block, 0.1 for the
// rewards and 0.15 for the play button, so that these appear in turn.
ScaleUIAnimator& Pop(SceneObject& object, float delay = 0.0f) {
    auto& scale = object.AddComponent<ScaleUIAnimator>();
    scale.m_showEasing = Engine::Tweening::Ease::OutBack;
    scale.m_hideEasing = Engine::Tweening::Ease::InBack;
    scale.m_showDuration = 0.25f;
    scale.m_hideDuration = 0.15f;
    scale.m_showDelay = delay;
    return scale;
}

// Made on the first call and shared after that, so the time and reward blocks use one sprite.
Engine::UI::SpritePtr DarkBlock() {
    static const Engine::UI::SpritePtr sprite = EArt::RoundedPanel(
        {{20, 18, 26, 150}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 3}, "LevelInfoBlock");
    return sprite;
}

// Mirrors the button by side: on the right one the arrow sits at x 22 and the number at -26, on
// the left one at -22 and 26. The arrow goes back through the last parameter because the panel
// changes its sprite with the biome.
LevelInfoLevelButton& StepButton(SceneObject& parent, const char* name, const std::string& uiName, bool right,
                                 Vector2 at, Image*& arrow) {
    SceneObject& object = B::Child(parent, name);
    B::Place(object, kCentre, kCentre, kCentre, at, {140, 140});
    auto& image = B::AddImage(object, Art::WoodButton());
    auto& button = B::AddButton(object, &image);
    NameElement(object, uiName);
    auto& step = object.AddComponent<LevelInfoLevelButton>();
    step.m_button = &button;
    step.m_scaleUIAnimator = &Pop(object);
    arrow = &Picture(object, "Arrow", Map::Art::Arrow(right), {right ? 22.0f : -22.0f, 4}, {64, 64});
    step.m_buttonArrow = &arrow->GetObject();
    step.m_levelText =
        &Label(object, "Number", "", 40, {right ? -26.0f : 26.0f, 4}, {80, 60}, Art::Palette::White);
    step.m_buttonLock = &Picture(object, "Lock", Map::Art::LockIcon(), {0, 4}, {84, 84}).GetObject();
    step.m_buttonCompleted =
        &Picture(object, "Done", Map::Art::CheckIcon(), {46, 46}, {56, 56}, {0.55f, 0.95f, 0.45f, 1.0f})
             .GetObject();
    // Lock and tick start at zero scale, so neither shows before the button is told its state.
    step.m_buttonLock->GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    step.m_buttonCompleted->GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    return step;
}

// Later siblings are drawn over earlier ones, so moving a block can change what covers what.
// Positions are relative to the parent's centre unless other anchors are given.
void BuildLevelInfoPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::LevelInfoPanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 8;
    panel.m_chapterTitleMask = "Chapter {0}";
    panel.m_levelTitleMask = "Level {0}";
    // This mask colours the title with a tag, which is why the level title has rich text switched
    // on below.
    panel.m_completedLevelTitleMask = "<color=#FFD25A>Level {0}</color>";
    panel.m_playButtonTextMask = "{0}";
    panel.m_restartButtonTextMask = "{0}";
    panel.m_noCompletionTimeString = "not solved yet";

    const DimBack dim = BuildDimBack(root);
    // Has to be set before the panel is shown, since Show subscribes to the back panel only if
    // there is one.
    panel.SetBackPanel(&dim.back);

    SceneObject& window = BuildRoomWindow(root, {960, 1400}, 30);
    auto& windowRect = *window.GetComponent<Engine::UI::RectTransform>();
    auto& inner = B::AddImage(window, Art::StonePanel());
    panel.m_contentBlock = &windowRect;
    panel.m_panelInners.emplace_back(&inner);
    SceneObject& border = B::Child(window, "Border");
    auto& borderRect = B::Fill(border);
    // Insets the frame by 14 on each side, so inside the 960 by 1400 window it measures 932 by
    // 1372.
    borderRect.SetOffsetMin({14, 14});
    borderRect.SetOffsetMax({-14, -14});
    auto& borderImage = B::AddImage(border, EArt::RoundedFrame({255, 255, 255, 255}, 4, 2, "Frame"));
    borderImage.SetRaycastTarget(false);
    panel.m_panelBorders.emplace_back(&borderImage);
    auto& windowScale = Pop(window);
    windowScale.m_showDuration = 0.3f;
    windowScale.m_elementShowSounds = {Enums::SoundClass::UIShow};

    // Titles with the steps to the neighbouring levels.
    SceneObject& upper = B::Child(window, "Upper");
    auto& upperRect = B::Place(upper, kCentre, kCentre, kCentre, {0, 540}, {900, 260});
    panel.m_upperBlock = &upperRect;
    panel.m_chapterTitleText = &Label(upper, "Chapter", "", 50, {0, 80}, {600, 70}, Art::Palette::Gold);
    SceneObject& levelTitle = B::Child(upper, "LevelTitle");
    B::Place(levelTitle, kCentre, kCentre, kCentre, {0, 0}, {600, 110});
    panel.m_levelTitleText =
        &B::AddText(levelTitle, "", 96, TextAnchor::MiddleCenter, Art::Palette::Cream, FontStyle::Bold);
    panel.m_levelTitleText->SetWrap(false);
    panel.m_levelTitleText->SetRichText(true);
    panel.m_levelTitleScaleUIAnimator = &Pop(levelTitle);
    panel.m_levelNameText = &Label(upper, "Name", "", 50, {0, -85}, {640, 70}, Art::Palette::White);
    Image* leftArrow = nullptr;
    Image* rightArrow = nullptr;
    panel.m_previousLevelButton =
        &StepButton(upper, "Previous", "LevelInfoPanel/previousLevelButton", false, {-370, 0}, leftArrow);
    panel.m_nextLevelButton =
        &StepButton(upper, "Next", "LevelInfoPanel/nextLevelButton", true, {370, 0}, rightArrow);
    panel.m_leftArrow = leftArrow;
    panel.m_rightArrow = rightArrow;

    SceneObject& close = B::Child(window, "CloseButton");
    // Anchored to the window's top right corner with its centre 30 in from both edges, so the 120
    // wide button reaches 30 past them.
    B::Place(close, {1, 1}, {1, 1}, kCentre, {-30, -30}, {120, 120});
    auto& closeImage = B::AddImage(close, Art::WoodButton());
    panel.m_closeButton = &B::AddButton(close, &closeImage);
    NameElement(close, "LevelInfoPanel/closeButton");
    Picture(close, "Icon", Map::Art::CloseIcon(), {0, 4}, {70, 70});

    // Best time.
    SceneObject& time = B::Child(window, "TimeBlock");
    B::Place(time, kCentre, kCentre, kCentre, {0, 270}, {760, 190});
    B::AddImage(time, DarkBlock()).SetRaycastTarget(false);
    panel.m_timeBlockScaleUIAnimator = &Pop(time, 0.05f);
    Picture(time, "Trophy", Art::TrophyIcon(), {-300, 40}, {64, 64});
    Label(time, "Title", "BEST TIME", 40, {-120, 40}, {300, 56}, Art::Palette::Gold);
    SceneObject& best = B::Child(time, "Best");
    B::Place(best, kCentre, kCentre, kCentre, {0, -36}, {700, 100});
    panel.m_bestTimeText =
        &B::AddText(best, "", 76, TextAnchor::MiddleCenter, Art::Palette::White, FontStyle::Bold);
    panel.m_bestTimeText->SetWrap(false);
    // FormatBestTime puts size and offset tags in the text, which would show as plain characters
    // without rich text.
    panel.m_bestTimeText->SetRichText(true);

    // Rewards of a first completion.
    SceneObject& rewards = B::Child(window, "RewardBlock");
    B::Place(rewards, kCentre, kCentre, kCentre, {0, 10}, {760, 290});
    B::AddImage(rewards, DarkBlock()).SetRaycastTarget(false);
    panel.m_rewardBlockScaleUIAnimator = &Pop(rewards, 0.1f);
    Label(rewards, "Title", "FIRST-TIME REWARD", 40, {0, 108}, {700, 56}, Art::Palette::Gold);
    // Behind the slots: what a level without chests says.
    panel.m_noChestsLabel =
        &Label(rewards, "None", "No chests on this level", 44, {0, -24}, {700, 70}, {1, 1, 1, 0.55f})
             .GetObject();
    SceneObject& row = B::Child(rewards, "Slots");
    // RefreshRewards destroys the children of this row when the level changes, so the label for no
    // chests and the collected line are its siblings and must not be moved inside it.
    panel.m_iconSlotsRect = &B::Place(row, kCentre, kCentre, kCentre, {0, -5}, {700, 170});
    // Once the level is solved its chests are marked as picked, and a line under them says so.
    SceneObject& noReward = B::Child(rewards, "Collected");
    panel.m_noRewardBlock = &B::Place(noReward, kCentre, kCentre, kCentre, {0, -118}, {700, 56});
    Picture(noReward, "Tick", Map::Art::CheckIcon(), {-190, 0}, {48, 48}, {0.55f, 0.95f, 0.45f, 1.0f});
    Label(noReward, "Text", "Already collected", 38, {30, 0}, {400, 56}, {0.8f, 0.95f, 0.75f, 1.0f});

    // The level strip.
    SceneObject& pages = B::Child(window, "Pages");
    B::Place(pages, kCentre, kCentre, kCentre, {0, -185}, {760, 60});
    auto& pagination = pages.AddComponent<LevelPagination>();
    pagination.m_completedSprite = EArt::Disc({122, 214, 84, 255}, 8, "PageDone");
    pagination.m_unlockedSprite = EArt::Disc({255, 214, 90, 255}, 8, "PageOpen");
    pagination.m_lockedSprite = EArt::Disc({110, 110, 120, 255}, 8, "PageLocked");
    constexpr int kPages = 12;
    for (int i = 0; i < kPages; ++i) {
        SceneObject& page = B::Child(pages, "Page" + std::to_string(i + 1));
        // Centres the 12 pages 58 apart: the first lands at -5.5 * 58 = -319 and the last at 319.
        // The 5.5 is half of kPages - 1 and has to change along with it.
        auto& pageRect =
            B::Place(page, kCentre, kCentre, kCentre, {(static_cast<float>(i) - 5.5f) * 58.0f, 0}, {40, 40});
        auto& image =
            B::AddImage(page, pagination.m_unlockedSprite, Engine::Color::White(), Image::Type::Simple);
        image.SetRaycastTarget(false);
        auto& button = page.AddComponent<LevelPaginationButton>();
        button.m_buttonImage = &image;
        button.m_buttonRect = &pageRect;
        pagination.m_paginationButtonsList.emplace_back(&button);
    }
    panel.m_levelPagination = &pagination;

    // The rail the cart drops onto and rides off along; the mask closes at its far end.
    SceneObject& track = B::Child(window, "Track");
    B::Place(track, kCentre, kCentre, kCentre, {0, -330}, {880, 200});
    Picture(track, "Rail", Map::Art::Rail(), {0, -60}, {880, 40}, Engine::Color::White(),
            Image::Type::Simple);
    SceneObject& startText = B::Child(track, "StartText");
    B::Place(startText, kCentre, kCentre, kCentre, {0, 10}, {700, 70});
    auto& hint = B::AddText(startText, "Hop in and press play", 44, TextAnchor::MiddleCenter,
                            {1, 1, 1, 0.85f}, FontStyle::Bold);
    hint.SetWrap(false);
    // The text has two animators: the move one replays when the level changes, and the scale one
    // hides the text when the start begins.
    panel.m_startTextScaleUIAnimator = &Pop(startText);
    auto& startMove = startText.AddComponent<MoveUIAnimator>();
    startMove.m_startPosition = {0, -10, 0};
    startMove.m_resultPosition = {0, 10, 0};
    startMove.m_endPosition = {0, -10, 0};
    panel.m_startTextMoveUIAnimator = &startMove;
    // Created before the cart so that the cart is drawn over it. With the pivot at a quarter of
    // its 200 width, a shadow placed at x -350 spans -400 to -200, the same as a cart 200 wide at
    // -300.
    SceneObject& shadow = B::Child(track, "CartShadow");
    // Pivoted so that the shadow's offset from the cart leaves it under the wheels.
    panel.m_minecartRiderShadow = &B::Place(shadow, kCentre, kCentre, {0.25f, 0.5f}, {-340, -70}, {200, 40});
    B::AddImage(shadow, Map::Art::Shadow(), Engine::Color::White(), Image::Type::Simple)
        .SetRaycastTarget(false);
    SceneObject& cart = B::Child(track, "Minecart");
    panel.m_minecartRider = &B::Place(cart, kCentre, kCentre, kCentre, {-300, 240}, {200, 190});
    B::AddImage(cart, Map::Art::Minecart(), Engine::Color::White(), Image::Type::Simple)
        .SetRaycastTarget(false);
    // The cart falls 215, from y 260 to 45, where its height of 190 puts the bottom at -50, within
    // the rail's band of -80 to -40. It then leaves for x 560, past the rail's end at 440.
    panel.m_minecartStartPoint = {-300, 260};
    panel.m_minecartEndPoint = {-300, 45};
    panel.m_minecartRidePoint = {560, 45};
    SceneObject& maskPoint = B::Child(track, "MaskPoint");
    panel.m_circleMaskPoint = &B::Place(maskPoint, kCentre, kCentre, kCentre, {400, 40}, {10, 10});

    SceneObject& play = B::Child(window, "PlayButton");
    B::Place(play, kCentre, kCentre, kCentre, {0, -560}, {560, 180});
    auto& playImage = B::AddImage(play, Art::GreenButton());
    panel.m_playButton = &B::AddButton(play, &playImage);
    NameElement(play, "LevelInfoPanel/playButton");
    panel.m_playButtonText = &Label(play, "Caption", "", 62, {0, 6}, {520, 120}, Art::Palette::White);
    panel.m_playButtonScaleUIAnimator = &Pop(play, 0.15f);

    // The dim fade and the window's pop go to the base panel as its elements; the animators kept
    // in the panel's own members are run by its own code.
    panel.m_childElements = {&dim.fade, &windowScale};
}

} // namespace

void BuildIconSlot(SceneObject& root, Engine::Container&) {
    B::Place(root, kCentre, kCentre, kCentre, {0, 0}, {170, 170});
    auto& slot = root.AddComponent<IconSlot>();
    // An invisible image the size of the slot gives the button an area to press, as the back and
    // the icons take no raycasts.
    auto& hit = B::AddImage(root, EArt::WhitePixel(), {1, 1, 1, 0}, Image::Type::Simple);
    auto& button = B::AddButton(root, &hit);
    SceneObject& backObject = B::Child(root, "Back");
    B::Fill(backObject);
    auto& back = B::AddImage(backObject, Art::StonePanel());
    back.SetRaycastTarget(false);
    slot.m_backImage = &back;
    slot.m_slotButton = &button;
    // Starts without a sprite, since the icon depends on the chest and is set by RefreshRewards.
    slot.m_resourceIcon = &Picture(root, "Icon", nullptr, {0, 8}, {120, 120});
    SceneObject& quantity = B::Child(root, "Quantity");
    // Anchors and pivot are the bottom right corner, so the box extends up and to the left from
    // there.
    B::Place(quantity, {1, 0}, {1, 0}, {1, 0}, {-6, 0}, {120, 64});
    slot.m_quantityText =
        &B::AddText(quantity, "", 50, TextAnchor::LowerRight, Art::Palette::White, FontStyle::Bold);
    slot.m_textMask = "\xC3\x97{0}";
    slot.m_rewardPickedIcon =
        &Picture(root, "Picked", Map::Art::CheckIcon(), {56, 56}, {64, 64}, {0.55f, 0.95f, 0.45f, 1.0f})
             .GetObject();
}

void RegisterLevelInfoTemplates(Engine::Assets::AssetStore& store, Configs::UtilityConfig& utility) {
    store.Register("LevelInfoPanel", {kUIPanelsLabel}, BuildLevelInfoPanel);
    // A slot builder set earlier is kept. Without one, RefreshRewards returns before it makes a
    // slot and the reward row stays empty.
    if (!utility.IconSlot) {
        utility.IconSlot = &BuildIconSlot;
    }
}

} // namespace Tolvane::Scripts::UI
