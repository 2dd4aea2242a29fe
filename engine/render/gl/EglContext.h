#pragma once

#include <memory>

namespace engine {

// An OpenGL 3.3 core context with no window and no display server (EGL surfaceless, Mesa). It has no
// default framebuffer: draw into a framebuffer object.
class EglContext {
public:
    // Null plus one error line when EGL or the context cannot be had.
    static std::unique_ptr<EglContext> Create();
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes this context current on the calling thread; false (logged once) on failure.
    bool MakeCurrent();

private:
    struct Impl;
    explicit EglContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
