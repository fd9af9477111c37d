/*
 * Holds a shader name and the property values that go with it, in separate maps for colours,
 * floats and texture slots. Setters create a property that is missing and raise m_Version even
 * when the value is unchanged, which tells back-ends to look again. Plain getters report a missing
 * name through ReportMissing and return a fallback, while the TryGet forms just return false.
 * Writing the public fields, such as renderQueue, does not raise the version.
 */
#include "engine/render/Material.h"

#include "engine/platform/Log.h"
#include "engine/render/Texture2D.h"

#include <mutex>
#include <set>

namespace Engine {

Material::Material(std::string shaderName)
{
    // This must come first: the argument is moved away here, and name is then copied from
    // m_Shader.
    SetShader(std::move(shaderName));
    name = m_Shader;
}

void Material::SetShader(std::string shaderName)
{
    m_Shader = std::move(shaderName);
    // try_emplace leaves an existing entry alone, so a _Color set under one shader survives a
    // switch to another.
    auto color = [this](const char* n, Color c) { m_Colors.try_emplace(n, c); };
    auto number = [this](const char* n, float v) { m_Floats.try_emplace(n, v); };
    // This branch adds neither _Color nor _MainTex, so color() on a fresh skybox material logs and
    // returns magenta.
    if (m_Shader == "Skybox") {
        color("SkyColor", {0.0f, 1.0f, 1.0f, 1.0f});
        color("SkyHorizonColor", {1.0f, 1.0f, 1.0f, 1.0f});
        color("CloudColor", {1.0f, 1.0f, 1.0f, 1.0f});
        number("CloudTransparency", 1.0f);
        number("CloudThickness", 0.55f);
        number("StarTransparency", 0.0f);
        number("StarDensity", 0.0f);
    } else {
        color("_Color", Color::white());
        // The slot starts with no texture, offset 0 and scale 1, so mainTexture() gives null
        // without a log line.
        m_Textures.try_emplace("_MainTex");
        if (m_Shader == "Standard") number("_Glossiness", 0.0f);
        // Unlike the properties, the queue is overwritten, so a custom value has to be set after
        // the shader.
        if (m_Shader == "Particles" || m_Shader == "UI") renderQueue = TransparentQueue;
    }
    ++m_Version;
}

bool Material::HasProperty(std::string_view n) const
{
    // A texture slot counts as present even while its texture is null.
    return m_Colors.find(n) != m_Colors.end() || m_Floats.find(n) != m_Floats.end() ||
           m_Textures.find(n) != m_Textures.end();
}

// The set of reported keys is shared by all materials and guarded by the mutex. The key is
// material name plus property name, so two materials of the same name log a given missing property
// once between them.
void Material::ReportMissing(std::string_view kind, std::string_view n) const
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::string key = name + "|" + std::string(n);
    std::lock_guard lock(mutex);
    if (reported.insert(key).second) {
        Log::Errorf("Material '{}' ({}) has no {} property '{}'", name, m_Shader, kind, n);
    }
}

void Material::SetColor(std::string_view n, const Color& value)
{
    // The maps compare with std::less<>, so the lookup works on the string_view directly and a
    // std::string is built only for a new entry.
    auto it = m_Colors.find(n);
    if (it == m_Colors.end()) m_Colors.emplace(std::string(n), value);
    else it->second = value;
    ++m_Version;
}

Color Material::GetColor(std::string_view n) const
{
    auto it = m_Colors.find(n);
    if (it != m_Colors.end()) return it->second;
    ReportMissing("colour", n);
    return Color::magenta();
}

bool Material::TryGetColor(std::string_view n, Color& out) const
{
    auto it = m_Colors.find(n);
    // On a miss, out keeps the caller's value, which can therefore serve as the default.
    if (it == m_Colors.end()) return false;
    out = it->second;
    return true;
}

void Material::SetFloat(std::string_view n, float value)
{
    auto it = m_Floats.find(n);
    if (it == m_Floats.end()) m_Floats.emplace(std::string(n), value);
    else it->second = value;
    ++m_Version;
}

float Material::GetFloat(std::string_view n) const
{
    auto it = m_Floats.find(n);
    if (it != m_Floats.end()) return it->second;
    ReportMissing("float", n);
    return 0.0f;
}

bool Material::TryGetFloat(std::string_view n, float& out) const
{
    auto it = m_Floats.find(n);
    if (it == m_Floats.end()) return false;
    out = it->second;
    return true;
}

void Material::SetTexture(std::string_view n, std::shared_ptr<Texture2D> texture)
{
    auto it = m_Textures.find(n);
    // A new slot gets offset 0 and scale 1. The offset and scale setters create slots the same
    // way, so the three can be called in any order.
    if (it == m_Textures.end()) it = m_Textures.emplace(std::string(n), TextureSlot{}).first;
    it->second.texture = std::move(texture);
    ++m_Version;
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view n) const
{
    auto it = m_Textures.find(n);
    // An existing slot without a texture returns null silently; only an absent slot is reported.
    if (it != m_Textures.end()) return it->second.texture;
    ReportMissing("texture", n);
    return nullptr;
}

void Material::SetTextureOffset(std::string_view n, const Vector2& offset)
{
    auto it = m_Textures.find(n);
    if (it == m_Textures.end()) it = m_Textures.emplace(std::string(n), TextureSlot{}).first;
    it->second.offset = offset;
    ++m_Version;
}

Vector2 Material::GetTextureOffset(std::string_view n) const
{
    auto it = m_Textures.find(n);
    if (it != m_Textures.end()) return it->second.offset;
    ReportMissing("texture", n);
    return Vector2::zero();
}

void Material::SetTextureScale(std::string_view n, const Vector2& scale)
{
    auto it = m_Textures.find(n);
    if (it == m_Textures.end()) it = m_Textures.emplace(std::string(n), TextureSlot{}).first;
    it->second.scale = scale;
    ++m_Version;
}

Vector2 Material::GetTextureScale(std::string_view n) const
{
    auto it = m_Textures.find(n);
    if (it != m_Textures.end()) return it->second.scale;
    ReportMissing("texture", n);
    // The fallback is one, not zero, because a zero scale would collapse the texture to a single
    // point.
    return Vector2::one();
}

} // namespace Engine
