/*
 * Builds the map's UI in code: the marker, the panel for markers, the chapter screen and the zoom
 * column. Each builder receives a root object, adds its component, hangs child objects beneath it
 * and stores their addresses in the component's fields, so the component can later drive parts it
 * did not create. Children added later are drawn over earlier ones, which makes the order of the
 * calls part of the look. RegisterMapTemplates hands the builders over: the panels go to the asset
 * store under a name, the marker goes to the utility config as a function.
 */
#include "game/map/MapTemplates.h"

#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "game/map/ChapterPanel.h"
#include "game/map/MapArt.h"
#include "game/map/MapPoint.h"
#include "game/map/ZoomPanel.h"
#include "game/ui/ScreenBands.h"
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

// Adds a decorative image centred on the parent. Raycasts are off so that a picture laid over a
// button does not swallow its taps.
Image& Picture(SceneObject& parent, const std::string& name, Engine::UI::SpritePtr sprite, Vector2 position,
               Vector2 size, Engine::Color colour = Engine::Color::White()) {
    SceneObject& object = B::Child(parent, name);
    B::Place(object, kCentre, kCentre, kCentre, position, size);
    Image& image = B::AddImage(object, std::move(sprite), colour, Image::Type::Simple);
    image.SetRaycastTarget(false);
    return image;
}

// Adds a bold line of text centred on the parent. Wrapping is off, so a long string stays on one
// line instead of breaking to fit the box.
Engine::UI::Text& Label(SceneObject& parent, const std::string& name, const std::string& text, float size,
                        Vector2 position, Vector2 box, Engine::Color colour = Art::Palette::Cream,
                        TextAnchor anchor = TextAnchor::MiddleCenter) {
    SceneObject& object = B::Child(parent, name);
    B::Place(object, kCentre, kCentre, kCentre, position, box);
    auto& label = B::AddText(object, text, size, anchor, colour, FontStyle::Bold);
    label.SetWrap(false);
    return label;
}

// ---- The markers ------------------------------------------------------------------

void BuildMapPointsPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::MapPointsPanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 0;
}

void BuildMapPoint(SceneObject& root, Engine::Container&) {
    // A rectangle of no size anchored to the parent's lower left corner: its anchored position is
    // then simply the marker's distance from that corner.
    auto& rect = B::Place(root, {0, 0}, {0, 0}, kCentre, {0, 0}, {0, 0});
    // Equals MapPoint::kOffScreenScale, matching m_onScreen, which also starts as false.
    root.GetTransform().SetLocalScale(Engine::Vector3(0.7f));
    auto& point = root.AddComponent<MapPoint>();
    point.m_rectTransform = &rect;
    // The chapter badge's top, over the round picture.
    point.m_topReach = 394.0f;
    point.m_lockedIcon = Map::Art::LockIcon();
    point.m_completedIcon = Map::Art::FlagIcon();
    point.m_lockedString = "LOCKED";
    point.m_completedString = "COMPLETE";
    point.m_progressString = "PROGRESS";
    // The plank is 120 tall and the picture's lower edge lies at 230 - 115 = 115. Opened, the
    // plank spans -38 to 82 and stands clear of the picture; closed, it spans 50 to 170, so its
    // top 55 units are behind the picture.
    point.m_openedProgressPos = {0, 22};
    point.m_closedProgressPos = {0, 110};

    // Every visible part hangs under this object, so its one CanvasGroup fades the whole marker
    // together.
    SceneObject& content = B::Child(root, "Content");
    B::Place(content, kCentre, kCentre, kCentre, {0, 0}, {0, 0});
    point.m_content = &content;
    point.m_contentGroup = &content.AddComponent<Engine::UI::CanvasGroup>();

    // The pin's foot on the landmark.
    Picture(content, "Foot", Map::Art::Shadow(), {0, 0}, {70, 28});

    // The progress block sits under the picture and tucks under it near the screen's edges.
    SceneObject& progress = B::Child(content, "Progress");
    // Starts at m_closedProgressPos; keep the two equal. The block is created before the picture
    // because it has to be drawn behind it when tucked in.
    auto& progressRect = B::Place(progress, kCentre, kCentre, kCentre, {0, 110}, {300, 120});
    B::AddImage(progress, Map::Art::MarkerPlank()).SetRaycastTarget(false);
    point.m_progressRect = &progressRect;
    point.m_progressTitleText = &Label(progress, "Title", "", 34, {0, 30}, {280, 44}, Art::Palette::Gold);
    SceneObject& track = B::Child(progress, "Track");
    // Shifted left to span -125 to 65 of the plank, which leaves the right end for the value text.
    B::Place(track, kCentre, kCentre, kCentre, {-30, -22}, {190, 34});
    B::AddImage(track, Map::Art::ProgressTrack()).SetRaycastTarget(false);
    SceneObject& fill = B::Child(track, "Fill");
    auto& fillRect = B::Fill(fill);
    fillRect.SetOffsetMin({5, 5});
    fillRect.SetOffsetMax({-5, -5});
    // The bar grows by its fill amount, not by resizing, so the 5 unit inset inside the track
    // holds at any progress. White lets a tint show as its own colour.
    auto& fillImage = B::AddImage(fill, EArt::WhitePixel(), Engine::Color::White(), Image::Type::Filled);
    fillImage.SetFillMethod(Image::FillMethod::Horizontal);
    fillImage.SetFillAmount(0.0f);
    fillImage.SetRaycastTarget(false);
    point.m_progressBarInner = &fillImage;
    point.m_progressValueText = &Label(progress, "Value", "", 32, {100, -22}, {90, 40}, Art::Palette::White);

    // The round picture: sky, ground, clouds, frame; the whole of it is the button.
    SceneObject& picture = B::Child(content, "Picture");
    B::Place(picture, kCentre, kCentre, kCentre, {0, 230}, {230, 230});
    // This image is the button's hit area and keeps its raycasts, unlike the pictures laid over
    // it. A tap anywhere in the 230 unit square therefore reaches the button.
    auto& hit = B::AddImage(picture, Map::Art::MarkerFrame(), Engine::Color::White(), Image::Type::Simple);
    auto& button = B::AddButton(picture, &hit);
    NameElement(picture, "MapPoint");
    point.m_button = &button;
    // Sky and ground have no sprite yet, since they depend on the biome. The sky comes first so
    // that the ground is drawn over it.
    point.m_sky = &Picture(picture, "Sky", nullptr, {0, 0}, {200, 200});
    point.m_background = &Picture(picture, "Ground", nullptr, {0, 0}, {200, 200});
    point.m_grayscaleList = {point.m_sky, point.m_background};
    // The clouds share one parent so that a biome without open sky can have them all switched off
    // at once.
    SceneObject& clouds = B::Child(picture, "Clouds");
    B::Fill(clouds);
    Picture(clouds, "Cloud", Map::Art::Cloud(), {-38, 48}, {84, 52}, {1, 1, 1, 0.9f});
    Picture(clouds, "Cloud", Map::Art::Cloud(), {46, 62}, {64, 40}, {1, 1, 1, 0.8f});
    point.m_clouds = &clouds;
    // The frame is drawn a second time because the sky, ground and clouds, being children, cover
    // the one on the button itself.
    Picture(picture, "Frame", Map::Art::MarkerFrame(), {0, 0}, {230, 230});
    for (Vector2 at : {Vector2{-78, 74}, Vector2{84, 30}, Vector2{-20, -86}}) {
        point.m_shinyList.emplace_back(
            &Picture(picture, "Sparkle", EArt::Disc({255, 250, 220, 255}, 4, "Sparkle"), at, {22, 22}));
    }
    // The chapter's number on a gold badge over the picture's top.
    Image& badge =
        Picture(picture, "Badge", EArt::Disc({255, 214, 90, 255}, 12, "Badge"), {0, 118}, {92, 92});
    // The badge's top is 230 for the picture, plus 118 for its offset, plus 46 for half its
    // height: 394, the value given to m_topReach. Moving or resizing the picture or the badge
    // means changing that number too.
    Picture(picture, "BadgeRim", EArt::RoundedFrame({26, 22, 30, 255}, 6, 1, "BadgeRim"), {0, 118}, {92, 92});
    point.m_chapterNumberText = &Label(picture, "Number", "I", 44, {0, 118}, {90, 60}, Art::Palette::Ink);
    // The badge is listed beside the picture because it sticks out of it: its top is 164 above the
    // picture's centre, while the picture ends at 115.
    point.m_artRects = {picture.GetComponent<Engine::UI::RectTransform>(),
                        badge.GetObject().GetComponent<Engine::UI::RectTransform>(), &progressRect};

    // Left: the little walker; right: the state badge (lock or flag).
    SceneObject& left = B::Child(content, "LeftGroup");
    auto& leftRect = B::Place(left, kCentre, kCentre, kCentre, {-140, 170}, {0, 0});
    // A scale of zero keeps the group invisible while its object stays active; showing it means
    // raising the scale.
    left.GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    point.m_leftGroup = &leftRect;
    SceneObject& figure = B::Child(left, "Figure");
    auto& figureRect = B::Place(figure, kCentre, kCentre, kCentre, {0, 0}, {72, 90});
    B::AddImage(figure, Map::Art::Figure(), Engine::Color::White(), Image::Type::Simple)
        .SetRaycastTarget(false);
    point.m_character = &figureRect;

    SceneObject& right = B::Child(content, "RightGroup");
    auto& rightRect = B::Place(right, kCentre, kCentre, kCentre, {130, 300}, {0, 0});
    right.GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    point.m_rightGroup = &rightRect;
    SceneObject& state = B::Child(right, "State");
    auto& stateRect = B::Place(state, kCentre, kCentre, kCentre, {0, 0}, {96, 96});
    // The disc is plain white so that the state's colour can be applied as a tint.
    auto& stateImage = B::AddImage(state, EArt::Disc({255, 255, 255, 255}, 12, "StateDisc"),
                                   Engine::Color::White(), Image::Type::Simple);
    stateImage.SetRaycastTarget(false);
    point.m_pointStateRect = &stateRect;
    point.m_pointStateImage = &stateImage;
    point.m_pointStateIcon = &Picture(state, "Icon", Map::Art::LockIcon(), {0, 0}, {66, 66});
    // The badge is held back twice, by this flag and by the group's zero scale, so both have to
    // change before it is seen.
    state.SetActive(false);
}

// ---- The chapter screen -------------------------------------------------------------

void BuildLevelButton(SceneObject& parent, int index, Vector2 at, LevelButton*& out) {
    // The object's name counts from one and the element name below counts from zero: index 0 gives
    // LevelButton1 and LevelButton[0].
    SceneObject& object = B::Child(parent, "LevelButton" + std::to_string(index + 1));
    B::Place(object, kCentre, kCentre, kCentre, at, {180, 210});
    // Fully transparent, yet it still takes the taps for the whole 180 by 210 cell. The grid steps
    // by 280 and 215, so neighbouring cells do not overlap.
    auto& hit = B::AddImage(object, EArt::WhitePixel(), {1, 1, 1, 0}, Image::Type::Simple);
    auto& button = B::AddButton(object, &hit);
    NameElement(object, "LevelButton[" + std::to_string(index) + "]");
    auto& level = object.AddComponent<LevelButton>();
    level.m_button = &button;

    // Stone slab the piston rises from.
    Picture(
        object, "Base",
        EArt::RoundedPanel(
            {{92, 94, 104, 255}, {26, 22, 30, 255}, {130, 132, 144, 255}, {60, 62, 70, 255}, 2}, "LevelBase"),
        {0, -78}, {176, 46});
    // The head is a rectangle of its own so that it can move apart from the body. It is added
    // first, so the body is drawn over the lower part of the plate.
    SceneObject& head = B::Child(object, "Head");
    auto& headRect = B::Place(head, kCentre, kCentre, kCentre, {0, 0}, {170, 200});
    Picture(head, "Plate", Map::Art::PistonHead(), {0, 60}, {168, 64});
    SceneObject& body = B::Child(object, "Body");
    // The pivot is at the bottom, so a change of height moves the top and leaves the foot on the
    // slab. The foot lies at -105 + 22 = -83 from the cell's centre and the top at 65, just above
    // the plate's middle at 60.
    auto& bodyRect = B::Place(body, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 22}, {168, 148});
    B::AddImage(body, Map::Art::PistonBody(), Engine::Color::White(), Image::Type::Simple)
        .SetRaycastTarget(false);
    // A child of the body, so the number travels with the piston.
    SceneObject& text = B::Child(body, "Number");
    auto& textRect = B::Place(text, kCentre, kCentre, kCentre, {0, 0}, {160, 80});
    auto& number = B::AddText(text, "I", 54, TextAnchor::MiddleCenter, Art::Palette::White, FontStyle::Bold);
    number.SetWrap(false);
    level.m_pistonBody = &bodyRect;
    level.m_pistonHead = &headRect;
    level.m_textRect = &textRect;
    level.m_levelText = &number;
    // Added last so that the lock is drawn over the piston and its number.
    level.m_lockImage = &Picture(object, "Lock", Map::Art::LockIcon(), {0, -10}, {110, 110});
    out = &level;
}

void BuildChapterPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::ChapterPanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 6;
    panel.m_chapterTitleMask = "Chapter {0}";
    // The two escapes are the UTF-8 bytes of a middle dot. The space after them also ends the
    // escape: a hex digit placed right there, such as the d of "done", would be read as part of
    // it.
    panel.m_completedChapterTitleMask = "Chapter {0} \xC2\xB7 done";
    panel.m_chapterProgressMask = "{0} of {1} levels solved";

    // Built before the window so that the dimming lies behind it.
    const DimBack dim = BuildDimBack(root);
    panel.SetBackPanel(&dim.back);

    SceneObject& window = BuildRoomWindow(root, {980, 1360}, 30);
    auto& inner = B::AddImage(window, Art::StonePanel());
    panel.m_panelInner = &inner;
    SceneObject& border = B::Child(window, "Border");
    auto& borderRect = B::Fill(border);
    borderRect.SetOffsetMin({14, 14});
    borderRect.SetOffsetMax({-14, -14});
    auto& borderImage = B::AddImage(border, EArt::RoundedFrame({255, 255, 255, 255}, 4, 2, "Frame"));
    borderImage.SetRaycastTarget(false);
    panel.m_panelBorder = &borderImage;
    auto& scale = window.AddComponent<ScaleUIAnimator>();
    // OutBack grows a little past full size and settles back; InBack swells slightly before it
    // shrinks.
    scale.m_showEasing = Engine::Tweening::Ease::OutBack;
    scale.m_hideEasing = Engine::Tweening::Ease::InBack;
    scale.m_showDuration = 0.3f;
    scale.m_hideDuration = 0.2f;
    scale.m_elementShowSounds = {Enums::SoundClass::UIShow};

    panel.m_chapterTitleText = &Label(window, "Title", "", 84, {0, 580}, {800, 110});
    panel.m_chapterSubtitleText =
        &Label(window, "Subtitle", "", 50, {0, 495}, {860, 70}, Art::Palette::White);
    panel.m_chapterProgressText = &Label(window, "Progress", "", 42, {0, 430}, {860, 60}, Art::Palette::Gold);

    SceneObject& close = B::Child(window, "CloseButton");
    // The button's centre is 40 inside the window's corner and half its size is 65, so it juts out
    // 25 beyond both edges.
    B::Place(close, {1, 1}, {1, 1}, kCentre, {-40, -40}, {130, 130});
    auto& closeImage = B::AddImage(close, Art::WoodButton());
    panel.m_closeButton = &B::AddButton(close, &closeImage);
    NameElement(close, "ChapterPanel/closeButton");
    Picture(close, "Icon", Map::Art::CloseIcon(), {0, 4}, {76, 76});

    // Level pistons in rows of three, the wire snaking from one to the next.
    SceneObject& content = B::Child(window, "Content");
    auto& contentRect = B::Place(content, kCentre, kCentre, kCentre, {0, -80}, {860, 900});
    panel.m_contentRect = &contentRect;
    std::vector<Vector2> places;
    for (int i = 0; i < kChapterPanelLevelSlots; ++i) {
        const int row = i / 3;
        // Odd rows run from right to left, so consecutive levels are always neighbours. Index 2 is
        // row 0, column 2; index 3 is row 1, column 2 - 0 = 2, straight below it.
        const int column = row % 2 == 0 ? i % 3 : 2 - i % 3;
        // Twelve slots give rows at 330, 115, -100 and -315. A fifth row would fall at -530, below
        // the content's lower edge at -450.
        places.push_back(
            {-280.0f + 280.0f * static_cast<float>(column), 330.0f - 215.0f * static_cast<float>(row)});
    }
    // Wires first, so the pistons stand on them.
    std::vector<RedstoneLine*> lines;
    // One wire for each pair of neighbours, so eleven for twelve slots; the bound keeps places[i +
    // 1] in range.
    for (int i = 0; i + 1 < kChapterPanelLevelSlots; ++i) {
        const Vector2 a = places[static_cast<size_t>(i)];
        const Vector2 b = places[static_cast<size_t>(i + 1)];
        // Comparing floats for equality holds here because both heights come from the same
        // expression with the same row number.
        const bool across = a.y == b.y;
        SceneObject& wire = B::Child(content, "Redstone" + std::to_string(i + 1));
        // A wire within a row is lowered by 78 to the height of the slabs, as Base sits at -78 in
        // its cell. From (-280, 330) to (0, 330) it is centred at (-140, 252) and is 280 long.
        const Vector2 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f - (across ? 78.0f : 0.0f)};
        // A wire between rows runs 96 outside the column, left or right by the sign of x, just
        // past the cell's half width of 90. From (280, 330) to (280, 115) it is centred at (376,
        // 144.5) and is 215 tall, reaching from slab height 252 down to 37.
        B::Place(wire, kCentre, kCentre, kCentre,
                 {across ? mid.x : a.x + (a.x < 0 ? -96.0f : 96.0f), mid.y - (across ? 0.0f : 78.0f)},
                 across ? Vector2{std::abs(b.x - a.x), 18} : Vector2{18, std::abs(b.y - a.y)});
        auto& wireImage = B::AddImage(wire, Map::Art::RedstoneDust());
        wireImage.SetRaycastTarget(false);
        auto& line = wire.AddComponent<RedstoneLine>();
        line.m_redstoneImage = &wireImage;
        for (int s = 0; s < 3; ++s) {
            // Sparks sit at -0.3, 0 and 0.3 of the wire's length, so at -84, 0 and 84 on a wire of
            // 280.
            const float along = -0.3f + 0.3f * static_cast<float>(s);
            const Vector2 at =
                across ? Vector2{along * std::abs(b.x - a.x), 0} : Vector2{0, along * std::abs(b.y - a.y)};
            line.m_redstoneParticles.emplace_back(
                &Picture(wire, "Spark", EArt::Disc({255, 120, 90, 255}, 4, "Spark"), at, {20, 20}));
        }
        lines.push_back(&line);
    }
    for (int i = 0; i < kChapterPanelLevelSlots; ++i) {
        LevelButton* level = nullptr;
        BuildLevelButton(content, i, places[static_cast<size_t>(i)], level);
        // Each level holds the wire that leads on to the next one, so the last level gets none.
        if (i + 1 < kChapterPanelLevelSlots) {
            level->m_redstoneLinesList.emplace_back(lines[static_cast<size_t>(i)]);
        }
        panel.m_levelButtonsList.emplace_back(level);
    }

    // The walker's meadow along the bottom.
    SceneObject& meadow = B::Child(window, "Meadow");
    // Stretched between the window's sides and 80 narrower, so 900 wide in a window of 980. It
    // spans 40 to 68 in height, and the walker's feet at 66 sink slightly into it.
    B::Place(meadow, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 28});
    B::AddImage(
        meadow,
        EArt::RoundedPanel(
            {{98, 176, 66, 255}, {26, 22, 30, 255}, {150, 214, 104, 255}, {56, 108, 38, 255}, 2}, "Meadow"))
        .SetRaycastTarget(false);
    SceneObject& figure = B::Child(window, "Walker");
    auto& figureRect = B::Place(figure, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-380, 66}, {72, 90});
    B::AddImage(figure, Map::Art::Figure(), Engine::Color::White(), Image::Type::Simple)
        .SetRaycastTarget(false);
    panel.m_characterRectTransform = &figureRect;
    // The same as the position the walker is placed at. At either end of the walk its outer edge
    // is at 416, still over the meadow, which reaches 450.
    panel.m_startMovePoint = {-380, 66};
    panel.m_endMovePoint = {380, 66};

    panel.m_childElements = {&dim.fade, &scale};
}

// ---- Zoom -------------------------------------------------------------------------

void BuildZoomPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::ZoomPanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 2;
    panel.m_widthRange = {26, 84};

    // The column stands in the room between the resource bar and the bottom menu, whatever the window's
    // shape: stretched over it by its anchors, its buttons and slider stacked at its middle.
    constexpr float kBottom = ScreenBands::kMenuHeight + ScreenBands::kGap;
    constexpr float kTop = ScreenBands::kTop + ScreenBands::kGap;
    // The column's height is the parent's less both bands, so its centre must move by half their
    // difference. With 200 below and 100 above, it would be 300 shorter and shifted up by 50,
    // leaving exactly those gaps.
    constexpr float kMiddle = (kBottom - kTop) * 0.5f;
    SceneObject& column = B::Child(root, "Zoom");
    B::Place(column, {1, 0}, {1, 1}, {1, 0.5f}, {-28, kMiddle}, {150, -(kBottom + kTop)});
    auto& move = column.AddComponent<MoveUIAnimator>();
    // The pivot is the right edge, so at 220 a column 150 wide lies wholly past the screen's side,
    // with 70 to spare for the marks that stick out on its left. All three positions share
    // kMiddle, which keeps the slide horizontal, and the result has to match the placement above.
    move.m_startPosition = {220, kMiddle, 0};
    move.m_resultPosition = {-28, kMiddle, 0};
    move.m_endPosition = {220, kMiddle, 0};
    move.m_showEasing = Engine::Tweening::Ease::OutBack;
    move.m_hideEasing = Engine::Tweening::Ease::InBack;
    auto& stack = column.AddComponent<Engine::UI::VerticalLayoutGroup>();
    stack.childAlignment = TextAnchor::MiddleCenter;
    // Two buttons of 130, the slider's 384 and two gaps make 700 units at the authored sizes.
    stack.spacing = 28.0f;
    // Every piece keeps its own size: the buttons their authored one, the slider the one the panel gives it.
    stack.childControlWidth = false;
    stack.childControlHeight = false;
    stack.childForceExpandWidth = false;
    stack.childForceExpandHeight = false;

    // The layout group positions the buttons, so the zero position given here has no lasting
    // effect; the order of the calls decides their place in the column.
    auto roundButton = [&](const char* name, const char* uiName,
                           Engine::UI::SpritePtr icon) -> Engine::UI::Button& {
        SceneObject& object = B::Child(column, name);
        B::Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, kCentre, {0, 0}, {130, 130});
        auto& image = B::AddImage(object, Art::WoodButton());
        auto& button = B::AddButton(object, &image);
        NameElement(object, uiName);
        Picture(object, "Icon", std::move(icon), {0, 4}, {80, 80});
        return button;
    };
    panel.m_zoomInButton = &roundButton("ZoomIn", "ZoomPanel/zoomInButton", Map::Art::PlusIcon());

    // The slider's cell is as wide as the column; the groove sits a little right of its middle so that
    // the groove and its marks together stand under the buttons.
    SceneObject& cell = B::Child(column, "Slider");
    // The layout group arranges this cell, not the groove. The panel gets the cell as
    // m_zoomSliderRect, and the groove and marks are anchored to follow its height.
    auto& sliderRect = B::Place(cell, kCentre, kCentre, kCentre, {0, 0}, {150, 384});
    SceneObject& sliderObject = B::Child(cell, "Groove");
    // Measured from the cell's middle, the groove spans -13 to 41 and a mark of 26 spans -51 to
    // -25, so the pair is nearly centred.
    B::Place(sliderObject, {0.5f, 0}, {0.5f, 1}, kCentre, {14, 0}, {54, 0});
    auto& groove = B::AddImage(sliderObject, Map::Art::ProgressTrack());
    auto& slider = sliderObject.AddComponent<Engine::UI::Slider>();
    slider.SetTargetGraphic(&groove);
    NameElement(sliderObject, "ZoomPanel/zoomSlider");
    SceneObject& fillArea = B::Child(sliderObject, "Fill Area");
    auto& fillAreaRect = B::Fill(fillArea);
    fillAreaRect.SetOffsetMin({8, 8});
    fillAreaRect.SetOffsetMax({-8, -8});
    SceneObject& fillObject = B::Child(fillArea, "Fill");
    auto& fillRect = B::Fill(fillObject);
    B::AddImage(fillObject, Map::Art::SliderKnob(), {1, 1, 1, 0.6f}).SetRaycastTarget(false);
    SceneObject& handleArea = B::Child(sliderObject, "Handle Slide Area");
    // No inset here, unlike the fill area: the handle's centre has to reach both ends of the
    // groove, where the first and last marks stand.
    B::Fill(handleArea);
    SceneObject& handleObject = B::Child(handleArea, "Handle");
    // Stretched across the groove and 30 wider than it, so 84 for a groove of 54.
    auto& handleRect = B::Place(handleObject, {0, 0}, {1, 0}, kCentre, {0, 0}, {30, 40});
    B::AddImage(handleObject, Map::Art::SliderKnob()).SetRaycastTarget(false);
    slider.SetDirection(Engine::UI::SliderDirection::BottomToTop);
    slider.SetFillRect(&fillRect);
    slider.SetHandleRect(&handleRect);
    // The range and whole steps are set before the value, which has to lie within them. Setting
    // the value without notice keeps the build from raising a change event. Five steps go with the
    // five marks below, so change both together.
    slider.SetMinValue(1.0f);
    slider.SetMaxValue(5.0f);
    slider.SetWholeNumbers(true);
    slider.SetValueWithoutNotify(1.0f);
    panel.m_zoomSlider = &slider;
    panel.m_zoomSliderRect = &sliderRect;

    // Called after the slider's cell is created, because the column stacks its children in that
    // order: plus, slider, minus.
    panel.m_zoomOutButton = &roundButton("ZoomOut", "ZoomPanel/zoomOutButton", Map::Art::MinusIcon());

    // Scale marks left of the slider, one per step, the current one widest.
    for (int i = 0; i < 5; ++i) {
        // The marks hang on the groove and not on the column, so the layout group does not stack
        // them.
        SceneObject& mark = B::Child(sliderObject, "Mark" + std::to_string(i + 1));
        // Mark i stands at i / 4 of the height, where the handle is at value i + 1: value 3 meets
        // Mark3 halfway up. The pivot is the mark's right edge, so a wider mark grows to the left,
        // away from the groove.
        auto& markRect = B::Place(mark, {0, static_cast<float>(i) / 4.0f}, {0, static_cast<float>(i) / 4.0f},
                                  {1, 0.5f}, {-12, 0}, {26, 12});
        auto& image = B::AddImage(mark, EArt::WhitePixel(), Art::Palette::Gold, Image::Type::Simple);
        image.SetRaycastTarget(false);
        // Both lists are filled in step, so one index finds a mark's rectangle and its image.
        panel.m_zoomPoints.emplace_back(&markRect);
        panel.m_zoomPointsImage.emplace_back(&image);
    }
    panel.m_childElements = {&move};
}

} // namespace

// Hands over the functions without calling a builder here. The store must outlive nothing in this
// file, as the builders are plain functions that keep no state between calls.
void RegisterMapTemplates(Engine::Assets::AssetStore& store, Configs::UtilityConfig& utility) {
    store.Register("MapPointsPanel", {kUIPanelsLabel}, BuildMapPointsPanel);
    store.Register("ChapterPanel", {kUIPanelsLabel}, BuildChapterPanel);
    store.Register("ZoomPanel", {kUIPanelsLabel}, BuildZoomPanel);
    utility.MapPoint = &BuildMapPoint;
}

} // namespace Tolvane::Scripts::UI
