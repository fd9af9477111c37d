#pragma once

#include "engine/core/ScriptableObject.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// RGBA, 8 bits per channel; row 0 is the bottom row.
class Texture2D : public ScriptableObject {
    QV_ASSET(Texture2D)
public:
    Texture2D();
    Texture2D(int width, int height, Color32 fill = Color32(255, 255, 255, 255));
    Texture2D(const Texture2D& other);

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // Outside the texture reads clear and writes nothing.
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
    void SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32(c)); }
    const std::vector<Color32>& GetPixels32() const { return m_Pixels; }
    void SetPixels32(std::vector<Color32> pixels);   // must hold width*height entries
    void Resize(int width, int height);
    // Makes edits visible to the back-end.
    void Apply() { ++m_Version; }

    // Copies a rectangle of RenderTexture::active (pixels, from its bottom-left) to (destX,
    // destY) here; parts outside either image are skipped. False without an active texture.
    bool ReadPixels(const Rect& source, int destX, int destY);

    // PNG/JPEG/... bytes through stb_image; false (texture unchanged) on bad data.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    // Null with a log line when the file is missing or not an image.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path);

    static const std::shared_ptr<Texture2D>& whiteTexture();
    // Magenta, for whatever could not be found.
    static const std::shared_ptr<Texture2D>& placeholderTexture();

    std::uint64_t id() const { return m_Id; }
    std::uint64_t version() const { return m_Version; }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<Color32> m_Pixels;
    std::uint64_t m_Id;
    std::uint64_t m_Version = 1;
};

// A rectangle of a texture, in pixels, with a pivot in normalised coordinates.
class Sprite : public ScriptableObject {
    QV_ASSET(Sprite)
public:
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    // Edges kept unstretched by sliced images, in pixels: left, bottom, right, top.
    Vector4 border;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // A resource asset by path, else an image file; missing gives the magenta placeholder and
    // one log line per path.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    static const std::shared_ptr<Sprite>& Placeholder();

    // Texture coordinates of the rect.
    Rect textureRect() const;
};

} // namespace Engine
