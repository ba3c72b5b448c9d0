// The settings dialog over the map, the map's settings button (IndicatorsPanel), and the share reward's
// table.
#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/di/Inject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/ConfigAsset.h"
#include "game/frame/Enums.h"
#include "game/ui/UIPanel.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvane::Scripts::Configs {
class BuildInfoConfig;
class StoreAppsConfig;

// What a shared record screenshot is called and says, and what sharing pays.
class ShareConfig : public ConfigAsset {
    TOLVANE_BINDABLE(ShareConfig)
public:
    std::string m_fileName = "record.png";
    std::string m_shareSubject;
    std::string m_shareLink;
    Enums::ResourceType m_resourceType = Enums::ResourceType::Emerald;
    int m_resourceCount = 3;
    std::vector<std::string> m_stringsList;

    const std::string& FileName() const { return m_fileName; }
    const std::string& ShareSubject() const { return m_shareSubject; }
    const std::string& ShareLink() const { return m_shareLink; }
    Enums::ResourceType ResourceType() const { return m_resourceType; }
    int ResourceCount() const { return m_resourceCount; }
    // One of the texts, uniformly at random.
    const std::string& ShareString(Engine::Random& random) const;
};

// Reads {"FileName": "...", "ShareSubject": "...", "ShareLink": "...", "ResourceType": "Emerald",
// "ResourceCount": 3, "Strings": ["...", ...]}; errors name the file, the field and the reason.
std::unique_ptr<ShareConfig> ParseShareConfig(std::string_view json, const std::string& file);
std::unique_ptr<ShareConfig> LoadShareConfig();

} // namespace Tolvane::Scripts::Configs

namespace Tolvane::Scripts::UI {

class UIButton;
class AppButton;
class SoundButton;
class UISlider;
class UIToggle;

namespace Panels {

class SettingsPanel : public UIPanel, public IHasBackPanel {
public:
    // {0} version, {1} commit hash, {2} build date, {3} build time.
    std::string m_gameVersionString = "Tolvane v{0} · {1} · {2} {3}";
    Engine::ObjectRef<Engine::UI::Text> m_versionText;
    Engine::ObjectRef<UIButton> m_closeButton;
    Engine::ObjectRef<Engine::UI::RectTransform> m_contentRect;
    std::vector<Engine::ObjectRef<AppButton>> m_appButtonsList;
    Engine::ObjectRef<SoundButton> m_muteButton;
    Engine::ObjectRef<UISlider> m_volumeSlider;
    Engine::ObjectRef<UIToggle> m_fpsToggle;
    Engine::ObjectRef<UIToggle> m_hapticsToggle;
    Engine::ObjectRef<UIToggle> m_bloomToggle;
    Engine::ObjectRef<UIToggle> m_shadowsToggle;
    Engine::ObjectRef<UIToggle> m_notificationsToggle;
    Engine::Inject<Configs::StoreAppsConfig> m_storeAppsConfig{this};
    Engine::Inject<Configs::BuildInfoConfig> BuildInfoConfig{this};

    bool IsMultiple() const override { return false; }
    void Show(Callback callback, float showDelay) override;
    void Hide(Callback callback, float hideDelay) override;

    BackPanel* GetBackPanel() const override { return m_backPanel; }
    void SetBackPanel(BackPanel* backPanel) override { m_backPanel = backPanel; }
    void HidePanel() override;

private:
    void SetControls();
    void Subscribe();
    BackPanel* m_backPanel = nullptr;
    bool m_hiding = false;
};

// The map's corner buttons: the settings button opens the settings dialog, or closes it when it is open.
class IndicatorsPanel : public UIPanel {
public:
    Engine::ObjectRef<UIButton> m_settingsButton;

    bool IsMultiple() const override { return false; }
    void Show(Callback callback, float showDelay) override;
    void ToggleSettings();
};

} // namespace Panels
} // namespace Tolvane::Scripts::UI
