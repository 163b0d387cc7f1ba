/*
 * Points the shared settings screen at the quads rules and title.
 */
#include "games/MatchSettingsController4.h"

#include "games/GameScreen4.h"

MatchSettingsController4::MatchSettingsController4()
    : MatchSettingsController(GameScreen4::quadsRules(), "MENU_TITLE_4") {}
