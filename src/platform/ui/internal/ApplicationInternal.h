#pragma once
// Inside the UI layer only: lifecycle events that the windows and the test driver report to the
// application object. Each does nothing when no application object exists.

namespace platform::ui::lifecycle {

void launch();           // what run() does first
void terminate();        // what the end of the loop does
void resignActive();     // the window lost the focus
void becomeActive();     // the window got the focus
void enterBackground();  // minimised
void enterForeground();  // restored

}  // namespace platform::ui::lifecycle
