// The game's one-off effects: every class builds from its template, plays,
// and leaves the scene as it found it; the controller's live list and errors.

#include "engine/assets/AssetStore.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "game/frame/GameInstaller.h"
#include "game/frame/LogController.h"
#include "game/presentation/particles/BaseParticles.h"
#include "game/presentation/particles/ParticleSystem.h"
#include "game/presentation/particles/ParticleTemplates.h"
#include "game/presentation/particles/ParticlesController.h"
#include "game/ui/assets/AssetDatabase.h"
#include "tests/game/presentation/particles/UntemplatedParticles.h"

#include <functional>
#include <gtest/gtest.h>

namespace Tolvane::Scripts {

namespace {

using namespace Particles;

// Plays the one-off particle effects in a small scene that holds only a log controller, a
// particles controller and their installer. The table from AllEffects pairs each effect's class
// name with a function that creates it, and several tests run through that table. Time passes only
// when a test runs frames, directly or through Seconds. Most checks compare the controller's live
// list, and often the scene's object count, before and after an effect has run.
struct EffectsScene {
    static constexpr float kFrame = 1.0f / 60.0f;
    Engine::Scene scene;
    // Members are initialised in the order they are declared, so the logger service is in the
    // scene before the controllers are created.
    Engine::Logger& logger = scene.AddService(std::make_unique<Engine::Logger>());
    Engine::Container container{scene};
    GameInstaller& installer = scene.CreateObject("SceneContext").AddComponent<GameInstaller>();
    Controllers::LogController& log =
        scene.CreateObject("LogController").AddComponent<Controllers::LogController>();
    Controllers::ParticlesController& particles =
        scene.CreateObject("ParticlesController").AddComponent<Controllers::ParticlesController>();

    EffectsScene() {
        logger.SetEcho(false);
        // The controllers are listed before the bindings are installed, and the bindings are in
        // place before the scene is injected. The frame at the end settles the scene before a test
        // counts its objects.
        installer.m_controllersList = {&log, &particles};
        installer.InstallBindings(container);
        container.InjectScene();
        scene.RunFrame(kFrame);
    }
    void Seconds(float seconds) {
        // The cast drops any fraction, so only whole frames run: 0.02 seconds gives one frame, and
        // less than a frame's length gives none.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            scene.RunFrame(kFrame);
        }
    }
};

struct EffectCase {
    const char* name;
    bool loops;
    // Creates the effect at a position and returns it as its base class, so one table can hold
    // effects of different types.
    std::function<BaseParticles&(Controllers::ParticlesController&, const Engine::Vector3&)> make;
};

// The class is fixed at compile time by T, so the lambda captures nothing. The name is passed
// separately and must equal the class name that the effect reports.
template <class T> EffectCase Effect(const char* name, bool loops = false) {
    return {name, loops,
            [](Controllers::ParticlesController& c, const Engine::Vector3& at) -> BaseParticles& {
                return c.InstantiateParticles<T>(at);
            }};
}

// The order is part of the contract: it is compared entry by entry with EffectTemplates, so a new
// effect goes at the same place in both.
const std::vector<EffectCase>& AllEffects() {
    static const std::vector<EffectCase> cases = {
        Effect<GenericParticles>("GenericParticles"),
        Effect<GroundParticles>("GroundParticles"),
        Effect<LandingParticles>("LandingParticles"),
        Effect<PotParticles>("PotParticles"),
        Effect<TestParticles>("TestParticles"),
        Effect<GlitterParticles>("GlitterParticles"),
        Effect<SparkParticles>("SparkParticles"),
        Effect<FireworksParticles>("FireworksParticles"),
        Effect<BubbleParticles>("BubbleParticles", true),
        Effect<WindLinesParticles>("WindLinesParticles", true),
    };
    return cases;
}

TEST(ParticleEffects, EveryTemplateIsListedAndEveryClassHasOne) {
    const auto templates = EffectTemplates(std::make_shared<const ParticleLooks>());
    // The sizes must match before the loop, which uses the index of one list to read the other.
    ASSERT_EQ(templates.size(), AllEffects().size());
    for (std::size_t i = 0; i < templates.size(); ++i) {
        EXPECT_EQ(templates[i].className, AllEffects()[i].name);
    }
}

TEST(ParticleEffects, EveryEffectPlaysAndTwoOfOneClassLeaveTheSceneAsItWas) {
    for (const EffectCase& c : AllEffects()) {
        // A new scene for each effect keeps anything one of them leaves behind out of the next
        // one's count.
        EffectsScene s;
        const std::size_t before = s.scene.ObjectCount();
        BaseParticles& a = c.make(s.particles, {0, 0, 0});
        BaseParticles& b = c.make(s.particles, {2, 0, 0});
        EXPECT_NE(&a, &b) << c.name;
        EXPECT_EQ(a.ClassName(), c.name);
        ASSERT_EQ(s.particles.ParticlesList().size(), 2u) << c.name;
        s.Seconds(0.3f);
        // Both are drawing.
        std::size_t live = 0;
        for (auto* emitter : s.scene.FindAll<Engine::ParticleSystem>()) {
            live += emitter->ParticleCount();
        }
        EXPECT_GT(live, 0u) << c.name << " shows nothing";
        s.Seconds(4.0f);
        // By now 4.3 seconds have passed. One-shot effects must have ended by themselves, while
        // looping ones must still be listed and end only through ClearParticles.
        if (c.loops) {
            EXPECT_EQ(s.particles.ParticlesList().size(), 2u) << c.name << " loops until cleared";
            s.particles.ClearParticles();
            s.Seconds(0.1f);
        }
        EXPECT_TRUE(s.particles.ParticlesList().empty()) << c.name;
        EXPECT_EQ(s.scene.ObjectCount(), before) << c.name << " left objects behind";
    }
}

// The first particles of a fresh pot burst, relative to where it broke.
std::vector<Engine::Vector3> BurstAt(const Engine::Vector3& where) {
    // Each call has its own scene, so two bursts at one spot can be equal only if the spot decides
    // them, not state left from an earlier burst.
    EffectsScene s;
    PotParticles& pot = s.particles.InstantiateParticles<PotParticles>(where);
    s.scene.RunFrame(EffectsScene::kFrame);
    std::vector<Engine::Vector3> offsets;
    for (const auto& p : pot.GetObject().GetComponentInChildren<Engine::ParticleSystem>()->Particles()) {
        // A velocity does not contain the spot, so bursts from different places can be compared
        // directly.
        offsets.push_back(p.velocity);
    }
    return offsets;
}

TEST(ParticleEffects, EachSpotGetsItsOwnBurstAndTheSameSpotTheSameOne) {
    const auto a = BurstAt({1, 0, 1});
    // Two empty bursts would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(BurstAt({1, 0, 1}), a);
    EXPECT_NE(BurstAt({2, 0, 1}), a);
}

TEST(ParticleEffects, AClassWithoutATemplateIsNotFoundAndNothingIsCreated) {
    EffectsScene s;
    const std::size_t before = s.scene.ObjectCount();
    // The exception is caught by hand because its message is checked too. FAIL ends the test if
    // nothing is thrown.
    try {
        s.particles.InstantiateParticles<SmokeParticles>(Engine::Vector3(0.0f));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Particles SmokeParticles not found!");
    }
    s.Seconds(0.1f);
    EXPECT_EQ(s.scene.ObjectCount(), before);
    EXPECT_TRUE(s.particles.ParticlesList().empty());
}

TEST(ParticleEffects, TheGroundEffectPlaysItsEmitterAndLeavesTheListWhenItStops) {
    EffectsScene s;
    GroundParticles& ground = s.particles.InstantiateParticles<GroundParticles>({1, 0, 1});
    ASSERT_NE(ground.m_particles, nullptr);
    EXPECT_TRUE(ground.m_particles->IsPlaying());
    EXPECT_EQ(ground.m_particles->PlayCount(), 1);
    // The plain reference must not be used once the effect is destroyed, so this one is kept to
    // ask whether it still exists.
    Engine::ObjectRef<GroundParticles> ref(ground);
    bool stopped = false;
    ground.m_particles->OnStopped.Subscribe([&](Engine::ParticleSystem&) { stopped = true; });
    // The limit of 600 frames, ten seconds, ends the loop even if the emitter never stops.
    for (int frame = 0; frame < 600 && !stopped; ++frame) {
        s.scene.RunFrame(EffectsScene::kFrame);
    }
    ASSERT_TRUE(stopped);
    // No frame runs between the stop and this check, so the effect must go in that same frame.
    EXPECT_FALSE(ref) << "destroyed in the frame its emitter stopped";
    EXPECT_TRUE(s.particles.ParticlesList().empty());
}

TEST(ParticleEffects, AnEffectWhoseEmitterIsDestroyedEarlyStillEnds) {
    EffectsScene s;
    const std::size_t before = s.scene.ObjectCount();
    PotParticles& pot = s.particles.InstantiateParticles<PotParticles>({0, 0, 0});
    s.Seconds(0.1f);
    // Destroys the objects that carry the emitters and never calls ClearParticles, so the list has
    // to empty without help.
    for (auto* emitter : pot.GetObject().GetComponentsInChildren<Engine::ParticleSystem>()) {
        s.scene.Destroy(emitter->GetObject());
    }
    s.Seconds(0.2f);
    EXPECT_TRUE(s.particles.ParticlesList().empty());
    EXPECT_EQ(s.scene.ObjectCount(), before);
}

TEST(ParticleEffects, TheStoreCarriesEveryEffectUnderTheParticlesLabel) {
    EffectsScene s;
    auto& store = Engine::Assets::AssetStore::Install(s.scene, s.container);
    Controllers::RegisterParticleTemplates(store);
    Assets::AssetDatabase database(store);
    const auto load = database.LoadAssets();
    // The load completes as frames run. Frames of zero length let it advance without moving time,
    // and four are allowed.
    for (int frame = 0; frame < 4 && !load.IsDone(); ++frame) {
        s.scene.RunFrame(0.0f);
    }
    ASSERT_TRUE(load.IsDone());
    s.particles.LoadAssets(database);
    for (const EffectCase& c : AllEffects()) {
        EXPECT_TRUE(s.particles.HasTemplate(c.name)) << c.name;
    }
    LandingParticles& landing = s.particles.InstantiateParticles<LandingParticles>({0, 0.01f, 0});
    EXPECT_EQ(landing.GetTransform().Position(), Engine::Vector3(0, 0.01f, 0));
}

TEST(ParticleEffects, SteamAndConfettiLooksGiveEmittersThatPlayOnRequest) {
    EffectsScene s;
    auto& steam = s.scene.CreateObject("Steam").AddComponent<ParticleSystem>();
    auto& confetti = s.scene.CreateObject("Confetti").AddComponent<ParticleSystem>();
    MakeSteam(steam, s.particles.Looks());
    MakeConfetti(confetti, s.particles.Looks());
    s.Seconds(0.2f);
    // Both counts are unsigned, so a sum of zero means that neither emitter started by itself.
    EXPECT_EQ(steam.ParticleCount() + confetti.ParticleCount(), 0u) << "they wait to be played";
    steam.Play();
    confetti.Play();
    s.Seconds(0.1f);
    EXPECT_GT(steam.ParticleCount(), 0u);
    EXPECT_GT(confetti.ParticleCount(), 0u);
    EXPECT_NE(steam.Material, nullptr);
    EXPECT_NE(confetti.Material, nullptr);
}

} // namespace
} // namespace Tolvane::Scripts
