/*
 * Puts textures on renderers' materials, either as one random pick per entry or as a timed run of
 * frames. On waking, both components first resolve their entries, giving each a renderer and a
 * checked copy of its texture list, and only then randomise or play. The entries work from those
 * resolved values, so a later change to the authored list or renderer has no effect by itself.
 * Texture writes go through OwnMaterial, which keeps them off materials held elsewhere.
 */
#include "game/presentation/behaviours/TextureBehaviours.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/behaviours/VisualConfigs.h"

#include <stdexcept>

namespace Tolvane::Scripts::Visuals {

Engine::Render::Material& OwnMaterial(Engine::MeshRenderer& renderer) {
    if (!renderer.Material) {
        throw std::logic_error("MeshRenderer on " + renderer.GetObject().Name() + " has no material");
    }
    // The count covers every holder of the material, not only renderers. After one copy the
    // renderer is the sole holder, so a flip-book writing many frames does not copy again unless
    // someone else takes a reference.
    if (renderer.Material.use_count() > 1) {
        renderer.Material = std::make_shared<Engine::Render::Material>(*renderer.Material);
    }
    return *renderer.Material;
}

namespace {

// The renderer and textures an entry uses: the owner's renderer or its own,
// its own list or the config's.
template <class Entry>
void Resolve(Entry& entry, Engine::MeshRenderer* ownRenderer, const std::string& owner) {
    // A null renderer is accepted here, and showing or randomising then does nothing. A missing
    // texture list, in contrast, is refused below.
    entry.SetRenderer(entry.m_useOwnRenderer ? ownRenderer : entry.m_renderer.Get());
    if (entry.m_useTextureList) {
        entry.SetTextures(entry.m_texturesList, owner);
    } else if (entry.m_textureListConfig != nullptr) {
        entry.SetTextures(entry.m_textureListConfig->TextureList, owner);
    } else {
        // With neither a list nor a config, the empty list makes SetTextures throw, which reports
        // the setup fault under the owner's name.
        entry.SetTextures({}, owner);
    }
}

// Runs before the list is stored, so a refused list leaves the entry's earlier textures in place.
// A single null texture is enough to refuse the whole list.
void CheckTextures(const TextureList& textures, const std::string& owner, const std::string& property) {
    if (textures.empty()) {
        throw std::invalid_argument(owner + ": the texture list for " + property + " is empty");
    }
    for (const auto& texture : textures) {
        if (texture == nullptr) {
            throw std::invalid_argument(owner + ": the texture list for " + property +
                                        " holds a missing texture");
        }
    }
}

Engine::MeshRenderer* OwnRenderer(const Engine::Component& owner,
                                  const Engine::ObjectRef<Engine::MeshRenderer>& set) {
    return set.Get() != nullptr ? set.Get() : owner.GetComponent<Engine::MeshRenderer>();
}

} // namespace

// ---- RandomTexture

void RandomTexture::SetTextures(const TextureList& textures, const std::string& owner) {
    CheckTextures(textures, owner, m_propertyString);
    m_resolvedTextures = textures;
}

void RandomTexture::Randomize() {
    Engine::MeshRenderer* renderer = m_resolvedRenderer.Get();
    if (renderer == nullptr || m_resolvedTextures.empty()) {
        return;
    }
    // The entry is a plain record with no scene of its own, so the generator is reached through
    // the renderer.
    Engine::Random& random = renderer->GetScene().SharedRandom();
    const int index = random.Range(0, static_cast<int>(m_resolvedTextures.size()));
    OwnMaterial(*renderer).SetTexture(m_propertyString, m_resolvedTextures[static_cast<std::size_t>(index)]);
}

void RandomTexture::RandomizeBySeed(int seed) {
    // Without a renderer there is no generator to seed, and Randomize returns early as well.
    if (Engine::MeshRenderer* renderer = m_resolvedRenderer.Get()) {
        renderer->GetScene().SharedRandom().SetSeed(static_cast<std::uint32_t>(seed));
    }
    Randomize();
}

// ---- TextureRandomizer

void TextureRandomizer::Awake() {
    const std::string owner = "TextureRandomizer on " + GetObject().Name();
    for (RandomTexture& entry : m_textureAnimations) {
        // A refused list throws out of Awake, so the entries after it stay unresolved and nothing
        // is randomised.
        Resolve(entry, OwnRenderer(*this, m_renderer), owner);
    }
    if (m_randomizeOnAwake) {
        Randomize();
    }
}

void TextureRandomizer::Randomize() {
    for (RandomTexture& entry : m_textureAnimations) {
        if (m_useSameSeed) {
            entry.RandomizeBySeed(GetScene().SharedRandom().Range(0, 1337));
        } else {
            entry.Randomize();
        }
    }
}

// ---- TextureAnimation

void TextureAnimation::SetTextures(const TextureList& textures, const std::string& owner) {
    // The message names the animation's own string when it has one, otherwise the texture
    // property.
    CheckTextures(textures, owner, m_animationString.empty() ? m_propertyString : m_animationString);
    m_resolvedTextures = textures;
}

void TextureAnimation::Show(const std::shared_ptr<const Engine::Render::Texture>& frame) {
    if (Engine::MeshRenderer* renderer = m_resolvedRenderer.Get()) {
        OwnMaterial(*renderer).SetTexture(m_propertyString, frame);
    }
}

Engine::Routine TextureAnimation::LoopAnimationRoutine() {
    // The count is taken once when the routine begins, so the list must not shrink while it plays.
    // An empty list ends the routine at once.
    const int count = static_cast<int>(m_resolvedTextures.size());
    int index = m_playBackwards ? count - 1 : 0;
    while (count > 0) {
        Show(m_resolvedTextures[static_cast<std::size_t>(index)]);
        // Wraps at either end: three frames run 0, 1, 2, 0 forwards and 2, 1, 0, 2 backwards.
        index = m_playBackwards ? (index == 0 ? count - 1 : index - 1) : (index + 1 == count ? 0 : index + 1);
        co_await Engine::WaitSeconds{m_frameDelay};
    }
}

Engine::Routine TextureAnimation::SingleAnimationRoutine() {
    // Backwards walks the list from its end; the stored order stays as it is.
    const int count = static_cast<int>(m_resolvedTextures.size());
    for (int step = 0; step < count; ++step) {
        const int index = m_playBackwards ? count - 1 - step : step;
        Show(m_resolvedTextures[static_cast<std::size_t>(index)]);
        // The wait follows the last frame too, so completion is announced only after that frame
        // has had its full delay. An empty list completes at once.
        co_await Engine::WaitSeconds{m_frameDelay};
    }
    OnAnimationComplete.Invoke();
}

// ---- TextureAnimator

void TextureAnimator::Awake() {
    const std::string owner = "TextureAnimator on " + GetObject().Name();
    m_loopAnimations.clear();
    m_singleAnimations.clear();
    // The two play lists hold pointers into this vector, so it must not grow, shrink or be
    // replaced after this point without sorting the entries again.
    for (TextureAnimation& animation : m_textureAnimations) {
        Resolve(animation, OwnRenderer(*this, m_renderer), owner);
        (animation.m_loop ? m_loopAnimations : m_singleAnimations).push_back(&animation);
    }
    if (m_playOnAwake) {
        Play();
    }
}

// Has nothing to start until Awake has filled the two lists. Each call starts new routines and
// does not stop those from an earlier call.
void TextureAnimator::Play() {
    for (TextureAnimation* animation : m_loopAnimations) {
        StartRoutine(animation->LoopAnimationRoutine());
    }
    for (TextureAnimation* animation : m_singleAnimations) {
        StartRoutine(animation->SingleAnimationRoutine());
    }
}

} // namespace Tolvane::Scripts::Visuals
