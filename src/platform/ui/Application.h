#pragma once
// The application object: owns the Qt application, the main loop and the process lifecycle.

#include <functional>
#include <memory>

namespace platform::ui {

class Application {
public:
    // Creates the Qt application, reads "--device", makes this thread the main thread and turns
    // SIGTERM and SIGINT into an orderly quit.
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* shared();

    // Runs the main loop until quit(); answers the exit status.
    int run();
    void quit(int status = 0);

    // Called once on the main thread before the loop ends (window closed, quit(), SIGTERM).
    void setWillTerminate(std::function<void()> handler);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
