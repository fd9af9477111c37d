#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A glyph placed in the text's local space (y up).
struct TextGlyphQuad {
    Rect rect;
    Rect uv;
    Color color;
    bool placeholder = false;   // no font: drawn as a magenta box
};

// Text drawn with a TrueType font, wrapped and aligned in the rectangle, with rich text.
class Text : public Graphic {
    QV_COMPONENT(Text)
public:
    Text() = default;
    Text(const Text& other) = default;

    std::string text;
    std::shared_ptr<Font> font;   // null uses the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool supportRichText = true;

    // Size of the text unwrapped / wrapped to the current width, in local units.
    float preferredWidth() const;
    float preferredHeight() const;

    // Places the glyphs in this rectangle for this many screen pixels per unit.
    void Layout(const Rect& area, float pixelScale, std::vector<TextGlyphQuad>& out, Vector2* size = nullptr) const
    {
        Layout(area, pixelScale, out, size, horizontalOverflow, verticalOverflow);
    }
    // The text without markup.
    std::string PlainText() const;

    void Populate(UiDrawList& list, const UiDrawContext& context) override;

private:
    void Layout(const Rect& area, float pixelScale, std::vector<TextGlyphQuad>& out, Vector2* size,
                HorizontalWrapMode wrapMode, VerticalWrapMode verticalMode) const;

    // The last layout of each use (drawing, preferred width, preferred height), kept with what it
    // was made from: a text is laid out again only when one of those changed.
    struct CachedLayout {
        bool valid = false;
        std::string text;
        std::shared_ptr<Font> font;
        std::uint64_t atlasGeneration = 0;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode wrapMode = HorizontalWrapMode::Wrap;
        VerticalWrapMode verticalMode = VerticalWrapMode::Truncate;
        float lineSpacing = 0.0f;
        bool supportRichText = false;
        Color color;
        Rect area;
        float pixelScale = 0.0f;
        std::vector<TextGlyphQuad> quads;
        Vector2 size;
    };
    enum LayoutUse { ForDrawing, ForWidth, ForHeight, LayoutUses };
    const CachedLayout& LayoutFor(LayoutUse use, const Rect& area, float pixelScale, HorizontalWrapMode wrapMode,
                                  VerticalWrapMode verticalMode) const;
    mutable CachedLayout m_Layouts[LayoutUses];
};

} // namespace Engine
