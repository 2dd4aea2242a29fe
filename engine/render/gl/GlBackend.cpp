#include "engine/render/gl/GlBackend.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/EglContext.h"

namespace engine {

namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uBaseMap;
uniform vec4 uBaseColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;
uniform int uOpaque;
uniform int uAlphaTest;
uniform float uCutoff;
uniform int uPremultiply;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(uBaseMap, vUv) * uBaseColor;
    if (uAlphaTest != 0 && albedo.a < uCutoff) discard;
    vec3 rgb = albedo.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        rgb *= uAmbient + uLightColor * diffuse;
    }
    float alpha = uOpaque != 0 ? 1.0 : albedo.a;
    if (uPremultiply != 0) rgb *= alpha;
    fragColor = vec4(rgb, alpha);
}
)";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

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

GLuint Compile(GLenum type, const char* source, const char* label)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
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

GLuint Link(const char* vertex, const char* fragment, const char* label)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, label);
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

}  // namespace

struct GlBackend::Impl {
    std::unique_ptr<EglContext> egl;
    std::function<bool()> makeCurrent;
    bool presentToWindow = false;
    int width = 1, height = 1;
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    int fboWidth = 0, fboHeight = 0;
    GLuint litProgram = 0, uiProgram = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint white = 0;
    int64_t frame = 0;
    bool frameOpen = false;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;

    struct {
        GLint model, viewProjection, normalMatrix, baseMap, baseColor, lightDirection, lightColor, ambient,
            lit, opaque, alphaTest, cutoff, premultiply;
    } lit{};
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
    void DrawItems(const std::vector<DrawItem>& items, const Matrix4& viewProjection);
    void Evict();
};

bool GlBackend::Impl::Init()
{
    litProgram = Link(kLitVertex, kLitFragment, "lit");
    uiProgram = Link(kUiVertex, kUiFragment, "ui");
    if (!litProgram || !uiProgram) return false;
    lit.model = glGetUniformLocation(litProgram, "uModel");
    lit.viewProjection = glGetUniformLocation(litProgram, "uViewProjection");
    lit.normalMatrix = glGetUniformLocation(litProgram, "uNormalMatrix");
    lit.baseMap = glGetUniformLocation(litProgram, "uBaseMap");
    lit.baseColor = glGetUniformLocation(litProgram, "uBaseColor");
    lit.lightDirection = glGetUniformLocation(litProgram, "uLightDirection");
    lit.lightColor = glGetUniformLocation(litProgram, "uLightColor");
    lit.ambient = glGetUniformLocation(litProgram, "uAmbient");
    lit.lit = glGetUniformLocation(litProgram, "uLit");
    lit.opaque = glGetUniformLocation(litProgram, "uOpaque");
    lit.alphaTest = glGetUniformLocation(litProgram, "uAlphaTest");
    lit.cutoff = glGetUniformLocation(litProgram, "uCutoff");
    lit.premultiply = glGetUniformLocation(litProgram, "uPremultiply");
    uiTargetSize = glGetUniformLocation(uiProgram, "uTargetSize");
    uiTexture = glGetUniformLocation(uiProgram, "uTexture");

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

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
    return glGetError() == GL_NO_ERROR;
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
    if (white) glDeleteTextures(1, &white);
    if (uiVao) glDeleteVertexArrays(1, &uiVao);
    if (uiVbo) glDeleteBuffers(1, &uiVbo);
    if (litProgram) glDeleteProgram(litProgram);
    if (uiProgram) glDeleteProgram(uiProgram);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
}

void GlBackend::Impl::EnsureFramebuffer()
{
    if (fbo && fboWidth == width && fboHeight == height) return;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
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
    // Interleaved position, normal, uv: one buffer, one attribute setup.
    const size_t n = mesh.vertexCount();
    std::vector<float> data;
    data.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = mesh.positions()[i];
        const Vector3 normal = i < mesh.normals().size() ? mesh.normals()[i] : Vector3(0.f, 1.f, 0.f);
        const Vector2 uv = i < mesh.uvs().size() ? mesh.uvs()[i] : Vector2(0.f);
        data.insert(data.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels32().data());
    const bool point = texture->filterMode() == FilterMode::Point;
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture->wrapMode() == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.version = texture->version();
    return gpu.id;
}

void GlBackend::Impl::DrawItems(const std::vector<DrawItem>& items, const Matrix4& viewProjection)
{
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    for (const DrawItem& item : items) {
        const Material& m = *item.material;
        const GpuMesh* mesh = Upload(*item.mesh);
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

        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(lit.model, 1, GL_FALSE, &item.model[0][0]);
        glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        const Color color = m.GetColor("_BaseColor");
        glUniform4f(lit.baseColor, color.r, color.g, color.b, color.a);
        glUniform1i(lit.lit, m.shaderName() == Material::kUnlitShader ? 0 : 1);
        glUniform1i(lit.opaque, m.GetFloat("_Surface") < 0.5f ? 1 : 0);
        glUniform1i(lit.alphaTest, m.IsKeywordEnabled("_ALPHATEST_ON") ? 1 : 0);
        glUniform1f(lit.cutoff, m.GetFloat("_Cutoff"));
        glUniform1i(lit.premultiply, m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON") ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Upload(m.GetTexture("_BaseMap").get()));

        glBindVertexArray(mesh->vao);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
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
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
    glViewport(0, 0, impl_->width, impl_->height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes are wound so that their cross-product normals point out; seen through our +Z-forward
    // view (a mirror of GL's), front faces come out clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    impl_->frameOpen = true;
    return true;
}

void GlBackend::DrawCamera(const CameraView& view, const LightSettings& light)
{
    if (!impl_->frameOpen) return;
    glDepthMask(GL_TRUE);
    if (view.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glUseProgram(impl_->litProgram);
    const Vector3 direction = glm::normalize(light.direction);
    glUniform3f(impl_->lit.lightDirection, direction.x, direction.y, direction.z);
    glUniform3f(impl_->lit.lightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(impl_->lit.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform1i(impl_->lit.baseMap, 0);
    const Matrix4 viewProjection = view.projection * view.view;
    impl_->DrawItems(view.items, viewProjection);
    if (!view.overlayItems.empty()) {
        // The always-on-top pass: nothing drawn so far can hide it.
        glClear(GL_DEPTH_BUFFER_BIT);
        impl_->DrawItems(view.overlayItems, viewProjection);
    }
    glDisable(GL_BLEND);
}

void GlBackend::DrawUi(const std::vector<UiBatch>& batches)
{
    if (!impl_->frameOpen || batches.empty()) return;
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
    impl_->frameOpen = false;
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
