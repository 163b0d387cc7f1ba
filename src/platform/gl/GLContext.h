#pragma once
// A GL rendering context of its own: desktop OpenGL 2.1, compatibility profile (the fixed-function
// pipeline), on an offscreen surface. A context draws into framebuffer objects that its owner makes;
// the surface itself is never shown. Main thread only.

#include <memory>

namespace platform::gl {

class GLContext {
public:
    // nullptr, with a log line, when no context can be made (no display, no GL driver, or refused).
    // The first context logs the renderer it got.
    static std::unique_ptr<GLContext> create();
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // False once destroyed or when the driver refuses.
    bool makeCurrent();
    bool isCurrent() const;
    // No context is current afterwards.
    static void clearCurrent();
    // Releases the context (clearing it first when it is current); later calls do nothing.
    void destroy();

    // Test seams: contexts made and not yet destroyed, and a switch that makes create() fail.
    static int liveCount();
    static void setRefusesNewContexts(bool refuses);

    struct Impl;

private:
    GLContext();
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gl
