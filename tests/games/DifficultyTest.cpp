// The grid sizes of the three games' levels.
#include <gtest/gtest.h>

#include "games/Difficulty.h"

TEST(Difficulty, EveryLevelOfEveryGameHasItsGrid) {
    struct Case {
        int game, level, rows, columns;
    };
    const Case cases[] = {
        {0, 0, 2, 4}, {0, 1, 3, 4}, {0, 2, 4, 5}, {0, 3, 5, 6},  // pairs
        {1, 0, 2, 3}, {1, 1, 3, 4}, {1, 2, 3, 6}, {1, 3, 5, 6},  // triples
        {2, 0, 2, 4}, {2, 1, 3, 4}, {2, 2, 4, 4}, {2, 3, 4, 6},  // quads
    };
    // Indexed by game number. Cells must divide evenly into groups or some card would lack its
    // partners: level 2 of the triples has 3 x 6 = 18 cells, six groups of 3.
    const int groupSize[] = {2, 3, 4};
    for (const auto& c : cases) {
        SCOPED_TRACE("game " + std::to_string(c.game) + " level " + std::to_string(c.level));
        auto d = Difficulty::initWithDifficulty(c.level, c.game);
        EXPECT_EQ(d->rowCount(), c.rows);
        EXPECT_EQ(d->colCount(), c.columns);
        EXPECT_EQ(d->cellCount(), c.rows * c.columns);
        EXPECT_EQ(d->cellCount() % groupSize[c.game], 0);
        EXPECT_EQ(d->value(), c.level);
        EXPECT_EQ(d->gameType(), c.game);
    }
}

// Levels run from 0 to 3 and games from 0 to 2. The cases step just outside each end, then put
// both out of range; an object still comes back, with zero counts.
TEST(Difficulty, AnUnknownLevelOrGameGivesAnEmptyGrid) {
    const std::pair<int, int> cases[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {7, 9}};
    for (const auto& [level, game] : cases) {
        auto d = Difficulty::initWithDifficulty(level, game);
        EXPECT_EQ(d->rowCount(), 0);
        EXPECT_EQ(d->colCount(), 0);
        EXPECT_EQ(d->cellCount(), 0);
    }
}

// Level 3 of the triples has 5 x 6 = 30 cells. The setters leave that count alone until
// calculateDifficulty runs, which then gives 2 x 4 = 8 for level 0 of the quads.
TEST(Difficulty, ChangingTheLevelLaterKeepsTheCounts) {
    auto d = Difficulty::initWithDifficulty(3, 1);
    d->setValue(0);
    d->setGameType(2);
    EXPECT_EQ(d->cellCount(), 30);
    d->calculateDifficulty();
    EXPECT_EQ(d->cellCount(), 8);
}
