#include "book/EMEAGLBookView.h"

#include <cstdio>

#include "book/BookViewFunctions.h"
#include "book/EMBookDataSource.h"
#include "core/base/Globals.h"
#include "core/statistics/CrashBreadcrumb.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLFunctions.h"

using platform::gl::Functions;
using platform::gl::GLContext;

namespace {
// The eye's height above the page plane is H divided by this.
constexpr float kEyeDistanceDivisor = 1.1566f;
// A context that keeps reporting errors (a lost one) must not hold the main thread.
constexpr int kMaxErrorReads = 32;
}  // namespace

EMEAGLBookView::EMEAGLBookView(const platform::ui::Rect& frame) : GLView(frame) {}

std::shared_ptr<EMEAGLBookView> EMEAGLBookView::initWithFrame(const platform::ui::Rect& frame,
                                                              EMBookViewDelegate* delegate,
                                                              EMBookDataSource* dataSource, bool kidMode,
                                                              const std::string& /*buttonsResource*/) {
    std::shared_ptr<EMEAGLBookView> book(new EMEAGLBookView(frame));
    book->setMultipleTouchEnabled(true);
    book->kidMode_ = kidMode;
    book->scaledFrameWidth_ = float(frame.width()) * displayScale;
    book->scaledFrameHeight_ = float(frame.height()) * displayScale;
    book->delegate_ = delegate;
    book->dataSource_ = dataSource;
    book->setContentScaleFactor(displayScale);
    book->setOpaque(true);
    if (!book->createContext()) return nullptr;

    const Functions& gl = Functions::current();
    gl.GenFramebuffers(1, &book->defaultFramebuffer_);
    gl.GenRenderbuffers(1, &book->colorRenderbuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, book->defaultFramebuffer_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, book->colorRenderbuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, book->colorRenderbuffer_);

    // Drawing state that no frame changes. Cyan shows only where no page covers the view.
    gl.ClearColor(0, 1, 1, 1);
    gl.Enable(GL_TEXTURE_2D);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.DisableClientState(GL_NORMAL_ARRAY);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const float w = book->scaledFrameWidth_, h = book->scaledFrameHeight_;
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadIdentity();
    gluLookAt(w / 2, h / 2, h / kEyeDistanceDivisor, w / 2, h / 2, 0, 0, 1, 0);
    // Drawing coordinates (0, 0) to (W, H) fill the view; a scale-2 tablet keeps twice the depth.
    const double depth = isIpad && displayScale == 2.0f ? 2000 : 1000;
    gl.MatrixMode(GL_PROJECTION);
    gl.PushMatrix();
    gl.LoadIdentity();
    gl.Ortho(-w / 2, w / 2, -h / 2, h / 2, -depth, depth);

    book->createPages();
    book->draggingInProgress_ = false;
    return book;
}

bool EMEAGLBookView::createContext() {
    context_ = GLContext::create();
    if (!context_) return false;
    if (!context_->makeCurrent()) {
        platform::Log::line("Book view: its GL context cannot be made current");
        context_.reset();
        return false;
    }
    return true;
}

EMEAGLBookView::~EMEAGLBookView() = default;

void EMEAGLBookView::createPages() {
    const RectF rect{{0, 0}, {scaledFrameWidth_, scaledFrameHeight_}};
    auto next = std::make_unique<EMEAGLPageView>(this, rect);
    next->initCoordsForActiveSide(0);
    bottomPage_ = next.get();
    pages_.push_back(std::move(next));
    bottomPage_->setImage(dataSource_ ? dataSource_->imageForNextPage() : nullptr);

    auto current = std::make_unique<EMEAGLPageView>(this, rect);
    current->initCoordsForActiveSide(0);
    middlePage_ = current.get();
    pages_.push_back(std::move(current));
    middlePage_->setImage(dataSource_ ? dataSource_->imageForCurrentPage() : nullptr);

    topPage_ = nullptr;
}

void EMEAGLBookView::becomeCurrentContext() {
    if (context_ && !context_->isCurrent()) context_->makeCurrent();
}

void EMEAGLBookView::layoutSubviews() {
    if (openGLFinalized_) return;
    becomeCurrentContext();
    const Functions& gl = Functions::current();
    gl.BindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    renderbufferStorageFromDrawable();
    gl.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &backingWidth_);
    gl.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &backingHeight_);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) platform::Log::printf("Failed to make complete framebuffer object: %X", status);
    setNeedsDisplay();
}

void EMEAGLBookView::displayLayer() { drawView(); }

void EMEAGLBookView::drawView() {
    if (openGLFinalized_ || !platform::MainThread::isMainThread() || !superview() || isHidden()) return;
    becomeCurrentContext();
    const Functions& gl = Functions::current();
    gl.BindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    gl.Viewport(0, 0, backingWidth_, backingHeight_);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (EMEAGLPageView* page : {bottomPage_, middlePage_, topPage_})
        if (page) page->drawView();

    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawShadows();
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    if (colorRenderbuffer_ == 0) CrashBreadcrumb::enter("Pelkora: Book view - colorbuffer is empty!!!");

    std::string codes;
    int count = 0;
    for (int reads = 0; reads < kMaxErrorReads; ++reads) {
        const GLenum error = gl.GetError();
        if (error == GL_NO_ERROR) break;
        char code[16];
        std::snprintf(code, sizeof code, "0x%x ", error);
        codes += code;
        ++count;
    }
    if (count > 0) CrashBreadcrumb::setDetail(std::to_string(count) + " opengl errors: " + codes);

    gl.BindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer_);
    presentRenderbuffer();
}

void EMEAGLBookView::drawShadows() {}

void EMEAGLBookView::cleanGLContext() {
    if (openGLFinalized_) return;
    becomeCurrentContext();
    for (auto& page : pages_) page->cleanGLContext();
    const Functions& gl = Functions::current();
    if (defaultFramebuffer_ != 0) {
        gl.DeleteFramebuffers(1, &defaultFramebuffer_);
        defaultFramebuffer_ = 0;
    }
    if (colorRenderbuffer_ != 0) {
        gl.DeleteRenderbuffers(1, &colorRenderbuffer_);
        colorRenderbuffer_ = 0;
    }
    if (depthRenderbuffer_ != 0) {
        gl.DeleteRenderbuffers(1, &depthRenderbuffer_);
        depthRenderbuffer_ = 0;
    }
    GLContext::clearCurrent();
    context_.reset();
    openGLFinalized_ = true;
}

EMEAGLPageView* EMEAGLBookView::pageForPoint(const PointF&) const { return middlePage_; }

EMEAGLPageView* EMEAGLBookView::currentPage() const { return draggingPage_ ? draggingPage_ : middlePage_; }

PointF EMEAGLBookView::convertViewPointToPage(const PointF& p, const EMEAGLPageView& page) const {
    const PointF o = page.pageOrigin();
    return {p.x - o.x, p.y - o.y};
}

PointF EMEAGLBookView::convertPagePointFromPage(const PointF& p, const EMEAGLPageView& page) const {
    const PointF o = page.pageOrigin();
    return {p.x + o.x, p.y + o.y};
}

RectF EMEAGLBookView::convertViewRectToPage(const RectF& r, const EMEAGLPageView& page) const {
    return {convertViewPointToPage(r.origin, page), r.size};
}

RectF EMEAGLBookView::convertPageRectFromPage(const RectF& r, const EMEAGLPageView& page) const {
    return {convertPagePointFromPage(r.origin, page), r.size};
}

RectF EMEAGLBookView::convertPageTextureRectFromPage(const RectF& r, const EMEAGLPageView& page) const {
    const PointF o = page.pageOrigin();
    return {{r.origin.x + o.x, page.pageRect().size.height - (r.origin.y + o.y) - r.size.height}, r.size};
}

RectF EMEAGLBookView::convertOpenGLRectToViewRect(const RectF& r) const {
    return {{r.origin.x, scaledFrameHeight_ - (r.origin.y + r.size.height)}, r.size};
}
