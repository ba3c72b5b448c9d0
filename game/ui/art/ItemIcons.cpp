/*
 * Paints small icons from rows of characters and hands them out as sprites by name. ItemIcon looks
 * first in its own map of finished sprites; on a miss it finds the recipe, makes a canvas from the
 * rows and palette, makes a sprite from the canvas and keeps it for the next caller. HasItemIcon
 * and ItemIconNames read the same recipe table without painting, so the three agree on which names
 * exist. ItemIcon fills its map without a lock, so calls to it must not overlap on several
 * threads.
 */
#include "game/ui/art/ItemIcons.h"

#include "engine/ui/art/UiSpriteArt.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace Tolvane::Scripts::UI::Art {

using Engine::Render::Rgba8;
using Engine::UI::SpritePtr;
namespace EArt = Engine::UI::Art;

namespace {

using Palette = std::vector<std::pair<char, Rgba8>>;
// One icon as text: each character stands for a pixel and picks its colour from the palette beside
// it. A letter has a meaning only within its own recipe: 'w' is white in Emerald but brown in
// ChestBasic, and 'y' is yellow in Gold but light blue in ChestGolden. Check both palettes before
// copying pixels between recipes.
struct Recipe {
    // Top row first: Carrot's green leaves are in the first rows and its tip in the last. Sizes
    // differ between recipes: Gold has 12 rows of 12 characters, Plus has 8 rows of 8. Keep the
    // rows of one recipe equal in length when editing.
    std::vector<std::string> rows;
    // Gold alone gives '.' an entry, with all four channels zero. The other recipes use '.' in
    // their rows without listing it, so they depend on CanvasFromRows accepting a character that
    // has no colour.
    Palette palette;
};

// Each recipe maps 'o' to this colour, so a change here reaches the whole table. UiArt.cpp writes
// the same four numbers out again for its own icons, and Palette::Ink holds them as rounded
// fractions (0.09 × 255 = 22.95, near 23); change all three together to keep one outline colour.
const Rgba8 kOutline{26, 23, 31, 255};

// The table is built on the first call and lives until the program ends, so references and
// iterators into it stay valid. The map sorts by name, whatever the order written here. Names must
// be unique: of two entries with the same name only one would be kept, with no error.
const std::map<std::string, Recipe>& Recipes() {
    // Some entries share a drawing: ChestBasic and ChestGolden have the same rows, letter for
    // letter, and differ only in their palettes, as do ChestBasicSmall and ChestGoldenSmall. A
    // change of shape has to be made in both of a pair. Apart from its outline, Gem uses greys
    // with equal red, green and blue (236, 255 and 176), so it adds no hue of its own to a tint.
    static const std::map<std::string, Recipe> recipes = {
        {"Gold",
         {{"....oooo....", "..oohyyyoo..", ".ohyyyyyydo.", ".ohyyddyydo.", "ohyyd..dyydo", "ohyyd..yyydo",
           "ohyyyd.yyydo", "ohyyyd.yyydo", ".oyyy..yydo.", ".odyyyyyddo.", "..ooddddoo..", "....oooo...."},
          {{'o', kOutline},
           {'h', {255, 240, 170, 255}},
           {'y', {255, 200, 52, 255}},
           {'d', {196, 128, 24, 255}},
           {'.', {0, 0, 0, 0}}}}},
        {"Emerald",
         {{"....oooo....", "...ohhggo...", "..ohhggggo..", ".ohhgggggdo.", "ohhggwggggdo", "ohgggwgggddo",
           "ogggggggdddo", ".ogggggdddo.", "..ogggdddo..", "...ogdddo...", "....oddo....", ".....oo....."},
          {{'o', kOutline},
           {'h', {170, 255, 190, 255}},
           {'g', {48, 210, 104, 255}},
           {'d', {20, 132, 70, 255}},
           {'w', {255, 255, 255, 255}}}}},
        {"Carrot",
         {{"........lol.", ".......lolo.", "......olol..", ".....oooo...", "....orroo...", "...orrro....",
           "..orrdro....", "..ordrro....", ".orrrdo.....", ".ordro......", "orro........", "oo.........."},
          {{'o', kOutline},
           {'r', {246, 130, 36, 255}},
           {'d', {196, 84, 20, 255}},
           {'l', {92, 190, 60, 255}}}}},
        {"Potato",
         {{"............", "...oooooo...", "..obbbbbbo..", ".obbhbbbbbo.", "obbbbbdbbbbo", "obhbbbbbbdbo",
           "obbbbdbbbbbo", "obbbbbbbhbbo", ".obdbbbbbbo.", "..obbbbbbo..", "...oooooo...", "............"},
          {{'o', kOutline},
           {'b', {200, 154, 92, 255}},
           {'h', {236, 200, 140, 255}},
           {'d', {134, 94, 50, 255}}}}},
        {"Wheat",
         {{".....oo.....", "....oyyo....", "...oyyddo...", "..oyyodyo...", "...oyyddo...", "..oyyodyo...",
           "...oyyddo...", "....oyyo....", ".....ll.....", ".....ll.....", ".....ll.....", ".....oo....."},
          {{'o', kOutline},
           {'y', {246, 214, 102, 255}},
           {'d', {196, 150, 50, 255}},
           {'l', {150, 130, 60, 255}}}}},
        {"Beetroot",
         {{"...lo..ol...", "....lool....", ".....ol.....", "...oooooo...", "..orrrrrro..", ".orrhrrrrdo.",
           ".orhrrrrrdo.", ".orrrrrrrdo.", "..orrrrrdo..", "...orrrdo...", "....oddo....", ".....oo....."},
          {{'o', kOutline},
           {'r', {170, 30, 78, 255}},
           {'h', {226, 86, 130, 255}},
           {'d', {110, 16, 52, 255}},
           {'l', {92, 190, 60, 255}}}}},
        {"Seeds",
         {{"............", "..oo....oo..", ".obbo..obbo.", ".obdo..obdo.", "..oo.oo.oo..", "....obbo....",
           "....obdo....", ".oo..oo..oo.", "obbo....obbo", "obdo....obdo", ".oo......oo.", "............"},
          {{'o', kOutline}, {'b', {232, 204, 130, 255}}, {'d', {170, 134, 66, 255}}}}},
        {"Fish",
         {{"............", "............", "....oooo..oo", "..oobbbbooco", ".obbbbbbbcco", "obwobbbbbbco",
           "obbbbbbbbcco", ".odddddddoco", "..oodddoo.oo", "....oooo....", "............", "............"},
          {{'o', kOutline},
           {'b', {94, 170, 226, 255}},
           {'d', {52, 112, 172, 255}},
           {'c', {70, 140, 200, 255}},
           {'w', {255, 255, 255, 255}}}}},
        {"Worms",
         {{"............", "......ooo...", ".....oppdo..", "....oppo.o..", "....opo.....", "....oppo....",
           ".....oppo...", "......oppo..", "..oo...opo..", ".oppo.oppo..", ".opdppppdo..", "..oooooooo.."},
          {{'o', kOutline}, {'p', {236, 140, 150, 255}}, {'d', {186, 88, 104, 255}}}}},
        {"ChestBasic",
         {{"............", ".oooooooooo.", "owwwwwwwwwwo", "owbbbbbbbbwo", "owbbbbbbbbwo", "oooooyyooooo",
           "owwwwydwwwwo", "owbbbyybbbwo", "owbbbbbbbbwo", "owbbbbbbbbwo", "owwwwwwwwwwo", ".oooooooooo."},
          {{'o', kOutline},
           {'w', {150, 98, 52, 255}},
           {'b', {196, 136, 74, 255}},
           {'y', {226, 226, 232, 255}},
           {'d', {120, 124, 136, 255}}}}},
        {"ChestGolden",
         {{"............", ".oooooooooo.", "owwwwwwwwwwo", "owbbbbbbbbwo", "owbbbbbbbbwo", "oooooyyooooo",
           "owwwwydwwwwo", "owbbbyybbbwo", "owbbbbbbbbwo", "owbbbbbbbbwo", "owwwwwwwwwwo", ".oooooooooo."},
          {{'o', kOutline},
           {'w', {210, 150, 28, 255}},
           {'b', {255, 210, 70, 255}},
           {'y', {120, 220, 255, 255}},
           {'d', {40, 120, 170, 255}}}}},
        {"ChestBasicSmall",
         {{"........", ".oooooo.", "owbbbbwo", "owbbbbwo", "ooooyooo", "owbbybwo", "owbbbbwo", ".oooooo."},
          {{'o', kOutline},
           {'w', {150, 98, 52, 255}},
           {'b', {196, 136, 74, 255}},
           {'y', {226, 226, 232, 255}}}}},
        {"ChestGoldenSmall",
         {{"........", ".oooooo.", "owbbbbwo", "owbbbbwo", "ooooyooo", "owbbybwo", "owbbbbwo", ".oooooo."},
          {{'o', kOutline},
           {'w', {210, 150, 28, 255}},
           {'b', {255, 210, 70, 255}},
           {'y', {120, 220, 255, 255}}}}},
        {"Gem",
         {{"............", "...oooooo...", "..owwhhwwo..", ".owwhhhhwwo.", "owwwwwwwwwwo", ".oggwwwwggo.",
           "..oggwwggo..", "...oggggo...", "....oggo....", ".....oo.....", "............", "............"},
          {{'o', kOutline},
           {'w', {236, 236, 236, 255}},
           {'h', {255, 255, 255, 255}},
           {'g', {176, 176, 176, 255}}}}},
        {"MenuShop",
         {{"............", ".oooooooooo.", "orwrwrwrwrwo", "orwrwrwrwrwo", ".oooooooooo.", ".obbbbbbbbo.",
           ".obooobbbbo.", ".obowobyybo.", ".obowobyybo.", ".obowobbbbo.", ".oooooooooo.", "............"},
          {{'o', kOutline},
           {'r', {214, 60, 52, 255}},
           {'w', {250, 244, 230, 255}},
           {'b', {184, 126, 70, 255}},
           {'y', {120, 200, 255, 255}}}}},
        {"MenuAlbum",
         {{"............", ".ooooo.ooooo", "obbbbbobbbbo", "obwwwbobgggo", "obwwwbobgggo", "obbbbbobbbbo",
           "obwwwbobyyyo", "obwwwbobyyyo", "obbbbbobbbbo", ".ooooo.ooooo", "............", "............"},
          {{'o', kOutline},
           {'b', {120, 86, 170, 255}},
           {'w', {230, 230, 240, 255}},
           {'g', {90, 200, 110, 255}},
           {'y', {250, 200, 60, 255}}}}},
        {"MenuMap",
         {{"............", ".oooooooooo.", "ogggggbbbbgo", "oggyggbbbggo", "ogggggbbgggo", "ogggbbbbgggo",
           "oggbbggggrgo", "oggbgggggggo", "obbbggyrgggo", "obbggggggggo", ".oooooooooo.", "............"},
          {{'o', kOutline},
           {'g', {110, 190, 80, 255}},
           {'b', {80, 160, 226, 255}},
           {'y', {250, 220, 110, 255}},
           {'r', {220, 50, 50, 255}}}}},
        {"MenuChests",
         {{"............", "............", "..oooooooo..", ".obbbbbbbbo.", ".obbbbbbbbo.", "oooooyyooooo",
           "obbbbydbbbbo", "obbbbyybbbbo", "obbbbbbbbbbo", "obbbbbbbbbbo", "oooooooooooo", "............"},
          {{'o', kOutline},
           {'b', {226, 170, 56, 255}},
           {'y', {240, 240, 244, 255}},
           {'d', {120, 124, 136, 255}}}}},
        {"MenuGames",
         {{".........o..", "........ob..", ".......ob...", "......ob....", ".....ob.....", "....ob..w...",
           "...ob...w...", "..ob....w...", ".ob.....w...", "ob......w...", "o......ooo..", ".......oro.."},
          {{'o', kOutline},
           {'b', {170, 120, 70, 255}},
           {'w', {230, 230, 230, 255}},
           {'r', {220, 50, 50, 255}}}}},
        {"Lock",
         {{"............", "....oooo....", "...owwwwo...", "..owo..owo..", "..owo..owo..", ".oooooooooo.",
           ".oyyyyyyyyo.", ".oyyyooyyyo.", ".oyyyooyyyo.", ".oyyyyyyyyo.", ".oddddddddo.", ".oooooooooo."},
          {{'o', kOutline},
           {'w', {200, 204, 214, 255}},
           {'y', {250, 200, 60, 255}},
           {'d', {196, 128, 24, 255}}}}},
        {"Gear",
         {{"....oooo....", "..o.owwo.o..", ".owoowwoowo.", "..owwwwwwo..", "ooowwoowwooo", "owwwo..owwwo",
           "owwwo..owwwo", "ooowwoowwooo", "..owwwwwwo..", ".owoowwoowo.", "..o.owwo.o..", "....oooo...."},
          {{'o', kOutline}, {'w', {236, 238, 242, 255}}}}},
        {"Plus",
         {{"........", "...oo...", "..owwo..", ".oowwoo.", "owwwwwwo", "owwwwwwo", ".oowwoo.", "..owwo.."},
          {{'o', kOutline}, {'w', {255, 255, 255, 255}}}}},
        {"Minus",
         {{"........", "........", "........", ".oooooo.", "owwwwwwo", "owwwwwwo", ".oooooo.", "........"},
          {{'o', kOutline}, {'w', {255, 255, 255, 255}}}}},
        {"SoundOn",
         {{"............", ".....oo..o..", "....owo...o.", "oooowwo.o.o.", "owwwwwo..o.o", "owwwwwo..o.o",
           "owwwwwo..o.o", "oooowwo.o.o.", "....owo...o.", ".....oo..o..", "............", "............"},
          {{'o', kOutline}, {'w', {255, 255, 255, 255}}}}},
        {"SoundOff",
         {{"............", ".....oo.....", "....owo.....", "oooowwo.o..o", "owwwwwo..oo.", "owwwwwo..oo.",
           "owwwwwo.o..o", "oooowwo.....", "....owo.....", ".....oo.....", "............", "............"},
          {{'o', kOutline}, {'w', {255, 255, 255, 255}}}}},
    };
    return recipes;
}

} // namespace

// Names must match exactly, including case: "Gold" is found, "gold" is not. The first call for
// "Gold" paints a sprite named "IconGold"; later calls return the stored pointer without painting
// again.
SpritePtr ItemIcon(const std::string& name) {
    // Holds one entry per icon painted so far and drops none, so these pointers are kept until the
    // program ends. The recipe table bounds its size, since an unknown name throws before anything
    // is stored.
    static std::map<std::string, SpritePtr> made;
    if (auto found = made.find(name); found != made.end()) {
        return found->second;
    }
    const auto& recipes = Recipes();
    const auto recipe = recipes.find(name);
    if (recipe == recipes.end()) {
        throw std::out_of_range("no icon named \"" + name + "\"");
    }
    SpritePtr sprite = EArt::SpriteFromCanvas(
        EArt::CanvasFromRows(recipe->second.rows, recipe->second.palette), "Icon" + name);
    // Stored only once painting has succeeded: if a step above throws, the map stays as it was and
    // a later call tries again.
    made.emplace(name, sprite);
    return sprite;
}

// Asks the recipe table, not the finished sprites, so the answer is the same whether or not the
// icon has been painted yet.
bool HasItemIcon(const std::string& name) {
    return Recipes().count(name) != 0;
}

// Follows the map's order, by character code: "Beetroot" comes first, "ChestBasic" before
// "ChestBasicSmall", and "Worms" last. The list is the caller's own copy.
std::vector<std::string> ItemIconNames() {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : Recipes()) {
        names.push_back(name);
    }
    return names;
}

} // namespace Tolvane::Scripts::UI::Art
