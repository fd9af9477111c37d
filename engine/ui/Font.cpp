/*
 * Loads up to four TrueType faces and rasterises glyphs on demand with stb_truetype into an atlas
 * texture held by each font. GetGlyph caches its results by codepoint, style and pixel size, and
 * packs bitmaps left to right in rows. When the atlas is full, ResetAtlas replaces it, empties the
 * cache and raises the generation number, so glyph pointers and texture coordinates obtained
 * before then must not be used with the new atlas. Metrics and kerning are read from the face
 * directly and do not touch the atlas.
 */
#include "engine/ui/Font.h"

#include "engine/platform/Log.h"
#include "engine/render/Texture2D.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

namespace Engine {

namespace {
constexpr int kAtlasSize = 2048;
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";

void ReportOnce(const std::string& what)
{
    static std::mutex mutex;
    static std::set<std::string> seen;
    std::lock_guard lock(mutex);
    // The insert reports whether the text is new, so repeated failures log one line.
    if (seen.insert(what).second) Log::Error(what);
}
} // namespace

// The stb font info points into the byte buffer instead of copying it, so data must stay unchanged
// for as long as info is used.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font::Font() { ResetAtlas(); }

// Takes over the loaded faces but starts with an empty atlas of its own.
Font::Font(const Font& other) : ScriptableObject(other), m_Faces(other.m_Faces) { ResetAtlas(); }

Font::~Font() = default;

void Font::ResetAtlas()
{
    m_Atlas = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, Color32(255, 255, 255, 0));
    m_Atlas->name = name + " atlas";
    m_Glyphs.clear();
    // Starting at 1 leaves an empty texel along the left and bottom edges.
    m_PenX = 1;
    m_PenY = 1;
    m_RowHeight = 0;
    ++m_Generation;
}

// Does not return null: a file that is missing or unreadable leaves its slot empty, and FaceFor
// substitutes another face.
std::shared_ptr<Font> Font::Load(const std::string& regular, const std::string& bold, const std::string& italic,
                                 const std::string& boldItalic)
{
    auto font = std::make_shared<Font>();
    font->name = regular;
    const std::string paths[4] = {regular, bold, italic, boldItalic};
    for (int i = 0; i < 4; ++i) {
        if (paths[i].empty()) continue;
        std::ifstream in(paths[i], std::ios::binary);
        if (!in) {
            ReportOnce("Font file '" + paths[i] + "' could not be opened");
            continue;
        }
        auto face = std::make_shared<Face>();
        face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (face->data.empty() ||
            !stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
            ReportOnce("Font file '" + paths[i] + "' is not a TrueType font");
            continue;
        }
        font->m_Faces[static_cast<std::size_t>(i)] = std::move(face);
    }
    if (!font->m_Faces[0]) ReportOnce("Font '" + regular + "' has no readable regular face; text draws as boxes");
    return font;
}

const std::shared_ptr<Font>& Font::Default()
{
    // Loaded on the first call and kept for the rest of the run.
    static const std::shared_ptr<Font> font = [] {
        const std::string d = kDejaVu;
        auto f = Load(d + "DejaVuSans.ttf", d + "DejaVuSans-Bold.ttf", d + "DejaVuSans-Oblique.ttf",
                      d + "DejaVuSans-BoldOblique.ttf");
        f->name = "DejaVu Sans";
        return f;
    }();
    return font;
}

bool Font::valid() const { return m_Faces[0] != nullptr; }

const Font::Face* Font::FaceFor(FontStyle style) const
{
    const auto i = static_cast<std::size_t>(style);
    if (m_Faces[i]) return m_Faces[i].get();
    // Bold italic tries bold before regular; the other styles fall straight back to regular, which
    // may itself be null.
    if (style == FontStyle::BoldAndItalic && m_Faces[1]) return m_Faces[1].get();
    return m_Faces[0].get();
}

Font::Metrics Font::GetMetrics(FontStyle style, int pixelSize) const
{
    const Face* face = FaceFor(style);
    Metrics m;
    // Without a face the em is split 80 to 20 around the baseline: at 20 pixels, ascent is 16 and
    // descent -4.
    if (!face) {
        m.ascent = static_cast<float>(pixelSize) * 0.8f;
        m.descent = -static_cast<float>(pixelSize) * 0.2f;
        return m;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    // Converts font units to pixels. With 2048 units per em and a size of 16 the scale is 1/128,
    // so an ascent of 1536 becomes 12.
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    m.ascent = static_cast<float>(ascent) * scale;
    m.descent = static_cast<float>(descent) * scale;
    m.lineGap = static_cast<float>(gap) * scale;
    return m;
}

float Font::Kerning(std::uint32_t a, std::uint32_t b, FontStyle style, int pixelSize) const
{
    const Face* face = FaceFor(style);
    if (!face) return 0.0f;
    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(a), static_cast<int>(b))) *
           scale;
}

// Returns null only when no face is available. A call may reset the atlas, so a pointer from an
// earlier call may no longer be valid.
const Font::Glyph* Font::GetGlyph(std::uint32_t codepoint, FontStyle style, int pixelSize)
{
    const Face* face = FaceFor(style);
    if (!face) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The size fills the low 20 bits, the style starts at bit 20 and the codepoint at bit 24. The
    // clamp above keeps the size inside its field.
    const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 24) |
                              (static_cast<std::uint64_t>(style) << 20) | static_cast<std::uint64_t>(pixelSize);
    if (auto it = m_Glyphs.find(key); it != m_Glyphs.end()) return &it->second;

    const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(codepoint), &advance, &lsb);
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetCodepointBitmapBox(&face->info, static_cast<int>(codepoint), scale, scale, &ix0, &iy0, &ix1, &iy1);
    Glyph g;
    g.advance = static_cast<float>(advance) * scale;
    const int w = ix1 - ix0, h = iy1 - iy0;
    // A glyph with an empty box, such as a space, or one too large for the atlas skips drawing but
    // is still cached with its advance.
    if (w > 0 && h > 0 && w < kAtlasSize - 2 && h < kAtlasSize - 2) {
        // At pen 2000, a glyph 50 wide reaches 2051 and moves to a new row, placed above the
        // tallest glyph of the current one.
        if (m_PenX + w + 1 >= kAtlasSize) {
            m_PenX = 1;
            m_PenY += m_RowHeight + 1;
            m_RowHeight = 0;
        }
        if (m_PenY + h + 1 >= kAtlasSize) {
            // Full: start again; texts lay out anew next frame.
            ResetAtlas();
            // The retry cannot recurse again: the size check allows a height of at most 2045,
            // which from pen 1 reaches 2047 and fits.
            return GetGlyph(codepoint, style, pixelSize);
        }
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        stbtt_MakeCodepointBitmap(&face->info, bitmap.data(), w, h, w, scale, scale, static_cast<int>(codepoint));
        // The atlas keeps row 0 at the bottom; the bitmap's row 0 is its top.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned char a = bitmap[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
                m_Atlas->SetPixel32(m_PenX + x, m_PenY + (h - 1 - y), Color32(255, 255, 255, a));
            }
        }
        m_Atlas->Apply();
        const float inv = 1.0f / static_cast<float>(kAtlasSize);
        g.uv = Rect(static_cast<float>(m_PenX) * inv, static_cast<float>(m_PenY) * inv, static_cast<float>(w) * inv,
                    static_cast<float>(h) * inv);
        g.x0 = static_cast<float>(ix0);
        g.x1 = static_cast<float>(ix1);
        // The stb box has y pointing down, so the two edges are negated and swapped: iy0 = -12 and
        // iy1 = 3 become y0 = -3 and y1 = 12.
        g.y0 = static_cast<float>(-iy1);
        g.y1 = static_cast<float>(-iy0);
        g.visible = true;
        // The extra texel keeps neighbouring glyphs from touching.
        m_PenX += w + 1;
        m_RowHeight = std::max(m_RowHeight, h);
    }
    return &m_Glyphs.emplace(key, g).first->second;
}

} // namespace Engine
