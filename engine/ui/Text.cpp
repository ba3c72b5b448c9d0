/*
 * Turns label text into textured quads and measures the room it wants. Setters raise a revision
 * when a value really changes; drawing and measuring share one layout step, which lays out again
 * only if the revision, scale or box differs from the slot's cached key. Per-character colours
 * stay outside that cache and are applied while the quads are built.
 */
#include "engine/ui/Text.h"

#include "engine/core/Scene.h"
#include "engine/ui/UISystem.h"

#include <stdexcept>

namespace Tolvane::Engine::UI {

void Text::SetText(std::string text) {
    if (text == m_text) {
        return;
    }
    m_text = std::move(text);
    // The indices count characters of the old text, so they would colour the wrong letters of the
    // new one.
    m_charColors.clear();
    Touch();
}

void Text::SetFontSize(float size) {
    if (size != m_settings.fontSize) {
        m_settings.fontSize = size;
        Touch();
    }
}

void Text::SetFontStyle(FontStyle style) {
    if (style != m_settings.style) {
        m_settings.style = style;
        Touch();
    }
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment != m_settings.alignment) {
        m_settings.alignment = alignment;
        Touch();
    }
}

void Text::SetWrap(bool wrap) {
    if (wrap != m_settings.wrap) {
        m_settings.wrap = wrap;
        Touch();
    }
}

void Text::SetLineSpacing(float spacing) {
    if (spacing != m_settings.lineSpacing) {
        m_settings.lineSpacing = spacing;
        Touch();
    }
}

void Text::SetRichText(bool value) {
    if (value != m_richText) {
        m_richText = value;
        Touch();
    }
}

void Text::SetCharacterColor(int index, const Engine::Color& color) {
    for (auto& entry : m_charColors) {
        if (entry.first == index) {
            entry.second = color;
            return;
        }
    }
    // No new revision is needed: Populate reads these colours after layout, so the cached glyphs
    // stay valid.
    m_charColors.emplace_back(index, color);
}

UISystem* Text::SystemOf(const PopulateContext& context) const {
    if (context.system != nullptr) {
        return context.system;
    }
    return GetScene().TryService<UISystem>();
}

const TextLayoutResult& Text::Layout(const PopulateContext& context, Vector2 boxPixels, int slot) {
    UISystem* system = SystemOf(context);
    if (system == nullptr) {
        throw std::logic_error("Text: no UISystem in the scene");
    }
    // One parse serves all three slots. The two revisions start at 0 and 1, so the first call
    // parses.
    if (m_parsedRevision != m_revision) {
        m_chars = ParseRichText(m_text, m_richText);
        m_parsedRevision = m_revision;
    }
    const CacheKey key{m_revision, context.pixelsPerUnit, boxPixels};
    CacheKey& cachedKey = m_keys[slot];
    TextLayoutResult& cached = m_layouts[slot];
    if (!(cachedKey == key)) {
        TextSettings settings = m_settings;
        // A measuring slot without a width has nothing to wrap against, so wrapping is turned off
        // in this copy; the label's own setting is untouched.
        if (slot != 0 && boxPixels.x <= 0.0f) {
            settings.wrap = false;
        }
        cached =
            LayoutText(m_chars, settings, system->Fonts(), system->Atlas(), context.pixelsPerUnit, boxPixels);
        cachedKey = key;
        ++m_layoutCount;
    }
    return cached;
}

void Text::ForceMeshUpdate(const PopulateContext& context) {
    const Vector2 size = Rect().GetRect().Size();
    const TextLayoutResult& layout = Layout(context, size * context.pixelsPerUnit, 0);
    // Character indices start at 0, so a last glyph with index 4 means 5 visible characters.
    m_visibleCount = layout.glyphs.empty() ? 0 : layout.glyphs.back().charIndex + 1;
}

void Text::Populate(MeshBuffer& mesh, const PopulateContext& context) {
    if (m_text.empty()) {
        return;
    }
    const UI::Rect r = Rect().GetRect();
    const float ppu = context.pixelsPerUnit > 0.0f ? context.pixelsPerUnit : 1.0f;
    const TextLayoutResult& layout = Layout(context, r.Size() * ppu, 0);
    UISystem* system = SystemOf(context);
    const float inv = 1.0f / ppu;
    const Engine::Color base = GetColor();
    int visible = 0;
    for (const LaidOutGlyph& g : layout.glyphs) {
        // A glyph with its own colour still fades with the label: alpha 0.5 under a label at 0.5
        // draws at 0.25. A per-character colour below replaces the result whole, alpha included.
        Engine::Color color =
            g.color ? Engine::Color(g.color->r, g.color->g, g.color->b, g.color->a * base.a) : base;
        for (const auto& [index, override] : m_charColors) {
            if (index == g.charIndex) {
                color = override;
            }
        }
        const Vector2 min = r.Min() + Vector2(g.rect.x, g.rect.y) * inv;
        const Vector2 max = r.Min() + Vector2(g.rect.XMax(), g.rect.YMax()) * inv;
        mesh.AddQuad(system->Atlas().PageTexture(g.page), min, max, g.uv, color);
        visible = g.charIndex + 1;
    }
    m_visibleCount = visible;
    mesh.pixelSnap = true;
    mesh.snapOrigin = r.Min();
}

float Text::PreferredWidth(const PopulateContext& context) {
    const float ppu = context.pixelsPerUnit > 0.0f ? context.pixelsPerUnit : 1.0f;
    return Layout(context, {0.0f, 0.0f}, 1).size.x / ppu;
}

float Text::PreferredHeight(const PopulateContext& context) {
    const float ppu = context.pixelsPerUnit > 0.0f ? context.pixelsPerUnit : 1.0f;
    const float width = Rect().GetRect().width * ppu;
    // Without wrapping, width has no effect on height, so this shares slot 1 with PreferredWidth.
    // With it, 150 units at 2 pixels per unit are laid out 300 pixels wide, in a separate slot so
    // the two measurements don't evict each other.
    if (!m_settings.wrap || width <= 0.0f) {
        return Layout(context, {0.0f, 0.0f}, 1).size.y / ppu;
    }
    return Layout(context, {width, 0.0f}, 2).size.y / ppu;
}

} // namespace Tolvane::Engine::UI
