// The web engine's module: the only code that links Qt WebEngine. Loaded by the web layer on the
// first web view; it uses Qt and nothing else of ours (linked with --no-undefined to keep it so).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/web/internal/EngineModule.h"

namespace platform::ui::engine {

namespace {

Navigation navigation(QWebEnginePage::NavigationType type) {
    switch (type) {
        case QWebEnginePage::NavigationTypeLinkClicked: return Navigation::LinkClicked;
        case QWebEnginePage::NavigationTypeTyped: return Navigation::Typed;
        case QWebEnginePage::NavigationTypeFormSubmitted: return Navigation::FormSubmitted;
        case QWebEnginePage::NavigationTypeBackForward: return Navigation::BackForward;
        case QWebEnginePage::NavigationTypeReload: return Navigation::Reload;
        case QWebEnginePage::NavigationTypeRedirect: return Navigation::Redirect;
        default: return Navigation::Other;
    }
}

LoadInfo loadInfo(const QWebEngineLoadingInfo& info) {
    LoadInfo l;
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus: l.status = LoadStatus::Started; break;
        case QWebEngineLoadingInfo::LoadSucceededStatus: l.status = LoadStatus::Succeeded; break;
        default: l.status = LoadStatus::Failed; break;
    }
    l.url = info.url();
    switch (info.errorDomain()) {
        case QWebEngineLoadingInfo::NoErrorDomain: l.domain = ErrorDomain::None; break;
        case QWebEngineLoadingInfo::ConnectionErrorDomain: l.domain = ErrorDomain::Network; break;
        case QWebEngineLoadingInfo::HttpStatusCodeDomain: l.domain = ErrorDomain::Http; break;
        case QWebEngineLoadingInfo::CertificateErrorDomain: l.domain = ErrorDomain::Certificate; break;
        default: l.domain = ErrorDomain::Other; break;
    }
    l.errorCode = info.errorCode();
    return l;
}

// The page asks its view before every navigation.
class WebPage : public QWebEnginePage {
public:
    WebPage(QWebEngineProfile* profile, QObject* parent, PageEvents* events) : QWebEnginePage(profile, parent), events_(events) {}
    void detach() { events_ = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return events_ ? events_->acceptNavigation(url, navigation(type), isMainFrame) : false;
    }

private:
    PageEvents* events_;
};

class EnginePage : public Page {
public:
    EnginePage(QWebEngineProfile* profile, QWidget* parent, PageEvents& events) {
        view_ = new QWebEngineView(parent);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        page_ = new WebPage(profile, view_, &events);
        view_->setPage(page_);

        context_ = std::make_unique<QObject>();
        QObject* ctx = context_.get();
        WebPage* page = page_;
        QObject::connect(page, &QWebEnginePage::loadingChanged, ctx,
                         [&events](const QWebEngineLoadingInfo& info) { events.loadingChanged(loadInfo(info)); });
        QObject::connect(page, &QWebEnginePage::urlChanged, ctx, [&events](const QUrl& url) { events.urlChanged(url); });
        QObject::connect(page, &QWebEnginePage::contentsSizeChanged, ctx,
                         [&events](const QSizeF& size) { events.contentsSizeChanged(size); });
        QObject::connect(page, &QWebEnginePage::newWindowRequested, ctx,
                         [&events](QWebEngineNewWindowRequest& request) { events.newWindowRequested(request.requestedUrl()); });
        QObject::connect(page, &QWebEnginePage::certificateError, ctx,
                         [](const QWebEngineCertificateError& error) { QWebEngineCertificateError(error).rejectCertificate(); });
        // The phone's web view offered pages no camera, microphone, location or notifications.
        QObject::connect(page, &QWebEnginePage::featurePermissionRequested, ctx,
                         [page](const QUrl& origin, QWebEnginePage::Feature feature) {
                             page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                         });
    }

    ~EnginePage() override { detach(); }

    QWidget* widget() override { return view_; }
    void detach() override {
        context_.reset();
        if (page_) page_->detach();
    }
    void load(const QUrl& url) override {
        if (page_) page_->load(url);
    }
    void reload() override {
        if (page_) page_->triggerAction(QWebEnginePage::Reload);
    }
    void stop() override {
        if (page_) page_->triggerAction(QWebEnginePage::Stop);
    }
    QUrl url() const override { return page_ ? page_->url() : QUrl(); }
    double zoomFactor() const override { return page_ ? page_->zoomFactor() : 1; }
    void setZoomFactor(double zoom) override {
        if (page_) page_->setZoomFactor(zoom);
    }
    QColor backgroundColor() const override { return page_ ? page_->backgroundColor() : QColor(); }
    void setBackgroundColor(const QColor& color) override {
        if (page_) page_->setBackgroundColor(color);
    }
    QSizeF contentsSize() const override { return page_ ? page_->contentsSize() : QSizeF(); }
    void setJavaScriptEnabled(bool enabled) override {
        if (page_) page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
    }

private:
    // Owned by the parent widget; the engine may end the page first, at the application's end.
    QPointer<QWebEngineView> view_;
    QPointer<WebPage> page_;
    std::unique_ptr<QObject> context_;  // our connections end with it
};

class ProfileEngine;
ProfileEngine* gEngine = nullptr;

// The engine writes its last cookies and closes their file on threads of its own a moment after the
// profile has gone, with work that passes through the main loop; ending the process before would
// lose them (a sign-in, say), as it did under load. Waits, running the loop, until the process no
// longer holds the file open, for at most ten seconds so that an end never hangs.
void waitForTheCookieFileToClose(const std::string& storagePath) {
    std::error_code ec;
    const auto cookies = std::filesystem::weakly_canonical(storagePath + "/Cookies", ec);
    if (ec) return;
    auto held = [&] {
        std::error_code e;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", e))
            if (std::filesystem::read_symlink(fd.path(), e) == cookies) return true;
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    while (held() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

// The one profile every web view uses: cookies kept under the storage path, the cache in memory.
class ProfileEngine : public Engine {
public:
    explicit ProfileEngine(const QString& storagePath) : storagePath_(storagePath.toStdString()) {
        profile_ = new QWebEngineProfile(QStringLiteral("AlphabetCards"));
        profile_->setPersistentStoragePath(storagePath);
        // In memory only: the disk cache would keep answers in the clear, a sign-in's redirect to the
        // address that carries the session among them.
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        QWebEngineSettings* settings = profile_->settings();
        // A failed load leaves the page it started from, as no error page replaces it.
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        // Every address reaches the navigation decision; a web view never hands one to another program.
        settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
        QObject::connect(profile_, &QWebEngineProfile::downloadRequested,
                         [](QWebEngineDownloadRequest* download) { download->cancel(); });
        qAddPostRoutine(shutDown);
    }

    std::unique_ptr<Page> makePage(QWidget* parent, PageEvents& events) override {
        if (!profile_) return nullptr;
        std::erase_if(tracked_, [](const QPointer<QWidget>& w) { return w.isNull(); });
        tracked_.emplace_back(parent);
        return std::make_unique<EnginePage>(profile_, parent, events);
    }

    bool deleteAllCookies() override {
        if (!profile_) return false;
        profile_->cookieStore()->deleteAllCookies();
        return true;
    }

private:
    // Runs before the engine's own clean-up at the end of the Qt application (post routines run in the
    // reverse order of their adding, and the engine added its own while the profile was made): the
    // pages of web views still alive end before their profile, which writes its cookies to disk on the
    // way. Their widgets stay: the engine's widgets cannot end this late.
    static void shutDown() {
        if (!gEngine) return;
        for (auto& widget : gEngine->tracked_)
            if (widget)
                for (auto* view : widget->findChildren<QWebEngineView*>()) delete view->page();
        gEngine->tracked_.clear();
        delete gEngine->profile_;
        gEngine->profile_ = nullptr;
        waitForTheCookieFileToClose(gEngine->storagePath_);
    }

    std::string storagePath_;
    QWebEngineProfile* profile_ = nullptr;
    std::vector<QPointer<QWidget>> tracked_;  // the parents of pages made
};

}  // namespace

}  // namespace platform::ui::engine

extern "C" __attribute__((visibility("default"))) platform::ui::engine::Engine* alphabetCardsStartWebEngine(
    int interfaceVersion, const char* storagePath) {
    using namespace platform::ui::engine;
    if (interfaceVersion != kInterfaceVersion || !QCoreApplication::instance()) return nullptr;
    if (!gEngine) gEngine = new ProfileEngine(QString::fromUtf8(storagePath));
    return gEngine;
}
