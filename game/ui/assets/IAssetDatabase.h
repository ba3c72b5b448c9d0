#pragma once

// The read side of the loaded asset groups.

#include "engine/core/Object.h"
#include "game/ui/assets/AssetGroup.h"

#include <vector>

namespace Tolvane::Scripts::Assets {

// The read side of the loaded asset groups, handed to the loaders.
class IAssetDatabase {
public:
    virtual ~IAssetDatabase() = default;

    // Every asset of the group (an empty sequence when the group has none).
    virtual const std::vector<Engine::Object*>& GetAssets(AssetGroup group) const = 0;

    // The same, keeping only the assets that are T.
    template <class T> std::vector<T*> GetAssets(AssetGroup group) const {
        std::vector<T*> result;
        for (Engine::Object* asset : GetAssets(group)) {
            if (auto* typed = dynamic_cast<T*>(asset)) {
                result.push_back(typed);
            }
        }
        return result;
    }
};

// Controllers that take templates from the database at start-up.
class INeedAssets {
public:
    virtual ~INeedAssets() = default;
    // Called once, on the main thread, after the database has finished loading.
    virtual void LoadAssets(IAssetDatabase& assetDatabase) = 0;
};

} // namespace Tolvane::Scripts::Assets
