/*
 * Makes the web view known to interface files by name, and ties two boolean keys to the setters
 * that receive the values read.
 */
#include "platform/web/WebInterfaceClasses.h"

#include "platform/ui/InterfaceFile.h"
#include "platform/web/WebView.h"

namespace platform::ui {

void WebInterfaceClasses::registerAll() {
    InterfaceFile::registerClass<WebView>("WebView");
    InterfaceFile::registerKey<WebView>("scalesPageToFit", InterfaceFile::readBool, &WebView::setScalesPageToFit);
    InterfaceFile::registerKey<WebView>("javaScriptEnabled", InterfaceFile::readBool, &WebView::setJavaScriptEnabled);
}

}  // namespace platform::ui
