/*
 * Checks how pictures are loaded, found by name, drawn, darkened and encoded, along with the
 * Canvas, Bitmap and Font they rely on. Most tests draw into a Bitmap and read single pixels back,
 * so they exercise decoding and drawing together. Sizes come in two units throughout: pixels, and
 * points, which are pixels divided by the scale. The picture fixtures are read from the source
 * tree, and the font test needs PT Sans to be installed.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

using namespace platform;
using namespace platform::ui;

namespace {
// The fixtures live beside the UI tests.
const std::string kData = AC_SOURCE_DIR "/tests/platform/ui/data";
}

TEST(Image, FilesGiveSizeInPointsAndScaleFromTheirName) {
    auto card = Image::fromFile(kData + "/card@2x.png");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->scale(), 2);
    EXPECT_EQ(card->pixelWidth(), 8);
    // The file is 8 by 4 pixels, and the @2x in its name halves that to 4 by 2 points.
    EXPECT_EQ(card->size(), (Size{4, 2}));
    auto asShown = card->withScale(1);  // the same pixels, a point each
    EXPECT_EQ(asShown->size(), (Size{8, 4}));
    EXPECT_EQ(asShown->pixelWidth(), 8);
    EXPECT_EQ(card->scale(), 2);

    auto jpeg = Image::fromFile(kData + "/grey.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->scale(), 1);
    EXPECT_EQ(jpeg->size(), (Size{8, 8}));
    Bitmap b(8, 8);
    Canvas(b).drawImage(*jpeg, Rect(0, 0, 8, 8));
    // JPEG is lossy, so the grey is compared with a tolerance, while alpha must be exact.
    EXPECT_NEAR(b.pixel(4, 4).green, 160, 3);
    EXPECT_EQ(b.pixel(4, 4).alpha, 255);

    EXPECT_FALSE(Image::fromFile(kData + "/broken.png"));
    EXPECT_FALSE(Image::fromFile(kData + "/missing.png"));
    EXPECT_FALSE(Image::fromFile(""));
}

TEST(Image, EncodedBytesGiveAPictureOrNothing) {
    auto bytes = FileUtil::readFile(kData + "/card@2x.png");
    ASSERT_TRUE(bytes);
    // Bytes carry no file name to take a scale from, so the caller passes it.
    auto card = Image::fromData(*bytes, 2);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->size(), (Size{4, 2}));
    EXPECT_FALSE(Image::fromData("<html>not found</html>"));
    EXPECT_FALSE(Image::fromData(""));
}

TEST(Image, NamedPicksTheDeviceAndScaleVariant) {
    ::setenv("ALPHABET_CARDS_BUNDLE", (kData + "/bundle").c_str(), 1);
    // The variable is set before both reloads so that the lookups below go to the bundle among the
    // fixtures.
    Paths::reload();
    Bundle::reload();
    struct Case {
        Device::Idiom idiom;
        double scale;
        const char* name;
        int pixels;  // width of the file found; 0: none
        double points;
    } cases[] = {
        {Device::Idiom::Pad, 1, "pic", 3, 3},          {Device::Idiom::Pad, 2, "pic", 6, 3},
        {Device::Idiom::Phone, 1, "pic", 2, 2},        {Device::Idiom::Phone, 2, "pic.png", 4, 2},
        {Device::Idiom::Phone, 1, "pic~ipad.png", 3, 3}, {Device::Idiom::Phone, 1, "pic@2x.png", 4, 2},
        {Device::Idiom::Pad, 2, "menu/only", 1, 1},    {Device::Idiom::Pad, 1, "missing", 0, 0},
    };
    for (const auto& c : cases) {
        Device::configure(c.idiom, c.scale);
        auto image = Image::named(c.name);
        if (c.pixels == 0) {
            EXPECT_FALSE(image) << c.name;
            continue;
        }
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->pixelWidth(), c.pixels) << c.name << " scale " << c.scale;
        EXPECT_EQ(image->size().width, c.points) << c.name << " scale " << c.scale;
    }
}

TEST(Image, DarkenedCopyTakesAbout117Of255OffOpaquePixelsOnly) {
    // The three pixels are white, a colour and one never painted, which stays transparent.
    Bitmap b(3, 1);
    {
        Canvas c(b);
        c.fill(Rect(0, 0, 1, 1), Color::white());
        c.fill(Rect(1, 0, 1, 1), Color::rgb255(100, 200, 0));
    }
    auto dark = b.makeImage()->darkened();
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->scale(), 1);
    Bitmap out(3, 1);
    {
        Canvas c(out);
        c.drawImage(*dark, Rect(0, 0, 3, 1));
    }
    // The loss is in proportion to the channel, not a fixed amount: 255 falls to 139, and by the
    // same factor 100 falls to 55 and 200 to 109. Alpha is unchanged, and the transparent pixel
    // does not turn into a black one.
    EXPECT_EQ(out.pixel(0, 0), (Bitmap::Pixel{139, 139, 139, 255}));
    EXPECT_EQ(out.pixel(1, 0), (Bitmap::Pixel{55, 109, 0, 255}));
    EXPECT_EQ(out.pixel(2, 0), (Bitmap::Pixel{0, 0, 0, 0}));
}

TEST(Canvas, DrawsInPointsOnABitmapOfItsScale) {
    Bitmap b(20, 20, 2);  // 10 x 10 points
    EXPECT_EQ(b.size(), (Size{10, 10}));
    // Four bytes for each of 20 pixels, with no padding.
    EXPECT_EQ(b.bytesPerRow(), 80);
    {
        Canvas c(b);
        EXPECT_EQ(c.bounds(), Rect(0, 0, 10, 10));
        c.fill(Rect(0, 0, 10, 10), Color::rgb(0, 0, 1));
        // The clip lasts until restore. Without that pair, the green square at the lower left
        // would fall outside the clip and never be drawn.
        c.save();
        c.clip(Rect(5, 0, 5, 10));
        c.fill(Rect(0, 0, 10, 5), Color::rgb(1, 0, 0));
        c.restore();
        c.fill(Rect(0, 9, 1, 1), Color::rgb(0, 1, 0, 0.5));
    }
    EXPECT_EQ(b.pixelAtPoint({7, 2}), (Bitmap::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(b.pixelAtPoint({2, 2}), (Bitmap::Pixel{0, 0, 255, 255}));  // clipped away
    EXPECT_EQ(b.pixel(19, 19), (Bitmap::Pixel{0, 0, 255, 255}));
    // Half green over blue, premultiplied, opaque.
    auto mixed = b.pixel(1, 19);
    EXPECT_NEAR(mixed.green, 128, 2);
    EXPECT_NEAR(mixed.blue, 127, 2);
    // Reading outside the bitmap gives an empty pixel.
    EXPECT_EQ(b.pixel(-1, 0), Bitmap::Pixel{});
    // Bytes are red, green, blue, alpha.
    EXPECT_EQ(b.data()[0], 0);
    EXPECT_EQ(b.data()[2], 255);
    EXPECT_EQ(b.data()[3], 255);
}

TEST(Font, PTSansNamesResolveToTheInstalledFamily) {
    EXPECT_EQ(Font::named("PTSans-Regular", 17).resolvedFamily(), "PT Sans");
    Font bold = Font::named("PTSans-Bold", 36);
    EXPECT_EQ(bold.resolvedFamily(), "PT Sans");
    EXPECT_TRUE(bold.isBold());
    // An unknown name still resolves to some family, so text can be drawn.
    EXPECT_NE(Font::named("NoSuchFont", 17).resolvedFamily(), "");

    Font f = Font::named("PTSans-Regular", 20);
    Size one = f.sizeOfText("Alphabet cards");
    EXPECT_GT(one.width, 60);
    EXPECT_NEAR(one.height, f.lineHeight(), 1);
    // Twice the size should give about twice the width; 1.8 leaves room for rounding of the glyph
    // widths.
    EXPECT_GT(Font::named("PTSans-Regular", 40).sizeOfText("Alphabet cards").width, one.width * 1.8);
    // Wrapped within a width, on at most two lines.
    Size two = f.sizeOfText("Alphabet cards for children", one.width, 2);
    EXPECT_LE(two.width, one.width);
    EXPECT_NEAR(two.height, 2 * f.lineHeight(), 1);
    EXPECT_NEAR(f.sizeOfText("Alphabet cards for children", one.width, 1).height, f.lineHeight(), 1);
}

// A picture whose left half is opaque red with blue stripes and whose right half is transparent.
static std::shared_ptr<Image> halfTransparentPicture() {
    Bitmap bitmap(64, 32, 1);
    {
        Canvas canvas(bitmap);
        canvas.fill(Rect(0, 0, 32, 32), Color::rgb255(200, 30, 30));
        // The stripes fill rows 0 to 7 and 16 to 23, leaving red in rows 8 to 15 and 24 to 31.
        for (int y = 0; y < 32; y += 16) canvas.fill(Rect(0, y, 32, 8), Color::rgb255(30, 30, 200));
    }
    return bitmap.makeImage();
}

TEST(Image, PngDataKeepsEveryPixel) {
    auto picture = halfTransparentPicture();
    auto decoded = Image::fromData(picture->pngData());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->pixelWidth(), 64);
    ASSERT_EQ(decoded->pixelHeight(), 32);
    Bitmap original(64, 32), again(64, 32);
    Canvas(original).drawImage(*picture, Rect(0, 0, 64, 32));
    Canvas(again).drawImage(*decoded, Rect(0, 0, 64, 32));
    // ASSERT stops at the first differing pixel, where EXPECT could print up to 2048 failures.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(again.pixel(x, y), original.pixel(x, y)) << x << "," << y;
}

TEST(Image, JpegDataIsOpaqueWhiteWhereThePictureIsTransparent) {
    auto picture = halfTransparentPicture();
    std::string best = picture->jpegData(1.0);
    auto decoded = Image::fromData(best);
    ASSERT_TRUE(decoded);
    // A JPEG stream starts with these three bytes, which shows that the data was not encoded in
    // another format.
    EXPECT_EQ(best.substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(decoded->pixelWidth(), 64);
    EXPECT_EQ(decoded->pixelHeight(), 32);
    Bitmap b(64, 32);
    Canvas(b).drawImage(*decoded, Rect(0, 0, 64, 32));
    // Row 12 is in the middle of a red stripe and row 4 of a blue one, away from the borders where
    // compression blends the colours.
    EXPECT_NEAR(b.pixel(10, 12).red, 200, 12);  // a red stripe
    EXPECT_NEAR(b.pixel(10, 4).blue, 200, 12);  // a blue one
    // JPEG has no alpha channel, so the empty right half must be filled before encoding; near 255
    // in red and blue, it is white and not black.
    EXPECT_EQ(b.pixel(50, 16).alpha, 255);
    EXPECT_GE(b.pixel(50, 16).red, 250);
    EXPECT_GE(b.pixel(50, 16).blue, 250);
    // The quality reaches the encoder.
    EXPECT_LT(picture->jpegData(0.1).size(), best.size());
}
