// The map's own rules: when a marker counts as on screen, the zoom slider's marks and the field of view it
// gives, the loudness of the walker's steps, and the per-biome skins.

#include "game/map/ChapterPanel.h"
#include "game/map/Landmark.h"
#include "game/map/MapPoint.h"
#include "game/map/MapPointsConfig.h"
#include "game/map/ZoomPanel.h"

#include <gtest/gtest.h>

namespace Tolvane::Scripts {
namespace {

TEST(MapPointMargins, AMarkerIsOnScreenInsideMarginsThatScaleWithTheScreen) {
    struct Case {
        Engine::Vector2 point;
        Engine::Vector2 screen;
        bool inside;
    };
    const Case cases[] = {
        // At the 1080 × 1920 reference the margins are 200 and 300 pixels, edges included.
        {{199, 960}, {1080, 1920}, false},
        {{200, 960}, {1080, 1920}, true},
        {{880, 960}, {1080, 1920}, true},
        {{881, 960}, {1080, 1920}, false},
        {{540, 299}, {1080, 1920}, false},
        {{540, 300}, {1080, 1920}, true},
        {{540, 1620}, {1080, 1920}, true},
        {{540, 1621}, {1080, 1920}, false},
        // Half the size, half the margins: 100 px is inside on a 540 × 960 window (fixed margins would not
        // be).
        {{100, 480}, {540, 960}, true},
        {{99, 480}, {540, 960}, false},
        {{270, 150}, {540, 960}, true},
        {{270, 149}, {540, 960}, false},
        // A wide desktop window scales each axis by its own size.
        {{356, 540}, {1920, 1080}, true},
        {{355, 540}, {1920, 1080}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UI::MapPoint::IsInsideMargins(c.point, c.screen), c.inside)
            << c.point.x << "," << c.point.y << " on " << c.screen.x << "x" << c.screen.y;
    }
}

TEST(MapPointMargins, TheBarsBandsWidenTheMarginsTheyLieOver) {
    struct Case {
        Engine::Vector2 point;
        float topBand;
        float bottomBand;
        bool inside;
    };
    // A 1280 × 720 window: the scaled margins are 237 and 112.5 pixels.
    const Case cases[] = {
        {{640, 113}, 0, 0, true},      // no bands: the scaled margins
        {{640, 607}, 0, 0, true},      //
        {{640, 113}, 0, 167, false},   // the menu is taller than the bottom margin: inside only above it
        {{640, 167}, 0, 167, true},    //
        {{640, 600}, 300, 0, false},   // a band over the top
        {{640, 420}, 300, 0, true},    //
        {{640, 500}, 50, 50, true},    // bands narrower than the margins change nothing
        {{640, 610}, 50, 50, false},   //
        {{236, 360}, 300, 167, false}, // the sides keep their own margins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UI::MapPoint::IsInsideMargins(c.point, {1280, 720}, c.topBand, c.bottomBand), c.inside)
            << c.point.x << "," << c.point.y << " bands " << c.topBand << "/" << c.bottomBand;
    }
}

TEST(MapPointFade, AMarkerFadesOutAsItsArtGoesUnderAnElementOfTheBars) {
    using Engine::UI::Rect;
    // A counter of the bar at the top right and the menu along the bottom; the fade is 40 pixels deep.
    const std::vector<Rect> covers = {{900, 620, 300, 80}, {0, 0, 1280, 160}};
    struct Case {
        std::vector<Rect> art;
        float opacity;
    };
    const Case cases[] = {
        {{{400, 300, 200, 200}}, 1.0f},                      // in the open
        {{{400, 500, 200, 200}}, 1.0f},                      // up in the bar's band, where no counter is
        {{{900, 420, 200, 200}}, 1.0f},                      // just touching the counter's lower edge
        {{{900, 440, 200, 200}}, 0.5f},                      // half the fade under it
        {{{900, 460, 200, 200}}, 0.0f},                      // the whole fade: gone
        {{{880, 500, 40, 300}}, 0.5f},                       // slipping in from the side counts the same way
        {{{400, 140, 200, 200}}, 0.5f},                      // down into the menu
        {{{400, 300, 100, 100}, {400, 600, 520, 60}}, 0.5f}, // the part that is deepest under decides
        {{}, 1.0f},                                          // nothing drawn, nothing hidden
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(UI::MapPoint::ClearOf(c.art, covers, 40), c.opacity)
            << (c.art.empty() ? 0.0f : c.art.front().x) << "," << (c.art.empty() ? 0.0f : c.art.front().y);
    }
    EXPECT_FLOAT_EQ(UI::MapPoint::ClearOf({{900, 421, 200, 200}}, covers, 0), 0.0f)
        << "no fade: gone at once";
}

TEST(ZoomMarks, EachMarkIsWidestAtItsOwnStep) {
    struct Case {
        float value;
        int mark;
        float ratio;
    };
    const Case cases[] = {
        {3, 3, 1.0f}, {3, 1, 1.0f / 3.0f}, {3, 2, 2.0f / 3.0f}, {3, 4, 0.75f}, {3, 5, 0.6f},
        {1, 1, 1.0f}, {1, 5, 0.2f},        {5, 5, 1.0f},        {0, 1, 0.0f}, // no value, no mark
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(UI::Panels::ZoomPanel::MarkRatio(c.value, c.mark), c.ratio)
            << c.value << " " << c.mark;
    }
}

TEST(WalkSteps, StepsFadeFromTheMiddleToTheEdgesAndStayInTheirRange) {
    // Content 800 wide from x = 140 on a 1080-wide screen (centre 540).
    const float volumes[] = {UI::Panels::ChapterPanel::WalkStepVolume(540, 1080, 140, 800),
                             UI::Panels::ChapterPanel::WalkStepVolume(900, 1080, 140, 800),
                             UI::Panels::ChapterPanel::WalkStepVolume(5000, 1080, 140, 800),
                             UI::Panels::ChapterPanel::WalkStepVolume(-5000, 1080, 140, 800)};
    EXPECT_GT(volumes[0], volumes[1]) << "quieter away from the middle";
    for (float volume : volumes) {
        EXPECT_GE(volume, 0.0f);
        EXPECT_LE(volume, 0.2f);
    }
    EXPECT_FLOAT_EQ(volumes[2], 0.0f) << "far off the content: silent, never negative";
    EXPECT_FLOAT_EQ(UI::Panels::ChapterPanel::WalkStepVolume(540, 1080, 0, 0), 0.0f)
        << "no content, no sound";
}

TEST(MapSkins, EveryBiomeHasItsSkinAndTheMapItsIslands) {
    auto config = Configs::MapPointsConfig::Authored();
    for (const auto& member : Engine::EnumMembers<Enums::BiomeType>()) {
        const Map::MapPointProperties& skin = config->GetMapPointProperties(member.value);
        EXPECT_EQ(skin.BiomeType, member.value);
        EXPECT_NE(skin.Background, nullptr) << member.name;
        EXPECT_NE(skin.PanelBackground, nullptr) << member.name;
    }
    config->MapPointPropertiesList.pop_back();
    EXPECT_THROW(config->GetMapPointProperties(Enums::BiomeType::Caves), std::invalid_argument);

    // Islands do not overlap, and the camera's box reaches from the first to the last of six.
    for (int chapter = 1; chapter < 6; ++chapter) {
        const auto a = Map::MapLayout::LandmarkPosition(chapter - 1);
        const auto b = Map::MapLayout::LandmarkPosition(chapter);
        EXPECT_GT(glm::length(glm::vec2(a.x - b.x, a.z - b.z)), 9.0f);
    }
    const auto centre = Map::MapLayout::BoundsCentre(6);
    const auto extents = Map::MapLayout::BoundsExtents(6);
    EXPECT_LT(centre.z - extents.z, Map::MapLayout::LandmarkPosition(0).z);
    EXPECT_GT(centre.z + extents.z, Map::MapLayout::BoundsCentre(3).z + Map::MapLayout::BoundsExtents(3).z)
        << "a longer catalogue gives a longer box";
}

} // namespace
} // namespace Tolvane::Scripts
