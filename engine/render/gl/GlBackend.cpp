#include "engine/render/gl/GlBackend.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLod.h"
#include "engine/render/MipHalving.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {

namespace {

GLenum ToGlBlend(int factor)
{
    switch (static_cast<BlendFactor>(factor)) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// `prefix`, when given, goes before `source` (the version line and shared parts or defines).
GLuint Compile(GLenum type, const char* source, const char* label, const char* prefix = nullptr)
{
    GLuint shader = glCreateShader(type);
    const char* sources[2] = {prefix, source};
    if (prefix) {
        glShaderSource(shader, 2, sources, nullptr);
    } else {
        glShaderSource(shader, 1, &source, nullptr);
    }
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        Log::Error(std::string("GL shader '") + label + "' did not compile: " + text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The shared vertex motion, with or without the wave and the bones.
std::string MotionPrefix(bool moving)
{
    return std::string("#version 330 core\n#define MOTION ") + (moving ? "1" : "0") + "\n" + gl::kMotion;
}

// Whether a draw needs the motion part of the vertex shader.
bool Moves(const DrawItem& item)
{
    return (item.bones && item.boneCount > 0) || item.material->GetFloat("_Wave") > 0.f;
}

GLuint Link(const char* vertex, const char* fragment, const char* label, const char* vertexPrefix = nullptr,
            const char* fragmentPrefix = nullptr)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label, vertexPrefix);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, label, fragmentPrefix);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        Log::Error(std::string("GL program '") + label + "' did not link: " + text);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    int64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    int64_t lastUsed = 0;
};

// Cached resources not used for this many frames are freed (their owners are likely gone).
constexpr int64_t kEvictAfterFrames = 600;
// Square shadow map texels; the map covers only the part of the level in view, so this is enough
// for crisp character shadows at phone size. A second map of the same size, to its right in the same
// texture (which grows to hold it the first time it is drawn), covers only what the camera sees within
// kNearShadowDistance: a first-person view spends dozens of pixels on one texel of the whole view's
// map on the floor at its feet (stair-stepped shadow edges). It is drawn only where the whole view's
// map would show a texel over more than kNearShadowTexelPixels; below that the two filtered taps keep
// the edges smooth.
constexpr int kShadowMapSize = 1024;
constexpr float kNearShadowDistance = 8.f;
constexpr float kNearShadowTexelPixels = 6.f;
constexpr int kFirstSeeThroughQueue = 2500;
// A software rasteriser bins what it is handed on the calling thread and shades a scene only once it is
// flushed: a flush after about this many triangles lets its threads shade the first part of a pass
// while the rest is still being binned (about a sixth off a frame of the largest level; the same
// pixels, as nothing is reordered).
constexpr int64_t kFlushTriangles = 8000;
// How far from the line of sight the cutaway shader can open its hole (its widest radius and fringe).
constexpr float kCutawayReach = 2.f;

// Uniform locations of the lit and shadow programs (the shadow one uses the motion subset).
struct LitUniforms {
    GLint model = -1, normalMatrix = -1, bones = -1, boneCount = -1, wave = -1;
    GLint viewProjection = -1, shadowMatrix = -1, shadowNormalBias = -1, nearShadowMatrix = -1,
          nearShadowNormalBias = -1;
    GLint baseMap = -1, shadowMap = -1, baseColor = -1, lightDirection = -1, lightColor = -1, sky = -1,
          ground = -1, cameraPosition = -1, fogColor = -1, fog = -1, shadows = -1, shadowStrength = -1,
          shadowTexel = -1, shadowAtlas = -1, groundHeight = -1, lit = -1, opaque = -1, alphaTest = -1,
          cutoff = -1, premultiply = -1, rim = -1, pattern = -1, patternColor = -1, patternScale = -1,
          edge = -1, focus = -1, overlay = -1;
    GLint lightViewProjection = -1;

    void Find(GLuint program)
    {
        auto u = [program](const char* name) { return glGetUniformLocation(program, name); };
        model = u("uModel");
        normalMatrix = u("uNormalMatrix");
        bones = u("uBones");
        boneCount = u("uBoneCount");
        wave = u("uWave");
        viewProjection = u("uViewProjection");
        shadowMatrix = u("uShadowMatrix");
        shadowNormalBias = u("uShadowNormalBias");
        nearShadowMatrix = u("uNearShadowMatrix");
        nearShadowNormalBias = u("uNearShadowNormalBias");
        baseMap = u("uBaseMap");
        shadowMap = u("uShadowMap");
        baseColor = u("uBaseColor");
        lightDirection = u("uLightDirection");
        lightColor = u("uLightColor");
        sky = u("uSky");
        ground = u("uGround");
        cameraPosition = u("uCameraPosition");
        fogColor = u("uFogColor");
        fog = u("uFog");
        shadows = u("uShadows");
        shadowStrength = u("uShadowStrength");
        shadowTexel = u("uShadowTexel");
        shadowAtlas = u("uShadowAtlas");
        groundHeight = u("uGroundHeight");
        lit = u("uLit");
        opaque = u("uOpaque");
        alphaTest = u("uAlphaTest");
        cutoff = u("uCutoff");
        premultiply = u("uPremultiply");
        rim = u("uRim");
        pattern = u("uPattern");
        patternColor = u("uPatternColor");
        patternScale = u("uPatternScale");
        edge = u("uEdge");
        focus = u("uFocus");
        overlay = u("uOverlay");
        lightViewProjection = u("uLightViewProjection");
    }
};

// The item's mesh bounds; posed models may reach past their rest bounds, so they get a margin.
void MeshBounds(const DrawItem& item, Vector3& lo, Vector3& hi)
{
    lo = item.mesh->boundsMin();
    hi = item.mesh->boundsMax();
    if (item.bones && item.boneCount > 0) {
        const Vector3 margin = (hi - lo) * 0.5f + Vector3(0.3f);
        lo -= margin;
        hi += margin;
    }
}

// Counts, per clip plane, of the points outside it: all of a shape's points outside one plane, and
// the shape is not in the clip volume.
struct ClipOutside {
    int counts[6] = {0, 0, 0, 0, 0, 0};
    void Add(const glm::vec4& c)
    {
        counts[0] += c.x < -c.w;
        counts[1] += c.x > c.w;
        counts[2] += c.y < -c.w;
        counts[3] += c.y > c.w;
        counts[4] += c.z < -c.w;
        counts[5] += c.z > c.w;
    }
    bool AllOutside(int points, int planes = 6) const
    {
        for (int plane = 0; plane < planes; ++plane)
            if (counts[plane] == points) return true;
        return false;
    }
};

Vector3 Corner(int corner, const Vector3& lo, const Vector3& hi)
{
    return {(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z};
}

// The world-space box around the item's mesh bounds.
void WorldBounds(const DrawItem& item, Vector3& boxLo, Vector3& boxHi)
{
    Vector3 lo, hi;
    MeshBounds(item, lo, hi);
    boxLo = Vector3(1e30f);
    boxHi = Vector3(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 w = Vector3(item.model * glm::vec4(Corner(corner, lo, hi), 1.f));
        boxLo = glm::min(boxLo, w);
        boxHi = glm::max(boxHi, w);
    }
}

// Whether any of the item's mesh bounds can land inside the clip volume of `viewProjection`: the
// rasteriser shades every vertex it is handed, so what cannot be seen is not handed over. Posed models
// may reach past their rest bounds; they get a margin.
bool MayBeSeen(const DrawItem& item, const Matrix4& viewProjection, bool nearAndFar = true)
{
    Vector3 lo, hi;
    MeshBounds(item, lo, hi);
    const Matrix4 m = viewProjection * item.model;
    ClipOutside outside;
    for (int corner = 0; corner < 8; ++corner) outside.Add(m * glm::vec4(Corner(corner, lo, hi), 1.f));
    return !outside.AllOutside(8, nearAndFar ? 6 : 4);
}

// Whether the shadow the item casts along `direction` can fall anywhere inside the clip volume of
// `viewProjection`: its world box, grown by `margin` (what the filtered lookup reaches), swept along the
// light down to `floor`, below which nothing takes shadows. A caster beside the view often shadows
// nothing in it, and each of its triangles costs the rasteriser's calling thread as much as a seen one.
bool ShadowMayBeSeen(const DrawItem& item, const Matrix4& viewProjection, Vector3 direction, float floor,
                     float margin)
{
    if (direction.y > -0.05f) return true;  // a grazing sun throws shadows too far to bound cheaply
    Vector3 boxLo, boxHi;
    WorldBounds(item, boxLo, boxHi);
    boxLo -= Vector3(margin);
    boxHi += Vector3(margin);
    const Vector3 sweep = direction * (std::max(boxHi.y - floor, 0.f) / -direction.y);
    ClipOutside outside;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p = Corner(corner, boxLo, boxHi);
        outside.Add(viewProjection * glm::vec4(p, 1.f));
        outside.Add(viewProjection * glm::vec4(p + sweep, 1.f));
    }
    return !outside.AllOutside(16);
}

// Whether the item's bounds come within `reach` of the segment from `from` to `to`: its world box,
// grown by `reach`, against the segment (slabs).
bool NearSegment(const DrawItem& item, Vector3 from, Vector3 to, float reach)
{
    Vector3 boxLo, boxHi;
    WorldBounds(item, boxLo, boxHi);
    boxLo -= Vector3(reach);
    boxHi += Vector3(reach);
    const Vector3 d = to - from;
    float t0 = 0.f, t1 = 1.f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) {
            if (from[axis] < boxLo[axis] || from[axis] > boxHi[axis]) return false;
            continue;
        }
        float a = (boxLo[axis] - from[axis]) / d[axis], b = (boxHi[axis] - from[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

bool CastsShadow(const DrawItem& item)
{
    const Material& m = *item.material;
    return item.queue < kFirstSeeThroughQueue && m.GetInt("_ZWrite") != 0 && m.GetFloat("_Surface") < 0.5f &&
           m.shaderName() != Material::kUnlitShader &&
           (!m.HasProperty("_CastShadows") || m.GetInt("_CastShadows") != 0);
}

// The light's view and projection, fitted around the part of the slab [floor, ceiling] that the
// camera sees within `distance`: rays through the edges of the view are clipped to the slab, and
// the box of what remains (seen from the light) is what the shadow map covers. False when the
// camera sees none of the slab. `nearest`, when given, is how far the nearest floor the view's edges
// reach is (or the nearest point of the slab, for edges that never reach the floor).
bool FitShadow(const CameraView& view, const LightSettings& light, float distance,
               Matrix4& lightViewProjection, float* nearest = nullptr)
{
    const Matrix4 inverse = glm::inverse(view.projection * view.view);
    const Vector3 direction = glm::normalize(light.direction);
    const Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0.f, 0.f, 1.f) : Vector3(0.f, 1.f, 0.f);
    const Matrix4 lightView = glm::lookAt(Vector3(0.f), direction, up);
    Vector3 lo(1e30f), hi(-1e30f);
    int points = 0;
    float closest = 1e30f, closestFloor = 1e30f;
    auto add = [&](Vector3 world) {
        const Vector3 p = Vector3(lightView * Vector4(world, 1.f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        ++points;
    };
    constexpr int kSteps = 4;  // rays per edge of the view
    for (int edge = 0; edge < 4; ++edge) {
        for (int i = 0; i < kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps * 2.f - 1.f;
            const Vector2 ndc = edge == 0   ? Vector2(t, -1.f)
                                : edge == 1 ? Vector2(1.f, t)
                                : edge == 2 ? Vector2(-t, 1.f)
                                            : Vector2(-1.f, -t);
            const Vector4 n = inverse * Vector4(ndc, -1.f, 1.f);
            const Vector4 f = inverse * Vector4(ndc, 1.f, 1.f);
            const Vector3 a = Vector3(n) / n.w, b = Vector3(f) / f.w;
            const Vector3 ray = b - a;
            const float length = glm::length(ray);
            if (length < 1e-6f) continue;
            const Vector3 d = ray / length;
            float tin = 0.f;
            float tout = std::min(length, distance);
            if (std::abs(d.y) > 1e-6f) {
                const float t1 = (light.shadowFloor - a.y) / d.y, t2 = (light.shadowCeiling - a.y) / d.y;
                tin = std::max(tin, std::min(t1, t2));
                tout = std::min(tout, std::max(t1, t2));
            } else if (a.y < light.shadowFloor || a.y > light.shadowCeiling) {
                continue;
            }
            if (tin > tout) continue;
            const float floorAt = d.y < -1e-6f ? (light.shadowFloor - a.y) / d.y : 1e30f;
            if (floorAt <= tout)
                closestFloor = std::min(closestFloor, floorAt);
            else
                closest = std::min(closest, tin);
            add(a + d * tin);
            add(a + d * tout);
        }
    }
    if (points == 0) return false;
    if (nearest) *nearest = closestFloor < 1e30f ? closestFloor : closest;
    // Room for what stands at the edge of the view (a character's height, a shelf), then texel
    // steps, so that the shadows do not crawl as the camera moves.
    constexpr float kMargin = 1.5f;
    lo -= Vector3(kMargin);
    hi += Vector3(kMargin);
    const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(kShadowMapSize);
    const float size = texel * static_cast<float>(kShadowMapSize);
    lo.x = std::floor(lo.x / texel) * texel;
    lo.y = std::floor(lo.y / texel) * texel;
    // Casters behind the box's near side still land in it: the pass clamps depth.
    const Matrix4 projection = glm::ortho(lo.x, lo.x + size, lo.y, lo.y + size, -hi.z - 60.f, -lo.z + 60.f);
    lightViewProjection = projection * lightView;
    return true;
}

}  // namespace

struct GlBackend::Impl {
    std::unique_ptr<EglContext> egl;
    std::function<bool()> makeCurrent;
    bool presentToWindow = false;
    int width = 1, height = 1;
    // The 3D picture goes into `scene` (a texture), the anti-aliasing pass resolves it into `fbo`
    // (what is read back and shown), and the interface is drawn over it there. Multisampling would
    // be the simpler choice, but on a software rasteriser four samples cost more than this pass.
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int fboWidth = 0, fboHeight = 0;
    GLuint shadowFbo = 0, shadowMap = 0;
    int shadowTextureWidth = kShadowMapSize;  // twice that once the near map has been drawn
    GLuint shadowProgram = 0, shadowMovingProgram = 0, resolveProgram = 0, uiProgram = 0;
    GLuint uiVao = 0, uiVbo = 0, emptyVao = 0;
    GLuint white = 0;
    int64_t frame = 0;
    bool frameOpen = false;
    bool resolved = false;
    // The scene target still holds the last frame: the first camera's own clear, or the resolve when
    // no camera drew, clears it (a clear at the frame's start would be rasterised in full before the
    // shadow pass switches targets, only to be cleared again).
    bool sceneStale = false;
    GlBackend::FrameStats stats, lastStats;
    int64_t unflushed = 0;  // triangles handed over since the last flush
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::vector<float> scratch;
    std::vector<uint8_t> mipScratch[2];  // the two mip levels an upload works between
    std::vector<uint32_t> order;

    // Lit programs by variant key, compiled on first use; what every draw of a camera shares is
    // set on a program the first time that camera uses it.
    struct LitProgram {
        GLuint id = 0;
        LitUniforms u;
        int64_t cameraSerial = -1;
    };
    std::unordered_map<uint32_t, LitProgram> litPrograms;
    struct CameraUniforms {
        Vector3 lightDirection{0.f}, lightColor{0.f}, sky{0.f}, ground{0.f}, cameraPosition{0.f},
            fogColor{0.f};
        Vector2 fog{0.f};
        Vector4 focus{0.f}, overlayTint{0.f};
        float groundHeight = 0.f, shadowStrength = 0.f, shadowNormalBias = 0.f, nearShadowNormalBias = 0.f;
        Matrix4 shadowMatrix{1.f}, nearShadowMatrix{1.f}, viewProjection{1.f};
        float focal = 1.f;  // the projection's vertical scale times half the target's height in pixels
        bool shadows = false, nearShadows = false, fog_ = false;
    } camera;
    int64_t cameraSerial = 0;
    LitUniforms shadow, shadowMoving;
    GLint resolveFrame = -1, resolveTexel = -1;
    GLint uiTargetSize = -1, uiTexture = -1;

    bool MakeCurrent()
    {
        if (egl) return egl->MakeCurrent();
        return !makeCurrent || makeCurrent();
    }
    bool Init();
    void Release();
    void EnsureFramebuffer();
    const GpuMesh* Upload(const Mesh& mesh);
    GLuint Upload(const Texture* texture);
    void SetMotion(const LitUniforms& u, const DrawItem& item, float time);
    // Clears both maps, then draws the casters of each whose matrix is given (null: that map is unused).
    void DrawShadows(const CameraView& view, const LightSettings& light, const Matrix4& lightViewProjection,
                     const Matrix4* nearLightViewProjection);
    void DrawCasters(const CameraView& view, const LightSettings& light, const Matrix4& lightViewProjection,
                     int mapX);
    void ClearStaleScene();
    void Handed(GLsizei indexCount);
    void DrawItems(const std::vector<DrawItem>& items, float time, bool overlay);
    LitProgram* UseLit(const Material& m, bool overlay = false, bool moving = false, bool cutaway = false);
    void Resolve();
    void Evict();
};

bool GlBackend::Impl::Init()
{
    shadowProgram = Link(gl::kShadowVertex, gl::kShadowFragment, "shadow", MotionPrefix(false).c_str());
    shadowMovingProgram = Link(gl::kShadowVertex, gl::kShadowFragment, "shadow", MotionPrefix(true).c_str());
    uiProgram = Link(gl::kUiVertex, gl::kUiFragment, "ui");
    resolveProgram = Link(gl::kResolveVertex, gl::kResolveFragment, "fxaa");
    if (!shadowProgram || !shadowMovingProgram || !resolveProgram || !uiProgram) return false;
    resolveFrame = glGetUniformLocation(resolveProgram, "uFrame");
    resolveTexel = glGetUniformLocation(resolveProgram, "uTexel");
    // The plainest lit variant up front: a broken shader shows at creation, not mid-game.
    if (!UseLit(Material())) return false;
    shadow.Find(shadowProgram);
    shadowMoving.Find(shadowMovingProgram);
    uiTargetSize = glGetUniformLocation(uiProgram, "uTargetSize");
    uiTexture = glGetUniformLocation(uiProgram, "uTexture");

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The shadow map compares in the sampler, with bilinear filtering of the results.
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowTextureWidth, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowOk) Log::Error("GL shadow map target is incomplete");

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return shadowOk && glGetError() == GL_NO_ERROR;
}

void GlBackend::Impl::Release()
{
    if (!MakeCurrent()) return;
    for (auto& [mesh, gpu] : meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
    }
    meshes.clear();
    for (auto& [texture, gpu] : textures) glDeleteTextures(1, &gpu.id);
    textures.clear();
    for (GLuint texture : {white, shadowMap, sceneColor})
        if (texture) glDeleteTextures(1, &texture);
    for (GLuint vao : {uiVao, emptyVao})
        if (vao) glDeleteVertexArrays(1, &vao);
    if (uiVbo) glDeleteBuffers(1, &uiVbo);
    for (auto& [key, program] : litPrograms)
        if (program.id) glDeleteProgram(program.id);
    litPrograms.clear();
    for (GLuint program : {shadowProgram, shadowMovingProgram, resolveProgram, uiProgram})
        if (program) glDeleteProgram(program);
    for (GLuint target : {fbo, sceneFbo, shadowFbo})
        if (target) glDeleteFramebuffers(1, &target);
    for (GLuint buffer : {colorBuffer, depthBuffer, sceneDepth})
        if (buffer) glDeleteRenderbuffers(1, &buffer);
}

void GlBackend::Impl::EnsureFramebuffer()
{
    if (fbo && fboWidth == width && fboHeight == height) return;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    const bool finalOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const bool sceneOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!finalOk || !sceneOk) {
        Log::Error("GL render target " + std::to_string(width) + "x" + std::to_string(height) +
                   " is incomplete");
    }
    fboWidth = width;
    fboHeight = height;
}

const GpuMesh* GlBackend::Impl::Upload(const Mesh& mesh)
{
    GpuMesh& gpu = meshes[&mesh];
    gpu.lastUsed = frame;
    if (gpu.vao && gpu.version == mesh.version()) return &gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    // Interleaved position, normal, uv, colour, bone: one buffer, one attribute setup.
    constexpr size_t kFloats = 13;
    const size_t n = mesh.vertexCount();
    scratch.clear();
    scratch.reserve(n * kFloats);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = mesh.positions()[i];
        const Vector3 normal = i < mesh.normals().size() ? mesh.normals()[i] : Vector3(0.f, 1.f, 0.f);
        const Vector2 uv = i < mesh.uvs().size() ? mesh.uvs()[i] : Vector2(0.f);
        const Color color = i < mesh.colors().size() ? mesh.colors()[i] : Color(1.f);
        const float bone = i < mesh.bones().size() ? static_cast<float>(mesh.bones()[i]) : 0.f;
        scratch.insert(scratch.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y, color.r,
                                       color.g, color.b, color.a, bone});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloats * sizeof(float);
    const GLint sizes[5] = {3, 3, 2, 4, 1};
    size_t offset = 0;
    for (GLuint attribute = 0; attribute < 5; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[attribute]);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices().size());
    gpu.version = mesh.version();
    return &gpu;
}

GLuint GlBackend::Impl::Upload(const Texture* texture)
{
    if (!texture) return white;
    GpuTexture& gpu = textures[texture];
    gpu.lastUsed = frame;
    if (gpu.id && gpu.version == texture->version()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One channel of coverage is sampled as white with that alpha.
    const bool coverage = texture->format() == TextureFormat::Alpha8;
    const GLint internal = coverage ? GL_R8 : GL_RGBA8;
    const GLenum layout = coverage ? GL_RED : GL_RGBA;
    if (coverage) {
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    int w = texture->width(), h = texture->height();
    const uint8_t* level = texture->pixels32().data();
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, layout, GL_UNSIGNED_BYTE, level);
    const bool point = texture->filterMode() == FilterMode::Point;
    // Levels made here rather than by glGenerateMipmap, which a software rasteriser runs as a blit
    // it must first compile.
    int levels = 1;
    for (; !point && (w > 1 || h > 1); ++levels) {
        std::vector<uint8_t>& next = mipScratch[levels % 2];
        HalveInto(level, w, h, texture->bytesPerPixel(), next);
        glTexImage2D(GL_TEXTURE_2D, levels, internal, w, h, 0, layout, GL_UNSIGNED_BYTE, next.data());
        level = next.data();
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    // The GL holds the picture now; one that can be made again leaves memory.
    texture->ReleasePixels();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture->wrapMode() == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.version = texture->version();
    return gpu.id;
}

void GlBackend::Impl::SetMotion(const LitUniforms& u, const DrawItem& item, float time)
{
    const Material& m = *item.material;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(u.model, 1, GL_FALSE, &item.model[0][0]);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform1i(u.boneCount, item.bones ? item.boneCount : 0);
    if (item.bones && item.boneCount > 0)
        glUniformMatrix4fv(u.bones, item.boneCount, GL_FALSE, &item.bones[0][0][0]);
    const float wave = m.GetFloat("_Wave");
    glUniform4f(u.wave, wave, m.GetFloat("_WaveTop"), std::max(m.GetFloat("_WaveDepth"), 0.01f), time);
}

void GlBackend::Impl::DrawShadows(const CameraView& view, const LightSettings& light,
                                  const Matrix4& lightViewProjection, const Matrix4* nearLightViewProjection)
{
    if (nearLightViewProjection && shadowTextureWidth < 2 * kShadowMapSize) {
        // The attachment follows the texture's new size; every frame clears what it draws anyway.
        shadowTextureWidth = 2 * kShadowMapSize;
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowTextureWidth, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glDepthMask(GL_TRUE);
    // Without the near map only the whole view's part of the texture is cleared.
    if (!nearLightViewProjection) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, kShadowMapSize, kShadowMapSize);
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Only the faces turned away from the light go in: closed shapes cast the same shadow from half
    // the triangles, and their lit faces cannot shadow themselves; slope-scaled offset does the rest.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_DEPTH_CLAMP);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    DrawCasters(view, light, lightViewProjection, 0);
    if (nearLightViewProjection) DrawCasters(view, light, *nearLightViewProjection, kShadowMapSize);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_CLAMP);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, width, height);
}

void GlBackend::Impl::DrawCasters(const CameraView& view, const LightSettings& light,
                                  const Matrix4& lightViewProjection, int mapX)
{
    glViewport(mapX, 0, kShadowMapSize, kShadowMapSize);
    for (const GLuint program : {shadowMovingProgram, shadowProgram}) {
        glUseProgram(program);
        const LitUniforms& u = program == shadowProgram ? shadow : shadowMoving;
        glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, &lightViewProjection[0][0]);
    }
    // The loop above leaves the still program in use.
    GLuint current = shadowProgram;
    const Matrix4 cameraViewProjection = view.projection * view.view;
    const Vector3 direction = glm::normalize(light.direction);
    // Four texels of the map in metres: the lookup's filter taps and its offset off the surface.
    const float reach =
        8.f / (glm::length(Vector3(lightViewProjection[0])) * static_cast<float>(kShadowMapSize));
    for (const auto* items : {&view.items, &view.overlayItems}) {
        for (const DrawItem& item : *items) {
            // Depth clamp keeps casters between the light and the map: only the sides cull them.
            if (!CastsShadow(item) || !MayBeSeen(item, lightViewProjection, false) ||
                !ShadowMayBeSeen(item, cameraViewProjection, direction, light.shadowFloor, reach))
                continue;
            const GpuMesh* mesh = Upload(item.shadowMesh ? *item.shadowMesh : *item.mesh);
            if (!mesh->indexCount) continue;
            const bool moving = Moves(item);
            if (const GLuint wanted = moving ? shadowMovingProgram : shadowProgram; wanted != current) {
                glUseProgram(wanted);
                current = wanted;
            }
            SetMotion(moving ? shadowMoving : shadow, item, view.time);
            glBindVertexArray(mesh->vao);
            glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.shadowDraws;
            stats.shadowTriangles += mesh->indexCount / 3;
            Handed(mesh->indexCount);
        }
    }
    glBindVertexArray(0);
}

GlBackend::Impl::LitProgram* GlBackend::Impl::UseLit(const Material& m, bool overlay, bool moving,
                                                     bool cutaway)
{
    const bool lit = m.shaderName() != Material::kUnlitShader;
    const uint32_t pattern = lit ? static_cast<uint32_t>(std::clamp(m.GetInt("_Pattern"), 0, 6)) : 0u;
    const bool rim = lit && m.GetFloat("_Rim") > 0.f;
    const bool edge = lit && m.GetFloat("_Edge") > 0.f;
    const bool shadows = lit && camera.shadows;
    const bool nearShadows = shadows && camera.nearShadows;
    const bool alphaTest = m.IsKeywordEnabled("_ALPHATEST_ON");
    const bool fog = camera.fog_;
    cutaway = cutaway && lit && camera.focus.w > 0.f && m.GetInt("_Cutaway") != 0;
    const bool textured = m.GetTexture("_BaseMap") != nullptr;
    const uint32_t key = pattern | (rim ? 1u << 3 : 0u) | (edge ? 1u << 4 : 0u) | (shadows ? 1u << 5 : 0u) |
                         (alphaTest ? 1u << 6 : 0u) | (fog ? 1u << 7 : 0u) | (lit ? 1u << 8 : 0u) |
                         (cutaway ? 1u << 9 : 0u) | (overlay && lit ? 1u << 10 : 0u) |
                         (moving ? 1u << 11 : 0u) | (textured ? 1u << 12 : 0u) |
                         (nearShadows ? 1u << 13 : 0u);
    LitProgram& program = litPrograms[key];
    if (!program.id) {
        const std::string defines =
            "#version 330 core\n#define PATTERN " + std::to_string(pattern) + "\n#define RIM " +
            std::to_string(rim) + "\n#define EDGE " + std::to_string(edge) + "\n#define SHADOWS " +
            std::to_string(shadows) + "\n#define NEAR_SHADOWS " + std::to_string(nearShadows) +
            "\n#define ALPHA_TEST " + std::to_string(alphaTest) + "\n#define FOG " + std::to_string(fog) +
            "\n#define LIT " + std::to_string(lit) + "\n#define CUTAWAY " + std::to_string(cutaway) +
            "\n#define OVERLAY " + std::to_string(overlay && lit) + "\n#define TEXTURED " +
            std::to_string(textured) + "\n";
        program.id =
            Link(gl::kLitVertex, gl::kLitFragment, "lit", MotionPrefix(moving).c_str(), defines.c_str());
        if (!program.id) {
            litPrograms.erase(key);
            return nullptr;
        }
        program.u.Find(program.id);
    }
    glUseProgram(program.id);
    if (program.cameraSerial != cameraSerial) {
        program.cameraSerial = cameraSerial;
        const LitUniforms& u = program.u;
        const CameraUniforms& c = camera;
        glUniform3fv(u.lightDirection, 1, &c.lightDirection.x);
        glUniform3fv(u.lightColor, 1, &c.lightColor.x);
        glUniform3fv(u.sky, 1, &c.sky.x);
        glUniform3fv(u.ground, 1, &c.ground.x);
        glUniform3fv(u.cameraPosition, 1, &c.cameraPosition.x);
        glUniform3fv(u.fogColor, 1, &c.fogColor.x);
        glUniform2fv(u.fog, 1, &c.fog.x);
        glUniform1f(u.groundHeight, c.groundHeight);
        glUniform1f(u.shadowStrength, c.shadowStrength);
        const float width = static_cast<float>(shadowTextureWidth);
        glUniform2f(u.shadowTexel, 1.f / width, 1.f / kShadowMapSize);
        // Where the maps lie in the texture: a map's width in it, and where the near one starts.
        glUniform2f(u.shadowAtlas, kShadowMapSize / width, kShadowMapSize / width);
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, &c.shadowMatrix[0][0]);
        glUniform1f(u.shadowNormalBias, c.shadowNormalBias);
        glUniformMatrix4fv(u.nearShadowMatrix, 1, GL_FALSE, &c.nearShadowMatrix[0][0]);
        glUniform1f(u.nearShadowNormalBias, c.nearShadowNormalBias);
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &c.viewProjection[0][0]);
        glUniform1i(u.baseMap, 0);
        glUniform1i(u.shadowMap, 1);
        glUniform4fv(u.focus, 1, &c.focus.x);
        glUniform4fv(u.overlay, 1, &c.overlayTint.x);
    }
    return &program;
}

void GlBackend::Impl::DrawItems(const std::vector<DrawItem>& items, float time, bool overlay)
{
    // Opaque items nearest first, so that the depth test spares the rasteriser the shading of what
    // is hidden (a software rasteriser pays for every shaded pixel). See-through ones keep the
    // order they came in (farthest first). Only the drawing order changes, not the picture.
    order.clear();
    for (size_t i = 0; i < items.size(); ++i) order.push_back(static_cast<uint32_t>(i));
    const auto split = std::partition_point(
        order.begin(), order.end(), [&](uint32_t i) { return items[i].queue < kFirstSeeThroughQueue; });
    std::sort(order.begin(), split, [&](uint32_t a, uint32_t b) {
        if (items[a].queue != items[b].queue) return items[a].queue < items[b].queue;
        if (items[a].distance != items[b].distance) return items[a].distance < items[b].distance;
        return a < b;
    });
    for (const uint32_t index : order) {
        const DrawItem& item = items[index];
        if (!MayBeSeen(item, camera.viewProjection)) continue;
        const Material& m = *item.material;
        // Where a mesh is small on the target a coarser stand-in draws the same outline to the pixel,
        // for fewer triangles (each costs the rasteriser's calling thread).
        const GpuMesh* mesh =
            Upload(*MeshForDetail(item, PixelsPerMetre(item, camera.viewProjection, camera.focal)));
        if (!mesh->indexCount) continue;

        const int src = m.GetInt("_SrcBlend");
        const int dst = m.GetInt("_DstBlend");
        if (src == static_cast<int>(BlendFactor::One) && dst == static_cast<int>(BlendFactor::Zero)) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(ToGlBlend(src), ToGlBlend(dst));
        }
        glDepthMask(m.GetInt("_ZWrite") != 0 ? GL_TRUE : GL_FALSE);

        // Only what stands near the line of sight can open the hole; everything else keeps a shader
        // without discard, whose hidden pixels the rasteriser skips before shading them.
        const bool nearSight = camera.focus.w > 0.f &&
                               NearSegment(item, camera.cameraPosition,
                                           Vector3(camera.focus) + Vector3(0.f, 0.9f, 0.f), kCutawayReach);
        const LitProgram* program = UseLit(m, overlay, Moves(item), nearSight);
        if (!program) continue;
        const LitUniforms& u = program->u;
        SetMotion(u, item, time);
        const Color color = m.GetColor("_BaseColor");
        glUniform4f(u.baseColor, color.r, color.g, color.b, color.a);
        glUniform1i(u.opaque, m.GetFloat("_Surface") < 0.5f ? 1 : 0);
        glUniform1f(u.cutoff, m.GetFloat("_Cutoff"));
        glUniform1i(u.premultiply, m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON") ? 1 : 0);
        const Color rim = m.GetColor("_RimColor");
        glUniform4f(u.rim, rim.r, rim.g, rim.b, m.GetFloat("_Rim"));
        if (m.GetInt("_Pattern") != 0) {
            const Color second = m.GetColor("_PatternColor");
            glUniform4f(u.patternColor, second.r, second.g, second.b, second.a);
            glUniform1f(u.patternScale, std::max(m.GetFloat("_PatternScale"), 0.05f));
        }
        if (const float edge = m.GetFloat("_Edge"); edge > 0.f) {
            const Vector3 scale(glm::length(Vector3(item.model[0])), glm::length(Vector3(item.model[1])),
                                glm::length(Vector3(item.model[2])));
            glUniform4f(u.edge, scale.x, scale.y, scale.z, edge);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Upload(m.GetTexture("_BaseMap").get()));

        glBindVertexArray(mesh->vao);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.draws;
        stats.triangles += mesh->indexCount / 3;
        Handed(mesh->indexCount);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlBackend::Impl::Handed(GLsizei indexCount)
{
    unflushed += indexCount / 3;
    if (unflushed < kFlushTriangles) return;
    glFlush();
    unflushed = 0;
}

void GlBackend::Impl::ClearStaleScene()
{
    if (!sceneStale) return;
    sceneStale = false;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::Impl::Resolve()
{
    if (resolved) return;
    resolved = true;
    ClearStaleScene();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(resolveProgram);
    glUniform1i(resolveFrame, 0);
    glUniform2f(resolveTexel, 1.f / static_cast<float>(width), 1.f / static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void GlBackend::Impl::Evict()
{
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

GlBackend::GlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlBackend::~GlBackend()
{
    impl_->Release();
}

std::unique_ptr<GlBackend> GlBackend::CreateOffscreen(int width, int height)
{
    auto egl = EglContext::Create();
    if (!egl) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->egl = std::move(egl);
    impl->width = std::max(width, 1);
    impl->height = std::max(height, 1);
    if (!impl->Init()) {
        Log::Error("GL offscreen backend: the shaders or buffers could not be set up");
        return nullptr;
    }
    return std::unique_ptr<GlBackend>(new GlBackend(std::move(impl)));
}

std::unique_ptr<GlBackend> GlBackend::CreateForCurrentContext(int width, int height,
                                                              std::function<bool()> makeCurrent)
{
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) {
        Log::Error("GL backend: no OpenGL 3.3 core context is current");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->presentToWindow = true;
    impl->makeCurrent = std::move(makeCurrent);
    impl->width = std::max(width, 1);
    impl->height = std::max(height, 1);
    if (!impl->Init()) {
        Log::Error("GL window backend: the shaders or buffers could not be set up");
        return nullptr;
    }
    return std::unique_ptr<GlBackend>(new GlBackend(std::move(impl)));
}

int GlBackend::width() const
{
    return impl_->width;
}
int GlBackend::height() const
{
    return impl_->height;
}

void GlBackend::Resize(int width, int height)
{
    impl_->width = std::max(width, 1);
    impl_->height = std::max(height, 1);
}

std::string GlBackend::description() const
{
    if (!impl_->MakeCurrent()) return {};
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

bool GlBackend::BeginFrame()
{
    if (!impl_->MakeCurrent()) return false;
    ++impl_->frame;
    impl_->EnsureFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->sceneFbo);
    glViewport(0, 0, impl_->width, impl_->height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes are wound so that their cross-product normals point out; seen through our +Z-forward
    // view (a mirror of GL's), front faces come out clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    impl_->frameOpen = true;
    impl_->resolved = false;
    impl_->sceneStale = true;
    impl_->stats = {};
    return true;
}

void GlBackend::DrawCamera(const CameraView& view, const LightSettings& light)
{
    if (!impl_->frameOpen) return;
    Impl& gl = *impl_;
    if (gl.resolved) {
        // A camera after the interface started: keep drawing on the resolved picture.
        glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }
    Matrix4 lightViewProjection(1.f), nearLightViewProjection(1.f);
    float nearest = 0.f;
    const bool shadows = light.shadows && light.shadowStrength > 0.f &&
                         FitShadow(view, light, light.shadowDistance, lightViewProjection, &nearest);
    // The near map only where the whole view's map would show its texels as blocks: on the nearest
    // floor the camera sees, one texel of it spans that many pixels of the target's height (a
    // first-person view 8-10+, the match's showcase from behind and above about 5).
    const float texelPixels =
        shadows ? 2.f / (glm::length(Vector3(lightViewProjection[0])) * kShadowMapSize) *
                      view.projection[1][1] * 0.5f * static_cast<float>(gl.height) / std::max(nearest, 0.1f)
                : 0.f;
    const bool nearShadows = texelPixels > kNearShadowTexelPixels &&
                             light.shadowDistance > kNearShadowDistance &&
                             FitShadow(view, light, kNearShadowDistance, nearLightViewProjection);
    if (shadows) {
        gl.DrawShadows(view, light, lightViewProjection, nearShadows ? &nearLightViewProjection : nullptr);
        if (gl.resolved) glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo);
    }

    glDepthMask(GL_TRUE);
    if (view.clearFlags == CameraClearFlags::SolidColor) gl.sceneStale = false;  // cleared right below
    gl.ClearStaleScene();
    if (view.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    Impl::CameraUniforms& c = gl.camera;
    ++gl.cameraSerial;
    c.lightDirection = glm::normalize(light.direction);
    c.lightColor = Vector3(light.color);
    c.sky = Vector3(light.ambient);
    c.ground = Vector3(light.groundAmbient);
    c.cameraPosition = view.position;
    c.fogColor = Vector3(light.fogColor);
    c.fog = Vector2(light.fogStart, light.fogEnd);
    c.fog_ = light.fogEnd > light.fogStart;
    c.groundHeight = light.shadowFloor;
    c.shadows = shadows;
    c.nearShadows = nearShadows;
    c.shadowStrength = light.shadowStrength;
    // Texture coordinates and depth in 0..1 for the lookup.
    const Matrix4 bias =
        glm::translate(Matrix4(1.f), Vector3(0.5f)) * glm::scale(Matrix4(1.f), Vector3(0.5f));
    c.shadowMatrix = bias * lightViewProjection;
    // About one and a half texels of the fitted map, in metres.
    c.shadowNormalBias = 3.f / (glm::length(Vector3(lightViewProjection[0])) * kShadowMapSize);
    // Read only by the programs built for a frame with a near map.
    c.nearShadowMatrix = bias * nearLightViewProjection;
    c.nearShadowNormalBias =
        3.f / (glm::length(Vector3(nearLightViewProjection[0])) * static_cast<float>(kShadowMapSize));
    c.viewProjection = view.projection * view.view;
    c.focal = view.projection[1][1] * 0.5f * static_cast<float>(gl.height);
    c.focus = Vector4(view.focus, view.hasFocus ? 1.f : 0.f);
    c.overlayTint =
        Vector4(light.overlayTint.r, light.overlayTint.g, light.overlayTint.b, light.overlayTint.a);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gl.shadowMap);
    glActiveTexture(GL_TEXTURE0);
    gl.DrawItems(view.items, view.time, false);
    if (!view.overlayItems.empty()) {
        // The always-on-top pass: nothing drawn so far can hide it.
        glClear(GL_DEPTH_BUFFER_BIT);
        gl.DrawItems(view.overlayItems, view.time, true);
    }
    glDisable(GL_BLEND);
}

void GlBackend::DrawUi(const std::vector<UiBatch>& batches)
{
    if (!impl_->frameOpen) return;
    impl_->Resolve();
    if (batches.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends straight; alpha accumulates so that the target stays a sensible coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(impl_->uiProgram);
    glUniform2f(impl_->uiTargetSize, static_cast<float>(impl_->width), static_cast<float>(impl_->height));
    glUniform1i(impl_->uiTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(impl_->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->uiVbo);
    for (const UiBatch& batch : batches) {
        if (batch.vertices.size() < 3) continue;
        glBindTexture(GL_TEXTURE_2D, impl_->Upload(batch.texture));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(UiVertex)),
                     batch.vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices.size() / 3 * 3));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void GlBackend::EndFrame()
{
    if (!impl_->frameOpen) return;
    impl_->Resolve();
    impl_->frameOpen = false;
    impl_->lastStats = impl_->stats;
    if (impl_->presentToWindow) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, impl_->width, impl_->height, 0, 0, impl_->width, impl_->height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
    }
    if (impl_->frame % 120 == 0) impl_->Evict();
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        static bool logged = false;
        if (!logged) Log::Error("GL error " + std::to_string(error) + " during a frame");
        logged = true;
    }
}

GlBackend::FrameStats GlBackend::lastFrameStats() const
{
    return impl_->lastStats;
}

Image GlBackend::ReadPixels()
{
    Image image;
    if (!impl_->fbo || !impl_->MakeCurrent()) return image;
    image.width = impl_->fboWidth;
    image.height = impl_->fboHeight;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

}  // namespace engine
