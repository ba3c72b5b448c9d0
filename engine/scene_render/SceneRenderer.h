#pragma once

// Scene renderer: the scene's mesh renderers collected into a draw list.

#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"

namespace Tolvane::Engine {

// Turns the scene's active mesh and sprite renderers, lines and particle emitters into a draw
// list: one walk down the hierarchy, each object's world matrix made once from
// its parent's. Emitters rebuild their quads during the walk.
class SceneRenderer {
public:
    static void Collect(const Scene& scene, Render::DrawList& out);

private:
    static void Visit(const SceneObject& object, const Matrix4& parentWorld, Render::DrawList& out);
};

} // namespace Tolvane::Engine
