#pragma once

// Fonts: glyph rasterisation by style and size.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane::Engine::UI {

// One glyph rasterised at a pixel size: coverage bytes, rows top to bottom,
// placed relative to the pen on the baseline (xOffset to the left edge,
// yOffset from the baseline to the top edge, positive upwards).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    std::vector<std::uint8_t> coverage;
};

// A TrueType font. Sizes are em sizes in pixels: a 40 px font has an em
// square 40 pixels tall.
class Font {
public:
    // Reads the file; throws std::runtime_error when it is missing or not a font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path);
    Font(std::vector<std::uint8_t> bytes, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return m_name; }
    // Distinct per loaded font (cache keys).
    std::uint32_t Id() const { return m_id; }

    // Vertical metrics in pixels at an em size (descent is negative).
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;
    float LineGap(float pixelSize) const;
    float LineHeight(float pixelSize) const {
        return Ascent(pixelSize) - Descent(pixelSize) + LineGap(pixelSize);
    }

    // Glyph index of a code point (0, the missing-glyph box, when the font has none).
    int GlyphIndex(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }
    float Advance(int glyph, float pixelSize) const;
    float Kerning(int glyph, int nextGlyph, float pixelSize) const;
    GlyphBitmap Rasterize(int glyph, float pixelSize) const;

private:
    float Scale(float pixelSize) const { return pixelSize * m_emScale; }

    // Lookups in the font's tables are the slow part of laying out text;
    // they are kept (fonts are used from the main thread only).
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_name;
    std::uint32_t m_id;
    float m_emScale = 0.0f; // pixels per font unit at an em size of 1 pixel
};

enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1 };

// The game's two faces. By default DejaVu Sans and DejaVu Sans Bold from the
// system's font folder (the fonts-dejavu-core package).
class FontLibrary {
public:
    // Loads the default faces; throws std::runtime_error naming the file it could not read.
    static std::shared_ptr<FontLibrary> LoadDefault();
    FontLibrary(std::shared_ptr<Font> regular, std::shared_ptr<Font> bold);

    const Font& Get(FontStyle style) const { return style == FontStyle::Bold ? *m_bold : *m_regular; }
    const Font& Regular() const { return *m_regular; }
    const Font& Bold() const { return *m_bold; }

    // Where the default faces are looked for.
    static std::vector<std::filesystem::path> DefaultFolders();

private:
    std::shared_ptr<Font> m_regular;
    std::shared_ptr<Font> m_bold;
};

} // namespace Tolvane::Engine::UI
