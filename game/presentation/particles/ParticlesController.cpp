#include "game/presentation/particles/ParticlesController.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Scene.h"
#include "game/presentation/particles/BaseParticles.h"
#include "game/presentation/particles/ParticleSystem.h"
#include "game/presentation/particles/ParticleTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tolvane::Scripts::Controllers {

namespace {

// A hash of a position rounded to millimetres.
std::uint32_t SpotSeed(const Engine::Vector3& position) {
    std::uint32_t h = 2166136261u;
    for (int axis = 0; axis < 3; ++axis) {
        const auto v = static_cast<std::int32_t>(std::lround(position[axis] * 1000.0f));
        h = (h ^ static_cast<std::uint32_t>(v)) * 16777619u;
    }
    return h;
}

} // namespace

void ParticlesController::Initialize() {
    BaseController::Initialize();
    // The built-in effects, for a scene whose asset database has not handed
    // over the "Particles" group (LoadAssets replaces them by class).
    for (Particles::EffectTemplate& effect : Particles::EffectTemplates(m_looks)) {
        if (!HasTemplate(effect.className)) {
            SetTemplate(effect.className, std::move(effect.builder));
        }
    }
}

void ParticlesController::LoadAssets(Assets::IAssetDatabase& assetDatabase) {
    std::map<std::string, std::string> sources;
    for (const Engine::Assets::Prefab* prefab :
         assetDatabase.GetAssets<Engine::Assets::Prefab>(Assets::AssetGroup::Particles)) {
        const auto* effect = prefab->GetComponent<Particles::BaseParticles>();
        if (effect == nullptr) {
            continue;
        }
        const std::string key = effect->ClassName();
        if (!sources.emplace(key, prefab->Name()).second) {
            throw std::logic_error("ParticlesController: two particle templates of class " + key + " ('" +
                                   sources[key] + "' and '" + prefab->Name() + "')");
        }
        SetTemplate(key, prefab->Builder());
    }
}

void RegisterParticleTemplates(Engine::Assets::AssetStore& store) {
    for (Particles::EffectTemplate& effect :
         Particles::EffectTemplates(std::make_shared<const Particles::ParticleLooks>())) {
        store.Register(effect.className, {"Particles"}, std::move(effect.builder));
    }
}

void ParticlesController::SetTemplate(const std::string& className, Template builder) {
    m_templates[className] = std::move(builder);
}

Engine::SceneObject& ParticlesController::Instantiate(const std::string& className,
                                                      const Engine::Vector3& position,
                                                      const Engine::Quaternion* rotation,
                                                      Engine::SceneObject* parent) {
    auto it = m_templates.find(className);
    if (it == m_templates.end()) {
        throw std::runtime_error("Particles " + className + " not found!");
    }
    // Build at the template's own pose first, then place it: the rotation is
    // the template's unless the caller gives one.
    Engine::SceneObject& root = Container->Instantiate(className, it->second, parent);
    root.GetTransform().SetPosition(position);
    if (rotation != nullptr) {
        root.GetTransform().SetRotation(*rotation);
    }
    // Each spot gets its own variation of the effect, the same every time at
    // that spot: two pots breaking side by side do not burst alike, and a
    // replay of a level draws the same picture.
    const std::uint32_t spot = SpotSeed(position);
    for (Engine::ParticleSystem* emitter : root.GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        emitter->SetSeed(emitter->Settings.seed ^ spot);
    }
    Particles::BaseParticles* effect = root.GetComponent<Particles::BaseParticles>();
    if (effect == nullptr) {
        throw std::logic_error("Particles template " + className + " has no effect component");
    }
    effect->m_listedBy = this;
    m_particlesList.push_back(effect);
    return root;
}

void ParticlesController::RemoveFromList(Particles::BaseParticles& particles) {
    auto it = std::find(m_particlesList.begin(), m_particlesList.end(), &particles);
    if (it != m_particlesList.end()) {
        m_particlesList.erase(it);
    }
}

void ParticlesController::ClearParticles() {
    const auto live = m_particlesList;
    for (Particles::BaseParticles* effect : live) {
        GetScene().Destroy(effect->GetObject());
    }
}

} // namespace Tolvane::Scripts::Controllers
