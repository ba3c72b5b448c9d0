/*
 * Loads each asset group by its label and publishes the results together. GetAssets throws until
 * LoadAssets has succeeded once; a failed load leaves the stored groups and the flag as they were.
 */
#include "game/ui/assets/AssetDatabase.h"

#include <stdexcept>
#include <string>

namespace Tolvane::Scripts::Assets {

Engine::Assets::AssetLoad AssetDatabase::LoadAssets() {
    std::vector<AssetGroup> groups;
    std::vector<Engine::Assets::AssetLoad> loads;
    for (const auto& member : Engine::EnumMembers<AssetGroup>()) {
        groups.push_back(member.value);
        // The per-asset notification has nothing to do.
        loads.push_back(m_store.LoadAssetsAsync(std::string(member.name), [](Engine::Object*) {}));
    }
    Engine::Assets::AssetLoad all = Engine::Assets::AssetLoad::WhenAll(loads);
    Engine::Assets::AssetLoad done;
    // The callback writes to this object, so the database must outlive the load. Index i pairs a
    // group with its own load, because both lists were filled in one loop.
    all.OnCompleted([this, groups, loads, done](const Engine::Assets::AssetLoad& result) {
        if (result.Failed()) {
            done.Fail(result.Error());
            return;
        }
        std::map<AssetGroup, std::vector<Engine::Object*>> assets;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            assets[groups[i]] = loads[i].Assets();
        }
        m_assets = std::move(assets);
        // Set before done completes, so that whoever waits on done can call GetAssets at once.
        m_loaded = true;
        done.Complete(result.Assets());
    });
    return done;
}

const std::vector<Engine::Object*>& AssetDatabase::GetAssets(AssetGroup group) const {
    static const std::vector<Engine::Object*> kEmpty;
    if (!m_loaded) {
        throw std::logic_error("AssetDatabase: GetAssets before LoadAssets has completed");
    }
    auto it = m_assets.find(group);
    return it == m_assets.end() ? kEmpty : it->second;
}

} // namespace Tolvane::Scripts::Assets
