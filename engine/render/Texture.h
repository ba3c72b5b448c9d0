#pragma once

// Textures: RGBA8 (or one-channel coverage) pixel arrays uploaded on first use, and render textures that
// cameras draw into. Pixel rows run bottom to top, so (0, 0) is the
// bottom-left pixel and uv (0, 0) its corner, as the GPU samples them.

#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine::Render {

enum class FilterMode { Point, Bilinear };
// Rgba8: four bytes a pixel. Coverage8: one byte a pixel, sampled as white
// with that byte as its alpha (glyph pages, masks: a quarter of the memory).
enum class PixelFormat { Rgba8, Coverage8 };
enum class WrapMode { Repeat, Clamp };

class Texture {
public:
    // A width × height texture filled with one colour. Point filtering by
    // default: the game's art is pixel art.
    Texture(int width, int height, Rgba8 fill = {255, 255, 255, 255});
    // Takes width × height pixels, rows bottom to top.
    Texture(int width, int height, std::vector<Rgba8> pixels);
    // A one-channel coverage texture, every pixel `coverage`.
    struct Coverage {
        std::uint8_t fill = 0;
    };
    Texture(int width, int height, Coverage coverage);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    PixelFormat Format() const { return m_format; }
    // Whether the texture holds pixels to upload (render textures hold none).
    bool HasPixels() const { return !m_pixels.empty() || !m_coverage.empty(); }

    // Throw std::out_of_range outside the texture. A coverage texture answers
    // white with its coverage as alpha, and keeps only the alpha it is given.
    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 color);
    // Rgba8 pixels (empty for a coverage texture).
    const std::vector<Rgba8>& Pixels() const { return m_pixels; }
    // Coverage8 values, rows bottom to top (empty for an Rgba8 texture).
    const std::vector<std::uint8_t>& CoverageValues() const { return m_coverage; }
    // Writable coverage values; call MarkChanged when done so the GPU copy is
    // made again.
    std::vector<std::uint8_t>& EditCoverage() { return m_coverage; }
    void MarkChanged() { Touch(); }
    // Replaces all pixels; throws std::invalid_argument on a wrong count.
    void SetPixels(std::vector<Rgba8> pixels);

    FilterMode Filter() const { return m_filter; }
    void SetFilter(FilterMode filter);
    WrapMode Wrap() const { return m_wrap; }
    void SetWrap(WrapMode wrap);

    virtual bool IsRenderTexture() const { return false; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::uint64_t Id() const { return m_id; }
    std::uint64_t Version() const { return m_version; }

    // For backends only.
    GpuResource* Gpu() const { return m_gpu.get(); }
    void SetGpu(std::unique_ptr<GpuResource> gpu) const;
    // Drops the GPU copy now (it is made again if the texture is drawn).
    void ReleaseGpu() const { m_gpu.reset(); }

protected:
    // For render textures: a size, no pixel storage.
    struct NoPixels {};
    Texture(int width, int height, NoPixels);
    void Touch() { ++m_version; }

private:
    int m_width;
    int m_height;
    std::vector<Rgba8> m_pixels;
    std::vector<std::uint8_t> m_coverage;
    PixelFormat m_format = PixelFormat::Rgba8;
    FilterMode m_filter = FilterMode::Point;
    WrapMode m_wrap = WrapMode::Repeat;
    std::string m_name;
    std::uint64_t m_id;
    std::uint64_t m_version = 1;
    mutable std::unique_ptr<GpuResource> m_gpu;
};

// A texture a camera renders into (colour RGBA8 plus an optional depth
// buffer of 16 or 24 bits). Usable as a material texture like any other.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    int DepthBits() const { return m_depthBits; }
    bool IsRenderTexture() const override { return true; }
    // Frees the GPU storage; the next camera that draws into it makes it anew.
    void Release() const { ReleaseGpu(); }

private:
    int m_depthBits;
};

} // namespace Tolvane::Engine::Render
