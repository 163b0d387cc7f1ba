/*
 * Checks a page on its own, without a book: the texture size it picks, the vertex and texture grid
 * it lays out for either side, where it places a picture, and its clean-up rule. Such a page gets
 * a null book and no picture, so it makes no texture and needs no GL context. The grid is stored
 * as a strip of slots in which one node can occur several times, so the tests go through the slots
 * and look up each one's node. A page has to be cleaned up before it is destroyed, and the last
 * two tests hold it to that.
 */
#include "book/EMEAGLPageView.h"

#include <gtest/gtest.h>

#include "BookTestSupport.h"
#include "book/PageGrid.h"

using namespace booktest;

namespace {
// A page without a book, cleaned up on the way out (it makes no texture, so no GL is needed).
struct LoosePage {
    explicit LoosePage(float w, float h) : page(nullptr, RectF{{0, 0}, {w, h}}) {}
    // The destructor's body runs before the member is destroyed, so the clean-up comes in time for
    // the page's own check.
    ~LoosePage() { page.cleanGLContext(); }
    EMEAGLPageView page;
};

void expectVertex(const Vertex3D& got, float x, float y, const char* what) {
    EXPECT_FLOAT_EQ(got.x, x) << what;
    EXPECT_FLOAT_EQ(got.y, y) << what;
    // A page that is not bent lies in the plane z = 0.
    EXPECT_FLOAT_EQ(got.z, 0) << what;
}
}  // namespace

TEST(EMEAGLPageView, TextureSizeIsThePowerOfTwoAboveThePage) {
    // Each side is rounded up separately, and a side that is already a power of two stays: 1024
    // stays 1024, 768 becomes 1024, 3 becomes 4 and 1 stays 1.
    struct Case {
        float w, h;
        unsigned texW, texH;
    } cases[] = {
        {1024, 768, 1024, 1024},  // tablet
        {480, 320, 512, 512},     // phone
        {2048, 1536, 2048, 2048}, // tablet at scale 2
        {960, 640, 1024, 1024},   // phone at scale 2
        {1, 3, 1, 4},
    };
    for (const Case& c : cases) {
        LoosePage p(c.w, c.h);
        EXPECT_EQ(p.page.width(), c.texW) << c.w;
        EXPECT_EQ(p.page.height(), c.texH) << c.h;
        // Half a texel more than the texture, as the page's coordinates expect.
        EXPECT_FLOAT_EQ(p.page.maxS(), c.w / (float(c.texW) + 0.5f));
        EXPECT_FLOAT_EQ(p.page.maxT(), c.h / (float(c.texH) + 0.5f));
    }
    // The extra half texel keeps maxS below 1 even where the page is as wide as its texture: 1024
    // / 1024.5 is about 0.9995. For the height, 768 / 1024.5 is about 0.7496.
    LoosePage tablet(1024, 768);
    EXPECT_FLOAT_EQ(tablet.page.maxS(), 1024 / 1024.5f);
    EXPECT_FLOAT_EQ(tablet.page.maxT(), 768 / 1024.5f);
}

TEST(EMEAGLPageView, FlatGridsOfBothSides) {
    LoosePage p(1024, 768);
    EMEAGLPageView& page = p.page;
    const float maxS = page.maxS(), maxT = page.maxT();
    for (int side : {0, 1}) {
        page.initCoordsForActiveSide(side);
        EXPECT_EQ(page.activeSide(), side);
        EXPECT_FALSE(page.bended());
        // The line that stays in place is the page's left edge for side 0 and its right edge for
        // side 1.
        EXPECT_FLOAT_EQ(page.immobileLineX(), side == 0 ? 0 : 1024);
        // Side 1 is laid out mirrored, with x running from 0 down to -1024.
        const float sigma = side == 0 ? 1 : -1;
        for (int i = 0; i <= 2; ++i) {
            for (int j = 0; j <= 2; ++j) {
                const std::string what = "side " + std::to_string(side) + " N(" + std::to_string(i) + "," +
                                         std::to_string(j) + ")";
                // Nodes stand half a page apart, 512 across and 384 up, so N(2,2) is at (1024,
                // 768) on side 0.
                expectVertex(gridElement(page.vertexCoordinates(), i, j), sigma * 512 * float(i), 384 * float(j),
                             what.c_str());
            }
        }
        // Every slot holds its node's vertex and texture coordinate.
        for (int s = 0; s < kPageGridSlots; ++s) {
            const GridNode n = kPageGridSlotNodes[size_t(s)];
            EXPECT_EQ(page.vertexCoordinates()[size_t(s)], gridElement(page.vertexCoordinates(), n.i, n.j)) << s;
            EXPECT_FLOAT_EQ(page.textureCoordinates()[size_t(s)].u, float(n.i) / 2 * maxS) << s;
            // v runs against y: the bottom row has v = 1 and the top row 1 - maxT, about 0.2504
            // for this page.
            EXPECT_FLOAT_EQ(page.textureCoordinates()[size_t(s)].v, 1 - float(n.j) / 2 * maxT) << s;
        }
    }
    // Side 1, as the page lies turned over: the outer top corner left of the spine.
    expectVertex(gridElement(page.vertexCoordinates(), 2, 2), -1024, 768, "N(2,2)");
    // The loop ended with side 1, so these checks read that side's grid.
    EXPECT_FLOAT_EQ(page.textureCoordinates()[15].u, maxS);
    EXPECT_FLOAT_EQ(page.textureCoordinates()[15].v, 1 - maxT);
    // Four slots share the node N(1,0), so a change to the node has to reach all of them.
    for (int slot : {1, 7, 8, 10}) expectVertex(page.vertexCoordinates()[size_t(slot)], -512, 0, "N(1,0)");
}

TEST(EMEAGLPageView, GridWritesReachEverySlotOfANode) {
    PageGridVertexes vertexes{};
    PageGridTextures textures{};
    setGridElement(vertexes, 1, 0, vc(7, 8, 9));
    setGridTexture(textures, 2, 1, tc(0.5f, 0.25f));
    for (int s = 0; s < kPageGridSlots; ++s) {
        const GridNode n = kPageGridSlotNodes[size_t(s)];
        // Slots of other nodes must still hold the zeros they started with.
        EXPECT_EQ(vertexes[size_t(s)], (n.i == 1 && n.j == 0) ? vc(7, 8, 9) : Vertex3D{}) << s;
        EXPECT_EQ(textures[size_t(s)], (n.i == 2 && n.j == 1) ? tc(0.5f, 0.25f) : TexCoord{}) << s;
    }
    EXPECT_EQ(gridElement(vertexes, 1, 0), vc(7, 8, 9));
    // The flat point is x and y; z is dropped.
    EXPECT_EQ(convert3dTo2d(vc(7, 8, 9)), (PointF{7, 8}));
}

// A picture of exactly the page's size fills it; the others go into a centred frame whose size
// depends on the device and the page's shape. Tablet landscape gives (1024 - 720) / 2 = 152 and
// (768 - 540) / 2 = 114. On the portrait phone (480 - 427) / 2 = 26.5 comes out as 27.
TEST(EMEAGLPageView, PicturePlacementByDeviceAndPageShape) {
    struct Case {
        const char* what;
        bool tablet;
        float scale;
        SizeF page;
        // Compared as it stands with the page's pixels, so 1024 x 768 does not fill a page of 2048
        // x 1536. Both sides have to match: 1024 x 700 gets the frame too.
        SizeF picture;
        RectF want;  // lower-left origin, pixels
    } cases[] = {
        {"tablet landscape", true, 1, {1024, 768}, {500, 400}, {{152, 114}, {720, 540}}},
        {"tablet portrait", true, 1, {768, 1024}, {500, 400}, {{64, 85}, {640, 854}}},
        {"phone landscape", false, 1, {480, 320}, {500, 400}, {{60, 25}, {360, 270}}},
        {"phone portrait", false, 1, {320, 480}, {500, 400}, {{0, 27}, {320, 427}}},
        {"tablet at scale 2", true, 2, {2048, 1536}, {1024, 768}, {{304, 228}, {1440, 1080}}},
        {"exactly the page", true, 1, {1024, 768}, {1024, 768}, {{0, 0}, {1024, 768}}},
        // Points against pixels: at scale 2 a picture of 2048 x 1536 points fills the page.
        {"exactly the page at scale 2", true, 2, {2048, 1536}, {2048, 1536}, {{0, 0}, {2048, 1536}}},
        {"one side the page's", true, 1, {1024, 768}, {1024, 700}, {{152, 114}, {720, 540}}},
        {"no picture", false, 1, {480, 320}, {0, 0}, {{60, 25}, {360, 270}}},
    };
    for (const Case& c : cases) {
        // Has to stand before the placement is asked for, because the device and scale choose the
        // frame.
        DeviceGlobals device(c.tablet, c.scale);
        LoosePage p(c.page.width, c.page.height);
        EXPECT_EQ(p.page.drawingRectForImageSize(c.picture), c.want) << c.what;
    }
}

TEST(EMEAGLPageView, AfterCleanUpAPictureChangesNothing) {
    // Counts from before the page is made. Since the page has no texture, even its clean-up must
    // make no GL call.
    CountingGL gl;
    EMEAGLPageView page(nullptr, RectF{{0, 0}, {1024, 768}});
    page.initCoordsForActiveSide(0);
    page.cleanGLContext();
    EXPECT_TRUE(page.openGLFinalized());
    // This picture has exactly the page's size, so nothing but the clean-up can be the reason that
    // no texture appears.
    page.setImage(solidPicture(1024, 768, platform::ui::Color::rgb(1, 0, 0)));
    EXPECT_EQ(page.texture(), 0u);
    EXPECT_EQ(CountingGL::calls, 0);
}  // and its destruction passes the check

TEST(EMEAGLPageView, DestroyingAPageThatWasNotCleanedUpStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The page is destroyed at the closing brace, inside the child process, and the parent looks
    // for the failed condition in the child's error output.
    EXPECT_DEATH({ EMEAGLPageView page(nullptr, RectF{{0, 0}, {1024, 768}}); }, "openGLFinalized == YES");
}
