/*
 * Checks how dragging a point S of a page to a point C folds the page's mesh, its texture
 * coordinates and its shadow strips. FoldBook owns a tablet-sized book and applies a drag to its
 * middle page after emptying the strip table, so strip counts and indices belong to that drag. The
 * tests then read the result back from the page (mesh and texture) and from the book (strips).
 * Drag points and outlines have y growing downward, while mesh nodes have it growing upward, so a
 * height y in one is 768 - y in the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "BookTestSupport.h"
#include "book/PageGrid.h"

using namespace booktest;

namespace {
// Wide enough for the expected positions below, which are rounded to two decimals.
constexpr float kTolerance = 0.01f;
const platform::ui::Rect kTablet(0, 0, 1024, 768);

::testing::AssertionResult near(PointF got, PointF want) {
    // A NaN coordinate makes the comparison false, so it is reported as a mismatch.
    if (std::fabs(got.x - want.x) <= kTolerance && std::fabs(got.y - want.y) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") instead of (" << want.x << ", "
                                         << want.y << ")";
}

// In the mesh, i runs from the spine (0) over the fold (1) to the outer edge (2), and j from the
// bottom (0) to the top (2).
PointF node(const EMEAGLPageView& page, int i, int j) { return convert3dTo2d(gridElement(page.vertexCoordinates(), i, j)); }

// A page in a tablet book (1024 x 768 at scale 1), the book's strip table emptied before each fold.
struct FoldBook {
    // Members are built in this order and destroyed in reverse: the device globals and the data
    // source are there before the book, and the book goes before the source it was given a pointer
    // to.
    DeviceGlobals device{true, 1};
    RecordingDataSource pictures;
    BookHolder holder{kTablet, &pictures};
    EMEAGLPageView& page() { return *holder->middlePage(); }
    void fold(PointF s, PointF c) {
        holder->clearShadows();
        page().bendOverWithStartPoint(s, c);
    }
    // x of a strip's vertex, in drawing coordinates
    float stripX(int strip, int vertex) const { return holder->shadow(strip).vertexes[size_t(vertex) * 3]; }
    // Colours take four floats a vertex with alpha last, whereas positions take three.
    float stripAlpha(int strip, int vertex) const { return holder->shadow(strip).colors[size_t(vertex) * 4 + 3]; }
};
}  // namespace

// The fold lies on the perpendicular bisector of S and C, and the outer edge is mirrored in it. In
// the vertical case x = (1000 + 500) / 2 = 750, and the edge at 1024 lands on 2 * 750 - 1024 =
// 476. In the case held at the spine, the plain bisector would meet the bottom at x = -66, beyond
// the spine, so the expected fold starts at the spine corner (0, 768) instead; the carried bottom
// corner stays 1024 from it, the page's width.
TEST(PageFold, TheSevenFoldsOfATabletPage) {
    FoldBook book;
    ASSERT_TRUE(book.holder.book);
    using K = EMEAGLPageView::FoldKind;
    // The points and the outline are in view coordinates, the mesh is in its own. The slanted
    // case's corner (644.86, 63.19) is therefore node (2,2) at y = 768 - 63.19 = 704.81. On side 1
    // the mesh's x is also shifted by the page width: the fold at 260 is stored as 260 - 1024 =
    // -764. Each row must give o, as the loop reads it unchecked.
    struct Case {
        const char* what;
        int side;
        PointF s, c;
        PointF x0, x1, p;
        std::optional<PointF> o;
        K kind;
        std::vector<std::pair<GridNode, PointF>> mesh;
        std::vector<PointF> outline;
    } cases[] = {
        {"a vertical fold", 0, {1000, 400}, {500, 400}, {750, 0}, {750, 768}, {476, 0}, PointF{476, 768},
         K::kFoldAcross,
         {{{1, 0}, {750, 0}}, {{1, 1}, {750, 384}}, {{1, 2}, {750, 768}}, {{2, 0}, {476, 0}}, {{2, 1}, {476, 384}},
          {{2, 2}, {476, 768}}, {{0, 1}, {0, 384}}},
         {{750, 0}, {476, 0}, {476, 768}, {750, 768}}},
        {"a slanted fold carrying both corners", 0, {1000, 100}, {700, 150}, {829.17f, 0}, {957.17f, 768},
         {644.86f, 63.19f}, PointF{893.95f, 789.68f}, K::kFoldAcross,
         {{{1, 0}, {957.17f, 0}}, {{1, 2}, {829.17f, 768}}, {{2, 0}, {893.95f, -21.68f}}, {{2, 2}, {644.86f, 704.81f}},
          {{1, 1}, {893.17f, 384}}, {{2, 1}, {769.41f, 341.57f}}},
         {{829.17f, 0}, {644.86f, 63.19f}, {893.95f, 789.68f}, {957.17f, 768}}},
        {"the top corner cut off", 0, {1000, 20}, {900, 60}, {1024, 225}, {934, 0}, {868.83f, 62.07f}, PointF{0, 0},
         K::kFoldTopCorner,
         {{{1, 2}, {934, 768}}, {{2, 1}, {1024, 543}}, {{2, 2}, {868.83f, 705.93f}}, {{1, 0}, {512, 0}},
          {{2, 0}, {1024, 0}}},
         {{934, 0}, {868.83f, 62.07f}, {1024, 225}}},
        {"held at the spine, carrying both corners", 0, {1000, 700}, {-900, 100}, {0, 768}, {227.04f, 0},
         {-859.40f, 211.22f}, PointF{-441.81f, -433.33f}, K::kFoldAcross,
         {{{1, 0}, {0, 0}}, {{1, 2}, {227.04f, 768}}, {{2, 0}, {-859.40f, 556.78f}}, {{2, 2}, {-441.81f, 1201.33f}}},
         {{227.04f, 0}, {-441.81f, -433.33f}, {-859.40f, 211.22f}, {0, 768}}},
        {"turned over onto the spine", 0, {1024, 0}, {-1024, 0}, {0, 0}, {0, 768}, {-1024, 0}, PointF{-1024, 768},
         K::kFoldAcross, {{{2, 0}, {-1024, 0}}, {{2, 1}, {-1024, 384}}, {{2, 2}, {-1024, 768}}, {{1, 1}, {0, 384}}},
         {{0, 0}, {-1024, 0}, {-1024, 768}, {0, 768}}},
        {"a narrow flap", 0, {1000, 400}, {980, 400}, {990, 0}, {990, 768}, {956, 0}, PointF{956, 768}, K::kFoldAcross,
         {{{1, 0}, {990, 0}}, {{2, 0}, {956, 0}}},
         {{990, 0}, {956, 0}, {956, 768}, {990, 768}}},
        {"side 1", 1, {20, 400}, {500, 400}, {260, 0}, {260, 768}, {520, 0}, PointF{520, 768}, K::kFoldAcross,
         {{{1, 0}, {-764, 0}}, {{1, 2}, {-764, 768}}, {{2, 0}, {-504, 0}}, {{2, 2}, {-504, 768}}, {{0, 0}, {0, 0}}},
         {{260, 768}, {520, 768}, {520, 0}, {260, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EMEAGLPageView& page = book.page();
        page.initCoordsForActiveSide(c.side);
        const auto fold = page.foldForStartPoint(c.s, c.c);
        // Has to stop the test, since the fold is dereferenced right after.
        ASSERT_TRUE(fold);
        EXPECT_TRUE(near(fold->x0, c.x0));
        EXPECT_TRUE(near(fold->x1, c.x1));
        EXPECT_TRUE(near(fold->p, c.p));
        EXPECT_TRUE(near(fold->o, *c.o));
        EXPECT_EQ(page.foldKind(fold->x0, fold->x1), c.kind);
        const FlapOutline outline = page.flapOutline(c.kind, fold->x0, fold->x1, fold->p, fold->o);
        // Also guards the loop below, which indexes the expected corners by the page's own count.
        ASSERT_EQ(outline.count, int(c.outline.size()));
        for (int k = 0; k < outline.count; ++k) EXPECT_TRUE(near(outline.corners[size_t(k)], c.outline[size_t(k)])) << k;

        book.fold(c.s, c.c);
        EXPECT_TRUE(page.bended());
        for (const auto& [n, want] : c.mesh) EXPECT_TRUE(near(node(page, n.i, n.j), want)) << n.i << "," << n.j;
        // Two strips of its own, one soft strip per outline segment.
        EXPECT_EQ(book.holder->shadowsCount(), 2 + outline.count - 1);
        // The page is shared by all rows, so none may inherit side 1 or a fold from the row
        // before.
        page.initCoordsForActiveSide(0);
    }
}

TEST(PageFold, TextureCoordinatesAndShadowStrips) {
    FoldBook book;
    ASSERT_TRUE(book.holder.book);
    EMEAGLPageView& page = book.page();
    const float maxS = page.maxS(), maxT = page.maxT();
    // Finds a node's coordinates through the slot table, taking the first slot that holds it. An
    // unknown node gives a default TexCoord instead of a failure.
    auto texture = [&](int i, int j) {
        for (int s = 0; s < kPageGridSlots; ++s)
            if (kPageGridSlotNodes[size_t(s)].i == i && kPageGridSlotNodes[size_t(s)].j == j)
                return page.textureCoordinates()[size_t(s)];
        return TexCoord{};
    };

    // The vertical fold at x = 750: the fold nodes take their place's coordinates, the flap keeps the
    // outer edge's, so it shows the picture mirrored.
    book.fold({1000, 400}, {500, 400});
    EXPECT_NEAR(texture(1, 0).u, 750 / 1024.5f, 1e-6f);
    EXPECT_FLOAT_EQ(texture(1, 0).v, 1);
    EXPECT_NEAR(texture(1, 1).u, 750 / 1024.5f, 1e-6f);
    EXPECT_NEAR(texture(1, 1).v, 1 - maxT / 2, 1e-6f);
    EXPECT_FLOAT_EQ(texture(1, 2).v, 1 - maxT);
    // The outer edge now lies at x = 476 but still samples at maxS, which is what mirrors the
    // picture on the flap.
    EXPECT_EQ(texture(2, 0), tc(maxS, 1));
    EXPECT_EQ(texture(2, 2), tc(maxS, 1 - maxT));
    EXPECT_NEAR(texture(2, 1).v, 1 - maxT / 2, 1e-6f);
    // This width gives the strip ends below: 750 - 64.52 = 685.48 and 750 + 64.52 = 814.52.
    EXPECT_NEAR(page.shadowWidth({750, 0}, {750, 768}), 64.52f, kTolerance);
    // On the flap from 750 to 685.48, beneath from 750 to 814.52; dark at the fold, clear at the far edge.
    for (int strip : {0, 1}) {
        // Stops before the vertex reads below can run past a shorter strip.
        ASSERT_EQ(book.holder->shadow(strip).count, 4);
        EXPECT_EQ(book.holder->shadow(strip).type, unsigned(GL_TRIANGLE_STRIP));
        EXPECT_NEAR(book.stripX(strip, 0), 750, kTolerance);
        EXPECT_NEAR(book.stripX(strip, 1), 750, kTolerance);
        EXPECT_NEAR(book.stripX(strip, 2), strip == 0 ? 685.48f : 814.52f, kTolerance);
        EXPECT_NEAR(book.stripX(strip, 3), strip == 0 ? 685.48f : 814.52f, kTolerance);
        EXPECT_FLOAT_EQ(book.stripAlpha(strip, 0), 0.25f);
        EXPECT_FLOAT_EQ(book.stripAlpha(strip, 2), 0);
        for (int v = 0; v < 4; ++v) EXPECT_FLOAT_EQ(book.holder->shadow(strip).vertexes[size_t(v) * 3 + 2], 1);
    }

    // The top corner cut off: N(2,1) on the outer edge takes its place's v.
    book.fold({1000, 20}, {900, 60});
    EXPECT_NEAR(texture(2, 1).u, maxS, 1e-6f);
    // The node sits at mesh height 768 - 225 = 543, where the fold meets the outer edge.
    EXPECT_NEAR(texture(2, 1).v, 1 - 543 / 1024.5f, 1e-5f);

    // A flap 34 wide, narrower than the strip's 61.33: the flap's strip ends at its edge, fainter.
    book.fold({1000, 400}, {980, 400});
    EXPECT_NEAR(page.shadowWidth({990, 0}, {990, 768}), 61.33f, kTolerance);
    EXPECT_NEAR(book.stripX(0, 2), 956, kTolerance);
    // Alpha falls linearly from 0.25 at the fold to 0 at the full width, so cutting the strip at
    // 34 leaves 0.25 * (1 - 34 / 61.33) = 0.111.
    EXPECT_NEAR(book.stripAlpha(0, 2), 0.111f, 0.001f);
    EXPECT_NEAR(book.stripAlpha(0, 3), 0.111f, 0.001f);

    // One long side: the flap strip has five vertices.
    book.fold({1000, 100}, {700, 150});
    EXPECT_EQ(book.holder->shadow(0).count, 5);
    EXPECT_EQ(book.holder->shadow(1).count, 4);
}

TEST(PageFold, ASweepOfDragsStaysFiniteOnThePictureAndWithinTheTable) {
    FoldBook book;
    ASSERT_TRUE(book.holder.book);
    EMEAGLPageView& page = book.page();
    const float maxS = page.maxS(), maxT = page.maxT();
    // Counts the drags that bent the page, because the others skip every check in the loop.
    int folds = 0;
    for (int side : {0, 1}) {
        // Drags start at the outer edge; on side 1 the finger is on the visible page, right of the spine.
        const float startX = side == 0 ? 1000 : 24;
        for (float sy : {0.0f, 10.0f, 200.0f, 384.0f, 700.0f, 768.0f}) {
            for (float cx = -1200; cx <= 2200; cx += 50) {
                for (float cy = -300; cy <= 1100; cy += 40) {
                    // A refused fold keeps the mesh of the one before, so each drag starts from a
                    // reset page.
                    page.initCoordsForActiveSide(side);
                    book.fold({startX, sy}, {cx, cy});
                    if (!page.bended()) continue;
                    ++folds;
                    // Names the drag in the message; the first failed assertion ends the whole
                    // sweep.
                    const std::string where = "side " + std::to_string(side) + " S.y " + std::to_string(sy) + " C (" +
                                              std::to_string(cx) + ", " + std::to_string(cy) + ")";
                    for (const Vertex3D& v : page.vertexCoordinates())
                        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << where;
                    // Checked for unreachable points too: even a wild drag must not need more
                    // strips than the table holds.
                    ASSERT_LE(book.holder->shadowsCount(), EMEAGLBookView::kMaxShadows) << where;
                    for (int i = 0; i < book.holder->shadowsCount(); ++i) {
                        const auto& strip = book.holder->shadow(i);
                        ASSERT_EQ(strip.vertexes.size(), size_t(strip.count) * 3);
                        for (float x : strip.vertexes) ASSERT_TRUE(std::isfinite(x)) << where << " strip " << i;
                        for (float x : strip.colors) ASSERT_TRUE(std::isfinite(x)) << where << " strip " << i;
                    }
                    // Where a finger or a turn can take the corner (on the view, at most the page turned
                    // fully over), the picture is sampled inside its part of the texture.
                    const float spineMirror = side == 0 ? -startX : 2048 - startX;
                    const bool reachable = cy >= 0 && cy <= 768 &&
                                           (side == 0 ? cx >= spineMirror && cx <= 1024 : cx >= 0 && cx <= spineMirror);
                    if (!reachable) continue;
                    for (const TexCoord& t : page.textureCoordinates()) {
                        ASSERT_GE(t.u, -1e-6f) << where;
                        ASSERT_LE(t.u, maxS + 1e-6f) << where;
                        ASSERT_GE(t.v, 1 - maxT - 1e-6f) << where;
                        ASSERT_LE(t.v, 1 + 1e-6f) << where;
                    }
                }
            }
        }
    }
    // The sweep makes 2 * 6 * 69 * 36 = 29808 drags. Without this floor it would pass even if the
    // page refused them all.
    EXPECT_GT(folds, 10000);
}

TEST(PageFold, AFoldWithoutASolutionLeavesThePageAsItWas) {
    FoldBook book;
    ASSERT_TRUE(book.holder.book);
    EMEAGLPageView& page = book.page();
    // Starts from a real fold, so that keeping the page as it was can be told from resetting it to
    // flat.
    book.fold({1000, 400}, {500, 400});
    const PageGridVertexes vertexes = page.vertexCoordinates();
    const PageGridTextures textures = page.textureCoordinates();
    const int strips = book.holder->shadowsCount();
    struct Case {
        const char* what;
        PointF s, c;
    } cases[] = {
        {"no bisector", {700, 300}, {700, 300}},
        // Held at the spine with the carried point nearer the spine corner than the page allows.
        {"circles that do not meet", {100, 700}, {-300, 600}},
        {"a corner dragged down the page", {1000, 10}, {832, 672}},
    };
    // In the last case the bisector runs from the spine at about y = 108 to the outer edge at
    // about y = 368, meeting neither the top nor the bottom edge within the page.
    for (const Case& c : cases) {
        EXPECT_FALSE(page.foldForStartPoint(c.s, c.c)) << c.what;
        // Calls the page directly, as book.fold() would empty the strip table first and spoil the
        // strip comparison below.
        page.bendOverWithStartPoint(c.s, c.c);
        EXPECT_EQ(page.vertexCoordinates(), vertexes) << c.what;
        EXPECT_EQ(page.textureCoordinates(), textures) << c.what;
        EXPECT_EQ(book.holder->shadowsCount(), strips) << c.what;
    }
}
