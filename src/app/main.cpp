#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

int main(int argc, char** argv) {
    platform::ui::Application app(argc, argv);
    platform::ui::Window window;
    window.makeKeyAndVisible();
    int status = app.run();
    return status;
}
