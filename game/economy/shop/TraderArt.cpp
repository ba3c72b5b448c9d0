/*
 * Paints the shopkeeper's surfaces pixel by pixel and turns them into one texture and five meshes.
 * Each Art function paints the six faces of one box; BuildKit packs them all into an atlas, works
 * out where each face landed and builds the meshes with those coordinates. SharedKit does this
 * once, on first use, and the public functions hand out parts of that one result. Meshes and atlas
 * belong together: the coordinates fit no other texture.
 */
#include "game/economy/shop/TraderArt.h"

#include "engine/render/art/MeshBuilder.h"
#include "engine/render/art/PixelCanvas.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace Tolvane::Scripts::UI {

namespace {

using Engine::Render::Rgba8;
using Engine::Render::Art::BoxFace;
using Engine::Render::Art::BoxUvs;
using Engine::Render::Art::MeshBuilder;
using Engine::Render::Art::PixelCanvas;

// The shopkeeper's colours: a rust shirt under a leather apron, a green felt
// hat with a gold band, a brown moustache, slate trousers and boots.
constexpr Rgba8 kSkin{238, 190, 150, 255};
constexpr Rgba8 kSkinShade{214, 160, 124, 255};
constexpr Rgba8 kCheek{236, 150, 130, 255};
constexpr Rgba8 kHair{112, 68, 40, 255};
constexpr Rgba8 kHairDark{84, 50, 30, 255};
constexpr Rgba8 kEyeWhite{250, 248, 240, 255};
constexpr Rgba8 kEye{44, 36, 40, 255};
constexpr Rgba8 kMouth{150, 70, 62, 255};
constexpr Rgba8 kShirt{184, 72, 52, 255};
constexpr Rgba8 kShirtDark{150, 54, 40, 255};
constexpr Rgba8 kCollar{246, 232, 198, 255};
constexpr Rgba8 kApron{150, 104, 62, 255};
constexpr Rgba8 kApronDark{118, 80, 46, 255};
constexpr Rgba8 kApronLight{178, 128, 80, 255};
constexpr Rgba8 kGold{236, 190, 72, 255};
constexpr Rgba8 kFelt{56, 118, 74, 255};
constexpr Rgba8 kFeltDark{40, 88, 56, 255};
constexpr Rgba8 kFeltLight{76, 142, 92, 255};
constexpr Rgba8 kTrousers{70, 76, 104, 255};
constexpr Rgba8 kTrousersDark{56, 60, 84, 255};
constexpr Rgba8 kBoot{78, 50, 34, 255};
constexpr Rgba8 kBootLight{108, 72, 48, 255};
constexpr Rgba8 kSole{46, 30, 22, 255};

// Six faces of a box, painted upright as seen from outside.
struct BoxArt {
    // The canvases may differ in size, but each should measure as many pixels as its side of the
    // box in BuildKit, so that painted pixels stay square.
    PixelCanvas posX, negX, posY, negY, posZ, negZ;
};

// A little noise so large faces of one colour read as cloth, not plastic.
PixelCanvas Cloth(int width, int height, Rgba8 color, std::uint32_t seed) {
    PixelCanvas canvas(width, height, color);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The noise depends only on position and seed, so the picture is the same on every
            // run. For n from 0 to 1 the brightness factor runs from 0.94 to 1.04. Each call in
            // this file passes its own seed, so no two canvases share a pattern.
            const float n = Engine::Render::Art::HashUnit(x, y, seed);
            canvas.Set(x, y, Engine::Render::Art::Shade(color, 0.94f + 0.1f * n));
        }
    }
    return canvas;
}

BoxArt HeadArt() {
    BoxArt art;
    // The face: hair under the hat, bright eyes, rosy cheeks, a broad moustache over a smile.
    PixelCanvas face = Cloth(8, 8, kSkin, 11);
    // Row 0 is the top of a canvas, and later strokes cover earlier ones, so the order of painting
    // matters throughout these functions.
    face.FillRect(0, 0, 8, 1, kHair);
    face.Set(0, 1, kHair);
    face.Set(7, 1, kHair);
    face.Set(1, 2, kHairDark);
    face.Set(2, 2, kHairDark);
    face.Set(5, 2, kHairDark);
    face.Set(6, 2, kHairDark);
    // Features are mirrored about the middle of the 8 columns: whatever is at column c has its
    // partner at 7 - c, as with the whites at 1 and 6 and the pupils at 2 and 5.
    face.Set(1, 3, kEyeWhite);
    face.Set(2, 3, kEye);
    face.Set(5, 3, kEye);
    face.Set(6, 3, kEyeWhite);
    face.Set(1, 4, kCheek);
    face.Set(6, 4, kCheek);
    face.FillRect(3, 4, 2, 1, kSkinShade);
    face.FillRect(1, 5, 6, 1, kHair);
    face.Set(0, 5, kHairDark);
    face.Set(7, 5, kHairDark);
    face.FillRect(3, 6, 2, 1, kMouth);
    art.posZ = face;
    // The sides: hair at the back and on top, an ear in the middle.
    PixelCanvas side = Cloth(8, 8, kSkin, 12);
    side.FillRect(0, 0, 8, 2, kHair);
    side.FillRect(0, 0, 3, 6, kHair);
    side.FillRect(4, 3, 1, 2, kSkinShade);
    // The side is painted with the back of the head at its left edge, which is right for -X seen
    // from outside. +X needs the mirror image, or its hair would sit at the front.
    art.posX = side.MirroredX();
    art.negX = side;
    PixelCanvas back = Cloth(8, 8, kHair, 13);
    back.FillRect(0, 7, 8, 1, kSkin);
    // x takes 0, 3 and 6, so the dark strands fall on columns 0, 3, 6 and, two rows lower, 1, 4,
    // 7, the last still inside the 8 columns.
    for (int x = 0; x < 8; x += 3) {
        back.Set(x, 3, kHairDark);
        back.Set(x + 1, 5, kHairDark);
    }
    art.negZ = back;
    art.posY = Cloth(8, 8, kHair, 14);
    art.negY = Cloth(8, 8, kSkinShade, 15);
    return art;
}

BoxArt HatCrownArt() {
    BoxArt art;
    PixelCanvas side = Cloth(8, 3, kFelt, 21);
    side.FillRect(0, 2, 8, 1, kGold);
    side.FillRect(0, 0, 8, 1, kFeltLight);
    // These three faces take their copy before the buckle is painted, so it shows on +Z only.
    art.posX = art.negX = art.negZ = side;
    // A gold buckle on the band at the front.
    PixelCanvas front = side;
    front.FillRect(3, 1, 2, 2, kGold);
    front.Set(3, 2, kApronDark);
    art.posZ = front;
    PixelCanvas top = Cloth(8, 8, kFelt, 22);
    top.FillRect(2, 2, 4, 4, kFeltLight);
    art.posY = top;
    art.negY = Cloth(8, 8, kFeltDark, 23);
    return art;
}

BoxArt HatBrimArt() {
    BoxArt art;
    const PixelCanvas edge = Cloth(12, 1, kFeltDark, 31);
    art.posX = art.negX = art.posZ = art.negZ = edge;
    PixelCanvas top = Cloth(12, 12, kFelt, 32);
    // Draws a one-pixel rim around the 12 x 12 top; the corners are simply set twice.
    for (int i = 0; i < 12; ++i) {
        top.Set(i, 0, kFeltDark);
        top.Set(i, 11, kFeltDark);
        top.Set(0, i, kFeltDark);
        top.Set(11, i, kFeltDark);
    }
    art.posY = top;
    art.negY = Cloth(12, 12, kFeltDark, 33);
    return art;
}

BoxArt BodyArt() {
    BoxArt art;
    // The front: a cream collar, the apron's bib on its straps, a belt, a pocket with a coin.
    PixelCanvas front = Cloth(9, 11, kShirt, 41);
    front.FillRect(3, 0, 3, 1, kCollar);
    front.Set(4, 1, kCollar);
    front.Set(2, 0, kApronDark);
    front.Set(6, 0, kApronDark);
    front.Set(2, 1, kApronDark);
    front.Set(6, 1, kApronDark);
    front.FillRect(2, 2, 5, 3, kApron);
    // The skirt of the apron is wider than the bib, 7 columns against 5. The belt is painted after
    // it, because both cover row 5.
    front.FillRect(1, 5, 7, 6, kApron);
    front.FillRect(0, 5, 9, 1, kApronDark);
    front.Set(4, 5, kGold);
    front.FillRect(3, 7, 3, 2, kApronDark);
    front.Set(4, 7, kGold);
    front.FillRect(1, 10, 7, 1, kApronLight);
    front.Set(4, 3, kApronLight);
    art.posZ = front;
    // The back: the apron's strings crossed and tied in a bow.
    PixelCanvas back = Cloth(9, 11, kShirt, 42);
    // The two strings start at columns 2 and 6, cross at column 4 in row 2 and end on swapped
    // sides in row 4. The bow is painted afterwards, over the belt.
    for (int i = 0; i < 5; ++i) {
        back.Set(2 + i, i, kApronDark);
        back.Set(6 - i, i, kApronDark);
    }
    back.FillRect(0, 5, 9, 1, kApronDark);
    back.FillRect(3, 4, 3, 3, kApron);
    back.Set(4, 5, kApronDark);
    art.negZ = back;
    PixelCanvas side = Cloth(6, 11, kShirt, 43);
    side.FillRect(0, 5, 6, 1, kApronDark);
    side.FillRect(5, 2, 1, 9, kApron);
    art.posX = side;
    art.negX = side.MirroredX();
    PixelCanvas top = Cloth(9, 6, kShirt, 44);
    top.FillRect(3, 1, 3, 4, kSkinShade);
    art.posY = top;
    art.negY = Cloth(9, 6, kTrousersDark, 45);
    return art;
}

BoxArt ArmArt() {
    BoxArt art;
    // From the shoulder down: seven rows of shirt, a dark row, a cream cuff and two rows of hand.
    // The same canvas serves all four upright faces.
    PixelCanvas side = Cloth(3, 11, kShirt, 51);
    side.FillRect(0, 7, 3, 1, kShirtDark);
    side.FillRect(0, 8, 3, 1, kCollar);
    side.FillRect(0, 9, 3, 2, kSkin);
    art.posX = art.negX = art.posZ = art.negZ = side;
    art.posY = Cloth(3, 3, kShirt, 52);
    art.negY = Cloth(3, 3, kSkinShade, 53);
    return art;
}

BoxArt LegArt() {
    BoxArt art;
    PixelCanvas side = Cloth(4, 10, kTrousers, 61);
    side.FillRect(0, 6, 4, 1, kTrousersDark);
    // The boot fills rows 7 to 9, then its top and bottom rows are painted over, so the plain boot
    // colour remains only in row 8.
    side.FillRect(0, 7, 4, 3, kBoot);
    side.FillRect(0, 7, 4, 1, kBootLight);
    side.FillRect(0, 9, 4, 1, kSole);
    art.posX = art.negX = art.negZ = side;
    PixelCanvas front = side;
    front.Set(1, 8, kBootLight);
    art.posZ = front;
    art.posY = Cloth(4, 4, kTrousers, 62);
    art.negY = Cloth(4, 4, kSole, 63);
    return art;
}

// The painted faces packed on shelves into one atlas 64 pixels wide, each with
// a one-pixel border copied from its own edge so point sampling never picks up
// a neighbour; the height is rounded up to a power of two.
struct Kit {
    std::shared_ptr<const Engine::Render::Texture> atlas;
    std::map<TraderPart, std::shared_ptr<const Engine::Render::Mesh>> meshes;
};

// Works in two passes: first every face gets a place, then the atlas is created and painted. The
// texture coordinates depend on the final height, which is known only after the first pass.
Kit BuildKit() {
    constexpr int kWidth = 64;
    // The order here fixes the indices into uvs further down: 0 head, 1 crown, 2 brim, 3 body, 4
    // arm, 5 leg.
    const std::array<BoxArt, 6> boxes = {HeadArt(), HatCrownArt(), HatBrimArt(),
                                         BodyArt(), ArmArt(),      LegArt()};
    struct Spot {
        // Points into the boxes array above, which must stay alive and unmoved until the atlas is
        // painted.
        const PixelCanvas* canvas;
        int x;
        int y;
    };
    std::vector<std::array<Spot, 6>> spots;
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const BoxArt& box : boxes) {
        // The order must be that of BoxFace, because the index is cast to it when the coordinates
        // are stored.
        const std::array<const PixelCanvas*, 6> faces = {&box.posX, &box.negX, &box.posY,
                                                         &box.negY, &box.posZ, &box.negZ};
        std::array<Spot, 6> placed{};
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const int w = faces[i]->Width() + 2;
            const int h = faces[i]->Height() + 2;
            // Starts a new shelf below the tallest face of the current one. The head's six faces
            // take 10 pixels each with borders, 60 in all; the crown's first face would reach 70,
            // so it opens a shelf at y = 10. A face may be at most 62 pixels wide, or it would not
            // fit even on an empty shelf.
            if (x + w > kWidth) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            placed[i] = Spot{faces[i], x + 1, y + 1};
            x += w;
            shelf = std::max(shelf, h);
        }
        spots.push_back(placed);
    }
    // The last shelf starts at 60 and is 12 high, so 72 rows are needed and the height becomes
    // 128.
    int height = 1;
    while (height < y + shelf) {
        height *= 2;
    }
    PixelCanvas atlas(kWidth, height, Rgba8{0, 0, 0, 0});
    std::vector<BoxUvs> uvs;
    for (const auto& placed : spots) {
        BoxUvs box;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Spot& spot = placed[i];
            const PixelCanvas& canvas = *spot.canvas;
            // Runs one pixel past the canvas on every side; clamping makes the border, corners
            // included, repeat the nearest edge pixel. At px = -1 it reads column 0.
            for (int py = -1; py <= canvas.Height(); ++py) {
                for (int px = -1; px <= canvas.Width(); ++px) {
                    atlas.Set(spot.x + px, spot.y + py,
                              canvas.Get(std::clamp(px, 0, canvas.Width() - 1),
                                         std::clamp(py, 0, canvas.Height() - 1)));
                }
            }
            // The rectangle covers the painted face only, leaving the border outside.
            box.Set(static_cast<BoxFace>(i), Engine::Render::Art::PixelRect(kWidth, height, spot.x, spot.y,
                                                                            canvas.Width(), canvas.Height()));
        }
        uvs.push_back(box);
    }

    constexpr float p = TraderMeasures::kPixel;
    Kit kit;
    kit.atlas = atlas.ToTexture("TraderAtlas");
    // Extents and faces are walked in step with no check on their lengths, so each box needs
    // exactly one set of coordinates, in the same order.
    auto mesh = [](const char* name, std::initializer_list<std::pair<glm::vec3, glm::vec3>> extents,
                   std::initializer_list<const BoxUvs*> faces) {
        MeshBuilder builder;
        auto face = faces.begin();
        for (const auto& [min, max] : extents) {
            builder.AddBox(min, max, **face++);
        }
        return std::shared_ptr<const Engine::Render::Mesh>(builder.BuildShared(name));
    };
    // Head: from the chin up. Hat: the brim over the hair, the crown on it.
    kit.meshes[TraderPart::Head] =
        mesh("TraderHead", {{{-4 * p, 0, -4 * p}, {4 * p, 8 * p, 4 * p}}}, {&uvs[0]});
    // The hat's origin is the underside of the brim. The crown is listed first, so its
    // coordinates, uvs[1], must come first too.
    kit.meshes[TraderPart::Hat] =
        mesh("TraderHat",
             {{{-4 * p, 1 * p, -4 * p}, {4 * p, 4 * p, 4 * p}}, {{-6 * p, 0, -6 * p}, {6 * p, 1 * p, 6 * p}}},
             {&uvs[1], &uvs[2]});
    kit.meshes[TraderPart::Body] =
        mesh("TraderBody", {{{-4.5f * p, 0, -3 * p}, {4.5f * p, 11 * p, 3 * p}}}, {&uvs[3]});
    // Arm and leg extend downwards from their origin, the shoulder or hip, so that rotating the
    // object swings the limb from its joint.
    kit.meshes[TraderPart::Arm] =
        mesh("TraderArm", {{{-1.5f * p, -11 * p, -1.5f * p}, {1.5f * p, 0, 1.5f * p}}}, {&uvs[4]});
    kit.meshes[TraderPart::Leg] =
        mesh("TraderLeg", {{{-2 * p, -10 * p, -2 * p}, {2 * p, 0, 2 * p}}}, {&uvs[5]});
    return kit;
}

// The kit is built on the first call, once even if several threads ask together, and lives until
// the program ends, so the reference stays valid.
const Kit& SharedKit() {
    static const Kit kit = BuildKit();
    return kit;
}

} // namespace

// A part without an entry in the map makes at() throw std::out_of_range, so a new TraderPart needs
// its mesh in BuildKit.
std::shared_ptr<const Engine::Render::Mesh> TraderMesh(TraderPart part) {
    return SharedKit().meshes.at(part);
}

// Every call makes a new material, so changing one leaves the others as they are; only the atlas
// is shared between them.
std::shared_ptr<Engine::Render::Material> TraderMaterial() {
    auto material = std::make_shared<Engine::Render::Material>(Engine::Render::ShaderKind::Lit, "Trader");
    material->SetMainTexture(SharedKit().atlas);
    return material;
}

std::shared_ptr<const Engine::Render::Texture> TraderAtlas() {
    return SharedKit().atlas;
}

} // namespace Tolvane::Scripts::UI
