#pragma once
// Inside the UI layer only: the platform's own classes and keys of interface files (InterfaceFile.h).

namespace platform::ui {

void registerPlatformInterfaceClasses();

}  // namespace platform::ui
