#pragma once
// A rocket that flies up and to the right from the bottom left corner and leaves puffs of smoke.
// The two puffs are subviews of the rocket that move against it, so they stay where they were left
// in the scene; one-shot timers put them at the rocket's tail in turn, for as long as the rocket
// exists. A start replaces the pending puff step, so one puff cycle runs per rocket.

#include <memory>

#include "menu/movingObject.h"

class rocket : public movingObject {
public:
    rocket();
    ~rocket() override;

    // Starts at (10, parent height − 10) with both puffs hidden, the first puff 0.4 s later;
    // nothing while it is inside.
    void setMove() override;
    // Hides the rocket once its centre is 100 points above the top edge.
    void move() override;

    // The puff steps, each run by a one-shot timer and scheduling the next, `delay` apart. The first
    // puts cloud1 whole at the tail; the second shrinks and fades cloud1 and puts cloud2 at the tail.
    virtual void showFirstCloud();
    virtual void showSecondCloud();
    // Both puffs fading, the first step 2 × delay later; nothing in the application runs it.
    virtual void thirdStep();

    const std::shared_ptr<platform::ui::ImageView>& cloud1() const { return cloud1_; }
    const std::shared_ptr<platform::ui::ImageView>& cloud2() const { return cloud2_; }
    // Seconds between puff steps.
    float delay() const { return delay_; }

private:
    void nextStep(double seconds, void (rocket::*step)());

    std::shared_ptr<platform::ui::ImageView> cloud1_, cloud2_;
    // Where a new puff goes, in the rocket's coordinates: its tail.
    int xFromCloud_ = 0, yFromCloud_ = 0;
    float delay_ = 0;
    std::shared_ptr<platform::Timer> step_;
};
