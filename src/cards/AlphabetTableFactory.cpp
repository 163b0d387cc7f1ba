#include "cards/AlphabetTableFactory.h"

#include "cards/CardViewerFactory.h"
#include "cards/MLTableController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"

bool AlphabetTableFactory::wantsOpenGLTable() {
    return !platform::Device::current().isTablet() && CardViewerFactory::viewerClassName().rfind("EMEAGL", 0) == 0;
}

std::shared_ptr<platform::ui::ViewController> AlphabetTableFactory::table() {
    if (wantsOpenGLTable()) platform::Log::line("The OpenGL alphabet table is not built yet; showing the plain one");
    return MLTableController::init();
}
