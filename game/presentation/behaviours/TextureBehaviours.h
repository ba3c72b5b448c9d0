#pragma once

// Texture switches on a renderer's material: a random texture per entry,
// and flip-book animations that step through a list of textures.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "engine/scene_render/MeshRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Scripts::Configs {
class TextureListConfig;
}

namespace Tolvane::Scripts::Visuals {

using TextureList = std::vector<std::shared_ptr<const Engine::Render::Texture>>;

// The renderer's material as its own (copied off a material other
// renderers share), so setting a texture changes this renderer only.
Engine::Render::Material& OwnMaterial(Engine::MeshRenderer& renderer);

// One texture property of one renderer, set to a random texture of a list.
struct RandomTexture {
    std::string m_propertyString = "_MainTex";
    bool m_useOwnRenderer = true;
    Engine::ObjectRef<Engine::MeshRenderer> m_renderer;
    bool m_useTextureList = true;
    TextureList m_texturesList;
    const Configs::TextureListConfig* m_textureListConfig = nullptr;

    void SetRenderer(Engine::MeshRenderer* renderer) { m_resolvedRenderer = renderer; }
    // Takes the textures to pick from; an empty list is an authoring fault
    // and is refused (std::invalid_argument naming `owner`).
    void SetTextures(const TextureList& textures, const std::string& owner);
    // Sets the property to a uniformly random texture, drawn from the scene's
    // shared generator.
    void Randomize();
    // Re-seeds the shared generator with `seed`, then randomises.
    void RandomizeBySeed(int seed);

    Engine::MeshRenderer* Renderer() const { return m_resolvedRenderer.Get(); }
    const TextureList& Textures() const { return m_resolvedTextures; }

private:
    Engine::ObjectRef<Engine::MeshRenderer> m_resolvedRenderer;
    TextureList m_resolvedTextures;
};

class TextureRandomizer : public Engine::Component {
public:
    bool m_randomizeOnAwake = true;
    bool m_useSameSeed = false;
    std::vector<RandomTexture> m_textureAnimations;
    Engine::ObjectRef<Engine::MeshRenderer> m_renderer;

    // Each entry gets a random texture; with m_useSameSeed each first
    // re-seeds the shared generator with a random number from 0 to 1336.
    void Randomize();

protected:
    void Awake() override;
};

// A flip-book on one texture property: frames shown m_frameDelay seconds
// each, looping or once (then OnAnimationComplete), forwards or backwards.
struct TextureAnimation {
    std::string m_propertyString = "_MainTex";
    std::string m_animationString;
    float m_frameDelay = 0.1f;
    bool m_loop = true;
    bool m_playBackwards = false;
    bool m_useOwnRenderer = true;
    Engine::ObjectRef<Engine::MeshRenderer> m_renderer;
    bool m_useTextureList = true;
    TextureList m_texturesList;
    const Configs::TextureListConfig* m_textureListConfig = nullptr;

    Engine::Event<> OnAnimationComplete;

    const std::string& AnimationString() const { return m_animationString; }
    void SetRenderer(Engine::MeshRenderer* renderer) { m_resolvedRenderer = renderer; }
    // As RandomTexture::SetTextures: an empty list is refused.
    void SetTextures(const TextureList& textures, const std::string& owner);
    const TextureList& Textures() const { return m_resolvedTextures; }

    // The two frame routines (run by the animator that owns the record).
    Engine::Routine LoopAnimationRoutine();
    Engine::Routine SingleAnimationRoutine();

private:
    void Show(const std::shared_ptr<const Engine::Render::Texture>& frame);
    Engine::ObjectRef<Engine::MeshRenderer> m_resolvedRenderer;
    TextureList m_resolvedTextures;
};

class TextureAnimator : public Engine::Component {
public:
    bool m_playOnAwake = true;
    std::vector<TextureAnimation> m_textureAnimations;
    Engine::ObjectRef<Engine::MeshRenderer> m_renderer;

    std::vector<TextureAnimation>& TextureAnimations() { return m_textureAnimations; }
    // Starts every animation's routine (looping ones run until the animator
    // goes; single ones end after their last frame).
    void Play();

protected:
    void Awake() override;

private:
    std::vector<TextureAnimation*> m_loopAnimations;
    std::vector<TextureAnimation*> m_singleAnimations;
};

} // namespace Tolvane::Scripts::Visuals
