#pragma once

#include "engine/core/ScriptableObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Texture2D;

// Shaders the back-ends know: "Standard" (lit), "Unlit", "Skybox", "Particles", "UI". The
// surface colour is "_Color" times "_MainColor" (when set) times the main texture.
// A material holds named colour, float, texture and texture-offset/scale properties. Reading a
// property the material does not have gives magenta (colours) or 0 and logs once, so a
// forgotten property shows on screen instead of passing silently.
class Material : public ScriptableObject {
    QV_ASSET(Material)
public:
    static constexpr int GeometryQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    explicit Material(std::string shaderName = "Standard");
    // A copy with its own properties (used for per-renderer instances).
    Material(const Material& other) = default;

    const std::string& shader() const { return m_Shader; }
    // Adds the new shader's default properties that are missing; keeps the others.
    void SetShader(std::string shaderName);
    // Opaque materials draw before transparent ones (queue >= TransparentQueue, alpha blended).
    int renderQueue = GeometryQueue;
    bool enableInstancing = true;

    bool HasProperty(std::string_view name) const;

    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view name) const;

    // The main colour "_Color" and main texture "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& v) { SetTextureOffset("_MainTex", v); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& v) { SetTextureScale("_MainTex", v); }

    // Lookups that do not log: for back-ends that fall back on their own.
    bool TryGetColor(std::string_view name, Color& out) const;
    bool TryGetFloat(std::string_view name, float& out) const;

    // Grows with every property change; back-ends use it to notice edits.
    std::uint64_t version() const { return m_Version; }

private:
    struct TextureSlot {
        std::shared_ptr<Texture2D> texture;
        Vector2 offset{0.0f, 0.0f};
        Vector2 scale{1.0f, 1.0f};
    };
    void ReportMissing(std::string_view kind, std::string_view name) const;

    std::string m_Shader;
    std::map<std::string, Color, std::less<>> m_Colors;
    std::map<std::string, float, std::less<>> m_Floats;
    std::map<std::string, TextureSlot, std::less<>> m_Textures;
    std::uint64_t m_Version = 1;
};

} // namespace Engine
