#pragma once

// Particles controller: one-off effects by class.

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "game/frame/BaseController.h"
#include "game/ui/assets/IAssetDatabase.h"

#include <map>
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
// The template table is keyed by class name ("PotParticles"). Until the asset
// database hands over the authored effect templates, Initialize files a
// stand-in template for every effect class the game asks for: it carries the
// effect component and an emitter that draws nothing, so callers already get a
// live effect object with the right class.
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

    std::map<std::string, Template> m_templates;
    std::vector<Particles::BaseParticles*> m_particlesList;
};

// Registers the effect templates under the "Particles" label of the asset store.
void RegisterParticleTemplates(Engine::Assets::AssetStore& store);

} // namespace Tolvane::Scripts::Controllers
