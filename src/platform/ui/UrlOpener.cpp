/*
 * Passes http, https and mailto addresses to an opener object and answers whether it opened them.
 * The scheme is checked first, so a refused address never reaches the opener. The opener sits in a
 * mutex-guarded global, filled with the desktop one on first use and replaceable at run time.
 */
#include "platform/ui/UrlOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <mutex>

#include "platform/foundation/Log.h"

namespace platform::ui {

namespace {

class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override {
        // StrictMode rejects malformed input that Qt's default mode would try to repair.
        QUrl address(QString::fromStdString(url), QUrl::StrictMode);
        if (!address.isValid() || address.scheme().isEmpty()) return false;
        return QDesktopServices::openUrl(address);
    }
};

// The scheme of an absolute address ("HTTPS" for "HTTPS://x"), lower-cased; empty for anything else.
std::string schemeOf(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        char c = url[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Digits and + - . count only after a first letter: "a1:x" gives "a1", "1a:x" gives empty.
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return {};
        scheme += char(letter ? (c | 0x20) : c);
    }
    return scheme;
}

std::mutex gMutex;
std::shared_ptr<UrlOpener> gOpener;

std::shared_ptr<UrlOpener> current() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gOpener) gOpener = std::make_shared<DesktopUrlOpener>();
    return gOpener;
}

}  // namespace

bool UrlOpener::openURL(const std::string& url) {
    std::string scheme = schemeOf(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        // The address itself may be anything a downloaded page holds: it is not logged.
        Log::line("refused to open an address that is not http, https or mailto");
        return false;
    }
    // current() hands out its own reference and has released the lock by now, so setShared() may
    // run during open() without destroying the opener in use.
    bool opened = current()->open(url);
    if (!opened) Log::line("could not open an address");
    return opened;
}

std::shared_ptr<UrlOpener> UrlOpener::setShared(std::shared_ptr<UrlOpener> opener) {
    std::lock_guard<std::mutex> lock(gMutex);
    auto previous = std::move(gOpener);
    gOpener = std::move(opener);
    return previous;
}

}  // namespace platform::ui
