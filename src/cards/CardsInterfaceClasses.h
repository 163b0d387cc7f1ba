#pragma once
// The classes of this library that interface files name: "RecordCell" (the recording screen's row).
// Registered by an explicit call at start-up; calling again changes nothing.

class CardsInterfaceClasses {
public:
    static void registerAll();
};
