/*
 * Ties names that layout files may write to view classes; each string is the lookup key, so
 * renaming a class must leave it alone.
 */
#include "menu/MenuLayoutClasses.h"

#include "core/layout/ManualLayoutClassRegistry.h"
#include "menu/MLBouncingView.h"
#include "menu/MainMenuButton.h"
#include "menu/SimpleMainMenuButton.h"

void MenuLayoutClasses::registerAll() {
    ManualLayoutClassRegistry::registerClass<MainMenuButton>("MainMenuButton");
    ManualLayoutClassRegistry::registerClass<SimpleMainMenuButton>("SimpleMainMenuButton");
    ManualLayoutClassRegistry::registerClass<MLBouncingView>("MLBouncingView");
}
