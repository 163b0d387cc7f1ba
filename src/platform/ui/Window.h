#pragma once
// The one window, at the device's size in points, landscape.

#include <memory>

namespace platform::ui {

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void makeKeyAndVisible();
    double width() const;   // points
    double height() const;  // points

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
