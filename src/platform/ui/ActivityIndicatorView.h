#pragma once
// A spinner: twelve spokes turning a step every twelfth of a second while it animates. It ticks on
// the platform clock only while it animates inside a window; stopped, it hides itself unless told
// not to (a new spinner is stopped, so hidden).

#include <memory>

#include "platform/ui/View.h"

namespace platform {
class Timer;
}

namespace platform::ui {

class ImageView;

// Large white is 37 points across; white and gray are 20.
enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    ~ActivityIndicatorView() override;

    ActivityIndicatorViewStyle style() const { return style_; }
    void setStyle(ActivityIndicatorViewStyle style);  // keeps the centre
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void didMoveToWindow() override;

private:
    void updateTicking();
    void step();
    ActivityIndicatorViewStyle style_;
    std::shared_ptr<ImageView> spokes_;
    std::shared_ptr<Timer> timer_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    int step_ = 0;
};

}  // namespace platform::ui
