#pragma once
// The menu's view classes that layout files may name: "MainMenuButton", "SimpleMainMenuButton" and
// "MLBouncingView". Registered by an explicit call at start-up; calling again changes nothing.

class MenuLayoutClasses {
public:
    static void registerAll();
};
