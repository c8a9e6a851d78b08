/*
 * Checks that a bordered sprite is cut into nine quads whose corners keep their pixel size while
 * the middle stretches, and that borders shrink when the sprite is too small for them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SpriteFixture.h"
#include "engine/sprite/SpriteBorder.h"

using test::element;
using test::makeAtlas;

namespace {

// The set has already removed duplicates and put the values in order, leaving just the cut lines.
std::vector<float> sorted(std::set<float> s) {
    return {s.begin(), s.end()};
}

}  // namespace

TEST(SpriteBorder, CornersKeepTheirSizeAndTheMiddleStretches) {
    test::SpriteScene s;
    auto atlas = makeAtlas({element("bubble@2x", 0, 0, 30, 30)}, 30, 30);
    auto& b = s.h.rt().scene().createObject("bubble").addComponent<engine::SpriteBorder>();
    b.setSprite(atlas, "bubble@2x");
    b.setAnchor(engine::Anchor::TopLeft);
    // Left, right, top, bottom: a width of 200 is cut at 10 and 200 - 5 = 195.
    b.setBorder(10, 5, 8, 4);
    b.setSize(200, 100);
    const auto& list = s.frame();
    ASSERT_EQ(list.quads.size(), 9u);
    std::set<float> xs, ys, us, vs;
    for (const auto& q : list.quads)
        for (const auto& c : q.corners) {
            xs.insert(c.x - 480);
            ys.insert(c.y - 320);
            us.insert(std::round(c.u * 30 * 1000) / 1000);  // texture pixels
            vs.insert(std::round(c.v * 30 * 1000) / 1000);
        }
    EXPECT_EQ(sorted(xs), (std::vector<float>{0, 10, 195, 200}));
    EXPECT_EQ(sorted(ys), (std::vector<float>{0, 8, 96, 100}));
    EXPECT_EQ(sorted(us), (std::vector<float>{0, 10, 25, 30}));
    EXPECT_EQ(sorted(vs), (std::vector<float>{0, 8, 26, 30}));

    // Smaller than its borders: they shrink in proportion, and empty slices are left out.
    b.setSize(10, 100);
    xs.clear();
    for (const auto& q : s.frame().quads)
        for (const auto& c : q.corners) xs.insert(c.x - 480);
    EXPECT_EQ(s.sys().renderList().quads.size(), 6u);
    // Left 10 and right 5 need 15 but have 10, so the left becomes 10 * 10 / 15 = 6.67. The middle
    // column vanishes, leaving 2 columns of 3 rows.
    EXPECT_NEAR(*std::next(xs.begin()), 10.0f * 10 / 15, 1e-4);
}
