/*
 * Ties the name "BoolSettingCell" to its class, so that interface files can create it.
 */
#include "settings/SettingsInterfaceClasses.h"

#include "platform/ui/InterfaceFile.h"
#include "settings/BoolSettingCell.h"

void SettingsInterfaceClasses::registerAll() {
    platform::ui::InterfaceFile::registerClass<BoolSettingCell>("BoolSettingCell");
}
