#pragma once
// The classes of this library that interface files name: "BoolSettingCell". Registered by an
// explicit call at start-up (and before a row is loaded); calling again changes nothing.

class SettingsInterfaceClasses {
public:
    static void registerAll();
};
