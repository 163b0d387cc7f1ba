#pragma once
// The web view for interface files: "WebView" (outlet "delegate"; keys "scalesPageToFit",
// "javaScriptEnabled"). Registered by an explicit call at start-up; calling again changes nothing.

namespace platform::ui {

class WebInterfaceClasses {
public:
    static void registerAll();
};

}  // namespace platform::ui
