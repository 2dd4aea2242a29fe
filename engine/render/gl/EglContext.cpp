/*
 * Builds an OpenGL context that draws without a surface. Create works in a fixed order: shared
 * display, API choice, config, context, then a first bind; the first step that fails makes it
 * return null. The contexts borrow one process-wide display, so destroying one of them releases
 * the context alone and leaves the display initialised.
 */
#include "engine/render/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

struct EglContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // Set per context and not reset, so a failure after a later success stays silent too.
    bool failureLogged = false;
};

namespace {

std::string EglError(const char* what)
{
    char code[16];
    // eglGetError also resets the stored code, so this must run before another EGL call.
    // EGL_BAD_ALLOC, for example, prints as 0x3003.
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string("EGL offscreen context: ") + what + " failed (" + code + ")";
}

EGLDisplay SurfacelessDisplay()
{
    // The display is initialised once and kept: terminating it would destroy every other context on it.
    static EGLDisplay display = [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            Log::Error("EGL offscreen context: eglGetPlatformDisplayEXT is not available");
            return EGL_NO_DISPLAY;
        }
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY) {
            Log::Error(EglError("eglGetPlatformDisplayEXT(surfaceless)"));
            return EGL_NO_DISPLAY;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) {
            Log::Error(EglError("eglInitialize"));
            return EGL_NO_DISPLAY;
        }
        return d;
    }();
    return display;
}

}  // namespace

EglContext::EglContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

EglContext::~EglContext()
{
    if (impl_->context != EGL_NO_CONTEXT) {
        // EGL puts off destroying a context that is still current, so it is unbound first. This
        // covers the calling thread only.
        if (eglGetCurrentContext() == impl_->context) {
            eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglDestroyContext(impl_->display, impl_->context);
    }
}

std::unique_ptr<EglContext> EglContext::Create()
{
    EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return nullptr;
    // The bound API is per-thread state and starts as OpenGL ES; without this call
    // eglCreateContext would not make a desktop context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        Log::Error(EglError("eglBindAPI(OpenGL)"));
        return nullptr;
    }
    // Sizes are minimums. Leaving out the surface type would ask for window configs, EGL's
    // default.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match still counts as success in EGL, hence the count test; the code logged is
    // then 0x3000, EGL_SUCCESS.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        Log::Error(EglError("eglChooseConfig"));
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        Log::Error(EglError("eglCreateContext(3.3 core)"));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    impl->context = context;
    // Ownership passes to the result before the first bind, so if that fails the destructor frees
    // the context.
    std::unique_ptr<EglContext> result(new EglContext(std::move(impl)));
    if (!result->MakeCurrent()) return nullptr;
    return result;
}

bool EglContext::MakeCurrent()
{
    // Skips a needless rebind, which makes calling this every frame cheap.
    if (eglGetCurrentContext() == impl_->context) return true;
    if (eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context)) return true;
    if (!impl_->failureLogged) Log::Error(EglError("eglMakeCurrent"));
    impl_->failureLogged = true;
    return false;
}

}  // namespace engine
