#include <gtest/gtest.h>

#include <cmath>

#include "BookTestSupport.h"
#include "platform/foundation/Log.h"

using namespace booktest;
using platform::ui::Color;

namespace {
const platform::ui::Rect kTablet(0, 0, 1024, 768);

struct ShadowBook {
    DeviceGlobals device{true, 1};
    RecordingDataSource pictures;
    BookHolder holder{kTablet, &pictures};
    EMEAGLBookView& book() { return *holder.book; }
    void drop(std::vector<PointF> corners) {
        book().clearShadows();
        book().pageDropsSoftShadowsWithCorners(*book().middlePage(), corners.data(), int(corners.size()));
    }
    // A strip vertex back in view pixels (the strips are in drawing coordinates).
    PointF vertex(int strip, int k) {
        const auto& v = book().shadow(strip).vertexes;
        return {v[size_t(k) * 3], 768 - v[size_t(k) * 3 + 1]};
    }
    float alpha(int strip, int k) { return book().shadow(strip).colors[size_t(k) * 4 + 3]; }
};

float length(PointF a, PointF b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

TEST(BookShadows, TwoCornersGiveOneStripWithWideEnds) {
    ShadowBook s;
    ASSERT_TRUE(s.holder.book);
    s.drop({{100, 100}, {100, 400}});
    ASSERT_EQ(s.book().shadowsCount(), 1);
    const auto& strip = s.book().shadow(0);
    EXPECT_EQ(strip.count, 4);
    EXPECT_EQ(strip.type, unsigned(GL_TRIANGLE_STRIP));
    // Inner corners first, then their offsets, each 75 long and on the same side of the segment.
    EXPECT_EQ(s.vertex(0, 0), (PointF{100, 100}));
    EXPECT_EQ(s.vertex(0, 1), (PointF{100, 400}));
    EXPECT_NEAR(length(s.vertex(0, 2), s.vertex(0, 0)), 75, 1e-3);
    EXPECT_NEAR(length(s.vertex(0, 3), s.vertex(0, 1)), 75, 1e-3);
    EXPECT_LT(s.vertex(0, 2).x, 100);
    EXPECT_LT(s.vertex(0, 3).x, 100);
    // Leaning 45 degrees back at the first corner, forward at the last.
    EXPECT_NEAR(s.vertex(0, 2).y, 100 - 75 / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(s.vertex(0, 3).y, 400 + 75 / std::sqrt(2.0f), 1e-3);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(strip.vertexes[size_t(k) * 3 + 2], 1);
        EXPECT_FLOAT_EQ(strip.colors[size_t(k) * 4], 0);
    }
    EXPECT_FLOAT_EQ(s.alpha(0, 0), 0.2f);
    EXPECT_FLOAT_EQ(s.alpha(0, 1), 0.2f);
    EXPECT_FLOAT_EQ(s.alpha(0, 2), 0);
    EXPECT_FLOAT_EQ(s.alpha(0, 3), 0);
}

TEST(BookShadows, CloseCornersWidenTheShadowAndThreeCornersStretchTheEnds) {
    ShadowBook s;
    ASSERT_TRUE(s.holder.book);
    const PointF p0{100, 100}, p1{100, 200}, p2{200, 200};
    s.drop({p0, p1, p2});
    ASSERT_EQ(s.book().shadowsCount(), 2);
    const PointF u1 = s.vertex(0, 3);
    EXPECT_EQ(s.vertex(1, 2), u1);
    // 100 apart: 25 + (200 / 300) * 50.
    EXPECT_NEAR(length(u1, p1), 58.33f, 0.01f);
    // The ends, 75 long, doubled away from the middle offset.
    const float r = 75 / std::sqrt(2.0f);
    const PointF u0{100 - r, 100 - r}, u2{200 + r, 200 + r};
    const PointF want0{u1.x + 2 * (u0.x - u1.x), u1.y + 2 * (u0.y - u1.y)};
    const PointF want2{u1.x + 2 * (u2.x - u1.x), u1.y + 2 * (u2.y - u1.y)};
    EXPECT_NEAR(s.vertex(0, 2).x, want0.x, 1e-3);
    EXPECT_NEAR(s.vertex(0, 2).y, want0.y, 1e-3);
    EXPECT_NEAR(s.vertex(1, 3).x, want2.x, 1e-3);
    EXPECT_NEAR(s.vertex(1, 3).y, want2.y, 1e-3);

    // Four corners: the inner corners widen by their end segments, the ends stay 75 long.
    s.drop({{100, 100}, {100, 400}, {700, 400}, {700, 500}});
    ASSERT_EQ(s.book().shadowsCount(), 3);
    EXPECT_NEAR(length(s.vertex(0, 2), {100, 100}), 75, 1e-3);
    EXPECT_NEAR(length(s.vertex(0, 3), {100, 400}), 25, 1e-3);  // 300 apart: no widening
    EXPECT_NEAR(length(s.vertex(2, 2), {700, 400}), 25 + 200.0f / 300 * 50, 1e-3);
    EXPECT_NEAR(length(s.vertex(2, 3), {700, 500}), 75, 1e-3);
}

TEST(BookShadows, TheShadowFadesOverTheRightThirdAndStartsAtItsDarkerCorner) {
    ShadowBook s;
    ASSERT_TRUE(s.holder.book);
    struct Case {
        PointF a, b;
        float alphaA, alphaB;
        bool swapped;
    } cases[] = {
        {{100, 100}, {600, 400}, 0.2f, 0.2f, false},         // left of 2W/3
        {{600, 100}, {1024, 400}, 0.2f, 0, false},          // at W: gone
        {{1024, 100}, {600, 400}, 0.2f, 0, true},           // the fainter first corner comes second
        {{1200, 100}, {600, 400}, 0.2f, 0, true},           // right of the edge: drawn as 0
        {{682.67f, 100}, {853.33f, 400}, 0.2f, 0.1f, false},  // at 2W/3, and halfway from there to W
        {{938.67f, 100}, {853.33f, 400}, 0.1f, 0.05f, true},
    };
    for (const Case& c : cases) {
        s.drop({c.a, c.b});
        ASSERT_EQ(s.book().shadowsCount(), 1);
        EXPECT_NEAR(s.alpha(0, 0), c.alphaA, 1e-3) << c.a.x;
        EXPECT_NEAR(s.alpha(0, 1), c.alphaB, 1e-3) << c.a.x;
        EXPECT_EQ(s.vertex(0, 0), c.swapped ? c.b : c.a) << c.a.x;
        // The outer points follow their inner ones.
        EXPECT_NEAR(length(s.vertex(0, 2), s.vertex(0, 0)), 75, 1e-3);
    }
}

TEST(BookShadows, TheTableHoldsSevenStrips) {
    ShadowBook s;
    ASSERT_TRUE(s.holder.book);
    s.book().clearShadows();  // on an empty table
    EXPECT_EQ(s.book().shadowsCount(), 0);
    platform::Log::Capture log;
    for (int i = 0; i < 8; ++i) s.book().addShadowWithVertexes(std::vector<float>(12, float(i)), std::vector<float>(16, 0), 4, GL_TRIANGLE_STRIP);
    EXPECT_EQ(s.book().shadowsCount(), 7);
    EXPECT_FLOAT_EQ(s.book().shadow(6).vertexes[0], 6);
    EXPECT_TRUE(log.contains("shadow strip beyond the 7"));
    s.book().clearShadows();
    EXPECT_EQ(s.book().shadowsCount(), 0);
    EXPECT_TRUE(s.book().shadow(0).vertexes.empty());
}

TEST(BookShadows, EqualCornersCastNoStripAtTheirOffset) {
    ShadowBook s;
    ASSERT_TRUE(s.holder.book);
    // A flap without area at its first corner: the segment from it, and the one after its corner, give
    // no strip; the rest stay finite.
    s.drop({{500, 100}, {500, 100}, {300, 400}, {500, 700}});
    ASSERT_EQ(s.book().shadowsCount(), 1);
    EXPECT_EQ(s.vertex(0, 0), (PointF{300, 400}));
    for (float x : s.book().shadow(0).vertexes) EXPECT_TRUE(std::isfinite(x));
    s.drop({{500, 100}, {300, 400}, {300, 400}});
    ASSERT_EQ(s.book().shadowsCount(), 1);
    EXPECT_EQ(s.vertex(0, 0), (PointF{500, 100}));
    for (float x : s.book().shadow(0).vertexes) EXPECT_TRUE(std::isfinite(x));
}

TEST(BookShadows, DrawingShadowsRestoresTheDrawingState) {
    ShadowBook s;
    ASSERT_TRUE(s.holder.book);
    const auto& gl = platform::gl::Functions::current();
    auto enabled = [&](GLenum what) {
        GLint v = -1;
        gl.GetIntegerv(what, &v);
        return v;
    };
    {
        CountingGL counting;
        s.book().clearShadows();
        s.book().drawShadows();
        EXPECT_EQ(CountingGL::calls, 0);
    }
    s.drop({{100, 100}, {100, 400}});
    s.book().drawShadows();
    EXPECT_EQ(enabled(GL_CULL_FACE), 1);
    EXPECT_EQ(enabled(GL_TEXTURE_2D), 1);
    EXPECT_EQ(enabled(GL_COLOR_ARRAY), 0);
    EXPECT_EQ(enabled(GL_VERTEX_ARRAY), 1);
}

TEST(BookShadows, AFoldedPageShowsTheFlapUnderItsVeilAndTheShadows) {
    DeviceGlobals device(true, 1);
    RecordingDataSource pictures;
    // The current picture green up to x = 750 and red beyond, the next one blue.
    platform::ui::Bitmap current(1024, 768);
    {
        platform::ui::Canvas canvas(current);
        canvas.fill({0, 0, 750, 768}, Color::rgb(0, 1, 0));
        canvas.fill({750, 0, 274, 768}, Color::rgb(1, 0, 0));
    }
    pictures.current = current.makeImage();
    pictures.next = solidPicture(1024, 768, Color::rgb(0, 0, 1));
    StandingBook standing(kTablet, &pictures);
    ASSERT_TRUE(standing.holder.book);
    auto& book = *standing.holder.book;
    book.clearShadows();
    book.middlePage()->bendOverWithStartPoint({1000, 400}, {500, 400});
    book.drawView();
    const auto frame = book.presentedFrame();

    // Strips run from 0.25 at the fold (x = 750) to 0 at 64.52 from it; pixels are sampled at their centres.
    const float width = 75 - (274.0f - 75) / (1024 - 75) * 50;
    auto darkened = [&](int channel, int x) {
        const float alpha = 0.25f * (1 - std::fabs(float(x) + 0.5f - 750) / width);
        return int(std::lround(float(channel) * (1 - alpha)));
    };
    const int veiled = int(std::lround(0.75 * 255));  // 0.25 of the picture under 75 % white
    EXPECT_TRUE(pixelIs(frame, 300, 400, kGreen));                     // the current picture
    EXPECT_TRUE(pixelIs(frame, 600, 400, {255, veiled, veiled}));     // the red edge mirrored, veiled
    EXPECT_TRUE(pixelIs(frame, 740, 400, {darkened(255, 740), darkened(veiled, 740), darkened(veiled, 740)}));
    EXPECT_TRUE(pixelIs(frame, 780, 400, {0, 0, darkened(255, 780)}));  // the next picture in the shadow
    EXPECT_TRUE(pixelIs(frame, 900, 400, kBlue));
    // The soft shadow left of the flap's edge (x = 476), its offset widened to 25 + 26 / 300 * 50 by the
    // fold's short top and bottom segments.
    const float outer = 476 - (25 + 26.0f / 300 * 50) / std::sqrt(2.0f);
    const float soft = 0.2f * (470.5f - outer) / (476 - outer);
    EXPECT_TRUE(pixelIs(frame, 470, 400, {0, int(std::lround(255 * (1 - soft))), 0}));
}
