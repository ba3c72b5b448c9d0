// The fifteen screen states of the game and what each arranges on entry and exit.
#pragma once

#include "engine/core/ObjectRef.h"
#include "game/frame/states/BaseGameState.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Assets {
class INeedAssets;
class AssetDatabase;
} // namespace Tolvane::Scripts::Assets
namespace Tolvane::Scripts::UI::Panels {
class LevelTimePanel;
}

namespace Tolvane::Scripts::States {

using Engine::Anim::Animator;
using Engine::Anim::StateInfo;

#define TOLVANE_GAME_STATE(Name)                                                                             \
public:                                                                                                      \
    const char* StateName() const override {                                                                 \
        return #Name;                                                                                        \
    }                                                                                                        \
    void OnStateEnter(Animator& animator, const StateInfo& stateInfo, int layerIndex) override;              \
    void OnStateExit(Animator& animator, const StateInfo& stateInfo, int layerIndex) override;

// The graph's entry: loads the panel and particle templates, then asks for the
// loading screen and applies the saved settings in the same frame.
class BootstrapState : public BaseGameState {
    TOLVANE_GAME_STATE(BootstrapState)
public:
    BootstrapState();
    ~BootstrapState() override;
    // Every object bound as needing the loaded assets, in the container's order.
    std::vector<Assets::INeedAssets*> m_loaders;
    // Where the boot goes once the assets are in: the loading screen, or a
    // level when the game was started straight into one.
    std::string m_bootTarget = "LoadingScreenState";
    // Runs right before the boot target is requested (the direct level start builds its level here).
    std::function<void()> m_beforeBootTarget;

    bool BootFinished() const { return m_bootFinished; }
    // Raised once the saved settings are applied.
    Engine::Event<> OnSettingsApplied;
    // The failure that stopped the boot (null while none did).
    std::exception_ptr BootError() const { return m_bootError; }

private:
    Engine::Routine BootRoutine();
    void ApplySavedSettings();
    std::unique_ptr<Assets::AssetDatabase> m_assetDatabase;
    std::exception_ptr m_bootError;
    bool m_bootFinished = false;
};

class LogoState : public BaseGameState {
    TOLVANE_GAME_STATE(LogoState)
};

class LoadingScreenState : public BaseGameState {
    TOLVANE_GAME_STATE(LoadingScreenState)
};

// The map: the player picks a chapter and a level.
class PlayAwaitState : public BaseGameState {
    TOLVANE_GAME_STATE(PlayAwaitState)
private:
    bool m_toldRecovery = false;
};

// A level being played.
class MainGameState : public BaseGameState {
    TOLVANE_GAME_STATE(MainGameState)
public:
    Engine::ObjectRef<UI::Panels::LevelTimePanel> m_levelTimePanel;

    // What the level screen's return button does: stop the level, back to the map, clear the level away.
    void ReturnToMap();
};

class LevelCompleteState : public BaseGameState {
    TOLVANE_GAME_STATE(LevelCompleteState)
};

class ChestOpeningState : public BaseGameState {
    TOLVANE_GAME_STATE(ChestOpeningState)
private:
    // Opens the chest screen on a chest type the player owns.
    void ChooseOwnedChest();
};

class BlockPreviewState : public BaseGameState {
    TOLVANE_GAME_STATE(BlockPreviewState)
};

class CollectionViewState : public BaseGameState {
    TOLVANE_GAME_STATE(CollectionViewState)
};

class ShopState : public BaseGameState {
    TOLVANE_GAME_STATE(ShopState)
};

class GamesState : public BaseGameState {
    TOLVANE_GAME_STATE(GamesState)
};

class FishingState : public BaseGameState {
    TOLVANE_GAME_STATE(FishingState)
public:
    // The fishing screen's return button: back to the games tab.
    void ReturnToGames();
};

class FishingBobberState : public BaseGameState {
    TOLVANE_GAME_STATE(FishingBobberState)
};

class FishingBarState : public BaseGameState {
    TOLVANE_GAME_STATE(FishingBarState)
};

class BobberPullState : public BaseGameState {
    TOLVANE_GAME_STATE(BobberPullState)
};

#undef TOLVANE_GAME_STATE

} // namespace Tolvane::Scripts::States
