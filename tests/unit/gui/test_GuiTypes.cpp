/*
 * Checks two text readers used for GUI values, one for hex colours and one for anchor names. Both
 * return an optional and accept only a complete match, so a wrong length, a stray space or an
 * extra letter gives nullopt, while letter case is ignored.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/gui/GuiTypes.h"

using engine::GuiColor;
using engine::TextAnchor;

// The one hex reader of the skin's colours and the text markup's.
TEST(GuiColor, FromHexReadsSixOrEightDigitsOfEitherCase) {
    struct Case {
        std::string_view text;
        std::optional<GuiColor> want;
    };
    // Six digits leave alpha at 1; eight digits put it last, so the ending 40 is 64 and alpha is
    // 64/255, about 0.25.
    const Case cases[] = {
        {"#FF8000", GuiColor{1, 128 / 255.f, 0, 1}},
        {"#ff800040", GuiColor{1, 128 / 255.f, 0, 64 / 255.f}},
        {"#000000", GuiColor::black()},
        {"#FF800", std::nullopt},    // too short
        {"#FF80000", std::nullopt},  // between the two lengths
        {"FF8000", std::nullopt},    // no "#"
        {"#FG8000", std::nullopt},   // not a hex digit
        {"#FF8000 ", std::nullopt},  // nothing else around it
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = GuiColor::fromHex(c.text);
        // This must be an ASSERT: it ends the test on a mismatch, so c.want is known to hold a
        // value wherever it is dereferenced below.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_FLOAT_EQ(got->r, c.want->r);
            EXPECT_FLOAT_EQ(got->g, c.want->g);
            EXPECT_FLOAT_EQ(got->b, c.want->b);
            EXPECT_FLOAT_EQ(got->a, c.want->a);
        }
    }
}

TEST(TextAnchor, NamesReadInAnyLetterCase) {
    EXPECT_EQ(engine::textAnchorFromName("LowerRight"), TextAnchor::LowerRight);
    EXPECT_EQ(engine::textAnchorFromName("middlecenter"), TextAnchor::MiddleCenter);
    EXPECT_EQ(engine::textAnchorFromName("UPPERLEFT"), TextAnchor::UpperLeft);
    EXPECT_EQ(engine::textAnchorFromName("Lower Right"), std::nullopt);
    EXPECT_EQ(engine::textAnchorFromName("UpperLeftX"), std::nullopt);
}
