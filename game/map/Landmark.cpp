/*
 * Lays out the chapter map and builds it from blocks: a sea, then for each chapter a rough island,
 * a structure for its biome and a landmark object above that structure. MapLayout turns a
 * zero-based chapter index into a place, and the sea, the islands and the camera bounds are all
 * derived from it. Blocks go through one Builder that drops them when there is no art, while the
 * landmarks are made either way. Markers are attached afterwards through SetMapPoint.
 */
#include "game/map/Landmark.h"

#include "engine/core/Scene.h"
#include "engine/render/art/PixelCanvas.h"
#include "engine/scene_render/MeshRenderer.h"
#include "game/map/MapPoint.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/CameraLayers.h"
#include "game/presentation/looks/ArtLibrary.h"

#include <cmath>
#include <string>

namespace Tolvane::Scripts::Map {

using Enums::BiomeType;
using Presentation::Looks::BlockArt;

// The marker is given m_chapterNumber as it stands at this moment, so the number must be set
// first. Null clears the link, and a marker replaced here is not told.
void Landmark::SetMapPoint(UI::MapPoint* mapPoint) {
    m_mapPoint = mapPoint;
    if (mapPoint != nullptr) {
        mapPoint->SetChapterNumber(m_chapterNumber);
    }
}

// The target is the landmark object, which sits above the structure, and not the ground point from
// LandmarkPosition. For a Plains island as chapter 0 that is (-3.5, 6, 58).
void MoveToLandmark(Controllers::CameraController& cameras, const Landmark& landmark,
                    std::function<void()> callback, float moveDuration) {
    cameras.MoveToLandmark(landmark.GetTransform().Position(), landmark.CameraOffset(), std::move(callback),
                           moveDuration);
}

namespace {

// Islands ten apart northwards, swinging left and right of the middle.
constexpr float kIslandSpacing = 10.0f;
constexpr float kFirstIslandZ = 58.0f;
// The map camera looks 16 ahead of where it stands.
constexpr float kCameraLead = 16.0f;

// Top makes the surface; under lies beneath it and fills in below raised cells; accent is
// scattered near the rim.
struct BiomeBlocks {
    BlockArt top;
    BlockArt under;
    BlockArt accent;
};

BiomeBlocks BlocksOf(BiomeType biome) {
    switch (biome) {
    case BiomeType::Plains:
        return {BlockArt::Grass, BlockArt::Dirt, BlockArt::Moss};
    case BiomeType::Desert:
        return {BlockArt::Sand, BlockArt::Sandstone, BlockArt::Sandstone};
    case BiomeType::Ocean:
        return {BlockArt::Sand, BlockArt::Clay, BlockArt::BlueIce};
    case BiomeType::Snow:
        return {BlockArt::SnowGrass, BlockArt::Dirt, BlockArt::PackedIce};
    case BiomeType::Nether:
        return {BlockArt::Netherrack, BlockArt::Blackstone, BlockArt::Magma};
    case BiomeType::Caves:
        return {BlockArt::Stone, BlockArt::Deepslate, BlockArt::Moss};
    }
    // Reached by a value that matches no case. The Plains case returns directly, so the recursion
    // ends after one step.
    return BlocksOf(BiomeType::Plains);
}

// Keeps a reference to the root and a borrowed art pointer, so both must outlive it.
class Builder {
public:
    Builder(Engine::SceneObject& root, Presentation::Looks::ArtLibrary* art) : m_root(root), m_art(art) {}

    void Block(BlockArt kind, Engine::Vector3 at, float scale = 1.0f) {
        if (m_art == nullptr) {
            // Without art no object is created at all, so callers can run the same building code
            // with or without drawing.
            return;
        }
        Engine::SceneObject& object = m_root.GetScene().CreateObject("Block", &m_root);
        object.GetTransform().SetLocalPosition(at);
        if (scale != 1.0f) {
            object.GetTransform().SetLocalScale(Engine::Vector3(scale));
        }
        auto& renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer.Mesh = m_art->BlockCube();
        renderer.Material = m_art->BlockMaterial(kind);
    }

private:
    Engine::SceneObject& m_root;
    Presentation::Looks::ArtLibrary* m_art;
};

// The structure on top of an island; returns the height of its top above the island's surface.
float BuildLandmark(Builder& b, BiomeType biome, Engine::Vector3 at) {
    // Offsets count from the island's centre block, whose layer is y = 0, so structures start at y
    // = 1.
    auto put = [&](BlockArt kind, float x, float y, float z) {
        b.Block(kind, at + Engine::Vector3{x, y, z});
    };
    switch (biome) {
    case BiomeType::Plains: {
        // A stone tower with a lit window and a grass roof.
        for (int y = 1; y <= 3; ++y) {
            put(BlockArt::Stone, 0, static_cast<float>(y), 0);
        }
        put(BlockArt::Gravel, 0, 4, 0);
        put(BlockArt::Grass, 0, 5, 0);
        // In each biome's case the result is the y of the highest block plus half a block: the
        // grass at 5 gives 5.5. Change it together with the blocks, since the landmark's height
        // follows from it.
        return 5.5f;
    }
    case BiomeType::Desert: {
        // A stepped pyramid.
        for (int x = -1; x <= 1; ++x) {
            for (int z = -1; z <= 1; ++z) {
                put(BlockArt::Sandstone, static_cast<float>(x), 1, static_cast<float>(z));
            }
        }
        put(BlockArt::Sandstone, 0, 2, 0);
        put(BlockArt::Clay, 0, 3, 0);
        return 3.5f;
    }
    case BiomeType::Ocean: {
        // A lighthouse, striped, with a glowing lamp.
        for (int y = 1; y <= 4; ++y) {
            // Odd layers are snow and even ones clay.
            put(y % 2 == 0 ? BlockArt::Clay : BlockArt::Snow, 0, static_cast<float>(y), 0);
        }
        put(BlockArt::Magma, 0, 5, 0);
        return 5.5f;
    }
    case BiomeType::Snow: {
        // Ice spikes.
        for (int y = 1; y <= 4; ++y) {
            put(BlockArt::PackedIce, 0, static_cast<float>(y), 0);
        }
        put(BlockArt::FrostedIce, 1, 1, 0);
        put(BlockArt::FrostedIce, 1, 2, 0);
        put(BlockArt::BlueIce, -1, 1, 1);
        return 4.5f;
    }
    case BiomeType::Nether: {
        // A portal frame around a lava sheet.
        for (int y = 1; y <= 4; ++y) {
            put(BlockArt::Blackstone, -1, static_cast<float>(y), 0);
            put(BlockArt::Blackstone, 2, static_cast<float>(y), 0);
        }
        put(BlockArt::Blackstone, 0, 4, 0);
        put(BlockArt::Blackstone, 1, 4, 0);
        for (int y = 1; y <= 3; ++y) {
            put(BlockArt::Lava, 0, static_cast<float>(y), 0);
            put(BlockArt::Lava, 1, static_cast<float>(y), 0);
        }
        return 4.5f;
    }
    case BiomeType::Caves: {
        // A cave mouth: a deepslate arch overgrown with moss.
        for (int y = 1; y <= 3; ++y) {
            put(BlockArt::Deepslate, -1, static_cast<float>(y), 0);
            put(BlockArt::Deepslate, 1, static_cast<float>(y), 0);
        }
        put(BlockArt::Deepslate, 0, 3, 0);
        put(BlockArt::Moss, 0, 4, 0);
        put(BlockArt::Moss, -1, 4, 0);
        return 4.5f;
    }
    }
    return 1.0f;
}

// A little tree of rooted dirt and moss.
void BuildTree(Builder& b, Engine::Vector3 at) {
    b.Block(BlockArt::RootedDirt, at + Engine::Vector3{0, 1, 0});
    b.Block(BlockArt::RootedDirt, at + Engine::Vector3{0, 2, 0});
    b.Block(BlockArt::Moss, at + Engine::Vector3{0, 3, 0});
    b.Block(BlockArt::Moss, at + Engine::Vector3{0.5f, 2.6f, 0.0f}, 0.8f);
    b.Block(BlockArt::Moss, at + Engine::Vector3{-0.5f, 2.6f, 0.3f}, 0.8f);
}

} // namespace

Engine::Vector3 MapLayout::LandmarkPosition(int chapter) {
    // Even chapters lie left and odd ones right: chapter 0 is at x -3.5, z 58 and chapter 1 at x
    // 3.5, z 68.
    const float side = (chapter % 2 == 0) ? -3.5f : 3.5f;
    return {side, 0.5f, kFirstIslandZ + kIslandSpacing * static_cast<float>(chapter)};
}

// The z range runs from 4 before the camera's place for the first island to 4 past that for the
// last. With 3 chapters it is 38 to 66, so the centre is 52. A count of zero is treated as one.
Engine::Vector3 MapLayout::BoundsCentre(int chapters) {
    const float first = kFirstIslandZ - kCameraLead - 4.0f;
    const float last = MapLayout::LandmarkPosition(std::max(chapters, 1) - 1).z - kCameraLead + 4.0f;
    return {0.0f, 24.0f, 0.5f * (first + last)};
}

// Repeats the range worked out in BoundsCentre, and the two must change together. With 3 chapters
// the half extent in z is 14. The zero in y holds the camera at the centre's height of 24.
Engine::Vector3 MapLayout::BoundsExtents(int chapters) {
    const float first = kFirstIslandZ - kCameraLead - 4.0f;
    const float last = MapLayout::LandmarkPosition(std::max(chapters, 1) - 1).z - kCameraLead + 4.0f;
    return {6.0f, 0.0f, 0.5f * (last - first)};
}

std::vector<Landmark*> BuildMapLandscape(Engine::Scene& scene, const std::vector<BiomeType>& chapters,
                                         Presentation::Looks::ArtLibrary* art) {
    std::vector<Landmark*> landmarks;
    Engine::SceneObject& root = scene.CreateObject("Map");
    Builder b(root, art);
    const int count = static_cast<int>(chapters.size());
    // The sea: large water tiles a little below the islands' shores.
    if (art != nullptr) {
        const float zMin = kFirstIslandZ - 30.0f;
        const float zMax = MapLayout::LandmarkPosition(std::max(count, 1) - 1).z + 40.0f;
        for (float z = zMin; z <= zMax; z += 3.0f) {
            for (float x = -33.0f; x <= 33.0f; x += 3.0f) {
                // Tiles are 3 wide and 3 apart, so they meet without gaps. The second 1.5 is half
                // a tile, which sets the centre at -3 and the water's surface at -1.5.
                b.Block(BlockArt::Water, {x, -1.5f - 1.5f, z}, 3.0f);
            }
        }
    }
    for (int chapter = 0; chapter < count; ++chapter) {
        const BiomeType biome = chapters[static_cast<size_t>(chapter)];
        const BiomeBlocks blocks = BlocksOf(biome);
        // Takes off the 0.5 that LandmarkPosition adds, so surface blocks are centred at y = 0.
        const Engine::Vector3 centre =
            MapLayout::LandmarkPosition(chapter) - Engine::Vector3{0.0f, 0.5f, 0.0f};
        // Seeded from the chapter index alone, so an island's shape does not depend on the other
        // chapters. Adding, removing or reordering draws below changes the shapes.
        Engine::Render::Art::ArtRandom random(0x15A7u + static_cast<std::uint64_t>(chapter) * 97u);
        // A rough disc: the surface, the shore beneath it and a skirt under the water line.
        for (int dz = -4; dz <= 4; ++dz) {
            for (int dx = -4; dx <= 4; ++dx) {
                const float distance = std::sqrt(static_cast<float>(dx * dx + dz * dz));
                // Drawn afresh for each cell, which makes the shore ragged. A cell 4 away stays
                // when the draw is at least about 0.67, while a corner at 5.66 would need more
                // than 1.
                const float edge = 3.4f + random.Unit() * 0.9f;
                if (distance > edge) {
                    continue;
                }
                const Engine::Vector3 cell =
                    centre + Engine::Vector3{static_cast<float>(dx), 0.0f, static_cast<float>(dz)};
                const bool raised = distance < 1.6f && random.Chance(0.3f);
                b.Block(blocks.top, cell + Engine::Vector3{0, raised ? 1.0f : 0.0f, 0});
                // The top block has moved up one, so this fills the gap it left at the surface
                // layer.
                if (raised) {
                    b.Block(blocks.under, cell);
                }
                b.Block(blocks.under, cell - Engine::Vector3{0, 1, 0});
                // Accents start beyond 2.5 and raised cells end at 1.6, so the two never share a
                // cell.
                if (distance > 2.5f && random.Chance(0.15f)) {
                    b.Block(blocks.accent, cell + Engine::Vector3{0, 1, 0});
                }
            }
        }
        // Both trees stand about 2.24 from the centre, between the raised cells and the accents,
        // so their lowest block at y = 1 meets neither.
        if (biome == BiomeType::Plains || biome == BiomeType::Caves) {
            BuildTree(b, centre + Engine::Vector3{2.0f, 0.0f, 1.0f});
            BuildTree(b, centre + Engine::Vector3{-2.0f, 0.0f, -1.0f});
        }
        // Called even without art, because the returned height places the landmark.
        const float height = BuildLandmark(b, biome, centre);
        Engine::SceneObject& object = scene.CreateObject("Landmark " + std::to_string(chapter + 1), &root);
        object.GetTransform().SetPosition(centre + Engine::Vector3{0.0f, height + 0.5f, 0.0f});
        auto& landmark = object.AddComponent<Landmark>();
        // The stored number is zero-based and equals the landmark's index in the returned list;
        // the object's name counts from one.
        landmark.m_chapterNumber = chapter;
        landmarks.push_back(&landmark);
    }
    // Comes last so that the blocks and landmarks already under the root are covered; an object
    // added later needs its layer set separately.
    root.SetLayerRecursively(Camera::Layers::MapStage);
    return landmarks;
}

} // namespace Tolvane::Scripts::Map
