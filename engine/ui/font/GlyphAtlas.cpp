/*
 * Turns a font, glyph and pixel size into a cached place on a texture page, rasterising only on
 * the first request. Get looks up the key; on a miss it asks Allocate for room, copies the
 * coverage bytes in and marks the page dirty. Allocate fills only the last page, shelf by shelf,
 * and calls AddPage when a bitmap no longer fits there. The textures are told of new pixels only
 * in Commit, so it has to run after the frame's Get calls.
 */
#include "engine/ui/font/GlyphAtlas.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Tolvane::Engine::UI {

namespace {
// One pixel of clear space around each glyph keeps bilinear sampling from
// picking up the neighbour.
constexpr int kPadding = 1;

// Packs three parts side by side: glyph in bits 0 to 31, pixel size in bits 32 to 43, font id from
// bit 44 up. The size has to fit twelve bits, which is why Get clamps it to 4095 first.
std::uint64_t KeyOf(const Font& font, int glyph, int pixelSize) {
    return (static_cast<std::uint64_t>(font.Id()) << 44) ^
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pixelSize) & 0xFFFu) << 32) ^
           static_cast<std::uint32_t>(glyph);
}
} // namespace

GlyphAtlas::GlyphAtlas(int pageSize) : m_pageSize(pageSize) {
    if (pageSize < 64) {
        throw std::invalid_argument("GlyphAtlas: page size " + std::to_string(pageSize) + " is too small");
    }
}

void GlyphAtlas::AddPage() {
    Page page;
    page.texture = std::make_shared<Render::Texture>(m_pageSize, m_pageSize, Render::Texture::Coverage{0});
    page.texture->SetFilter(Render::FilterMode::Bilinear);
    page.texture->SetWrap(Render::WrapMode::Clamp);
    page.texture->SetName("GlyphAtlas" + std::to_string(m_pages.size()));
    m_pages.push_back(std::move(page));
}

bool GlyphAtlas::Allocate(int w, int h, int& pageIndex, int& x, int& y) {
    const int pw = w + kPadding * 2;
    const int ph = h + kPadding * 2;
    if (pw > m_pageSize || ph > m_pageSize) {
        return false;
    }
    if (m_pages.empty()) {
        AddPage();
    }
    Page* page = &m_pages.back();
    // On a 1024-pixel page with shelfX at 1010, a padded width of 20 would end at 1030, so the
    // next shelf starts above the tallest glyph of this one.
    if (page->shelfX + pw > m_pageSize) {
        // Next shelf.
        page->shelfY += page->shelfHeight;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    if (page->shelfY + ph > m_pageSize) {
        AddPage();
        page = &m_pages.back();
    }
    pageIndex = static_cast<int>(m_pages.size()) - 1;
    x = page->shelfX + kPadding;
    y = page->shelfY + kPadding;
    page->shelfX += pw;
    page->shelfHeight = std::max(page->shelfHeight, ph);
    return true;
}

const CachedGlyph& GlyphAtlas::Get(const Font& font, int glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 4095);
    const std::uint64_t key = KeyOf(font, glyph, pixelSize);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) {
        ++m_hits;
        return it->second;
    }
    ++m_misses;
    const float size = static_cast<float>(pixelSize);
    GlyphBitmap bitmap = font.Rasterize(glyph, size);
    CachedGlyph cached;
    cached.advance = font.Advance(glyph, size);
    cached.width = bitmap.width;
    cached.height = bitmap.height;
    cached.left = bitmap.xOffset;
    cached.top = bitmap.yOffset;
    int page = -1;
    int x = 0;
    int y = 0;
    // A blank glyph, or one too large for a page, keeps page -1 but is still cached, so its
    // advance counts and it is not rasterised again.
    if (bitmap.width > 0 && bitmap.height > 0 && Allocate(bitmap.width, bitmap.height, page, x, y)) {
        Page& p = m_pages[static_cast<std::size_t>(page)];
        std::vector<std::uint8_t>& coverage = p.texture->EditCoverage();
        // Bitmap rows run top to bottom; texture rows bottom to top.
        for (int row = 0; row < bitmap.height; ++row) {
            // With y = 1 and height 10, row 0 lands on texture row 10 and row 9 on row 1.
            const int ty = y + bitmap.height - 1 - row;
            for (int col = 0; col < bitmap.width; ++col) {
                const std::uint8_t a =
                    bitmap.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width) +
                                    static_cast<std::size_t>(col)];
                coverage[static_cast<std::size_t>(ty) * static_cast<std::size_t>(m_pageSize) +
                         static_cast<std::size_t>(x + col)] = a;
            }
        }
        p.dirty = true;
        const float inv = 1.0f / static_cast<float>(m_pageSize);
        cached.page = page;
        cached.uv = {static_cast<float>(x) * inv, static_cast<float>(y) * inv,
                     static_cast<float>(x + bitmap.width) * inv, static_cast<float>(y + bitmap.height) * inv};
    }
    // An unordered_map does not move its elements when it grows, so callers may hold this
    // reference across later Get calls.
    return m_glyphs.emplace(key, cached).first->second;
}

void GlyphAtlas::Commit() {
    for (Page& page : m_pages) {
        if (page.dirty) {
            page.texture->MarkChanged();
            page.dirty = false;
        }
    }
}

const Render::Texture* GlyphAtlas::PageTexture(int page) const {
    if (page < 0 || page >= static_cast<int>(m_pages.size())) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(page)].texture.get();
}

} // namespace Tolvane::Engine::UI
