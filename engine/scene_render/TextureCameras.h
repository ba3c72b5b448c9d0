#pragma once

// Cameras that draw into render textures: the renderer's camera for a scene
// camera, and the pass that draws every texture camera of a scene before the
// screen cameras (copying the picture to its display texture when it has one).

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Tolvane::Engine {

class CameraComponent;

// The renderer's camera for a scene camera drawing into a target of that
// size: its view, projection, layers, clear colour and target texture.
Render::Camera ToRenderCamera(const CameraComponent& camera, glm::ivec2 targetSize);

// Draws every active, enabled camera of the scene that has a target texture,
// by Depth (then scene order), from `list`. Call between BeginFrame and the
// screen camera's Render. Returns how many cameras drew.
int RenderTextureCameras(const Scene& scene, const Render::DrawList& list, Render::Renderer& renderer,
                         const Render::RenderSettings& settings);

} // namespace Tolvane::Engine
