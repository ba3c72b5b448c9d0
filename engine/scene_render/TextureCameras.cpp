/*
 * Draws the scene through the cameras that have a target texture and, where a camera also has a
 * display texture, copies the picture into it through main memory. ToRenderCamera translates the
 * scene camera, the renderer draws into the target, and ReadPixels fetches the result for
 * SetPixels. Targets are drawn in Depth order, so a later camera can show what an earlier one
 * drew.
 */
#include "engine/scene_render/TextureCameras.h"

#include "engine/camera/CameraRig.h"

#include <algorithm>

namespace Tolvane::Engine {

Render::Camera ToRenderCamera(const CameraComponent& camera, glm::ivec2 targetSize) {
    Render::Camera out;
    out.view = camera.ViewMatrix();
    out.projection = camera.ProjectionMatrix(glm::vec2(targetSize));
    out.cullingMask = camera.CullingMask;
    out.clearColor = {camera.Background.r, camera.Background.g, camera.Background.b, camera.Background.a};
    out.target = camera.TargetTexture.get();
    // Glow is left to cameras without a target texture.
    out.allowGlow = camera.TargetTexture == nullptr;
    return out;
}

int RenderTextureCameras(const Scene& scene, const Render::DrawList& list, Render::Renderer& renderer,
                         const Render::RenderSettings& settings) {
    std::vector<CameraComponent*> cameras;
    for (CameraComponent* camera : scene.FindAll<CameraComponent>()) {
        if (camera->TargetTexture != nullptr && camera->IsActiveAndEnabled()) {
            cameras.push_back(camera);
        }
    }
    // The stable sort keeps cameras of equal Depth in the order FindAll gave them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraComponent* a, const CameraComponent* b) { return a->Depth < b->Depth; });
    for (CameraComponent* camera : cameras) {
        const Render::RenderTexture& target = *camera->TargetTexture;
        renderer.Render(ToRenderCamera(*camera, {target.Width(), target.Height()}), list, settings);
        Render::Texture* display = camera->DisplayTexture.get();
        if (display == nullptr) {
            continue;
        }
        // The picture comes back RGBA with rows top to bottom; textures run bottom to top.
        const Render::Image picture = renderer.ReadPixels(target);
        // The copy does not scale or convert, so a picture of another size or channel count leaves
        // the display texture as it was.
        if (picture.width != display->Width() || picture.height != display->Height() ||
            picture.channels != 4) {
            continue;
        }
        std::vector<Render::Rgba8> pixels(static_cast<std::size_t>(picture.width) *
                                          static_cast<std::size_t>(picture.height));
        for (int y = 0; y < picture.height; ++y) {
            // Flips the rows: with height 4, y = 0 reads row 3 and y = 3 reads row 0.
            const std::uint8_t* row =
                picture.pixels.data() + static_cast<std::size_t>(picture.height - 1 - y) * picture.width * 4;
            for (int x = 0; x < picture.width; ++x) {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
                pixels[static_cast<std::size_t>(y) * picture.width + x] = {p[0], p[1], p[2], p[3]};
            }
        }
        display->SetPixels(std::move(pixels));
    }
    // Counts the cameras drawn, including those whose copy was skipped.
    return static_cast<int>(cameras.size());
}

} // namespace Tolvane::Engine
