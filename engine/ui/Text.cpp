/*
 * Turns a string into placed glyph quads and draws them. Layout decodes the text into styled
 * characters, breaks them into lines, measures the lines, then aligns them and emits quads in
 * local units with y up. LayoutFor caches one result per use, so drawing and the two
 * preferred-size queries do not evict each other. Populate takes the cached quads, transforms them
 * to the screen and adds them to the draw list. Glyphs are rasterised at screen pixel size, so
 * font measurements are divided by pixelScale to get back to local units.
 */
#include "engine/ui/Text.h"

#include "engine/render/RenderFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Malformed sequences decode to U+FFFD one byte at a time.
std::vector<std::uint32_t> DecodeUtf8(std::string_view s)
{
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a stray continuation
        // byte or an invalid lead. A sequence cut off by the end of the string is rejected below
        // as well, which keeps the inner loop within bounds.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            // Each continuation byte adds six bits. For E2 82 AC the lead gives 0x2, then 0x82,
            // then 0x20AC, the euro sign.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips the lead byte only, so the byte that broke the sequence is decoded in its own
            // right: C3 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

struct Item {
    std::uint32_t cp;
    FontStyle style;
    Color color;
    // False means the run named no colour; the white stored in color is then a filler and the
    // text's own colour is used.
    bool hasColor;
    int size;
};

// Markup can add bold or italic to the base style but not remove it: an italic run in a Bold text
// becomes BoldAndItalic.
FontStyle Combine(FontStyle base, bool bold, bool italic)
{
    const bool b = bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    const bool i = italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    return b && i ? FontStyle::BoldAndItalic : b ? FontStyle::Bold : i ? FontStyle::Italic : FontStyle::Normal;
}

} // namespace

std::string Text::PlainText() const
{
    if (!supportRichText) return text;
    std::string out;
    for (const auto& r : ParseRichText(text)) out += r.text;
    return out;
}

void Text::Layout(const Rect& area, float pixelScale, std::vector<TextGlyphQuad>& out, Vector2* size,
                  HorizontalWrapMode wrapMode, VerticalWrapMode verticalMode) const
{
    out.clear();
    Font* f = font ? font.get() : Font::Default().get();
    const bool hasFont = f && f->valid();
    // Keeps the divisions by pixelScale below finite when the scale is zero or negative.
    pixelScale = std::max(pixelScale, 1e-3f);

    std::vector<Item> items;
    auto addRun = [&](const std::string& s, bool bold, bool italic, const std::optional<Color>& c, std::optional<int> sz) {
        for (std::uint32_t cp : DecodeUtf8(s)) {
            items.push_back({cp, Combine(fontStyle, bold, italic), c.value_or(Color::white()), c.has_value(), sz.value_or(fontSize)});
        }
    };
    if (supportRichText) {
        for (const auto& r : ParseRichText(text)) addRun(r.text, r.bold, r.italic, r.color, r.size);
    } else {
        addRun(text, false, false, std::nullopt, std::nullopt);
    }

    struct Placed {
        // Index into items, which must not change once placing has begun.
        std::size_t item;
        float x;
        const Font::Glyph* glyph;
        int raster;
    };
    struct Line {
        std::vector<Placed> glyphs;
        float width = 0.0f;
        float ascent = 0.0f;
        float height = 0.0f;
    };
    // Starting with one line means an empty text still measures one line high, and a trailing
    // newline adds another.
    std::vector<Line> lines(1);
    // A rectangle without width turns wrapping off rather than putting each character on its own
    // line.
    const bool wrap = wrapMode == HorizontalWrapMode::Wrap && area.width > 0.0f;

    // Size 14 at scale 1.5 is rasterised at 21 pixels, and its advance is divided by 1.5 again.
    // The minimum of 1 keeps tiny text at a usable raster size.
    auto rasterOf = [&](int sz) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(sz) * pixelScale))); };
    auto advanceOf = [&](const Item& it, const Font::Glyph*& g, int& raster) {
        raster = rasterOf(it.size);
        g = hasFont ? f->GetGlyph(it.cp, it.style, raster) : nullptr;
        if (g) return g->advance / pixelScale;
        // Without a glyph the width is estimated from the font size: at size 20 a space takes 6
        // units and another character 12.
        return it.cp == ' ' ? static_cast<float>(it.size) * 0.3f : static_cast<float>(it.size) * 0.6f;
    };

    float penX = 0.0f;
    std::size_t lastSpace = SIZE_MAX;   // index into the current line's glyphs
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.cp == '\n') {
            lines.emplace_back();
            penX = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (it.cp == '\r') continue;
        const Font::Glyph* g = nullptr;
        int raster = 0;
        float adv = advanceOf(it, g, raster);
        Line* line = &lines.back();
        if (hasFont && !line->glyphs.empty()) {
            const Item& prev = items[line->glyphs.back().item];
            // Kerning applies only between neighbours of equal style and size, as the pair is
            // looked up in a single style and raster size.
            if (prev.style == it.style && prev.size == it.size) penX += f->Kerning(prev.cp, it.cp, it.style, raster) / pixelScale;
        }
        // A space never starts a new line; it may hang over the edge. Requiring a glyph on the
        // line lets a character wider than the area stay where it is instead of producing empty
        // lines.
        if (wrap && it.cp != ' ' && penX + adv > area.width + 0.01f && !line->glyphs.empty()) {
            Line next;
            // With advances of 10 and a width of 40, "ab cd" overflows at 'd': 'c' stands at 30,
            // so shift is 30, 'c' moves to 0 and 'd' follows at 10. Without a space on the line,
            // the break comes right before the current character.
            if (lastSpace != SIZE_MAX) {
                // Move the word after the last space to a new line; the space itself goes.
                const float shift = lastSpace + 1 < line->glyphs.size() ? line->glyphs[lastSpace + 1].x : penX;
                for (std::size_t k = lastSpace + 1; k < line->glyphs.size(); ++k) {
                    Placed p = line->glyphs[k];
                    p.x -= shift;
                    next.glyphs.push_back(p);
                }
                line->glyphs.resize(lastSpace);
                penX -= shift;
            } else {
                penX = 0.0f;
            }
            lines.push_back(std::move(next));
            // The push may have reallocated lines, so the old pointer must not be used any more.
            line = &lines.back();
            lastSpace = SIZE_MAX;
        }
        // Taken before the push, so it is the index the space itself is about to get.
        if (it.cp == ' ') lastSpace = line->glyphs.size();
        line->glyphs.push_back({i, penX, g, raster});
        penX += adv;
    }

    // Line widths and heights; metrics of the largest size on the line.
    float blockHeight = 0.0f, blockWidth = 0.0f;
    for (Line& line : lines) {
        // Starting from the text's own size means smaller runs do not shrink a line; only larger
        // ones make it taller.
        int maxSize = fontSize;
        FontStyle st = fontStyle;
        for (const Placed& p : line.glyphs) {
            if (items[p.item].size > maxSize) { maxSize = items[p.item].size; st = items[p.item].style; }
        }
        const Font::Metrics m = hasFont ? f->GetMetrics(st, rasterOf(maxSize)) : Font::Metrics{static_cast<float>(maxSize) * 0.8f * pixelScale, -static_cast<float>(maxSize) * 0.2f * pixelScale, 0.0f};
        line.ascent = m.ascent / pixelScale;
        line.height = (m.ascent - m.descent + m.lineGap) / pixelScale * lineSpacing;
        float w = 0.0f;
        for (const Placed& p : line.glyphs) {
            // Leaving out spaces keeps a trailing one from shifting centred or right-aligned
            // lines.
            if (items[p.item].cp == ' ') continue;
            const Font::Glyph* dummy = nullptr;
            int r = 0;
            w = std::max(w, p.x + advanceOf(items[p.item], dummy, r));
        }
        line.width = w;
        blockWidth = std::max(blockWidth, w);
    }
    // Truncate keeps only the lines that fit whole.
    std::size_t shown = lines.size();
    if (verticalMode == VerticalWrapMode::Truncate && area.height > 0.0f) {
        float h = 0.0f;
        shown = 0;
        for (const Line& line : lines) {
            // Lines of height 16 in an area of 40 give 16, 32 and 48, so two are shown. The half
            // unit absorbs rounding; if even the first line is too tall, nothing is shown.
            if (h + line.height > area.height + 0.5f) break;
            h += line.height;
            ++shown;
        }
    }
    for (std::size_t i = 0; i < shown; ++i) blockHeight += lines[i].height;
    // The reported height covers all lines, including truncated ones, while blockHeight covers the
    // shown lines and serves vertical alignment.
    if (size) *size = {blockWidth, [&] { float h = 0; for (const Line& l : lines) h += l.height; return h; }()};

    // Relies on the declaration order of TextAnchor, three columns per row: LowerCenter is 7,
    // giving column 1 and row 2.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float top = area.yMax();
    if (row == 1) top = area.yMax() - (area.height - blockHeight) * 0.5f;
    if (row == 2) top = area.yMin() + blockHeight;

    const Color base = color;
    for (std::size_t li = 0; li < shown; ++li) {
        const Line& line = lines[li];
        float left = area.xMin();
        if (column == 1) left = area.xMin() + (area.width - line.width) * 0.5f;
        if (column == 2) left = area.xMax() - line.width;
        const float baseline = top - line.ascent;
        for (const Placed& p : line.glyphs) {
            const Item& it = items[p.item];
            // A markup colour replaces the text's colour, but its alpha is scaled by the text's
            // alpha, so fading the text fades coloured runs too.
            const Color c = it.hasColor ? Color(it.color.r, it.color.g, it.color.b, it.color.a * base.a) : base;
            if (p.glyph) {
                if (!p.glyph->visible) continue;
                TextGlyphQuad q;
                q.rect = Rect::MinMaxRect(left + p.x + p.glyph->x0 / pixelScale, baseline + p.glyph->y0 / pixelScale,
                                          left + p.x + p.glyph->x1 / pixelScale, baseline + p.glyph->y1 / pixelScale);
                q.uv = p.glyph->uv;
                q.color = c;
                out.push_back(q);
            } else if (!hasFont && it.cp != ' ') {
                const float s = static_cast<float>(it.size);
                TextGlyphQuad q;
                q.rect = Rect(left + p.x + s * 0.05f, baseline, s * 0.5f, s * 0.7f);
                q.uv = Rect(0, 0, 1, 1);
                q.color = Color::magenta();
                q.placeholder = true;
                out.push_back(q);
            }
        }
        top -= line.height;
    }
}

const Text::CachedLayout& Text::LayoutFor(LayoutUse use, const Rect& area, float pixelScale,
                                          HorizontalWrapMode wrapMode, VerticalWrapMode verticalMode) const
{
    CachedLayout& c = m_Layouts[use];
    const std::shared_ptr<Font>& f = font ? font : Font::Default();
    // Read before Layout, whose glyph requests can change the generation; the comparison at the
    // end detects that.
    const std::uint64_t generation = f ? f->atlasGeneration() : 0;
    const bool same = c.valid && c.text == text && c.font == f && c.atlasGeneration == generation
        && c.fontSize == fontSize && c.fontStyle == fontStyle && c.alignment == alignment && c.wrapMode == wrapMode
        && c.verticalMode == verticalMode && c.lineSpacing == lineSpacing && c.supportRichText == supportRichText
        && c.color.r == color.r && c.color.g == color.g && c.color.b == color.b && c.color.a == color.a
        && c.area.x == area.x && c.area.y == area.y && c.area.width == area.width && c.area.height == area.height
        && c.pixelScale == pixelScale;
    if (same) return c;
    Layout(area, pixelScale, c.quads, &c.size, wrapMode, verticalMode);
    c.text = text;
    c.font = f;
    c.fontSize = fontSize;
    c.fontStyle = fontStyle;
    c.alignment = alignment;
    c.wrapMode = wrapMode;
    c.verticalMode = verticalMode;
    c.lineSpacing = lineSpacing;
    c.supportRichText = supportRichText;
    c.color = color;
    c.area = area;
    c.pixelScale = pixelScale;
    // Glyphs placed before the atlas was cleared to make room point at old places: lay out
    // again next time.
    c.atlasGeneration = generation;
    c.valid = !f || f->atlasGeneration() == generation;
    return c;
}

float Text::preferredWidth() const
{
    // The empty rectangle does no harm: both modes are Overflow, so the area affects only quad
    // positions, not the size.
    return LayoutFor(ForWidth, Rect(0, 0, 0, 0), 1.0f, HorizontalWrapMode::Overflow, VerticalWrapMode::Overflow).size.x;
}

float Text::preferredHeight() const
{
    const RectTransform* rt = rectTransform();
    return LayoutFor(ForHeight, Rect(0, 0, rt ? rt->rect().width : 0.0f, 0), 1.0f, horizontalOverflow,
                     VerticalWrapMode::Overflow)
        .size.y;
}

void Text::Populate(UiDrawList& list, const UiDrawContext& ctx)
{
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Font* f = font ? font.get() : Font::Default().get();
    const std::vector<TextGlyphQuad>& quads =
        LayoutFor(ForDrawing, rt->rect(), ctx.pixelScale, horizontalOverflow, verticalOverflow).quads;
    const Texture2D* atlas = f && f->valid() ? f->atlas().get() : nullptr;
    const Color tintColor = this->tint();
    for (const TextGlyphQuad& q : quads) {
        Color c = q.color * tintColor;
        c.a *= ctx.alpha;
        const Color32 c32(c);
        // Tested after conversion to Color32, so an alpha that rounds down to zero is dropped too.
        if (c32.a == 0) continue;
        const Vector2 pts[4] = {{q.rect.xMin(), q.rect.yMin()}, {q.rect.xMin(), q.rect.yMax()},
                                {q.rect.xMax(), q.rect.yMax()}, {q.rect.xMax(), q.rect.yMin()}};
        Vector2 screen[4];
        for (int i = 0; i < 4; ++i) {
            const Vector3 s = ctx.localToScreen.MultiplyPoint3x4({pts[i].x, pts[i].y, 0.0f});
            screen[i] = {s.x, s.y};
        }
        // Whole-pixel placement keeps glyphs crisp.
        const Vector2 snap{std::round(screen[0].x) - screen[0].x, std::round(screen[0].y) - screen[0].y};
        for (Vector2& p : screen) p += snap;
        const Vector2 uvs[4] = {{q.uv.xMin(), q.uv.yMin()}, {q.uv.xMin(), q.uv.yMax()},
                                {q.uv.xMax(), q.uv.yMax()}, {q.uv.xMax(), q.uv.yMin()}};
        list.AddQuad(q.placeholder ? Texture2D::placeholderTexture().get() : atlas, screen, uvs, c32);
    }
}

} // namespace Engine
