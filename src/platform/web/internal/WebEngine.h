#pragma once
// Inside the web layer only: the one engine profile that every web view uses (cookies under
// Caches, the cache in memory), made, and with it the engine started, on first use.

class QWebEngineProfile;
class QWidget;

namespace platform::ui {

class WebEngine {
public:
    // Starts the engine on the first call.
    static QWebEngineProfile* profile();
    static bool isStarted();
    // The pages in the widget end before the profile, and both before the engine, at exit.
    static void track(QWidget* widget);
    static void deleteAllCookies();
};

}  // namespace platform::ui
