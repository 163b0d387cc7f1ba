#include "platform/ui/Window.h"

#include <QString>
#include <QWidget>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"

namespace platform::ui {

struct Window::Impl {
    std::unique_ptr<QWidget> widget;
};

Window::Window() : impl_(std::make_unique<Impl>()) {
    impl_->widget = std::make_unique<QWidget>();
    impl_->widget->setWindowTitle(QString::fromStdString(Bundle::displayName()));
    const Device& d = Device::current();
    impl_->widget->resize(int(d.screenWidth()), int(d.screenHeight()));
    impl_->widget->setStyleSheet("background-color: white;");
}

Window::~Window() = default;

void Window::makeKeyAndVisible() {
    impl_->widget->show();
    impl_->widget->raise();
    impl_->widget->activateWindow();
}

double Window::width() const { return Device::current().screenWidth(); }
double Window::height() const { return Device::current().screenHeight(); }

}  // namespace platform::ui
