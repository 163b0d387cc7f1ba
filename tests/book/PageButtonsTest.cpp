/*
 * Follows the page buttons from their resource lists to the screen: the atlas gives each button
 * its texture coordinates, the layout its place and operation, and the page draws it, clips it at
 * a fold and finds it under a tap. Most tests read a fixture bundle whose lists, frames and
 * colours are known; the last one loads the shipped resources. Tests of the atlas alone record
 * texture uploads instead of using a GL context, while those that make a book need one. Button
 * rectangles have their origin at the lower left, but touch points and frame pixels count y from
 * the top, so 768 - y links the two on a landscape tablet.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BookTestSupport.h"
#include "book/EMEAGLButton.h"
#include "book/EMEAGLButtonsCache.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

using namespace booktest;
using platform::gl::Functions;
using platform::ui::Color;
using platform::ui::Rect;

namespace {
const Rect kTablet(0, 0, 1024, 768);

::testing::AssertionResult near(TexCoord got, TexCoord want) {
    // The tolerance is far below one texel of the fixture atlas (1 / 256 is about 0.0039), so a
    // frame that is one pixel off still fails.
    if (std::fabs(got.u - want.u) <= 1e-5f && std::fabs(got.v - want.v) <= 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.u << ", " << got.v << ") instead of (" << want.u << ", " << want.v
                                         << ")";
}

// Texture uploads without a GL context: names are handed out, the pixels of each upload kept.
struct TextureRecorder {
    // Rows are kept in the order they were uploaded, four bytes to a pixel, so y = 0 is the first
    // row handed to GL.
    struct Upload {
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
        platform::ui::Bitmap::Pixel at(int x, int y) const {
            // For (5, 120) in an upload 256 wide the offset is (120 * 256 + 5) * 4 = 122900. There
            // is no range check: x and y have to lie inside the upload.
            const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            return {p[0], p[1], p[2], p[3]};
        }
    };
    // Static because the replacement functions are lambdas without captures and cannot reach an
    // object. All recorders share these, so the constructor clears them.
    static inline std::vector<Upload> uploads;
    static inline int generated = 0, deleted = 0;

    TextureRecorder() {
        uploads.clear();
        generated = deleted = 0;
        table_.GenTextures = [](GLsizei n, GLuint* ids) {
            // Names count up from 1, because 0 stands for no texture.
            for (GLsizei i = 0; i < n; ++i) ids[i] = GLuint(++generated);
        };
        table_.DeleteTextures = [](GLsizei n, const GLuint*) { deleted += n; };
        table_.BindTexture = [](GLenum, GLuint) {};
        table_.TexParameteri = [](GLenum, GLenum, GLint) {};
        table_.TexImage2D = [](GLenum, GLint, GLint, GLsizei w, GLsizei h, GLint, GLenum, GLenum, const void* data) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            // Copies the pixels, since the caller may free its buffer after the call. The data
            // must not be null and must hold four bytes for each pixel.
            uploads.push_back({w, h, std::vector<uint8_t>(bytes, bytes + size_t(w) * size_t(h) * 4)});
        };
        // Installed last, when the replaced entries are all in the table.
        override_ = std::make_unique<Functions::Override>(table_);
    }

private:
    // Starts as a copy of the system's functions, so entries that are not replaced keep their
    // usual target.
    Functions table_ = Functions::system();
    // Declared after the table so that it is destroyed first: the override ends while the table
    // still exists.
    std::unique_ptr<Functions::Override> override_;
};

// Alpha is left out of the comparison; a test that cares about it checks it separately.
bool samePixel(platform::ui::Bitmap::Pixel p, Rgb want) { return p.red == want.r && p.green == want.g && p.blue == want.b; }
}  // namespace

// Only a phone at scale 2 has an atlas list of its own for that scale; a tablet reads one list at
// both. The layout depends on the device alone. Since the fixture lists differ in size, the
// texture size proves which one was read: 64 x 32 or 128 x 64 for the two phone lists.
TEST(EMEAGLButtonsCache, EachDeviceAndScaleReadsItsAtlasList) {
    FixtureBundle bundle;
    struct Case {
        bool tablet;
        float scale;
        const char* list;
        const char* layout;
        SizeF size;  // the fixture lists differ in size
    } cases[] = {
        {true, 1, "TestButtons~ipad", "TestButtonsLayout~ipad", {256, 128}},
        {true, 2, "TestButtons~ipad", "TestButtonsLayout~ipad", {256, 128}},
        {false, 1, "TestButtons~iphone", "TestButtonsLayout~iphone", {64, 32}},
        {false, 2, "TestButtons@2x~iphone", "TestButtonsLayout~iphone", {128, 64}},
    };
    for (const auto& c : cases) {
        // Set before the names are asked for, because they are built from the current device and
        // scale.
        DeviceGlobals device(c.tablet, c.scale);
        EXPECT_EQ(EMEAGLButtonsCache::atlasListName("TestButtons"), c.list);
        EXPECT_EQ(EMEAGLButtonsCache::layoutListName("TestButtons"), c.layout);
        EMEAGLButtonsCache atlas("TestButtons");
        EXPECT_EQ(atlas.textureSize(), c.size) << c.list;
    }
}

TEST(EMEAGLButtonsCache, TextureCoordinatesOfEachLook) {
    FixtureBundle bundle;
    DeviceGlobals device(true, 1);
    EMEAGLButtonsCache atlas("TestButtons");
    TexCoord start, end;
    // Start: the frame's right edge and top edge; end: its left and bottom edges.
    atlas.uvCoordsForButtonNamed("probe", false, false, start, end);
    // In texels of the 256 x 128 atlas these are 40 and 20 for the start, 10 and 60 for the end: a
    // frame from (10, 20) to (40, 60).
    EXPECT_TRUE(near(start, {0.15625f, 0.15625f}));
    EXPECT_TRUE(near(end, {0.0390625f, 0.46875f}));

    // "flag" answers with one frame whatever the switches say. "look" starts at 32, or at 48 when
    // inverted and 64 when toggled, and toggled wins over inverted. A name that is not in the list
    // gives zeros.
    struct Case {
        const char* name;
        bool toggled, inverted;
        TexCoord start;  // (x + w) / 256, y / 128
    } cases[] = {
        {"flag", false, false, {112 / 256.0f, 16 / 128.0f}}, {"flag", false, true, {112 / 256.0f, 16 / 128.0f}},
        {"flag", true, false, {112 / 256.0f, 16 / 128.0f}},  {"flag", true, true, {112 / 256.0f, 16 / 128.0f}},
        {"look", false, false, {32 / 256.0f, 24 / 128.0f}},  {"look", false, true, {48 / 256.0f, 24 / 128.0f}},
        {"look", true, false, {64 / 256.0f, 24 / 128.0f}},   {"look", true, true, {64 / 256.0f, 24 / 128.0f}},
        {"missing", true, true, {0, 0}},
    };
    for (const auto& c : cases) {
        atlas.uvCoordsForButtonNamed(c.name, c.toggled, c.inverted, start, end);
        EXPECT_TRUE(near(start, c.start)) << c.name << c.toggled << c.inverted;
    }

    // A button takes its four looks when made and answers the current one.
    EMEAGLButton button(atlas, {{0, 0}, {10, 10}}, "look");
    EXPECT_TRUE(near(button.uvStart(), {32 / 256.0f, 24 / 128.0f}));
    button.setInverted(true);
    EXPECT_TRUE(near(button.uvStart(), {48 / 256.0f, 24 / 128.0f}));
    // The end is the left and bottom edge, so this look covers x 40 to 48 and y 24 to 32.
    EXPECT_TRUE(near(button.uvEnd(), {40 / 256.0f, 32 / 128.0f}));
    // The button is still inverted here, yet the toggled look is the one it answers with.
    button.setToggled(true);
    EXPECT_TRUE(near(button.uvStart(), {64 / 256.0f, 24 / 128.0f}));
    EXPECT_FLOAT_EQ(button.opacity(), 1);
}

TEST(EMEAGLButtonsCache, TheOldPhoneRectanglesAreKeptApart) {
    FixtureBundle bundle;
    DeviceGlobals device(false, 1);
    EMEAGLButtonsCache atlas("TestButtons");
    // Made from the layout's rectangle, whatever the name.
    EMEAGLButton button(atlas, {{100, 200}, {30, 30}}, "next");
    EXPECT_EQ(button.drawRect(), (RectF{{100, 200}, {30, 30}}));
    // The constructor leaves even a "next" button where the layout put it. Whoever builds the
    // buttons has to ask this question and then call iPhone3HackWithName.
    EXPECT_TRUE(EMEAGLButton::needHackWithName("next"));
    EXPECT_TRUE(EMEAGLButton::needHackWithName("back"));
    EXPECT_FALSE(EMEAGLButton::needHackWithName("sound"));
    button.iPhone3HackWithName("back");
    // The stored rectangle replaces the one from the layout, size included: 30 x 30 at (100, 200)
    // becomes 44 x 44 at (5, 270).
    EXPECT_EQ(button.drawRect(), (RectF{{5, 270}, {44, 44}}));
}

TEST(EMEAGLButtonsCache, TheTextureHasTheListsSizeAndThePictureTopRowFirst) {
    FixtureBundle bundle;
    DeviceGlobals device(true, 1);
    TextureRecorder gl;
    {
        EMEAGLButtonsCache atlas("TestButtons");
        atlas.loadTexture();
        // 1 is the first name the recorder hands out.
        EXPECT_EQ(atlas.textureId(), 1u);
        ASSERT_EQ(gl.uploads.size(), 1u);
        const auto& upload = gl.uploads[0];
        EXPECT_EQ(upload.width, 256);
        EXPECT_EQ(upload.height, 128);
        // The picture: red above yellow on the left, green on the right.
        EXPECT_TRUE(samePixel(upload.at(5, 5), kRed));
        // Red at row 5 and yellow at row 120 show that the picture's top row was uploaded first;
        // turned upside down, the two would change places.
        EXPECT_TRUE(samePixel(upload.at(5, 120), kYellow));
        EXPECT_TRUE(samePixel(upload.at(200, 60), kGreen));
        EXPECT_EQ(upload.at(5, 5).alpha, 255);
        // Unloading deletes the name and sets the id back to 0. The second call below therefore
        // finds nothing to delete and the count stays at 1.
        atlas.unloadTexture();
        EXPECT_EQ(atlas.textureId(), 0u);
        EXPECT_EQ(gl.deleted, 1);
        atlas.unloadTexture();
        EXPECT_EQ(gl.deleted, 1);
    }
    // Loading twice, or letting go of a loaded atlas, is a programming error. The picture is read through
    // Qt, whose threads a forked child cannot use: the child runs the program afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The second load finds the id already set and stops, instead of losing the first texture's
    // name.
    EXPECT_DEATH(
        {
            EMEAGLButtonsCache atlas("TestButtons");
            atlas.loadTexture();
            atlas.loadTexture();
        },
        "textureId == 0");
    // Here the atlas goes out of scope while still loaded, and its destructor makes the same
    // check.
    EXPECT_DEATH(
        {
            EMEAGLButtonsCache atlas("TestButtons");
            atlas.loadTexture();
        },
        "textureId == 0");
}

TEST(EMEAGLButtonsCache, AMissingListGivesZerosAndNoTexture) {
    FixtureBundle bundle;
    DeviceGlobals device(true, 1);
    TextureRecorder gl;
    platform::Log::Capture log;
    EMEAGLButtonsCache atlas("NoButtons");
    EXPECT_EQ(atlas.textureSize(), (SizeF{0, 0}));
    // Both start at 1, so the zeros expected below must have been written by the call.
    TexCoord start{1, 1}, end{1, 1};
    atlas.uvCoordsForButtonNamed("next", false, false, start, end);
    EXPECT_EQ(start, (TexCoord{0, 0}));
    EXPECT_EQ(end, (TexCoord{0, 0}));
    atlas.loadTexture();
    // With the id still at 0 the atlas may be destroyed without an unload, as happens at the end
    // of this test.
    EXPECT_EQ(atlas.textureId(), 0u);
    EXPECT_EQ(gl.generated, 0);
    EXPECT_TRUE(gl.uploads.empty());
    EXPECT_TRUE(log.contains("Book buttons: no atlas list \"NoButtons~ipad\""));
}

namespace {
// A tablet book over the fixture's buttons, with a delegate that offers some of their operations.
struct ButtonBook {
    // Members are built in the order they are declared, whatever stands here. The bundle, device,
    // pictures, delegate and log therefore come before the holder, whose book uses them while it
    // is being made, and they are destroyed after it.
    explicit ButtonBook(const Rect& frame = kTablet, bool kidMode = false)
        : holder(frame, &pictures, delegate.get(), "TestButtons", kidMode) {}
    FixtureBundle bundle;
    DeviceGlobals device{true, 1};
    RecordingDataSource pictures;
    std::shared_ptr<ButtonDelegate> delegate = std::make_shared<ButtonDelegate>();
    platform::Log::Capture log;
    BookHolder holder;
    // Dereferences the book, so a test has to assert that there is one before it calls this.
    EMEAGLPageView& page() { return *holder->middlePage(); }
};
}  // namespace

TEST(PageButtons, BuiltFromTheLayout) {
    ButtonBook book;
    ASSERT_TRUE(book.holder.book);
    // Button 1 spans y 100 to 140 from the bottom, which is 768 - 140 = 628 to 768 - 100 = 668 in
    // touch points. The id 2 appears twice: ids need not be unique, and the buttons keep the
    // layout's order.
    struct Case {
        int id;
        RectF drawRect;
        float opacity;
        bool action;
    } cases[] = {
        {1, {{800, 100}, {50, 40}}, 1, true},  {2, {{100, 100}, {50, 40}}, 1, true},
        {2, {{160, 100}, {50, 40}}, 1, true},  {3, {{400, 100}, {50, 40}}, 0, true},  // no opacity: hidden
        {4, {{500, 100}, {50, 40}}, 1, false},                                          // an empty action
        {5, {{600, 100}, {50, 40}}, 1, false},                                          // no such operation
        {6, {{960, 668}, {44, 44}}, 1, true},
    };
    // Each page builds its own set of buttons, so both are checked.
    for (EMEAGLPageView* page : {book.holder->middlePage(), book.holder->bottomPage()}) {
        const auto& buttons = page->buttons();
        // The size is asserted first because the loop indexes the buttons and the table together.
        ASSERT_EQ(buttons.size(), std::size(cases));
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i].buttonId(), cases[i].id) << i;
            EXPECT_EQ(buttons[i].drawRect(), cases[i].drawRect) << i;
            EXPECT_FLOAT_EQ(buttons[i].opacity(), cases[i].opacity) << i;
            // A button without a usable operation is still built and drawn; it only has no action
            // set.
            EXPECT_EQ(buttons[i].action().isSet(), cases[i].action) << i;
        }
        // "inverted" picks the look.
        EXPECT_TRUE(buttons[4].inverted());
        // 48 is where the inverted "look" frame starts in the atlas.
        EXPECT_TRUE(near(buttons[4].uvStart(), {48 / 256.0f, 24 / 128.0f}));
    }
    EXPECT_TRUE(book.log.contains("Book page: the button \"flag\" does nothing: the book's owner has no operation "
                                  "\"noSuchOperation:\""));

    // On a portrait page 1024 pixels high the layout's y is measured down to the button's bottom edge.
    ButtonBook portrait(Rect(0, 0, 768, 1024));
    ASSERT_TRUE(portrait.holder.book);
    EXPECT_EQ(portrait.page().buttons()[0].drawRect(), (RectF{{10, 1004}, {44, 44}}));

    // In kid mode a page has no buttons.
    ButtonBook kid(kTablet, true);
    ASSERT_TRUE(kid.holder.book);
    EXPECT_TRUE(kid.page().buttons().empty());
    // This is the middle of button 1, where a page with buttons would answer.
    EXPECT_FALSE(kid.page().tapAtPoint({825, 648}));
}

TEST(PageButtons, HitTestingFindsTheNearestVisibleButtonWithAnOperation) {
    ButtonBook book;
    ASSERT_TRUE(book.holder.book);
    EMEAGLPageView& page = book.page();
    // Touch-frame points: button 1 spans x 800 to 850 and y 628 to 668.
    struct Hit {
        PointF point;
        bool hits;
    } hits[] = {
        {{870, 648}, true},  {{880, 648}, false}, {{825, 608}, true}, {{825, 598}, false},
        {{780, 690}, true},  {{425, 648}, false},  // the hidden button
        {{525, 648}, false}, {{625, 648}, false},  // drawn, but inert
    };
    for (const auto& h : hits) EXPECT_EQ(page.hitTestAtPoint(h.point), h.hits) << h.point.x << ", " << h.point.y;

    // Of two overlapping reaches the nearer centre wins; the operation gets the page.
    EXPECT_TRUE(page.tapAtPoint({150, 648}));
    // The two centres are at x 125 and 185, so their reaches divide at 155: the tap at 150 went to
    // the first button and this one, at 165, goes to the second.
    EXPECT_TRUE(page.tapAtPoint({165, 648}));
    EXPECT_FALSE(page.tapAtPoint({525, 648}));
    EXPECT_EQ(book.delegate->calls, (std::vector<std::string>{"playSound:", "quit:"}));
    // Comparing pointers shows that the operation was given the tapped page itself, not the page
    // beneath.
    EXPECT_EQ(book.delegate->senders, (std::vector<EMEAGLPageView*>{&page, &page}));

    // Hiding an id that two buttons share hides the first only, on both pages.
    book.holder->setButtonWithId(2, true);
    // Indices 1 and 2 both carry the id 2. The change shows in the opacity, and hit testing passes
    // over a button at opacity 0.
    EXPECT_FLOAT_EQ(page.buttons()[1].opacity(), 0);
    EXPECT_FLOAT_EQ(page.buttons()[2].opacity(), 1);
    EXPECT_FLOAT_EQ(book.holder->bottomPage()->buttons()[1].opacity(), 0);
    // The same tap went to the first of the two before. With that one hidden it reaches the
    // second, whose centre is 35 points away.
    EXPECT_TRUE(page.tapAtPoint({150, 648}));
    EXPECT_EQ(book.delegate->calls.back(), "quit:");
    // The second argument means hidden, so false brings the button back.
    book.holder->setButtonWithId(2, false);
    EXPECT_FLOAT_EQ(page.buttons()[1].opacity(), 1);
    book.holder->setButtonWithId(3, false);  // shown, it takes taps
    // Button 3 had its operation from the start; only its opacity of 0 kept it from answering
    // here.
    EXPECT_TRUE(page.tapAtPoint({425, 648}));
    EXPECT_EQ(book.delegate->calls.back(), "goPrev:");
}

TEST(PageButtons, SpritesAreClippedByTheFoldAndMirroredOntoTheFlap) {
    FixtureBundle bundle;
    DeviceGlobals device(true, 1);
    RecordingDataSource pictures;
    BookHolder holder(kTablet, &pictures);
    ASSERT_TRUE(holder.book);
    // The start belongs to the right and top edges, the end to the left and bottom ones. A sprite
    // that is not mirrored therefore has u 0.3 on its left, 0.1 on its right, v 0.4 at the bottom
    // and 0.2 at the top.
    const TexCoord uvStart{0.1f, 0.2f}, uvEnd{0.3f, 0.4f};
    struct Vertex {
        float x, y, u, v;
    };
    // Dragging from (1000, 400) to (500, 400) puts the fold halfway, at x 750, and a point beyond
    // it lands at 1500 - x: a rectangle from 800 to 850 shows at 700 to 650. A rectangle from 700
    // to 800 is cut in its middle, so u there is 0.2.
    struct Case {
        const char* what;
        int side;                  // the page's
        std::optional<PointF> s, c;  // the fold, if any
        RectF rect;
        // 0 is the page's front and 1 its back. On side 0 the front keeps what lies before the
        // fold, and the back shows what lies beyond it.
        int face;
        // Two triangles of three vertices each, or empty where nothing of the sprite may be drawn
        // on that face.
        std::vector<Vertex> want;
    } cases[] = {
        {"flat, front", 0, {}, {}, {{100, 100}, {50, 40}}, 0,
         {{100, 100, 0.3f, 0.4f}, {150, 100, 0.1f, 0.4f}, {150, 140, 0.1f, 0.2f}, {100, 100, 0.3f, 0.4f},
          {100, 140, 0.3f, 0.2f}, {150, 140, 0.1f, 0.2f}}},
        {"flat, back", 0, {}, {}, {{100, 100}, {50, 40}}, 1, {}},
        {"beyond the fold, front", 0, PointF{1000, 400}, PointF{500, 400}, {{800, 100}, {50, 40}}, 0, {}},
        {"beyond the fold, back: mirrored", 0, PointF{1000, 400}, PointF{500, 400}, {{800, 100}, {50, 40}}, 1,
         {{700, 100, 0.3f, 0.4f}, {650, 100, 0.1f, 0.4f}, {650, 140, 0.1f, 0.2f}, {700, 100, 0.3f, 0.4f},
          {700, 140, 0.3f, 0.2f}, {650, 140, 0.1f, 0.2f}}},
        {"across the fold, front: the spine side", 0, PointF{1000, 400}, PointF{500, 400}, {{700, 100}, {100, 40}}, 0,
         {{750, 140, 0.2f, 0.2f}, {700, 140, 0.3f, 0.2f}, {700, 100, 0.3f, 0.4f}, {700, 100, 0.3f, 0.4f},
          {750, 100, 0.2f, 0.4f}, {750, 140, 0.2f, 0.2f}}},
        {"across the fold, back: the flap side mirrored", 0, PointF{1000, 400}, PointF{500, 400},
         {{700, 100}, {100, 40}}, 1,
         {{750, 100, 0.2f, 0.4f}, {700, 100, 0.1f, 0.4f}, {700, 140, 0.1f, 0.2f}, {700, 140, 0.1f, 0.2f},
          {750, 140, 0.2f, 0.2f}, {750, 100, 0.2f, 0.4f}}},
        {"before the fold, front", 0, PointF{1000, 400}, PointF{500, 400}, {{300, 100}, {50, 40}}, 0,
         {{300, 100, 0.3f, 0.4f}, {350, 100, 0.1f, 0.4f}, {350, 140, 0.1f, 0.2f}, {300, 100, 0.3f, 0.4f},
          {300, 140, 0.3f, 0.2f}, {350, 140, 0.1f, 0.2f}}},
        {"before the fold, back", 0, PointF{1000, 400}, PointF{500, 400}, {{300, 100}, {50, 40}}, 1, {}},
        // Turned over, the page shows its front on the flap, mirrored across the spine and the fold (at
        // mesh x -764).
        {"side 1, on the flap, front", 1, PointF{20, 400}, PointF{500, 400}, {{800, 100}, {50, 40}}, 0,
         {{-678, 100, 0.1f, 0.4f}, {-728, 100, 0.3f, 0.4f}, {-728, 140, 0.3f, 0.2f}, {-678, 100, 0.1f, 0.4f},
          {-678, 140, 0.1f, 0.2f}, {-728, 140, 0.3f, 0.2f}}},
        {"side 1, on the flap, back", 1, PointF{20, 400}, PointF{500, 400}, {{800, 100}, {50, 40}}, 1, {}},
    };
    EMEAGLPageView& page = *holder->middlePage();
    for (const auto& c : cases) {
        // Lays the grid out afresh for the side, so that no bend is carried over from the case
        // before.
        page.initCoordsForActiveSide(c.side);
        if (c.s) page.bendOverWithStartPoint(*c.s, *c.c);
        holder->clearShadows();
        page.drawSpriteWithBaseRect(c.rect, c.face, uvStart, uvEnd);
        const auto& xyz = page.displayListVertexes();
        const auto& uv = page.displayListTextures();
        // Asserted, because the loop reads the lists by the expected number of vertices.
        ASSERT_EQ(size_t(page.displayListElementsCount()), c.want.size()) << c.what;
        for (size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_NEAR(xyz[i].x, c.want[i].x, 0.01) << c.what << " vertex " << i;
            EXPECT_NEAR(xyz[i].y, c.want[i].y, 0.01) << c.what << " vertex " << i;
            EXPECT_EQ(xyz[i].z, 0) << c.what;
            EXPECT_TRUE(near(uv[i], {c.want[i].u, c.want[i].v})) << c.what << " vertex " << i;
        }
        // Empties the list; otherwise the next case would count this one's vertices as well.
        page.flushDisplayList();
        EXPECT_EQ(page.displayListElementsCount(), 0);
    }
}

// crossRect answers whether the rectangle was clipped. False means that it can be drawn whole and
// no points are returned. True with no points means that nothing of it is left to draw.
TEST(PageButtons, CrossRectCutsByTheLine) {
    const RectF rect{{0, 0}, {100, 100}};
    struct Case {
        const char* what;
        // The points only give the line's direction and need not lie on the rectangle. From (-10,
        // 27) to (110, 63) the slope is 0.3, so the line meets the sides at y 30 and 60.
        PointF a, b;
        // Left is judged going from the lower end to the upper one, whichever is given first. For
        // the line from (40, 100) down to (40, 0) the right part is still x 40 to 100.
        bool keepLeft;
        bool clipped;                 // YES: only the points below are drawn
        // Three points remain when only a corner is kept, four when the line crosses opposite
        // sides, and five when a corner is cut off. A line that merely touches a corner does not
        // cut.
        std::vector<PointF> points;  // the walk, before it is cut into triangles
    } cases[] = {
        {"right of it, left kept", {150, 0}, {150, 100}, true, false, {}},
        {"right of it, right kept", {150, 0}, {150, 100}, false, true, {}},
        {"left of it, left kept", {-10, 0}, {-20, 100}, true, true, {}},
        {"left of it, right kept", {-10, 0}, {-20, 100}, false, false, {}},
        {"over it, left kept", {-10, 150}, {110, 160}, true, true, {}},
        {"over it, right kept", {-10, 150}, {110, 160}, false, false, {}},
        {"bottom to top, left kept", {40, 0}, {40, 100}, true, true, {{40, 100}, {0, 100}, {0, 0}, {40, 0}}},
        {"bottom to top, right kept", {40, 100}, {40, 0}, false, true, {{40, 0}, {100, 0}, {100, 100}, {40, 100}}},
        {"left to right, left kept", {-10, 27}, {110, 63}, true, true, {{100, 60}, {100, 100}, {0, 100}, {0, 30}}},
        {"left to right, right kept", {-10, 27}, {110, 63}, false, true, {{0, 30}, {0, 0}, {100, 0}, {100, 60}}},
        // Falling to the right: the lower end is on the right, so its left is below.
        {"falling, left kept", {-10, 73}, {110, 37}, true, true, {{0, 70}, {0, 0}, {100, 0}, {100, 40}}},
        {"falling, right kept", {-10, 73}, {110, 37}, false, true, {{100, 40}, {100, 100}, {0, 100}, {0, 70}}},
        {"the top-left corner, left kept", {-10, 60}, {50, 120}, true, true, {{30, 100}, {0, 100}, {0, 70}}},
        {"the top-left corner, right kept", {-10, 60}, {50, 120}, false, true,
         {{0, 70}, {0, 0}, {100, 0}, {100, 100}, {30, 100}}},
        {"the bottom-right corner, left kept", {60, -10}, {110, 40}, true, true,
         {{100, 30}, {100, 100}, {0, 100}, {0, 0}, {70, 0}}},
        {"the bottom-right corner, right kept", {60, -10}, {110, 40}, false, true, {{70, 0}, {100, 0}, {100, 30}}},
        {"touching the right corner, left kept", {50, -50}, {150, 50}, true, false, {}},
        {"touching the right corner, right kept", {50, -50}, {150, 50}, false, true, {}},
        {"touching the left corner, left kept", {50, -50}, {-50, 50}, true, true, {}},
        {"touching the left corner, right kept", {50, -50}, {-50, 50}, false, false, {}},
    };
    // The walk's points, cut into triangles as the clip does.
    auto triangles = [](const std::vector<PointF>& q) -> std::vector<PointF> {
        if (q.size() == 3) return q;
        // Split along the diagonal from the first point to the third, which gives six vertices.
        if (q.size() == 4) return {q[0], q[1], q[2], q[2], q[3], q[0]};
        // Three triangles, nine vertices: one at each end of the walk, then the one left between
        // them.
        if (q.size() == 5) return {q[0], q[1], q[2], q[2], q[3], q[4], q[0], q[2], q[4]};
        return {};
    };
    for (const auto& c : cases) {
        std::vector<Vertex3D> xyz;
        std::vector<TexCoord> uv;
        // Starts at -1 so that the call has to write the count even when it is 0.
        int count = -1;
        EXPECT_EQ(EMEAGLPageView::crossRect(rect, c.a, c.b, c.keepLeft, xyz, uv, count), c.clipped) << c.what;
        const auto want = triangles(c.points);
        // The count and the list sizes have to agree before the vertices are compared one by one.
        ASSERT_EQ(count, int(want.size())) << c.what;
        ASSERT_EQ(xyz.size(), want.size()) << c.what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(xyz[i].x, want[i].x, 0.001) << c.what << " " << i;
            EXPECT_NEAR(xyz[i].y, want[i].y, 0.001) << c.what << " " << i;
            // Relative to the rectangle, which here is 100 wide and high.
            EXPECT_TRUE(near(uv[i], {want[i].x / 100, want[i].y / 100})) << c.what << " " << i;
        }
    }
}

TEST(PageButtons, DrawnOnAFlatPageAndMirroredOntoTheFoldUnderTheVeil) {
    FixtureBundle bundle;
    DeviceGlobals device(true, 1);
    RecordingDataSource pictures;
    // Black here and blue beneath tell the turning page from the next one wherever no button lies.
    pictures.current = solidPicture(1024, 768, Color::black());
    pictures.next = solidPicture(1024, 768, Color::rgb(0, 0, 1));
    auto delegate = std::make_shared<ButtonDelegate>();
    StandingBook standing(kTablet, &pictures, delegate.get(), "TestButtons");
    ASSERT_TRUE(standing.holder.book);
    auto& book = *standing.holder.book;
    book.drawView();
    auto frame = book.presentedFrame();
    // View pixels: the layout's buttons lie between y 628 and 668, the strip's button at y 56 to 100.
    const Rgb black{0, 0, 0};
    EXPECT_TRUE(pixelIs(frame, 825, 634, kRed));     // the flag's top half
    EXPECT_TRUE(pixelIs(frame, 825, 662, kYellow));  // its bottom half
    // The samples at y 648 are the buttons' middles: 648 = 768 - 120.
    EXPECT_TRUE(pixelIs(frame, 125, 648, kGreen));
    EXPECT_TRUE(pixelIs(frame, 425, 648, black));   // hidden
    EXPECT_TRUE(pixelIs(frame, 525, 648, kRed));    // inert, drawn
    EXPECT_TRUE(pixelIs(frame, 625, 634, kRed));    // no such operation, drawn
    EXPECT_TRUE(pixelIs(frame, 982, 78, kGreen));
    EXPECT_TRUE(pixelIs(frame, 860, 648, black));

    book.clearShadows();
    // The fold is at x 750, halfway along the drag. The page's right edge lands at 1500 - 1024 =
    // 476, which is the flap's left end.
    book.middlePage()->bendOverWithStartPoint({1000, 400}, {500, 400});
    book.drawView();
    frame = book.presentedFrame();
    // The flap (x 476 to 750) shows the page's back under 75 % white, the buttons beyond the fold with it.
    const int veiled = int(std::lround(0.75 * 255));
    // 675 is the mirror image of 825 (1500 - 825), so the flag's red half shows here. The veil
    // lifts a colour part of 0 to 191 and leaves 255 as it is.
    EXPECT_TRUE(pixelIs(frame, 675, 634, {255, veiled, veiled}));
    EXPECT_TRUE(pixelIs(frame, 675, 662, {255, 255, veiled}));
    // The strip's button at x 982 is mirrored to 1500 - 982 = 518.
    EXPECT_TRUE(pixelIs(frame, 518, 78, {veiled, 255, veiled}));
    // On the flat page the button without an operation was drawn here. The flap now lies over it
    // and shows the veiled black from x 875, where there is no button.
    EXPECT_TRUE(pixelIs(frame, 625, 634, {veiled, veiled, veiled}));  // covered by the flap
    // Uncovered: the next page with its own buttons.
    EXPECT_TRUE(pixelIs(frame, 880, 648, kBlue));
    // The turning page's flag has gone onto the flap, so this is the one that belongs to the page
    // beneath.
    EXPECT_TRUE(pixelIs(frame, 825, 634, kRed));
    EXPECT_TRUE(pixelIs(frame, 982, 78, kGreen));
    // Left of the flap the turning page still lies flat, with its own button.
    EXPECT_TRUE(pixelIs(frame, 125, 648, kGreen));
}

// No fixture bundle is set up here, so the lists and pictures come from the program's own
// resources.
TEST(PageButtons, TheShippedResourcesLoadOnEveryDeviceAndScale) {
    struct Case {
        const char* resource;
        bool tablet;
        float scale;
    } cases[] = {
        {"EMEAGLButtons", true, 1},    {"EMEAGLButtons", true, 2},    {"EMEAGLButtons", false, 1},
        {"EMEAGLButtons", false, 2},   {"EAGLTableButtons", false, 1}, {"EAGLTableButtons", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.resource) + (c.tablet ? " tablet" : " phone") + " at scale " +
                     std::to_string(int(c.scale)));
        DeviceGlobals device(c.tablet, c.scale);
        const auto layout = platform::PropertyList::readFile(
            platform::Bundle::pathForResource(EMEAGLButtonsCache::layoutListName(c.resource), "plist"));
        // An empty layout would let the loops below pass without checking anything.
        ASSERT_TRUE(layout && !layout->asArray().empty());

        // The atlas: a texture of the list's size with the device's picture in it, under every button's
        // frame in both orientations.
        {
            // Lives in this inner scope only, so that the real GL functions are back before the
            // books below are made.
            TextureRecorder gl;
            platform::Log::Capture log;
            EMEAGLButtonsCache atlas(c.resource);
            atlas.loadTexture();
            // The atlas starts its complaints with these words, as for a missing list, so none may
            // be in the log.
            EXPECT_FALSE(log.contains("Book buttons"));
            ASSERT_EQ(gl.uploads.size(), 1u);
            const auto& upload = gl.uploads[0];
            EXPECT_EQ(upload.width, int(atlas.textureSize().width));
            EXPECT_EQ(upload.height, int(atlas.textureSize().height));
            EXPECT_GT(upload.width, 0);
            for (const platform::Value& entry : layout->asArray()) {
                for (const char* key : {"frameName-landscape", "frameName-portrait"}) {
                    const std::string& name = entry[key].asString();
                    TexCoord start, end;
                    atlas.uvCoordsForButtonNamed(name, false, false, start, end);
                    // The start is the right and top edge, the end the left and bottom one, so a
                    // real frame satisfies both comparisons. The zeros given for an unknown name
                    // satisfy neither.
                    EXPECT_TRUE(start.u > end.u && end.v > start.v) << name << ": no frame";
                    // Samples the frame's middle texel, which has to be at least partly opaque.
                    const int x = int((start.u + end.u) / 2 * float(upload.width));
                    const int y = int((start.v + end.v) / 2 * float(upload.height));
                    EXPECT_GT(upload.at(x, y).alpha, 0) << name << ": nothing drawn under its frame";
                }
            }
            // The atlas must be unloaded before it is destroyed at the end of this scope.
            atlas.unloadTexture();
        }

        // The book's pages build every button of the layout, landscape and portrait.
        const float w = c.tablet ? 1024 : 480, h = c.tablet ? 768 : 320;
        RecordingDataSource pictures;
        // The second rectangle swaps the sides, giving the same device held upright.
        for (const Rect& frame : {Rect(0, 0, w, h), Rect(0, 0, h, w)}) {
            // There is no delegate, so the buttons have no operations; they must be built all the
            // same.
            BookHolder holder(frame, &pictures, nullptr, c.resource);
            ASSERT_TRUE(holder.book);
            // Making the book has loaded its atlas, this time through the real GL functions.
            EXPECT_NE(holder->buttonsCache()->textureId(), 0u);
            const auto& buttons = holder->middlePage()->buttons();
            ASSERT_EQ(buttons.size(), layout->asArray().size());
            for (const EMEAGLButton& button : buttons) {
                EXPECT_FLOAT_EQ(button.opacity(), 1);
                // A frame missing from the atlas would make both corners zero and therefore equal.
                EXPECT_NE(button.uvStart(), button.uvEnd());
                // On the page, at its pixel size.
                const RectF& r = button.drawRect();
                // Button rectangles are in page pixels while the frame is in points, so the frame
                // is multiplied by the scale: 480 points at scale 2 allow x up to 960.
                EXPECT_TRUE(r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + r.size.width <= frame.width() * c.scale &&
                            r.origin.y + r.size.height <= frame.height() * c.scale)
                    << r.origin.x << ", " << r.origin.y;
            }
        }
    }
}
