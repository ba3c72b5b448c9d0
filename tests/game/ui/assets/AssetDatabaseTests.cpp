/*
 * Checks how the asset database loads labelled groups from the store and hands them out by group.
 * LoadAssets only begins the work; its results, or its error, arrive when the scene runs a frame,
 * so the tests run one before they look.
 */
#include "engine/assets/AssetStore.h"
#include "engine/core/Scene.h"
#include "engine/di/SignalBus.h"
#include "game/ui/assets/AssetDatabase.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts::Assets {
namespace {

struct Effect : Engine::Component {};

class AssetDatabaseTest : public ::testing::Test {
protected:
    AssetDatabaseTest() : container(scene), store(Engine::Assets::AssetStore::Install(scene, container)) {}
    void Template(const std::string& name, const std::string& label) {
        store.Register(name, {label},
                       [](Engine::SceneObject& root, Engine::Container&) { root.AddComponent<Effect>(); });
    }
    // The order of these three matters: members are built as declared, the container needs the
    // scene, and installing the store needs both.
    Engine::Scene scene;
    Engine::Container container;
    Engine::Assets::AssetStore& store;
};

TEST_F(AssetDatabaseTest, LoadsEveryGroupTogetherAndKeepsThemApart) {
    Template("panel", "UIPanels");
    Template("sparks", "Particles");
    Template("smoke", "Particles");
    AssetDatabase database(store);
    Engine::Assets::AssetLoad load = database.LoadAssets();
    EXPECT_FALSE(load.IsDone()); // asynchronous: the next frame
    // Asking too early throws instead of returning an empty list, so a caller can tell "not loaded
    // yet" from "no assets".
    EXPECT_THROW(database.GetAssets(AssetGroup::UIPanels), std::logic_error);
    scene.RunFrame(0.016f);
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(database.GetAssets(AssetGroup::UIPanels).size(), 1u);
    EXPECT_EQ(database.GetAssets(AssetGroup::Particles).size(), 2u);
    EXPECT_EQ(database.GetAssets<Engine::Assets::Prefab>(AssetGroup::Particles).size(), 2u);
}

TEST_F(AssetDatabaseTest, AGroupWithoutAssetsIsEmptyAndAMissingTypeFiltersToNothing) {
    Template("panel", "UIPanels");
    // A plain object beside the template: the group holds 2 entries, but a request for prefabs
    // gives 1.
    store.Register(std::make_unique<Engine::Object>(), {"UIPanels"});
    AssetDatabase database(store);
    // The returned handle is dropped here, and the load still completes on the next frame.
    database.LoadAssets();
    scene.RunFrame(0.016f);
    EXPECT_TRUE(database.GetAssets(AssetGroup::Particles).empty());
    EXPECT_EQ(database.GetAssets(AssetGroup::UIPanels).size(), 2u);
    EXPECT_EQ(database.GetAssets<Engine::Assets::Prefab>(AssetGroup::UIPanels).size(), 1u);
    EXPECT_TRUE(database.GetAssets<Engine::SignalBus>(AssetGroup::UIPanels).empty());
}

TEST_F(AssetDatabaseTest, AFailingGroupFailsTheWholeLoad) {
    Template("panel", "UIPanels");
    // Registering this builder is harmless; it throws only when the load runs it.
    store.Register("bad", {"Particles"}, [](Engine::SceneObject&, Engine::Container&) {
        throw std::runtime_error("missing texture");
    });
    AssetDatabase database(store);
    Engine::Assets::AssetLoad load = database.LoadAssets();
    scene.RunFrame(0.016f);
    ASSERT_TRUE(load.Failed());
    // The panel group has nothing wrong with it, yet the database as a whole counts as not loaded.
    // The builder's error is kept and comes out again when the assets are asked for.
    EXPECT_FALSE(database.IsLoaded());
    EXPECT_THROW(load.Assets(), std::runtime_error);
}

} // namespace
} // namespace Tolvane::Scripts::Assets
