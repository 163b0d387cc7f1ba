/*
 * Turns a game and a level into a grid by table lookup; the factory stores both values before the
 * lookup, which reads them back from the object.
 */
#include "games/Difficulty.h"

namespace {

struct Grid {
    int rows, columns;
};

// By game, then by level.
constexpr Grid kGrids[3][4] = {
    {{2, 4}, {3, 4}, {4, 5}, {5, 6}},
    {{2, 3}, {3, 4}, {3, 6}, {5, 6}},
    {{2, 4}, {3, 4}, {4, 4}, {4, 6}},
};

}  // namespace

std::shared_ptr<Difficulty> Difficulty::initWithDifficulty(int level, int gameType) {
    auto difficulty = std::make_shared<Difficulty>();
    difficulty->setValue(level);
    difficulty->setGameType(gameType);
    difficulty->calculateDifficulty();
    return difficulty;
}

void Difficulty::calculateDifficulty() {
    const int game = gameType_, level = value_;
    // Checked before indexing; a newly made object then keeps its zero counts.
    if (game < 0 || game > 2 || level < 0 || level > 3) return;
    const Grid grid = kGrids[game][level];
    // Each product divides evenly into the game's groups: triples at level 2 give 3 * 6 = 18
    // cards, six groups.
    cellCount_ = grid.rows * grid.columns;
    rowCount_ = grid.rows;
    colCount_ = grid.columns;
}
