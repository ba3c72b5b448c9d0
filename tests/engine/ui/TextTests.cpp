/*
 * Follows text from markup to quads on the screen. ParseRichText turns a string into styled
 * characters, LayoutText places their glyphs in a box and draws the bitmaps from a GlyphAtlas, and
 * the Text component keeps that layout until its text or the screen scale changes. The parser and
 * layout tests work without a scene, while the component tests go through the UI system and its
 * draw list. Much of what they protect is sharpness: glyphs on whole pixels, one texel to a pixel,
 * and each glyph rasterised once per size.
 */
#include "engine/ui/Text.h"
#include "engine/ui/font/RichText.h"
#include "engine/ui/font/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace Tolvane::Engine::UI::Testing {
namespace {

TEST(RichText, TagsSetTheStyleOfTheCharactersAfterThem) {
    // Tags yield no characters, so indices 0 to 5 are the letters a to f.
    const auto chars =
        ParseRichText("a<b>b</b><color=#FF000080>c</color><size=80%>d<voffset=0.15em>e<mspace=0.6>f");
    // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
    ASSERT_EQ(chars.size(), 6u);
    EXPECT_EQ(chars[0].style, FontStyle::Regular);
    EXPECT_EQ(chars[1].style, FontStyle::Bold);
    // Closing a tag restores what held before it: c is no longer bold, and d below has no colour
    // of its own again.
    EXPECT_EQ(chars[2].style, FontStyle::Regular);
    ASSERT_TRUE(chars[2].color.has_value());
    EXPECT_FLOAT_EQ(chars[2].color->r, 1.0f);
    EXPECT_NEAR(chars[2].color->a, 128.0f / 255.0f, 1e-6);
    EXPECT_FALSE(chars[3].color.has_value());
    EXPECT_FLOAT_EQ(chars[3].sizeScale, 0.8f);
    // The raised baseline is measured in ems of the size where the tag stands.
    EXPECT_FLOAT_EQ(chars[4].voffsetEm, 0.15f * 0.8f);
    EXPECT_FLOAT_EQ(chars[5].monospaceEm, 0.6f);
    EXPECT_FLOAT_EQ(chars[5].sizeScale, 0.8f); // tags left open run to the end
}

TEST(RichText, AnythingElseIsShownAsWritten) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // A tag disappears only if its name is known, its value parses and its bracket closes. A
    // two-digit colour, a size that is no number and a "<b" without its end all stay visible, and
    // square brackets are ordinary text.
    const Case cases[] = {
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"<unknown>x", "<unknown>x"},
        {"<color=#12>x", "<color=#12>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"<b>[Tag]</b> msg", "[Tag] msg"},
        {"<b><color=#00FF00FF>[MapController]</color></b> Initialization", "[MapController] Initialization"},
        {"open <b", "open <b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripRichText(c.text), c.shown) << c.text;
    }
    EXPECT_EQ(ParseRichText("<b>x", false).size(), 4u); // rich text off: every character shows
}

TEST(RichText, DecodesUtf8AndReplacesBrokenBytes) {
    // Two bytes make é, three make €, and 0xFF, which can't occur in UTF-8, becomes one
    // replacement character without costing the z after it. The z also ends the hex escape; a
    // letter from a to f there would be read as part of it.
    const auto chars = ParseRichText("\xC3\xA9\xE2\x82\xAC\xFFz");
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[0].codepoint, U'\u00E9');
    EXPECT_EQ(chars[1].codepoint, U'\u20AC');
    EXPECT_EQ(chars[2].codepoint, 0xFFFDu);
    EXPECT_EQ(chars[3].codepoint, U'z');
}

// Fonts are loaded once and shared by the suite, while each test gets a fresh atlas, so miss
// counts and page numbers start from nothing.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_fonts = FontLibrary::LoadDefault(); }
    // Parses and lays out in one call. Font size times ppu is the size in pixels, so with the
    // default ppu of 1 the two are the same.
    TextLayoutResult Layout(const std::string& text, TextSettings settings, Vector2 box, float ppu = 1.0f) {
        return LayoutText(ParseRichText(text), settings, *s_fonts, atlas, ppu, box);
    }
    static std::shared_ptr<FontLibrary> s_fonts;
    GlyphAtlas atlas{512};
};
// A static member that isn't inline needs this one definition outside the class, or the tests
// won't link.
std::shared_ptr<FontLibrary> TextLayoutTest::s_fonts;

TEST_F(TextLayoutTest, GlyphsSitOnWholePixels) {
    TextSettings settings;
    // 37.3 × 0.713 is about 26.59 pixels, so advances and baselines would fall between pixels
    // unless the layout rounded them.
    settings.fontSize = 37.3f;
    const auto result = Layout("Wave 01:15.400", settings, {800, 100}, 0.713f);
    // An empty result would let the loop below pass without checking anything.
    ASSERT_FALSE(result.glyphs.empty());
    for (const auto& g : result.glyphs) {
        EXPECT_EQ(g.rect.x, std::round(g.rect.x));
        EXPECT_EQ(g.rect.y, std::round(g.rect.y));
    }
}

TEST_F(TextLayoutTest, MonospacedDigitsKeepTheirCells) {
    TextSettings settings;
    settings.fontSize = 50;
    // "1" and "0" differ in ink width, yet with monospace each string's nth glyph
    // lies in the nth cell, so the two texts are the same width.
    const auto ones = Layout("<mspace=0.64>11:11", settings, {0, 0});
    const auto zeros = Layout("<mspace=0.64>00:00", settings, {0, 0});
    // Five cells of 0.64 em at 50 pixels make 160.
    EXPECT_NEAR(ones.size.x, 5 * 0.64f * 50, 1.0f);
    EXPECT_NEAR(ones.size.x, zeros.size.x, 0.01f);
    const auto plain = Layout("11:11", settings, {0, 0});
    EXPECT_LT(plain.size.x, ones.size.x);
}

TEST_F(TextLayoutTest, TimeFormatTagsShrinkAndRaiseTheMilliseconds) {
    TextSettings settings;
    settings.fontSize = 100;
    // The order of the tags matters. The offset is read while the size is still 100, giving 15
    // pixels; after the size tag it would be 12, outside the tolerance below.
    const auto result = Layout("<mspace=0.64>00<voffset=0.15em><size=80%>.000", settings, {0, 0});
    ASSERT_EQ(result.glyphs.size(), 6u);
    const Rect big = result.glyphs[0].rect;
    const Rect small = result.glyphs[3].rect; // the first "0" after the dot
    // Bitmaps have whole-pixel heights, so the ratio can only come close to 0.8.
    EXPECT_NEAR(small.height / big.height, 0.8f, 0.05f);
    // Baseline raised by 0.15 em of the size in force at the tag (100 px).
    const float bigBaseline = big.y; // a zero sits on the baseline, give or take overshoot
    const float smallBaseline = small.y;
    EXPECT_NEAR(smallBaseline - bigBaseline, 15.0f, 2.0f);
}

TEST_F(TextLayoutTest, WrapsAtBlanksAndAligns) {
    TextSettings settings;
    settings.fontSize = 40;
    settings.alignment = TextAnchor::UpperCenter;
    const auto one = Layout("level complete", settings, {2000, 200});
    EXPECT_EQ(one.lineCount, 1);
    const auto two = Layout("level complete", settings, {200, 200});
    EXPECT_EQ(two.lineCount, 2);
    // The reported width is that of the widest line, which shrinks once the words are on separate
    // lines.
    EXPECT_LT(two.size.x, one.size.x);
    // Centred lines: the first glyph of each line starts about (box - line) / 2 in.
    const float firstLeft = two.glyphs.front().rect.x;
    EXPECT_GT(firstLeft, 5.0f);
    // Upper alignment: the first line's glyphs reach close to the top.
    float top = 0;
    // With y growing upward the first line is the higher one, so the maximum over all glyphs
    // belongs to it.
    for (const auto& g : two.glyphs) {
        top = std::max(top, g.rect.YMax());
    }
    EXPECT_NEAR(top, 200.0f, 12.0f);
    // The box is far wider than the text, so the newline alone makes the second line.
    const auto broken = Layout("a\nb", settings, {2000, 200});
    EXPECT_EQ(broken.lineCount, 2);
}

TEST_F(TextLayoutTest, GlyphCacheRasterisesEachGlyphOnce) {
    TextSettings settings;
    settings.fontSize = 48;
    // Puts the six distinct characters 0 1 4 5 : . into the atlas, so the 50 layouts below must
    // find each one there.
    Layout("01:15.400", settings, {0, 0});
    const auto misses = atlas.Misses();
    for (int i = 0; i < 50; ++i) {
        Layout("10:54.041", settings, {0, 0}); // the same characters in another order
    }
    EXPECT_EQ(atlas.Misses(), misses);
    Layout("01:15.400", {60.0f}, {0, 0}); // another size is another raster
    EXPECT_GT(atlas.Misses(), misses);
}

TEST_F(TextLayoutTest, AFullPageOpensTheNext) {
    // A 64 × 64 page is too small for 26 letters at 30 pixels, which forces a second page partway
    // through.
    GlyphAtlas small(64);
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        small.Get(s_fonts->Regular(), s_fonts->Regular().GlyphIndex(c), 30);
    }
    EXPECT_GT(small.PageCount(), 1);
    // Earlier glyphs stay where they were.
    const auto& a = small.Get(s_fonts->Regular(), s_fonts->Regular().GlyphIndex(U'A'), 30);
    EXPECT_EQ(a.page, 0);
}

TEST_F(TextLayoutTest, GlyphPagesHoldOneCoverageByteAPixelAndUploadOncePerCommit) {
    const Font& font = s_fonts->Regular();
    // Held by value, so the second request can't alter what was returned for the first.
    const CachedGlyph o = atlas.Get(font, font.GlyphIndex(U'O'), 40);
    const CachedGlyph w = atlas.Get(font, font.GlyphIndex(U'W'), 40);
    ASSERT_EQ(o.page, 0);
    const Render::Texture& page = *atlas.PageTexture(0);
    EXPECT_EQ(page.Format(), Render::PixelFormat::Coverage8);
    EXPECT_TRUE(page.Pixels().empty()) << "no RGBA copy";
    EXPECT_EQ(page.CoverageValues().size(), 512u * 512u);
    // Both glyphs are already in the page, but the version moves only on Commit, once for the two
    // of them. A Commit with nothing new leaves it alone.
    const auto before = page.Version();
    atlas.Commit();
    EXPECT_EQ(page.Version(), before + 1) << "two new glyphs, one upload";
    atlas.Commit();
    EXPECT_EQ(page.Version(), before + 1) << "nothing new, no upload";
    // The bitmap's rows land bottom to top at the glyph's place, read back as white with coverage.
    const GlyphBitmap bitmap = font.Rasterize(font.GlyphIndex(U'W'), 40.0f);
    // Texture coordinates times the page width give the glyph's lower-left texel. Rounding matters
    // because a product just under a whole number would be cut to the texel before it.
    const int x = static_cast<int>(std::lround(w.uv.x * 512.0f));
    const int y = static_cast<int>(std::lround(w.uv.y * 512.0f));
    for (int row = 0; row < bitmap.height; ++row) {
        for (int col = 0; col < bitmap.width; ++col) {
            // Bitmap row 0 is the top one, while y grows upward in the page. In a bitmap three
            // rows high, row 0 is found at y + 2 and row 2 at y.
            const Render::Rgba8 texel = page.GetPixel(x + col, y + bitmap.height - 1 - row);
            ASSERT_EQ(texel.a, bitmap.coverage[static_cast<std::size_t>(row * bitmap.width + col)]);
            ASSERT_EQ(texel.r, 255);
        }
    }
}

// Half the reference size gives a canvas scale of 0.5, so a 64-unit font is rasterised at 32
// pixels.
class TextComponentTest : public UiFixture {
protected:
    TextComponentTest() : UiFixture({540, 960}) {}
};

TEST_F(TextComponentTest, LayoutIsKeptUntilSomethingChanges) {
    SceneObject& o = Element("label");
    Build::Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 120});
    Text& text = Build::AddText(o, "00:12.345", 64, TextAnchor::MiddleCenter);
    // Ten draw lists from unchanged text must cost one layout.
    for (int i = 0; i < 10; ++i) {
        system->BuildDrawList();
    }
    EXPECT_EQ(text.LayoutCount(), 1u);
    text.SetText("00:12.346");
    system->BuildDrawList();
    EXPECT_EQ(text.LayoutCount(), 2u);
    system->SetScreenSize({1080, 1920}); // another scale: rasterised afresh at the new size
    system->BuildDrawList();
    EXPECT_EQ(text.LayoutCount(), 3u);
}

TEST_F(TextComponentTest, GlyphQuadsLandOnScreenPixelsAtTheirRasterSize) {
    SceneObject& o = Element("label");
    // An odd position so the label's corner falls between pixels.
    Build::Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.3f, 0.7f}, {601, 121});
    Build::AddText(o, "Best 01:15.400", 64, TextAnchor::MiddleCenter);
    const UIDrawList& list = system->BuildDrawList();
    ASSERT_FALSE(list.Vertices().empty());
    const Render::Texture* page = system->Atlas().PageTexture(0);
    // Each glyph is four vertices, with v0 at the lower-left corner and v2 opposite it.
    for (std::size_t i = 0; i + 3 < list.Vertices().size(); i += 4) {
        const auto& v0 = list.Vertices()[i];
        const auto& v2 = list.Vertices()[i + 2];
        EXPECT_FLOAT_EQ(v0.position.x, std::round(v0.position.x));
        EXPECT_FLOAT_EQ(v0.position.y, std::round(v0.position.y));
        // One texel per pixel.
        EXPECT_NEAR((v2.position.x - v0.position.x), (v2.uv.x - v0.uv.x) * static_cast<float>(page->Width()),
                    1e-2);
    }
}

TEST_F(TextComponentTest, PreferredSizeMeasuresTheText) {
    SceneObject& o = Element("label");
    Build::Place(o, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {150, 100});
    Text& text = Build::AddText(o, "Hello", 40, TextAnchor::UpperLeft);
    PopulateContext context{0.5f, system};
    EXPECT_NEAR(text.PreferredHeight({1.0f, system}), system->Fonts().Regular().LineHeight(40), 1.0f);
    const float width = text.PreferredWidth(context);
    text.SetText("Hello Hello");
    // The blank between the words makes it more than double. The preferred width also ignores
    // wrapping, although the box is too narrow for both words.
    EXPECT_GT(text.PreferredWidth(context), 2 * width);
    // Wrapped in its 150-unit box, it takes two lines.
    EXPECT_NEAR(text.PreferredHeight({1.0f, system}), 2 * system->Fonts().Regular().LineHeight(40), 2.0f);
}

} // namespace
} // namespace Tolvane::Engine::UI::Testing
