/*
 * Moves the game to a section of the menu. MenuPointClicked asks the config for the lock first,
 * then records the section, resets the current state, sets the audio for the section and finally
 * asks the state controller for the state that StateOf names. The state, audio and notification
 * controllers may each be absent, in which case their step is skipped; the menu config is
 * required.
 */
#include "game/ui/menu/MenuController.h"

#include "engine/core/Scene.h"
#include "game/economy/notifications/NotificationController.h"
#include "game/frame/StateController.h"
#include "game/presentation/audio/AudioController.h"
#include "game/ui/menu/MenuConfig.h"

namespace Tolvane::Scripts::Controllers {

using Enums::HeadingPoint;
using Enums::SnapshotType;
using Enums::SoundClass;
using Enums::SoundType;

// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// new section here. A value outside the enum falls through to the main screen's state. MenuPanel
// compares these names with the state controller's, so both must use the same spelling.
const char* MenuController::StateOf(HeadingPoint point) {
    switch (point) {
    case HeadingPoint::Shop:
        return "ShopState";
    case HeadingPoint::Collection:
        return "CollectionViewState";
    case HeadingPoint::Main:
        return "PlayAwaitState";
    case HeadingPoint::Chests:
        return "ChestOpeningState";
    case HeadingPoint::Games:
        return "GamesState";
    }
    return "PlayAwaitState";
}

// A section without a point makes IsPointLocked throw before anything has changed. The audio
// snapshot is set even when playSound is false; that flag silences just the sound itself.
void MenuController::MenuPointClicked(HeadingPoint point, bool playSound) {
    // A locked section only tells the player so: the current section, the
    // state and the sound stay as they were.
    if (m_menuConfig->IsPointLocked(point)) {
        if (NotificationController.Get() != nullptr) {
            NotificationController->ShowNotification(Enums::PopUpType::GamesTabLocked);
        }
        return;
    }
    m_currentPoint = point;
    if (StateController.Get() != nullptr) {
        StateController->ResetCurrentState();
    }
    // This generator is shared by the scene. A number is drawn from it only when a sound is really
    // played, so a silent call leaves its sequence untouched.
    Engine::Random& random = GetScene().SharedRandom();
    Controllers::AudioController* audio = AudioController.Get();
    switch (point) {
    case HeadingPoint::Shop:
        if (audio != nullptr) {
            audio->SetSnapshot(SnapshotType::Midpass, 0.1f);
            if (playSound) {
                audio->PlayGroupSound(SoundClass::TraderAppearing, SoundType::UI, {},
                                      random.Range(0.9f, 1.1f));
            }
        }
        break;
    case HeadingPoint::Collection:
        if (audio != nullptr) {
            audio->SetSnapshot(SnapshotType::Unmuted, 0.1f);
            if (playSound) {
                audio->PlayGroupSound(SoundClass::Album, SoundType::UI, {}, random.Range(0.9f, 1.1f));
            }
        }
        break;
    case HeadingPoint::Main:
        if (audio != nullptr) {
            audio->SetSnapshot(SnapshotType::Unmuted, 0.1f);
            if (playSound) {
                audio->Play(SoundClass::PistonOut, SoundType::UI);
            }
        }
        break;
    case HeadingPoint::Chests:
        if (audio != nullptr) {
            audio->SetSnapshot(SnapshotType::Unmuted, 0.1f);
            if (playSound) {
                audio->PlayGroupSoundWithVolume(SoundClass::OpenChest, SoundType::UI, 0.1f, {}, 1.0f);
            }
        }
        break;
    case HeadingPoint::Games:
        if (audio != nullptr) {
            audio->SetSnapshot(SnapshotType::Midpass, 0.1f);
            if (playSound) {
                audio->PlayGroupSound(SoundClass::Games, SoundType::UI, {}, random.Range(0.7f, 1.3f));
            }
        }
        break;
    }
    // Comes last, so code that runs on entering the state already finds the new m_currentPoint and
    // snapshot.
    if (StateController.Get() != nullptr) {
        StateController->SetState(StateOf(point));
    }
}

} // namespace Tolvane::Scripts::Controllers
