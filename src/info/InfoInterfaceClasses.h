#pragma once
// The classes of this library that interface files name: "DeveloperCell". Registered by an explicit
// call at start-up; calling again changes nothing.

class InfoInterfaceClasses {
public:
    static void registerAll();
};
