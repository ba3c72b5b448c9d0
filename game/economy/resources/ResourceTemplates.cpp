/*
 * Builds the object trees for the resource bar, its counters, the flying reward icons and the two
 * information dialogs. Each builder receives an empty root, adds a component to it and points that
 * component's fields at the child objects it creates, so those fields and the tree must be changed
 * together. RegisterResourceTemplates hands the four panel builders to the asset store by name and
 * gives the counter's builder to the utility config. The dialogs share one function template,
 * which puts its contents into the body returned by BuildDialogFrame. That frame function looks up
 * the panel on the root, so the panel component has to be added first.
 */
#include "game/economy/resources/ResourceTemplates.h"

#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "game/economy/resources/InfoBlock.h"
#include "game/economy/resources/InfoPanels.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/economy/resources/ResourceParticlesPanel.h"
#include "game/frame/UtilityConfig.h"
#include "game/ui/ScreenBands.h"
#include "game/ui/UIName.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/art/ItemIcons.h"
#include "game/ui/art/UiArt.h"
#include "game/ui/menu/Buttons.h"
#include "game/ui/panels/SharedPanels.h"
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

constexpr float kBarHeight = ScreenBands::kResourceBarHeight;
// The row's margin from the screen's right edge.
constexpr float kEdgeInset = 24.0f;
// The icon and the number share this width: in BuildInfoBlock the number starts 100 in and stops
// 22 short, which leaves it 270 - 100 - 22 = 148.
constexpr float kBlockWidth = 270.0f;

// The sprite is a function-local static, so it is made on the first call and every counter then
// shares it.
SpritePtr CounterPill() {
    static const SpritePtr sprite = EArt::RoundedPanel(
        {Rgba8{28, 30, 40, 214}, Rgba8{12, 12, 16, 255}, Rgba8{78, 82, 102, 255}, Rgba8{18, 18, 24, 255}, 4},
        "CounterPill");
    return sprite;
}

SpritePtr ParchmentPanel() {
    static const SpritePtr sprite =
        EArt::RoundedPanel({Rgba8{246, 232, 198, 255}, Rgba8{60, 40, 26, 255}, Rgba8{255, 248, 228, 255},
                            Rgba8{196, 164, 120, 255}, 4},
                           "ParchmentPanel");
    return sprite;
}

SpritePtr RowPanel() {
    static const SpritePtr sprite = EArt::RoundedPanel(
        {Rgba8{226, 206, 166, 255}, Rgba8{0, 0, 0, 0}, Rgba8{0, 0, 0, 0}, Rgba8{186, 156, 114, 255}, 2},
        "RowPanel");
    return sprite;
}

// Turns raycasts off so that a picture lying over a button does not take the press meant for it,
// as with the icon inside a counter. The sprite may be null where the picture is not known while
// the template is built.
Image& AddSimpleImage(SceneObject& object, SpritePtr sprite, Engine::Color color = Art::Palette::White) {
    Image& image = B::AddImage(object, std::move(sprite), color, Image::Type::Simple);
    image.SetRaycastTarget(false);
    return image;
}

// Builds one counter: the pill is both background and button graphic, with the icon and number as
// children. InfoButton wraps the engine button, and InfoBlock then gets the icon, the text and
// that wrapper, so both are added after the parts they point to.
void BuildInfoBlock(SceneObject& root, Engine::Container&) {
    B::Place(root, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {kBlockWidth, kBarHeight - 18.0f});
    root.AddComponent<ScreenBands::BandElement>();
    // The row's layout group controls the size of its children, so the size given to Place above
    // is not enough there. The same numbers are repeated as preferred sizes for the layout to
    // read, and the two must stay equal.
    auto& layout = root.AddComponent<Engine::UI::LayoutElement>();
    layout.preferredWidth = kBlockWidth;
    layout.preferredHeight = kBarHeight - 18.0f;
    auto& back = B::AddImage(root, CounterPill());
    auto& button = B::AddButton(root, &back);
    button.pressedColor = {0.85f, 0.85f, 0.85f, 1.0f};

    SceneObject& iconObject = B::Child(root, "Icon");
    // The icon is centred 46 from the left edge and is 108 wide, so it spans -8 to 100: it hangs 8
    // outside the pill and ends exactly where the number's box begins.
    B::Place(iconObject, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {46, 4}, {108, 108});
    auto& icon = AddSimpleImage(iconObject, nullptr);
    auto& shadow = iconObject.AddComponent<Engine::UI::Shadow>();
    shadow.SetEffectDistance({0, -6});
    shadow.SetEffectColor({0, 0, 0, 0.45f});

    SceneObject& textObject = B::Child(root, "Count");
    auto& textRect = B::Place(textObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    textRect.SetOffsetMin({100, 0});
    textRect.SetOffsetMax({-22, 0});
    auto& text = B::AddText(textObject, "0", 58, TextAnchor::MiddleRight, Art::Palette::White,
                            Engine::UI::FontStyle::Bold);
    auto& textShadow = textObject.AddComponent<Engine::UI::Shadow>();
    textShadow.SetEffectDistance({0, -4});
    textShadow.SetEffectColor({0, 0, 0, 0.6f});

    auto& info = root.AddComponent<InfoButton>();
    info.m_button = &button;
    auto& block = root.AddComponent<InfoBlock>();
    block.m_infoIcon = &icon;
    block.m_infoText = &text;
    block.m_infoButton = &info;
}

// Builds the bar as two nested rectangles. RowRoom is the space the counters may use, and Row
// inside it grows with its contents and is scaled down when it outgrows that space. The row starts
// without counters, and the panel gets its rectangle through m_layoutRect.
void BuildResourcePanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::ResourcePanel>();
    panel.m_useMenuOffset = false;
    // Above the screens and their dialogs, below pop-ups.
    panel.m_sortingOrder = 30;
    // The counters keep right of the settings button in the top-left corner;
    // on a screen too narrow for them all they shrink together rather than
    // run over it.
    SceneObject& room = B::Child(root, "RowRoom");
    // The room is anchored to both screen sides, so its width is the screen's plus this negative
    // amount. The right edge lies kEdgeInset inside the screen. Since kEdgeInset is also part of
    // the width reduction, the left edge lands exactly at kSettingsButtonRight + kGap.
    B::Place(room, {0, 1}, {1, 1}, {1, 1}, {-kEdgeInset, -ScreenBands::kResourceBarInset},
             {-(ScreenBands::kSettingsButtonRight + ScreenBands::kGap + kEdgeInset), kBarHeight});
    SceneObject& row = B::Child(room, "Row");
    // Anchor and pivot both sit in the top right corner, so the row keeps its right edge and
    // extends to the left. Its width of 0 is a placeholder that the size fitter replaces.
    auto& rowRect = B::Place(row, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {0, kBarHeight});
    auto& fitter = row.AddComponent<Engine::UI::ContentSizeFitter>();
    fitter.horizontalFit = Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    row.AddComponent<Engine::UI::ScaleToFitParent>();
    auto& layout = row.AddComponent<Engine::UI::HorizontalLayoutGroup>();
    layout.childAlignment = TextAnchor::MiddleRight;
    layout.spacing = 20.0f;
    // The group sets each child to its preferred size and does not stretch it to fill spare room.
    // Three counters of 270 with gaps of 20 therefore ask for a row 3 * 270 + 2 * 20 = 850 wide.
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    panel.m_layoutRect = &rowRect;
}

// Builds two parallel particle systems, one for icons and one for their dark shadows, each with
// its own attractor and target rectangle. The panel receives both sets, because the shadows land
// at an offset from the icons.
void BuildResourceParticlesPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::ResourceParticlesPanel>();
    panel.m_useMenuOffset = false;
    // Above the bar, so icons land on top of their counters.
    panel.m_sortingOrder = 35;

    // The shadow object is created before the icon object and so comes first among the siblings.
    // Keep this order, as it decides which of the two overlaps the other.
    SceneObject& shadowObject = B::Child(root, "ShadowParticles");
    B::Fill(shadowObject);
    auto& shadows = shadowObject.AddComponent<Engine::UI::UIParticleSystem>();
    shadows.SetColor({0.0f, 0.0f, 0.0f, 0.4f});
    SceneObject& iconObject = B::Child(root, "Particles");
    B::Fill(iconObject);
    auto& icons = iconObject.AddComponent<Engine::UI::UIParticleSystem>();

    // An attractor acts on the system named in m_system, so the pairs must not be crossed: shadows
    // with shadows, icons with icons.
    auto& shadowAttractor = shadowObject.AddComponent<Engine::UI::UIParticleAttractor>();
    shadowAttractor.m_system = &shadows;
    auto& attractor = iconObject.AddComponent<Engine::UI::UIParticleAttractor>();
    attractor.m_system = &icons;

    SceneObject& emitter = B::Child(root, "Emitter");
    // The emitter and both targets are anchored to the panel's lower left corner with a centred
    // pivot. Their anchored position is therefore the distance of their centre from that corner,
    // and all three can be placed in the same coordinates.
    panel.m_particlesRect = &B::Place(emitter, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    SceneObject& target = B::Child(root, "Attractor");
    panel.m_particlesAttractorRect = &B::Place(target, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    SceneObject& shadowTarget = B::Child(root, "ShadowAttractor");
    panel.m_shadowParticlesAttractorRect =
        &B::Place(shadowTarget, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    panel.m_particles = &icons;
    panel.m_particlesShadow = &shadows;
    panel.m_particlesAttractor = &attractor;
    panel.m_shadowParticlesAttractor = &shadowAttractor;
}

// A close button in the dialog's upper-right corner.
UIButton& AddCloseButton(SceneObject& body, const std::string& name) {
    SceneObject& close = B::Child(body, "CloseButton");
    // The button is centred 20 inside the corner and is 110 wide, so it reaches 55 - 20 = 35
    // beyond the body. Moving or enlarging it changes the overhang that BuildDialogFrame has to
    // leave room for.
    B::Place(close, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {110, 110});
    auto& image = B::AddImage(close, Art::WoodButton());
    B::AddButton(close, &image);
    NameElement(close, name);
    SceneObject& cross = B::Child(close, "Cross");
    B::Place(cross, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {100, 100});
    B::AddText(cross, "X", 64, TextAnchor::MiddleCenter, Art::Palette::Cream, Engine::UI::FontStyle::Bold);
    auto& button = close.AddComponent<UIButton>();
    // Picks up the engine button that AddButton put on this object a few lines earlier, so that
    // call has to stay ahead of this one.
    button.m_button = close.GetComponent<Engine::UI::Button>();
    return button;
}

// Builds either information dialog. The chest flag chooses the height and the element name, while
// the Panel type decides whether the rarity list is built, so callers must pass true together with
// ChestInfoPanel and false otherwise.
template <class Panel> void BuildInfoDialog(SceneObject& root, bool chest) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panel>();
    panel.m_useMenuOffset = false;
    // Lower than the resource bar's 30, so the counters stay above an open dialog.
    panel.m_sortingOrder = 25;
    // The empty title means no heading is made, which leaves the top of the body free for the
    // large icon. The panel component already exists here, as the frame needs it to attach its
    // animators and backdrop.
    SceneObject& body = BuildDialogFrame(root, 860, chest ? 1180 : 760, "");
    const std::string className = chest ? "ChestInfoPanel" : "ResourceInfoPanel";
    panel.m_closeButton = &AddCloseButton(body, className + "/closeButton");

    SceneObject& iconObject = B::Child(body, "Icon");
    // The parts are stacked by distance from the top: the icon covers 60 to 276, the count 300 to
    // 370, and the description starts at 390. A change to one height means moving those below it.
    B::Place(iconObject, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {216, 216});
    auto& icon = AddSimpleImage(iconObject, nullptr);
    auto& shadow = iconObject.AddComponent<Engine::UI::Shadow>();
    shadow.SetEffectDistance({0, -10});
    shadow.SetEffectColor({0, 0, 0, 0.35f});
    panel.m_resourceIcon = {&icon};

    SceneObject& infoObject = B::Child(body, "Count");
    B::Place(infoObject, {0, 1}, {1, 1}, {0.5f, 1}, {0, -300}, {-80, 70});
    panel.m_infoText = &B::AddText(infoObject, "", 54, TextAnchor::MiddleCenter, Art::Palette::Ink,
                                   Engine::UI::FontStyle::Bold);
    SceneObject& descriptionObject = B::Child(body, "Description");
    B::Place(descriptionObject, {0, 1}, {1, 1}, {0.5f, 1}, {0, -390}, {-100, 300});
    auto& description =
        B::AddText(descriptionObject, "", 44, TextAnchor::UpperCenter, {0.25f, 0.2f, 0.16f, 1});
    description.SetWrap(true);
    description.SetLineSpacing(1.15f);
    panel.m_descriptionText = &description;

    // The branch is chosen at compile time, so ResourceInfoPanel need not have the m_raritiesBlock
    // field that the chest branch assigns.
    if constexpr (std::is_same_v<Panel, Panels::ChestInfoPanel>) {
        SceneObject& list = B::Child(body, "Rarities");
        // The list is anchored to the bottom of the body, 60 up and 480 high. Five rows of 84 with
        // four gaps of 12 take 468, so a sixth row would not fit without a taller list.
        auto& listRect = B::Place(list, {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-120, 480});
        auto& layout = list.AddComponent<Engine::UI::VerticalLayoutGroup>();
        layout.spacing = 12.0f;
        layout.childControlWidth = true;
        layout.childControlHeight = true;
        layout.childForceExpandWidth = true;
        layout.childForceExpandHeight = false;
        auto& rarities = list.AddComponent<RaritiesBlock>();
        rarities.m_blockRect = &listRect;
        static const char* const kNames[] = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};
        // The blocks are appended in the order of kNames, so an index into m_rarityBlocksList
        // means the same rarity as that index into kNames. The bound 5 has to follow the length of
        // that array.
        for (int i = 0; i < 5; ++i) {
            SceneObject& row = B::Child(list, std::string("Rarity") + kNames[i]);
            B::RectOn(row);
            auto& element = row.AddComponent<Engine::UI::LayoutElement>();
            element.preferredHeight = 84.0f;
            // The helper makes a simple image, but this background is stretched to the width of
            // the list, so it is switched to sliced to keep its corners from being distorted.
            AddSimpleImage(row, RowPanel()).SetType(Image::Type::Sliced);
            // Clips the row's children to its rectangle, which keeps the shine strip from showing
            // outside the row when it is moved across. The strip starts with zero alpha and is
            // invisible until something changes its colour.
            row.AddComponent<Engine::UI::RectMask>();
            SceneObject& shine = B::Child(row, "Shine");
            B::Place(shine, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {90, 0});
            auto& shineImage = AddSimpleImage(shine, EArt::WhitePixel(), {1, 1, 1, 0});
            SceneObject& gem = B::Child(row, "Gem");
            B::Place(gem, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {60, 0}, {72, 72});
            auto& gemImage = AddSimpleImage(gem, Art::ItemIcon("Gem"));
            SceneObject& name = B::Child(row, "Name");
            auto& nameRect = B::Place(name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            nameRect.SetOffsetMin({120, 0});
            B::AddText(name, kNames[i], 44, TextAnchor::MiddleLeft, Art::Palette::Ink,
                       Engine::UI::FontStyle::Bold);
            SceneObject& chance = B::Child(row, "Chance");
            auto& chanceRect = B::Place(chance, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            chanceRect.SetOffsetMax({-30, 0});
            auto& chanceText = B::AddText(chance, "", 44, TextAnchor::MiddleRight, Art::Palette::Ink,
                                          Engine::UI::FontStyle::Bold);
            auto& block = row.AddComponent<RarityBlock>();
            block.m_gemImage = &gemImage;
            block.m_rarityText = &chanceText;
            block.m_uiShine = &shineImage;
            rarities.m_rarityBlocksList.emplace_back(&block);
        }
        panel.m_raritiesBlock = &rarities;
        panel.m_infoTextMask = "You own {0}";
    } else {
        panel.m_infoTextMask = "You have {0}";
    }
}

} // namespace

// Adds the dimmed backdrop first and the body after it, then links both to the panel found on the
// root. Without a panel there the objects are still built, but nothing is linked. Returns the body
// for the caller to fill.
SceneObject& BuildDialogFrame(SceneObject& root, float width, float height, const char* title) {
    auto [backPanel, fade] = BuildDimBack(root);
    fade.m_showDuration = 0.2f;
    fade.m_hideDuration = 0.2f;

    // The window keeps to the room between the resource bar and the bottom menu, shrunk as a whole where the
    // room is shorter or narrower than it (a landscape window). The corner close button of an info dialog
    // sticks out by 35.
    SceneObject& body = BuildRoomWindow(root, {width, height}, 40.0f);
    body.SetName("Body");
    B::AddImage(body, ParchmentPanel());
    auto& scale = body.AddComponent<ScaleUIAnimator>();
    scale.m_showDuration = 0.3f;
    scale.m_hideDuration = 0.2f;
    scale.m_showEasing = Engine::Tweening::Ease::OutBack;
    scale.m_hideEasing = Engine::Tweening::Ease::InBack;
    scale.m_elementShowSounds = {Enums::SoundClass::UIShow};
    if (title != nullptr && title[0] != '\0') {
        SceneObject& heading = B::Child(body, "Title");
        B::Place(heading, {0, 1}, {1, 1}, {0.5f, 1}, {0, -36}, {-200, 100});
        B::AddText(heading, title, 76, TextAnchor::MiddleCenter, Art::Palette::Ink,
                   Engine::UI::FontStyle::Bold);
    }
    if (auto* panel = root.GetComponent<UIPanel>()) {
        // Replaces the panel's whole list of child elements, so a caller that wants further
        // animated elements has to add them after this function returns.
        panel->m_childElements = {&fade, &scale};
        // Panels that do not implement IHasBackPanel are accepted too; they just do not receive
        // the backdrop.
        if (auto* hasBack = dynamic_cast<IHasBackPanel*>(panel)) {
            hasBack->SetBackPanel(&backPanel);
        }
    }
    return body;
}

void RegisterResourceTemplates(Engine::Assets::AssetStore& store, Configs::UtilityConfig& utility) {
    store.Register("ResourcePanel", {kUIPanelsLabel}, BuildResourcePanel);
    store.Register("ResourceParticlesPanel", {kUIPanelsLabel}, BuildResourceParticlesPanel);
    // The lambdas give BuildInfoDialog the two-parameter form used for builders and fix its chest
    // flag to match the panel type.
    store.Register("ResourceInfoPanel", {kUIPanelsLabel}, [](SceneObject& root, Engine::Container&) {
        BuildInfoDialog<Panels::ResourceInfoPanel>(root, false);
    });
    store.Register("ChestInfoPanel", {kUIPanelsLabel}, [](SceneObject& root, Engine::Container&) {
        BuildInfoDialog<Panels::ChestInfoPanel>(root, true);
    });
    utility.InfoBlock = &BuildInfoBlock;
}

} // namespace Tolvane::Scripts::UI
