#include "app/tolvane-icon/AppIcon.h"

#include "engine/render/art/SoftwareRaster.h"
#include "game/presentation/looks/ArtLibrary.h"
#include "game/presentation/looks/PreviewScene.h"

#include <array>
#include <glm/ext/matrix_transform.hpp>
#include <stdexcept>
#include <string>

namespace Tolvane::App {

namespace {

using namespace Engine::Render;
using namespace Scripts::Presentation::Looks;

constexpr std::array<int, 8> kSizes{16, 22, 24, 32, 48, 64, 128, 256};
// Empty border on each side, as a share of the icon's size: the island must
// not touch the edge, or it looks cut off beside other launcher icons.
constexpr float kMargin = 0.06f;

glm::mat4 At(float x, float y, float z, float yawDegrees = 0.0f) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), {x, y, z}), glm::radians(yawDegrees),
                       {0.0f, 1.0f, 0.0f});
}

// The island: cells at x, z in {-1, 0, 1}, the top of the grass at y = 0.
// Objects face -Z (the front) as a level's do by default.
void BuildIsland(ArtLibrary& art, DrawList& out) {
    for (int x = -1; x <= 1; ++x) {
        for (int z = -1; z <= 1; ++z) {
            const float fx = static_cast<float>(x);
            const float fz = static_cast<float>(z);
            art.Block(BlockArt::Grass).AddTo(out, At(fx, -0.5f, fz));
            art.Block(BlockArt::Dirt).AddTo(out, At(fx, -1.5f, fz));
        }
    }
    // The puzzle in one line: piston at the back, chest, target at the front.
    art.Piston(PistonKind::Piston).AddTo(out, At(0.0f, 0.5f, 1.0f, 180.0f));
    art.Chest(ChestArt::Golden).AddTo(out, At(0.0f, 0.5f, 0.0f, 180.0f));
    // The target without its floating pointer, which would read as a stray
    // arrow above the chest at icon sizes.
    const Model& target = art.Target();
    const glm::mat4 targetCell = At(0.0f, 0.5f, -1.0f, 180.0f);
    for (std::size_t i = 0; i < target.parts.size(); ++i) {
        const ModelPart& part = target.parts[i];
        if (part.mesh && part.material && part.activeAtRest && part.name != "Pointer") {
            out.Add(*part.mesh, *part.material, target.PartWorld(static_cast<int>(i), targetCell));
        }
    }
}

// An orthographic camera from above the front left that frames every vertex
// of the list in a square with the margin around it.
Camera FramingCamera(const DrawList& list) {
    const glm::vec3 forward = glm::normalize(glm::vec3(1.0f, -0.95f, 1.0f));
    const glm::mat4 view = LookAtLH(-forward * 20.0f, glm::vec3(0.0f));
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const DrawItem& item : list.Items()) {
        const glm::mat4 toView = view * item.world;
        for (const glm::vec3& p : item.mesh->Positions()) {
            const glm::vec2 v(toView * glm::vec4(p, 1.0f));
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    }
    const glm::vec2 centre = (lo + hi) * 0.5f;
    const float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f / (1.0f - 2.0f * kMargin);
    Camera camera;
    camera.view = glm::translate(glm::mat4(1.0f), glm::vec3(-centre, 0.0f)) * view;
    camera.projection = OrthographicLH(half, 1.0f, 0.1f, 60.0f);
    camera.clear = ClearMode::SolidColor;
    camera.clearColor = {0.0f, 0.0f, 0.0f, 0.0f};
    return camera;
}

RenderSettings IconLight() {
    RenderSettings s = PreviewSettings();
    // A touch brighter than in the game: icons sit on light and dark panels alike.
    s.sun.intensity = 0.95f;
    return s;
}

} // namespace

std::span<const int> AppIconSizes() {
    return kSizes;
}

Image PaintAppIcon(int size) {
    if (size < 8 || size > 1024) {
        throw std::invalid_argument("icon size must be 8 to 1024 pixels, got " + std::to_string(size));
    }
    ArtLibrary art;
    DrawList list;
    BuildIsland(art, list);
    Art::RasterOptions options;
    options.size = {size, size};
    // Small icons get more samples a pixel: their edges carry most of the shape.
    options.supersample = size <= 32 ? 8 : 4;
    return Art::RasterizeDrawList(list, FramingCamera(list), IconLight(), options);
}

void WriteAppIcons(const std::filesystem::path& themeFolder, const std::string& name) {
    for (const int size : AppIconSizes()) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = themeFolder / folder / "apps";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        if (error) {
            throw std::runtime_error("cannot make " + dir.string() + ": " + error.message());
        }
        WritePng(dir / (name + ".png"), PaintAppIcon(size));
    }
}

} // namespace Tolvane::App
