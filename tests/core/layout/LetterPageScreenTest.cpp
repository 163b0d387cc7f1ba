/*
 * Builds a small phone screen from the bundled letter pages and bottom bar, then drives it with
 * touches and inspects the drawn pixels. LetterScreen puts the current page beneath the bar in a
 * swipe view; card taps and bar operations are noted in a log, while swipes replace the page. The
 * test follows one sequence: drawing, taps, then a swipe that begins on a card.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "LayoutTestSupport.h"
#include "core/layout/MLButtonView.h"
#include "core/layout/MLCardView.h"
#include "core/layout/MLCardsViewContainer.h"
#include "core/base/SelectorTable.h"
#include "core/touch/SwipeRecognizingView.h"
#include "platform/foundation/Log.h"

using namespace layout_test;
using namespace platform::ui;

namespace {
// The smallest alphabet page a phone shows: a page of letter cards over a swipe view, turned by
// swipes, and the bottom bar whose buttons run the operations their layout entries name.
class LetterScreen : public ViewController, public SwipeRecognizingViewTarget {
public:
    Recorder log;
    // Replaced by showPage() at every turn, so pointers to its cards must not be kept across a
    // swipe.
    std::shared_ptr<MLCardsViewContainer> page;
    std::shared_ptr<ManualLayoutContainer> bar;
    int pageNumber = 0;

    // The keys must match the userInfo strings of the bottom bar's layout, through which
    // loadView() connects each button. The table is built at the first call and shared by all
    // instances.
    static const SelectorTable<LetterScreen>& operations() {
        static const SelectorTable<LetterScreen> table{
            {"goBack:", &LetterScreen::goBack},
            {"goSettings:", &LetterScreen::goSettings},
            {"switchTapAction:", &LetterScreen::switchTapAction},
            {"playAnimalName:", &LetterScreen::playAnimalName},
        };
        return table;
    }

    void loadView() override {
        auto root = std::make_shared<SwipeRecognizingView>(Rect(0, 0, 480, 320));
        root->setBackgroundColor(Color::rgb255(250, 240, 210));
        // The target interface is LetterScreen's second base, unrelated to ViewController, so the
        // pointer is converted with a dynamic cast. shared_from_this() requires the screen to be
        // owned by a shared_ptr, as the test does with make_shared.
        root->setTarget(std::dynamic_pointer_cast<SwipeRecognizingViewTarget>(shared_from_this()));
        // Has to precede showPage(), which inserts the page into view().
        setView(root);
        showPage(0);
        bar = std::make_shared<ManualLayoutContainer>(Rect(0, 275, 480, 50), "card_table_letters/iphone-bottomBar.plist");
        auto self = std::static_pointer_cast<LetterScreen>(shared_from_this());
        for (auto* v : bar->layoutViews())
            if (auto* b = dynamic_cast<MLButtonView*>(v))
                operations().connect(*b->button(), self, b->userInfo(), ControlEventTouchUpInside);
        bar->setOrientation(interfaceOrientation());
        root->addSubview(bar);
    }

    // Takes the old page out before building the new one, connects every card to tappedCardView()
    // and applies the current orientation. On the first call there is no old page to remove.
    void showPage(int number) {
        if (page) page->removeFromSuperview();
        pageNumber = number;
        page = std::make_shared<MLCardsViewContainer>(Rect(0, 0, 480, 275),
                                                      "card_table_letters/iphone-" + std::to_string(number) + "-ru.plist");
        auto self = std::static_pointer_cast<LetterScreen>(shared_from_this());
        for (auto* v : page->layoutViews())
            if (auto* card = dynamic_cast<MLCardView*>(v)) card->setTarget(self, &LetterScreen::tappedCardView);
        page->setOrientation(interfaceOrientation());
        // Index 0 keeps the page beneath the bar, which is already in the view when a swipe turns
        // the page.
        view()->insertSubview(page, 0);
    }

    void tappedCardView(MLCardView* card) { log.note("card " + card->cardLetter()); }
    void goNext(View*) override { showPage((pageNumber + 1) % 6); }
    // Adding 5 modulo 6 steps back one page without a negative remainder: page 0 leads to 5, page
    // 3 to 2.
    void goPrev(View*) override { showPage((pageNumber + 5) % 6); }
    void goBack(View*) { log.note("goBack:"); }
    void goSettings(View*) { log.note("goSettings:"); }
    // Hides the view around the tapped button, not just the button, so that the next tap at the
    // same place can reach the twin.
    void switchTapAction(View* sender) { log.note("switchTapAction:"), sender->superview()->setHidden(true); }
    void playAnimalName(View*) { log.note("playAnimalName:"); }
};

// Sums the differences of the three colour channels and ignores alpha. From (250, 240, 210) to
// (240, 138, 36) it is 10 + 102 + 174 = 286.
int distance(Bitmap::Pixel a, Bitmap::Pixel b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}
}  // namespace

TEST(LetterPageScreen, BuiltFromTheBundleLayoutsDrivenByTouchesAndDrawn) {
    TestDriver driver(platform::Device::Idiom::Phone);
    auto screen = std::make_shared<LetterScreen>();
    driver.show(screen);
    ASSERT_EQ(screen->page->subviews().size(), 6u);
    ASSERT_EQ(screen->bar->subviews().size(), 5u);
    // The bar was created 50 points high; after layout its height is that of its 44-point buttons.
    EXPECT_EQ(screen->bar->frame(), Rect(0, 275, 480, 44));

    // The first card lies where its landscape entry puts it, and shows its picture.
    auto* first = dynamic_cast<MLCardView*>(screen->page->subviews().front().get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cardLetter(), "А");
    // Kept as copies, since the swipe later removes the page that `first` belongs to while these
    // values are still needed.
    const Rect cardFrame = first->frame();
    const Point inCard = cardFrame.center();
    Bitmap picture = driver.render();
    // Five points beyond the card's lower right corner, where the root view's own colour must show
    // unchanged.
    const Bitmap::Pixel background = picture.pixelAtPoint({cardFrame.maxX() + 5, cardFrame.maxY() + 5});
    EXPECT_EQ(background, (Bitmap::Pixel{250, 240, 210, 255}));
    // Three points inside the left edge at mid-height; a distance above 30 means something other
    // than background is drawn there.
    EXPECT_GT(distance(picture.pixelAtPoint({cardFrame.x() + 3, inCard.y}), background), 30) << "the card's picture";
    // The buttons are 44 points wide and high, so adding 22 to a button's left edge and to the
    // bar's top gives its centre, here (30, 297).
    const Point backButton{8 + 22, 275 + 22};
    EXPECT_LT(distance(picture.pixelAtPoint({backButton.x, backButton.y - 15}), {240, 138, 36, 255}), 40);

    // A card tap, the bar's buttons, a swipe that starts on a card.
    driver.tap(inCard);
    driver.advance(0.5);
    driver.tap(backButton);
    driver.tap({288 + 22, 275 + 22});  // the tap-action button hides itself, its twin shows
    driver.tap({288 + 22, 275 + 22});
    driver.tap({428 + 22, 275 + 22});
    driver.tap({148 + 22, 275 + 22});
    // The order is compared as well, and the two taps at one place must log the operation twice,
    // once for each twin.
    EXPECT_EQ(screen->log.calls, (std::vector<std::string>{"card А", "goBack:", "switchTapAction:",
                                                           "switchTapAction:", "goSettings:", "playAnimalName:"}));
    // The finger travels 130 points to the left with only 10 down, in two moves, and must be taken
    // as a swipe to the next page although it went down on a card.
    int f = driver.press(inCard);
    driver.advance(0.1);
    driver.move(f, {inCard.x - 60, inCard.y});
    driver.move(f, {inCard.x - 130, inCard.y + 10});
    driver.release(f);
    EXPECT_EQ(screen->pageNumber, 1);
    auto* next = dynamic_cast<MLCardView*>(screen->page->subviews().front().get());
    // The first page holds six letters, А to Е, so the second begins with Ё.
    EXPECT_EQ(next->cardLetter(), "Ё");
    EXPECT_EQ(screen->log.calls.size(), 6u) << "the card the swipe began on left with its page";
    driver.advance(0.5);
    Bitmap turned = driver.render();
    // The same spot is tested again, showing that the new page is drawn and not merely recorded in
    // pageNumber.
    EXPECT_GT(distance(turned.pixelAtPoint({cardFrame.x() + 3, inCard.y}), background), 30);
}
