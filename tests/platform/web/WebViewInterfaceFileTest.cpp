// A web view made from an interface file: its keys, and its delegate named by the "delegate" outlet.
#include <gtest/gtest.h>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/web/WebInterfaceClasses.h"
#include "WebViewSupport.h"

using namespace webtest;

namespace {

const char* kFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>objects</key><array><dict>
    <key>class</key><string>View</string><key>id</key><string>root</string>
    <key>frame</key><string>{{0, 0}, {400, 300}}</string>
    <key>subviews</key><array><dict>
      <key>class</key><string>WebView</string><key>id</key><string>web</string>
      <key>frame</key><string>{{0, 0}, {400, 300}}</string>
      <key>scalesPageToFit</key><true/>
      <key>javaScriptEnabled</key><false/>
      <key>outlets</key><dict><key>delegate</key><string>owner</string></dict>
    </dict></array>
  </dict></array>
  <key>ownerOutlets</key><dict><key>view</key><string>root</string><key>web</key><string>web</string></dict>
</dict></plist>)";

// A screen that is its web view's delegate through the file.
class WebOwner : public ViewController, public RecordingDelegate {
public:
    bool setOutlet(const std::string& name, const Reference& object) override {
        if (name != "web") return ViewController::setOutlet(name, object);
        web = object.as<WebView>();
        return true;
    }
    std::shared_ptr<WebView> web;
};

}  // namespace

TEST(WebViewInterfaceFile, AWebViewMadeFromAFileGetsItsKeysAndItsDelegate) {
    platform::test::TempHome home;
    platform::test::TempDir dir;
    ASSERT_TRUE(platform::FileUtil::writeFileAtomically(dir.file("Web.plist"), kFile));
    WebInterfaceClasses::registerAll();
    TestDriver driver;
    auto owner = std::make_shared<WebOwner>();
    platform::Log::Capture log;

    InterfaceFile::loadFile(dir.file("Web.plist"), owner);
    EXPECT_FALSE(log.contains("Web.plist"));  // the loader's lines name the file: every key was known
    ASSERT_TRUE(owner->web);
    EXPECT_EQ(owner->web->delegate(), std::static_pointer_cast<WebViewDelegate>(owner));
    EXPECT_TRUE(owner->web->scalesPageToFit());
    EXPECT_FALSE(owner->web->isJavaScriptEnabled());

    // The delegate hears the loads of the view.
    driver.show(owner);
    owner->web->loadRequest("file://" + dir.file("Web.plist"));
    ASSERT_TRUE(owner->waitFor("finish")) << owner->joined();
    EXPECT_TRUE(owner->has("should other file://" + dir.file("Web.plist"))) << owner->joined();
}
