// A game card's fitted picture, its two sides and its card type.
#include <gtest/gtest.h>

#include <memory>

#include "GamesTestSupport.h"
#include "core/settings/SettingsManager.h"
#include "games/CardView.h"
#include "games/CardView3.h"
#include "games/CardView4.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

using namespace platform::ui;
using games_test::GameDevice;

namespace {

// Counts draw calls and still draws as usual, so a test can tell a real redraw from a render that
// reuses what was drawn before.
class CountingCardView : public CardView {
public:
    int draws = 0;
    void draw(Canvas& canvas) override {
        ++draws;
        CardView::draw(canvas);
    }
};

// The index is also the card mode: 0 gives pictures and 1 gives letters. A failed ASSERT here
// leaves only this helper, and the calling test runs on.
void selectCardsType(const char* key, int index) {
    auto setting = SettingsManager::manager().valueListSettingForKey(key);
    ASSERT_TRUE(setting);
    setting->selectValueAtIndex(index);
}

}  // namespace

// The cell is 1.2 times as wide as high. Pictures, at about 1.018, fill the height and are centred
// across: (120 - 101.79) / 2 is about 9.11. Letters, at 1.4, fill the width and are centred down:
// (100 - 85.71) / 2 is about 7.14.
TEST(CardView, FitsTheCardTypesProportionsIntoTheCell) {
    const Rect pictures = CardView::fittedRect(CardView::kPictures, {120, 100});
    EXPECT_NEAR(pictures.x(), 9.11, 0.005);
    EXPECT_NEAR(pictures.y(), 0, 1e-9);
    EXPECT_NEAR(pictures.width(), 101.79, 0.005);
    EXPECT_NEAR(pictures.height(), 100, 1e-9);
    const Rect letters = CardView::fittedRect(CardView::kLetters, {120, 100});
    EXPECT_NEAR(letters.x(), 0, 1e-9);
    EXPECT_NEAR(letters.y(), 7.14, 0.005);
    EXPECT_NEAR(letters.width(), 120, 1e-9);
    EXPECT_NEAR(letters.height(), 85.71, 0.005);
}

// The first and third games always hold opposite values here, so a view that read the other's key
// would report the wrong mode. New views are made after each change of the settings.
TEST(CardView, EachGameReadsItsOwnCardType) {
    platform::test::TempHome home;
    selectCardsType(settingCardType, 0);
    selectCardsType(settingCardType3, 1);
    selectCardsType(settingCardType4, 1);
    EXPECT_EQ(CardView().mode(), CardView::kPictures);
    EXPECT_EQ(CardView3().mode(), CardView::kLetters);
    EXPECT_EQ(CardView4().mode(), CardView::kLetters);
    selectCardsType(settingCardType, 1);
    selectCardsType(settingCardType3, 0);
    EXPECT_EQ(CardView().mode(), CardView::kLetters);
    EXPECT_EQ(CardView3().mode(), CardView::kPictures);
    // A new card lies face down, which the flip counts in the next test start from.
    EXPECT_EQ(CardView3().side(), CardView::kBack);
}

// The count goes 1 for the first render, stays 1 after a flip to the back already shown, then 2
// for the face and 3 for the back again.
TEST(CardView, AFlipToTheSideShownDoesNotRedraw) {
    platform::test::TempHome home;
    GameDevice device(platform::Device::Idiom::Pad);
    auto view = std::make_shared<CountingCardView>();
    view->setFrame(Rect(10, 10, 120, 100));
    view->setCard(games_test::bundleCard("1", "cat", "К"));
    device.showPlainScreen()->addSubview(view);
    device.driver.render();
    EXPECT_EQ(view->draws, 1);
    view->flipToBack();
    // Giving the view the card it already holds must not cause a redraw either.
    view->setCard(view->card());
    device.driver.render();
    EXPECT_EQ(view->draws, 1);
    view->flipToFront();
    // The side changes at the call itself, while the drawing waits for the next render.
    EXPECT_EQ(view->side(), CardView::kFace);
    device.driver.render();
    view->flipToFront();
    device.driver.render();
    EXPECT_EQ(view->draws, 2);
    view->flipToBack();
    device.driver.render();
    EXPECT_EQ(view->draws, 3);
    EXPECT_EQ(view->side(), CardView::kBack);
}

namespace {

// The picture drawn alone at its fitted place in a white bitmap of the view's size.
Bitmap expectedDrawing(const Image& image, int mode, const Size& size) {
    Bitmap bitmap(int(size.width), int(size.height));
    Canvas canvas(bitmap);
    // The fill has to match the plain screen behind the view, which shows in the strips the fitted
    // picture leaves free.
    canvas.fill(Rect(0, 0, size.width, size.height), Color::white());
    canvas.drawImage(image, CardView::fittedRect(mode, size));
    return bitmap;
}

// Compares every third pixel in both directions and skips a border of 2, where edges may blend: a
// 120 by 100 frame gives 39 x 32 = 1248 samples. The tolerance of 24 absorbs small drawing
// differences, and counting first gives one failure instead of hundreds. The frame's origin is
// used as a window position, so the view must sit directly on a screen that starts at the window's
// corner.
void expectShows(Bitmap& window, const Rect& frame, const Bitmap& expected) {
    int differing = 0;
    for (int y = 2; y < int(frame.height()) - 2; y += 3)
        for (int x = 2; x < int(frame.width()) - 2; x += 3)
            if (!games_test::near(window.pixel(int(frame.x()) + x, int(frame.y()) + y), expected.pixel(x, y), 24))
                ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace

TEST(CardView, AWindowShowsTheBackThenTheFaceInTheFittedRectangle) {
    struct Case {
        platform::Device::Idiom idiom;
        int mode;
        const char* back;  // as the tablet and the phone name it
    };
    const Case cases[] = {
        {platform::Device::Idiom::Pad, CardView::kPictures, "animal_background@2x.png"},
        {platform::Device::Idiom::Phone, CardView::kPictures, "animal_background"},
        {platform::Device::Idiom::Pad, CardView::kLetters, "letter-background@2x.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back);
        // A new home for each case keeps the card type chosen in one from reaching the next.
        platform::test::TempHome home;
        GameDevice device(c.idiom);
        // Chosen before the view is made, so that the view starts with this mode.
        selectCardsType(settingCardType, c.mode);
        auto card = games_test::bundleCard("1", "cat", "К");
        auto view = std::make_shared<CardView>(Rect(20, 30, 120, 100));
        view->setCard(card);
        device.showPlainScreen()->addSubview(view);

        auto back = Image::named(c.back);
        // The picture is dereferenced below, so a missing file has to stop the test here.
        ASSERT_TRUE(back);
        Bitmap shown = device.driver.render();
        expectShows(shown, view->frame(), expectedDrawing(*back, c.mode, view->bounds().size));

        view->flipToFront();
        // The face depends on the mode: the letter's picture for letters, the puzzle picture
        // otherwise.
        auto face = c.mode == CardView::kLetters ? card->letterImage() : card->PuzzleImage();
        ASSERT_TRUE(face);
        shown = device.driver.render();
        expectShows(shown, view->frame(), expectedDrawing(*face, c.mode, view->bounds().size));
    }
}
