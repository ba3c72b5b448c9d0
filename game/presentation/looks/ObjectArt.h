#pragma once

// Generated art of the grid objects that are not plain blocks: pistons,
// rotators, belts, holes, elevators and their pull-ups, pots, targets and
// chests. Each family has one 64 × 64 atlas of 16 × 16 tiles and the meshes
// of its parts, in cell units (see MeshBuilder.h). ArtLibrary puts them
// together into models.

#include "engine/render/art/MeshBuilder.h"
#include "engine/render/art/PixelCanvas.h"

namespace Tolvane::Scripts::Presentation::Looks {

using namespace Engine::Render;
using namespace Engine::Render::Art;

inline constexpr int kAtlasSize = 64;

enum class PistonStyle { Normal, Sticky, Double };
enum class ChestArt { Basic, Golden };
// Which way a rotator turns what stands in front of it, seen from above.
enum class TurnArt { Clockwise, Anticlockwise };

// Piston geometry: the body fills z -0.5..0.25 of its cell, the plate
// z 0.25..0.5 at rest. Pole segments hang behind the plate.
inline constexpr float kPistonBodyFront = 0.25f;
inline constexpr float kPistonPoleSegment = 0.27f;
inline constexpr float kStickyPoleSegment = 0.4375f;
// Floor pieces (belt, target marker, hole rim, pull-up) are this thick.
inline constexpr float kFloorThickness = 0.0625f;

PixelCanvas PaintPistonAtlas(PistonStyle style);
// Clockwise rotators are trimmed in copper with amber arrows, anticlockwise
// ones in blue with cyan arrows that run the other way round.
PixelCanvas PaintRotatorAtlas(TurnArt turn = TurnArt::Clockwise);
PixelCanvas PaintBeltFrameAtlas();
// 16 × 16, tiles along its v axis: the moving belt surface, chevrons toward +Z.
PixelCanvas PaintBeltSurface();
PixelCanvas PaintHoleAtlas();
PixelCanvas PaintElevatorAtlas();
PixelCanvas PaintPullupAtlas();
PixelCanvas PaintPotAtlas();
PixelCanvas PaintTargetAtlas();
PixelCanvas PaintChestAtlas(ChestArt art);

Mesh MakePistonBody();
// The plate at rest, pivot at the cell centre: moving the part's local Z by
// n pushes it n cells out.
Mesh MakePistonPlate();
// A pole segment of the given length along -Z from its pivot.
Mesh MakePoleSegment(float length);
// The back half of a double piston: a full cube with a coupling in front.
Mesh MakeDoublePistonBack();

// Base y -0.5..0.125; the cogs sit on it and turn about their vertical axis.
Mesh MakeRotatorBase();
Mesh MakeRotatorCogs();
// Two curved arrows lying on the cogs (cutout texture), showing the turn.
Mesh MakeRotatorArrows();

Mesh MakeBeltFrame();
// Its top face spans the texture once (u across, v along +Z), so scrolling
// the texture offset moves the chevrons.
Mesh MakeBeltSurface();

Mesh MakeHoleRim();
// Dark inward-facing walls one cell deep below the hole.
Mesh MakeHoleShaft();

Mesh MakeElevatorFrame();
// Beam out over the cell in front with a pulley and a rope hanging down.
Mesh MakeElevatorArm();

Mesh MakePullupPlatform();

Mesh MakePotBody();

// A flat marker on the cell floor (cutout texture).
Mesh MakeTargetMarker();
// Pole from its pivot on the floor up 1.0.
Mesh MakeFlagPole();
// Cloth hanging from its pivot at the top of the pole toward +X.
Mesh MakeFlagCloth();
// A stepped arrow pointing down, tip at its pivot.
Mesh MakePointer();

// Body y -0.5..0.125.
Mesh MakeChestBody();
// Lid with its pivot on the hinge (back top edge of the body), extending
// toward +Z; turning it about local X by a negative angle opens it.
Mesh MakeChestLid();

} // namespace Tolvane::Scripts::Presentation::Looks
