/*
 * Arranges the screen as the state graph enters and leaves its nodes: camera placement, panels,
 * resource bar, fog and music. Control begins in BootstrapState, whose routine waits for the
 * templates, passes them to the loaders, requests the first state and applies the saved settings.
 * From there on panels and return buttons request states by name through StateController. Several
 * exits are empty or partial, so panels, fog and camera carry over into the next screen until a
 * state changes them; adding or reordering states means checking what they inherit.
 */
#include "game/frame/states/GameStates.h"

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/DebugConsoleService.h"
#include "engine/tween/TweenEngine.h"
#include "game/data/DataController.h"
#include "game/economy/notifications/NotificationController.h"
#include "game/economy/notifications/NotificationPanel.h"
#include "game/economy/resources/ResourcePanel.h"
#include "game/economy/shop/ShopPanel.h"
#include "game/frame/GameConfig.h"
#include "game/frame/StateController.h"
#include "game/frame/startup/StartupPanels.h"
#include "game/levels/complete/LevelCompletePanel.h"
#include "game/levels/info/LevelInfoPanel.h"
#include "game/levels/panels/LevelTimePanel.h"
#include "game/levels/panels/MainGamePanel.h"
#include "game/levels/play/MainGameController.h"
#include "game/map/ChapterPanel.h"
#include "game/map/MapController.h"
#include "game/map/ZoomPanel.h"
#include "game/presentation/audio/AudioController.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/environment/EnvironmentController.h"
#include "game/presentation/haptics/Haptics.h"
#include "game/ui/UIController.h"
#include "game/ui/assets/AssetDatabase.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/panels/SharedPanels.h"
#include "game/ui/settings/SettingsPanel.h"

namespace Tolvane::Scripts::States {

using Enums::CameraPlace;
using UI::Panels::MainGamePanel;
using UI::Panels::ReturnPanel;

namespace {

// The resource bar, shown when it is not, set to these counters (chest kinds untouched when none are given).
void ShowBar(Controllers::UIController& ui, const std::vector<Enums::ResourceType>& resources,
             const std::vector<Enums::ChestType>* chests = nullptr) {
    if (!ui.HasTemplate("ResourcePanel")) {
        return;
    }
    if (UI::Panels::ResourcePanel* bar = ui.ShowResourcePanel()) {
        bar->SetResourcesTypes(resources);
        // Null and an empty list differ: null leaves the chest counters of the previous screen,
        // while an empty list is passed on as the new set.
        if (chests != nullptr) {
            bar->SetChestsTypes(*chests);
        }
    }
}

// Emeralds and both chest kinds: the bar of most screens.
void ShowStandardBar(Controllers::UIController& ui) {
    static const std::vector<Enums::ChestType> chests = {Enums::ChestType::Basic, Enums::ChestType::Golden};
    ShowBar(ui, {Enums::ResourceType::Emerald}, &chests);
}

} // namespace

void BaseGameState::SetFog(bool enabled) {
    if (auto* settings = GetScene().TryService<Engine::Render::RenderSettings>()) {
        settings->fog.enabled = enabled;
    }
}

// ---- Boot -------------------------------------------------------------------

BootstrapState::BootstrapState() = default;
// Constructor and destructor are defined here because the unique_ptr member needs the complete
// AssetDatabase, which the header only forward-declares.
BootstrapState::~BootstrapState() = default;

void BootstrapState::OnStateEnter(Animator&, const StateInfo&, int) {
    StartRoutine(BootRoutine());
}

void BootstrapState::OnStateExit(Animator&, const StateInfo&, int) {}

Engine::Routine BootstrapState::BootRoutine() {
    if (auto* tweens = GetScene().TryService<Engine::Tweening::TweenEngine>()) {
        tweens->SetDefaultUnscaledTime(true);
    }
    // The templates load asynchronously and complete on a later frame.
    auto* store = GetScene().TryService<Engine::Assets::AssetStore>();
    // This throw lies outside the try block below, so it does not reach m_bootError, which holds
    // failures of the load and of the loaders.
    if (store == nullptr) {
        throw std::logic_error("BootstrapState: the scene has no asset store");
    }
    m_assetDatabase = std::make_unique<Assets::AssetDatabase>(*store);
    const Engine::Assets::AssetLoad load = m_assetDatabase->LoadAssets();
    // A named awaitable: the compiler mishandles temporaries that capture inside co_await.
    Engine::WaitUntil loaded{[&load] { return load.IsDone(); }};
    // The condition captures load by reference; that holds because load lives in the coroutine
    // frame while the routine is suspended.
    co_await loaded;
    try {
        // Rethrowing puts a failed load on the same path as an exception from a loader: one catch
        // stores and logs either.
        if (load.Failed()) {
            std::rethrow_exception(load.Error());
        }
        // Loaders run in list order and before the boot target is requested, so the panels shown
        // later can rely on what was loaded; a loader that throws keeps the later ones from
        // running.
        for (Assets::INeedAssets* loader : m_loaders) {
            loader->LoadAssets(*m_assetDatabase);
        }
    } catch (const std::exception& error) {
        // A failed load stops the boot here: no state is asked for, no setting applied.
        m_bootError = std::current_exception();
        GetScene().Service<Engine::Logger>().Write(
            Engine::LogLevel::Error, std::string("The game could not load its assets: ") + error.what());
        // BootFinished() stays false here just as it does during the load; a BootError() that is
        // not null tells the two apart.
        co_return;
    }
    if (m_beforeBootTarget) {
        m_beforeBootTarget();
    }
    // No co_await follows, so the settings and the camera placement below are applied without a
    // frame in between, and m_bootFinished turns true only after them.
    StateController->SetState(m_bootTarget);
    if (GameConfig->Debugging) {
        if (auto* console = GetScene().TryService<Engine::DebugConsoleService>()) {
            console->Start();
        }
    }
    if (GameConfig->Haptic) {
        Haptics::Init();
    }
    ApplySavedSettings();
    CameraController->SetPlacement(CameraPlace::Loading, "Default");
    m_bootFinished = true;
}

void BootstrapState::ApplySavedSettings() {
    const Controllers::Data::GameData& data = DataController->GameData();
    AudioController->SetVolume(data.ApplicationVolume);
    AudioController->EnableSound(data.SoundEnabled, false);
    GetScene().Time().SetTargetFrameRate(data.TargetFramerate);
    CameraController->EnableCameraGlow(data.BloomEnabled);
    CameraController->EnableShadows(data.ShadowsEnabled);
    // Raised last, so a listener finds volume, sound, frame rate, glow and shadows already
    // applied.
    OnSettingsApplied.Invoke();
}

void LogoState::OnStateEnter(Animator&, const StateInfo&, int) {
    UIController->ShowPanel<UI::Panels::LogoPanel>(true);
}

void LogoState::OnStateExit(Animator&, const StateInfo&, int) {
    UIController->HidePanel<UI::Panels::LogoPanel>(true);
}

void LoadingScreenState::OnStateEnter(Animator&, const StateInfo&, int) {
    UIController->ShowPanel<UI::Panels::LoadingPanel>(true);
}

void LoadingScreenState::OnStateExit(Animator&, const StateInfo&, int) {
    UIController->HidePanel<UI::Panels::LoadingPanel>(true);
}

// ---- The map ----------------------------------------------------------------

void PlayAwaitState::OnStateEnter(Animator&, const StateInfo&, int) {
    const bool fromLoading = StateController->CurrentState() == "LoadingScreenState";
    CameraController->SetPlacement(CameraPlace::Map, fromLoading ? "Linear" : "Default");
    CameraController->AllowMapDrag(true);
    if (UIController->HasTemplate("MenuPanel")) {
        UIController->ShowPanel<UI::Panels::MenuPanel>(true);
    }
    if (UIController->HasTemplate("IndicatorsPanel")) {
        UIController->ShowPanel<UI::Panels::IndicatorsPanel>(true);
    }
    if (UIController->HasTemplate("ZoomPanel")) {
        UIController->ShowPanel<UI::Panels::ZoomPanel>(true);
    }
    UIController->ShowPanel<UI::Panels::NotificationPanel>(true);
    ShowStandardBar(*UIController);
    if (Controllers::MapController* map = MapController.Get()) {
        map->ShowMapPanel();
    }
    // The exit below does not undo this, so the fog stays on in the shop or chest screens;
    // MainGameState switches it off.
    SetFog(true);
    // The map is dressed in the meadow's light, without a colour grade.
    if (EnvironmentController.Get() != nullptr) {
        EnvironmentController->SetEnvironmentPreset(Enums::BiomeType::Plains);
        EnvironmentController->EnableEffectMaterial(false);
    }
    // A save that had to be recovered or repaired is told once, on the first visit of the map.
    if (!m_toldRecovery) {
        m_toldRecovery = true;
        // The flag above is set before the notice is known, so an empty one also counts as told
        // and later visits do not ask again.
        if (const std::string notice = DataController->TakeRecoveryNotice(); !notice.empty()) {
            NotificationController->ShowNotification(notice, UI::ReadingLifetime(notice));
        }
    }
}

void PlayAwaitState::OnStateExit(Animator&, const StateInfo&, int) {
    // Takes down what belongs to the map alone; menu, indicators and resource bar stay for the
    // other menu screens, and MainGameState hides them itself.
    UIController->HidePanel<UI::Panels::ZoomPanel>(false);
    CameraController->AllowMapDrag(false);
    if (Controllers::MapController* map = MapController.Get()) {
        map->HideMapPanel();
    }
}

// ---- A level ----------------------------------------------------------------

void MainGameState::OnStateEnter(Animator&, const StateInfo&, int) {
    CameraController->SetPlacement(CameraPlace::MainGame, "Default");
    // Clears whatever the menu screens left open. SettingsPanel, ChapterPanel and LevelInfoPanel
    // are on the list because they are opened outside these states, so no exit here closes them.
    UIController->HidePanel<UI::Panels::MenuPanel>(false);
    UIController->HidePanel<UI::Panels::IndicatorsPanel>(false);
    UIController->HidePanel<UI::Panels::SettingsPanel>(false);
    UIController->HidePanel<UI::Panels::ResourcePanel>(false);
    UIController->HidePanel<UI::Panels::ZoomPanel>(false);
    UIController->HidePanel<UI::Panels::ChapterPanel>(false);
    UIController->HidePanel<UI::Panels::LevelInfoPanel>(false);
    SetFog(false);
    UIController->ShowPanel<MainGamePanel>(true);
    // FishingState shows the same ReturnPanel, so the action is set anew on each entry; otherwise
    // the button could keep the other screen's action.
    if (ReturnPanel* returnPanel = UIController->ShowPanel<ReturnPanel>(true)) {
        returnPanel->Initialize([this] { ReturnToMap(); });
    }
    m_levelTimePanel = UIController->ShowPanel<UI::Panels::LevelTimePanel>(true);
    AudioController->StopSound(Enums::SoundClass::Music, false);
}

void MainGameState::OnStateExit(Animator&, const StateInfo&, int) {
    UIController->HidePanel<ReturnPanel>(true);
    UIController->HidePanel<MainGamePanel>(true);
    UIController->HidePanel<UI::Panels::LevelTimePanel>(false);
}

void MainGameState::ReturnToMap() {
    // The routines stop first, so none of them runs on into the map screen or touches the level
    // once it is destroyed.
    MainGameController->StopLevelRoutines();
    StateController->SetState("PlayAwaitState");
    // The exit of this state leaves the level standing, so the way back to the map has to clear it
    // here.
    MainGameController->DestroyLevelImmediately();
}

void LevelCompleteState::OnStateEnter(Animator&, const StateInfo&, int) {
    UIController->HidePanel<MainGamePanel>(true);
    ShowStandardBar(*UIController);
    if (UIController->HasTemplate("LevelCompletePanel")) {
        UIController->ShowPanel<UI::Panels::LevelCompletePanel>(true);
    }
}

void LevelCompleteState::OnStateExit(Animator&, const StateInfo&, int) {
    UIController->HidePanel<UI::Panels::LevelCompletePanel>(false);
    // The next level's build replaces this one; any other way out clears it at once.
    if (StateController->NextState() != "MainGameState") {
        MainGameController->DestroyLevelImmediately();
    }
}

// ---- Chests and album ---------------------------------------------------------

void ChestOpeningState::OnStateEnter(Animator&, const StateInfo&, int) {
    if (UIController->HasTemplate("MenuPanel")) {
        UIController->ShowPanel<UI::Panels::MenuPanel>(true);
    }
    CameraController->SetPlacement(CameraPlace::ChestOpening, "Default");
    ChooseOwnedChest();
    ShowStandardBar(*UIController);
}

void ChestOpeningState::OnStateExit(Animator&, const StateInfo&, int) {}

// Keeps the current chest type if the player owns one of it, else takes the type of the first
// stocked slot. With Basic current and counted 0, an empty Basic slot is passed over and a Golden
// slot holding 2 makes Golden current. With every slot empty nothing changes. The choice is
// written straight into the game data, through the reference.
void ChestOpeningState::ChooseOwnedChest() {
    Controllers::Data::GameData& data = DataController->GameData();
    for (const auto& slot : data.ChestsSlots) {
        if (slot.Count > 0) {
            if (DataController->GetChestCount(data.CurrentChestType) <= 0) {
                data.CurrentChestType = slot.ChestType;
            }
            return;
        }
    }
}

void BlockPreviewState::OnStateEnter(Animator&, const StateInfo&, int) {
    StateController->ResetCurrentState();
}

void BlockPreviewState::OnStateExit(Animator&, const StateInfo&, int) {}

void CollectionViewState::OnStateEnter(Animator&, const StateInfo&, int) {
    CameraController->SetPlacement(CameraPlace::MainGame, "Default");
    ShowStandardBar(*UIController);
}

void CollectionViewState::OnStateExit(Animator&, const StateInfo&, int) {}

void ShopState::OnStateEnter(Animator&, const StateInfo&, int) {
    CameraController->SetPlacement(CameraPlace::MainGame, "Default");
    if (UIController->HasTemplate("ShopPanel")) {
        UIController->ShowPanel<UI::Panels::ShopPanel>(false);
    }
    ShowStandardBar(*UIController);
}

void ShopState::OnStateExit(Animator&, const StateInfo&, int) {
    UIController->HidePanel<UI::Panels::ShopPanel>(false);
}

void GamesState::OnStateEnter(Animator&, const StateInfo&, int) {
    ShowBar(*UIController,
            {Enums::ResourceType::Worms, Enums::ResourceType::Seeds, Enums::ResourceType::Emerald});
}

void GamesState::OnStateExit(Animator&, const StateInfo&, int) {}

// ---- Fishing ------------------------------------------------------------------

void FishingState::OnStateEnter(Animator&, const StateInfo&, int) {
    CameraController->SetPlacement(CameraPlace::Fishing, "Default");
    UIController->HidePanel<UI::Panels::MenuPanel>(false);
    ShowBar(*UIController, {Enums::ResourceType::Worms, Enums::ResourceType::Emerald});
    if (ReturnPanel* returnPanel = UIController->ShowPanel<ReturnPanel>(true)) {
        returnPanel->Initialize([this] { ReturnToGames(); });
    }
}

// The return panel stays up, because the step to FishingBobberState also passes through this exit;
// ReturnToGames hides it instead.
void FishingState::OnStateExit(Animator&, const StateInfo&, int) {}

void FishingState::ReturnToGames() {
    StateController->SetState("GamesState");
    UIController->HidePanel<ReturnPanel>(true);
}

// Nothing to arrange: camera, bar and return panel carry over from the state before.
void FishingBobberState::OnStateEnter(Animator&, const StateInfo&, int) {}

void FishingBobberState::OnStateExit(Animator&, const StateInfo&, int) {}

void FishingBarState::OnStateEnter(Animator&, const StateInfo&, int) {
    // Neither FishingBobberState nor BobberPullState sets a placement, so the camera stays at the
    // float when the cycle goes back to them.
    CameraController->SetPlacement(CameraPlace::FishingFloat, "EaseInOut");
}

void FishingBarState::OnStateExit(Animator&, const StateInfo&, int) {}

void BobberPullState::OnStateEnter(Animator&, const StateInfo&, int) {}

void BobberPullState::OnStateExit(Animator&, const StateInfo&, int) {}

} // namespace Tolvane::Scripts::States
