/*
 * Keeps pixel images in main memory, along with the sprites cut from them. Pixels lie in one
 * row-major array and come from a fill, single writes, the active render texture or an encoded
 * image. The id marks the object and the version its content: Resize and LoadImage raise the
 * version themselves, while SetPixel32, SetPixels32 and ReadPixels leave it alone until Apply. A
 * sprite lookup that fails returns one shared placeholder instead of null.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Resources.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderTexture.h"

#include <stb/stb_image.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

namespace Engine {

namespace {
std::uint64_t NextTextureId()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace

Texture2D::Texture2D() : m_Id(NextTextureId()) {}

Texture2D::Texture2D(int width, int height, Color32 fill) : m_Id(NextTextureId())
{
    // Negative sizes become 0 before the cast to size_t, where they would turn into huge values.
    m_Width = width > 0 ? width : 0;
    m_Height = height > 0 ? height : 0;
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), fill);
}

// A copy has its own pixels and a fresh id, and its version starts again at 1, so the two are told
// apart from the start.
Texture2D::Texture2D(const Texture2D& other)
    : ScriptableObject(other), filterMode(other.filterMode), wrapMode(other.wrapMode), m_Width(other.m_Width),
      m_Height(other.m_Height), m_Pixels(other.m_Pixels), m_Id(NextTextureId())
{
}

Color32 Texture2D::GetPixel32(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return Color32();
    // Rows lie one after another: in a texture 4 wide, x = 2, y = 1 is entry 6.
    return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)];
}

void Texture2D::SetPixel32(int x, int y, Color32 c)
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)] = c;
}

void Texture2D::SetPixels32(std::vector<Color32> pixels)
{
    // A list of another length would break the index arithmetic of the pixel accessors, so the old
    // pixels stay.
    if (pixels.size() != m_Pixels.size()) {
        Log::Errorf("Texture2D '{}': SetPixels32 needs {} pixels, got {}", name, m_Pixels.size(), pixels.size());
        return;
    }
    m_Pixels = std::move(pixels);
}

void Texture2D::Resize(int width, int height)
{
    m_Width = width > 0 ? width : 0;
    m_Height = height > 0 ? height : 0;
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), Color32());
    ++m_Version;
}

bool Texture2D::ReadPixels(const Rect& source, int destX, int destY)
{
    const RenderTexture* rt = RenderTexture::active.get();
    if (!rt) {
        Log::Error("Texture2D.ReadPixels: no active render texture");
        return false;
    }
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    const auto& src = rt->pixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int px = sx + x, py = sy + y;
            // Skipped pixels leave a gap rather than shifting the rest: with sx = -2, the first
            // two target columns keep their old colours.
            if (px < 0 || py < 0 || px >= rt->width() || py >= rt->height()) continue;
            const std::size_t i = static_cast<std::size_t>(py) * static_cast<std::size_t>(rt->width()) + static_cast<std::size_t>(px);
            if (i < src.size()) SetPixel32(destX + x, destY + y, src[i]);
        }
    }
    return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    // stb_image delivers the top row first by default; flipping puts the bottom row at index 0, as
    // this class stores it.
    stbi_set_flip_vertically_on_load(1);
    // The last argument forces four channels whatever the file holds, which the loop below relies
    // on when it steps by 4.
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (data == nullptr) return false;
    m_Width = w;
    m_Height = h;
    m_Pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < m_Pixels.size(); ++i) {
        m_Pixels[i] = Color32(data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]);
    }
    stbi_image_free(data);
    ++m_Version;
    return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Errorf("Texture '{}' could not be opened", path);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tex = std::make_shared<Texture2D>();
    if (!tex->LoadImage(bytes)) {
        Log::Errorf("Texture '{}' is not a readable image", path);
        return nullptr;
    }
    tex->name = path;
    return tex;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture()
{
    // Built on the first call and then shared by every caller, so an edit to it shows everywhere.
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(4, 4, Color32(255, 255, 255, 255));
        t->name = "white";
        return t;
    }();
    return white;
}

const std::shared_ptr<Texture2D>& Texture2D::placeholderTexture()
{
    static const std::shared_ptr<Texture2D> magenta = [] {
        auto t = std::make_shared<Texture2D>(4, 4, Color32(255, 0, 255, 255));
        t->name = "missing";
        t->filterMode = FilterMode::Point;
        return t;
    }();
    return magenta;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit)
{
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    if (s->texture) s->name = s->texture->name;
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path)
{
    if (Resources::Exists(path)) {
        // A sprite asset comes first; a plain texture asset is wrapped as a sprite covering the
        // whole image.
        if (auto asset = Resources::Load<Sprite>(path)) return asset;
        if (auto tex = Resources::Load<Texture2D>(path)) {
            return Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())));
        }
    }
    // Probing first keeps LoadFromFile from adding its own log line for a missing file. Each
    // successful file load builds a new texture and sprite.
    std::ifstream probe(path, std::ios::binary);
    if (probe) {
        probe.close();
        if (auto tex = Texture2D::LoadFromFile(path)) {
            return Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())));
        }
    }
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // insert reports true only the first time a path is added; the lock guards the set between
    // threads.
    if (reported.insert(path).second) Log::Errorf("Sprite '{}' not found; drawing a placeholder", path);
    return Placeholder();
}

const std::shared_ptr<Sprite>& Sprite::Placeholder()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        auto s = Create(Texture2D::placeholderTexture(), Rect(0, 0, 4, 4));
        s->name = "missing";
        return s;
    }();
    return sprite;
}

Rect Sprite::textureRect() const
{
    // Without a usable texture the full 0 to 1 range is returned, which also avoids dividing by
    // zero.
    if (!texture || texture->width() == 0 || texture->height() == 0) return Rect(0, 0, 1, 1);
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // On a texture 128 pixels wide, x = 32 and width = 64 become 0.25 and 0.5.
    return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

} // namespace Engine
