#pragma once
// The quads game's settings screen: the pairs screen's rows over the quads game's keys.

#include "games/MatchSettingsController.h"

class MatchSettingsController4 : public MatchSettingsController {
public:
    MatchSettingsController4();
};
