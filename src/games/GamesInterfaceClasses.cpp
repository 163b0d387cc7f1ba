/*
 * Makes VictoryLabel available to interface files under its own name.
 */
#include "games/GamesInterfaceClasses.h"

#include "games/VictoryLabel.h"
#include "platform/ui/InterfaceFile.h"

void GamesInterfaceClasses::registerAll() {
    platform::ui::InterfaceFile::registerClass<VictoryLabel>("VictoryLabel");
}
