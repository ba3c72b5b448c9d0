#pragma once

// CPU-side images: what a screen capture or a render-texture read gives back,
// and their PNG encoding.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Tolvane::Engine::Render {

// 8-bit channels (3 = RGB, 4 = RGBA), rows top to bottom as image files store them.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> pixels;

    bool Empty() const { return width == 0 || height == 0; }
    // Channel values of the pixel at (x, y) counted from the top-left.
    const std::uint8_t* At(int x, int y) const {
        return pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   static_cast<std::size_t>(channels);
    }
    // The same, with y counted from the bottom as screen points are.
    const std::uint8_t* AtScreen(int x, int y) const { return At(x, height - 1 - y); }
};

// Throw std::runtime_error when the image cannot be encoded or written.
std::vector<std::uint8_t> EncodePng(const Image& image);
void WritePng(const std::filesystem::path& path, const Image& image);
// Throws std::runtime_error on bytes that are not an image. Keeps the file's channel count.
Image DecodePng(std::span<const std::uint8_t> bytes);

} // namespace Tolvane::Engine::Render
