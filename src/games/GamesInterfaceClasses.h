#pragma once
// The memory games' classes that interface files may name: "VictoryLabel". Registered by an
// explicit call at start-up; calling again changes nothing.

class GamesInterfaceClasses {
public:
    static void registerAll();
};
