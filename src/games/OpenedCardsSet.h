#pragma once
// A failed group of a memory game: the cards that were opened and did not all match, face up for a
// moment before they turn back. The game polls it at every clock tick (update) and forces it shut
// when the child opens the next group's first card (closeNow); whichever comes first turns the cards
// back, once, with the game's fail sound. It reports closed when the first card's 0.3 s flip has
// ended.
//
// The group keeps its cards alive until their turn-back ends, also when a new deal took the grid
// away; it does not keep the game alive, and a game that is gone hears nothing. Times are the
// monotonic clock's (Clock::now()). Main thread only.

#include <memory>
#include <mutex>
#include <vector>

#include "games/FailSoundPlayer.h"

class CardView;

class OpenedCardsSet : public std::enable_shared_from_this<OpenedCardsSet> {
public:
    static constexpr double kFlipDuration = 0.3;

    // A pair: the first card opened first.
    OpenedCardsSet() : OpenedCardsSet(3) {}
    virtual ~OpenedCardsSet();
    OpenedCardsSet(const OpenedCardsSet&) = delete;
    OpenedCardsSet& operator=(const OpenedCardsSet&) = delete;

    std::shared_ptr<CardView> view1() const { return view(0); }
    void setView1(std::shared_ptr<CardView> view) { setView(0, std::move(view)); }
    std::shared_ptr<CardView> view2() const { return view(1); }
    void setView2(std::shared_ptr<CardView> view) { setView(1, std::move(view)); }
    // The pairs game leaves it empty.
    std::shared_ptr<CardView> view3() const { return view(2); }
    void setView3(std::shared_ptr<CardView> view) { setView(2, std::move(view)); }

    // The cards in slot order; empty slots hold nothing.
    std::shared_ptr<CardView> view(size_t slot) const;
    void setView(size_t slot, std::shared_ptr<CardView> view);
    size_t slotCount() const { return views_.size(); }

    double startTime() const { return startTime_; }
    void setStartTime(double time) { startTime_ = time; }
    double delayBeforeClose() const { return delayBeforeClose_; }
    void setDelayBeforeClose(double delay) { delayBeforeClose_ = delay; }
    std::shared_ptr<FailSoundPlayer> game() const { return game_.lock(); }
    void setGame(std::weak_ptr<FailSoundPlayer> game) { game_ = std::move(game); }

    // Starts the turn-back once now is past the start time plus the delay.
    void update(double now);
    // Starts the turn-back at once.
    void closeNow();
    bool closed() const;
    bool animating() const;

protected:
    explicit OpenedCardsSet(size_t slots);

private:
    // Runs once per group: the fail sound, then every card's flip to its back.
    void close();
    void flipDidStop();

    std::vector<std::shared_ptr<CardView>> views_;
    double startTime_ = 0;
    double delayBeforeClose_ = 0;
    std::weak_ptr<FailSoundPlayer> game_;
    mutable std::mutex mutex_;  // the two flags
    bool closed_ = false;
    bool animating_ = false;
};
