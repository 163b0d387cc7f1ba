#include "platform/web/WebView.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/ui/internal/NativeViews.h"
#include "platform/ui/internal/QtInterop.h"
#include "platform/web/internal/EngineModule.h"
#include "platform/web/internal/WebEngine.h"

namespace platform::ui {

namespace {

constexpr int kErrorFailed = -2;
constexpr int kErrorAborted = -3;
constexpr int kErrorInvalidAddress = -300;
constexpr int kErrorUnknownScheme = -302;

// Addresses the engine loads itself; any other scheme is only offered to the delegate.
bool loadable(const QUrl& url) {
    const QString s = url.scheme();
    return s == u"http" || s == u"https" || s == u"file" || s == u"about" || s == u"data" || s == u"blob";
}

std::string text(const QUrl& url) { return url.toEncoded().toStdString(); }

// Our own texts: the engine's may carry the address, and a refused redirect's address may carry a session.
std::string errorText(engine::ErrorDomain domain, int code) {
    if (domain == engine::ErrorDomain::Http) return "The server answered with HTTP status " + std::to_string(code) + ".";
    if (domain == engine::ErrorDomain::Certificate || (code <= -200 && code > -300))
        return "The server's certificate is not trusted.";
    switch (code) {
        case kErrorFailed: return "The web engine is not available.";
        case kErrorAborted: return "The load was stopped.";
        case -6: return "The file does not exist.";
        case -7: case -118: return "The server did not answer in time.";
        case -100: case -101: return "The connection was closed.";
        case -102: return "Could not connect to the server.";
        case -105: case -137: return "No server with that name was found.";
        case -106: return "There is no network connection.";
        case kErrorInvalidAddress: return "The address is not valid.";
        case kErrorUnknownScheme: return "Addresses of this kind cannot be opened.";
        default: return "The page could not be loaded (error " + std::to_string(code) + ").";
    }
}

}  // namespace

struct WebView::Impl : NativeView, engine::PageEvents {
    explicit Impl(WebView& owner) : owner(owner) {}
    ~Impl() override;

    WebView& owner;
    std::weak_ptr<WebViewDelegate> delegate;
    std::unique_ptr<QObject> context;  // our timers end with it
    QPointer<QWidget> clipper;         // clips the page to the view's visible part
    QPointer<QWidget> engineView;
    std::unique_ptr<engine::Page> page;  // none without the engine
    bool loading = false;
    bool fitsPage = false;
    bool javaScript = true;
    std::vector<std::string> approved;  // addresses allowed since the page's address last changed
    std::string newWindowAddress;       // a link that asked for a new window, loaded here
    WebViewNavigationType lastType = WebViewNavigationType::Other;
    double windowFit = 1;  // window widget pixels per point
    double pageFit = 1;    // how far a wide page is zoomed out
    bool shownNative = false;
    unsigned loadsAsked = 0;  // loads this view asked for or allowed

    View& nativeHostView() override { return owner; }
    void placeNativeView(const NativePlacement& placement) override;
    QImage nativePicture() override;

    // A call of the engine into a view under way: the view lives to its end, and a view that its
    // delegate lets go of meanwhile ends its widgets only after it, as the engine goes on with them.
    static inline int engineCalls = 0;
    struct EngineCall {
        explicit EngineCall(Impl& view) : keep(view.owner.weak_from_this().lock()) { ++engineCalls; }
        ~EngineCall() {
            keep.reset();
            --engineCalls;
        }
        std::shared_ptr<View> keep;
    };
    // The delegate, kept alive for the length of a call. Only inside an EngineCall.
    template <typename Call>
    void tell(Call call) {
        if (auto d = delegate.lock()) call(*d);
    }
    bool acceptNavigation(const QUrl& url, engine::Navigation type, bool mainFrame) override;
    void loadingChanged(const engine::LoadInfo& info) override;
    void urlChanged(const QUrl& url) override;
    void contentsSizeChanged(const QSizeF& size) override;
    void newWindowRequested(const QUrl& url) override;
    void fail(int code, const std::string& text);
    void failLater(int code);
    void dropRefusedEntry();
    void applyZoom();
    void applyBackground();
};

WebView::Impl::~Impl() {
    context.reset();
    if (page) page->detach();
    if (!clipper) return;
    clipper->hide();
    // At once when no engine call is under way, as the engine's widgets cannot end at the
    // application's end.
    if (engineCalls > 0) clipper->deleteLater();
    else delete clipper.data();
}

bool WebView::Impl::acceptNavigation(const QUrl& url, engine::Navigation type, bool mainFrame) {
    if (!mainFrame) return loadable(url);
    EngineCall call(*this);
    const std::string address = text(url);
    WebViewNavigationType t = WebViewNavigationType::Other;
    switch (type) {
        case engine::Navigation::LinkClicked: t = WebViewNavigationType::LinkClicked; break;
        case engine::Navigation::FormSubmitted: t = WebViewNavigationType::FormSubmitted; break;
        case engine::Navigation::BackForward: t = WebViewNavigationType::BackForward; break;
        case engine::Navigation::Reload:
            t = lastType == WebViewNavigationType::FormSubmitted || lastType == WebViewNavigationType::FormResubmitted
                    ? WebViewNavigationType::FormResubmitted
                    : WebViewNavigationType::Reload;
            break;
        case engine::Navigation::Typed:
            if (!newWindowAddress.empty() && address == newWindowAddress) t = WebViewNavigationType::LinkClicked;
            break;
        default: break;  // redirects and the rest
    }
    newWindowAddress.clear();
    bool allowed = true;
    tell([&](WebViewDelegate& d) { allowed = d.webViewShouldStartLoad(owner, address, t); });
    if (!loadable(url)) {
        if (allowed) failLater(kErrorUnknownScheme);
        dropRefusedEntry();
        return false;
    }
    if (allowed) {
        ++loadsAsked;
        approved.push_back(address);
        if (type != engine::Navigation::Redirect) lastType = t;
    }
    return allowed;
}

void WebView::Impl::loadingChanged(const engine::LoadInfo& info) {
    EngineCall call(*this);
    if (info.status == engine::LoadStatus::Started) {
        if (loading || !loadable(info.url)) return;  // another address is refused before it opens
        loading = true;
        pageFit = 1;
        applyZoom();
        tell([&](WebViewDelegate& d) { d.webViewDidStartLoad(owner); });
        return;
    }
    if (!loading) return;
    loading = false;
    // The engine names the last navigation: a link to another kind of address, refused while the
    // page loaded, ends the report of a page that did load.
    if (info.status == engine::LoadStatus::Succeeded || !loadable(info.url)) {
        tell([&](WebViewDelegate& d) { d.webViewDidFinishLoad(owner); });
        return;
    }
    fail(info.errorCode ? info.errorCode : kErrorAborted, errorText(info.domain, info.errorCode));
}

void WebView::Impl::fail(int code, const std::string& text) {
    Log::printf("web view: load failed: %s (error %d)", text.c_str(), code);
    WebError error{code, text};
    tell([&](WebViewDelegate& d) { d.webViewDidFailLoad(owner, error); });
}

void WebView::Impl::failLater(int code) {
    QTimer::singleShot(0, context.get(), [this, code] {
        EngineCall call(*this);
        fail(code, errorText(engine::ErrorDomain::Other, code));
    });
}

// An address of another kind that the engine did not open can stay behind as its pending entry (seen
// when the question put an alert over the page), and the page takes that entry's zoom, none, when
// its widget comes back on screen: a page scaled to fit would show at its own size and take clicks
// at the wrong places. Stopping drops the entry; it waits for the engine's call to end, and leaves
// a load begun since.
void WebView::Impl::dropRefusedEntry() {
    QTimer::singleShot(0, context.get(), [this, asked = loadsAsked] {
        if (!page || loading || loadsAsked != asked) return;
        page->stop();
        // The page may have taken the entry's zoom already: it is sent again, changed and back, as
        // the engine passes on only a change. Down, not up: a page laid out a little larger for a
        // moment would read as too wide to fit.
        const double zoom = page->zoomFactor();
        page->setZoomFactor(zoom * (zoom * 0.999 >= 0.25 ? 0.999 : 1.001));
        page->setZoomFactor(zoom);
    });
}

void WebView::Impl::urlChanged(const QUrl& url) {
    EngineCall call(*this);
    const std::string address = text(url);
    auto it = std::find(approved.begin(), approved.end(), address);
    if (it != approved.end()) {
        approved.clear();
        return;
    }
    // Moved inside the page without a load (a fragment, the page's own history): told, not asked.
    if (!url.isEmpty()) tell([&](WebViewDelegate& d) { (void)d.webViewShouldStartLoad(owner, address, WebViewNavigationType::Other); });
}

void WebView::Impl::contentsSizeChanged(const QSizeF& size) {
    if (!fitsPage || !page) return;
    const double pageWidth = size.width() / page->zoomFactor();
    const double width = owner.bounds().size.width;
    if (width <= 0 || pageWidth <= width + 0.5) return;
    pageFit = std::min(pageFit, width / pageWidth);
    applyZoom();
}

// A new window opens in the same view (after the request has been answered: a load from inside it is dropped).
void WebView::Impl::newWindowRequested(const QUrl& url) {
    QTimer::singleShot(0, context.get(), [this, url] {
        newWindowAddress = text(url);
        ++loadsAsked;
        if (page) page->load(url);
    });
}

void WebView::Impl::applyZoom() {
    if (!page) return;
    const double zoom = std::clamp(windowFit * pageFit, 0.25, 5.0);
    if (std::abs(page->zoomFactor() - zoom) > 1e-6) page->setZoomFactor(zoom);
}

void WebView::Impl::applyBackground() {
    if (!page) return;
    Color c = owner.backgroundColor();
    if (owner.isOpaque() && c.alpha < 1) c = Color::white();
    const QColor color = qt::color(c);
    if (page->backgroundColor() != color) page->setBackgroundColor(color);
}

void WebView::Impl::placeNativeView(const NativePlacement& p) {
    if (!clipper || !engineView) return;
    if (p.window) {
        windowFit = p.fit;
        applyZoom();
        applyBackground();
    }
    if (!p.native()) {
        // The last picture of the page stays in the tree while something lies over it.
        if (shownNative && p.window) owner.setContents(qt::imageFromQImage(nativePicture(), p.fit));
        clipper->hide();
        shownNative = false;
        return;
    }
    auto pixels = [&](const Rect& r) {
        const int left = int(std::lround(p.offset.x() + r.x() * p.fit));
        const int top = int(std::lround(p.offset.y() + r.y() * p.fit));
        const int right = int(std::lround(p.offset.x() + (r.x() + r.width()) * p.fit));
        const int bottom = int(std::lround(p.offset.y() + (r.y() + r.height()) * p.fit));
        return QRect(left, top, right - left, bottom - top);
    };
    if (clipper->parentWidget() != p.windowWidget) clipper->setParent(p.windowWidget);
    const QRect visible = pixels(p.visible);
    clipper->setGeometry(visible);
    engineView->setGeometry(pixels(p.frame).translated(-visible.topLeft()));
    clipper->show();
    clipper->raise();
    shownNative = true;
    owner.setContents(nullptr);  // nothing of ours under the page: a clear one shows the views beneath
}

QImage WebView::Impl::nativePicture() {
    if (!engineView || engineView->size().isEmpty()) return {};
    QImage image(engineView->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    engineView->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// --- WebView ---

WebView::WebView(const Rect& frame) : View(frame), impl_(std::make_unique<Impl>(*this)) {
    setBackgroundColor(Color::white());
    if (!QCoreApplication::instance()) return;
    Impl& im = *impl_;
    im.context = std::make_unique<QObject>();
    engine::Engine* engine = WebEngine::engine();
    if (!engine) return;  // its loads fail
    im.clipper = new QWidget;
    im.clipper->hide();
    im.page = engine->makePage(im.clipper, im);
    if (!im.page) {  // the Qt application has ended
        delete im.clipper.data();
        return;
    }
    im.engineView = im.page->widget();
    im.applyBackground();
    addNativeView(impl_.get());
}

WebView::~WebView() { removeNativeView(impl_.get()); }

void WebView::setDelegate(std::weak_ptr<WebViewDelegate> delegate) { impl_->delegate = std::move(delegate); }
std::shared_ptr<WebViewDelegate> WebView::delegate() const { return impl_->delegate.lock(); }

void WebView::loadRequest(const std::string& address) {
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address));
    if (!impl_->page) {
        if (impl_->context) impl_->failLater(kErrorFailed);  // no engine
        return;
    }
    if (!url.isValid() || url.scheme().isEmpty()) {
        impl_->failLater(kErrorInvalidAddress);
        return;
    }
    impl_->applyBackground();
    ++impl_->loadsAsked;
    impl_->page->load(url);
}

void WebView::reload() {
    ++impl_->loadsAsked;
    if (impl_->page) impl_->page->reload();
}

void WebView::stopLoading() {
    if (impl_->page) impl_->page->stop();
}

bool WebView::isLoading() const { return impl_->loading; }

std::string WebView::url() const { return impl_->page ? text(impl_->page->url()) : std::string(); }

bool WebView::scalesPageToFit() const { return impl_->fitsPage; }

void WebView::setScalesPageToFit(bool fits) {
    impl_->fitsPage = fits;
    if (!fits) {
        impl_->pageFit = 1;
        impl_->applyZoom();
    } else if (impl_->page) {
        impl_->contentsSizeChanged(impl_->page->contentsSize());
    }
}

bool WebView::isJavaScriptEnabled() const { return impl_->javaScript; }

void WebView::setJavaScriptEnabled(bool enabled) {
    impl_->javaScript = enabled;
    if (impl_->page) impl_->page->setJavaScriptEnabled(enabled);
}

std::string WebView::fileAddress(const std::string& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded().toStdString();
}

void WebView::deleteAllCookies() { WebEngine::deleteAllCookies(); }

bool WebView::setOutlet(const std::string& name, const Reference& object) {
    if (name != "delegate") return false;
    setDelegate(object.as<WebViewDelegate>());
    return true;
}

}  // namespace platform::ui
