#pragma once
// The VKontakte fixture with a window: a main navigation controller whose top screen the VKontakte
// screens present themselves on, and a login-screen delegate that writes down its calls before it
// passes them to the client.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebInterfaceClasses.h"
#include "VKTestSupport.h"

namespace vktest {

class RecordingAuthDelegate : public VKAuthControllerDelegate {
public:
    void authDidFinish(VKAuthController& controller) override {
        calls.push_back("finish");
        FGVkontakteDispatcher::sharedInstance()->authDidFinish(controller);
    }
    void authCanceled(VKAuthController& controller) override {
        calls.push_back("cancel");
        FGVkontakteDispatcher::sharedInstance()->authCanceled(controller);
    }
    std::vector<std::string> calls;
};

class VKScreenFixture : public VKFixture {
protected:
    void SetUp() override {
        VKFixture::SetUp();
        platform::ui::WebInterfaceClasses::registerAll();
        navigation->setNavigationBarHidden(true, false);
        driver.show(navigation);
        FGVkontakteDispatcher::setPresentingScreenLink([this] { return navigation->topViewController(); });
    }
    void TearDown() override {
        FGVkontakteDispatcher::setPresentingScreenLink(nullptr);
        if (menu->modalViewController()) {
            menu->dismissModalViewController(false);
            settle();
        }
        VKFixture::TearDown();
    }

    // Ends the running slides.
    void settle() { driver.advance(1); }
    // The screen presented on the menu, the top of its navigation controller.
    template <class T>
    std::shared_ptr<T> presented() {
        auto* modal = dynamic_cast<platform::ui::NavigationController*>(menu->modalViewController());
        if (!modal || !modal->topViewController()) return nullptr;
        return std::dynamic_pointer_cast<T>(modal->topViewController()->shared_from_this());
    }
    // A login screen presented as the client presents it, with the recording delegate.
    std::shared_ptr<VKAuthController> presentLogin() {
        auto login = VKAuthController::init();
        login->setDelegate(recorder);
        menu->presentModalViewController(std::make_shared<platform::ui::NavigationController>(login), true);
        settle();
        return login;
    }
    bool waitFor(const std::function<bool()>& condition) { return platform::test::pumpUntil(condition, 30); }
    // Requests for a path, as the stand-in recorded them.
    size_t requestsFor(const std::string& path) { return server.requests(path).size(); }

    platform::ui::TestDriver driver;
    std::shared_ptr<platform::ui::ViewController> menu = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<platform::ui::NavigationController> navigation =
        std::make_shared<platform::ui::NavigationController>(menu);
    std::shared_ptr<RecordingAuthDelegate> recorder = std::make_shared<RecordingAuthDelegate>();
};

}  // namespace vktest
