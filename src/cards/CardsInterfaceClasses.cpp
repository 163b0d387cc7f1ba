/*
 * Binds a class name used in interface files to its type.
 */
#include "cards/CardsInterfaceClasses.h"

#include "cards/RecordCell.h"
#include "platform/ui/InterfaceFile.h"

void CardsInterfaceClasses::registerAll() { platform::ui::InterfaceFile::registerClass<RecordCell>("RecordCell"); }
