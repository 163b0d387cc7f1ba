/*
 * Ties the name used in interface files to the FGSegmentView class.
 */
#include "feedback/FeedbackInterfaceClasses.h"

#include "feedback/FGSegmentView.h"
#include "platform/ui/InterfaceFile.h"

void FeedbackInterfaceClasses::registerAll() {
    platform::ui::InterfaceFile::registerClass<FGSegmentView>("FGSegmentView");
}
