/*
 * Keeps a texture's pixels in one of two arrays, RGBA or one-byte coverage, chosen by the
 * constructor through the format. Methods that change pixels, filter or wrap raise the version,
 * which tells a backend that its GPU copy is out of date. Render textures are built through the
 * constructor that allocates no pixels.
 */
#include "engine/render/Texture.h"

#include "engine/render/ResourceIds.h"

#include <stdexcept>

namespace Tolvane::Engine::Render {

namespace {
int CheckedSize(int value, const char* what) {
    if (value <= 0) {
        throw std::invalid_argument(std::string("texture ") + what + " must be positive, got " +
                                    std::to_string(value));
    }
    return value;
}
} // namespace

// The sizes are checked while the first members are initialised, before the pixel array is, so a
// negative size throws instead of being cast to a huge count.
Texture::Texture(int width, int height, Rgba8 fill)
    : m_width(CheckedSize(width, "width")), m_height(CheckedSize(height, "height")),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill),
      m_id(NextResourceId()) {}

Texture::Texture(int width, int height, std::vector<Rgba8> pixels)
    : m_width(CheckedSize(width, "width")), m_height(CheckedSize(height, "height")), m_id(NextResourceId()) {
    // Checks the count against the size set above; the format is still the default Rgba8, so the
    // format check passes.
    SetPixels(std::move(pixels));
}

Texture::Texture(int width, int height, Coverage coverage)
    : m_width(CheckedSize(width, "width")), m_height(CheckedSize(height, "height")),
      m_coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), coverage.fill),
      m_format(PixelFormat::Coverage8), m_id(NextResourceId()) {}

Texture::Texture(int width, int height, NoPixels)
    : m_width(CheckedSize(width, "width")), m_height(CheckedSize(height, "height")), m_id(NextResourceId()) {}

Texture::~Texture() = default;

Rgba8 Texture::GetPixel(int x, int y) const {
    // The last test makes a texture without pixels throw even for coordinates inside its size.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || !HasPixels()) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside texture '" + m_name + "'");
    }
    if (m_format == PixelFormat::Coverage8) {
        return {255, 255, 255,
                m_coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                           static_cast<std::size_t>(x)]};
    }
    // Rows are stored one after another: in a texture 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
}

void Texture::SetPixel(int x, int y, Rgba8 color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || !HasPixels()) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside texture '" + m_name + "'");
    }
    if (m_format == PixelFormat::Coverage8) {
        // Red, green and blue are dropped, so reading the pixel back gives white with this alpha.
        m_coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                   static_cast<std::size_t>(x)] = color.a;
        Touch();
        return;
    }
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] =
        color;
    Touch();
}

void Texture::SetPixels(std::vector<Rgba8> pixels) {
    if (m_format != PixelFormat::Rgba8) {
        throw std::invalid_argument("texture '" + m_name + "' holds coverage, not RGBA pixels");
    }
    const std::size_t expected = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    if (pixels.size() != expected) {
        throw std::invalid_argument("texture '" + m_name + "' needs " + std::to_string(expected) +
                                    " pixels, got " + std::to_string(pixels.size()));
    }
    // Reached only after both checks, so a refused call leaves the old pixels and version in
    // place.
    m_pixels = std::move(pixels);
    Touch();
}

void Texture::SetFilter(FilterMode filter) {
    m_filter = filter;
    // Sampling state counts as a change too, although the pixels stay the same.
    Touch();
}

void Texture::SetWrap(WrapMode wrap) {
    m_wrap = wrap;
    Touch();
}

// Takes ownership and destroys the previous GPU object. It is const because the handle is mutable,
// and it leaves the version alone since the content has not changed.
void Texture::SetGpu(std::unique_ptr<GpuResource> gpu) const {
    m_gpu = std::move(gpu);
}

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height, NoPixels{}), m_depthBits(depthBits) {
    if (depthBits != 0 && depthBits != 16 && depthBits != 24) {
        throw std::invalid_argument("render texture depth must be 0, 16 or 24 bits, got " +
                                    std::to_string(depthBits));
    }
    // Replaces the Point and Repeat defaults of the base class.
    SetFilter(FilterMode::Bilinear);
    SetWrap(WrapMode::Clamp);
}

} // namespace Tolvane::Engine::Render
