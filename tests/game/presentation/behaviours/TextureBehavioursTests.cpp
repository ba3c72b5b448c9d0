// Random textures and flip-book texture animations on a renderer's material.

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/behaviours/TextureBehaviours.h"
#include "game/presentation/behaviours/VisualConfigs.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace Tolvane::Scripts::Visuals {
namespace {

// One-letter names let the tests write a sequence of textures as a string such as "CBA".
std::shared_ptr<const Engine::Render::Texture> Named(const char* name) {
    auto t = std::make_shared<Engine::Render::Texture>(1, 1);
    t->SetName(name);
    return t;
}

// Holds a dormant object with a renderer and a material without textures. A test adds and fills
// its behaviour first and calls Spawn last, since the behaviours read their lists when they start.
struct AnimatedScene {
    Engine::Scene scene;
    TextureList frames{Named("A"), Named("B"), Named("C")};
    Engine::SceneObject& object = scene.CreateDormant("Ripple");
    Engine::MeshRenderer& renderer = object.AddComponent<Engine::MeshRenderer>();

    AnimatedScene() { renderer.Material = std::make_shared<Engine::Render::Material>(); }
    // Asks the renderer for its material on each call, because a behaviour may have swapped the
    // material for a copy of its own. A dash stands for no texture.
    std::string Shown() const {
        auto t = renderer.Material->GetTexture("_MainTex");
        return t ? t->Name() : "-";
    }
    // The frame shown at each of `count` frame delays.
    std::string Run(int count, float delay) {
        std::string seen;
        for (int i = 0; i < count; ++i) {
            // Reads before the frame runs, so the first letter is what shows as soon as the
            // animation starts, with no delay passed.
            seen += Shown();
            scene.RunFrame(delay);
        }
        return seen;
    }
};

// Seven readings of three textures pass the wrap twice, in each direction.
TEST(TextureAnimator, ALoopingAnimationWrapsForwardsOrBackwards) {
    for (const bool backwards : {false, true}) {
        AnimatedScene s;
        auto& animator = s.object.AddComponent<TextureAnimator>();
        TextureAnimation animation;
        // 0.25 has an exact binary value, so adding it up brings no rounding error and each
        // RunFrame moves the animation on by one texture.
        animation.m_frameDelay = 0.25f;
        animation.m_playBackwards = backwards;
        animation.m_texturesList = s.frames;
        animator.m_textureAnimations.push_back(std::move(animation));
        s.scene.Spawn(s.object);
        EXPECT_EQ(s.Run(7, 0.25f), backwards ? "CBACBAC" : "ABCABCA");
    }
}

TEST(TextureAnimator, ASingleBackwardAnimationPlaysBackwardsEachTimeAndReportsItsEnd) {
    AnimatedScene s;
    auto& animator = s.object.AddComponent<TextureAnimator>();
    // Keeps the animation still after Spawn, so the listener is in place before the first Play.
    animator.m_playOnAwake = false;
    TextureAnimation animation;
    animation.m_animationString = "WaterRipple";
    animation.m_loop = false;
    animation.m_playBackwards = true;
    animation.m_frameDelay = 0.25f;
    animation.m_texturesList = s.frames;
    animator.m_textureAnimations.push_back(std::move(animation));
    s.scene.Spawn(s.object);
    int completed = 0;
    // Subscribes on the animator's own entry: the local animation was moved into the list, and its
    // event went with it.
    animator.TextureAnimations()[0].OnAnimationComplete.Subscribe([&] { ++completed; });
    EXPECT_EQ(animator.TextureAnimations()[0].AnimationString(), "WaterRipple");
    for (int play = 0; play < 2; ++play) {
        animator.Play();
        EXPECT_EQ(s.Run(3, 0.25f), "CBA") << play;
        // Run has used up three delays. After this fourth frame the end must have been reported
        // exactly once per play.
        s.scene.RunFrame(0.25f);
        EXPECT_EQ(completed, play + 1);
    }
    // Playing backwards must not reverse the stored list, or the second play would run forwards as
    // "ABC".
    EXPECT_EQ(animator.TextureAnimations()[0].Textures()[0]->Name(), "A") << "the stored order is kept";
}

TEST(TextureAnimator, TakesTheConfigsListAndRefusesAnEmptyOne) {
    AnimatedScene s;
    Configs::TextureListConfig config;
    config.TextureList = s.frames;
    auto& animator = s.object.AddComponent<TextureAnimator>();
    TextureAnimation animation;
    // Switches the source of the textures from the animation's own list, left empty here, to the
    // config's list.
    animation.m_useTextureList = false;
    animation.m_textureListConfig = &config;
    animation.m_frameDelay = 0.25f;
    animator.m_textureAnimations.push_back(std::move(animation));
    s.scene.Spawn(s.object);
    EXPECT_EQ(s.Run(4, 0.25f), "ABCA");

    Engine::Scene scene;
    Engine::SceneObject& broken = scene.CreateDormant("Broken");
    broken.AddComponent<Engine::MeshRenderer>().Material = std::make_shared<Engine::Render::Material>();
    auto& empty = broken.AddComponent<TextureAnimator>();
    TextureAnimation none;
    none.m_animationString = "WaterRipple";
    empty.m_textureAnimations.push_back(std::move(none));
    try {
        // The list is checked while the object spawns. The try block is there for the message,
        // which has to name the object and the animation; EXPECT_THROW would check only the type.
        scene.Spawn(broken);
        FAIL() << "an empty texture list must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "TextureAnimator on Broken: the texture list for WaterRipple is empty");
    }
}

TEST(TextureRandomizer, GivesEachEntryATextureOfItsListAndRepeatsForASeed) {
    // Builds a new scene per call, so nothing but the seed carries over. It returns two letters,
    // the main texture and the detail texture, for example "AX".
    auto run = [](std::uint32_t seed, bool sameSeed) {
        AnimatedScene s;
        // The seed has to be set before Spawn, because the textures are drawn when the object
        // spawns.
        s.scene.SharedRandom().SetSeed(seed);
        auto& randomizer = s.object.AddComponent<TextureRandomizer>();
        randomizer.m_useSameSeed = sameSeed;
        RandomTexture entry;
        entry.m_texturesList = s.frames;
        RandomTexture detail;
        detail.m_propertyString = "_DetailTex";
        detail.m_texturesList = {Named("X"), Named("Y")};
        randomizer.m_textureAnimations = {entry, detail};
        s.scene.Spawn(s.object);
        return s.Shown() + s.renderer.Material->GetTexture("_DetailTex")->Name();
    };
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        const std::string pick = run(seed, false);
        EXPECT_EQ(run(seed, false), pick);
        EXPECT_NE(std::string("ABC").find(pick[0]), std::string::npos);
        EXPECT_NE(std::string("XY").find(pick[1]), std::string::npos);
        seen.insert(pick);
        EXPECT_EQ(run(seed, true), run(seed, true));
    }
    // Three main textures times two detail textures make 6 pairs. If both entries always took the
    // same draw, some pairs could never come up within the 39 seeds.
    EXPECT_EQ(seen.size(), 6u) << "every pair comes up";

    Engine::Scene scene;
    Engine::SceneObject& broken = scene.CreateDormant("Tile");
    broken.AddComponent<Engine::MeshRenderer>().Material = std::make_shared<Engine::Render::Material>();
    // An entry without textures leaves nothing to pick from, so it is refused at Spawn.
    broken.AddComponent<TextureRandomizer>().m_textureAnimations.push_back(RandomTexture{});
    EXPECT_THROW(scene.Spawn(broken), std::invalid_argument);
}

TEST(OwnMaterial, CopiesASharedMaterialOnceAndKeepsAnOwnOne) {
    Engine::Scene scene;
    auto shared = std::make_shared<Engine::Render::Material>();
    Engine::SceneObject& a = scene.CreateObject("A");
    auto& ra = a.AddComponent<Engine::MeshRenderer>();
    ra.Material = shared;
    Engine::Render::Material& own = OwnMaterial(ra);
    EXPECT_NE(&own, shared.get());
    // The second call must return the same material. A new copy each time would leave the
    // reference from the first call pointing at a material the renderer no longer uses.
    EXPECT_EQ(&OwnMaterial(ra), &own);
}

} // namespace
} // namespace Tolvane::Scripts::Visuals
