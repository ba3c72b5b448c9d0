// The floor of the game's start-up and memory: a bare program that opens the
// same window (4 samples, as the game asks; another count as its argument),
// makes the same GL ES context and draws a first frame of the same kind with
// the same shaders (lit, shadowed, glowing cubes of the largest level's size
// under the same sun, then a UI layer of panels and text-sized quads),
// presents it and exits. No game, no content, no sound: what is left is what
// any program drawing that frame would pay.

#include "engine/platform_sdl/SdlPlatform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/gles/UIRendererGles.h"

#include <cstdlib>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <memory>
#include <vector>

using namespace Tolvane::Engine;

namespace {

// A unit cube centred on the origin, four vertices a face.
Render::Mesh Cube() {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[axis] * sign;
            const glm::vec3 u = axes[(axis + 1) % 3];
            const glm::vec3 v = glm::cross(n, u);
            const auto base = static_cast<std::uint32_t>(positions.size());
            for (const glm::vec2 corner :
                 {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                positions.push_back(0.5f * (n + corner.x * u + corner.y * v));
                normals.push_back(n);
                uvs.push_back(0.5f * (corner + 1.0f));
            }
            for (const std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) {
                indices.push_back(base + i);
            }
        }
    }
    Render::Mesh mesh("cube");
    mesh.SetPositions(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUvs(std::move(uvs));
    mesh.SetIndices(std::move(indices));
    return mesh;
}

// A 16 × 16 pixel-art texture, as the block faces are.
std::shared_ptr<Render::Texture> Face(Render::Rgba8 a, Render::Rgba8 b) {
    std::vector<Render::Rgba8> pixels(256);
    for (int i = 0; i < 256; ++i) {
        pixels[static_cast<std::size_t>(i)] = ((i * 7 + i / 16 * 3) % 5) < 2 ? a : b;
    }
    return std::make_shared<Render::Texture>(16, 16, std::move(pixels));
}

void Quad(UI::UIDrawList& list, float x, float y, float w, float h, Render::Rgba8 color) {
    list.AddQuad({{x, y}, {0, 0}, color}, {{x, y + h}, {0, 1}, color}, {{x + w, y + h}, {1, 1}, color},
                 {{x + w, y}, {1, 0}, color});
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlPlatformOptions options;
    options.vsync = false;
    options.multisamples = argc > 1 ? std::atoi(argv[1]) : 4;
    SdlPlatform window(options);
    Render::GlesRenderer renderer;
    UI::Gles::UIRenderer uiRenderer;

    const Render::Mesh cube = Cube();
    std::vector<Render::Material> materials;
    const Render::Rgba8 colors[][2] = {{{120, 120, 124, 255}, {96, 96, 100, 255}},
                                       {{170, 210, 235, 255}, {150, 190, 220, 255}},
                                       {{134, 96, 62, 255}, {110, 78, 50, 255}},
                                       {{240, 240, 245, 255}, {220, 225, 235, 255}}};
    for (const auto& pair : colors) {
        Render::Material& material = materials.emplace_back(Render::ShaderKind::Lit);
        material.SetTexture(Render::ShaderProperty::MainTex, Face(pair[0], pair[1]));
    }
    materials.back().SetColor(Render::ShaderProperty::EmissionColor, {0.6f, 0.5f, 0.2f, 1.0f});

    // The largest level: 6 × 6 cells on 4 layers.
    Render::DrawList list;
    for (int layer = 0; layer < 4; ++layer) {
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                const glm::vec3 at{static_cast<float>(column), -static_cast<float>(layer),
                                   static_cast<float>(row)};
                list.Add(cube, materials[static_cast<std::size_t>((row + column + layer) % 4)],
                         glm::translate(glm::mat4(1.0f), at));
            }
        }
    }
    Render::RenderSettings settings;
    settings.shadows.enabled = true;
    settings.glow.enabled = true;
    const glm::ivec2 size = window.DrawableSize();
    Render::Camera camera;
    const glm::vec3 focus{2.5f, -1.0f, 2.5f};
    camera.view = glm::lookAtLH(focus + glm::vec3(-7.5f, 6.0f, -7.5f), focus, glm::vec3(0, 1, 0));
    camera.projection =
        glm::perspectiveLH_NO(glm::radians(46.0f), static_cast<float>(size.x) / size.y, 0.3f, 100.0f);
    camera.clearColor = {0.55f, 0.75f, 0.95f, 1.0f};

    // The level screen's UI: a time panel, two buttons, and glyph-sized quads.
    UI::UIDrawList ui;
    Quad(ui, 135, 790, 270, 70, {30, 34, 44, 255});
    Quad(ui, 24, 36, 90, 90, {150, 100, 60, 255});
    Quad(ui, 426, 36, 90, 90, {60, 150, 60, 255});
    for (int i = 0; i < 12; ++i) {
        Quad(ui, 160.0f + 18.0f * static_cast<float>(i), 805, 14, 40, {255, 255, 255, 255});
    }

    renderer.BeginFrame(size);
    renderer.Render(camera, list, settings);
    uiRenderer.Render(ui, size);
    renderer.EndFrame();
    window.Present();
    return 0;
}
