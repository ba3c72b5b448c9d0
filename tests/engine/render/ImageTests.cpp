/*
 * Checks that images survive encoding to PNG and back, that files hold exactly the encoded bytes,
 * and that malformed input is reported by exceptions. All tests draw on one generated pattern
 * whose values vary with column, row and channel, so swapped or shifted data would show.
 */
#include "engine/render/Image.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Tolvane::Engine::Render {
namespace {

// Fills rows from the first to the last with channels interleaved. The mask wraps large sums into
// a byte: x = 6, y = 4, c = 3 gives 538, stored as 26.
Image Gradient(int w, int h, int channels) {
    Image img{w, h, channels, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < channels; ++c) {
                img.pixels.push_back(static_cast<std::uint8_t>((x * 40 + y * 7 + c * 90) & 0xFF));
            }
        }
    }
    return img;
}

TEST(ImageTest, PngRoundTripKeepsEveryPixel) {
    for (const int channels : {3, 4}) {
        const Image img = Gradient(7, 5, channels);
        const auto bytes = EncodePng(img);
        // A PNG opens with an 8-byte signature whose second byte is 'P'; the size check also
        // guards that access.
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes[1], 'P');
        const Image back = DecodePng(bytes);
        EXPECT_EQ(back.width, 7);
        EXPECT_EQ(back.height, 5);
        EXPECT_EQ(back.channels, channels);
        EXPECT_EQ(back.pixels, img.pixels);
    }
}

TEST(ImageTest, WritePngWritesTheEncodedFile) {
    const Image img = Gradient(4, 4, 3);
    const auto path = std::filesystem::temp_directory_path() / "tolvane_image_test.png";
    WritePng(path, img);
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, EncodePng(img));
    std::filesystem::remove(path);
}

TEST(ImageTest, BadImagesAndPathsAreErrors) {
    Image wrong = Gradient(4, 4, 3);
    // Leaves 47 bytes where 4 x 4 x 3 needs 48.
    wrong.pixels.pop_back();
    EXPECT_THROW(EncodePng(wrong), std::runtime_error);
    EXPECT_THROW(EncodePng(Image{}), std::runtime_error);
    EXPECT_THROW(WritePng("/nonexistent-dir/x.png", Gradient(2, 2, 3)), std::runtime_error);
    const std::uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_THROW(DecodePng(junk), std::runtime_error);
}

TEST(ImageTest, ScreenAccessCountsRowsFromTheBottom) {
    const Image img = Gradient(3, 2, 3);
    // With two rows, screen row 0 is stored row 1 and the reverse; columns are not flipped.
    EXPECT_EQ(img.AtScreen(1, 0), img.At(1, 1));
    EXPECT_EQ(img.AtScreen(2, 1), img.At(2, 0));
}

} // namespace
} // namespace Tolvane::Engine::Render
