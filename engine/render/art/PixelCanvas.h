#pragma once

// Tools for painting the game's pixel art in code: a canvas in authoring
// coordinates (origin top-left, y down, as one draws), a seeded random source
// whose sequence is the same on every platform, and colour helpers.

#include "engine/render/Texture.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine::Render::Art {

class PixelCanvas {
public:
    PixelCanvas() = default;
    PixelCanvas(int width, int height, Rgba8 fill = {0, 0, 0, 0});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Reads outside give transparent black; writes outside are ignored, so
    // shapes may run over the edge.
    Rgba8 Get(int x, int y) const;
    void Set(int x, int y, Rgba8 color);
    void FillRect(int x, int y, int width, int height, Rgba8 color);
    // Copies `source` with its top-left at (x, y); transparent pixels of the
    // source leave the canvas as it is.
    void Blit(const PixelCanvas& source, int x, int y);
    // Turned by quarter turns clockwise (as seen on screen).
    PixelCanvas Rotated(int quarterTurns) const;
    PixelCanvas MirroredX() const;
    const std::vector<Rgba8>& Pixels() const { return m_pixels; }

    // The texture with this canvas's top row at the top (texture rows run
    // bottom to top), point filtered. All generated art repeats: one sampler
    // state for everything means fewer shader variants for the GL driver.
    std::shared_ptr<Texture> ToTexture(std::string name, WrapMode wrap = WrapMode::Repeat) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Rgba8> m_pixels;
};

// SplitMix64: tiny, fast and fully specified, so art is identical everywhere.
class ArtRandom {
public:
    explicit ArtRandom(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    // Uniform in [0, 1).
    float Unit();
    // Uniform in [lo, hi].
    int Range(int lo, int hi);
    bool Chance(float probability) { return Unit() < probability; }

private:
    std::uint64_t m_state;
};

// A well-mixed hash of a lattice point, in [0, 1).
float HashUnit(int x, int y, std::uint32_t seed);
// Smooth value noise in [0, 1) with lattice spacing `cell` pixels.
float ValueNoise(float x, float y, float cell, std::uint32_t seed);

// Scales the colour's RGB (alpha kept), clamped.
Rgba8 Shade(Rgba8 color, float factor);
Rgba8 Mix(Rgba8 a, Rgba8 b, float t);
// Picks from a ramp dark → light by t in [0, 1].
Rgba8 Ramp(std::initializer_list<Rgba8> colors, float t);

// Paints an edge bevel: the top and left rims lighter, the bottom and right
// darker, so neighbouring cubes read as separate cells at small sizes.
void Bevel(PixelCanvas& canvas, float light = 1.10f, float dark = 0.82f);

} // namespace Tolvane::Engine::Render::Art
