// The shopkeeper's generated looks: one painted atlas and a box mesh per body part.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string_view>

namespace Tolvane::Scripts::UI {

// The parts of the figure. Each mesh is placed about its joint: the head sits
// on its neck (y = 0 at the chin), arms hang from the shoulder and legs from
// the hip (y = 0 at the joint, the limb below), the body stands on its hips.
enum class TraderPart { Head, Hat, Body, Arm, Leg };

// Sizes in world units, shared by the meshes and by the figure's layout.
struct TraderMeasures {
    static constexpr float kPixel = 1.0f / 16.0f;
    static constexpr float kLegLength = 10 * kPixel;
    static constexpr float kLegWidth = 4 * kPixel;
    static constexpr float kBodyHeight = 11 * kPixel;
    static constexpr float kBodyWidth = 9 * kPixel;
    static constexpr float kBodyDepth = 6 * kPixel;
    static constexpr float kArmLength = 11 * kPixel;
    static constexpr float kArmWidth = 3 * kPixel;
    static constexpr float kHeadSize = 8 * kPixel;
    // Hip height above the feet, shoulder and neck heights above the hips.
    static constexpr float kHipHeight = kLegLength;
    static constexpr float kShoulderHeight = kBodyHeight - kPixel;
    static constexpr float kNeckHeight = kBodyHeight;
};

// The mesh of one part (built once, shared by every figure).
std::shared_ptr<const Engine::Render::Mesh> TraderMesh(TraderPart part);
// The lit material with the figure's atlas (one per figure: the shop may tint it).
std::shared_ptr<Engine::Render::Material> TraderMaterial();
// The atlas itself, painted the same on every call.
std::shared_ptr<const Engine::Render::Texture> TraderAtlas();

} // namespace Tolvane::Scripts::UI
