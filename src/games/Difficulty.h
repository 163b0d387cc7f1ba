#pragma once
// A memory game's grid size for a level: rows, columns and cards. Made once by a game screen.

#include <atomic>
#include <memory>

class Difficulty {
public:
    enum GameType { kPairs = 0, kTriples = 1, kQuads = 2 };

    // Sets the level and the game and looks the grid up.
    static std::shared_ptr<Difficulty> initWithDifficulty(int level, int gameType);

    // Sets the three counts from the table; a level outside 0 to 3 or an unknown game changes nothing.
    void calculateDifficulty();

    int rowCount() const { return rowCount_; }
    void setRowCount(int value) { rowCount_ = value; }
    int colCount() const { return colCount_; }
    void setColCount(int value) { colCount_ = value; }
    int cellCount() const { return cellCount_; }
    void setCellCount(int value) { cellCount_ = value; }
    // The level, 0 (very easy) to 3 (hard). Changing it later does not recompute the counts.
    int value() const { return value_; }
    void setValue(int value) { value_ = value; }
    int gameType() const { return gameType_; }
    void setGameType(int value) { gameType_ = value; }

private:
    std::atomic<int> rowCount_{0};
    std::atomic<int> colCount_{0};
    std::atomic<int> cellCount_{0};
    std::atomic<int> value_{0};
    std::atomic<int> gameType_{0};
};
