#pragma once
// The base of the start screen's animated figures: a picture that moves itself one step per tick of
// its own repeating 1/60 s timer. A figure is made centred at (-1, -1), outside its parent, so that
// its first setMove starts it. Its parent's frame is what it moves in; without a parent it sees an
// empty rectangle. Main thread only.

#include <memory>
#include <string>

#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"

class movingObject : public platform::ui::ImageView {
public:
    // A bundle picture by its exact name ("animation/ball.png"), framed at its size.
    explicit movingObject(const std::string& imageName);
    ~movingObject() override;

    // Starts (or restarts) the run by the figure's own rule; nothing on the base.
    virtual void setMove() {}
    // One tick; sent by the figure's timer only. Nothing on the base.
    virtual void move() {}

    void setSpeedX(int x, int y) {
        mXSpeed = x;
        mYSpeed = y;
    }
    int xSpeed() const { return mXSpeed; }
    int ySpeed() const { return mYSpeed; }
    // The turn of the ball and the balloon, radians; never reset.
    float angle() const { return mAngle; }
    // The running tick timer, or nullptr before the first start.
    const std::shared_ptr<platform::Timer>& myTimer() const { return myTimer_; }

protected:
    // The parent's frame, or the empty rectangle without a parent.
    platform::ui::Rect parentFrame() const;
    // The start rule of the ball, balloon, rocket and yacht: a figure whose centre lies inside its
    // parent is still on its way.
    bool isOnItsWay() const { return parentFrame().contains(center()); }
    // Cancels the running tick timer and starts a new one.
    void startTicking();
    // A timer running one of this figure's operations; it runs nothing once the figure is gone.
    template <class T>
    std::shared_ptr<platform::Timer> schedule(double seconds, bool repeats, void (T::*step)()) {
        std::weak_ptr<platform::ui::View> weak = weak_from_this();
        return platform::Timer::schedule(seconds, repeats, [weak, step] {
            if (auto self = weak.lock()) (static_cast<T*>(self.get())->*step)();
        });
    }
    static bool isTablet();

    int mXSpeed = 0;
    int mYSpeed = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    float mAngle = 0;

private:
    std::shared_ptr<platform::Timer> myTimer_;
};
