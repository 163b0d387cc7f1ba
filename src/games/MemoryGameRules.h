#pragma once
// What sets the three memory games apart: the group size and its tests, the settings they read,
// points and penalties, time allowances and bonus, record keys, the panel's delay and the classes
// of their cards and failed groups.

#include <array>
#include <memory>

class CardView;
class OpenedCardsSet;

struct MemoryGameRules {
    int groupSize;  // 2, 3 or 4 equal cards
    int gameType;   // for Difficulty
    const char* cardsTypeKey;
    const char* gameLanguageKey;
    const char* finalLetterKey;
    int pointsPerGroup;
    // Points lost by an already seen card of a failed group, by its place in the group.
    std::array<int, 4> penalties;
    // The time allowance T of each level, in seconds.
    std::array<int, 4> timeAllowances;
    // The time bonus for a game won in whole seconds s (at least 0).
    int (*timeBonus)(int allowance, int seconds);
    std::array<const char*, 4> recordKeys;
    double revealDelay;  // the victory panel shows this long after the winning tap
    bool logsGroups;     // "gameLang %i" at creation, "%i - closeCardsWhenOpened)" at each failed group
    std::shared_ptr<CardView> (*makeCardView)();
    std::shared_ptr<OpenedCardsSet> (*makeOpenedCardsSet)();
};
