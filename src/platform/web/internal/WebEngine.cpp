#include "platform/web/internal/WebEngine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace platform::ui {

namespace {

QWebEngineProfile* gProfile = nullptr;
bool gShutDown = false;

std::vector<QPointer<QWidget>>& tracked() {
    static auto* list = new std::vector<QPointer<QWidget>>;
    return *list;
}

std::string storagePath() { return Paths::caches() + "/WebEngine"; }

// Runs before the engine's own clean-up at the end of the Qt application (post routines run in the
// reverse order of their adding, and the engine added its own while the profile was made): the pages
// of web views still alive end before their profile, which writes its cookies to disk on the way.
// Their widgets stay: the engine's widgets cannot end this late.
void shutDown() {
    for (auto& widget : tracked())
        if (widget)
            for (auto* view : widget->findChildren<QWebEngineView*>()) delete view->page();
    tracked().clear();
    delete gProfile;
    gProfile = nullptr;
    gShutDown = true;
}

QWebEngineProfile* start() {
    // Chromium refuses to run as root with its sandbox on.
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) {
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        Log::line("web engine: running as root, Chromium's sandbox is off");
    }
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        Log::line("web engine: shared OpenGL contexts were not switched on before the Qt application");

    auto* profile = new QWebEngineProfile(QStringLiteral("AlphabetCards"));
    const QString path = QString::fromStdString(storagePath());
    profile->setPersistentStoragePath(path);
    // In memory only: the disk cache would keep answers in the clear, a sign-in's redirect to the
    // address that carries the session among them.
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    QWebEngineSettings* settings = profile->settings();
    // A failed load leaves the page it started from, as no error page replaces it.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // Every address reaches the navigation decision; a web view never hands one to another program.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
    qAddPostRoutine(shutDown);
    Log::line("web engine: started");
    return profile;
}

}  // namespace

QWebEngineProfile* WebEngine::profile() {
    if (!gProfile && !gShutDown) gProfile = start();
    return gProfile;
}

bool WebEngine::isStarted() { return gProfile != nullptr; }

void WebEngine::track(QWidget* widget) {
    auto& list = tracked();
    std::erase_if(list, [](const QPointer<QWidget>& w) { return w.isNull(); });
    list.emplace_back(widget);
}

void WebEngine::deleteAllCookies() {
    if (gProfile) {
        gProfile->cookieStore()->deleteAllCookies();
        return;
    }
    // The engine keeps its cookies in one SQLite file; without it the next start has none.
    std::error_code ec;
    for (const char* name : {"Cookies", "Cookies-journal"}) std::filesystem::remove(storagePath() + "/" + name, ec);
}

}  // namespace platform::ui
