#pragma once
// The single-card viewer: the current set's cards one at a time as one large picture, turned with a
// 0.75 s flip by swipes, taps and the arrow buttons, with the page-turn sound and the card's letter
// and word. Its view comes from the interface file "CardsController"; it lays the views out itself.
// A white splash covers the view until its first appearance has faded it. Landscape only.
// Main thread only.

#include <memory>
#include <string>

#include "cards/CardViewer.h"
#include "core/touch/SwipeRecognizingViewTarget.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class ImageView;
}  // namespace platform::ui

class CardsController : public CardViewer, public SwipeRecognizingViewTarget {
    struct Key {};

public:
    static constexpr const char* kInterfaceFile = "CardsController";
    static constexpr const char* kBreadcrumb = "Pelkora: Cards controller - uikit";
    static constexpr double kFlipDuration = 0.75;

    // Over the current set's deck, at its first card.
    static std::shared_ptr<CardsController> init();
    // The same, at that card (the first when the deck lacks it).
    static std::shared_ptr<CardsController> initWithSetId(const std::string& setId, const std::string& cardId);
    explicit CardsController(Key);
    ~CardsController() override;

    // The interface file's views.
    const std::shared_ptr<platform::ui::ImageView>& cardImage() const { return cardImage_; }
    const std::shared_ptr<platform::ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<platform::ui::Button>& prevButton() const { return prevButton_; }
    const std::shared_ptr<platform::ui::Button>& backButton() const { return backButton_; }
    // A flip is running: turns and replays are ignored meanwhile.
    bool isFlipping() const { return blockUserInteraction_; }

    // Turns; swipes on the swipe view send them with the swipe view as sender, which kid mode ignores.
    void goNext(platform::ui::View* sender) override;
    void goPrev(platform::ui::View* sender) override;
    // Plays the current card again.
    void playSound(platform::ui::View* sender) override;
    // A tap on the swipe view.
    void proceedTap(platform::ui::View* sender) override;

    // The card's picture for the current orientation into cardImage.
    void displayCard(const Card& card);
    void animateFlip(platform::ui::Transition transition);
    void correctViewForOrientation(platform::ui::InterfaceOrientation orientation);
    // The rectangle of that size centred in the given one.
    static platform::ui::Rect centeredRectWithSize(const platform::ui::Size& size, const platform::ui::Rect& rect);

    bool setOutlet(const std::string& name, const Reference& object) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void willRotateToInterfaceOrientation(platform::ui::InterfaceOrientation orientation, double duration) override;

private:
    void turn(platform::ui::View* sender, bool forward);
    void showPicture(const Card& card, platform::ui::InterfaceOrientation orientation);
    void showButtons(bool shown);
    void flipDidStop();

    std::shared_ptr<platform::ui::Button> nextButton_;
    std::shared_ptr<platform::ui::Button> prevButton_;
    std::shared_ptr<platform::ui::Button> backButton_;
    std::shared_ptr<platform::ui::ImageView> cardImage_;
    bool blockUserInteraction_ = false;
};
