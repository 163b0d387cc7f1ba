/*
 * Ties the class name used in interface files to the DeveloperCell type.
 */
#include "info/InfoInterfaceClasses.h"

#include "info/DeveloperCell.h"
#include "platform/ui/InterfaceFile.h"

void InfoInterfaceClasses::registerAll() { platform::ui::InterfaceFile::registerClass<DeveloperCell>("DeveloperCell"); }
