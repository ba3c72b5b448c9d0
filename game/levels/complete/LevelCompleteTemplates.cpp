/*
 * Builds the level-complete screen and the reward icon slot as trees of scene objects, in code.
 * RegisterLevelCompleteTemplates hands the two builders over: the panel's goes to the asset store
 * under its name, the slot's to the utility config. A builder adds the controlling component to
 * the root, creates the visible parts as children and stores pointers to them in the component's
 * fields, so the component can drive them later. The icons and faces are painted from character
 * rows or simple shapes and cached on first use. Nothing is animated or filled with level data
 * here; the parts are left in their starting state, some at zero scale or inactive.
 */
#include "game/levels/complete/LevelCompleteTemplates.h"

#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/frame/AnimatorEventReceiver.h"
#include "game/frame/UtilityConfig.h"
#include "game/levels/complete/LevelCompletePanel.h"
#include "game/ui/ScreenBands.h"
#include "game/ui/UIName.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/art/UiArt.h"
#include "game/ui/templates/SharedPanelTemplates.h"

namespace Tolvane::Scripts::UI {

namespace B = Engine::UI::Build;
namespace SA = Engine::UI::Art;
using Engine::SceneObject;
using Engine::UI::FontStyle;
using Engine::UI::Image;
using Engine::UI::TextAnchor;

namespace {

// Dark brown for text on light faces: the card's titles, the marker numerals and the slot
// quantities.
const Engine::Color kInk{0.20f, 0.14f, 0.10f, 1.0f};
const Engine::Color kGrass{0.42f, 0.72f, 0.30f, 1.0f};

// Turns rows of characters into a sprite, one character per pixel, with the palette giving the
// colour of a letter. The drawings below keep their rows equally long and use '.', which has no
// palette entry, for the blank area around a shape.
Engine::UI::SpritePtr Painted(const std::vector<std::string>& rows,
                              const std::vector<std::pair<char, Engine::Render::Rgba8>>& palette,
                              const std::string& name) {
    return SA::SpriteFromCanvas(SA::CanvasFromRows(rows, palette), name);
}

// The function-local static paints the sprite on the first call; later calls return the same
// shared sprite. The other sprite functions here work the same way, so a changed argument or style
// has no effect after the first call.
Engine::UI::SpritePtr HomeIcon() {
    static const auto sprite =
        Painted({"......oo......", ".....owwo.....", "....owwwwo....", "...owwwwwwo...", "..owwwwwwwwo..",
                 ".owwwwwwwwwwo.", "oooowwwwwwoooo", "...owwooowo...", "...owwo.owo...", "...owwo.owo...",
                 "...owwo.owo...", "...oooo.ooo..."},
                {{'o', {40, 28, 20, 255}}, {'w', {255, 255, 255, 255}}}, "HomeIcon");
    return sprite;
}

Engine::UI::SpritePtr NextIcon() {
    static const auto sprite = Painted({"..oo........", "..owo.......", "..owwo......", "..owwwo.....",
                                        "..owwwwo....", "..owwwwwo...", "..owwwwwo...", "..owwwwo....",
                                        "..owwwo.....", "..owwo......", "..owo.......", "..oo........"},
                                       {{'o', {40, 28, 20, 255}}, {'w', {255, 255, 255, 255}}}, "NextIcon");
    return sprite;
}

// The drawing is 12 by 10 pixels, and both users keep that ratio: 96 by 80 on an icon slot (8
// units per pixel) and 120 by 100 on a level marker (10 units per pixel).
Engine::UI::SpritePtr CheckIcon() {
    static const auto sprite =
        Painted({"..........oo", ".........ogo", "........oggo", "oo.....oggo.", "ogo...oggo..",
                 "oggo.oggo...", ".oggoggo....", "..ogggo.....", "...ogo......", "....o......."},
                {{'o', {24, 60, 20, 255}}, {'g', {120, 220, 80, 255}}}, "CheckIcon");
    return sprite;
}

// The walker: a little figure in a green tunic.
Engine::UI::SpritePtr FigureSprite() {
    static const auto sprite = Painted({"...hhhh...", "..hhhhhh..", "..ssssss..", "..sesses..", "..ssssss..",
                                        "...ssss...", ".ttttttt..", "sttttttts.", "s.ttttt.s.", "..ttttt...",
                                        "..pp.pp...", "..pp.pp...", "..bb.bb..."},
                                       {{'h', {92, 56, 30, 255}},
                                        {'s', {240, 196, 150, 255}},
                                        {'e', {30, 30, 40, 255}},
                                        {'t', {70, 150, 60, 255}},
                                        {'p', {60, 70, 120, 255}},
                                        {'b', {50, 34, 22, 255}}},
                                       "Walker");
    return sprite;
}

// One tile of the meadow behind the walker: grass over dirt.
Engine::UI::SpritePtr MeadowTile() {
    static const auto sprite =
        Painted({"g.g..g....g..g..", "gggggggggGgggggg", "gGggggGggggggGgg", "dddddddddddddddd",
                 "ddDdddddddDddddd", "dddddDdddddddddD", "dddddddddddddddd", "dDdddddddDdddddd"},
                {{'g', {106, 178, 70, 255}},
                 {'G', {82, 148, 52, 255}},
                 {'d', {134, 96, 62, 255}},
                 {'D', {110, 78, 50, 255}}},
                "MeadowTile");
    return sprite;
}

Engine::UI::SpritePtr Spark() {
    static const auto sprite = SA::Disc({255, 255, 255, 255}, 4, "Spark");
    return sprite;
}

// The face is painted white and grey so that the image's colour can tint it; the card makes it
// cream. PanelFrame is white for the same reason and starts out in kGrass. A coloured sprite would
// mix with the tint.
Engine::UI::SpritePtr PanelFace() {
    SA::PanelStyle style;
    style.fill = {255, 255, 255, 255};
    style.highlight = {255, 255, 255, 255};
    style.shade = {200, 200, 200, 255};
    style.radius = 3;
    static const auto sprite = SA::RoundedPanel(style, "CompleteFace");
    return sprite;
}

Engine::UI::SpritePtr PanelFrame() {
    static const auto sprite = SA::RoundedFrame({255, 255, 255, 255}, 4, 2, "CompleteFrame");
    return sprite;
}

Engine::UI::SpritePtr Marker() {
    static const auto sprite = SA::Disc({255, 255, 255, 255}, 24, "LevelMarker");
    return sprite;
}

// Adds the pop-in animator and sets the object's scale to zero, so the object stays invisible
// until the animator's show is played. OutBack overshoots the full size a little before settling,
// and InBack does the reverse on hiding. The delay is the caller's means of staggering several
// parts that are shown together.
ScaleUIAnimator& AddScale(SceneObject& object, float duration, float delay) {
    auto& scale = object.AddComponent<ScaleUIAnimator>();
    scale.m_showDuration = duration;
    scale.m_showDelay = delay;
    scale.m_hideDuration = 0.2f;
    scale.m_showEasing = Engine::Tweening::Ease::OutBack;
    scale.m_hideEasing = Engine::Tweening::Ease::InBack;
    object.GetTransform().SetLocalScale(Engine::Vector3(0.0f));
    return scale;
}

// Builds a button whose centre is placed relative to the middle of the parent's bottom edge, so a
// position of {110, 100} means 110 units right of the middle and 100 above the edge. The icon and
// the caption are both optional.
Engine::UI::Button& AddIconButton(SceneObject& parent, const std::string& name, const std::string& uiName,
                                  Engine::UI::SpritePtr face, Engine::UI::SpritePtr icon,
                                  Engine::Vector2 position, Engine::Vector2 size,
                                  const std::string& caption = {}) {
    SceneObject& object = B::Child(parent, name);
    B::Place(object, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, position, size);
    auto& image = B::AddImage(object, std::move(face));
    auto& button = B::AddButton(object, &image);
    NameElement(object, uiName);
    if (icon) {
        SceneObject& glyph = B::Child(object, "Icon");
        // The icon is a square of 0.62 times the button's shorter side, centred when there is no
        // caption and otherwise 24 units in from the left edge. For the 460 by 170 next button the
        // side is 105.4 and x is -230 + 52.7 + 24 = -153.3.
        const float side = std::min(size.x, size.y) * 0.62f;
        const float x = caption.empty() ? 0.0f : -size.x * 0.5f + side * 0.5f + 24.0f;
        B::Place(glyph, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 6}, {side, side});
        B::AddImage(glyph, std::move(icon), Art::Palette::White, Image::Type::Simple).SetRaycastTarget(false);
    }
    if (!caption.empty()) {
        SceneObject& label = B::Child(object, "Caption");
        B::Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {icon ? 40.0f : 0.0f, 6}, {icon ? -80.0f : 0.0f, 0});
        B::AddText(label, caption, 60, TextAnchor::MiddleCenter, Art::Palette::White, FontStyle::Bold);
    }
    return button;
}

// Builds one 200 by 200 reward slot. The container parameter is unused but belongs to the
// signature that both builders here share. The icon has no sprite and the quantity no text yet;
// IconSlot holds references to both, so they can be filled in later.
void BuildIconSlot(SceneObject& root, Engine::Container&) {
    B::Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto& slot = root.AddComponent<IconSlot>();
    slot.m_textMask = "×{0}";
    // A clear hit area on the slot itself; the stone back is a child that can be hidden.
    auto& hit = B::AddImage(root, SA::WhitePixel(), {1, 1, 1, 0}, Image::Type::Simple);
    auto& button = B::AddButton(root, &hit);
    SceneObject& backObject = B::Child(root, "Back");
    B::Fill(backObject);
    auto& back = B::AddImage(backObject, Art::StonePanel());
    back.SetRaycastTarget(false);
    SceneObject& icon = B::Child(root, "Icon");
    B::Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 14}, {150, 150});
    auto& iconImage = B::AddImage(icon, nullptr, Art::Palette::White, Image::Type::Simple);
    iconImage.SetRaycastTarget(false);
    SceneObject& quantity = B::Child(root, "Quantity");
    B::Place(quantity, {1, 0}, {1, 0}, {1, 0}, {-6, 0}, {140, 70});
    auto& text = B::AddText(quantity, "", 54, TextAnchor::LowerRight, kInk, FontStyle::Bold);
    // Keeps a long quantity on one line; wrapped, it would break into a second line inside the
    // 140-unit box.
    text.SetWrap(false);
    SceneObject& picked = B::Child(root, "Picked");
    // The tick's centre lies 20 units inside the slot's upper right corner, so at 96 by 80 it
    // sticks out 28 units to the right and 20 above.
    B::Place(picked, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {96, 80});
    B::AddImage(picked, CheckIcon(), Art::Palette::White, Image::Type::Simple).SetRaycastTarget(false);
    slot.m_backImage = &back;
    slot.m_slotButton = &button;
    slot.m_resourceIcon = &iconImage;
    slot.m_quantityText = &text;
    slot.m_rewardPickedIcon = &picked;
}

// A level marker on the strip: a disc with the level's numeral and its completion tick.
SceneObject& AddMarker(SceneObject& strip, const std::string& name, float x, Engine::UI::Text** number,
                       Engine::UI::RectTransform** tick) {
    SceneObject& marker = B::Child(strip, name);
    B::Place(marker, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 30}, {140, 140});
    B::AddImage(marker, Marker(), Art::Palette::Gold, Image::Type::Simple).SetRaycastTarget(false);
    SceneObject& label = B::Child(marker, "Number");
    B::Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {0, 0});
    auto& text = B::AddText(label, "", 58, TextAnchor::MiddleCenter, kInk, FontStyle::Bold);
    text.SetWrap(false);
    SceneObject& mark = B::Child(marker, "Complete");
    auto& markRect = B::Place(mark, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 100});
    B::AddImage(mark, CheckIcon(), Art::Palette::White, Image::Type::Simple).SetRaycastTarget(false);
    // Both outputs are optional. The two outer markers pass null because the panel gets them as
    // whole objects, while the two middle ones hand back their numeral and tick for the panel to
    // change separately.
    if (number != nullptr) {
        *number = &text;
    }
    if (tick != nullptr) {
        *tick = &markRect;
    }
    return marker;
}

// The stage the screen is authored on: the room a phone leaves below the resource bar.
constexpr Engine::Vector2 kStageSize{1040.0f, 1738.0f};

// Builds the tree from back to front, keeping references to the parts in locals, and wires them
// into the panel at the end. The locals refer to components that belong to the scene objects, so
// they stay valid after this function returns.
void BuildLevelCompletePanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::LevelCompletePanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 4;
    // The frames carry on from the title's authored text "TIME": letters drop out until four
    // blanks are left, then "BEST" appears. If that caption changes, these frames have to change
    // with it.
    panel.m_timeTextFrames = {"T_ME", "T__E", "____", "BEST", "BEST!"};
    panel.m_shareTextMask = "Share your record: +{0} {1}";
    panel.m_recordPalette = {{1.0f, 0.86f, 0.30f, 1},
                             {1.0f, 0.55f, 0.25f, 1},
                             {0.95f, 0.35f, 0.45f, 1},
                             {0.55f, 0.80f, 1.0f, 1},
                             {0.55f, 0.95f, 0.45f, 1}};
    // The shrunk picture rests low on the left, beside the share offer.
    panel.m_screenshotPoint = {-350, -kStageSize.y * 0.5f + 200.0f};
    // Centred on the point above, (-350, -669), the box spans x from -490 to -210 and ends 8 units
    // above the stage's bottom edge at -869. The share block begins at x -200, so a box more than
    // 20 units wider would run into it. The authored 1080 by 1920 sheet fits at a scale of 0.2,
    // limited by the height, which gives 216 by 384.
    panel.m_screenshotSlot = {280, 384};

    SceneObject& dim = B::Child(root, "Dim");
    B::Fill(dim);
    B::AddImage(dim, SA::WhitePixel(), {0.05f, 0.06f, 0.10f, 0.55f}, Image::Type::Simple);

    // The card, the picture and the share offer stand on a stage of a phone's shape below the resource bar
    // (the bottom menu is away while the screen shows), shrunk as a whole where the room is shorter or
    // narrower than it (a landscape window).
    SceneObject& room = B::Child(root, "Room");
    auto& roomRect = B::Fill(room);
    roomRect.SetOffsetMin({ScreenBands::kGap, ScreenBands::kGap});
    // The upper offset is measured from the top right corner, so insets are negative there. The
    // top leaves room for the resource bar as well as the gap.
    roomRect.SetOffsetMax({-ScreenBands::kGap, -(ScreenBands::kTop + ScreenBands::kGap)});
    SceneObject& stage = B::Child(room, "Stage");
    // The stage keeps this size whatever the window is, since only its scale changes. Positions
    // inside it are therefore in stage units and need no care for the screen's shape.
    B::Place(stage, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kStageSize);
    stage.AddComponent<Engine::UI::ScaleToFitParent>();

    // The card.
    SceneObject& content = B::Child(stage, "Content");
    // The card's rows are placed by hand, measured down from its top: title 30 to 140, progress
    // strip 150 to 410, time 435 to 685, rewards 700 to 1000, buttons 1015 to 1185 of the 1200
    // units. Making one row taller means moving the ones below it.
    auto& contentRect = B::Place(content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 1200});
    auto& inner = B::AddImage(content, PanelFace(), Art::Palette::Cream);
    inner.SetRaycastTarget(true);
    SceneObject& border = B::Child(content, "Border");
    B::Fill(border);
    auto& borderImage = B::AddImage(border, PanelFrame(), kGrass);
    borderImage.SetRaycastTarget(false);

    SceneObject& title = B::Child(content, "Title");
    B::Place(title, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {860, 110});
    B::AddText(title, "LEVEL COMPLETE", 84, TextAnchor::MiddleCenter, kInk, FontStyle::Bold);

    // The progress strip: a window onto the meadow with the level markers on it.
    SceneObject& window = B::Child(content, "Progress");
    B::Place(window, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, {860, 260});
    B::AddImage(window, SA::WhitePixel(), {0.62f, 0.84f, 0.98f, 1.0f}, Image::Type::Simple)
        .SetRaycastTarget(false);
    // Clips the strip and the meadow, which are both wider than this 860-unit window. Without it
    // the neighbouring markers would show beside the card.
    window.AddComponent<Engine::UI::RectMask>();
    SceneObject& meadow = B::Child(window, "Meadow");
    B::Place(meadow, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {960, 120});
    auto& scrolling = meadow.AddComponent<ScrollingStrip>();
    scrolling.m_tileWidth = 96.0f;
    // Eleven tiles of 96 units cover 1056, which is 196 more than the window's width. The row can
    // therefore shift left by a whole tile and still fill the window, so a scroll that wraps after
    // one tile shows no gap. The step here must equal m_tileWidth.
    for (int i = 0; i < 11; ++i) {
        SceneObject& tile = B::Child(meadow, "Tile");
        auto& rect = B::Place(tile, {0, 0}, {0, 0}, {0, 0}, {static_cast<float>(i) * 96.0f, 0}, {96, 120});
        B::AddImage(tile, MeadowTile(), Art::Palette::White, Image::Type::Simple).SetRaycastTarget(false);
        scrolling.m_tiles.emplace_back(&rect);
    }
    SceneObject& strip = B::Child(window, "Strip");
    // Markers stand 600 units apart, and the window shows 430 to either side of its middle, so at
    // rest just the current level's marker is in view. Moving the strip to x -600 brings the next
    // level's marker to the middle, with the one after it waiting out of sight at 600.
    auto& stripRect = B::Place(strip, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1800, 260});
    Engine::UI::Text* currentNumber = nullptr;
    Engine::UI::Text* nextNumber = nullptr;
    Engine::UI::RectTransform* firstMark = nullptr;
    Engine::UI::RectTransform* secondMark = nullptr;
    SceneObject& previous = AddMarker(strip, "PreviousLevel", -600, nullptr, nullptr);
    AddMarker(strip, "CurrentLevel", 0, &currentNumber, &firstMark);
    AddMarker(strip, "NextLevel", 600, &nextNumber, &secondMark);
    SceneObject& afterNext = AddMarker(strip, "AfterNextLevel", 1200, nullptr, nullptr);
    SceneObject& figureRoot = B::Child(window, "Walker");
    // The walker belongs to the window, not the strip, so it keeps its place while the markers
    // slide past. Its feet are at 110 and the meadow is 120 high, which puts them among the grass
    // blades of the top row.
    B::Place(figureRoot, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-100, 110}, {100, 130});
    SceneObject& body = B::Child(figureRoot, "Body");
    auto& bodyRect = B::Place(body, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 130});
    B::AddImage(body, FigureSprite(), Art::Palette::White, Image::Type::Simple).SetRaycastTarget(false);
    auto& figure = figureRoot.AddComponent<WalkingFigure>();
    auto& receiver = figureRoot.AddComponent<Scripts::AnimatorEventReceiver>();
    figure.m_body = &bodyRect;
    // The figure raises its footfall events through this receiver, and the panel is given the same
    // one below. With two different receivers the panel would not hear the steps.
    figure.m_eventReceiver = &receiver;

    // Time.
    SceneObject& timeBlock = B::Child(content, "TimeBlock");
    B::Place(timeBlock, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -435}, {860, 250});
    // Counted from a common start, the block grows from 0.1 to 0.4 s, its title from 0.2 to 0.5 s
    // and the digits from 0.25 to 0.55 s. Title and digits are children of the block, so their
    // scale multiplies with its own and they cannot appear before it.
    auto& timeBlockScale = AddScale(timeBlock, 0.3f, 0.1f);
    B::AddImage(timeBlock, Art::TimeBlockRound()).SetRaycastTarget(false);
    SceneObject& timeTitle = B::Child(timeBlock, "TimeTitle");
    B::Place(timeTitle, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -18}, {600, 80});
    auto& timeTitleScale = AddScale(timeTitle, 0.3f, 0.2f);
    auto& timeTitleText =
        B::AddText(timeTitle, "TIME", 56, TextAnchor::MiddleCenter, Art::Palette::Gold, FontStyle::Bold);
    SceneObject& timeText = B::Child(timeBlock, "TimeText");
    B::Place(timeText, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {700, 130});
    auto& timeTextScale = AddScale(timeText, 0.3f, 0.25f);
    auto& timeLabel =
        B::AddText(timeText, "00:00", 104, TextAnchor::MiddleCenter, Art::Palette::White, FontStyle::Bold);
    // The final text also carries milliseconds and is longer than this placeholder; without
    // wrapping it stays on one line.
    timeLabel.SetWrap(false);
    SceneObject& record = B::Child(timeBlock, "Record");
    // A sticker over the time block's upper right corner.
    B::Place(record, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-200, 2}, {360, 80});
    auto& recordLabel =
        B::AddText(record, "NEW RECORD!", 46, TextAnchor::MiddleCenter, Art::Palette::Gold, FontStyle::Bold);
    recordLabel.SetWrap(false);

    // Rewards.
    SceneObject& rewardBlock = B::Child(content, "RewardBlock");
    B::Place(rewardBlock, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -700}, {860, 300});
    // Continues the stagger of the time block: the block runs from 0.3 to 0.6 s, the title from
    // 0.35 to 0.65 s and the slots from 0.4 to 0.75 s.
    auto& rewardBlockScale = AddScale(rewardBlock, 0.3f, 0.3f);
    SceneObject& rewardTitle = B::Child(rewardBlock, "RewardTitle");
    B::Place(rewardTitle, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {700, 80});
    auto& rewardTitleScale = AddScale(rewardTitle, 0.3f, 0.35f);
    B::AddText(rewardTitle, "REWARDS", 56, TextAnchor::MiddleCenter, kInk, FontStyle::Bold);
    SceneObject& slots = B::Child(rewardBlock, "Slots");
    auto& slotsRect = B::Place(slots, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {800, 200});
    auto& slotsScale = AddScale(slots, 0.35f, 0.4f);
    // The group only positions the slots, centred in the row, and leaves their size alone, so they
    // keep their own 200 by 200. Three slots take 3 * 200 + 2 * 30 = 660 of the 800 units; four
    // take 890 and reach past the row, though still within the 940-unit card.
    auto& layout = slots.AddComponent<Engine::UI::HorizontalLayoutGroup>();
    layout.spacing = 30.0f;
    layout.childAlignment = TextAnchor::MiddleCenter;
    layout.childControlWidth = false;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    SceneObject& noReward = B::Child(rewardBlock, "NoReward");
    auto& noRewardRect = B::Place(noReward, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, -56}, {800, 60});
    B::AddText(noReward, "Rewards already collected", 40, TextAnchor::MiddleCenter,
               {0.45f, 0.38f, 0.30f, 1.0f});

    // Buttons.
    auto& home = AddIconButton(content, "HomeButton", "LevelCompletePanel/homeScreenButton",
                               Art::WoodButton(), HomeIcon(), {-260, 100}, {220, 170});
    auto& next = AddIconButton(content, "NextButton", "LevelCompletePanel/completeButton", Art::GreenButton(),
                               NextIcon(), {110, 100}, {460, 170}, "NEXT");
    // This button spans x from -280 to 280 in the same row and overlaps both the home button (-370
    // to -150) and the next button (-120 to 340). It stands in for that pair, so the two
    // arrangements must not be visible together.
    auto& homeDone =
        AddIconButton(content, "HomeCompletedButton", "LevelCompletePanel/homeScreenButtonCompleted",
                      Art::GreenButton(), HomeIcon(), {0, 100}, {560, 170}, "CHAPTER");

    // The record picture and its flash.
    SceneObject& shot = B::Child(stage, "Screenshot");
    auto& shotRect = B::Place(shot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    B::AddImage(shot, SA::WhitePixel(), Art::Palette::White, Image::Type::Simple).SetRaycastTarget(false);
    SceneObject& picture = B::Child(shot, "Picture");
    // The picture is inset by 20 units on each side, so the white sheet behind it shows as a
    // border, like a printed photo.
    B::Place(picture, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    auto& pictureImage = B::AddImage(picture, nullptr, Art::Palette::White, Image::Type::Simple);
    pictureImage.SetRaycastTarget(false);
    // Without a picture this is a blank sheet larger than the card, so it stays inactive until
    // there is something to show.
    shot.SetActive(false);

    // The share offer, under the picture.
    SceneObject& share = B::Child(stage, "ShareBlock");
    B::Place(share, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {160, 170}, {720, 240});
    // At zero scale the offer can be neither seen nor pressed until the animator, which the panel
    // holds in m_shareAnimators, is played.
    auto& shareScale = AddScale(share, 0.35f, 0.0f);
    B::AddImage(share, Art::StonePanel()).SetRaycastTarget(true);
    SceneObject& shareText = B::Child(share, "Text");
    // Leaves room for the button: the text runs from 20 to 452 of the block's 720 units and the
    // button from 470 to 700. Resizing the button means changing both the offset and the width
    // here.
    B::Place(shareText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-124, 0}, {-288, -24});
    auto& shareLabel =
        B::AddText(shareText, "", 44, TextAnchor::MiddleCenter, Art::Palette::White, FontStyle::Bold);
    SceneObject& shareButtonObject = B::Child(share, "ShareButton");
    B::Place(shareButtonObject, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {230, 160});
    auto& shareImage = B::AddImage(shareButtonObject, Art::GreenButton());
    auto& shareButton = B::AddButton(shareButtonObject, &shareImage);
    NameElement(shareButtonObject, "LevelCompletePanel/shareButton");
    SceneObject& shareCaption = B::Child(shareButtonObject, "Caption");
    B::Place(shareCaption, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {0, 0});
    B::AddText(shareCaption, "SAVE", 56, TextAnchor::MiddleCenter, Art::Palette::White, FontStyle::Bold);

    // The flash and the fireworks hang on the root rather than the stage, so they cover the whole
    // screen and are not shrunk with the card.
    SceneObject& flash = B::Child(root, "Flash");
    B::Fill(flash);
    auto& flashImage = B::AddImage(flash, SA::WhitePixel(), {1, 1, 1, 0}, Image::Type::Simple);
    // A fully clear image can still catch presses, as the icon slot's hit area relies on. Spread
    // over the whole screen, this one would block the buttons beneath it.
    flashImage.SetRaycastTarget(false);

    // Fireworks: three colours of sparks.
    SceneObject& fireworks = B::Child(root, "Fireworks");
    auto& fireworksRect = B::Fill(fireworks);
    const Engine::Color colours[3] = {
        {1.0f, 0.82f, 0.30f, 1}, {0.45f, 0.85f, 1.0f, 1}, {1.0f, 0.45f, 0.60f, 1}};
    for (int i = 0; i < 3; ++i) {
        SceneObject& burst = B::Child(fireworks, "Burst");
        B::Fill(burst);
        auto& system = burst.AddComponent<Engine::UI::UIParticleSystem>();
        system.SetSprite(Spark());
        system.SetColor(colours[i]);
        system.SetRaycastTarget(false);
        system.startSpeedMin = 250.0f;
        system.startSpeedMax = 700.0f;
        system.startSizeMin = 14.0f;
        system.startSizeMax = 30.0f;
        system.drag = 2.5f;
        system.lifetime = 1.6f;
        // The index gives the three systems different seeds, so their sparks do not fly in the
        // same pattern on top of each other.
        system.SetSeed(0x51A5u + static_cast<unsigned>(i));
        panel.m_fireworksParticles.emplace_back(&system);
    }

    panel.m_contentRect = &contentRect;
    panel.m_progressRect = &stripRect;
    // The names here differ from those on the strip: m_nextLevelObject takes the marker after the
    // next one, at x 1200, while the "NextLevel" marker at 600 is reached through m_nextLevelText
    // and m_secondCompleteImage.
    panel.m_previousLevelObject = &previous;
    panel.m_nextLevelObject = &afterNext;
    panel.m_completeImage = firstMark;
    panel.m_secondCompleteImage = secondMark;
    panel.m_currentLevelText = currentNumber;
    panel.m_nextLevelText = nextNumber;
    panel.m_sceneScrollingRawImage = &scrolling;
    panel.m_panelInner = &inner;
    panel.m_panelBorder = &borderImage;
    panel.m_characterAnimatorWrapper = &figure;
    panel.m_characterAnimatorEventReceiver = &receiver;
    panel.m_timeTitle = &timeTitleText;
    panel.m_timeText = &timeLabel;
    panel.m_recordText = &recordLabel;
    panel.m_homeScreenButton = &home;
    panel.m_homeScreenButtonCompleted = &homeDone;
    panel.m_completeButton = &next;
    panel.m_shareButton = &shareButton;
    // The row is handed over empty. No icon slots are created here and m_iconSlots is left unset;
    // they come from the separate slot template.
    panel.m_iconSlotsRect = &slotsRect;
    panel.m_noRewardBlock = &noRewardRect;
    panel.m_rewardBlockScaleUIAnimator = &rewardBlockScale;
    panel.m_rewardTitleScaleUIAnimator = &rewardTitleScale;
    panel.m_rewardSlotsScaleUIAnimator = &slotsScale;
    panel.m_timeBlockScaleUIAnimator = &timeBlockScale;
    panel.m_timeTitleScaleUIAnimator = &timeTitleScale;
    panel.m_timeTextScaleUIAnimator = &timeTextScale;
    panel.m_fireworksParticlesRect = &fireworksRect;
    panel.m_screenshotRect = &shotRect;
    panel.m_screenshotImage = &pictureImage;
    panel.m_screenshotFlash = &flashImage;
    panel.m_shareAnimators = {&shareScale};
    panel.m_shareText = &shareLabel;
    // The animators are not listed as child elements; the panel has them in its own fields and can
    // play them one by one.
    panel.m_childElements = {};
}

} // namespace

// An IconSlot template that is already set in the config is kept, so this one is just the default
// and a second call does not replace it. The panel's registration has no such check and is
// repeated on each call.
void RegisterLevelCompleteTemplates(Engine::Assets::AssetStore& store, Configs::UtilityConfig& utility) {
    store.Register("LevelCompletePanel", {kUIPanelsLabel}, BuildLevelCompletePanel);
    if (!utility.IconSlot) {
        utility.IconSlot = BuildIconSlot;
    }
}

} // namespace Tolvane::Scripts::UI
