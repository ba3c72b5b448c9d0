/*
 * Reads TrueType data through stb_truetype and answers metric, glyph and bitmap queries at a given
 * em size. The constructor parses the data once and derives a scale for one pixel, which later
 * queries multiply by their size. Glyph indices, advances and kerning are looked up on first use
 * and kept in font units, so one entry serves every size; bitmaps are drawn anew on each call.
 * FontLibrary pairs a regular and a bold face and finds the default ones by searching a list of
 * folders.
 */
#include "engine/ui/font/Font.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stb/stb_truetype.h>
#include <stdexcept>
#include <unordered_map>

namespace Tolvane::Engine::UI {

namespace {
// Taken once per constructed Font and never reused while the counter does not wrap, so a cache
// keyed by id cannot mix up two fonts. Numbering starts at 1.
std::atomic<std::uint32_t> g_nextFontId{1};
}

// Holds the stb state and the lookup caches. The const methods fill these caches without a lock,
// so even plain queries on one font must not run in parallel.
struct Font::Impl {
    // The stb info keeps pointers into this data, so it must stay unchanged for as long as the
    // font lives.
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    // Glyph indices of Latin text by code point (-1: not looked up yet), the rest in a map.
    std::array<int, 512> latin;
    std::unordered_map<char32_t, int> others;
    std::unordered_map<std::uint64_t, int> kerning; // unscaled, by glyph pair
    std::unordered_map<int, int> advances;          // unscaled
};

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("Font: cannot read '" + path.string() + "'");
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::make_shared<Font>(std::move(bytes), path.filename().string());
}

Font::Font(std::vector<std::uint8_t> bytes, std::string name)
    : m_impl(std::make_unique<Impl>()), m_name(std::move(name)), m_id(g_nextFontId++) {
    // The bytes are moved to their final place before stb sees them, because stbtt_InitFont stores
    // the pointer it is given.
    m_impl->bytes = std::move(bytes);
    const unsigned char* data = m_impl->bytes.data();
    // Empty data is turned into a failure here, before stb reads a header that is not there. Index
    // 0 picks the first face if the file is a collection.
    const int offset = m_impl->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || stbtt_InitFont(&m_impl->info, data, offset) == 0) {
        throw std::runtime_error("Font: '" + m_name + "' is not a TrueType font");
    }
    stbtt_GetFontVMetrics(&m_impl->info, &m_impl->ascent, &m_impl->descent, &m_impl->lineGap);
    // Marks every entry as not looked up; 0 would not do, since it is the valid answer for a
    // missing glyph.
    m_impl->latin.fill(-1);
    // With 2048 units per em this is 1/2048, so a length of 1024 units at 40 pixels comes to 20
    // pixels.
    m_emScale = stbtt_ScaleForMappingEmToPixels(&m_impl->info, 1.0f);
}

Font::~Font() = default;

float Font::Ascent(float pixelSize) const {
    return static_cast<float>(m_impl->ascent) * Scale(pixelSize);
}
float Font::Descent(float pixelSize) const {
    return static_cast<float>(m_impl->descent) * Scale(pixelSize);
}
float Font::LineGap(float pixelSize) const {
    return static_cast<float>(m_impl->lineGap) * Scale(pixelSize);
}

// Code points below 512 use the flat array and the rest the map. A missing glyph is remembered as
// 0 as well, so it is searched for only once.
int Font::GlyphIndex(char32_t codepoint) const {
    if (codepoint < m_impl->latin.size()) {
        int& cached = m_impl->latin[codepoint];
        if (cached < 0) {
            cached = stbtt_FindGlyphIndex(&m_impl->info, static_cast<int>(codepoint));
        }
        return cached;
    }
    auto [it, inserted] = m_impl->others.try_emplace(codepoint, 0);
    if (inserted) {
        it->second = stbtt_FindGlyphIndex(&m_impl->info, static_cast<int>(codepoint));
    }
    return it->second;
}

// The result is not rounded, so positions summed from it can fall between pixels.
float Font::Advance(int glyph, float pixelSize) const {
    auto [it, inserted] = m_impl->advances.try_emplace(glyph, 0);
    if (inserted) {
        // Only filled because the same stb call returns it; the value is not used.
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&m_impl->info, glyph, &it->second, &bearing);
    }
    return static_cast<float>(it->second) * Scale(pixelSize);
}

float Font::Kerning(int glyph, int nextGlyph, float pixelSize) const {
    // Puts the left glyph in the upper 32 bits and the right one in the lower, so the pair 3, 5
    // differs from 5, 3. Going through the unsigned 32-bit type keeps a sign from spilling into
    // the other half.
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(glyph)) << 32) |
                              static_cast<std::uint32_t>(nextGlyph);
    // Pairs without kerning are kept as 0 too, which saves repeating the search for them.
    auto [it, inserted] = m_impl->kerning.try_emplace(key, 0);
    if (inserted) {
        it->second = stbtt_GetGlyphKernAdvance(&m_impl->info, glyph, nextGlyph);
    }
    return static_cast<float>(it->second) * Scale(pixelSize);
}

GlyphBitmap Font::Rasterize(int glyph, float pixelSize) const {
    GlyphBitmap bitmap;
    const float scale = Scale(pixelSize);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    // Gives the pixel box around the glyph relative to the pen, with y growing downwards. A top
    // edge at y0 = -30 becomes a yOffset of 30.
    stbtt_GetGlyphBitmapBox(&m_impl->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    bitmap.width = std::max(0, x1 - x0);
    bitmap.height = std::max(0, y1 - y0);
    bitmap.xOffset = x0;
    bitmap.yOffset = -y0; // stb measures downwards from the baseline
    // Glyphs without an outline, such as a space, return with empty coverage, so callers have to
    // check the size before using the bytes.
    if (bitmap.width > 0 && bitmap.height > 0) {
        bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) *
                               static_cast<std::size_t>(bitmap.height));
        // The row stride equals the width, so the coverage rows follow each other without padding.
        stbtt_MakeGlyphBitmap(&m_impl->info, bitmap.coverage.data(), bitmap.width, bitmap.height,
                              bitmap.width, scale, scale, glyph);
    }
    return bitmap;
}

FontLibrary::FontLibrary(std::shared_ptr<Font> regular, std::shared_ptr<Font> bold)
    : m_regular(std::move(regular)), m_bold(std::move(bold)) {
    // Checked once here because Get, Regular and Bold dereference the pointers without a test.
    if (!m_regular || !m_bold) {
        throw std::invalid_argument("FontLibrary: both faces are needed");
    }
}

std::vector<std::filesystem::path> FontLibrary::DefaultFolders() {
    std::vector<std::filesystem::path> folders;
    // The folder from the environment comes first, so its files win over the system ones; an empty
    // variable counts as unset.
    if (const char* env = std::getenv("TOLVANE_FONT_DIR"); env != nullptr && *env != '\0') {
        folders.emplace_back(env);
    }
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    folders.emplace_back("/usr/share/fonts/dejavu");
    folders.emplace_back("/usr/local/share/fonts/dejavu");
    return folders;
}

std::shared_ptr<FontLibrary> FontLibrary::LoadDefault() {
    // Each face is searched for on its own, so the two may come from different folders. The first
    // existing file decides: if it cannot be loaded, Font::Load throws and later folders are not
    // tried.
    auto find = [](const char* file) {
        for (const auto& folder : DefaultFolders()) {
            const auto path = folder / file;
            std::error_code error;
            if (std::filesystem::exists(path, error)) {
                return Font::Load(path);
            }
        }
        throw std::runtime_error(std::string("FontLibrary: ") + file +
                                 " not found (install fonts-dejavu-core or set TOLVANE_FONT_DIR)");
    };
    return std::make_shared<FontLibrary>(find("DejaVuSans.ttf"), find("DejaVuSans-Bold.ttf"));
}

} // namespace Tolvane::Engine::UI
