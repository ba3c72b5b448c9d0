// The grid's presentation: what the game shows and moves when the grid tells it something.

#include "content/audio/GameMixer.h"
#include "content/audio/SoundBank.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/camera/CameraRig.h"
#include "game/grid/Chests.h"
#include "game/grid/MechanismViews.h"
#include "game/grid/Mechanisms.h"
#include "game/grid/PistonViews.h"
#include "game/grid/Pistons.h"
#include "game/presentation/audio/AudioContainer.h"
#include "game/presentation/audio/AudioController.h"
#include "game/presentation/audio/AudioDatabase.h"
#include "game/presentation/audio/AudioEntity.h"
#include "game/presentation/audio/AudioSetup.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/grid/GridPresenter.h"
#include "game/presentation/particles/BaseParticles.h"
#include "game/presentation/particles/ParticleSystem.h"
#include "tests/game/grid/GridFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tolvane::Scripts {
namespace {

using Enums::ObjectSide;
using Enums::SoundClass;
using GridObjects::GridObject;
using GridObjects::Objects::HoleObject;
using GridObjects::Objects::PistonObject;
using GridObjects::Objects::PotObject;
using GridObjects::Objects::TargetObject;
using Scripts::RotatorObject;
using Testing::GridScene;

// Set while the scene boots, so they live in a base constructed before it.
struct Presentation {
    // The three pointers start null and are filled by the setup lambda that PresentedScene hands
    // to GridScene. Bases are built in the order they are listed, so Presentation must stay first:
    // listed after GridScene, its null initializers would run later and wipe out what the lambda
    // stored.
    Engine::VirtualCamera* virtualCamera = nullptr;
    Controllers::CameraController* camera = nullptr;
    Controllers::GridPresenter* presenter = nullptr;
};

// Four 6 × 6 layers, stone under the top one except where a hole at 0:2:2 lands (2:2:2), with a main-game
// camera and the grid's presenter installed.
struct PresentedScene : Presentation, GridScene {
    // The lambda captures this while the object is still under construction, so it may touch only
    // the Presentation members and the GridScene it is given. The layers and blocks are added in
    // the body, once the base scene exists.
    PresentedScene()
        : GridScene([this](GridScene& g) {
              virtualCamera = &g.scene.CreateObject("MainGameCamera").AddComponent<Engine::VirtualCamera>();
              // The height of 6 is the figure the two camera tests measure against: one expects it
              // added to the landing cell's height, the other expects it unchanged.
              virtualCamera->GetTransform().SetPosition({10.0f, 6.0f, 3.0f});
              camera =
                  &g.scene.CreateObject("CameraController").AddComponent<Controllers::CameraController>();
              Camera::CameraPlacement placement;
              placement.CameraPlace = Enums::CameraPlace::MainGame;
              placement.VirtualCamera = virtualCamera;
              // The placement ties the MainGame place to this one virtual camera, with a single
              // default blend, so the controller has just one camera to choose for that place.
              placement.BlendsList = {{"Default", Engine::CameraBlend{}}};
              camera->m_currentCamerasPlacements = {placement};
              presenter = &g.scene.CreateObject("GridPresenter").AddComponent<Controllers::GridPresenter>();
              // Both controllers have to be on the installer's list as well as in the scene. The
              // sound scene below registers its own controllers the same way.
              g.installer.m_controllersList.push_back(camera);
              g.installer.m_controllersList.push_back(presenter);
          }) {
        for (int l = 0; l < 4; ++l) {
            Layer(6);
        }
        // Layers 1 to 3 get 36 stones each, less the one at 2:2:2, which makes 107. Only that cell
        // stays open: 1:2:2 has a stone like its neighbours, and 3:2:2 gives the landing place a
        // floor. Layer 0 is left empty for each test to furnish.
        for (int l = 1; l < 4; ++l) {
            for (int row = 0; row < 6; ++row) {
                for (int column = 0; column < 6; ++column) {
                    if (!(l == 2 && row == 2 && column == 2)) {
                        Place("StoneObject", l, row, column);
                    }
                }
            }
        }
    }
};

TEST(GridPresenter, PuffsAPistonsSteamOnEveryPlateOut) {
    PresentedScene s;
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 3, 0, ObjectSide::Right);
    s.Place("StoneObject", 0, 3, 1);
    s.Finish();
    // The cast is to a reference, so a view of another type throws std::bad_cast and fails the
    // test here.
    auto& view = dynamic_cast<GridObjects::Views::PistonView&>(*piston.GridObjectView());
    // An assertion rather than an expectation, because m_steamPoints[0] is indexed further down.
    ASSERT_EQ(view.m_steamPoints.size(), 1u);

    // The first push moves the stone from 0:3:1 out of the piston's front cell, so the two taps
    // cover a push with a load and a push without one.
    piston.HandleTap();
    s.BusySeconds(piston);
    piston.HandleTap(); // the front cell is empty: the plate punches air, and steams again
    s.BusySeconds(piston);
    EXPECT_EQ(s.events.plateOut, 2);
    // The particle system is looked up only after the pushes, since the presenter's work puts it
    // there: the last test of this group finds none on the same point once the presenter is gone.
    // A count of 2 on this one component also shows that both pushes played the same system.
    const auto* steam = view.m_steamPoints[0]->Object().GetComponent<Particles::ParticleSystem>();
    ASSERT_NE(steam, nullptr);
    EXPECT_EQ(steam->PlayCount(), 2);
}

TEST(GridPresenter, ThrowsConfettiWhenATargetIsReachedAndTurnsItsPointerToTheCamera) {
    PresentedScene s;
    auto& target = s.Place<TargetObject>("TargetObject", 0, 2, 4);
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 2, ObjectSide::Right);
    // The chest stands between the piston at column 2 and the target at column 4, so a single push
    // to the right carries it onto the target.
    s.Place("ChestObject", 0, 2, 3);
    s.Finish();
    auto& view = dynamic_cast<GridObjects::Views::TargetView&>(*target.GridObjectView());
    // The pointer turns as frames run, so one must pass before its direction is read.
    s.Frames(1);
    // The pointer faces the main-game camera about the vertical.
    const Engine::Vector3 toCamera =
        s.virtualCamera->GetTransform().Position() - view.m_pointerHandler->Position();
    const Engine::Vector3 facing = view.m_pointerHandler->Forward();
    // The height difference is dropped and the rest normalized, which leaves the heading alone.
    // The dot product of two unit vectors is 1 only when they point the same way, so a pointer
    // that tilts up or down fails too. The tolerance of 1e-4 allows an error of about 0.8 degrees.
    EXPECT_NEAR(glm::dot(glm::normalize(Engine::Vector3(toCamera.x, 0.0f, toCamera.z)), facing), 1.0f, 1e-4f);

    piston.HandleTap();
    s.Seconds(1.0f);
    ASSERT_NE(view.m_confettiPoint, nullptr);
    const auto* confetti = view.m_confettiPoint->Object().GetComponent<Particles::ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    // Exactly one play is expected, so confetti thrown again while the chest rests on the target
    // would fail.
    EXPECT_EQ(confetti->PlayCount(), 1);
}

TEST(GridPresenter, TheCameraFollowsTheTargetChestToTheHeightOfItsDestination) {
    PresentedScene s;
    auto& hole = s.Place<HoleObject>("HoleObject", 0, 2, 2);
    hole.m_dropSpeed = 4.0f;
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 0, ObjectSide::Right);
    // One push takes the chest from column 1 into the hole at column 2, and from there it drops to
    // layer 2.
    GridObject& chest = s.Place("TargetChestObject", 0, 2, 1);
    s.Finish();

    piston.HandleTap();
    // Both conditions are needed: the chest must belong to the landing cell and must also have
    // stopped moving. The camera is judged only after that.
    ASSERT_GT(s.RunUntil([&] { return s.Holds(2, 2, 2, chest) && chest.IsAtRest(); }), 0.0f);
    s.Seconds(1.1f);
    // The expected height is worked out from the landing cell, not written as a number, so it
    // holds for whatever spacing the layers have. The 6 is the camera's starting height above.
    EXPECT_NEAR(s.virtualCamera->GetTransform().Position().y, s.Cell(2, 2, 2).Position().y + 6.0f, 1e-4f);
}

TEST(GridPresenter, AnOrdinaryChestLeavesTheCameraWhereItIs) {
    PresentedScene s;
    auto& hole = s.Place<HoleObject>("HoleObject", 0, 2, 2);
    hole.m_dropSpeed = 4.0f;
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 0, ObjectSide::Right);
    // The set-up, the fall and the waiting time match the test before; only the kind of chest
    // differs. That makes the kind the one possible reason for the camera to stay at 6.
    GridObject& chest = s.Place("ChestObject", 0, 2, 1);
    s.Finish();

    piston.HandleTap();
    ASSERT_GT(s.RunUntil([&] { return s.Holds(2, 2, 2, chest) && chest.IsAtRest(); }), 0.0f);
    s.Seconds(1.1f);
    EXPECT_NEAR(s.virtualCamera->GetTransform().Position().y, 6.0f, 1e-4f);
}

TEST(GridPresenter, ABrokenPotBurstsIntoParticlesAndThrowsItsEmeraldsFromWhereItStood) {
    PresentedScene s;
    auto& pot = s.Place<PotObject>("PotObject", 0, 2, 2);
    s.Finish();
    std::vector<int> thrown;
    // The subscriber keeps only the count and ignores the screen position. Comparing the whole
    // list afterwards therefore checks the number of emeralds and also that the event fired
    // exactly once.
    s.presenter->OnEmeraldsThrown.Subscribe([&](Engine::Vector2, int count) { thrown.push_back(count); });
    // Read before the tap, so that the comparison at the end does not depend on the pot after it
    // has broken.
    const Engine::Vector3 where = pot.GetTransform().Position();

    pot.HandleTap();
    ASSERT_EQ(s.events.pots.size(), 1u);
    EXPECT_EQ(thrown, (std::vector<int>{s.events.pots[0].second}));
    ASSERT_EQ(s.particles.ParticlesList().size(), 1u);
    // A pointer cast yields null for any other kind of particles, which the assertion catches
    // before the position is read.
    auto* burst = dynamic_cast<Particles::PotParticles*>(s.particles.ParticlesList()[0]);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetTransform().Position(), where);
}

TEST(GridPresenter, StopsListeningWhenItIsDestroyed) {
    PresentedScene s;
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 3, 0, ObjectSide::Right);
    s.Finish();
    auto& view = dynamic_cast<GridObjects::Views::PistonView&>(*piston.GridObjectView());
    s.scene.Destroy(s.presenter->GetObject());
    // A frame runs between the request to destroy the presenter and the checks that it has let go
    // of the grid.
    s.Frames(1);
    EXPECT_FALSE(s.grid.Events().ViewerPosition);

    piston.HandleTap();
    s.BusySeconds(piston);
    // The grid still reports its one plate going out, so the push did happen, and the missing
    // particle system below can only come from the missing presenter.
    EXPECT_EQ(s.events.plateOut, 1);
    EXPECT_EQ(view.m_steamPoints[0]->Object().GetComponent<Particles::ParticleSystem>(), nullptr);
}

// ------------------------------------------------------------------ sounds

// The game's generated sounds for the grid, declared before the scene so that they outlive every
// source that plays them.
struct GridSounds {
    // Members are destroyed in reverse order, so the mixer, being first, outlives the bank, the
    // databases and everything in the scene built on it.
    Engine::Audio::Mixer mixer;
    Content::Audio::SoundBank bank = Content::Audio::SoundBank::Generate(
        {"PistonOut", "PistonIn", "NegativeAction", "Rotator", "Stone", "Wood", "Grass", "Gravel", "Sand"});
    Audio::AudioDatabase single;
    Audio::GroupAudioDatabase groups;
    Controllers::AudioController* audio = nullptr;
};

// A 6 x 6 top layer over stone, with the game's audio and the grid's presenter installed.
struct SoundScene : GridSounds, GridScene {
    // A member of the derived struct is built after both bases and destroyed before them, so the
    // device has a live mixer for its whole life.
    Engine::Audio::NullAudioDevice device{mixer};

    SoundScene()
        : GridScene([this](GridScene& g) {
              // The steps build on one another: the mixer is laid out before the entity template
              // is made from it, and the databases are filled from the bank before the controller
              // is set up with the single-sound one. The group database goes in through the
              // installer's configs instead.
              Content::Audio::BuildGameMixer(mixer);
              Audio::FillAudioDatabases(bank, single, groups);
              g.utility.AudioEntity = Audio::AudioEntityTemplate(mixer);
              audio = &g.scene.CreateObject("AudioController").AddComponent<Controllers::AudioController>();
              Audio::SetUpAudioController(*audio, mixer, single);
              auto& presenter =
                  g.scene.CreateObject("GridPresenter").AddComponent<Controllers::GridPresenter>();
              g.installer.m_controllersList.push_back(audio);
              g.installer.m_controllersList.push_back(&presenter);
              g.installer.m_configsList.push_back(&groups);
          }) {
        Layer(6);
        Layer(6);
        Fill("StoneObject", 1);
    }
    // The sounds playing on entities of their own, by class name.
    std::vector<std::string> EntitySounds() const {
        // The names come back in the order of the container's list, and the tests compare whole
        // vectors, so the order, repeats and extra sounds all count.
        std::vector<std::string> names;
        for (const Audio::AudioEntity* entity : audio->m_audioContainer->m_entitiesList) {
            names.push_back(entity->GetObject().Name());
        }
        return names;
    }
    // Sounds without an entity of their own share one effects source, so they can be counted here
    // but not named.
    std::size_t OneShots() const { return audio->m_sfxSource->VoiceCount(); }
};

TEST(GridPresenter, APistonsPushSoundsItsPlateGoingOutAndComingBack) {
    SoundScene s;
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 2, 0, ObjectSide::Right);
    s.Place("StoneObject", 0, 2, 1);
    s.Finish();
    piston.HandleTap();
    // No frame has run since the tap, so this voice must have started inside HandleTap itself.
    EXPECT_EQ(s.OneShots(), 1u); // PistonOut at once
    s.Seconds(0.35f);
    // The count of 2 includes the first voice, which is still held by the source 0.35 seconds
    // later.
    EXPECT_EQ(s.OneShots(), 2u) << "PistonIn when the plate is out";
    EXPECT_TRUE(s.EntitySounds().empty());
}

TEST(GridPresenter, AFailedActBuzzesAndARotatorsTurnSoundsItsCogs) {
    SoundScene s;
    auto& piston = s.Place<PistonObject>("PistonObject", 0, 0, 0, ObjectSide::Forward); // faces off the layer
    auto& rotator = s.Place<RotatorObject>("RotatorObject", 0, 3, 3, ObjectSide::Right);
    s.Place("ChestObject", 0, 3, 4);
    s.Finish();
    // The refused push must still make a sound, and at once, as no time passes before the check.
    piston.HandleTap();
    EXPECT_EQ(s.EntitySounds(), (std::vector<std::string>{"NegativeAction"}));
    rotator.HandleTap();
    EXPECT_EQ(s.EntitySounds(), (std::vector<std::string>{"NegativeAction", "Rotator"}));
    // Both sounds went to entities, so the shared source must have stayed silent.
    EXPECT_EQ(s.OneShots(), 0u);
}

TEST(GridPresenter, ShowingAndHidingAnObjectPlaysItsPlacementSound) {
    SoundScene s;
    GridObject& chest = s.Place("ChestObject", 0, 1, 1);
    GridObject& stone = s.Place("StoneObject", 0, 1, 2); // a silent kind
    s.Finish();
    chest.RaiseShown();
    stone.RaiseShown();
    chest.RaiseHidden();
    // Three events give two sounds: the chest's on being shown and again on being hidden, and none
    // for the stone.
    EXPECT_EQ(s.EntitySounds(), (std::vector<std::string>{"Wood", "Wood"}));
    for (const Audio::AudioEntity* entity : s.audio->m_audioContainer->m_entitiesList) {
        // The volume is checked as a range from 0.2 to 0.3, on each entity separately, so the two
        // Wood sounds may differ in loudness.
        EXPECT_GE(entity->AudioSource().Volume(), 0.2f);
        EXPECT_LE(entity->AudioSource().Volume(), 0.3f);
    }
}

} // namespace
} // namespace Tolvane::Scripts
