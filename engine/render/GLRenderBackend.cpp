/*
 * Draws a RenderFrame with OpenGL 3.3. Initialize comes first, with a context current, and builds
 * the programs, noise table and vertex arrays that later calls assume. Render takes each camera
 * through shadow map, opaque surfaces, sky, transparent surfaces and dynamic geometry, then draws
 * the UI and, if the frame is smaller or larger than the window, stretches it. RenderOffscreen
 * runs the same path with targetFbo pointing at its own framebuffer and reads the result back.
 * Meshes and textures are uploaded when first drawn, refreshed when their version changes and
 * dropped after long disuse.
 */
#include "engine/render/GLRenderBackend.h"

#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace Engine {

namespace {

// The lit shaders are built per variant: the switches below are compile-time defines (a
// software rasterizer runs both sides of a uniform branch for every pixel).
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTexST;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec3 vWorld;
out vec4 vLight;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(aModel) * aNormal;
    vColor = aColor;
    vUV = aUV * uTexST.xy + uTexST.zw;
#if SHADOWS
    vLight = uLightViewProj * w;
#else
    vLight = vec4(0.0);
#endif
    gl_Position = uViewProj * w;
}
)";

// FogFactor gives the share of fog, 0 to 1, from uFogParams (density, start, end): linear fog from
// 10 to 50 is 0.5 at distance 30. Shadow averages nine comparisons around the point and treats
// anything outside the map as lit. Its bias grows from 0.0015 facing the sun to 0.0045 edge-on,
// where a surface would otherwise shadow itself. Back faces flip their normal, so both sides of a
// sheet are lit properly. Shadow dims only the sun's term; ambient light stays.
const char* kLitFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec3 vWorld;
in vec4 vLight;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform vec3 uCamPos;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform int uOpaque;
out vec4 outColor;
float FogFactor(float d) {
#if FOG_MODE == 1
    return 1.0 - clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    return 1.0 - clamp(exp(-uFogParams.x * d), 0.0, 1.0);
#else
    float e = uFogParams.x * d;
    return 1.0 - clamp(exp(-e * e), 0.0, 1.0);
#endif
}
#if SHADOWS
float Shadow(vec3 n) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - abs(dot(n, -uSunDir)));
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - bias));
    return mix(1.0, sum / 9.0, uShadowStrength);
}
#endif
void main() {
#if TEXTURED
    vec4 base = texture(uTex, vUV) * uColor * vColor;
#else
    vec4 base = uColor * vColor;
#endif
    vec3 rgb = base.rgb;
#if LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -uSunDir), 0.0);
#if SHADOWS
    ndl *= Shadow(n);
#endif
    rgb = base.rgb * (uAmbient + uSunColor * ndl);
#endif
#if FOG_MODE != 0
    rgb = mix(rgb, uFogColor, FogFactor(length(vWorld - uCamPos)));
#endif
    // Opaque surfaces cover what is behind them in the target's alpha as well.
    outColor = vec4(rgb, uOpaque == 1 ? 1.0 : base.a);
}
)";

// The shadow pass needs only the depth that rasterization writes, so there is no colour output.
const char* kDepthFragment = R"(
void main() {}
)";

// One triangle over the whole view, at the far plane.
const char* kSkyVertex = R"(
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The clouds' value noise hashes the integer lattice around each pixel. The sine hash is
// costly on a software rasterizer, so its values are worked out once, by this same function,
// into a table the sky reads back exactly: texel (x, y) holds the hashes of lattice corners
// (x, y), (x + 1, y), (x, y + 1) and (x + 1, y + 1), less kLatticeHalf.
const char* kSkyHash = R"(
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
)";

// Each fragment fills one texel. The floor of gl_FragCoord is the texel index, and taking off the
// half size gives the lattice corner: texel (0, 0) holds the hashes that start at (-64, -64). With
// four corners in one texel, Noise needs a single fetch per octave.
const char* kLatticeFragment = R"(
out vec4 outColor;
void main() {
    vec2 i = floor(gl_FragCoord.xy) - float(LATTICE_HALF);
    outColor = vec4(Hash(i), Hash(i + vec2(1, 0)), Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)));
}
)";

// The cloud plane's coordinates stay within 10 of the origin (the view's height over the
// horizon is at least 0.15 in the divisor), 43 at the finest octave: the table holds them.
constexpr int kLatticeHalf = 64;

// Each pixel is turned into a view direction, and its height picks the colour between horizon and
// sky. Below the horizon the colour darkens, reaching 55% at a height of -0.25. Clouds add three
// octaves weighted 0.5, 0.3 and 0.2, and fade out towards the horizon. A star lights the cells
// whose hash is in the top 2% times density, so density 0.5 lights about 1% of them. The sun's
// edge fades between roughly 2.6 and 1.6 degrees from its centre.
const char* kSkyFragment = R"(
uniform vec4 uView;   // the view's origin and size in the target, pixels
uniform mat4 uInvViewProj;
uniform vec4 uSkyColor;
uniform vec4 uHorizonColor;
uniform vec4 uCloudColor;
uniform float uCloudTransparency;
uniform float uCloudThickness;
uniform float uStarTransparency;
uniform float uStarDensity;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform sampler2D uLattice;
out vec4 outColor;
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    vec4 h = texelFetch(uLattice, ivec2(i) + LATTICE_HALF, 0);
    return mix(mix(h.x, h.y, u.x), mix(h.z, h.w, u.x), u.y);
}
void main() {
    // From the pixel's own place, so the view drawn into the still sky's texture and the view
    // drawn on the screen work out the very same values.
    vec2 ndc = (gl_FragCoord.xy - uView.xy) / uView.zw * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    float up = dir.y;
    vec3 sky = mix(uHorizonColor.rgb, uSkyColor.rgb, pow(clamp(up, 0.0, 1.0), 0.45));
    if (up < 0.0) sky = mix(uHorizonColor.rgb, uHorizonColor.rgb * 0.55, clamp(-up * 4.0, 0.0, 1.0));
    if (up > 0.0) {
#if CLOUDS
        vec2 uv = dir.xz / (up + 0.15) * 1.5;
        float n = Noise(uv) * 0.5 + Noise(uv * 2.1) * 0.3 + Noise(uv * 4.3) * 0.2;
        float cover = smoothstep(1.0 - uCloudThickness, 1.0 - uCloudThickness + 0.25, n);
        sky = mix(sky, uCloudColor.rgb, cover * clamp(uCloudTransparency, 0.0, 1.0) * smoothstep(0.0, 0.15, up));
#endif
#if STARS
        vec2 cell = floor(dir.xz / (up + 0.05) * 120.0);
        float star = step(1.0 - clamp(uStarDensity, 0.0, 1.0) * 0.02, Hash(cell));
        sky += vec3(star * clamp(uStarTransparency, 0.0, 1.0));
#endif
    }
    float sun = smoothstep(0.9990, 0.9996, dot(dir, -uSunDir));
    sky = mix(sky, max(uSunColor, sky), sun);
    outColor = vec4(sky, 1.0);
}
)";

// A still sky is drawn once into a texture of the view's size and copied from there while
// nothing it depends on changes: the copy costs a fraction of working the sky out per pixel.
const char* kSkyCopyFragment = R"(
uniform sampler2D uSky;
uniform ivec2 uOrigin;
out vec4 outColor;
void main() { outColor = texelFetch(uSky, ivec2(gl_FragCoord.xy) - uOrigin, 0); }
)";

// Positions are pixels and y is not flipped, so the origin is the bottom-left corner. On a screen
// 800 wide, x 400 becomes 0, the middle of clip space.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Both variants take the same vertex inputs, so a batch can change program without touching the
// vertex array.
const char* kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() {
#if TEXTURED
    outColor = texture(uTex, vUV) * vColor;
#else
    // Plain panels would sample white: most of the UI's pixels.
    outColor = vColor;
#endif
}
)";

// `header` goes before the source: the version line and defines of a variant, or nothing.
GLuint Compile(GLenum type, const char* header, const char* source, std::string& error)
{
    // GL joins the two strings in order, which puts the header's version line first, as GLSL
    // demands. Null lengths mean that both strings end at their terminator.
    GLuint s = glCreateShader(type);
    const char* parts[] = {header, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so a driver that writes no log still leaves a valid empty string. Longer
        // logs are cut to fit.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns a program the caller must delete, or 0 with the reason in `error`. The same header goes
// before both stages, so their defines agree.
GLuint Link(const char* vs, const char* fs, std::string& error, const char* header = "")
{
    GLuint v = Compile(GL_VERTEX_SHADER, header, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, header, fs, error);
    if (!f) {
        // The vertex shader is not attached to a program yet, so nothing else would release it.
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go away with the program. Doing it
    // before the link check covers both outcomes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Twelve floats, 48 bytes, interleaved. Upload derives its attribute offsets from these fields,
// and the order of the attributes there must match locations 0 to 3 of the lit vertex shader.
struct Vertex {
    float pos[3];
    float normal[3];
    float color[4];
    float uv[2];
};

} // namespace

// A GL name of 0 means "not created yet" throughout, which is how the Ensure functions and the
// uploads know to generate objects on first use.
struct GLRenderBackend::Impl {
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        // The mesh version the buffers were filled from; a difference triggers a new upload.
        std::uint64_t version = 0;
        // A value of the frame counter, compared by Collect to find copies that have fallen out of
        // use.
        std::uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        GLuint tex = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };

    // A variant of the lit shader. Camera-wide uniforms are set the first time it is used for
    // a camera (cameraStamp), so materials switching between variants pay no more than that.
    struct LitProgram {
        // Stays 0 when the build failed. The entry is kept all the same, so a broken variant is
        // not compiled again at every draw.
        GLuint id = 0;
        std::unordered_map<std::string, GLint> locs;
        std::uint64_t cameraStamp = 0;
        // -1 equals neither real value, so the first use sends the uniform.
        int opaque = -1;
    };
    // What every lit variant reads for the camera being drawn.
    struct CameraUniforms {
        Matrix4x4 viewProj, lightViewProj;
        // fogParams packs density, start and end in that order, as FogFactor reads them.
        Vector3 sunDir, sun, ambient, fogParams, fogColor, camPos;
        float shadowStrength = 1.0f;
        bool shadows = false;
        int fogMode = 0;   // 0 none, 1 linear, 2 exponential, 3 exponential squared
        // Changes between passes of one camera, so it is tracked apart from the stamp.
        int opaque = 1;
        // Render raises it for each camera before drawing. Programs start at 0, so a new one
        // differs from any real stamp and receives the whole set.
        std::uint64_t stamp = 0;
    };

    bool ready = false;
    GLuint depth = 0, ui = 0, uiPlain = 0;
    GLint uiScreen = -1, uiPlainScreen = -1;
    // Keyed by VariantKey. References to elements of an unordered_map survive rehashing, so
    // currentLit stays valid while more variants are added.
    std::unordered_map<unsigned, LitProgram> litPrograms;
    LitProgram* currentLit = nullptr;   // the lit variant in use, null after another program
    CameraUniforms cameraUniforms;
    // The model matrices of the batch being drawn. Mesh vertex arrays record this buffer's name,
    // so it has to exist before the first Upload.
    GLuint instanceVbo = 0;
    // One set of buffers serves all dynamic geometry and is refilled for each draw.
    GLuint dynamicVao = 0, dynamicVbo = 0, dynamicEbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;
    // A core profile refuses to draw without a vertex array, even when positions come from
    // gl_VertexID alone.
    GLuint emptyVao = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint targetFbo = 0;   // where the frame goes: 0 is the window
    GLuint offscreenFbo = 0, offscreenColor = 0, offscreenDepth = 0;
    int offscreenW = 0, offscreenH = 0;
    // A window drawn at a smaller size: the frame goes here, then is stretched over the window.
    GLuint scaledFbo = 0, scaledColor = 0, scaledDepth = 0;
    int scaledW = 0, scaledH = 0;
    int shadowSize = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    // Counts Render calls, off-screen ones included, and is the clock for lastUsed.
    std::uint64_t frame = 0;
    // Scratch space kept between batches so its capacity is reused.
    std::vector<float> instanceData;

    // The sky, built per variant: clouds and stars each only when they can show.
    struct SkyProgram {
        // 0 after a failed build, kept as a record in the same way as for the lit variants.
        GLuint id = 0;
        std::unordered_map<std::string, GLint> locs;
    };
    std::unordered_map<unsigned, SkyProgram> skyPrograms;
    GLuint latticeTex = 0;
    GLuint skyCopy = 0;
    GLint skyCopyOrigin = -1;

    // Everything a sky picture depends on; all four-byte fields, so it compares as bytes.
    struct SkyKey {
        // Built without the camera's translation, so moving without turning leaves the key
        // unchanged and the picture usable.
        float invViewProj[16];
        float colours[12];
        float values[4];
        float sunDir[3];
        float sunColour[3];
        GLint width, height;
        GLuint program;
    };
    // One per camera of the window's frame. The picture is made on the second frame a key is
    // seen, so a sky that changes every frame (a turning view) is not drawn twice.
    struct SkyCache {
        GLuint fbo = 0, tex = 0;
        int w = 0, h = 0;
        SkyKey key{};
        // With haveKey alone, the key has been seen once and nothing is drawn yet. `valid` means
        // the texture holds the picture for that key.
        bool haveKey = false;
        bool valid = false;
    };
    std::vector<SkyCache> skyCaches;

    // The cache's texture at the view's size; false when the driver cannot draw into it.
    bool EnsureSkyCache(SkyCache& c, int w, int h)
    {
        // The size is the only condition for reuse; what the picture shows is tracked by the key.
        if (c.fbo && c.w == w && c.h == h) return true;
        if (!c.fbo) {
            glGenFramebuffers(1, &c.fbo);
            glGenTextures(1, &c.tex);
        }
        c.w = w;
        c.h = h;
        glBindTexture(GL_TEXTURE_2D, c.tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has one level and GL's default minifying filter expects mipmaps, so without
        // this it would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.tex, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // This runs in the middle of a camera's drawing, so the frame's own target has to be bound
        // again.
        glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
        // A view is at least one pixel wide, so size 0 never matches and the next call tries
        // again.
        if (!complete) c.w = c.h = 0;
        return complete;
    }

    static std::string SkyHeader(bool clouds, bool stars)
    {
        // The hash goes into the header so that the table's shader and the stars use one
        // definition. Clouds without stars give CLOUDS 1, STARS 0 and LATTICE_HALF 64, followed by
        // the function.
        return "#version 330 core\n#define CLOUDS " + std::to_string(clouds ? 1 : 0) + "\n#define STARS " +
               std::to_string(stars ? 1 : 0) + "\n#define LATTICE_HALF " + std::to_string(kLatticeHalf) + "\n" + kSkyHash;
    }

    SkyProgram* SkyVariant(bool clouds, bool stars, std::string& error)
    {
        // Clouds are bit 0 and stars bit 1, so there are four possible variants.
        const unsigned key = (clouds ? 1u : 0u) | (stars ? 2u : 0u);
        auto it = skyPrograms.find(key);
        if (it == skyPrograms.end()) {
            SkyProgram p;
            p.id = Link(kSkyVertex, kSkyFragment, error, SkyHeader(clouds, stars).c_str());
            if (p.id) {
                glUseProgram(p.id);
                // Sampler units are stored in the program, so once is enough. Unit 2 keeps the sky
                // clear of the material texture on 0 and the shadow map on 1.
                glUniform1i(glGetUniformLocation(p.id, "uLattice"), 2);
                currentLit = nullptr;
            }
            // Failures are stored too. Later calls then return null with `error` untouched, and
            // that empty string keeps the caller from logging again.
            it = skyPrograms.emplace(key, std::move(p)).first;
        }
        return it->second.id ? &it->second : nullptr;
    }

    // Fills the hash table the clouds read, with the hash run on this driver.
    bool BuildLattice(std::string& error)
    {
        // Needs emptyVao, which Initialize creates beforehand. The program is used for this one
        // draw and deleted below.
        const GLuint program = Link(kSkyVertex, kLatticeFragment, error, SkyHeader(false, false).c_str());
        if (!program) return false;
        // 128 texels a side, covering lattice corners -64 to 63.
        const int size = kLatticeHalf * 2;
        glGenTextures(1, &latticeTex);
        glBindTexture(GL_TEXTURE_2D, latticeTex);
        // Floating-point texels keep the hashes from being rounded to 256 steps.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, size, size, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, latticeTex, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete) {
            glViewport(0, 0, size, size);
            // The raw hashes have to land in every texel. Blending in particular would mix them
            // with the texture's undefined contents.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glUseProgram(program);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindVertexArray(0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Only the framebuffer goes; the texture it was attached to keeps the values.
        glDeleteFramebuffers(1, &fbo);
        glDeleteProgram(program);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (!complete) error = "the sky's noise table cannot be drawn";
        return complete;
    }

    // A name the program does not have gives -1, which is cached like any other result. GL ignores
    // uniforms set at -1, so callers may set values that a variant has compiled away.
    GLint Loc(GLuint program, std::unordered_map<std::string, GLint>& cache, const char* n)
    {
        auto it = cache.find(n);
        if (it != cache.end()) return it->second;
        const GLint l = glGetUniformLocation(program, n);
        cache.emplace(n, l);
        return l;
    }

    // The numbers become preprocessor values, so fogMode must be one the shader tests: 0, 1 or 2,
    // with anything else taken as squared exponential.
    static std::string VariantHeader(bool lit, bool textured, bool shadows, int fogMode)
    {
        return "#version 330 core\n#define LIT " + std::to_string(lit ? 1 : 0) + "\n#define TEXTURED " +
               std::to_string(textured ? 1 : 0) + "\n#define SHADOWS " + std::to_string(shadows ? 1 : 0) +
               "\n#define FOG_MODE " + std::to_string(fogMode) + "\n";
    }

    // One bit per switch, with the fog mode above them. Lit and textured without shadows in linear
    // fog is 1 + 2 + 8 = 11. A further switch needs a bit that the fog mode does not use.
    static unsigned VariantKey(bool lit, bool textured, bool shadows, int fogMode)
    {
        return (lit ? 1u : 0u) | (textured ? 2u : 0u) | (shadows ? 4u : 0u) | (static_cast<unsigned>(fogMode) << 3);
    }

    // Builds a variant on first use; false (reported once per variant) when it cannot.
    LitProgram* LitVariant(bool lit, bool textured, bool shadows, int fogMode, std::string& error)
    {
        const unsigned key = VariantKey(lit, textured, shadows, fogMode);
        auto it = litPrograms.find(key);
        if (it == litPrograms.end()) {
            LitProgram p;
            p.id = Link(kLitVertex, kLitFragment, error, VariantHeader(lit, textured, shadows, fogMode).c_str());
            if (p.id) {
                glUseProgram(p.id);
                // Both samplers start at unit 0, and GL rejects a draw in which samplers of
                // different types share a unit, so they are set apart as soon as the program
                // exists.
                glUniform1i(glGetUniformLocation(p.id, "uTex"), 0);
                glUniform1i(glGetUniformLocation(p.id, "uShadowMap"), 1);
                // The program was changed without going through UseLit, so the record of the bound
                // variant no longer holds.
                currentLit = nullptr;
            }
            // Also stored when the build failed, with id 0, so the next request returns null at
            // once.
            it = litPrograms.emplace(key, std::move(p)).first;
        }
        return it->second.id ? &it->second : nullptr;
    }

    // Binds the variant for a material drawn by the current camera, with its camera uniforms.
    LitProgram* UseLit(bool lit, bool textured)
    {
        // Shadows and fog come from the camera, lighting and texture from the material; together
        // they pick the variant.
        const CameraUniforms& c = cameraUniforms;
        std::string error;
        LitProgram* p = LitVariant(lit, textured, c.shadows, c.fogMode, error);
        if (!p) {
            // `error` is filled only by the call that tried the build. Later draws with the same
            // variant find it empty and stay quiet.
            if (!error.empty()) Log::Errorf("Renderer: a shader variant cannot be built: {}", error);
            return nullptr;
        }
        // The program must be current before any uniform below is set, as glUniform writes to the
        // program in use.
        if (p != currentLit) {
            glUseProgram(p->id);
            currentLit = p;
        }
        auto loc = [&](const char* n) { return Loc(p->id, p->locs, n); };
        // Uniforms stay in a program while others are used. A variant that comes back within the
        // same camera still has its values and skips all of this.
        if (p->cameraStamp != c.stamp) {
            p->cameraStamp = c.stamp;
            // The matrices are already stored by column, as GL reads them, hence no transpose.
            glUniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, c.viewProj.m);
            glUniformMatrix4fv(loc("uLightViewProj"), 1, GL_FALSE, c.lightViewProj.m);
            glUniform3f(loc("uSunDir"), c.sunDir.x, c.sunDir.y, c.sunDir.z);
            glUniform3f(loc("uSunColor"), c.sun.x, c.sun.y, c.sun.z);
            glUniform3f(loc("uAmbient"), c.ambient.x, c.ambient.y, c.ambient.z);
            glUniform3f(loc("uFogParams"), c.fogParams.x, c.fogParams.y, c.fogParams.z);
            glUniform3f(loc("uFogColor"), c.fogColor.x, c.fogColor.y, c.fogColor.z);
            glUniform3f(loc("uCamPos"), c.camPos.x, c.camPos.y, c.camPos.z);
            glUniform1f(loc("uShadowStrength"), c.shadowStrength);
        }
        // Sent apart from the camera set because it flips from 1 to 0 between the opaque and
        // transparent passes under the same stamp.
        if (p->opaque != c.opaque) {
            p->opaque = c.opaque;
            glUniform1i(loc("uOpaque"), c.opaque);
        }
        return p;
    }

    // For programs other than the lit variants. Clearing currentLit makes the next UseLit bind its
    // program again; otherwise it could skip the bind and set uniforms on the wrong one.
    void UseProgram(GLuint program)
    {
        glUseProgram(program);
        currentLit = nullptr;
    }

    // Records the instance matrix in whichever vertex array is bound. A mat4 input takes four
    // locations, one per column: column 2 is location 6, 32 bytes into each 64-byte matrix.
    void BindInstanceAttributes()
    {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (int c = 0; c < 4; ++c) {
            const GLuint loc = static_cast<GLuint>(4 + c);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(float) * 16,
                                  reinterpret_cast<void*>(sizeof(float) * 4 * static_cast<std::size_t>(c)));
            // Advances once per instance instead of once per vertex, so all vertices of a copy
            // share one matrix.
            glVertexAttribDivisor(loc, 1);
        }
    }

    // Returns the GPU copy of a mesh, filling it when new or out of date. The vertex array is not
    // bound when the copy is current, so the caller binds it either way.
    GpuMesh& Upload(const Mesh& mesh)
    {
        GpuMesh& g = meshes[mesh.id()];
        g.lastUsed = frame;
        if (g.vao && g.version == mesh.version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
            // The vertex array remembers the buffer, not its contents, so DrawBatches can refill
            // instanceVbo without repeating this. The call leaves instanceVbo bound, which is why
            // the vertex buffer is bound again below.
            BindInstanceAttributes();
            // The index buffer binding belongs to the vertex array, so a draw only has to bind the
            // array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        }
        std::vector<Vertex> verts(mesh.vertices.size());
        for (std::size_t i = 0; i < verts.size(); ++i) {
            const Vector3& p = mesh.vertices[i];
            // Attribute lists may be shorter than the vertex list. A mesh with 4 vertices and 2
            // colours gets white for the last two; missing normals point up and missing
            // coordinates are zero.
            const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
            const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
            const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2::zero();
            verts[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
        }
        // Must precede the index buffer binding. With another mesh's array still bound, that mesh
        // would be given these indices.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        const auto& t = mesh.triangles();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.size() * sizeof(std::uint32_t)), t.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(t.size());
        g.version = mesh.version();
        return g;
    }

    // Returns the GL name of a texture, uploading it if needed. Null or empty textures become the
    // white one, so the result can be sampled. An upload also binds to the active unit, but a
    // cached texture is not bound, so callers bind the result themselves.
    GLuint Texture(const Texture2D* tex)
    {
        if (!tex || tex->width() == 0 || tex->height() == 0) tex = Texture2D::whiteTexture().get();
        GpuTexture& g = textures[tex->id()];
        g.lastUsed = frame;
        if (g.tex && g.version == tex->version()) return g.tex;
        if (!g.tex) glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        // Rows are handed over without padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex->GetPixels32().data());
        // Only one level is uploaded, so the filter must be one that needs no mipmaps.
        const GLint filter = tex->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = tex->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = tex->version();
        return g.tex;
    }

    // False (logged once) when the driver cannot make the target: the frame then goes to the
    // window unscaled.
    bool EnsureScaledTarget(int w, int h)
    {
        // Called before Render binds its target, since making the target leaves the window's
        // framebuffer bound.
        if (scaledFbo && scaledW == w && scaledH == h) return true;
        if (!scaledFbo) {
            glGenFramebuffers(1, &scaledFbo);
            glGenRenderbuffers(1, &scaledColor);
            glGenRenderbuffers(1, &scaledDepth);
        }
        scaledW = w;
        scaledH = h;
        // Renderbuffers are enough, as the picture is only blitted and never sampled.
        glBindRenderbuffer(GL_RENDERBUFFER, scaledColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaledColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            static bool reported = false;
            if (!reported) Log::Warning("Renderer: cannot draw at a smaller size than the window; drawing at its size");
            reported = true;
            // Forgetting the size makes the next frame try again, while the static flag keeps the
            // warning to one.
            scaledW = scaledH = 0;
        }
        return complete;
    }

    void EnsureShadowMap(int size)
    {
        // Recreates the storage only when the resolution changes. The contents are redrawn for
        // each camera that has shadows.
        if (shadowFbo && shadowSize == size) return;
        if (!shadowFbo) {
            glGenFramebuffers(1, &shadowFbo);
            glGenTextures(1, &shadowTex);
        }
        shadowSize = size;
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling returns the result of a comparison instead of a depth: 1 where the reference is
        // no farther than the stored surface, so lit. This is what sampler2DShadow requires.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // There is no colour attachment, and the framebuffer would be incomplete while it still
        // named one to draw to or read from. The setting belongs to this framebuffer alone.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Draws runs of items sharing mesh and material in instanced calls; a depth-only pass
    // (the shadow map) runs by mesh alone, as the material draws nothing there.
    template <class SetMaterial>
    void DrawBatches(const std::vector<DrawItem>& items, SetMaterial&& setMaterial, Stats& stats, bool depthOnly = false)
    {
        // Only neighbours are merged and the order is kept, so the transparent list is drawn in
        // the order given. With one instanced material, meshes A A B A make three calls, not two.
        std::size_t i = 0;
        const Material* current = nullptr;
        bool usable = true;
        while (i < items.size()) {
            const DrawItem& first = items[i];
            std::size_t j = i + 1;
            // A run is capped at 4096 matrices, 256 KiB, so 5000 equal items become calls of 4096
            // and 904. Without enableInstancing each item is a run of its own.
            while (j < items.size() && items[j].mesh == first.mesh && j - i < 4096 &&
                   (depthOnly || (items[j].material == first.material && first.material->enableInstancing))) {
                ++j;
            }
            // Set once per change of material, not per run. `usable` keeps the answer, so later
            // runs of a material that failed are skipped as well.
            if (first.material != current) {
                usable = setMaterial(*first.material);
                current = first.material;
            }
            if (!usable) {
                i = j;
                continue;
            }
            GpuMesh& g = Upload(*first.mesh);
            // Sixteen floats per item, placed by position in the run: three items take 48 floats
            // and the third starts at 32.
            instanceData.resize((j - i) * 16);
            for (std::size_t k = i; k < j; ++k) std::copy(items[k].model.m, items[k].model.m + 16, instanceData.data() + (k - i) * 16);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // Giving the buffer new storage each time spares the driver from waiting for earlier
            // draws that still read the old data.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(), GL_STREAM_DRAW);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
            ++stats.drawCalls;
            stats.instances += j - i;
            i = j;
        }
    }

    // Looks only every 300 frames and drops what has gone unused for more than 600. A copy last
    // drawn in frame 10 survives frame 600, at age 590, and goes in frame 900. If it is drawn
    // again later, Upload or Texture starts a new entry.
    void Collect()
    {
        // Drop GPU copies nobody drew for a while.
        if (frame % 300 != 0) return;
        // erase returns the next entry, so the iterator moves on only when nothing was removed.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed > 600) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastUsed > 600) {
                glDeleteTextures(1, &it->second.tex);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// Makes no GL calls, so the object can exist before there is a context.
GLRenderBackend::GLRenderBackend() : m_Impl(std::make_unique<Impl>()) {}

GLRenderBackend::~GLRenderBackend()
{
    Impl& d = *m_Impl;
    // Without a completed Initialize no GL call is made here. Otherwise the context has to be
    // current still.
    if (!d.ready) return;
    for (auto& [id, g] : d.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    for (auto& [id, t] : d.textures) glDeleteTextures(1, &t.tex);
    if (d.offscreenFbo) {
        glDeleteFramebuffers(1, &d.offscreenFbo);
        glDeleteTextures(1, &d.offscreenColor);
        glDeleteRenderbuffers(1, &d.offscreenDepth);
    }
    if (d.scaledFbo) {
        glDeleteFramebuffers(1, &d.scaledFbo);
        glDeleteRenderbuffers(1, &d.scaledColor);
        glDeleteRenderbuffers(1, &d.scaledDepth);
    }
    if (d.shadowFbo) {
        glDeleteFramebuffers(1, &d.shadowFbo);
        glDeleteTextures(1, &d.shadowTex);
    }
    for (auto& [key, p] : d.litPrograms)
        if (p.id) glDeleteProgram(p.id);
    glDeleteProgram(d.depth);
    for (auto& [key, p] : d.skyPrograms)
        if (p.id) glDeleteProgram(p.id);
    if (d.latticeTex) glDeleteTextures(1, &d.latticeTex);
    if (d.skyCopy) glDeleteProgram(d.skyCopy);
    for (auto& c : d.skyCaches) {
        if (!c.fbo) continue;
        glDeleteFramebuffers(1, &c.fbo);
        glDeleteTextures(1, &c.tex);
    }
    glDeleteProgram(d.ui);
    glDeleteProgram(d.uiPlain);
}

// Returns false with the reason in `error` at the first failure, leaving `ready` unset.
bool GLRenderBackend::Initialize(std::string& error)
{
    Impl& d = *m_Impl;
    // epoxy reports the version as major times ten plus minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (version " + std::to_string(epoxy_gl_version()) + ")";
        return false;
    }
    // The richest and the plainest variants, so a fault in either side of a switch shows here.
    if (!d.LitVariant(true, true, true, 3, error) || !d.LitVariant(false, false, false, 0, error)) return false;
    // Uses the lit vertex shader, so casters go through the same vertex layout and instance
    // matrices as in the visible passes.
    d.depth = Link(kLitVertex, kDepthFragment, error, Impl::VariantHeader(false, false, false, 0).c_str());
    if (!d.depth) return false;
    if (!d.SkyVariant(true, true, error) || !d.SkyVariant(false, false, error)) return false;
    d.ui = Link(kUiVertex, kUiFragment, error, "#version 330 core\n#define TEXTURED 1\n");
    if (!d.ui) return false;
    d.uiPlain = Link(kUiVertex, kUiFragment, error, "#version 330 core\n#define TEXTURED 0\n");
    if (!d.uiPlain) return false;
    d.uiScreen = glGetUniformLocation(d.ui, "uScreen");
    d.uiPlainScreen = glGetUniformLocation(d.uiPlain, "uScreen");

    // These two come before BuildLattice, which draws with emptyVao, and before any mesh is
    // uploaded against instanceVbo.
    glGenBuffers(1, &d.instanceVbo);
    glGenVertexArrays(1, &d.emptyVao);
    if (!d.BuildLattice(error)) return false;
    d.skyCopy = Link(kSkyVertex, kSkyCopyFragment, error, "#version 330 core\n");
    if (!d.skyCopy) return false;
    glUseProgram(d.skyCopy);
    // The same unit as the noise table: drawSky swaps the texture there and leaves the other units
    // alone.
    glUniform1i(glGetUniformLocation(d.skyCopy, "uSky"), 2);
    d.skyCopyOrigin = glGetUniformLocation(d.skyCopy, "uOrigin");

    glGenVertexArrays(1, &d.dynamicVao);
    glGenBuffers(1, &d.dynamicVbo);
    glGenBuffers(1, &d.dynamicEbo);
    glBindVertexArray(d.dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.dynamicVbo);
    // Locations follow the lit vertex shader. The normal and the instance matrix have no data
    // here; Render supplies constants for them.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.dynamicEbo);

    glGenVertexArrays(1, &d.uiVao);
    glGenBuffers(1, &d.uiVbo);
    glGenBuffers(1, &d.uiEbo);
    glBindVertexArray(d.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
    // These locations follow the UI vertex shader, where 1 is the texture coordinate and not the
    // normal.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.uiEbo);
    // Left bound, this array would record index buffers bound later for something else.
    glBindVertexArray(0);

    glUseProgram(d.ui);
    glUniform1i(glGetUniformLocation(d.ui, "uTex"), 0);
    d.UseProgram(0);
    // GL holds an error until it is asked for, so one check here answers for the steps above.
    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL reported an error while setting up";
        return false;
    }
    d.ready = true;
    return true;
}

// A targetFbo of 0 on entry means the window; RenderOffscreen sets it to its own framebuffer
// before calling.
void GLRenderBackend::Render(const RenderFrame& frame)
{
    Impl& d = *m_Impl;
    ++d.frame;
    m_Stats = {};
    m_Width = frame.width;
    m_Height = frame.height;
    const SceneLighting& l = frame.lighting;

    // An off-screen target starts transparent so a camera's clear alpha survives into it.
    const bool offscreen = d.targetFbo != 0;
    // Stretching applies only to the window. A 960 by 540 frame in a 1920 by 1080 window is drawn
    // to the scaled target and enlarged at the end. If that target cannot be made, the frame is
    // drawn straight to the window.
    const int windowW = Screen::windowWidth(), windowH = Screen::windowHeight();
    const bool stretched = !offscreen && frame.width > 0 && frame.height > 0 && windowW > 0 && windowH > 0 &&
                           (frame.width != windowW || frame.height != windowH) && d.EnsureScaledTarget(frame.width, frame.height);
    // Every later rebind in this function goes through targetFbo, so this one change redirects the
    // whole frame. It is set back to 0 after the blit.
    if (stretched) d.targetFbo = d.scaledFbo;
    glBindFramebuffer(GL_FRAMEBUFFER, d.targetFbo);
    // A clear is limited by the scissor box, and this one has to cover the whole target.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frame.width, frame.height);
    glClearColor(0, 0, 0, offscreen ? 0.0f : 1.0f);
    // A clear leaves depth alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Clockwise triangles count as front faces, which decides both culling and the normal flip in
    // the lit shader.
    glFrontFace(GL_CW);

    for (const CameraView& cam : frame.cameras) {
        const Matrix4x4 viewProj = cam.projection * cam.view;
        Matrix4x4 lightViewProj = Matrix4x4::identity();

        // Shadow map around the camera, from the sun.
        const bool shadows = cam.shadows && l.hasSun && !cam.shadowCasters.empty();
        if (shadows) {
            // Makes the map at the current resolution; it leaves the window bound, so the shadow
            // framebuffer is bound afterwards.
            d.EnsureShadowMap(l.shadowResolution);
            // Half the shadow distance is used as a radius around a point that far ahead. For a
            // distance of 50, the centre is 25 ahead and the box reaches 25 each way, from the
            // camera to 50 in front of it.
            const float r = std::max(l.shadowDistance, 1.0f) * 0.5f;
            Vector3 ahead = cam.view.inverse().MultiplyVector(Vector3::forward());
            const Vector3 centre = cam.position + ahead * r;
            const Vector3 dir = l.sunDirection.normalized();
            // LookAt needs an up vector that is not parallel to the view. With the sun almost
            // overhead the world's up would be, so forward takes its place.
            const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
            // The light stands four radii back and sees eight deep, which puts the centre in the
            // middle of its range. Casters well outside the box towards the sun still reach the
            // map.
            const Matrix4x4 lightWorld = Matrix4x4::LookAt(centre - dir * (r * 4.0f), centre, up);
            lightViewProj = Matrix4x4::Ortho(-r, r, -r, r, 0.1f, r * 8.0f) * lightWorld.inverse();
            glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
            glViewport(0, 0, d.shadowSize, d.shadowSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDisable(GL_BLEND);
            // Both sides are drawn, so a single-sided sheet casts a shadow whichever way it faces.
            glDisable(GL_CULL_FACE);
            d.UseProgram(d.depth);
            glUniformMatrix4fv(glGetUniformLocation(d.depth, "uViewProj"), 1, GL_FALSE, lightViewProj.m);
            // The material callback does nothing and accepts everything, leaving the depth program
            // in use throughout.
            d.DrawBatches(cam.shadowCasters, [](const Material&) { return true; }, m_Stats, true);
            glBindFramebuffer(GL_FRAMEBUFFER, d.targetFbo);
        }

        const Rect& pr = cam.pixelRect;
        const GLint vx = static_cast<GLint>(std::lround(pr.x)), vy = static_cast<GLint>(std::lround(pr.y));
        const GLsizei vw = static_cast<GLsizei>(std::lround(pr.width)), vh = static_cast<GLsizei>(std::lround(pr.height));
        // An empty rect shows nothing, and GL treats negative sizes as an error.
        if (vw <= 0 || vh <= 0) continue;
        glViewport(vx, vy, vw, vh);
        // The viewport does not limit glClear but the scissor does. Without it, a camera in a
        // corner would wipe what earlier cameras drew elsewhere.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        GLbitfield clear = 0;
        // A skybox with a material needs no colour clear, as the sky later fills what the opaque
        // surfaces leave. Without a material the background colour stands in.
        if (cam.clearFlags == CameraClearFlags::SolidColor || (cam.clearFlags == CameraClearFlags::Skybox && !cam.skybox)) {
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b,
                         offscreen ? cam.backgroundColor.a : 1.0f);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        // Fresh depth lets this camera draw over earlier ones, whatever their distances were.
        if (cam.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        if (clear) glClear(clear);
        glDisable(GL_SCISSOR_TEST);

        Impl::CameraUniforms& cu = d.cameraUniforms;
        cu.viewProj = viewProj;
        cu.lightViewProj = lightViewProj;
        cu.sunDir = l.sunDirection.normalized();
        // Black removes the sun's term from lit surfaces, leaving ambient light.
        const Color sun = l.hasSun ? l.sunColor : Color::black();
        cu.sun = {sun.r, sun.g, sun.b};
        cu.ambient = {l.ambient.r, l.ambient.g, l.ambient.b};
        cu.fogMode = !l.fog ? 0 : l.fogMode == FogMode::Linear ? 1 : l.fogMode == FogMode::Exponential ? 2 : 3;
        cu.fogParams = {l.fogDensity, l.fogStart, l.fogEnd};
        cu.fogColor = {l.fogColor.r, l.fogColor.g, l.fogColor.b};
        cu.camPos = cam.position;
        cu.shadows = shadows;
        cu.shadowStrength = l.shadowStrength;
        // Raised once the fields are set, so each variant sends the new values at its first use
        // for this camera.
        ++cu.stamp;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? d.shadowTex : 0);
        // Back to unit 0, because Texture and the material code bind to whichever unit is active.
        glActiveTexture(GL_TEXTURE0);

        // Prepares the program, colour and texture for one material; false tells DrawBatches to
        // skip its items. Batches leave `lit` at true, dynamic geometry passes false.
        auto setMaterial = [&](const Material& m, bool lit = true) {
            std::shared_ptr<Texture2D> tex;
            Vector2 offset, scale{1, 1};
            if (m.HasProperty("_MainTex")) {
                tex = m.GetTexture("_MainTex");
                offset = m.GetTextureOffset("_MainTex");
                scale = m.GetTextureScale("_MainTex");
            }
            // Without a texture of its own a surface samples white: the variant skips the lookup.
            const bool textured = tex && tex->width() > 0 && tex->height() > 0;
            // Only the "Standard" shader is lit. Other names get the plain variant, still with the
            // camera's fog.
            Impl::LitProgram* p = d.UseLit(lit && m.shader() == "Standard", textured);
            if (!p) return false;
            auto loc = [&](const char* n) { return d.Loc(p->id, p->locs, n); };
            // White is neutral in a product, so it is the starting value for both colours.
            Color c = Color::white(), tint = Color::white();
            m.TryGetColor("_Color", c);
            if (m.TryGetColor("_MainColor", tint)) c = c * tint;
            glUniform4f(loc("uColor"), c.r, c.g, c.b, c.a);
            // The untextured variant samples nothing, so scale, offset and binding can be left as
            // they were.
            if (textured) {
                glUniform4f(loc("uTexST"), scale.x, scale.y, offset.x, offset.y);
                glBindTexture(GL_TEXTURE_2D, d.Texture(tex.get()));
            }
            return true;
        };

        // The full state is set again because the shadow pass changes the depth test and culling,
        // and the previous camera ends with blending on.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Makes the shader write alpha 1 whatever the material's own alpha is.
        cu.opaque = 1;
        d.DrawBatches(cam.opaque, setMaterial, m_Stats);

        // The sky after the opaque surfaces, at the far plane behind them: only the pixels they
        // left uncovered run its shader.
        auto drawSky = [&](const Material& m, std::size_t cameraIndex) {
            // Elements 12 to 14 are the translation. Without them the sky stays infinitely far
            // away, however the camera moves.
            Matrix4x4 rotOnly = cam.view;
            rotOnly.m[12] = rotOnly.m[13] = rotOnly.m[14] = 0.0f;
            const Matrix4x4 inv = (cam.projection * rotOnly).inverse();
            const Color sc = m.GetColor("SkyColor"), hc = m.GetColor("SkyHorizonColor"), cc = m.GetColor("CloudColor");
            const float cloudTransparency = m.GetFloat("CloudTransparency"), cloudThickness = m.GetFloat("CloudThickness");
            const float starTransparency = m.GetFloat("StarTransparency"), starDensity = m.GetFloat("StarDensity");
            // Clouds without cover and stars without density or light add nothing to a pixel.
            std::string error;
            Impl::SkyProgram* sp = d.SkyVariant(cloudTransparency > 0.0f && cloudThickness > 0.0f,
                                                starTransparency > 0.0f && starDensity > 0.0f, error);
            if (!sp) {
                // A variant's error is filled only on its first failed build, so this is logged
                // once. The camera then goes without a sky.
                if (!error.empty()) Log::Errorf("Renderer: a sky variant cannot be built: {}", error);
                return;
            }
            glEnable(GL_DEPTH_TEST);
            // The sky lies exactly at depth 1, the cleared value. A strict less-than test would
            // reject it everywhere.
            glDepthFunc(GL_LEQUAL);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            glBindVertexArray(d.emptyVao);
            // Counted as one call, even in the frame that draws the picture and then copies it.
            ++m_Stats.drawCalls;

            // Must hold everything drawInto feeds the shader apart from the view's origin; a value
            // left out would leave a stale picture on screen when it changes.
            Impl::SkyKey key{};
            std::copy_n(inv.m, 16, key.invViewProj);
            const Color colours[] = {sc, hc, cc};
            for (int i = 0; i < 3; ++i) {
                key.colours[i * 4 + 0] = colours[i].r;
                key.colours[i * 4 + 1] = colours[i].g;
                key.colours[i * 4 + 2] = colours[i].b;
                key.colours[i * 4 + 3] = colours[i].a;
            }
            key.values[0] = cloudTransparency;
            key.values[1] = cloudThickness;
            key.values[2] = starTransparency;
            key.values[3] = starDensity;
            key.sunDir[0] = l.sunDirection.x;
            key.sunDir[1] = l.sunDirection.y;
            key.sunDir[2] = l.sunDirection.z;
            key.sunColour[0] = sun.r;
            key.sunColour[1] = sun.g;
            key.sunColour[2] = sun.b;
            key.width = vw;
            key.height = vh;
            key.program = sp->id;
            // Only the window's frame keeps pictures: an off-screen camera draws on request.
            Impl::SkyCache* cache = nullptr;
            if (!offscreen) {
                // Grown before the pointer is taken, as a resize may move the entries.
                if (d.skyCaches.size() <= cameraIndex) d.skyCaches.resize(cameraIndex + 1);
                cache = &d.skyCaches[cameraIndex];
                const bool same = cache->haveKey && std::memcmp(&cache->key, &key, sizeof key) == 0;
                if (!same) {
                    // A new key is only noted and the sky is drawn directly. If frame 1 brings the
                    // key, frame 2 matches it, makes the picture and copies it, and frame 3 only
                    // copies.
                    cache->key = key;
                    cache->haveKey = true;
                    cache->valid = false;
                    cache = nullptr;
                }
            }

            // x and y are the view's origin in the bound framebuffer: (0, 0) for the cached
            // picture, (vx, vy) on the frame. The shader subtracts them, so both give the same
            // directions.
            auto drawInto = [&](GLint x, GLint y) {
                d.UseProgram(sp->id);
                auto loc = [&](const char* n) { return d.Loc(sp->id, sp->locs, n); };
                glUniform4f(loc("uView"), static_cast<float>(x), static_cast<float>(y), static_cast<float>(vw), static_cast<float>(vh));
                glUniformMatrix4fv(loc("uInvViewProj"), 1, GL_FALSE, inv.m);
                glUniform4f(loc("uSkyColor"), sc.r, sc.g, sc.b, sc.a);
                glUniform4f(loc("uHorizonColor"), hc.r, hc.g, hc.b, hc.a);
                glUniform4f(loc("uCloudColor"), cc.r, cc.g, cc.b, cc.a);
                glUniform1f(loc("uCloudTransparency"), cloudTransparency);
                glUniform1f(loc("uCloudThickness"), cloudThickness);
                glUniform1f(loc("uStarTransparency"), starTransparency);
                glUniform1f(loc("uStarDensity"), starDensity);
                glUniform3f(loc("uSunDir"), l.sunDirection.x, l.sunDirection.y, l.sunDirection.z);
                glUniform3f(loc("uSunColor"), sun.r, sun.g, sun.b);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            };
            // Made before the table is bound: making it binds its texture.
            if (cache && !cache->valid && !d.EnsureSkyCache(*cache, vw, vh)) cache = nullptr;
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, d.latticeTex);
            if (cache && !cache->valid) {
                // The whole view, at the same place in the view as on the screen.
                glBindFramebuffer(GL_FRAMEBUFFER, cache->fbo);
                glViewport(0, 0, vw, vh);
                // The picture has to be complete, including parts that opaque surfaces hide now,
                // because those may be uncovered later under the same key.
                glDisable(GL_DEPTH_TEST);
                drawInto(0, 0);
                glBindFramebuffer(GL_FRAMEBUFFER, d.targetFbo);
                // The copy goes into the frame, so the view's place and the depth test return;
                // otherwise the sky would cover the opaque surfaces.
                glViewport(vx, vy, vw, vh);
                glEnable(GL_DEPTH_TEST);
                cache->valid = true;
            }
            if (cache && cache->valid) {
                d.UseProgram(d.skyCopy);
                // The copy subtracts this from the pixel position, so the view's pixel (vx, vy)
                // reads texel (0, 0).
                glUniform2i(d.skyCopyOrigin, vx, vy);
                // Unit 2 is still active, so this replaces the noise table, which the copy does
                // not need.
                glBindTexture(GL_TEXTURE_2D, cache->tex);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            } else {
                drawInto(vx, vy);
            }
            glBindTexture(GL_TEXTURE_2D, 0);
            // Material textures are bound without choosing a unit, so unit 0 must be active again
            // for the passes that follow.
            glActiveTexture(GL_TEXTURE0);
            glEnable(GL_CULL_FACE);
        };
        // `cam` refers to an element of frame.cameras, so the pointer difference is its index.
        // That index picks the cache slot, which works from frame to frame while the cameras keep
        // their order.
        if (cam.clearFlags == CameraClearFlags::Skybox && cam.skybox)
            drawSky(*cam.skybox, static_cast<std::size_t>(&cam - frame.cameras.data()));

        glEnable(GL_BLEND);
        // Alpha accumulates as coverage, so a transparent target stays right under glass.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against the opaque ones but do not hide each
        // other.
        glDepthMask(GL_FALSE);
        cu.opaque = 0;
        d.DrawBatches(cam.transparent, setMaterial, m_Stats);

        if (!cam.dynamic.empty()) {
            // Dynamic geometry shows from both sides.
            glDisable(GL_CULL_FACE);
            glBindVertexArray(d.dynamicVao);
            // A disabled attribute takes one constant value for all vertices. The normal becomes
            // up and the four matrix columns below form the identity, so these vertices are
            // already in world space.
            glDisableVertexAttribArray(1);
            glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
            for (int c = 0; c < 4; ++c) {
                glDisableVertexAttribArray(static_cast<GLuint>(4 + c));
                glVertexAttrib4f(static_cast<GLuint>(4 + c), c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                                 c == 3 ? 1.0f : 0.0f);
            }
            for (const DynamicDraw& dd : cam.dynamic) {
                if (dd.indices.empty()) continue;
                // Always unlit. If no program can be built, this piece is left out and the rest
                // goes on.
                if (!setMaterial(*dd.material, false)) continue;
                glBindVertexArray(d.dynamicVao);
                glBindBuffer(GL_ARRAY_BUFFER, d.dynamicVbo);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dd.vertices.size() * sizeof(DynamicVertex)), dd.vertices.data(), GL_STREAM_DRAW);
                // Reaches dynamicEbo through the vertex array bound above, which carries the index
                // buffer binding.
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dd.indices.size() * sizeof(std::uint32_t)), dd.indices.data(), GL_STREAM_DRAW);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(dd.indices.size()), GL_UNSIGNED_INT, nullptr);
                ++m_Stats.drawCalls;
            }
        }
        // The next camera's shadow pass clears and writes depth before the mask is set again, so
        // it has to be on here. With writes off, its shadow map would keep the old contents.
        glDepthMask(GL_TRUE);
    }

    // The UI pass over the whole screen.
    const UiDrawList& ui = frame.ui;
    if (!ui.indices.empty()) {
        glViewport(0, 0, frame.width, frame.height);
        // Batches simply cover each other in list order.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Uniforms belong to a program, so the screen size goes to both before the batches switch
        // between them. The textured one is left in use, which is what uiProgram starts with.
        d.UseProgram(d.uiPlain);
        glUniform2f(d.uiPlainScreen, static_cast<float>(frame.width), static_cast<float>(frame.height));
        d.UseProgram(d.ui);
        glUniform2f(d.uiScreen, static_cast<float>(frame.width), static_cast<float>(frame.height));
        GLuint uiProgram = d.ui;
        // Mirrors the blend state, which is on at this point, so GL is called only when a batch
        // differs from the one before.
        bool uiOpaque = false;
        glBindVertexArray(d.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
        // The whole UI is uploaded once, and each batch draws a range of the shared index list.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)), ui.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(std::uint32_t)), ui.indices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        const Texture2D* white = Texture2D::whiteTexture().get();
        for (const UiBatch& b : ui.batches) {
            // White times the vertex colour is the vertex colour, so a white texture counts as
            // none.
            const bool plain = !b.texture || b.texture == white || b.texture->width() == 0 || b.texture->height() == 0;
            const GLuint program = plain ? d.uiPlain : d.ui;
            if (program != uiProgram) {
                d.UseProgram(program);
                uiProgram = program;
            }
            if (!plain) glBindTexture(GL_TEXTURE_2D, d.Texture(b.texture));
            // A plain run that is opaque throughout covers what is under it: blending it would
            // give the same pixels at the cost of reading them.
            bool opaque = plain;
            // Stops at the first vertex that is not fully opaque. With alpha 255 at every corner,
            // interpolation cannot give less in between, so the test covers the pixels too.
            for (std::uint32_t k = b.firstIndex; opaque && k < b.firstIndex + b.indexCount; ++k)
                opaque = ui.vertices[ui.indices[k]].color.a == 255;
            if (opaque != uiOpaque) {
                if (opaque) glDisable(GL_BLEND);
                else glEnable(GL_BLEND);
                uiOpaque = opaque;
            }
            // With an index buffer bound, the pointer argument is a byte offset: a first index of
            // 6 starts at byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
            ++m_Stats.drawCalls;
        }
    }
    glBindVertexArray(0);
    d.UseProgram(0);
    if (stretched) {
        // A blit obeys the scissor box as well, so it must be off for the picture to fill the
        // window.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.scaledFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Only colour is copied; linear filtering, which GL allows for colour alone, smooths the
        // change of size.
        glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // A value left here would make the next Render take the window for an off-screen target.
        d.targetFbo = 0;
        // What the window shows, for ReadPixels.
        m_Width = windowW;
        m_Height = windowH;
    }
    // Runs after the drawing, when everything used in this frame already carries its number.
    d.Collect();
}

// Draws a frame of any positive size into a private target and returns its pixels, bottom row
// first. Meshes, textures and programs are shared with the window's frames.
bool GLRenderBackend::RenderOffscreen(const RenderFrame& frame, std::vector<Color32>& pixels)
{
    Impl& d = *m_Impl;
    if (!d.ready || frame.width <= 0 || frame.height <= 0) return false;
    // The storage is kept between calls and made again only for another size.
    if (!d.offscreenFbo || d.offscreenW != frame.width || d.offscreenH != frame.height) {
        if (!d.offscreenFbo) {
            glGenFramebuffers(1, &d.offscreenFbo);
            glGenTextures(1, &d.offscreenColor);
            glGenRenderbuffers(1, &d.offscreenDepth);
        }
        d.offscreenW = frame.width;
        d.offscreenH = frame.height;
        glBindTexture(GL_TEXTURE_2D, d.offscreenColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame.width, frame.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindRenderbuffer(GL_RENDERBUFFER, d.offscreenDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, frame.width, frame.height);
        glBindFramebuffer(GL_FRAMEBUFFER, d.offscreenFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.offscreenColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d.offscreenDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, d.offscreenFbo);
    // Checked at every call, so a target that could not be completed earlier is refused again when
    // reused.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Render records the size of what it draws, but ReadPixels needs the window's, so the size
        // is put back afterwards.
        const int keepW = m_Width, keepH = m_Height;
        d.targetFbo = d.offscreenFbo;
        Render(frame);
        // Off-screen drawing ends here; with 0 the next Render goes to the window.
        d.targetFbo = 0;
        m_Width = keepW;
        m_Height = keepH;
        // Reading takes the pixels from the bound framebuffer, so it is named explicitly before
        // glReadPixels.
        glBindFramebuffer(GL_FRAMEBUFFER, d.offscreenFbo);
        pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete && glGetError() == GL_NO_ERROR;
}

// Reads the framebuffer that is bound, which is the window after either kind of render. The size
// is the one the last window frame recorded; without a positive size there is nothing to read.
bool GLRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height)
{
    if (m_Width <= 0 || m_Height <= 0) return false;
    width = m_Width;
    height = m_Height;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first and the result starts at the top. With height 4, output
        // row 0 comes from raw row 3.
        std::copy_n(raw.data() + static_cast<std::size_t>(height - 1 - y) * row, row, rgba.data() + static_cast<std::size_t>(y) * row);
    }
    return glGetError() == GL_NO_ERROR;
}

} // namespace Engine
