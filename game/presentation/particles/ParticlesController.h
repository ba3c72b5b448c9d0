#pragma once

// Particles controller: one-off effects by class.

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "game/frame/BaseController.h"
#include "game/presentation/particles/ParticleLooks.h"
#include "game/ui/assets/IAssetDatabase.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace Tolvane::Scripts::Particles {
class BaseParticles;
}
namespace Tolvane::Engine::Assets {
class AssetStore;
}

namespace Tolvane::Scripts::Controllers {

// Creates one-off particle effects by the class of their root component and
// keeps the list of the live ones.
//
// The template table is keyed by class name ("PotParticles"). Initialize files
// the built-in effect templates (ParticleTemplates.h) for every class the
// table lacks; LoadAssets takes the "Particles" group of the asset store.
class ParticlesController : public BaseController, public Assets::INeedAssets {
    TOLVANE_BINDABLE(ParticlesController, Assets::INeedAssets)
public:
    // Takes every template of the "Particles" group whose root carries a
    // BaseParticles component, keyed by that component's class name; a
    // template without one is skipped, two of one class are an error.
    void LoadAssets(Assets::IAssetDatabase& assetDatabase) override;

    using Template = Engine::Container::TemplateBuilder;

    // Files (or replaces) the template of an effect class.
    void SetTemplate(const std::string& className, Template builder);
    bool HasTemplate(const std::string& className) const { return m_templates.contains(className); }

    // Effect T at a world position with the template's own rotation, under
    // `parent` (none = scene root). Fails with "Particles " + class name +
    // " not found!" when T has no template.
    template <class T>
    T& InstantiateParticles(const Engine::Vector3& position, Engine::SceneObject* parent = nullptr) {
        return Typed<T>(Instantiate(Engine::ShortTypeName(typeid(T)), position, nullptr, parent));
    }
    // The same with a given world rotation.
    template <class T>
    T& InstantiateParticles(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                            Engine::SceneObject* parent) {
        return Typed<T>(Instantiate(Engine::ShortTypeName(typeid(T)), position, &rotation, parent));
    }

    void RemoveFromList(Particles::BaseParticles& particles);
    // Destroys every live effect (each leaves the list when it is destroyed).
    void ClearParticles();
    const std::vector<Particles::BaseParticles*>& ParticlesList() const { return m_particlesList; }
    // The shared particle textures and materials (for emitters inside other
    // templates, such as a piston's steam).
    const Particles::ParticleLooks& Looks() const { return *m_looks; }

protected:
    void Initialize() override;

private:
    Engine::SceneObject& Instantiate(const std::string& className, const Engine::Vector3& position,
                                     const Engine::Quaternion* rotation, Engine::SceneObject* parent);
    template <class T> static T& Typed(Engine::SceneObject& root) {
        T* effect = root.GetComponent<T>();
        if (effect == nullptr) {
            throw std::logic_error("Particles template " + root.Name() + " has no " +
                                   Engine::TypeNameOf<T>());
        }
        return *effect;
    }

    std::shared_ptr<const Particles::ParticleLooks> m_looks =
        std::make_shared<const Particles::ParticleLooks>();
    std::map<std::string, Template> m_templates;
    std::vector<Particles::BaseParticles*> m_particlesList;
};

// Registers the effect templates under the "Particles" label of the asset store.
void RegisterParticleTemplates(Engine::Assets::AssetStore& store);

} // namespace Tolvane::Scripts::Controllers
