// The desktop icon at every size it ships in: transparent around the island,
// the island fitted inside the margin and filling it, painted the same on
// every run, and written into the icon theme's folder layout.

#include "app/tolvane-icon/AppIcon.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <unistd.h>

namespace Tolvane::App {
namespace {

namespace fs = std::filesystem;
using Engine::Render::Image;

struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// The box of pixels that are at least partly covered.
Box Covered(const Image& image) {
    Box box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y)[3] > 0) {
                box.minX = std::min(box.minX, x);
                box.minY = std::min(box.minY, y);
                box.maxX = std::max(box.maxX, x);
                box.maxY = std::max(box.maxY, y);
            }
        }
    }
    return box;
}

TEST(AppIconTest, EverySizeIsTheIslandFittedInsideItsMargin) {
    ASSERT_FALSE(AppIconSizes().empty());
    for (const int size : AppIconSizes()) {
        SCOPED_TRACE("size " + std::to_string(size));
        const Image icon = PaintAppIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.channels, 4);
        const Box box = Covered(icon);
        ASSERT_GE(box.maxX, 0) << "nothing drawn";
        // Clear of every edge (the margin is 6 % a side; a pixel of slack for
        // the edge's smoothing)...
        const int margin = static_cast<int>(size * 0.06f) - 1;
        EXPECT_GE(box.minX, margin);
        EXPECT_GE(box.minY, margin);
        EXPECT_LE(box.maxX, size - 1 - margin);
        EXPECT_LE(box.maxY, size - 1 - margin);
        // ...and filling the room inside it along its longer side.
        const int span = std::max(box.maxX - box.minX, box.maxY - box.minY) + 1;
        EXPECT_GE(span, static_cast<int>(size * 0.88f) - 1);
        // Solid in the middle: the island, not a ghost of it.
        EXPECT_EQ(icon.At(size / 2, size / 2)[3], 255);
    }
}

TEST(AppIconTest, IsTexturedArtAndTheSameOnEveryRun) {
    const Image first = PaintAppIcon(64);
    const Image second = PaintAppIcon(64);
    EXPECT_EQ(first.pixels, second.pixels);
    std::set<std::uint32_t> colors;
    for (int y = 0; y < first.height; ++y) {
        for (int x = 0; x < first.width; ++x) {
            const std::uint8_t* p = first.At(x, y);
            if (p[3] == 255) {
                colors.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 |
                              p[2]);
            }
        }
    }
    // Grass, dirt, the chest's wood and gold, the piston's stone: many shades.
    EXPECT_GT(colors.size(), 100u);
}

TEST(AppIconTest, RejectsSizesItCannotDrawWell) {
    for (const int size : {0, 7, -16, 1025}) {
        EXPECT_THROW(PaintAppIcon(size), std::invalid_argument) << size;
    }
}

TEST(AppIconTest, WritesTheIconThemesFolderLayout) {
    const fs::path theme = fs::temp_directory_path() / ("tolvane-icons-" + std::to_string(::getpid()));
    fs::remove_all(theme);
    WriteAppIcons(theme, "tolvane");
    for (const int size : AppIconSizes()) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path file = theme / name / "apps" / "tolvane.png";
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const Image decoded = Engine::Render::DecodePng(bytes);
        EXPECT_EQ(decoded.width, size) << name;
        EXPECT_EQ(decoded.height, size) << name;
        EXPECT_EQ(decoded.channels, 4) << name;
    }
    // A theme folder that cannot be made is an error, not a silent skip.
    const fs::path blocked = theme / "file";
    std::ofstream(blocked) << "x";
    EXPECT_THROW(WriteAppIcons(blocked / "hicolor", "tolvane"), std::runtime_error);
    fs::remove_all(theme);
}

} // namespace
} // namespace Tolvane::App
