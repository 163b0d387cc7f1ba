#pragma once
// The triples game's settings screen: the pairs screen's rows over the triples game's keys.

#include "games/MatchSettingsController.h"

class MatchSettingsController3 : public MatchSettingsController {
public:
    MatchSettingsController3();
};
