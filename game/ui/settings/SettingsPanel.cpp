/*
 * Runs the settings dialog and the map button that toggles it, and reads the table behind
 * ShareConfig. Show prepares the dialog in a fixed order: ways to close, store buttons, version
 * text, map drag and audio snapshot, then SetControls fills the controls and Subscribe connects
 * them. After that a change in a control goes to DataController, to the audio, camera or haptics
 * controller, or to several of them. The close button, the back panel and ToggleSettings close
 * through HidePanel, where m_hiding lets just the first call reach UIController. Hide reverses the
 * audio and map-drag changes made by Show.
 */
#include "game/ui/settings/SettingsPanel.h"

#include "engine/core/Scene.h"
#include "engine/ui/Layout.h"
#include "game/data/DataController.h"
#include "game/economy/notifications/TableReading.h"
#include "game/economy/resources/ResourceInfoConfig.h"
#include "game/frame/StateController.h"
#include "game/frame/startup/StartupPanels.h"
#include "game/presentation/audio/AudioController.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/haptics/HapticsController.h"
#include "game/ui/RectTransformExtensions.h"
#include "game/ui/UIController.h"
#include "game/ui/menu/Buttons.h"
#include "game/ui/panels/SharedPanels.h"
#include "game/ui/settings/SettingsControls.h"
#include "game/ui/settings/ShippedSettingsTables.h"

#include <algorithm>

namespace Tolvane::Scripts::Configs {

// The result refers either to an element of m_stringsList or to the static empty string, so it
// stays valid only while the config lives and its list is unchanged. The static exists because an
// empty list has no element to refer to.
const std::string& ShareConfig::ShareString(Engine::Random& random) const {
    static const std::string none;
    if (m_stringsList.empty()) {
        return none;
    }
    return m_stringsList[static_cast<std::size_t>(random.Range(0, static_cast<int>(m_stringsList.size())))];
}

// Fills a fresh config inside the ReadTable callback, checking each value as it is read, so the
// first bad field throws and the fields after it are not read.
std::unique_ptr<ShareConfig> ParseShareConfig(std::string_view json, const std::string& file) {
    auto config = std::make_unique<ShareConfig>();
    Tables::ReadTable(file, json, [&](const Engine::Json& root) {
        Engine::RequireObject(root, "");
        config->m_fileName = Tables::ReadText(root, "FileName", "");
        // The name must stay a single path component, so both kinds of slash and a double dot are
        // refused: "shots/record.png" fails, and so does "record..png", although it holds no
        // slash.
        if (config->m_fileName.find_first_of("/\\") != std::string::npos ||
            config->m_fileName.find("..") != std::string::npos) {
            throw Engine::JsonFormatError("FileName: must be a plain file name");
        }
        config->m_shareSubject = Tables::ReadText(root, "ShareSubject", "");
        config->m_shareLink = Tables::ReadText(root, "ShareLink", "");
        config->m_resourceType = Tables::ReadEnum<Enums::ResourceType>(root, "ResourceType", "");
        config->m_resourceCount =
            Engine::ReadInt32(Engine::Member(root, "ResourceCount", ""), "ResourceCount");
        // Zero passes, so a table may offer no reward for sharing; -1 is refused.
        if (config->m_resourceCount < 0) {
            throw Engine::JsonFormatError("ResourceCount: must not be negative");
        }
        config->m_stringsList = Tables::ReadTexts(root, "Strings", "");
        // With this check a parsed config always has a text to pick, and the empty fallback in
        // ShareString serves configs that were not filled from a table.
        if (config->m_stringsList.empty()) {
            throw Engine::JsonFormatError("Strings: needs at least one text");
        }
    });
    return config;
}

std::unique_ptr<ShareConfig> LoadShareConfig() {
    return ParseShareConfig(Shipped::kShareConfigJson, Shipped::kShareConfigFile);
}

} // namespace Tolvane::Scripts::Configs

namespace Tolvane::Scripts::UI::Panels {

void SettingsPanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    if (UIButton* close = m_closeButton.Get()) {
        close->AddListener([this] { HidePanel(); });
    }
    if (m_backPanel != nullptr) {
        m_backPanel->OnClick.Subscribe(this, [this] { HidePanel(); });
    }
    // Other apps of the store: three of those available, at random; buttons without one stay hidden.
    std::vector<const Configs::StoreApp*> apps;
    // Without a config the list stays empty and the loop over the buttons below hides them all.
    // The pointers refer into StoreAppList and are used only within this call.
    if (m_storeAppsConfig.Get() != nullptr) {
        for (const Configs::StoreApp& app : m_storeAppsConfig->StoreAppList) {
            if (app.Available) {
                apps.push_back(&app);
            }
        }
    }
    Engine::Random& random = GetScene().SharedRandom();
    // Fisher-Yates shuffle, working from the back: with four apps, i runs 4, 3, 2 and swaps the
    // last open slot with one of the first i entries. Range must leave out its upper bound, or i
    // would index past the open part.
    for (std::size_t i = apps.size(); i > 1; --i) {
        std::swap(apps[i - 1], apps[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
    }
    for (std::size_t i = 0; i < m_appButtonsList.size(); ++i) {
        if (AppButton* button = m_appButtonsList[i].Get()) {
            if (i < apps.size()) {
                button->SetApp(*apps[i]);
            } else {
                button->GetObject().SetActive(false);
            }
        }
    }
    if (Engine::UI::Text* version = m_versionText.Get();
        version != nullptr && BuildInfoConfig.Get() != nullptr) {
        // The order of the values is the contract with m_gameVersionString: they fill {0} to {3}
        // by position, so both must change together.
        const Configs::BuildInfoConfig& build = *BuildInfoConfig;
        version->SetText(FormatMask(m_gameVersionString, {build.Version, build.CommitHash,
                                                          build.BuildDateString, build.BuildTimeString}));
    }
    if (CameraController.Get() != nullptr) {
        CameraController->AllowMapDrag(false);
    }
    if (AudioController.Get() != nullptr) {
        AudioController->SetSnapshot(Enums::SnapshotType::Midpass, 0.2f);
    }
    if (Engine::UI::RectTransform* content = m_contentRect.Get()) {
        Utils::RectTransformExtensions::RebuildLayout(*content, *this);
    }
    // The controls get their values before the panel listens to them, so filling them cannot run
    // the handlers that write settings back.
    SetControls();
    Subscribe();
}

void SettingsPanel::SetControls() {
    // From the saved data, raising nothing: opening the dialog changes and saves nothing.
    const Controllers::Data::GameData& data = DataController->GameData();
    if (UISlider* slider = m_volumeSlider.Get()) {
        slider->SetValue(data.ApplicationVolume);
    }
    if (SoundButton* mute = m_muteButton.Get()) {
        mute->SetValue(data.SoundEnabled);
    }
    // The rate the game runs at, whatever the save says.
    if (UIToggle* fps = m_fpsToggle.Get()) {
        // Any rate other than 60 shows as off, so 30 and 45 look the same here.
        fps->ImmediateSwitchOn(Time().TargetFrameRate() == 60);
    }
    if (UIToggle* haptics = m_hapticsToggle.Get()) {
        haptics->ImmediateSwitchOn(data.HapticEnabled);
    }
    if (UIToggle* bloom = m_bloomToggle.Get()) {
        bloom->ImmediateSwitchOn(data.BloomEnabled);
    }
    if (UIToggle* shadows = m_shadowsToggle.Get()) {
        shadows->ImmediateSwitchOn(data.ShadowsEnabled);
    }
    if (UIToggle* notifications = m_notificationsToggle.Get()) {
        notifications->ImmediateSwitchOn(data.NotificationsEnabled);
    }
}

// Connects the controls that exist; a template may leave some unset. The switches pass no value
// with their event, so the haptics, glow, shadow and reminder handlers flip the saved value
// instead. This matches the picture because SetControls has just set each switch from that same
// saved value.
void SettingsPanel::Subscribe() {
    if (SoundButton* mute = m_muteButton.Get()) {
        mute->OnValueChanged.Subscribe(this,
                                       [this](bool value) { AudioController->EnableSound(value, true); });
    }
    if (UISlider* slider = m_volumeSlider.Get()) {
        // The slider moves in whole steps, so this runs once per step of a drag.
        slider->OnValueChanged.Subscribe(this, [this](float value) {
            AudioController->Play(Enums::SoundClass::SliderPluck, Enums::SoundType::UI, {}, 1.0f, false, 0.0f,
                                  10.0f, true);
            DataController->SetApplicationVolume(value);
            AudioController->SetVolume(value);
        });
    }
    if (UIToggle* fps = m_fpsToggle.Get()) {
        // The switch shows the rate the game runs at, so a press flips that rate:
        // an odd saved rate (shown off) goes to 60, matching the switch.
        fps->OnValueChanged.Subscribe(
            this, [this] { DataController->SetFramerate(Time().TargetFrameRate() == 60 ? 30 : 60); });
    }
    if (UIToggle* haptics = m_hapticsToggle.Get()) {
        haptics->OnValueChanged.Subscribe(this, [this] {
            DataController->EnableHaptic(!DataController->GameData().HapticEnabled);
            // Read again after the flip, so the sample vibration plays when haptics were just
            // turned on and stays silent when they were turned off.
            if (DataController->GameData().HapticEnabled && HapticsController.Get() != nullptr) {
                HapticsController->PlacementVibrate(Enums::HapticEvent::Default);
            }
        });
    }
    if (UIToggle* bloom = m_bloomToggle.Get()) {
        bloom->OnValueChanged.Subscribe(this, [this] {
            // The new value is worked out once, before either call, so the camera and the saved
            // data get the same one even though EnableBloom concerns the field it is read from.
            const bool value = !DataController->GameData().BloomEnabled;
            CameraController->EnableCameraGlow(value);
            DataController->EnableBloom(value);
        });
    }
    if (UIToggle* shadows = m_shadowsToggle.Get()) {
        shadows->OnValueChanged.Subscribe(this, [this] {
            const bool value = !DataController->GameData().ShadowsEnabled;
            CameraController->EnableShadows(value);
            DataController->EnableShadows(value);
        });
    }
    if (UIToggle* notifications = m_notificationsToggle.Get()) {
        notifications->OnValueChanged.Subscribe(this, [this] {
            DataController->EnableNotifications(!DataController->GameData().NotificationsEnabled);
        });
    }
}

void SettingsPanel::Hide(Callback callback, float hideDelay) {
    UIPanel::Hide(std::move(callback), hideDelay);
    if (AudioController.Get() != nullptr) {
        AudioController->SetSnapshot(Enums::SnapshotType::Unmuted, 0.2f);
    }
    if (CameraController.Get() != nullptr) {
        // Dragging returns only if the game is in PlayAwaitState at this moment. In another state,
        // or with no StateController, the map stays locked after the dialog closes.
        CameraController->AllowMapDrag(StateController.Get() != nullptr &&
                                       StateController->CurrentState() == "PlayAwaitState");
    }
}

void SettingsPanel::HidePanel() {
    if (m_hiding) {
        return;
    }
    // Set before UIController is called, so a second press on the close button or back panel
    // during the hiding has no effect. Nothing here clears it again, so one panel instance closes
    // once.
    m_hiding = true;
    if (m_backPanel != nullptr) {
        m_backPanel->OnClick.Unsubscribe(this);
    }
    UIController->HidePanel(*this, true);
}

void IndicatorsPanel::Show(Callback callback, float showDelay) {
    UIPanel::Show(std::move(callback), showDelay);
    if (UIButton* settings = m_settingsButton.Get()) {
        settings->AddListener([this] { ToggleSettings(); });
    }
}

void IndicatorsPanel::ToggleSettings() {
    // A press while the dialog is still hiding, if GetPanel still finds it, ends at the m_hiding
    // guard in HidePanel and opens no second dialog.
    if (SettingsPanel* open = UIController->GetPanel<SettingsPanel>()) {
        open->HidePanel();
        return;
    }
    UIController->ShowPanel<SettingsPanel>(true);
}

} // namespace Tolvane::Scripts::UI::Panels
