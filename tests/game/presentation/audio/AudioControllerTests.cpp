/*
 * Plays sounds through an audio controller that is wired to a game mixer and a null device, then
 * checks the sources, the entities and the master level. AudioScene fills two databases, one with
 * single clips and one with groups of clips, and boots the game scene around them. A play without
 * a position goes to a shared source, while a play with one takes an entity that sits in the
 * container until its sound ends and then moves to the pool. Time stands still unless a test steps
 * it, because Frames moves the scene and the device on together. The last test fills the databases
 * from a generated sound bank and needs no scene.
 */
#include "content/audio/GameMixer.h"
#include "content/audio/SoundBank.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "game/frame/UtilityConfig.h"
#include "game/presentation/audio/AudioContainer.h"
#include "game/presentation/audio/AudioController.h"
#include "game/presentation/audio/AudioDatabase.h"
#include "game/presentation/audio/AudioEntity.h"
#include "game/presentation/audio/AudioPool.h"
#include "game/presentation/audio/AudioSetup.h"
#include "tests/support/GameScene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace Tolvane::Scripts {
namespace {

using Enums::SnapshotType;
using Enums::SoundClass;
using Enums::SoundType;
namespace EA = Engine::Audio;

// A flat signal turns the output level into plain arithmetic: each voice adds its value times its
// gains. The sample count is seconds times the sample rate, cut down to a whole number by the
// cast.
EA::ClipPtr Constant(float value, float seconds) {
    return EA::AudioClip::Mono(
        "constant", std::vector<float>(static_cast<std::size_t>(seconds * EA::kSampleRate), value));
}

// The mixer is declared before the scene so that it outlives every source.
struct MixerFirst {
    EA::Mixer mixer;
};

// Bases are built from left to right and destroyed in reverse, which is why the mixer sits in a
// base listed before GameScene. As an ordinary member it would be built after the scene and
// destroyed before it.
struct AudioScene : MixerFirst, Testing::GameScene {
    EA::NullAudioDevice device{mixer};
    Configs::UtilityConfig utility;
    Audio::GroupAudioDatabase groups;
    Audio::AudioDatabase single;
    Controllers::AudioController& audio =
        scene.CreateObject("AudioController").AddComponent<Controllers::AudioController>();

    AudioScene() : GameScene({.dataController = true}) {
        // The mixer gets its content first, because the entity template and the controller setup
        // on the next lines are both given this mixer.
        Content::Audio::BuildGameMixer(mixer);
        utility.AudioEntity = Audio::AudioEntityTemplate(mixer);
        Audio::SetUpAudioController(audio, mixer, single);
        // The controller and the configs are registered with the installer here and Boot runs at
        // the very end, when both databases hold their content. A new config has to be added
        // before Boot too.
        installer.m_controllersList.push_back(&audio);
        installer.m_configsList = {&utility, &groups};

        // The lengths and scales are chosen to tell cases apart: 0.1 s against 0.3 s for the
        // return times, and a Music scale of 0.8 that can't be mistaken for the group's 1.0 or for
        // full volume.
        single.m_clipsList = {{SoundClass::PistonOut, Constant(0.25f, 0.1f), 1.0f},
                              {SoundClass::Music, Constant(0.5f, 0.5f), 0.8f},
                              {SoundClass::NegativeAction, Constant(0.2f, 0.3f), 1.0f}};
        Audio::AudioGroup stone;
        stone.SoundClass = SoundClass::Stone;
        // Three separate clips, so that the picks can be told apart by their pointers.
        for (float v : {0.1f, 0.2f, 0.3f}) {
            stone.m_clipsList.push_back({Constant(v, 0.2f), 1.0f});
        }
        Audio::AudioGroup rotator;
        rotator.SoundClass = SoundClass::Rotator;
        rotator.m_clipsList.push_back({Constant(0.4f, 0.2f), 0.5f});
        Audio::AudioGroup music;
        music.SoundClass = SoundClass::Music;
        // Music exists in both databases, which lets a test start the same class in two ways and
        // stop only one of them.
        music.m_clipsList.push_back({Constant(0.5f, 0.5f), 1.0f});
        Audio::AudioGroup wood; // authored without clips
        wood.SoundClass = SoundClass::Wood;
        // The order matters: the group test reads the rotator's clip as element 1 of this list.
        groups.m_groupsList = {stone, rotator, music, wood};
        Boot();
    }

    Audio::AudioContainer& Container() { return *audio.m_audioContainer; }
    Audio::AudioPool& Pool() { return *Container().m_audioPool; }
    // Each round runs one scene frame and then advances the device by the same 1/60 s, so timed
    // returns and playback stay in step. Six rounds make 0.1 s, the length of the shortest clip.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.RunFrame(1.0f / 60.0f);
            device.Advance(1.0 / 60.0);
        }
    }
    // Left output level now (one settled block).
    float Level() {
        // The first block is rendered and dropped, which gives a gain that is still moving time to
        // settle. The value returned is the first sample of the second block.
        device.Render(EA::Mixer::kBlockFrames);
        return device.Render(EA::Mixer::kBlockFrames)[0];
    }
    float MasterDb() {
        float db = 0.0f;
        mixer.GetFloat(Content::Audio::kMasterVolume, db);
        return db;
    }
};

// The overload without a position plays on a source that belongs to the controller. Overlapping
// one-shots become voices of that one source, so neither a scene object nor a container entry
// appears.
TEST(AudioController, OneShotsMixOnTheSharedSourceWithoutEntities) {
    AudioScene s;
    // Counted before the first play, so that an object created by either play would show in the
    // comparison below.
    const std::size_t objects = s.scene.ObjectCount();
    s.audio.Play(SoundClass::PistonOut, SoundType::Sfx);
    s.audio.Play(SoundClass::PistonOut, SoundType::Sfx);
    EXPECT_EQ(s.audio.m_sfxSource->VoiceCount(), 2u);
    EXPECT_NEAR(s.Level(), 0.5f, 1e-4f); // two overlapping 0.25 one-shots on the effects channel at 0 dB
    EXPECT_EQ(s.scene.ObjectCount(), objects);
    EXPECT_TRUE(s.Container().m_entitiesList.empty());
    // A class without a clip plays nothing.
    s.audio.Play(SoundClass::Firework, SoundType::UI);
    // The UI source counts its own voices: the two still held by the effects source don't show
    // here.
    EXPECT_EQ(s.audio.m_uiSource->VoiceCount(), 0u);
}

// Follows one entity through a full cycle: named after its class and placed under the container,
// returned to the pool when its time is up, then taken out again with a new name, mixer group and
// volume.
TEST(AudioController, EntityPlaysThenReturnsToThePoolAndIsReused) {
    AudioScene s;
    s.audio.Play(SoundClass::PistonOut, SoundType::Sfx, {1.0f, 2.0f, 3.0f});
    ASSERT_EQ(s.Container().m_entitiesList.size(), 1u);
    // The pointer stays usable through the whole test because a finished entity is switched off
    // and pooled, not destroyed. That makes it possible to compare identities later.
    Audio::AudioEntity* entity = s.Container().m_entitiesList.front();
    EXPECT_EQ(entity->GetObject().Name(), "PistonOut");
    EXPECT_EQ(entity->GetObject().Parent(), &s.Container().GetObject());
    EXPECT_FALSE(entity->IsGroup());
    EXPECT_TRUE(entity->AudioSource().IsPlaying());
    EXPECT_EQ(entity->AudioSource().OutputGroup(), s.audio.m_sfxMixerGroup);
    EXPECT_EQ(entity->AudioSource().MaxDistance(), 10.0f);
    EXPECT_EQ(entity->GetTransform().Position(), Engine::Vector3(1.0f, 2.0f, 3.0f));
    // Taken while the first entity already exists, so an equal count after the next play means
    // that the entity was reused.
    const std::size_t objects = s.scene.ObjectCount();

    // Eight frames are about 0.133 s. Six would land right on the 0.1 s limit, where rounding
    // could decide the result.
    s.Frames(8); // the clip lasts 0.1 s
    EXPECT_TRUE(s.Container().m_entitiesList.empty());
    ASSERT_EQ(s.Pool().m_entitiesList.size(), 1u);
    EXPECT_EQ(s.Pool().m_entitiesList.front(), entity);
    EXPECT_FALSE(entity->GetObject().ActiveSelf());
    EXPECT_EQ(entity->GetObject().Parent(), &s.Pool().GetObject());
    // A pooled entity is stripped of its clip and its volume, so nothing of the old sound is left
    // for the next user.
    EXPECT_EQ(entity->AudioSource().Clip(), nullptr);
    EXPECT_EQ(entity->AudioSource().Volume(), 0.0f);

    // The next sound takes the pooled entity: nothing new is created.
    s.audio.PlayWithVolume(SoundClass::NegativeAction, SoundType::UI, 0.5f);
    EXPECT_EQ(s.scene.ObjectCount(), objects);
    EXPECT_EQ(s.Container().m_entitiesList.front(), entity);
    EXPECT_TRUE(entity->GetObject().ActiveSelf());
    EXPECT_EQ(entity->GetObject().Name(), "NegativeAction");
    EXPECT_EQ(entity->AudioSource().OutputGroup(), s.audio.m_uiMixerGroup);
    // The volume of the call is set as it is. PistonOut left 0 behind on its return, so 0.5 also
    // shows that reuse sets the volume again.
    EXPECT_EQ(entity->AudioSource().Volume(), 0.5f);
    EXPECT_TRUE(s.Pool().m_entitiesList.empty());
}

// Plain plays take the volume from the database entry, and the WithVolume variants take it from
// the caller.
TEST(AudioController, VolumeComesFromTheDatabaseOrTheCall) {
    AudioScene s;
    // The empty braces pass a default position. Without them the call would pick the overload that
    // plays on the shared source, and the container would stay empty.
    s.audio.Play(SoundClass::Music, SoundType::Music, {});
    // New entities are appended, so back() is the sound just started.
    EXPECT_EQ(s.Container().m_entitiesList.back()->AudioSource().Volume(), 0.8f); // its volume scale
    s.audio.PlayGroupSound(SoundClass::Rotator, SoundType::Sfx, {}, 0.95f);
    EXPECT_EQ(s.Container().m_entitiesList.back()->AudioSource().Volume(), 0.5f);
    EXPECT_EQ(s.Container().m_entitiesList.back()->AudioSource().Pitch(), 0.95f);
    s.audio.PlayGroupSoundWithVolume(SoundClass::Rotator, SoundType::Sfx, 0.05f);
    // The caller's volume replaces the clip's scale and isn't multiplied by it: a product would
    // give 0.05 × 0.5 = 0.025.
    EXPECT_EQ(s.Container().m_entitiesList.back()->AudioSource().Volume(), 0.05f);
    EXPECT_TRUE(s.Container().m_entitiesList.back()->IsGroup());
}

// Forty draws make a missed clip very unlikely: with even odds, about 3 × (2/3)^40, or less than
// one in a million.
TEST(AudioController, GroupPlaysPickAmongTheClipsAndEmptyEntriesPlayNothing) {
    AudioScene s;
    std::set<const EA::AudioClip*> picked;
    for (int i = 0; i < 40; ++i) {
        s.audio.PlayGroupSound(SoundClass::Stone, SoundType::Sfx);
        // No frame runs inside the loop, so no entity returns to the pool and back() is the newest
        // play. The set keeps each clip once, however often it is drawn.
        picked.insert(s.Container().m_entitiesList.back()->AudioSource().Clip().get());
    }
    EXPECT_EQ(picked.size(), 3u);
    for (int i = 0; i < 5; ++i) {
        s.audio.PlayGroupSound(SoundClass::Rotator, SoundType::Sfx);
        EXPECT_EQ(s.Container().m_entitiesList.back()->AudioSource().Clip(),
                  s.groups.m_groupsList[1].m_clipsList[0].AudioClip);
    }
    // 40 stone and 5 rotator entities are in the container at this point. Each of the next four
    // calls fails its lookup in a different way, and none may add an entity or throw.
    const std::size_t playing = s.Container().m_entitiesList.size();
    s.audio.PlayGroupSound(SoundClass::Wood, SoundType::Sfx);        // empty group
    s.audio.PlayGroupSound(SoundClass::Gravel, SoundType::Sfx);      // no group
    s.audio.Play(SoundClass::Gravel, SoundType::Sfx, {});            // no single clip
    s.audio.PlayWithVolume(SoundClass::Stone, SoundType::Sfx, 1.0f); // a group, but no single clip
    EXPECT_EQ(s.Container().m_entitiesList.size(), playing);
}

// A class can play as a single clip and as a group at the same time. The bool tells StopSound
// which of the two to end, so the other has to go on untouched.
TEST(AudioController, StopSoundMatchesTheWayTheSoundWasStarted) {
    AudioScene s;
    s.audio.Play(SoundClass::Music, SoundType::Music, {}, 1.0f, true, 0.0f, 10.0f, true);
    s.audio.PlayGroupSound(SoundClass::Music, SoundType::Music, {}, 1.0f, true);
    ASSERT_EQ(s.Container().m_entitiesList.size(), 2u);
    // at(0) throws if the lookup finds nothing, which ends the test here instead of reading past
    // an empty vector.
    Audio::AudioEntity* plain = s.Container().GetEntitiesBySoundClass(SoundClass::Music, false).at(0);
    Audio::AudioEntity* grouped = s.Container().GetEntitiesBySoundClass(SoundClass::Music, true).at(0);

    s.audio.StopSound(SoundClass::Music, false);
    s.Frames(1); // the return happens on the next frame
    EXPECT_EQ(s.Container().m_entitiesList, std::vector<Audio::AudioEntity*>{grouped});
    EXPECT_FALSE(plain->AudioSource().IsPlaying());
    EXPECT_TRUE(grouped->AudioSource().IsPlaying());

    // This overload takes the group flag first and then several classes. Stone isn't playing and
    // is passed over without keeping Music from being stopped.
    s.audio.StopSound(true, {SoundClass::Stone, SoundClass::Music});
    s.Frames(1);
    EXPECT_TRUE(s.Container().m_entitiesList.empty());
    EXPECT_EQ(s.Pool().m_entitiesList.size(), 2u);
    s.audio.StopSound(SoundClass::Firework, false); // not playing: nothing
}

// Two returns are due for one entity: the one caused by the stop and the one scheduled when the
// sound began. A second pool entry for the same entity would let two later sounds share it, each
// changing the other's clip and volume.
TEST(AudioController, StoppedEntityWhoseTimedReturnAlsoFiresIsPooledOnce) {
    AudioScene s;
    s.audio.Play(SoundClass::PistonOut, SoundType::Sfx, {});
    s.audio.StopSound(SoundClass::PistonOut, false);
    s.Frames(12); // the stop's return and, 0.1 s later, the timed one
    EXPECT_EQ(s.Pool().m_entitiesList.size(), 1u);
    EXPECT_TRUE(s.Container().m_entitiesList.empty());
}

// The first sound's return is due 0.1 s after its start, when the entity already plays something
// else. That late return must be ignored, or the second sound would end early.
TEST(AudioController, AStaleTimedReturnDoesNotCutTheEntitysNextSound) {
    AudioScene s;
    s.audio.Play(SoundClass::PistonOut, SoundType::Sfx, {}); // returns by itself after 0.1 s
    Audio::AudioEntity* entity = s.Container().m_entitiesList.front();
    s.audio.StopSound(SoundClass::PistonOut, false);
    s.Frames(1);
    s.audio.Play(SoundClass::NegativeAction, SoundType::Sfx, {}); // 0.3 s, on the same entity
    // The rest proves something only if the second sound really runs on the same entity, so the
    // test stops here if it doesn't.
    ASSERT_EQ(s.Container().m_entitiesList.front(), entity);
    // Ten frames, about 0.167 s, have now passed since the first play, but only nine, 0.15 s,
    // since the second, whose clip lasts 0.3 s.
    s.Frames(9); // past the first sound's 0.1 s
    EXPECT_TRUE(entity->AudioSource().IsPlaying());
    // 21 frames after its start, at 0.35 s, the second sound has passed its own end and its own
    // return has to work.
    s.Frames(12);
    EXPECT_FALSE(entity->AudioSource().IsPlaying());
    EXPECT_EQ(s.Pool().m_entitiesList.size(), 1u);
}

TEST(AudioController, LoopingSoundKeepsPlayingUntilStopped) {
    AudioScene s;
    // How the boot flow starts the music: looping, destroy-after on.
    s.audio.Play(SoundClass::Music, SoundType::Music, {}, 1.0f, true, 0.0f, 10.0f, true);
    Audio::AudioEntity* music = s.Container().m_entitiesList.front();
    s.Frames(90); // three times the clip's length
    EXPECT_TRUE(music->AudioSource().IsPlaying());
    // Only a loose lower bound: the clip's 0.5 times its scale of 0.8 gives 0.4 before the gains
    // of the mixer.
    EXPECT_GT(s.Level(), 0.1f);
    s.audio.StopSound(SoundClass::Music, false);
    s.Frames(1);
    EXPECT_FALSE(music->AudioSource().IsPlaying());
}

// The return time is the clip's length and isn't divided by the pitch. At pitch 0.5 the 0.3 s clip
// would need 0.6 s, so it ends about halfway, and a slowed sound can't be counted on to play out.
TEST(AudioController, ReturnDelayIsTheNominalClipLengthWhateverThePitch) {
    AudioScene s;
    s.audio.Play(SoundClass::NegativeAction, SoundType::Sfx, {}, 0.5f); // would need 0.6 s at half speed
    Audio::AudioEntity* entity = s.Container().m_entitiesList.front();
    s.Frames(20); // 0.33 s
    EXPECT_FALSE(entity->GetObject().ActiveSelf());
    EXPECT_FALSE(entity->AudioSource().IsPlaying());
}

TEST(AudioController, MasterLevelFollowsVolumeAndSoundSwitch) {
    AudioScene s;
    struct Case {
        float slider;
        float db;
    };
    // The slider runs from 0 to 10 and maps to decibels in a straight line, 8 × slider − 80: 7.5
    // gives 60 − 80 = −20.
    for (const Case& c : {Case{10.0f, 0.0f}, Case{0.0f, -80.0f}, Case{5.0f, -40.0f}, Case{7.5f, -20.0f}}) {
        s.audio.SetVolume(c.slider);
        EXPECT_FLOAT_EQ(s.MasterDb(), c.db) << c.slider;
    }
    s.data->SetApplicationVolume(6.0f);
    // The second argument decides whether the switch is also stored in the game data. Here it is,
    // so SoundEnabled turns false.
    s.audio.EnableSound(false, true);
    EXPECT_EQ(s.MasterDb(), -80.0f);
    EXPECT_FALSE(s.data->GameData().SoundEnabled);
    // On again: the saved volume, not full level.
    s.audio.EnableSound(true, false);
    // 8 × 6 − 80 = −32, from the saved volume of 6. The flag below stays false because this call
    // didn't ask for saving.
    EXPECT_FLOAT_EQ(s.MasterDb(), -32.0f);
    EXPECT_FALSE(s.data->GameData().SoundEnabled);
    s.audio.EnableSound(true, true);
    EXPECT_TRUE(s.data->GameData().SoundEnabled);

    // The master level reaches the output.
    s.audio.Play(SoundClass::PistonOut, SoundType::Sfx);
    s.audio.SetVolume(0.0f);
    // Exactly zero, not merely quiet: a gain of −80 dB is 0.0001 and would still leave 0.000025 of
    // the 0.25 clip, so the lowest level has to count as silence.
    EXPECT_EQ(s.Level(), 0.0f);
}

TEST(AudioController, SnapshotsSwitchByNameAndMissingNamesDoNothing) {
    AudioScene s;
    s.audio.SetSnapshot(SnapshotType::Midpass, 0.1f);
    // The target's name is reported as soon as the change begins, while the parameters take the
    // given time to arrive. Seven frames, 0.117 s, cover the 0.1 s asked for.
    EXPECT_EQ(s.mixer.CurrentSnapshot(), "Midpass");
    s.Frames(7);
    EXPECT_FALSE(s.mixer.IsTransitioning());
    EXPECT_LT(s.audio.m_musicMixerGroup->Get(EA::GroupParameter::LowpassHz), 2000.0f);
    s.audio.SetSnapshot(SnapshotType::Unmuted, 0.2f);
    s.Frames(13);
    EXPECT_EQ(s.audio.m_musicMixerGroup->Get(EA::GroupParameter::LowpassHz), 22000.0f);

    // A mixer authored without snapshots.
    EA::Mixer bare;
    bare.AddGroup("Music");
    // The controller reaches the mixer through its music group. Pointing that group at the bare
    // mixer redirects the call, and the scene's mixer keeps its last snapshot.
    s.audio.m_musicMixerGroup = bare.FindGroup("Music");
    s.audio.SetSnapshot(SnapshotType::Midpass, 0.1f);
    EXPECT_EQ(bare.CurrentSnapshot(), "");
    EXPECT_EQ(s.mixer.CurrentSnapshot(), "Unmuted");
}

// A sound with variations gets a group holding all of them and also a single entry with the first
// one, Stone_1. Sounds that the bank wasn't asked for give null in both databases.
TEST(AudioSetup, DatabasesCoverEverySoundTheBankMakes) {
    const auto bank = Content::Audio::SoundBank::Generate({"Stone", "PistonOut"});
    Audio::AudioDatabase single;
    Audio::GroupAudioDatabase groups;
    Audio::FillAudioDatabases(bank, single, groups);
    ASSERT_NE(single.GetAudioObjectByName(SoundClass::PistonOut), nullptr);
    EXPECT_EQ(single.GetAudioObjectByName(SoundClass::PistonOut)->AudioClip, bank.Clip("PistonOut"));
    ASSERT_NE(groups.GetGroupByClass(SoundClass::Stone), nullptr);
    EXPECT_EQ(groups.GetGroupByClass(SoundClass::Stone)->m_clipsList.size(), bank.Variations("Stone").size());
    EXPECT_EQ(single.GetAudioObjectByName(SoundClass::Stone)->AudioClip, bank.Clip("Stone_1"));
    EXPECT_EQ(single.GetAudioObjectByName(SoundClass::Music), nullptr);
    EXPECT_EQ(groups.GetGroupByClass(SoundClass::Music), nullptr);
}

} // namespace
} // namespace Tolvane::Scripts
