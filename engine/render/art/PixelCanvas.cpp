/*
 * Paints art into a row-major pixel vector whose first row is the top one, and turns the finished
 * canvas into a texture. The drawing code goes through Get and Set, whose bounds checks let shapes
 * hang over an edge. ToTexture comes last and flips the rows, since textures store the bottom row
 * first. ArtRandom carries state, so its results depend on the order of calls, while HashUnit and
 * ValueNoise depend only on their arguments and can be sampled in any order.
 */
#include "engine/render/art/PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace Tolvane::Engine::Render::Art {

// A negative size becomes 0 and gives an empty canvas. The pixel count uses the clamped members,
// which relies on both being declared before m_pixels.
PixelCanvas::PixelCanvas(int width, int height, Rgba8 fill)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill) {}

Rgba8 PixelCanvas::Get(int x, int y) const {
    if (!Contains(x, y)) {
        return {0, 0, 0, 0};
    }
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
}

void PixelCanvas::Set(int x, int y, Rgba8 color) {
    if (Contains(x, y)) {
        m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                 static_cast<std::size_t>(x)] = color;
    }
}

void PixelCanvas::FillRect(int x, int y, int width, int height, Rgba8 color) {
    for (int j = y; j < y + height; ++j) {
        for (int i = x; i < x + width; ++i) {
            Set(i, j, color);
        }
    }
}

// Alpha is only a yes-or-no mask here: a source pixel with alpha 1 replaces the target outright,
// with no blending.
void PixelCanvas::Blit(const PixelCanvas& source, int x, int y) {
    for (int j = 0; j < source.Height(); ++j) {
        for (int i = 0; i < source.Width(); ++i) {
            const Rgba8 c = source.Get(i, j);
            if (c.a != 0) {
                Set(x + i, y + j, c);
            }
        }
    }
}

PixelCanvas PixelCanvas::Rotated(int quarterTurns) const {
    // The second modulo brings negative turns into 0..3: -1 gives (-1 + 4) % 4 = 3, one turn
    // anticlockwise.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0) {
        return *this;
    }
    const bool swap = turns % 2 == 1;
    PixelCanvas out(swap ? m_height : m_width, swap ? m_width : m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            int nx = x, ny = y;
            switch (turns) {
            case 1: // clockwise: top row becomes the right column
                // On a 4 x 2 canvas the result is 2 x 4: (0, 0) moves to (1, 0) and (3, 1) moves
                // to (0, 3).
                nx = m_height - 1 - y;
                ny = x;
                break;
            case 2:
                nx = m_width - 1 - x;
                ny = m_height - 1 - y;
                break;
            case 3:
                nx = y;
                ny = m_width - 1 - x;
                break;
            default:
                break;
            }
            out.Set(nx, ny, Get(x, y));
        }
    }
    return out;
}

PixelCanvas PixelCanvas::MirroredX() const {
    PixelCanvas out(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            out.Set(m_width - 1 - x, y, Get(x, y));
        }
    }
    return out;
}

std::shared_ptr<Texture> PixelCanvas::ToTexture(std::string name, WrapMode wrap) const {
    std::vector<Rgba8> rows(m_pixels.size());
    for (int y = 0; y < m_height; ++y) {
        // With a height of 16, row 0 lands in row 15 and row 15 in row 0.
        std::copy_n(m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width, m_width,
                    rows.begin() + static_cast<std::ptrdiff_t>(m_height - 1 - y) * m_width);
    }
    auto texture = std::make_shared<Texture>(m_width, m_height, std::move(rows));
    texture->SetName(std::move(name));
    texture->SetFilter(FilterMode::Point);
    texture->SetWrap(wrap);
    return texture;
}

std::uint64_t ArtRandom::Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float ArtRandom::Unit() {
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24. Using more
    // bits could round up to 1.0.
    return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
}

int ArtRandom::Range(int lo, int hi) {
    if (hi <= lo) {
        return lo;
    }
    // Adding 1 makes hi reachable: Range(2, 5) has a span of 4, remainders 0..3 and results 2..5.
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(Next() % span);
}

float HashUnit(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates are valid input and hash
    // the same everywhere.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                      static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float ValueNoise(float x, float y, float cell, std::uint32_t seed) {
    const float fx = x / cell, fy = y / cell;
    // Floor keeps the fraction in 0..1 left of the origin: x = -1 with cell 4 gives fx = -0.25, x0
    // = -1 and tx = 0.75. Truncation would give cell 0 and a negative fraction.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    // The smoothstep curve is flat at both ends, so neighbouring cells meet without a visible
    // crease.
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    const float a = HashUnit(x0, y0, seed), b = HashUnit(x0 + 1, y0, seed);
    const float c = HashUnit(x0, y0 + 1, seed), d = HashUnit(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

Rgba8 Shade(Rgba8 color, float factor) {
    auto f = [factor](std::uint8_t v) {
        // Clamping comes before the narrowing cast: 200 * 1.5 = 300 becomes 255 instead of
        // wrapping to 44.
        return static_cast<std::uint8_t>(std::clamp(std::lround(static_cast<float>(v) * factor), 0L, 255L));
    };
    return {f(color.r), f(color.g), f(color.b), color.a};
}

Rgba8 Mix(Rgba8 a, Rgba8 b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        // A t outside 0..1 extrapolates past the two colours and is then clamped. Alpha is mixed
        // like the other channels.
        return static_cast<std::uint8_t>(std::clamp(
            std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t), 0L,
            255L));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba8 Ramp(std::initializer_list<Rgba8> colors, float t) {
    const auto n = static_cast<int>(colors.size());
    if (n == 0) {
        return {};
    }
    // Each colour gets an equal band: with four colours, t = 0.6 gives 2.4 and picks index 2. The
    // clamp is needed for t = 1, which would otherwise index one past the end.
    const int i = std::clamp(static_cast<int>(t * static_cast<float>(n)), 0, n - 1);
    return *(colors.begin() + i);
}

void Bevel(PixelCanvas& canvas, float light, float dark) {
    const int w = canvas.Width(), h = canvas.Height();
    for (int i = 0; i < w; ++i) {
        canvas.Set(i, 0, Shade(canvas.Get(i, 0), light));
        canvas.Set(i, h - 1, Shade(canvas.Get(i, h - 1), dark));
    }
    // The rows above already shaded the corners, so the columns skip them to avoid shading twice.
    // The top right corner therefore ends up light and the bottom left one dark.
    for (int j = 1; j < h - 1; ++j) {
        canvas.Set(0, j, Shade(canvas.Get(0, j), light));
        canvas.Set(w - 1, j, Shade(canvas.Get(w - 1, j), dark));
    }
}

} // namespace Tolvane::Engine::Render::Art
