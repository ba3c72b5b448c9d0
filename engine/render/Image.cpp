/*
 * Converts between pixel arrays in memory and PNG bytes through the stb libraries, and writes PNG
 * files. WritePng encodes the whole image before it opens the file, so an image that cannot be
 * encoded leaves an existing file untouched.
 */
#include "engine/render/Image.h"

#include <fstream>
#include <stb_image.h>
#include <stb_image_write.h>
#include <stdexcept>
#include <string>

namespace Tolvane::Engine::Render {

namespace {
// Write callback for stb, which may deliver the output in several pieces; each is appended to the
// vector passed as `context`.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
    // stb reads width * height * channels bytes without knowing the buffer's size, so a mismatch
    // has to be caught here. A 2x2 RGBA image must hold exactly 16 bytes. The factors are widened
    // before multiplying so the product is not computed in int.
    if (image.Empty() || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() != static_cast<std::size_t>(image.width) *
                                   static_cast<std::size_t>(image.height) *
                                   static_cast<std::size_t>(image.channels)) {
        throw std::runtime_error("cannot encode a " + std::to_string(image.width) + "x" +
                                 std::to_string(image.height) + " image with " +
                                 std::to_string(image.channels) + " channels and " +
                                 std::to_string(image.pixels.size()) + " bytes as PNG");
    }
    std::vector<std::uint8_t> out;
    // The last argument is the row stride in bytes; width * channels means rows are packed without
    // padding.
    const int ok = stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, image.channels,
                                          image.pixels.data(), image.width * image.channels);
    if (ok == 0) {
        throw std::runtime_error("PNG encoding failed");
    }
    return out;
}

void WritePng(const std::filesystem::path& path, const Image& image) {
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw std::runtime_error("cannot open '" + path.string() + "' for writing");
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write '" + path.string() + "'");
    }
}

Image DecodePng(std::span<const std::uint8_t> bytes) {
    int w = 0, h = 0, channels = 0;
    // The final 0 asks stb for the channel count stored in the data. A greyscale image therefore
    // comes back with one channel, which EncodePng would refuse.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 0);
    if (data == nullptr) {
        throw std::runtime_error(std::string("cannot decode image: ") + stbi_failure_reason());
    }
    Image image{w, h, channels, {}};
    // The pixels are copied because stb owns its buffer, which has to be released with
    // stbi_image_free.
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                         static_cast<std::size_t>(channels));
    stbi_image_free(data);
    return image;
}

} // namespace Tolvane::Engine::Render
