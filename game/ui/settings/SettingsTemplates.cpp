/*
 * Builds the object trees of the settings dialog and of the map's settings button, and registers
 * both builders with the asset store by name. Small helpers make the shared sprites, labels,
 * wooden buttons and switch rows; the two builders combine them and leave pointers to the finished
 * parts in the panel component. Values come later, from SettingsPanel::Show and the controls
 * themselves, so texts such as the version start empty. The sizes depend on one another: row
 * heights, content offsets and the strip of store buttons share the height of one dialog.
 */
#include "game/ui/settings/SettingsTemplates.h"

#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/art/UiSpriteArt.h"
#include "game/economy/resources/ResourceTemplates.h"
#include "game/ui/ScreenBands.h"
#include "game/ui/UIName.h"
#include "game/ui/animators/BaseUIAnimator.h"
#include "game/ui/art/ItemIcons.h"
#include "game/ui/art/UiArt.h"
#include "game/ui/menu/Buttons.h"
#include "game/ui/settings/SettingsControls.h"
#include "game/ui/settings/SettingsPanel.h"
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

const Engine::Color kInk{0.22f, 0.15f, 0.10f, 1.0f};

// The sprite is made on the first call and kept in a function-local static, so the switches and
// the slider share one image instead of drawing their own.
SpritePtr Groove() {
    static const SpritePtr sprite = EArt::RoundedPanel({Rgba8{120, 92, 64, 255}, Rgba8{60, 40, 26, 255},
                                                        Rgba8{86, 62, 40, 255}, Rgba8{150, 120, 88, 255}, 3},
                                                       "SettingsGroove");
    return sprite;
}

// Shared in the same way by the switch fills, the volume fill and its trail; a user that needs
// another look changes the colour of its Image, not this sprite.
SpritePtr Knob() {
    static const SpritePtr sprite =
        EArt::RoundedPanel({Rgba8{255, 214, 90, 255}, Rgba8{60, 40, 26, 255}, Rgba8{255, 240, 170, 255},
                            Rgba8{196, 140, 40, 255}, 3},
                           "SettingsKnob");
    return sprite;
}

// For decoration laid over a control. Raycasts are off so that a press reaches the control's own
// graphic, such as the groove or the wooden back, and is not caught by the picture on top.
Image& Simple(SceneObject& object, SpritePtr sprite, Engine::Color color = Art::Palette::White,
              Image::Type type = Image::Type::Simple) {
    Image& image = B::AddImage(object, std::move(sprite), color, type);
    image.SetRaycastTarget(false);
    return image;
}

// The pivot is fixed at the centre, so pos moves the middle of the text box. With stretched
// anchors sizeDelta is added to the parent's size, which is why many callers pass negative widths.
Engine::UI::Text& Label(SceneObject& parent, const std::string& name, const std::string& text, float size,
                        TextAnchor anchor, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                        Engine::Vector2 pos, Engine::Vector2 sizeDelta, Engine::Color color = kInk) {
    SceneObject& object = B::Child(parent, name);
    B::Place(object, anchorMin, anchorMax, {0.5f, 0.5f}, pos, sizeDelta);
    return B::AddText(object, text, size, anchor, color, Engine::UI::FontStyle::Bold);
}

// The icon takes 0.64 of the button's size, so a button of 150 gets an icon of 96, raised by 4
// units. A null icon still creates the Image, just without a sprite. iconOut and backOut are for
// callers that change these images later; both may be left null.
UIButton& WoodIconButton(SceneObject& parent, const std::string& objectName, const std::string& uiName,
                         SpritePtr icon, Engine::Vector2 anchor, Engine::Vector2 pos, float size,
                         Image** iconOut = nullptr, Image** backOut = nullptr) {
    SceneObject& object = B::Child(parent, objectName);
    B::Place(object, anchor, anchor, {0.5f, 0.5f}, pos, {size, size});
    auto& back = B::AddImage(object, Art::WoodButton());
    auto& button = B::AddButton(object, &back);
    NameElement(object, uiName);
    SceneObject& iconObject = B::Child(object, "Icon");
    B::Place(iconObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {size * 0.64f, size * 0.64f});
    Image& image = Simple(iconObject, std::move(icon));
    auto& ui = object.AddComponent<UIButton>();
    ui.m_button = &button;
    if (iconOut != nullptr) {
        *iconOut = &image;
    }
    if (backOut != nullptr) {
        *backOut = &back;
    }
    return ui;
}

// A row: the switch's name on the left, the sliding switch on the right.
UIToggle& SwitchRow(SceneObject& content, const std::string& field, const std::string& title) {
    // The field text names the row and also forms the element name "SettingsPanel/" + field, so it
    // must differ from row to row.
    SceneObject& row = B::Child(content, field + "Row");
    // The row gets a rect but no placement, because the vertical group of the content sets its
    // position and size; preferredHeight is what it tells that group.
    B::RectOn(row);
    row.AddComponent<Engine::UI::LayoutElement>().preferredHeight = 130.0f;
    // The box is 260 narrower than the row and its centre is moved 120 to the left, so it runs
    // from 10 to 250 short of the right edge, exactly where the 250-wide switch begins.
    Label(row, "Title", title, 50, TextAnchor::MiddleLeft, {0, 0}, {1, 1}, {-120, 0}, {-260, 0});

    SceneObject& switchObject = B::Child(row, "Switch");
    auto& area = B::Place(switchObject, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {250, 104});
    auto& groove = B::AddImage(switchObject, Groove());
    auto& toggle = switchObject.AddComponent<Engine::UI::Toggle>();
    toggle.SetTargetGraphic(&groove);
    NameElement(switchObject, "SettingsPanel/" + field);

    SceneObject& fillObject = B::Child(switchObject, "Fill");
    auto& fill = B::Place(fillObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Starts the knob in the off position, in keeping with the "Off" label: in a switch of 250 by
    // 104 it covers 6 to 125 across and 6 to 98 up, leaving the right half of the groove open.
    fill.SetOffsetMin({6, 6});
    fill.SetOffsetMax({-125, -6});
    Simple(fillObject, Knob(), Art::Palette::White, Image::Type::Sliced);
    auto& shadow = fillObject.AddComponent<Engine::UI::Shadow>();
    shadow.SetEffectColor({0, 0, 0, 0.35f});
    auto& fillText =
        Label(fillObject, "State", "Off", 38, TextAnchor::MiddleCenter, {0, 0}, {1, 1}, {0, 2}, {0, 0});

    // UIToggle gets the parts it moves and writes. m_titleText stays unset, since the row's title
    // is a fixed label that does not change with the switch.
    auto& ui = switchObject.AddComponent<UIToggle>();
    ui.m_toggle = &toggle;
    ui.m_fillAreaRect = &area;
    ui.m_fillRect = &fill;
    ui.m_fillText = &fillText;
    ui.m_toggleShadow = &shadow;
    ui.m_titleMask = "{0}";
    (void)area;
    return ui;
}

// Creates the dialog from back to front and fills in the references of SettingsPanel as the parts
// appear. The container parameter has no name because nothing is resolved from it; it is there for
// the signature that the store expects.
void BuildSettingsPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::SettingsPanel>();
    panel.m_useMenuOffset = false;
    // Higher than the 8 of IndicatorsPanel, so the dialog sorts above the map's settings button.
    panel.m_sortingOrder = 26;
    SceneObject& body = BuildDialogFrame(root, 940, 1460, "Settings");

    // Close, in the corner.
    panel.m_closeButton =
        &WoodIconButton(body, "CloseButton", "SettingsPanel/closeButton", nullptr, {1, 1}, {-24, -24}, 120);
    // The close button was made with a null icon, so this letter is its picture, raised by the
    // same 4 units as an icon would be.
    Label(panel.m_closeButton->GetObject(), "Cross", "X", 64, TextAnchor::MiddleCenter, {0, 0}, {1, 1},
          {0, 4}, {0, 0}, Art::Palette::Cream);

    SceneObject& content = B::Child(body, "Content");
    auto& contentRect = B::Place(content, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Keeps 60 free at the sides, 150 below for the version line and 170 above for the dialog's
    // heading.
    contentRect.SetOffsetMin({60, 150});
    contentRect.SetOffsetMax({-60, -170});
    auto& layout = content.AddComponent<Engine::UI::VerticalLayoutGroup>();
    layout.spacing = 14.0f;
    layout.childControlWidth = true;
    // The group sets the heights but does not stretch them, so rows keep their preferredHeight and
    // spare room stays free. The rows need 210 + 5 × 130 + 5 × 14 = 930 units.
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = false;
    panel.m_contentRect = &contentRect;

    // Sound: the mute button and the volume slider with its title.
    SceneObject& soundRow = B::Child(content, "SoundRow");
    B::RectOn(soundRow);
    soundRow.AddComponent<Engine::UI::LayoutElement>().preferredHeight = 210.0f;
    // Filled by WoodIconButton and handed to SoundButton below, which needs the icon and the
    // wooden back as its own images.
    Image* soundIcon = nullptr;
    Image* soundBack = nullptr;
    UIButton& muteButton =
        WoodIconButton(soundRow, "Mute", "SettingsPanel/muteButton", Art::ItemIcon("SoundOn"), {0, 0.5f},
                       {80, -10}, 150, &soundIcon, &soundBack);
    auto& volumeTitle = Label(soundRow, "VolumeTitle", "", 48, TextAnchor::MiddleLeft, {0, 1}, {1, 1},
                              {100, -40}, {-220, 70});
    SceneObject& sliderObject = B::Child(soundRow, "Volume");
    // Starts at 190, clear of the mute button, whose right edge is at 80 + 75 = 155, and ends 10
    // short of the row's right edge, level with the end of the title.
    auto& sliderRect = B::Place(sliderObject, {0, 0}, {1, 0}, {0, 0}, {190, 40}, {-200, 70});
    sliderRect.SetPivot({0.0f, 0.0f});
    auto& groove = B::AddImage(sliderObject, Groove());
    auto& slider = sliderObject.AddComponent<Engine::UI::Slider>();
    slider.SetTargetGraphic(&groove);
    NameElement(sliderObject, "SettingsPanel/volumeSlider");
    SceneObject& fillArea = B::Child(sliderObject, "Fill Area");
    auto& fillAreaRect = B::Fill(fillArea);
    fillAreaRect.SetOffsetMin({8, 8});
    fillAreaRect.SetOffsetMax({-8, -8});
    // Created before the fill so that it lies beneath it. It is the translucent bar that UISlider
    // receives as m_animatedFillRect, apart from the fill that the slider itself drives.
    SceneObject& trail = B::Child(fillArea, "Trail");
    auto& trailRect = B::Fill(trail);
    Simple(trail, Knob(), {1, 1, 1, 0.45f}, Image::Type::Sliced);
    SceneObject& fillObject = B::Child(fillArea, "Fill");
    auto& fillRect = B::Fill(fillObject);
    Simple(fillObject, Knob(), Art::Palette::White, Image::Type::Sliced);
    SceneObject& handleArea = B::Child(sliderObject, "Handle Slide Area");
    B::Fill(handleArea);
    SceneObject& handleObject = B::Child(handleArea, "Handle");
    // Stretched to the height of the slider plus 30, so the handle is 100 high on a slider of 70
    // and stands out 15 above and below.
    auto& handleRect = B::Place(handleObject, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {56, 30});
    Simple(handleObject, Art::WoodButton(), Art::Palette::White, Image::Type::Sliced);
    // A dark strip 6 wide, anchored to the right end of the fill as its child, so it follows the
    // fill as the volume changes.
    SceneObject& fillShadow = B::Child(fillObject, "Edge");
    B::Place(fillShadow, {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {6, 0});
    Simple(fillShadow, EArt::WhitePixel(), {0, 0, 0, 0.25f});
    slider.SetFillRect(&fillRect);
    slider.SetHandleRect(&handleRect);
    slider.SetMinValue(0.0f);
    // SettingsPanel passes the slider's value to the saved volume and to AudioController unscaled,
    // so the saved volume is itself on this scale of 0 to 10. Another maximum would change what
    // existing saves mean.
    slider.SetMaxValue(10.0f);
    slider.SetWholeNumbers(true);
    auto& uiSlider = sliderObject.AddComponent<UISlider>();
    uiSlider.m_slider = &slider;
    uiSlider.m_sliderTitle = &volumeTitle;
    uiSlider.m_fillRect = &fillRect;
    uiSlider.m_animatedFillRect = &trailRect;
    uiSlider.m_fillShadow = &fillShadow;
    // Sits on the same object as the UIButton and works with that button's images, plus the slider
    // it greys while the sound is off.
    auto& sound = muteButton.GetObject().AddComponent<SoundButton>();
    sound.m_slider = &uiSlider;
    sound.m_buttonImages = {soundBack};
    sound.m_icon = soundIcon;
    sound.m_onIcon = Art::ItemIcon("SoundOn");
    sound.m_offIcon = Art::ItemIcon("SoundOff");
    // The button's own click is the sound button's press.
    sound.m_button = muteButton.m_button.Get();
    panel.m_muteButton = &sound;
    panel.m_volumeSlider = &uiSlider;

    // The order of these calls is the order on screen, since the group stacks its children as they
    // were added.
    panel.m_fpsToggle = &SwitchRow(content, "fpsToggle", "60 frames a second");
    panel.m_hapticsToggle = &SwitchRow(content, "hapticsToggle", "Vibration");
    panel.m_bloomToggle = &SwitchRow(content, "bloomToggle", "Glow");
    panel.m_shadowsToggle = &SwitchRow(content, "shadowsToggle", "Shadows");
    panel.m_notificationsToggle = &SwitchRow(content, "notificationsToggle", "Reminders");

    // Other apps of the store (none on the desktop: the buttons stay hidden).
    SceneObject& apps = B::Child(body, "Apps");
    // With the rows stacked from the top of a body 1460 high, they end at 1460 - 170 - 930 = 360,
    // while this strip covers 200 to 350. Another row, or a taller one, would run into it.
    B::Place(apps, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {600, 150});
    for (int i = 0; i < 3; ++i) {
        SceneObject& app = B::Child(apps, "App" + std::to_string(i));
        // The centres lie at -200, 0 and 200; buttons 150 wide leave gaps of 50 and stay within
        // the strip's 600.
        B::Place(app, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {static_cast<float>(i - 1) * 200.0f, 0},
                 {150, 150});
        auto& back = B::AddImage(app, Art::WoodButton());
        auto& button = B::AddButton(app, &back);
        SceneObject& iconObject = B::Child(app, "Icon");
        B::Place(iconObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110});
        auto& icon = Simple(iconObject, nullptr);
        auto& appButton = app.AddComponent<AppButton>();
        appButton.m_appIcon = &icon;
        appButton.m_button = &button;
        // The position in this list decides the app: Show gives button i the i-th entry of its
        // shuffled list and hides the buttons left over.
        panel.m_appButtonsList.emplace_back(&appButton);
    }

    // Centred 70 above the bottom edge and 60 high, so it covers 40 to 100 and stays below both
    // the store buttons and the content.
    auto& version = Label(body, "Version", "", 34, TextAnchor::MiddleCenter, {0, 0}, {1, 0}, {0, 70},
                          {-80, 60}, {0.42f, 0.32f, 0.22f, 1.0f});
    panel.m_versionText = &version;
}

void BuildIndicatorsPanel(SceneObject& root, Engine::Container&) {
    B::Fill(root);
    auto& panel = root.AddComponent<Panels::IndicatorsPanel>();
    panel.m_useMenuOffset = false;
    panel.m_sortingOrder = 8;
    constexpr float kSize = 140.0f;
    // Measured back from the right edge that ScreenBands sets for this button, so changing kSize
    // moves the centre and keeps that edge in place.
    constexpr float kCentreX = ScreenBands::kSettingsButtonRight - kSize / 2;
    UIButton& settings = WoodIconButton(root, "SettingsButton", "IndicatorsPanel/settingsButton",
                                        Art::ItemIcon("Gear"), {0, 1}, {kCentreX, -100}, kSize);
    settings.GetObject().AddComponent<ScreenBands::BandElement>();
    auto& move = settings.GetObject().AddComponent<MoveUIAnimator>();
    // The button slides in from the left and leaves the same way. At x = -200 a width of 140 puts
    // its right edge at -130, outside the screen. The result position must equal the one given to
    // WoodIconButton, and y is the same in all three so that the move is purely horizontal.
    move.m_startPosition = {-200, -100, 0};
    move.m_resultPosition = {kCentreX, -100, 0};
    move.m_endPosition = {-200, -100, 0};
    move.m_showEasing = Engine::Tweening::Ease::OutBack;
    move.m_hideEasing = Engine::Tweening::Ease::InBack;
    panel.m_childElements = {&move};
    panel.m_settingsButton = &settings;
}

} // namespace

// The builders are local to this source, so the store is the way to reach them; this must run
// before either panel is requested. The names equal the class names of the panels.
void RegisterSettingsTemplates(Engine::Assets::AssetStore& store) {
    store.Register("SettingsPanel", {kUIPanelsLabel}, BuildSettingsPanel);
    store.Register("IndicatorsPanel", {kUIPanelsLabel}, BuildIndicatorsPanel);
}

} // namespace Tolvane::Scripts::UI
