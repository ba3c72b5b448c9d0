/*
 * Checks how assets registered under labels are loaded, how prefabs are built and copied, and how
 * several loads are joined into one. The fixture installs a store into a scene and container, and
 * its Template helper registers prefabs that each carry a recognisable value. A load normally
 * stays pending until scene.RunFrame, so tests attach callbacks first, run a frame, then read the
 * assets. A failure is kept in the load and thrown when its assets are read.
 */
#include "engine/assets/AssetStore.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Tolvane::Engine::Assets {
namespace {

// The value tells which template built an object, and the flag tells whether it was ever woken:
// set on a live copy, clear on a dormant specimen.
struct Marker : Component {
    int value = 0;
    bool woke = false;
    void Awake() override { woke = true; }
};

// An asset that is not a prefab, registered as a finished object instead of through a build
// function.
struct Note : Object {
    std::string text;
};

class AssetStoreTest : public ::testing::Test {
protected:
    AssetStoreTest() : container(scene), store(AssetStore::Install(scene, container)) {}

    // The value is captured by copy because the build function runs after this helper has
    // returned.
    Prefab& Template(const std::string& name, std::vector<std::string> labels, int value) {
        return store.Register(name, std::move(labels), [value](SceneObject& root, Container&) {
            root.AddComponent<Marker>().value = value;
        });
    }

    // Declared ahead of the store reference because members are initialized in this order and
    // Install needs both.
    Scene scene;
    Container container;
    AssetStore& store;
};

TEST_F(AssetStoreTest, ALoadCompletesInTheNextFrameWithTheLabelsAssets) {
    Template("a", {"UIPanels"}, 1);
    Template("b", {"Particles"}, 2);
    Template("c", {"UIPanels", "Particles"}, 3);
    std::vector<std::string> told;
    AssetLoad load = store.LoadAssetsAsync(
        "UIPanels", [&told](Object* o) { told.push_back(static_cast<Prefab*>(o)->Name()); });
    bool completed = false;
    load.OnCompleted([&completed](const AssetLoad&) { completed = true; });
    EXPECT_FALSE(load.IsDone());
    scene.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(load.IsDone());
    EXPECT_TRUE(completed);
    // Only a and c carry the label; c matches although it has a second one.
    EXPECT_EQ(told, (std::vector<std::string>{"a", "c"}));
    ASSERT_EQ(load.Assets().size(), 2u);
    const auto* c = dynamic_cast<Prefab*>(load.Assets()[1]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetComponent<Marker>()->value, 3);
}

TEST_F(AssetStoreTest, SpecimensStayDormantAndCopiesAreFresh) {
    Template("a", {"UIPanels"}, 7);
    store.SetCompletion(AssetStore::Completion::Immediate);
    AssetLoad load = store.LoadAssetsAsync("UIPanels");
    ASSERT_TRUE(load.IsDone());
    const auto* prefab = dynamic_cast<Prefab*>(load.Assets()[0]);
    Marker* specimen = prefab->GetComponent<Marker>();
    // The template has run, since the component exists, but Awake has not: that waits for a copy
    // placed in the scene.
    EXPECT_FALSE(specimen->woke);
    EXPECT_FALSE(prefab->Specimen()->IsLive());
    EXPECT_TRUE(scene.Roots().empty()); // not part of the live scene

    SceneObject& copy = prefab->Instantiate(container);
    EXPECT_NE(copy.GetComponent<Marker>(), specimen);
    EXPECT_TRUE(copy.GetComponent<Marker>()->woke);
    EXPECT_EQ(copy.GetComponent<Marker>()->value, 7);

    // Loading the label again keeps its specimen.
    AssetLoad again = store.LoadAssetsAsync("UIPanels");
    EXPECT_EQ(dynamic_cast<Prefab*>(again.Assets()[0])->GetComponent<Marker>(), specimen);
}

TEST_F(AssetStoreTest, ALabelWithoutAssetsLoadsEmpty) {
    // Something is registered, only under another label, so the empty result comes from the label
    // and not from an empty store.
    store.Register(std::make_unique<Note>(), {"Configs"});
    AssetLoad load = store.LoadAssetsAsync("Particles");
    scene.RunFrame(0.016f);
    ASSERT_TRUE(load.IsDone());
    EXPECT_FALSE(load.Failed());
    EXPECT_TRUE(load.Assets().empty());
    EXPECT_EQ(store.LoadAssetsAsync("Configs").Failed(), false);
}

TEST_F(AssetStoreTest, ABrokenTemplateFailsItsLoad) {
    store.Register("broken", {"UIPanels"},
                   [](SceneObject&, Container&) { throw std::runtime_error("bad art"); });
    AssetLoad load = store.LoadAssetsAsync("UIPanels");
    // The template's exception doesn't escape from the frame; the load holds it until its assets
    // are asked for.
    scene.RunFrame(0.016f);
    ASSERT_TRUE(load.Failed());
    EXPECT_THROW(load.Assets(), std::runtime_error);
}

TEST_F(AssetStoreTest, NamesAreUnique) {
    Template("a", {"UIPanels"}, 1);
    // A different label doesn't help: the name alone decides, and the clash is reported on
    // registering, not on loading.
    EXPECT_THROW(Template("a", {"Particles"}, 2), std::logic_error);
}

TEST(AssetLoad, WhenAllWaitsForEveryLoadAndKeepsTheFirstFailure) {
    AssetLoad first;
    AssetLoad second;
    AssetLoad third;
    // The loads are copied into the list, yet completing the originals below still reaches the
    // joined load, so copies share one state.
    AssetLoad all = AssetLoad::WhenAll({first, second, third});
    first.Complete({});
    second.Fail(std::make_exception_ptr(std::runtime_error("second")));
    EXPECT_FALSE(all.IsDone());
    // The two failures have unrelated exception types, so the check below can tell which one was
    // kept.
    third.Fail(std::make_exception_ptr(std::logic_error("third")));
    ASSERT_TRUE(all.Failed());
    EXPECT_THROW(all.Assets(), std::runtime_error);

    // With nothing to wait for, no later completion could ever finish it, so it has to be done at
    // once.
    EXPECT_TRUE(AssetLoad::WhenAll({}).IsDone());
}

} // namespace
} // namespace Tolvane::Engine::Assets
