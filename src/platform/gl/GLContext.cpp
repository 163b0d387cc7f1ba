/*
 * Builds a Qt OpenGL context with its offscreen surface and hands it out only once it has been
 * made current and the driver functions are resolved. The steps in create() depend on each other:
 * the surface takes the format the context really got, and function lookup needs a current
 * context. A successful create() leaves the new context current. The live count, the refusal
 * switch and the logged flag are shared by all contexts without locking.
 */
#include "platform/gl/GLContext.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "platform/foundation/Log.h"
#include "platform/gl/GLFunctions.h"
#include "platform/gl/internal/FunctionResolver.h"

namespace platform::gl {

namespace {
int gLive = 0;
bool gRefuses = false;
bool gRendererLogged = false;

// Depth and stencil are zero because drawing goes to framebuffer objects, not to the surface.
QSurfaceFormat requestedFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    return format;
}
}  // namespace

struct GLContext::Impl {
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOffscreenSurface> surface;
    // Set only at the end of create(), so a half-made context that is dropped on an early return
    // does not lower the count.
    bool counted = false;  // in the live count
};

GLContext::GLContext() : impl_(std::make_unique<Impl>()) {}

GLContext::~GLContext() { destroy(); }

std::unique_ptr<GLContext> GLContext::create() {
    if (gRefuses) {
        Log::line("GL: no context: new contexts are refused");
        return nullptr;
    }
    if (!QGuiApplication::instance()) {
        Log::line("GL: no context: there is no application object");
        return nullptr;
    }
    std::unique_ptr<GLContext> made(new GLContext);
    Impl& im = *made->impl_;
    im.context = std::make_unique<QOpenGLContext>();
    im.context->setFormat(requestedFormat());
    if (!im.context->create()) {
        Log::line("GL: no context: the driver cannot make an OpenGL 2.1 context on platform " +
                  QGuiApplication::platformName().toStdString());
        return nullptr;
    }
    const QSurfaceFormat got = im.context->format();
    // The driver may answer with another format than requested. Versions compare major first, so a
    // 3.0 compatibility context passes, while 1.5, any core profile and OpenGL ES are turned down.
    if (got.renderableType() != QSurfaceFormat::OpenGL || got.profile() == QSurfaceFormat::CoreProfile ||
        got.version() < qMakePair(2, 1)) {
        Log::printf("GL: no context: got version %d.%d without the fixed-function pipeline", got.majorVersion(),
                    got.minorVersion());
        return nullptr;
    }
    im.surface = std::make_unique<QOffscreenSurface>();
    im.surface->setFormat(got);
    im.surface->create();
    if (!im.surface->isValid() || !im.context->makeCurrent(im.surface.get())) {
        Log::line("GL: no context: it cannot be made current");
        return nullptr;
    }
    QOpenGLContext* context = im.context.get();
    // The lookup runs only inside this call, so the captured raw pointer does not outlive the
    // context. Once a table is resolved, later contexts get an empty answer without a lookup.
    const std::string missing =
        resolveSystemFunctions([context](const char* name) { return reinterpret_cast<void*>(context->getProcAddress(name)); });
    if (!missing.empty()) {
        Log::line("GL: no context: the driver lacks " + missing);
        im.context->doneCurrent();
        return nullptr;
    }
    if (!gRendererLogged) {
        gRendererLogged = true;
        // Reads the driver's table directly, so an Override in force does not change what is
        // logged.
        const Functions& gl = Functions::system();
        auto text = [&](GLenum name) {
            const GLubyte* s = gl.GetString(name);
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
        };
        Log::line("GL: renderer " + text(GL_RENDERER) + ", version " + text(GL_VERSION) + ", platform " +
                  QGuiApplication::platformName().toStdString());
    }
    ++gLive;
    im.counted = true;
    return made;
}

bool GLContext::makeCurrent() {
    if (!impl_->context) return false;
    return impl_->context->makeCurrent(impl_->surface.get());
}

bool GLContext::isCurrent() const {
    return impl_->context && QOpenGLContext::currentContext() == impl_->context.get();
}

void GLContext::clearCurrent() {
    if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
}

void GLContext::destroy() {
    // A null context marks the destroyed state, so the destructor can follow an explicit destroy()
    // without lowering the count twice.
    if (!impl_->context) return;
    if (isCurrent()) impl_->context->doneCurrent();
    impl_->context.reset();
    impl_->surface.reset();
    if (impl_->counted) --gLive;
    impl_->counted = false;
}

int GLContext::liveCount() { return gLive; }
void GLContext::setRefusesNewContexts(bool refuses) { gRefuses = refuses; }

}  // namespace platform::gl
