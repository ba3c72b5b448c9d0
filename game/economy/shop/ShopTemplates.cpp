/*
 * Builds the shop panel's whole object tree in code and registers the builder as a template. The
 * builder lays down the wall, then a room with the title ribbon, a masked row of pages and the
 * pager; the first page gets the reward cards and the shopkeeper's corner, the second the chests
 * for sale. Helpers create the objects, add the behaviour components and fill in their references,
 * which those components rely on once they start. The order in which children are added matters
 * throughout, since it decides both the place in a grid and what is drawn on top.
 */
#include "game/economy/shop/ShopTemplates.h"

#include "engine/render/art/PixelCanvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "game/economy/notifications/NotificationPoint.h"
#include "game/economy/notifications/NotificationTemplates.h"
#include "game/economy/resources/ResourceWidgets.h"
#include "game/economy/shop/ShopPanel.h"
#include "game/ui/ScreenBands.h"
#include "game/ui/UIName.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/art/ItemIcons.h"
#include "game/ui/art/UiArt.h"
#include "game/ui/menu/Buttons.h"
#include "game/ui/menu/SnapMenu.h"
#include "game/ui/templates/SharedPanelTemplates.h"

#include <cmath>
#include <cstdlib>

namespace Tolvane::Scripts::UI {

namespace B = Engine::UI::Build;
namespace EArt = Engine::UI::Art;
using Engine::SceneObject;
using Engine::Render::Rgba8;
using Engine::UI::Image;
using Engine::UI::SpritePtr;
using Engine::UI::TextAnchor;

namespace {

// Sets the row's width, the pages' shares and the size of the pager's handle. Another page also
// needs an icon in kPageIcons, a cell size, content of its own and a new place for its button, all
// of which are written for two.
constexpr int kPages = 2;
// The cards of a page are cells of a grid that takes as many columns as let them stand largest in the page:
// stacked in a tall window, side by side in a wide one. The first page holds the free rewards' cards and
// the shopkeeper's corner, the second the chests for sale.
constexpr Engine::Vector2 kRewardCell{940.0f, 360.0f};
// Taller than a reward cell to fit the picker and the buy button under the text. The icon well
// ends 290 below the top and the counter begins at 520 - 40 - 140 = 340, which leaves 50 between
// them.
constexpr Engine::Vector2 kChestCell{940.0f, 520.0f};
constexpr float kCardSpacing = 24.0f;
// The title's ribbon over the pages and the pager under them.
constexpr float kRibbonHeight = 150.0f;
constexpr float kPagerHeight = 110.0f;
constexpr float kBandSpacing = 16.0f;
const Engine::Color kInk{0.22f, 0.15f, 0.10f, 1.0f};

// Made on the first call and shared from then on. The reward cards' dimming layer uses it too, so
// the shade has exactly the card's outline.
SpritePtr Card() {
    static const SpritePtr sprite =
        EArt::RoundedPanel({Rgba8{246, 232, 198, 255}, Rgba8{60, 40, 26, 255}, Rgba8{255, 248, 228, 255},
                            Rgba8{196, 164, 120, 255}, 4},
                           "ShopCard");
    return sprite;
}

// The sunken panel behind icons, timers, quantity pickers and the pager's track. Its second and
// fourth colours are fully transparent, so it has no dark rim like the cards.
SpritePtr Well() {
    static const SpritePtr sprite = EArt::RoundedPanel(
        {Rgba8{226, 204, 160, 255}, Rgba8{0, 0, 0, 0}, Rgba8{200, 176, 130, 255}, Rgba8{0, 0, 0, 0}, 3},
        "ShopWell");
    return sprite;
}

// Shared by the title's ribbon and the pager's handle, so a change of colour shows in both.
SpritePtr Ribbon() {
    static const SpritePtr sprite = EArt::RoundedPanel({Rgba8{196, 62, 48, 255}, Rgba8{70, 20, 16, 255},
                                                        Rgba8{236, 110, 90, 255}, Rgba8{140, 36, 28, 255}, 3},
                                                       "ShopRibbon");
    return sprite;
}

// Wooden wall planks with nail heads: the shop's back wall, repeated.
std::shared_ptr<Engine::Render::Texture> WallTexture() {
    // Drawn once, on the first call; later calls return the same texture.
    static const std::shared_ptr<Engine::Render::Texture> texture = [] {
        Engine::Render::Art::PixelCanvas canvas(32, 32, Rgba8{150, 102, 62, 255});
        const Rgba8 tones[4] = {
            {150, 102, 62, 255}, {138, 92, 56, 255}, {160, 110, 68, 255}, {144, 98, 58, 255}};
        // Four planks of 8 rows fill the 32 rows exactly, so the picture repeats downwards without
        // a cut plank. The plain fill goes first because the dark lower line, the light upper
        // line, the seam and the nails are painted over it.
        for (int plank = 0; plank < 4; ++plank) {
            const int y0 = plank * 8;
            canvas.FillRect(0, y0, 32, 8, tones[plank]);
            canvas.FillRect(0, y0 + 7, 32, 1, Rgba8{96, 62, 36, 255});
            canvas.FillRect(0, y0, 32, 1, Rgba8{176, 128, 82, 255});
            // Staggers the joints between planks: the four seams fall at columns 5, 18, 31 and 12,
            // the last being 44 wrapped at 32.
            const int seam = (plank * 13 + 5) % 32;
            canvas.FillRect(seam, y0, 1, 8, Rgba8{96, 62, 36, 255});
            // The wrap keeps the mark on the canvas when the seam is near the right edge: for the
            // seam at 31, column 34 becomes 2.
            canvas.Set((seam + 3) % 32, y0 + 3, Rgba8{70, 60, 56, 255});
            canvas.Set((seam + 20) % 32, y0 + 4, Rgba8{120, 80, 50, 255});
        }
        return canvas.ToTexture("ShopWall");
    }();
    return texture;
}

// For decoration only: with raycasts off, the image cannot take a tap meant for a button. Callers
// that stretch a panel sprite switch the returned image to Sliced, so that its borders keep their
// width.
Image& Simple(SceneObject& object, SpritePtr sprite, Engine::Color color = Art::Palette::White) {
    Image& image = B::AddImage(object, std::move(sprite), color, Image::Type::Simple);
    image.SetRaycastTarget(false);
    return image;
}

// The pivot is the centre, so pos moves the middle of the box. When the anchors stretch, sizeDelta
// is added to the parent's size. On a card 940 wide, a width of -400 and a shift of 175 give a box
// 540 wide, from 375 to 915, clear of the icon well that ends at 290.
Engine::UI::Text& Label(SceneObject& parent, const std::string& name, const std::string& text, float size,
                        TextAnchor anchor, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                        Engine::Vector2 pos, Engine::Vector2 sizeDelta, Engine::Color color = kInk,
                        Engine::UI::FontStyle style = Engine::UI::FontStyle::Bold) {
    SceneObject& object = B::Child(parent, name);
    B::Place(object, anchorMin, anchorMax, {0.5f, 0.5f}, pos, sizeDelta);
    return B::AddText(object, text, size, anchor, color, style);
}

// A button with a sprite, a caption that sinks when pressed, and an alert flash.
SpriteButton& MakeSpriteButton(SceneObject& parent, const std::string& objectName, const std::string& uiName,
                               SpritePtr sprite, const std::string& caption, float captionSize,
                               Engine::Vector2 pos, Engine::Vector2 size) {
    SceneObject& object = B::Child(parent, objectName);
    B::Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto& image = B::AddImage(object, std::move(sprite));
    // The image doubles as the button's target graphic. It is added directly and not through
    // Simple, which would turn its raycasts off.
    auto& button = B::AddButton(object, &image);
    NameElement(object, uiName);
    SceneObject& textObject = B::Child(object, "Caption");
    auto& textRect = B::Fill(textObject);
    auto& text = B::AddText(textObject, caption, captionSize, TextAnchor::MiddleCenter, Art::Palette::Cream,
                            Engine::UI::FontStyle::Bold);
    auto& shadow = textObject.AddComponent<Engine::UI::Shadow>();
    shadow.SetEffectDistance({0, -4});
    shadow.SetEffectColor({0, 0, 0, 0.55f});
    // SpriteButton gets the caption's rect as well as its text, because it moves the caption when
    // pressed.
    auto& spriteButton = object.AddComponent<SpriteButton>();
    spriteButton.m_button = &button;
    spriteButton.m_buttonImage = &image;
    spriteButton.m_buttonText = &text;
    spriteButton.m_textRect = &textRect;
    return spriteButton;
}

// A card in the page's grid (which places and sizes it).
SceneObject& MakeCard(SceneObject& cards, const std::string& name, Engine::Vector2 size) {
    SceneObject& card = B::Child(cards, name);
    B::Place(card, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, size);
    B::AddImage(card, Card());
    auto& shadow = card.AddComponent<Engine::UI::Shadow>();
    shadow.SetEffectDistance({0, -14});
    shadow.SetEffectColor({0, 0, 0, 0.35f});
    return card;
}

// Builds one free reward's card and returns its RewardButton through out. The pointer is only
// borrowed: the component belongs to the card.
void BuildRewardCard(SceneObject& page, Enums::RewardPlacement placement,
                     Enums::NotificationPlacement reminder, const std::string& iconName,
                     const std::string& title, const std::string& subtitle, RewardButton*& out) {
    SceneObject& card = MakeCard(page, "Reward" + Engine::EnumName(placement), kRewardCell);
    SceneObject& well = B::Child(card, "Well");
    B::Place(well, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {250, 250});
    Simple(well, Well()).SetType(Image::Type::Sliced);
    SceneObject& iconObject = B::Child(well, "Icon");
    B::Place(iconObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {192, 192});
    Simple(iconObject, Art::ItemIcon(iconName));
    iconObject.AddComponent<Engine::UI::Shadow>().SetEffectColor({0, 0, 0, 0.3f});
    Label(card, "Title", title, 62, TextAnchor::MiddleLeft, {0, 1}, {1, 1}, {175, -85}, {-400, 80});
    Label(card, "Subtitle", subtitle, 40, TextAnchor::MiddleLeft, {0, 1}, {1, 1}, {175, -150}, {-400, 50},
          {0.42f, 0.32f, 0.22f, 1.0f}, Engine::UI::FontStyle::Regular);

    // While waiting: the card dims, a lock sits on the icon and the time left counts down.
    SceneObject& dim = B::Child(card, "Dim");
    // Added after the icon and the labels but before the lock, the timer and the Take button.
    // Later children are drawn on top, so the shade covers the first group and leaves the second
    // bright.
    B::Fill(dim);
    auto& dimImage = Simple(dim, Card(), {0.35f, 0.3f, 0.28f, 0.0f});
    dimImage.SetType(Image::Type::Sliced);
    // Both colours share the same RGB and differ only in alpha, so the fade changes strength and
    // not hue. The image starts at the hidden colour.
    auto& fade = dim.AddComponent<FadeUIAnimator>();
    fade.m_image = &dimImage;
    fade.m_showColor = {0.35f, 0.3f, 0.28f, 0.45f};
    fade.m_hideColor = {0.35f, 0.3f, 0.28f, 0.0f};
    fade.m_showDuration = 0.25f;
    fade.m_hideDuration = 0.25f;

    SceneObject& lock = B::Child(card, "Lock");
    // Centred near the well's lower right corner: the well covers x 40 to 290 and the lock x 195
    // to 305, so it overlaps the icon's frame and hangs slightly outside.
    B::Place(lock, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {250, -80}, {110, 110});
    Simple(lock, Art::ItemIcon("Lock"));
    auto& lockScale = lock.AddComponent<ScaleUIAnimator>();
    lockScale.m_showDuration = 0.3f;
    lockScale.m_hideDuration = 0.2f;

    SceneObject& timer = B::Child(card, "Timer");
    B::Place(timer, {1, 0}, {1, 0}, {1, 0}, {-40, 30}, {400, 120});
    Simple(timer, Well()).SetType(Image::Type::Sliced);
    SceneObject& clock = B::Child(timer, "Clock");
    B::Place(clock, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {60, 0}, {80, 80});
    Simple(clock, Art::ClockIcon(), kInk);
    // The zero time is a placeholder until RewardButton's countdown writes the real one. The box
    // is 310 wide and shifted 40 to the right to make way for the clock.
    auto& time =
        Label(timer, "Time", "00:00:00", 54, TextAnchor::MiddleCenter, {0, 0}, {1, 1}, {40, 0}, {-90, 0});
    auto& timerScale = timer.AddComponent<ScaleUIAnimator>();
    timerScale.m_showDuration = 0.3f;
    timerScale.m_hideDuration = 0.2f;

    SceneObject& take = B::Child(card, "Take");
    // Sits in the same corner as the timer. The two can share it because
    // RewardButton::UpdateVisual shows one only while the other is hidden.
    auto& takeRect = B::Place(take, {1, 0}, {1, 0}, {1, 0}, {-40, 30}, {330, 120});
    auto& takeImage = B::AddImage(take, Art::GreenButton());
    auto& button = B::AddButton(take, &takeImage);
    NameElement(take, "RewardButton[" + Engine::EnumName(placement) + "]");
    Label(take, "Caption", "Take!", 58, TextAnchor::MiddleCenter, {0, 0}, {1, 1}, {0, 4}, {0, 0},
          Art::Palette::Cream)
        .GetObject()
        .AddComponent<Engine::UI::Shadow>()
        .SetEffectColor({0, 0, 0, 0.5f});
    // Hung on the Take button, so it also disappears when that object is switched off during the
    // wait.
    NotificationPoint& badge = AddNotificationPoint(take, {-10.0f, -10.0f}, 64.0f);

    // The component sits on the card and not on the Take button, because UpdateVisual deactivates
    // the button's object while the countdown still has to run.
    auto& reward = card.AddComponent<RewardButton>();
    reward.m_rewardPlacement = placement;
    reward.m_notificationPlacement = reminder;
    reward.m_button = &button;
    reward.m_buttonRect = &takeRect;
    reward.m_timerAnimator = &timerScale;
    reward.m_lockAnimator = &lockScale;
    reward.m_fillAnimatorsList = {&fade};
    reward.m_notificationPoints = {&badge};
    reward.m_timeText = &time;
    out = &reward;
}

// Builds the card of one chest for sale, with its quantity picker and buy button. The price is for
// a single chest; ChestBuyButton multiplies it by the count.
ChestBuyButton& BuildChestCard(SceneObject& page, Enums::ChestType type, int price, const std::string& title,
                               const std::string& subtitle) {
    // Goes into the object and element names, so the two chest cards' controls can be told apart.
    const std::string key = Engine::EnumName(type);
    SceneObject& card = MakeCard(page, "Chest" + key, kChestCell);
    SceneObject& well = B::Child(card, "Well");
    B::Place(well, {0, 1}, {0, 1}, {0, 1}, {40, -40}, {250, 250});
    Simple(well, Well()).SetType(Image::Type::Sliced);
    SceneObject& iconObject = B::Child(well, "Icon");
    B::Place(iconObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {192, 192});
    // Any type other than Basic gets the golden picture, so a third chest type would need a case
    // of its own.
    Simple(iconObject, Art::ItemIcon(type == Enums::ChestType::Basic ? "ChestBasic" : "ChestGolden"));
    Label(card, "Title", title, 62, TextAnchor::MiddleLeft, {0, 1}, {1, 1}, {175, -95}, {-400, 80});
    auto& subtitleText =
        Label(card, "Subtitle", subtitle, 38, TextAnchor::UpperLeft, {0, 1}, {1, 1}, {175, -200}, {-400, 120},
              {0.42f, 0.32f, 0.22f, 1.0f}, Engine::UI::FontStyle::Regular);
    // The descriptions are longer than one line of the 540 wide box, so they wrap within its 120
    // of height.
    subtitleText.SetWrap(true);

    // The quantity picker: − count +.
    SceneObject& counterObject = B::Child(card, "Counter");
    // The picker is 420 wide. Measured from its middle, minus covers -200 to -80, the count -75 to
    // 75 and plus 80 to 200, so the three do not overlap.
    B::Place(counterObject, {0, 0}, {0, 0}, {0, 0}, {40, 40}, {420, 140});
    Simple(counterObject, Well()).SetType(Image::Type::Sliced);
    SpriteButton& minus =
        MakeSpriteButton(counterObject, "Minus", "ResourceCounter[" + key + "]/decreaseButton",
                         Art::WoodButton(), "-", 72, {-140, 0}, {120, 120});
    SpriteButton& plus =
        MakeSpriteButton(counterObject, "Plus", "ResourceCounter[" + key + "]/increaseButton",
                         Art::WoodButton(), "+", 72, {140, 0}, {120, 120});
    auto& count = Label(counterObject, "Count", "1", 72, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f},
                        {0, 4}, {150, 120});
    // Currency and unit price are not set here, because ChestBuyButton::Start passes them to the
    // counter.
    auto& counter = counterObject.AddComponent<ResourceCounter>();
    counter.m_decreaseButton = &minus;
    counter.m_increaseButton = &plus;
    counter.m_counterText = &count;

    // The caption is left empty for ChestBuyButton::UpdateVisual to fill with the price. The
    // position counts from the card's centre: -260 is the bottom edge and 110 above it is the
    // middle of the counter (40 + 140 / 2), so picker and button stand level.
    SpriteButton& buy = MakeSpriteButton(card, "Buy", "ChestBuyButton[" + key + "]", Art::GreenButton(), "",
                                         56, {250, -260 + 110}, {380, 140});
    // The price's emerald beside the caption.
    SceneObject& gem = B::Child(buy.GetObject(), "Currency");
    B::Place(gem, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 4}, {72, 72});
    // A fixed picture that does not follow m_currencyResource, so a change of currency must be
    // made in both places.
    Simple(gem, Art::ItemIcon("Emerald"));
    // Ends the caption 80 short of the button's right side to leave room for the emerald. The
    // centred text moves 40 to the left with it.
    buy.m_textRect->SetOffsetMax({-80, 0});
    auto& chest = card.AddComponent<ChestBuyButton>();
    chest.m_chestType = type;
    chest.m_currencyResource = Enums::ResourceType::Emerald;
    chest.m_itemPrice = price;
    chest.m_buttonTextMask = "Buy {0}";
    chest.m_buyButton = &buy;
    chest.m_buyButtonRect = buy.GetObject().GetComponent<Engine::UI::RectTransform>();
    chest.m_resourceCounter = &counter;
    // The same text object SpriteButton holds: that component moves it, this one writes the price
    // into it.
    chest.m_buttonText = buy.m_buttonText.Get();
    return chest;
}

// The speech bubble's tail, pointing left at the speaker: parchment with the
// cards' dark rim on its two slanted sides, open on the right where it joins
// the bubble.
SpritePtr BubbleTail() {
    static const SpritePtr sprite = [] {
        const Rgba8 fill{246, 232, 198, 255};
        const Rgba8 rim{60, 40, 26, 255};
        Engine::Render::Art::PixelCanvas canvas(8, 9, Rgba8{0, 0, 0, 0});
        // Rows 0 and 8 are skipped and stay transparent as a margin above and below the shape.
        for (int y = 1; y < 8; ++y) {
            // The row's length: the whole width at the tip (the middle row), two pixels at the ends.
            const int reach = 8 - std::abs(y - 4) * 2;
            // The first and last rows are only two pixels long and are all rim, which closes the
            // outline at the top and bottom.
            const bool edge = y == 1 || y == 7;
            for (int x = 8 - reach; x < 8; ++x) {
                // The rim is two pixels wide on the slanted rows and one at the tip. Row 3 has a
                // reach of 6 and starts at x 2, so 2 and 3 are rim and 4 to 7 fill; row 4 starts
                // at 0 and only x 0 is rim.
                const bool slant = x < 8 - reach + (y == 4 ? 1 : 2);
                canvas.Set(x, y, edge || slant ? rim : fill);
            }
        }
        return EArt::SpriteFromCanvas(canvas, "ShopBubbleTail");
    }();
    return sprite;
}

// The shopkeeper's corner, a cell of the first page after the free rewards:
// his portrait standing on a plank shelf, and a greeting in a speech bubble
// beside him.
void BuildTraderCorner(SceneObject& cards, Panels::ShopPanel& panel) {
    // A child of the same grid as the reward cards and given their cell size, so it is laid out
    // like a third card. It must be built after them to come last.
    SceneObject& corner = B::Child(cards, "TraderCorner");
    B::Place(corner, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, kRewardCell);
    SceneObject& shelf = B::Child(corner, "Shelf");
    B::Place(shelf, {0, 0}, {1, 0}, {0.5f, 0}, {0, 16}, {0, 48});
    Simple(shelf, Art::WoodButton()).SetType(Image::Type::Sliced);
    shelf.AddComponent<Engine::UI::Shadow>().SetEffectColor({0, 0, 0, 0.35f});

    SceneObject& portrait = B::Child(corner, "Trader");
    // A square as high as the cell, from x 50 to 410. Being added after the shelf, the figure
    // stands in front of the plank.
    B::Place(portrait, {0, 0}, {0, 0}, {0.5f, 0}, {230, 4}, {kRewardCell.y, kRewardCell.y});
    auto& picture = portrait.AddComponent<Engine::UI::RawImage>();
    picture.SetRaycastTarget(false);
    // The picture has no texture yet: ShopPanel::Awake assigns the shopkeeper's camera image to
    // it.
    panel.m_traderImage = &picture;

    SceneObject& bubble = B::Child(corner, "Greeting");
    auto& bubbleRect = B::Place(bubble, {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0});
    // Anchored to the right side over the cell's full height. The offsets leave a bubble 470 wide
    // and, in a cell 360 high, 250 high (360 - 90 - 20).
    bubbleRect.SetOffsetMin({-480, 90});
    bubbleRect.SetOffsetMax({-10, -20});
    Simple(bubble, Card()).SetType(Image::Type::Sliced);
    bubble.AddComponent<Engine::UI::Shadow>().SetEffectColor({0, 0, 0, 0.3f});
    SceneObject& tail = B::Child(bubble, "Tail");
    // The pivot is the middle of the tail's right edge, placed 12 inside the bubble. The overlap
    // hides the bubble's rim where the two meet, and the other 48 stick out towards the
    // shopkeeper.
    B::Place(tail, {0, 0}, {0, 0}, {1, 0.5f}, {12, 84}, {60, 96});
    Simple(tail, BubbleTail());
    auto& greeting =
        Label(bubble, "Text", "Welcome, friend! Gifts are on the house, chests cost a few emeralds.", 38,
              TextAnchor::MiddleCenter, {0, 0}, {1, 1}, {0, 0}, {-56, -36});
    greeting.SetWrap(true);
}

void BuildShopPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    // The panel component is added first so that the steps below can store their objects in it as
    // they make them.
    auto& panel = root.AddComponent<Panels::ShopPanel>();
    panel.m_useMenuOffset = true;
    panel.m_sortingOrder = 2;

    SceneObject& backObject = B::Child(root, "Wall");
    B::Fill(backObject);
    auto& wall = backObject.AddComponent<Engine::UI::RawImage>();
    wall.SetTexture(WallTexture());
    wall.SetRaycastTarget(false);
    // A few planks across, many down: the texture repeats.
    wall.SetUvRect({0.0f, 0.0f, 2.5f, 4.5f});
    // ShopPanel::Start reads this image's texture rect back, so the 2.5 by 4.5 repeat set above
    // stays while Update moves it sideways.
    panel.m_shopBack = &wall;

    // Title, pages and pager keep to the room between the resource bar and the bottom menu (the panel's own
    // lower edge is the menu's top; the current section's tab stands up above it).
    SceneObject& room = B::Child(root, "Room");
    auto& roomRect = B::Fill(room);
    roomRect.SetOffsetMin({ScreenBands::kGap, ScreenBands::kMenuTabRise + ScreenBands::kGap});
    roomRect.SetOffsetMax({-ScreenBands::kGap, -(ScreenBands::kTop + ScreenBands::kGap)});

    SceneObject& ribbon = B::Child(room, "Ribbon");
    B::Place(ribbon, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {560, kRibbonHeight});
    Simple(ribbon, Ribbon()).SetType(Image::Type::Sliced);
    auto& title = Label(ribbon, "Title", "Trading Post", 74, TextAnchor::MiddleCenter, {0, 0}, {1, 1}, {0, 4},
                        {0, 0}, Art::Palette::Gold);
    title.GetObject().AddComponent<Engine::UI::Shadow>().SetEffectColor({0.2f, 0.05f, 0.02f, 0.8f});
    // ShopPanel::Update recolours this text every frame, so the gold given here is only its
    // starting colour.
    panel.m_recordText = &title;

    // The pages, each as wide as the view, side by side in a row that the pager slides.
    SceneObject& viewport = B::Child(room, "Viewport");
    auto& viewRect = B::Place(viewport, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    viewRect.SetOffsetMin({0, kPagerHeight + kBandSpacing});
    viewRect.SetOffsetMax({0, -(kRibbonHeight + kBandSpacing)});
    // Clips the row to the view; without it the neighbouring page would show beside the current
    // one.
    viewport.AddComponent<Engine::UI::RectMask>();
    SceneObject& row = B::Child(viewport, "Pages");
    // Anchors from 0 to kPages make the row that many views wide, so in a view of 1000 it is 2000.
    // The pivot on the left edge makes position 0 show the first page, which ShopPanel::Update
    // relies on when it slides the row.
    auto& rowRect = B::Place(row, {0, 0}, {static_cast<float>(kPages), 1}, {0, 0.5f}, {0, 0}, {0, 0});
    std::vector<SceneObject*> cards;
    for (int i = 0; i < kPages; ++i) {
        SceneObject& page = B::Child(row, "Page" + std::to_string(i));
        const float share = 1.0f / static_cast<float>(kPages);
        // Equal shares of the row: page 0 spans 0 to 0.5 and page 1 spans 0.5 to 1, which is one
        // view each.
        auto& pageRect = B::Place(page, {share * static_cast<float>(i), 0},
                                  {share * static_cast<float>(i + 1), 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        panel.m_pagesList.emplace_back(&pageRect);
        SceneObject& grid = B::Child(page, "Cards");
        // Starts as a point in the middle of the page; the layout and scaling components added
        // below give it its size.
        B::Place(grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& layout = grid.AddComponent<Engine::UI::GridLayoutGroup>();
        layout.cellSize = i == 0 ? kRewardCell : kChestCell;
        layout.spacing = {kCardSpacing, kCardSpacing};
        // Room for the cards' shadows.
        layout.padding = {0, 0, 0, 16};
        grid.AddComponent<Engine::UI::ScaleGridToFitParent>();
        // Plain pointers to objects that belong to the pages, kept only to fill the grids below.
        cards.push_back(&grid);
    }
    RewardButton* emeralds = nullptr;
    RewardButton* chests = nullptr;
    // The amount and the wait in these captions are fixed text. What is really paid and how long
    // it takes come from RewardsConfig, so a change there has to be repeated here.
    BuildRewardCard(*cards[0], Enums::RewardPlacement::ShopEmeralds40,
                    Enums::NotificationPlacement::ShopEmeralds40, "Emerald", "40 Emeralds",
                    "Free every 4 hours", emeralds);
    BuildRewardCard(*cards[0], Enums::RewardPlacement::ShopChestsBasic,
                    Enums::NotificationPlacement::ShopChestsBasic, "ChestBasic", "Oak Chest",
                    "Free every 8 hours", chests);
    panel.m_freeEmeraldsButton = emeralds;
    panel.m_rewardButtons = {emeralds, chests};
    BuildTraderCorner(*cards[0], panel);
    // A braced list is evaluated from left to right, so the oak chest is sure to be built first
    // and to take the first cell.
    panel.m_chestBuyButtons = {
        &BuildChestCard(*cards[1], Enums::ChestType::Basic, 50, "Oak Chest",
                        "One block of the workshop: mostly common, now and then rare."),
        &BuildChestCard(*cards[1], Enums::ChestType::Golden, 150, "Golden Chest",
                        "Far better odds of epic and legendary blocks.")};
    panel.m_pagesRow = &rowRect;

    // The pager: a dot per page and the bar between them.
    SceneObject& pager = B::Child(room, "Pager");
    B::Place(pager, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {600, kPagerHeight});
    SceneObject& track = B::Child(pager, "Track");
    B::Place(track, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 24});
    auto& trackImage = B::AddImage(track, Well());
    auto& bar = track.AddComponent<Engine::UI::Scrollbar>();
    // The track's image is the scrollbar's target graphic and is added without Simple, so its
    // raycasts are not turned off.
    bar.SetTargetGraphic(&trackImage);
    SceneObject& slide = B::Child(track, "Sliding Area");
    B::Fill(slide);
    SceneObject& handle = B::Child(slide, "Handle");
    auto& handleRect = B::Fill(handle);
    Simple(handle, Ribbon()).SetType(Image::Type::Sliced);
    bar.SetHandleRect(&handleRect);
    // The handle takes one page's share of the track, half of it for two pages, so its two end
    // positions stand for the two pages.
    bar.SetSize(1.0f / kPages);
    // Only the scrollbar and the colours are set here. ShopPanel::Start hands over the pages and
    // buttons through Initialize.
    auto& snap = root.AddComponent<SnapMenu>();
    snap.m_scrollbar = &bar;
    snap.m_activePageColor = Art::Palette::White;
    snap.m_inactivePageColor = {1, 1, 1, 0.55f};
    const char* const kPageIcons[kPages] = {"Emerald", "ChestBasic"};
    for (int i = 0; i < kPages; ++i) {
        SceneObject& dot = B::Child(pager, "PageButton" + std::to_string(i));
        // Places the buttons at either end of the bar. The track reaches 180 from the centre and a
        // button covers 200 to 300, which leaves a gap of 20 and ends at the edge of the 600 wide
        // pager.
        B::Place(dot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {i == 0 ? -250.0f : 250.0f, 0}, {100, 100});
        auto& dotImage =
            B::AddImage(dot, Art::ItemIcon(kPageIcons[i]), Art::Palette::White, Image::Type::Simple);
        auto& button = B::AddButton(dot, &dotImage);
        NameElement(dot, "ShopPanel/pageButton[" + std::to_string(i) + "]");
        // Added in page order, so button i belongs to page i in m_pagesList.
        panel.m_buttonsList.emplace_back(&button);
    }
    panel.m_snapMenu = &snap;
}

} // namespace

// Has to run before the panel is requested from the store by the name "ShopPanel".
void RegisterShopTemplates(Engine::Assets::AssetStore& store) {
    store.Register("ShopPanel", {kUIPanelsLabel}, BuildShopPanel);
}

} // namespace Tolvane::Scripts::UI
