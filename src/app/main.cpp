#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

int main(int argc, char** argv) {
    Application app(argc, argv);
    Window window;
    auto root = std::make_shared<ViewController>();
    root->view()->setBackgroundColor(Color::white());
    auto navigation = std::make_shared<NavigationController>(root);
    navigation->setNavigationBarHidden(true, false);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    return app.run();
}
