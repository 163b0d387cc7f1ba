/*
 * Turns a failed group's cards back once, whichever caller comes first. update and closeNow claim
 * the work by setting animating_ under the mutex, then call close; flipDidStop releases the cards
 * and sets closed_. After that both return at once, so a group cannot be used again.
 */
#include "games/OpenedCardsSet.h"

#include "games/CardView.h"
#include "platform/ui/View.h"

using namespace platform::ui;

OpenedCardsSet::OpenedCardsSet(size_t slots) : views_(slots) {}

OpenedCardsSet::~OpenedCardsSet() = default;

std::shared_ptr<CardView> OpenedCardsSet::view(size_t slot) const {
    return slot < views_.size() ? views_[slot] : nullptr;
}

void OpenedCardsSet::setView(size_t slot, std::shared_ptr<CardView> view) {
    if (slot < views_.size()) views_[slot] = std::move(view);
}

bool OpenedCardsSet::closed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

bool OpenedCardsSet::animating() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return animating_;
}

void OpenedCardsSet::update(double now) {
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (animating_ || closed_) return;
        if (now > startTime_ + delayBeforeClose_) start = animating_ = true;
    }
    // Runs after the lock is released: with no cards, close calls flipDidStop directly, which
    // takes the same non-recursive mutex.
    if (start) close();
}

void OpenedCardsSet::closeNow() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (animating_ || closed_) return;
        animating_ = true;
    }
    close();
}

void OpenedCardsSet::close() {
    // If the game is gone, the cards turn back silently.
    if (auto game = this->game()) game->playFailSound();
    bool first = true;
    for (const auto& view : views_) {
        if (!view) continue;
        View::Completion completion;
        // The first card's flip keeps the group, and with it every card, until it ends.
        if (first) completion = [self = shared_from_this()](bool) { self->flipDidStop(); };
        first = false;
        auto card = view;
        View::transition(*view, Transition::FlipFromLeft, kFlipDuration, AnimationCurve::EaseInOut,
                         [card] { card->flipToBack(); }, std::move(completion));
    }
    // Without this an empty group would stay animating and never report closed.
    if (first) flipDidStop();  // no card to turn
}

void OpenedCardsSet::flipDidStop() {
    for (auto& view : views_) view.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    animating_ = false;
}
