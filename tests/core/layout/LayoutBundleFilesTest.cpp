/*
 * Checks that the card table layouts in the bundle fit their screens and name pictures and
 * operations that exist. checkPages() builds each numbered letter page through
 * MLCardsViewContainer and gathers the letters of its cards, to be compared with the alphabet once
 * all pages are read. The bottom bar is built at two screen scales, and its buttons are compared
 * with the table's operation names and picture sizes.
 */
#include <gtest/gtest.h>

#include <set>

#include "LayoutTestSupport.h"
#include "core/cards/ImageHelpers.h"
#include "core/layout/MLButtonView.h"
#include "core/layout/MLCardView.h"
#include "core/layout/MLCardsViewContainer.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Unicode.h"

using namespace layout_test;
using namespace platform::ui;
using platform::Device;

namespace {
// The order matters: the letters met on the pages are compared with this string one by one, so Ё
// has to follow Е.
const std::string kRussian = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
const std::string kEnglish = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Splits UTF-8 text into letters of one or two bytes, enough for these two alphabets; a character
// of three or more bytes would be cut apart. The 66 bytes of kRussian give 33 letters.
std::vector<std::string> lettersOf(const std::string& alphabet) {
    std::vector<std::string> letters;
    for (size_t i = 0; i < alphabet.size();) {
        // The cast is needed where char is signed: the first byte of "А", 0xD0, would be negative
        // there, pass as less than 0x80 and be taken as a whole letter.
        size_t n = (static_cast<unsigned char>(alphabet[i]) < 0x80) ? 1 : 2;
        letters.push_back(alphabet.substr(i, n));
        i += n;
    }
    return letters;
}

// Every card of a page config lies inside the area and shows an existing picture of its letter.
void checkPages(const std::string& device, int pages, const std::string& language, const Size& landscape,
                const Size& portrait) {
    const auto alphabet = lettersOf(language == "ru" ? kRussian : kEnglish);
    std::vector<std::string> seen;
    for (int n = 0; n < pages; ++n) {
        const std::string config = "card_table_letters/" + device + "-" + std::to_string(n) + "-" + language + ".plist";
        MLCardsViewContainer page(Rect(0, 0, landscape.width, landscape.height), config);
        // Inside this helper a failed ASSERT returns only from checkPages(), so the caller goes on
        // with the next device or language.
        ASSERT_FALSE(page.subviews().empty()) << config;
        for (auto* v : page.layoutViews()) {
            auto* card = dynamic_cast<MLCardView*>(v);
            ASSERT_NE(card, nullptr) << config;
            seen.push_back(card->cardLetter());
            // The picture's name follows from the letter: a card for "B" must use
            // "letters-images/b".
            EXPECT_EQ(card->imageName(), "letters-images/" + platform::Unicode::toLower(card->cardLetter()));
            EXPECT_TRUE(ImageHelpers::imageWithResourceName(card->imageName())) << card->imageName();
            // Each card is tested twice, once for each orientation. On a phone in landscape, 480
            // by 275, a frame must keep x between 15 and 465 and y between 0 and 275.
            for (auto [frame, area] : {std::pair{card->landscapeFrame(), landscape}, {card->portraitFrame(), portrait}}) {
                EXPECT_FALSE(frame.isEmpty()) << config << " " << card->cardLetter();
                // Room to grow by 15 points on every side.
                EXPECT_GE(frame.x(), 15) << config << " " << card->cardLetter();
                EXPECT_GE(frame.y(), 0) << config << " " << card->cardLetter();
                EXPECT_LE(frame.maxX(), area.width - 15) << config << " " << card->cardLetter();
                EXPECT_LE(frame.maxY(), area.height) << config << " " << card->cardLetter();
            }
        }
    }
    // One comparison catches a missing letter, a repeated one and a wrong order, across page
    // borders too.
    EXPECT_EQ(seen, alphabet) << device << " " << language;
    // Pages are numbered from 0, so with 6 pages the last is 5 and a file numbered 6 must not
    // exist.
    const std::string past = "card_table_letters/" + device + "-" + std::to_string(pages) + "-" + language + ".plist";
    EXPECT_TRUE(platform::Bundle::pathForResource(past).empty()) << past;
}
}  // namespace

TEST(LayoutBundleFiles, LetterPagesHoldEachLetterOnceInOrder) {
    // The landscape height of 275 is the space above the bottom bar, whose frame starts at y 275.
    checkPages("iphone", 6, "ru", {480, 275}, {320, 430});
    checkPages("iphone", 5, "en", {480, 275}, {320, 430});
    checkPages("ipad", 1, "ru", {1024, 650}, {768, 900});
    checkPages("ipad", 1, "en", {1024, 650}, {768, 900});
}

TEST(LayoutBundleFiles, BottomBarButtonsNameTableOperationsAndShowPictures) {
    for (double scale : {1.0, 2.0}) {
        // Set before the bar is built, so that its pictures are loaded for the scale under test.
        Device::configure(Device::Idiom::Phone, scale);
        ManualLayoutContainer bar(Rect(0, 275, 480, 50), "card_table_letters/iphone-bottomBar.plist");
        bar.setOrientation(3);
        bar.setFrame(bar.frame());
        EXPECT_LE(bar.frame().maxY(), 320);
        std::set<std::string> operations, images;
        for (auto* v : bar.layoutViews()) {
            auto* button = dynamic_cast<MLButtonView*>(v);
            ASSERT_NE(button, nullptr);
            // A set, because two buttons share "switchTapAction:"; repeats collapse into one
            // entry.
            operations.insert(button->userInfo());
            images.insert(button->imageName());
            auto image = button->button()->image();
            ASSERT_TRUE(image) << button->imageName();
            EXPECT_DOUBLE_EQ(image->scale(), scale) << button->imageName();
            // Sizes are in points, so a picture must fill its button exactly at both scales.
            EXPECT_EQ(image->size(), button->portraitFrame().size) << button->imageName();
            EXPECT_LE(button->landscapeFrame().maxX(), 480);
            EXPECT_LE(button->portraitFrame().maxX(), 320);
        }
        EXPECT_EQ(operations, (std::set<std::string>{"goBack:", "goSettings:", "switchTapAction:", "playAnimalName:"}));
        // The plain table finds its two tap-action buttons by these names.
        EXPECT_TRUE(images.count("card_table_letters/sound"));
        EXPECT_TRUE(images.count("card_table_letters/ulitka"));
    }
    // At scale 2 the phone's button still measures 40 points; only the iPad's is 80.
    for (auto [idiom, scale, points] : {std::tuple{Device::Idiom::Phone, 1.0, 40.0}, {Device::Idiom::Phone, 2.0, 40.0},
                                        {Device::Idiom::Pad, 1.0, 80.0}}) {
        Device::configure(idiom, scale);
        auto image = Image::named("backButton.png");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), (Size{points, points}));
    }
}
