// The glyph cache: rasterised glyphs packed into one-channel texture pages.
#pragma once

// Glyph atlas: rasterised glyphs packed into texture pages.

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"
#include "engine/ui/font/Font.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Tolvane::Engine::UI {

// A glyph in the atlas: which page, its texture coordinates (u0, v0, u1, v1)
// and where its bitmap sits relative to the pen on the baseline (pixels, y up:
// left edge at pen + left, top edge at baseline + top).
struct CachedGlyph {
    int page = -1; // -1: nothing to draw (a blank)
    Vector4 uv{0.0f};
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    float advance = 0.0f;
};

// The glyph cache: every glyph the UI has drawn, rasterised once per font and
// pixel size into pages of one texture each (one coverage byte a pixel,
// sampled as white with that alpha, bilinear). Pages only grow, so a cached
// glyph stays valid for the whole run. Rasterising writes into the page's own
// pixels; Commit marks the changed pages once per frame, so a frame that adds
// many glyphs uploads each page once.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024);

    const CachedGlyph& Get(const Font& font, int glyph, int pixelSize);
    // Copies rasterised glyphs into the page textures.
    void Commit();

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    const Render::Texture* PageTexture(int page) const;
    int PageSize() const { return m_pageSize; }

    std::uint64_t Hits() const { return m_hits; }
    std::uint64_t Misses() const { return m_misses; }
    std::size_t GlyphCount() const { return m_glyphs.size(); }

private:
    struct Page {
        std::shared_ptr<Render::Texture> texture;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
        bool dirty = false;
    };
    // Where a w × h bitmap goes: page, x, y (bottom row).
    bool Allocate(int w, int h, int& page, int& x, int& y);
    void AddPage();

    int m_pageSize;
    std::vector<Page> m_pages;
    std::unordered_map<std::uint64_t, CachedGlyph> m_glyphs;
    std::uint64_t m_hits = 0;
    std::uint64_t m_misses = 0;
};

} // namespace Tolvane::Engine::UI
