#include "game/main/GameRuntime.h"

#include "content/audio/GameMixer.h"
#include "content/audio/SoundBank.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/TouchInput.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/Clock.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/ShareService.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UISystem.h"
#include "game/chests/ChestsConfig.h"
#include "game/data/DataController.h"
#include "game/data/GameDataRules.h"
#include "game/economy/connection/ConnectionController.h"
#include "game/economy/connection/ConnectionSettings.h"
#include "game/economy/notifications/NotificationController.h"
#include "game/economy/notifications/NotificationTemplates.h"
#include "game/economy/notifications/NotificationsConfig.h"
#include "game/economy/notifications/PopUpConfig.h"
#include "game/economy/notifications/PushNotificationsController.h"
#include "game/economy/resources/ResourceController.h"
#include "game/economy/resources/ResourceInfoConfig.h"
#include "game/economy/resources/ResourceTemplates.h"
#include "game/economy/shop/RewardsConfig.h"
#include "game/economy/shop/ShopTemplates.h"
#include "game/frame/GameConfig.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/frame/StateController.h"
#include "game/frame/UtilityConfig.h"
#include "game/frame/startup/StartupPanelTemplates.h"
#include "game/frame/startup/StartupPanels.h"
#include "game/frame/states/GameStates.h"
#include "game/frame/states/StateGraph.h"
#include "game/grid/GridObjectTemplates.h"
#include "game/grid/Mechanisms.h"
#include "game/grid/PlacementGridController.h"
#include "game/input/InputController.h"
#include "game/levels/catalog/LevelsConfig.h"
#include "game/levels/complete/LevelCompleteTemplates.h"
#include "game/levels/decoration/Decorations.h"
#include "game/levels/decoration/DecorationsConfig.h"
#include "game/levels/format/Catalogue.h"
#include "game/levels/info/LevelInfoTemplates.h"
#include "game/levels/info/LevelInfoWidgets.h"
#include "game/levels/panels/LevelPanelTemplates.h"
#include "game/levels/panels/LevelTimePanel.h"
#include "game/levels/panels/MainGamePanel.h"
#include "game/levels/play/LevelBuilder.h"
#include "game/levels/play/MainGameController.h"
#include "game/levels/play/SwipeRotateHandler.h"
#include "game/main/BackAction.h"
#include "game/map/CharacterView.h"
#include "game/map/Landmark.h"
#include "game/map/MapController.h"
#include "game/map/MapPointsConfig.h"
#include "game/map/MapTemplates.h"
#include "game/presentation/audio/AudioController.h"
#include "game/presentation/audio/AudioDatabase.h"
#include "game/presentation/audio/AudioSetup.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/CameraPlacements.h"
#include "game/presentation/camera/IngameObjectsController.h"
#include "game/presentation/environment/EnvironmentController.h"
#include "game/presentation/grid/GridPresenter.h"
#include "game/presentation/haptics/HapticsConfig.h"
#include "game/presentation/haptics/HapticsController.h"
#include "game/presentation/looks/GridLooks.h"
#include "game/presentation/particles/ParticlesController.h"
#include "game/ui/UIController.h"
#include "game/ui/UISetup.h"
#include "game/ui/assets/AssetDatabase.h"
#include "game/ui/menu/Buttons.h"
#include "game/ui/menu/MenuConfig.h"
#include "game/ui/menu/MenuController.h"
#include "game/ui/menu/MenuTemplates.h"
#include "game/ui/settings/SettingsPanel.h"
#include "game/ui/settings/SettingsTemplates.h"
#include "game/ui/templates/SharedPanelTemplates.h"

namespace Tolvane::Scripts::Main {

using namespace Tolvane::Scripts;

GameRuntime::GameRuntime(GameOptions options)
    : m_options(std::move(options)), m_scene(std::make_unique<Engine::Scene>()) {
    m_back = std::make_unique<BackAction>(*this);
    m_logger = &m_scene->AddService(std::make_unique<Engine::Logger>());
    m_scene->AddService(std::make_unique<Engine::TouchInput>());
    if (m_options.fixedClockTicks) {
        m_scene->AddService<Engine::Clock>(
            std::make_unique<Engine::FakeClock>(Engine::DateTime{*m_options.fixedClockTicks}));
    } else {
        m_scene->AddService<Engine::Clock>(std::make_unique<Engine::SystemClock>());
    }
    // Reminders scheduled while the game runs go off in it (and in the log).
    Engine::DesktopLocalNotifications::Install(*m_scene);
    auto& tweens = Engine::Tweening::InstallTweenEngine(*m_scene);
    // The boot flow runs tweens on real time unless a tween asks otherwise.
    tweens.SetDefaultUnscaledTime(true);
    m_container = std::make_unique<Engine::Container>(*m_scene);
    Engine::UI::UISystem::Install(*m_scene, {540.0f, 960.0f});
    m_assetStore = &Engine::Assets::AssetStore::Install(*m_scene, *m_container);
    UI::RegisterSharedPanelTemplates(*m_assetStore);
    UI::RegisterLevelPanelTemplates(*m_assetStore);
    UI::RegisterStartupPanelTemplates(*m_assetStore);
    // The scene's light, sky, fog, shadow and glow settings, which states and the view share.
    m_scene->AddService(std::make_unique<Engine::Render::RenderSettings>());
    // Pictures of the screen for the game (the record screenshot): the view answers after drawing,
    // and a request nobody answered within a frame fails rather than waits.
    auto& capture = m_scene->AddService(std::make_unique<Engine::Render::ScreenCapture>());
    m_scene->AddStageHook(Engine::FrameStage::EndOfFrame, [&capture] { capture.EndFrame(); });
    Controllers::RegisterParticleTemplates(*m_assetStore);
    m_installer = &m_scene->CreateObject("SceneContext").AddComponent<GameInstaller>();

    // Controllers, in the order they are registered.
    AddController<Controllers::LogController>("LogController");
    auto& data = AddController<Controllers::Data::DataController>("DataController");
    if (!m_options.dataDir.empty()) {
        data.SetPersistentDataFolder(m_options.dataDir);
    }
    m_audioController = &AddController<Controllers::AudioController>("AudioController");
    SetUpCameras(AddController<Controllers::CameraController>("CameraController"));
    AddController<Controllers::IngameObjectsController>("IngameObjectsController");
    AddController<Controllers::EnvironmentController>("EnvironmentController");
    AddController<Controllers::InputController>("InputController");
    auto& haptics = AddController<Controllers::HapticsController>("HapticsController");
    AddController<Controllers::PlacementGridController>("PlacementGridController");
    AddController<Controllers::ParticlesController>("ParticlesController");
    AddController<Controllers::GridPresenter>("GridPresenter");
    AddController<Controllers::MainGameController>("MainGameController");
    m_uiController = &AddController<Controllers::UIController>("UIController");
    m_connectionController = &AddController<Controllers::ConnectionController>("ConnectionController");
    if (m_options.stateMachine) {
        m_stateController = &AddController<Controllers::StateController>("StateController");
        m_bootstrap = &States::CreateStateMachine(*m_scene, *m_stateController);
    }
    AddController<Controllers::NotificationController>("NotificationController");
    AddController<Controllers::PushNotificationsController>("PushNotificationsController");
    AddController<Controllers::ResourceController>("ResourceController");
    AddController<Controllers::MenuController>("MenuController");
    AddController<Controllers::MapController>("MapController");

    // Config assets.
    AddConfig(std::make_unique<Configs::GameConfig>()).Debugging = m_options.debugging;
    AddConfig(Configs::BuildInfoConfig::FromBuild());
    m_utilityConfig = &AddConfig(std::make_unique<Configs::UtilityConfig>());
    m_levelsConfig = &AddConfig(std::make_unique<Configs::LevelsConfig>());
    AddConfig(Configs::LoadPopUpConfig());
    AddConfig(Configs::LoadNotificationsConfig());
    UI::RegisterNotificationTemplates(*m_assetStore, *m_utilityConfig);
    AddConfig(Configs::LoadChestsConfig());
    AddConfig(Configs::LoadRarityColorsConfig());
    AddConfig(Configs::LoadResourceInfoConfig());
    UI::RegisterResourceTemplates(*m_assetStore, *m_utilityConfig);
    auto menuTables = Configs::LoadMenuConfig();
    AddConfig(std::move(menuTables.Menu));
    AddConfig(std::move(menuTables.Palette));
    UI::RegisterMenuTemplates(*m_assetStore);
    AddConfig(Configs::LoadRewardsConfig());
    UI::RegisterShopTemplates(*m_assetStore);
    // No store on the desktop: no other apps to offer.
    AddConfig(std::make_unique<Configs::StoreAppsConfig>());
    AddConfig(Configs::LoadShareConfig());
    UI::RegisterSettingsTemplates(*m_assetStore);
    AddConfig(Configs::MapPointsConfig::Authored());
    AddConfig(Configs::CharacterSkinsConfig::Authored());
    AddConfig(Configs::LoadGameStartStringsConfig());
    UI::RegisterMapTemplates(*m_assetStore, *m_utilityConfig);
    UI::RegisterLevelInfoTemplates(*m_assetStore, *m_utilityConfig);
    UI::RegisterLevelCompleteTemplates(*m_assetStore, *m_utilityConfig);
    AddConfig(Configs::MakeEnvironmentConfig());
    AddConfig(Configs::MakeSceneLightConfig());
    AddConfig(Configs::MakeBiomeEffectsConfig());
    haptics.m_hapticsConfig = &AddConfig(std::make_unique<Configs::HapticsConfig>());
    Levels::FillDecorations(AddConfig(std::make_unique<Configs::DecorationsConfig>()));
    GridObjects::InstallGridTemplates(*m_utilityConfig);
    if (m_options.looks) {
        m_looks = std::make_unique<Presentation::GridLooks>();
        // The elevator's pull-up platform is made at run time; dress it as it is built.
        auto pullup = m_utilityConfig->PullupObject;
        m_utilityConfig->PullupObject = [this, pullup](Engine::SceneObject& root,
                                                       Engine::Container& container) {
            pullup(root, container);
            m_looks->Dress(root, "PullupObject");
        };
    }
    m_utilityConfig->SwipeRotateHandler = &SwipeRotateHandler::Build;
    SetUpAudio();
}

void GameRuntime::StartMusic() {
    // Looping, so it stays until stopped; the same call the loading screen makes.
    m_audioController->Play(Enums::SoundClass::Music, Enums::SoundType::Music, {}, 1.0f, true, 0.0f, 10.0f,
                            true);
}

void GameRuntime::StartSoundGeneration() {
    if (m_soundBank) {
        m_soundBank->StartGenerating();
    }
}

void GameRuntime::DressObject(Engine::SceneObject& objectRoot, std::string_view kind) {
    if (m_looks) {
        m_looks->Dress(objectRoot, kind);
    }
}

void GameRuntime::CheckLevelExists(int chapter, int level) const {
    const auto& chapters = m_levelsConfig->GameChaptersList;
    if (chapter < 0 || chapter >= static_cast<int>(chapters.size()) || level < 0 ||
        level >= static_cast<int>(chapters[static_cast<size_t>(chapter)].GameLevelsList.size())) {
        throw std::out_of_range("there is no level " + std::to_string(chapter) + ":" + std::to_string(level) +
                                " in the catalogue");
    }
}

void GameRuntime::StartLevel(int chapter, int level) {
    CheckLevelExists(chapter, level);
    auto& controller = Controller<Controllers::MainGameController>();
    // The level screen's panels read the attempt's numbers when they are made.
    controller.SetLevelNumbers(chapter, level);
    if (m_stateController != nullptr) {
        // The state shows the level's panels as it is entered.
        controller.InstantiateLevel(chapter, level);
        m_stateController->ResetCurrentState();
        m_stateController->SetState("MainGameState");
        return;
    }
    ShowLevelPanels();
    controller.InstantiateLevel(chapter, level);
}

void GameRuntime::BootIntoLevel(int chapter, int level) {
    CheckLevelExists(chapter, level);
    if (m_bootstrap == nullptr) {
        throw std::logic_error("GameRuntime::BootIntoLevel needs the state machine");
    }
    m_bootstrap->m_bootTarget = "MainGameState";
    m_bootstrap->m_beforeBootTarget = [this, chapter, level] {
        auto& controller = Controller<Controllers::MainGameController>();
        controller.SetLevelNumbers(chapter, level);
        controller.InstantiateLevel(chapter, level);
    };
}

bool GameRuntime::BootFinished() const {
    if (m_bootstrap == nullptr) {
        return true;
    }
    if (m_bootstrap->BootError()) {
        std::rethrow_exception(m_bootstrap->BootError());
    }
    return m_bootstrap->BootFinished();
}

void GameRuntime::LoadCatalogue() {
    const auto catalogue = Levels::ReadCatalogueFile(m_options.contentDir / "levels" / "catalogue.json");
    Levels::FillLevelsConfig(
        *m_levelsConfig, catalogue,
        [this](Engine::SceneObject& root, std::string_view kind) { DressObject(root, kind); });
    Economy::ApplyConnectionSettings(
        Economy::ReadConnectionSettings(m_options.contentDir / "connection.json"), *m_connectionController);
}

// The real camera and one virtual camera per camera place, as authored in
// the camera rig (poses, lenses, blends and layer sets).
void GameRuntime::SetUpCameras(Controllers::CameraController& cameras) {
    Camera::BuildCameraRig(*m_scene, cameras);
}

void GameRuntime::SetUpAudio() {
    auto& single = AddConfig(std::make_unique<Audio::AudioDatabase>());
    auto& groups = AddConfig(std::make_unique<Audio::GroupAudioDatabase>());
    Engine::Audio::AudioSystemOptions audioOptions;
    audioOptions.useSoundCard = m_options.sound && m_options.soundCard;
    audioOptions.captureWavPath = m_options.sound ? m_options.audioOut : std::string();
    m_audio = std::make_unique<Engine::Audio::AudioSystem>(audioOptions);
    Content::Audio::BuildGameMixer(m_audio->GetMixer());
    if (m_options.sound) {
        // Every sound is named now and made later: in the background once the
        // first frame is up, or when it is first played, whichever comes first.
        Content::Audio::SoundBankOptions bankOptions;
        if (!m_options.soundCacheDir.empty()) {
            bankOptions.cacheFolder = m_options.soundCacheDir / "sounds";
        }
        m_soundBank =
            std::make_unique<Content::Audio::SoundBank>(Content::Audio::SoundBank::Prepare(bankOptions));
        Audio::FillAudioDatabases(*m_soundBank, single, groups);
    }
    m_utilityConfig->AudioEntity = Audio::AudioEntityTemplate(m_audio->GetMixer());
    Audio::SetUpAudioController(*m_audioController, m_audio->GetMixer(), single);
    // The mixer renders each frame's worth of sound after the frame is drawn.
    m_scene->AddStageHook(Engine::FrameStage::EndOfFrame,
                          [this] { m_audio->Update(m_scene->Time().UnscaledDeltaTime()); });
}

GameRuntime::~GameRuntime() {
    // Objects go first (their OnDestroy hooks may still read controllers and configs),
    // then the sound, whose voices the audio entities held.
    m_scene.reset();
    m_configs.clear();
    m_audio.reset();
    m_soundBank.reset();
    m_looks.reset();
}

template <class T> T& GameRuntime::AddController(const std::string& name) {
    T& controller = m_scene->CreateObject(name).AddComponent<T>();
    m_installer->m_controllersList.push_back(&controller);
    return controller;
}

template <class T> T& GameRuntime::AddConfig(std::unique_ptr<T> config) {
    T& ref = *config;
    m_installer->m_configsList.push_back(config.get());
    m_configs.push_back(std::move(config));
    return ref;
}

void GameRuntime::Boot() {
    m_installer->InstallBindings(*m_container);
    // Before the scene is injected, so that the map controller finds the landmarks as it starts.
    if (m_options.stateMachine) {
        BuildMap();
    }
    m_container->InjectScene();
    // Sharing on the desktop saves a copy in the pictures folder (the data folder when there is none).
    if (m_scene->TryService<Engine::ShareService>() == nullptr) {
        m_scene->AddService<Engine::ShareService>(std::make_unique<Engine::DesktopShareService>(
            Controller<Controllers::Data::DataController>().SavePath().parent_path(),
            m_scene->Service<Engine::Clock>()));
    }
    UI::SetUpCanvases(*m_scene, *m_uiController);
    // Once a level has appeared, its tappable pieces light up briefly so the player sees what to tap.
    if (m_looks) {
        Controller<Controllers::MainGameController>().OnTimerStarted.Subscribe(
            this, [this] { m_looks->PulseTappables(); });
    }
    // A broken pot's emeralds fly to the resource bar; with no bar on screen (as in a level) none fly.
    Controller<Controllers::GridPresenter>().OnEmeraldsThrown.Subscribe(
        this, [this](Engine::Vector2 start, int emeralds) {
            Controller<Controllers::ResourceController>().EmitRewardParticles(
                Enums::ResourceType::Emerald, start, emeralds,
                Controller<Configs::RewardsConfig>().MaxVisualResourceParticles());
        });
    // A save that fails is told to the player as it happens (the game keeps the
    // progress and tries again on the next change and at exit).
    auto& data = Controller<Controllers::Data::DataController>();
    data.OnSaveFailed.Subscribe(this, [this, &data](const std::string&) {
        const std::string notice = data.TakeSaveFailureNotice();
        if (!notice.empty()) {
            Controller<Controllers::NotificationController>().ShowNotification(notice,
                                                                               UI::ReadingLifetime(notice));
        }
    });
    if (m_bootstrap != nullptr) {
        m_bootstrap->m_loaders = m_container->ResolveAll<Assets::INeedAssets>();
        return;
    }
    LoadTemplates();
}

// The chapter map: an island per chapter of the catalogue, and the box the map camera is dragged in.
void GameRuntime::BuildMap() {
    std::vector<Enums::BiomeType> biomes;
    for (const auto& chapter : m_levelsConfig->GameChaptersList) {
        biomes.push_back(chapter.BiomeType);
    }
    Map::BuildMapLandscape(*m_scene, biomes, m_looks ? &m_looks->Art() : nullptr);
    const int chapters = static_cast<int>(biomes.size());
    Controller<Controllers::CameraController>().SetAreaBounds(Map::MapLayout::BoundsCentre(chapters),
                                                              Map::MapLayout::BoundsExtents(chapters));
}

// The panel and particle templates, handed to every controller that takes
// them, as the start-up state does. The store completes its loads on the next
// frame, so one frame runs here.
void GameRuntime::LoadTemplates() {
    m_assetDatabase = std::make_unique<Assets::AssetDatabase>(*m_assetStore);
    const Engine::Assets::AssetLoad load = m_assetDatabase->LoadAssets();
    for (int frame = 0; frame < 8 && !load.IsDone(); ++frame) {
        m_scene->RunFrame(0.0f);
    }
    if (!load.IsDone() || load.Failed()) {
        if (load.Failed()) {
            std::rethrow_exception(load.Error());
        }
        throw std::runtime_error("the panel and particle templates did not load");
    }
    for (Assets::INeedAssets* loader : m_container->ResolveAll<Assets::INeedAssets>()) {
        loader->LoadAssets(*m_assetDatabase);
    }
}

void GameRuntime::ShowLevelPanels() {
    // The time panel reads the level's best time when it is made: make both anew.
    UI::Panels::MainGamePanel* gamePanel = nullptr;
    if (m_uiController->TryGetPanel(gamePanel)) {
        m_uiController->HidePanel<UI::Panels::MainGamePanel>(false);
    }
    UI::Panels::LevelTimePanel* timePanel = nullptr;
    if (m_uiController->TryGetPanel(timePanel)) {
        m_uiController->HidePanel<UI::Panels::LevelTimePanel>(false);
    }
    m_uiController->ShowPanel<UI::Panels::MainGamePanel>(false);
    m_uiController->ShowPanel<UI::Panels::LevelTimePanel>(false);
}

} // namespace Tolvane::Scripts::Main
