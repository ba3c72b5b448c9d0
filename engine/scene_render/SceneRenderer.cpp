/*
 * Walks the scene's hierarchy and fills a draw list with what the components of its active objects
 * show. Visit hands each object's world matrix down to its children, so a parent is handled before
 * them. The items hold plain pointers to meshes, materials and particle quads that belong to the
 * components, so these must stay alive until the list has been drawn.
 */
#include "engine/scene_render/SceneRenderer.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene_render/LineRendererComponent.h"
#include "engine/scene_render/MeshRenderer.h"
#include "engine/scene_render/SpriteRenderer.h"

namespace Tolvane::Engine {

// Empties the list first, so one list can serve frame after frame. Roots have no parent, hence the
// identity matrix.
void SceneRenderer::Collect(const Scene& scene, Render::DrawList& out) {
    out.Clear();
    for (SceneObject* root : scene.Roots()) {
        Visit(*root, Matrix4(1.0f), out);
    }
}

void SceneRenderer::Visit(const SceneObject& object, const Matrix4& parentWorld, Render::DrawList& out) {
    // Returning here also skips the children, so an inactive or destroyed object hides its whole
    // subtree.
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    // The parent goes on the left, so the local pose is applied first: with no rotation or scale,
    // a parent at x = 10 and a child at x = 2 give x = 12.
    const Matrix4 world = parentWorld * object.GetTransform().LocalMatrix();
    for (const auto& component : object.Components()) {
        if (auto* particles = dynamic_cast<ParticleSystem*>(component.get())) {
            if (particles->Enabled() && particles->ParticleCount() > 0) {
                Render::ParticleItem item;
                item.quads = &particles->BuildQuads();
                item.material = particles->Material.get();
                item.layer = object.Layer();
                item.sortingOrder = particles->Settings.sortingOrder;
                item.center = particles->QuadsCenter();
                out.AddParticles(item);
            }
            // A matched component is finished even when nothing was added, which spares it the
            // remaining casts.
            continue;
        }
        if (auto* line = dynamic_cast<LineRendererComponent*>(component.get())) {
            // One point makes no segment, so a line needs at least two.
            if (line->Enabled() && line->Line.positions.size() >= 2) {
                line->Line.transform = world;
                out.AddLine(line->Line, line->Material.get(), object.Layer());
            }
            continue;
        }
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(component.get())) {
            if (sprite->Enabled() && sprite->Sprite != nullptr) {
                Render::DrawItem item;
                item.mesh = &sprite->Quad();
                item.material = &sprite->SpriteMaterial();
                item.world = world;
                item.layer = object.Layer();
                item.tint = sprite->Color;
                item.castShadows = false;
                item.receiveShadows = false;
                item.sortingOrder = sprite->SortingOrder;
                out.Add(item);
            }
            continue;
        }
        const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
        // A mesh without a material is skipped here, while lines and particles pass a null
        // material on to the list.
        if (renderer == nullptr || !renderer->Enabled() || !renderer->Mesh || !renderer->Material) {
            continue;
        }
        Render::DrawItem item;
        item.mesh = renderer->Mesh.get();
        item.material = renderer->Material.get();
        item.world = world;
        item.layer = object.Layer();
        item.tint = renderer->Tint;
        item.castShadows = renderer->CastShadows;
        item.receiveShadows = renderer->ReceiveShadows;
        out.Add(item);
    }
    for (const Transform* child : object.GetTransform().Children()) {
        Visit(child->Object(), world, out);
    }
}

} // namespace Tolvane::Engine
