#pragma once

// Audio pool: the idle audio entities.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Tolvane::Scripts::Audio {

class AudioEntity;

// The idle audio entities: inactive, parented under the pool. The pool only grows.
class AudioPool : public Engine::Component {
public:
    std::vector<AudioEntity*> m_entitiesList;

    // Parents the entity under the pool, lists it (once) and deactivates it.
    void AddToPool(Engine::Transform& entity);
    bool IsEntityAvailable() const { return !m_entitiesList.empty(); }
    // Takes the first idle entity out of the list; null when there is none.
    AudioEntity* GetEntityFromPool();
};

} // namespace Tolvane::Scripts::Audio
