#pragma once

#include "engine/core/ScriptableObject.h"
#include "engine/math/Rect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class Texture2D;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A TrueType family (regular, bold, italic, bold italic) rasterised on demand into one atlas.
// A missing style falls back to the regular face.
class Font : public ScriptableObject {
    QV_ASSET(Font)
public:
    struct Glyph {
        float advance = 0.0f;   // pixels at the raster size
        // Bitmap box relative to the pen on the baseline, y up, in pixels.
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        Rect uv;
        bool visible = false;
    };
    struct Metrics {
        float ascent = 0.0f;    // above the baseline
        float descent = 0.0f;   // below it (negative)
        float lineGap = 0.0f;
    };

    Font();
    Font(const Font& other);
    ~Font() override;

    // Files for the four styles; empty or unreadable ones fall back to the regular face. A font
    // whose regular face cannot be read is returned invalid (it logs once).
    static std::shared_ptr<Font> Load(const std::string& regular, const std::string& bold = {},
                                      const std::string& italic = {}, const std::string& boldItalic = {});
    // DejaVu Sans.
    static const std::shared_ptr<Font>& Default();

    bool valid() const;
    // Null when the font is invalid. The pointer lasts until the atlas is rebuilt.
    const Glyph* GetGlyph(std::uint32_t codepoint, FontStyle style, int pixelSize);
    float Kerning(std::uint32_t a, std::uint32_t b, FontStyle style, int pixelSize) const;
    Metrics GetMetrics(FontStyle style, int pixelSize) const;
    const std::shared_ptr<Texture2D>& atlas() const { return m_Atlas; }
    // Grows when the atlas was cleared to make room.
    std::uint64_t atlasGeneration() const { return m_Generation; }

private:
    struct Face;
    const Face* FaceFor(FontStyle style) const;
    void ResetAtlas();

    std::array<std::shared_ptr<Face>, 4> m_Faces;
    std::shared_ptr<Texture2D> m_Atlas;
    std::unordered_map<std::uint64_t, Glyph> m_Glyphs;
    int m_PenX = 1, m_PenY = 1, m_RowHeight = 0;
    std::uint64_t m_Generation = 0;
};

} // namespace Engine
