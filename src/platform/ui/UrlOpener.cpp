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
        QUrl address(QString::fromStdString(url), QUrl::StrictMode);
        if (!address.isValid() || address.scheme().isEmpty()) return false;
        return QDesktopServices::openUrl(address);
    }
};

std::mutex gMutex;
std::shared_ptr<UrlOpener> gOpener;

std::shared_ptr<UrlOpener> current() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gOpener) gOpener = std::make_shared<DesktopUrlOpener>();
    return gOpener;
}

}  // namespace

bool UrlOpener::openURL(const std::string& url) {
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
