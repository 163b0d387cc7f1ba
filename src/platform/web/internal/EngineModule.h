#pragma once
// Inside the web layer only: what the web view asks of the web engine, which lives in a module of its
// own (src/platform/web/engine, libalphabet-cards-web.so) loaded on the first web view, so that a
// start that shows no web page never maps the engine's libraries. Both sides share Qt's libraries;
// the module uses nothing else of ours, so this header stays free of the engine's types.

#include <QColor>
#include <QSizeF>
#include <QUrl>

#include <memory>

class QWidget;

namespace platform::ui::engine {

// Raised whenever this header changes, so that a module left from another build is refused.
constexpr int kInterfaceVersion = 1;

enum class Navigation { LinkClicked, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };
enum class LoadStatus { Started, Succeeded, Failed };
enum class ErrorDomain { None, Network, Http, Certificate, Other };

struct LoadInfo {
    LoadStatus status = LoadStatus::Started;
    QUrl url;
    ErrorDomain domain = ErrorDomain::None;
    int errorCode = 0;
};

// What a page tells its web view, on the main thread.
class PageEvents {
public:
    virtual ~PageEvents() = default;
    virtual bool acceptNavigation(const QUrl& url, Navigation type, bool mainFrame) = 0;
    virtual void loadingChanged(const LoadInfo& info) = 0;
    virtual void urlChanged(const QUrl& url) = 0;
    virtual void contentsSizeChanged(const QSizeF& size) = 0;
    // A link asked for a new window; answered later by a load in the same page.
    virtual void newWindowRequested(const QUrl& url) = 0;
};

// One web view's page and its widget. Calls after the engine has ended the page do nothing.
class Page {
public:
    virtual ~Page() = default;
    // The engine's widget, a child of the parent given at making; ends with it.
    virtual QWidget* widget() = 0;
    // No more events from here on.
    virtual void detach() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual QUrl url() const = 0;
    virtual double zoomFactor() const = 0;
    virtual void setZoomFactor(double zoom) = 0;
    virtual QColor backgroundColor() const = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
    virtual QSizeF contentsSize() const = 0;
    virtual void setJavaScriptEnabled(bool enabled) = 0;
};

// The started engine and its one profile.
class Engine {
public:
    virtual ~Engine() = default;
    // nullptr once the engine has ended (at the end of the Qt application).
    virtual std::unique_ptr<Page> makePage(QWidget* parent, PageEvents& events) = 0;
    // false once the engine has ended: the stored cookies are then the caller's to remove.
    virtual bool deleteAllCookies() = 0;
};

}  // namespace platform::ui::engine

// The module's one entry, looked up by name: starts the engine with its storage under `storagePath`
// (kept for the life of the process). nullptr for another interface version.
extern "C" platform::ui::engine::Engine* alphabetCardsStartWebEngine(int interfaceVersion, const char* storagePath);
