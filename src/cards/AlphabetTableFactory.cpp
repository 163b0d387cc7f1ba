/*
 * Chooses which alphabet table to create; the choice is made afresh on each call.
 */
#include "cards/AlphabetTableFactory.h"

#include "cards/CardViewerFactory.h"
#include "cards/EAGLTableController.h"
#include "cards/MLTableController.h"
#include "platform/foundation/Device.h"

bool AlphabetTableFactory::wantsOpenGLTable() {
    // rfind from position 0 is a prefix test. Tablets are ruled out first, without asking for the
    // viewer's name.
    return !platform::Device::current().isTablet() && CardViewerFactory::viewerClassName().rfind("EMEAGL", 0) == 0;
}

std::shared_ptr<platform::ui::ViewController> AlphabetTableFactory::table() {
    if (wantsOpenGLTable()) return EAGLTableController::init();
    return MLTableController::init();
}
