#pragma once

// Asset database: the template groups loaded at start-up.

#include "engine/assets/AssetStore.h"
#include "game/ui/assets/IAssetDatabase.h"

#include <map>
#include <vector>

namespace Tolvane::Scripts::Assets {

// Loads every group of templates at once from the asset store and keeps the
// results by group until the loaders have taken what they need.
class AssetDatabase : public IAssetDatabase {
public:
    explicit AssetDatabase(Engine::Assets::AssetStore& store) : m_store(store) {}

    // Starts one load per group (in declaration order), all together; the
    // returned load completes when every group has loaded, and fails with
    // the first group's failure.
    Engine::Assets::AssetLoad LoadAssets();
    bool IsLoaded() const { return m_loaded; }

    // Before LoadAssets has completed there is nothing to read: a logic error.
    const std::vector<Engine::Object*>& GetAssets(AssetGroup group) const override;
    using IAssetDatabase::GetAssets;

private:
    Engine::Assets::AssetStore& m_store;
    std::map<AssetGroup, std::vector<Engine::Object*>> m_assets;
    bool m_loaded = false;
};

} // namespace Tolvane::Scripts::Assets
