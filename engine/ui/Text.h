#pragma once

// Text: rich-text labels.

#include "engine/ui/Graphic.h"
#include "engine/ui/font/TextLayout.h"

#include <string>
#include <vector>

namespace Tolvane::Engine::UI {

// A rich-text label. Glyphs are rasterised at the size they appear on screen
// (font size × canvas scale, whole pixels) and placed on whole pixels, so text
// is as sharp at phone scale as the font allows. The layout is kept until the
// text, its settings, its box or the canvas scale change.
class Text : public Graphic {
public:
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);

    float FontSize() const { return m_settings.fontSize; }
    void SetFontSize(float size);
    FontStyle GetFontStyle() const { return m_settings.style; }
    void SetFontStyle(FontStyle style);
    TextAnchor Alignment() const { return m_settings.alignment; }
    void SetAlignment(TextAnchor alignment);
    bool Wrap() const { return m_settings.wrap; }
    void SetWrap(bool wrap);
    float LineSpacing() const { return m_settings.lineSpacing; }
    void SetLineSpacing(float spacing);
    bool RichText() const { return m_richText; }
    void SetRichText(bool value);

    // Per-character colours over the label's colour (the blinking record
    // text paints its letters one by one). Index = visible character, blanks
    // and tags not counted. Cleared by SetText.
    void SetCharacterColor(int index, const Engine::Color& color);
    void ClearCharacterColors() { m_charColors.clear(); }
    // Visible characters (blanks excluded), after the last layout.
    int VisibleCharacterCount() const { return m_visibleCount; }
    // Lays the text out now (the next draw would do it anyway).
    void ForceMeshUpdate(const PopulateContext& context);
    // The text without tags.
    std::string PlainText() const { return StripRichText(m_text); }

    void Populate(MeshBuffer& mesh, const PopulateContext& context) override;
    float PreferredWidth(const PopulateContext& context) override;
    float PreferredHeight(const PopulateContext& context) override;

    // How many layouts this label has computed (the cache's effect shows here).
    std::uint64_t LayoutCount() const { return m_layoutCount; }

private:
    struct CacheKey {
        std::uint64_t revision = 0;
        float pixelsPerUnit = 0.0f;
        Vector2 box{-1.0f};
        friend bool operator==(const CacheKey&, const CacheKey&) = default;
    };
    // Slot 0: drawing; 1: preferred width (no wrap); 2: preferred height.
    const TextLayoutResult& Layout(const PopulateContext& context, Vector2 boxPixels, int slot);
    UISystem* SystemOf(const PopulateContext& context) const;
    void Touch() { ++m_revision; }

    std::string m_text;
    TextSettings m_settings;
    bool m_richText = true;
    std::vector<StyledChar> m_chars;
    std::uint64_t m_parsedRevision = 0;
    std::uint64_t m_revision = 1;
    std::vector<std::pair<int, Engine::Color>> m_charColors;

    CacheKey m_keys[3];
    TextLayoutResult m_layouts[3];
    int m_visibleCount = 0;
    std::uint64_t m_layoutCount = 0;
};

} // namespace Tolvane::Engine::UI
