/*
 * Points the shared settings screen at the triples rules and title.
 */
#include "games/MatchSettingsController3.h"

#include "games/GameScreen3.h"

MatchSettingsController3::MatchSettingsController3()
    : MatchSettingsController(GameScreen3::triplesRules(), "MENU_TITLE_3") {}
