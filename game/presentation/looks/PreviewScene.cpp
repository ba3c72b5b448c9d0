/*
 * Fills a draw list with sample scenes made of ArtLibrary models and supplies a camera and light
 * to view them with. Both builders turn grid indices into positions centred on the origin and
 * append to the caller's list without clearing it. Row 0 of the level lies nearest the camera,
 * which stands on the -Z side, while row 0 of the gallery lies farthest from it.
 */
#include "game/presentation/looks/PreviewScene.h"

#include <glm/ext/matrix_transform.hpp>

namespace Tolvane::Scripts::Presentation::Looks {

namespace {
// The rotation applies first, so a model turns about its own pivot and is then moved; the other
// order would swing it around the origin.
glm::mat4 At(float x, float y, float z, float yawDegrees = 0.0f) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), {x, y, z}), glm::radians(yawDegrees),
                       {0.0f, 1.0f, 0.0f});
}
} // namespace

void BuildPreviewLevel(ArtLibrary& art, DrawList& out, int size, int layers) {
    // For size 6 this is 2.5, so cell centres run from -2.5 to 2.5.
    const float half = static_cast<float>(size - 1) * 0.5f;
    const BlockArt mixed[] = {BlockArt::Sand, BlockArt::Gravel, BlockArt::Clay, BlockArt::Moss};
    for (int layer = 0; layer < layers; ++layer) {
        const float y = -0.5f - static_cast<float>(layer);
        for (int row = 0; row < size; ++row) {
            for (int col = 0; col < size; ++col) {
                BlockArt kind =
                    layer == 0 ? BlockArt::Grass : (layer == 1 ? BlockArt::Dirt : BlockArt::Stone);
                if (layer == 0 && (row * 7 + col * 3) % 11 == 0) {
                    kind = mixed[(row + col) % 4];
                }
                // Tested after the mix above, so the far corner is lava whatever that pattern
                // gave.
                if (layer == 0 && row == size - 1 && col == size - 1) {
                    kind = BlockArt::Lava;
                }
                // The hole (column 2, row 3) opens the block beneath it.
                if (layer == 0 && col == 2 && row == 3) {
                    continue;
                }
                art.Block(kind).AddTo(out,
                                      At(static_cast<float>(col) - half, y, static_cast<float>(row) - half));
            }
        }
    }
    // Mechanisms on the top layer, facing the camera (-Z) like the level's defaults.
    const float top = 0.5f;
    // Cell (2, 3) at size 6 gives x -0.5, z 0.5, the same spot the ground loop leaves open.
    auto cell = [&](int col, int row) {
        return glm::vec2(static_cast<float>(col) - half, static_cast<float>(row) - half);
    };
    auto place = [&](const Model& model, int col, int row, float yaw = 180.0f) {
        const glm::vec2 c = cell(col, row);
        model.AddTo(out, At(c.x, top, c.y, yaw));
    };
    // These cells are fixed and reach column 5 and row 4, so size 6 is the smallest that puts
    // ground under all of them.
    place(art.Piston(PistonKind::Piston), 0, 0);
    place(art.Piston(PistonKind::StickyPiston), 1, 0);
    place(art.Piston(PistonKind::DoublePistonFront), 2, 0);
    place(art.Piston(PistonKind::DoublePistonBack), 2, 1);
    place(art.Rotator(), 3, 0);
    place(art.Chest(ChestArt::Basic), 4, 0);
    place(art.Chest(ChestArt::Golden), 5, 1);
    place(art.Target(), 4, 2);
    // A yaw of 90 turns the belt's +Z to +X, so both belts run in line toward column 2.
    place(art.Belt(), 0, 2, 90.0f);
    place(art.Belt(), 1, 2, 90.0f);
    place(art.Hole(), 2, 3);
    place(art.Elevator(), 3, 4);
    place(art.Pot(), 5, 3);
    art.Block(BlockArt::Stone).AddTo(out, At(cell(1, 4).x, top, cell(1, 4).y));
}

void BuildBlockGallery(ArtLibrary& art, DrawList& out) {
    const auto kinds = AllBlockArts();
    constexpr int kPerRow = 5;
    constexpr float kSpacing = 1.4f;
    // Rounds up, so a part-filled last row counts: 12 kinds give (12 + 4) / 5 = 3 rows.
    const int rows = static_cast<int>((kinds.size() + kPerRow - 1) / kPerRow);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int col = static_cast<int>(i) % kPerRow, row = static_cast<int>(i) / kPerRow;
        const float x = (static_cast<float>(col) - (kPerRow - 1) * 0.5f) * kSpacing;
        const float z = ((static_cast<float>(rows) - 1.0f) * 0.5f - static_cast<float>(row)) * kSpacing;
        art.Block(kinds[i]).AddTo(out, At(x, -0.5f, z));
    }
}

Camera PreviewCamera(glm::ivec2 screenSize, float distance) {
    Camera camera;
    const glm::vec3 target{0.0f, -0.5f, 0.0f};
    // The default distance of 11 puts the eye near (0, 6.9, -8.2).
    const glm::vec3 eye = target + glm::normalize(glm::vec3(0.0f, 0.9f, -1.0f)) * distance;
    camera.view = LookAtLH(eye, target);
    const float aspect =
        screenSize.y > 0 ? static_cast<float>(screenSize.x) / static_cast<float>(screenSize.y) : 1.0f;
    // Portrait screens: widen the vertical view so the level's width fits.
    camera.projection = PerspectiveLH(aspect < 1.0f ? 60.0f : 40.0f, aspect, 0.3f, 100.0f);
    camera.clear = ClearMode::Skybox;
    camera.clearColor = {0.55f, 0.72f, 0.92f, 1.0f};
    return camera;
}

RenderSettings PreviewSettings() {
    RenderSettings s;
    s.sun.direction = glm::normalize(glm::vec3(0.45f, -1.0f, 0.6f));
    s.sun.intensity = 0.85f;
    s.ambient.sky = {0.60f, 0.66f, 0.76f};
    s.ambient.equator = {0.46f, 0.48f, 0.52f};
    s.ambient.ground = {0.30f, 0.28f, 0.26f};
    return s;
}

} // namespace Tolvane::Scripts::Presentation::Looks
