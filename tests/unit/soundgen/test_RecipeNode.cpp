/*
 * Checks the parser that turns indented recipe text into a tree of nodes, each holding its tokens,
 * children, file and line. The tests cover nesting, quotes and comments, the limits on line
 * length, file size and depth, and the accessors that convert a token to a number. Errors are
 * compared by message, because the place they name is what a recipe's author has to go by.
 */
#include "synth/RecipeNode.h"

#include <gtest/gtest.h>

#include <string>

#include "Recipes.h"

namespace {

using soundgen::RecipeNode;
using soundgen::test::errorOf;

TEST(RecipeNode, NestsByIndentationAndKeepsPlaces) {
    const auto roots = RecipeNode::parse(
        "# a comment line\n"
        "effect \"Effect 00001\"   # trailing comment\n"
        "  level -20\n"
        "  layer\n"
        "    note F#5\n"
        "    wave fm 3.5 2\n"
        "\n"
        "  layer\n"
        "effect two\n",
        "x.sfx");
    ASSERT_EQ(roots.size(), 2u);
    const RecipeNode& e = roots[0];
    EXPECT_EQ(e.token(1), "Effect 00001");  // quotes keep the space
    // The keyword counts as token 0, so "effect" and its quoted name make two.
    EXPECT_EQ(e.size(), 2u);                // the comment is dropped
    // These are the level and the two layers; the note and wave lines sit one step deeper, under
    // the first layer.
    ASSERT_EQ(e.children().size(), 3u);
    EXPECT_EQ(e.children()[1].children().size(), 2u);
    EXPECT_EQ(e.children()[1].children()[0].token(1),
              "F#5");  // '#' inside a token is not a comment
    EXPECT_EQ(e.children()[1].children()[1].line(), 6);
    EXPECT_EQ(e.children()[2].children().size(), 0u);
    EXPECT_EQ(roots[1].line(), 9);
    EXPECT_EQ(roots[1].file(), "x.sfx");
}

TEST(RecipeNode, MalformedFilesNameTheLine) {
    // In the second row, "c" is indented by 2 while the open levels are 0 and 4, so it belongs to
    // neither. The last row is one byte over the size limit and consists only of newlines, so it
    // can fail for no other reason.
    const struct {
        std::string text;
        std::string expected;
    } rows[] = {
        {"a\n\tb\n", "x:2: indent with spaces, not tabs"},
        {"a\n    b\n  c\n", "x:3: indentation does not match"},
        {"a \"open\n", "x:1: unclosed quote"},
        {"a\n" + std::string(9000, 'x') + "\n", "x:2: line is longer than 8192"},
        {std::string(RecipeNode::kMaxFileBytes + 1, '\n'), "larger than 1 MiB"},
    };
    for (const auto& row : rows) {
        const std::string error = errorOf([&] { RecipeNode::parse(row.text, "x"); });
        EXPECT_NE(error.find(row.expected), std::string::npos) << "got: " << error;
    }
}

TEST(RecipeNode, NestingIsBounded) {
    std::string text;
    // Each line is two spaces deeper than the one before, making a chain of 20 nested nodes, more
    // than the 16 allowed.
    for (int depth = 0; depth < 20; ++depth)
        text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "n\n";
    EXPECT_NE(errorOf([&] { RecipeNode::parse(text, "x"); }).find("nested more than 16 deep"),
              std::string::npos);
}

TEST(RecipeNode, NumbersAreCheckedAgainstTheirRange) {
    // Index 0 is the keyword, so the values are 1.5 at 1, "x" at 2 and 7.5 at 3, and index 4 is
    // one past the end.
    const auto n = soundgen::test::node("gain 1.5 x 7.5\n");
    EXPECT_DOUBLE_EQ(n.number(1, 0, 2), 1.5);
    EXPECT_NE(
        errorOf([&] { n.number(1, 0, 1); }).find("test.recipe:1: \"gain\": 1.5 is outside 0 to 1"),
        std::string::npos);
    EXPECT_NE(errorOf([&] { n.number(2, 0, 1); }).find("\"x\" is not a number"), std::string::npos);
    // 7.5 lies inside 0 to 10, so only its fraction can be the reason for refusal.
    EXPECT_NE(errorOf([&] { n.integer(3, 0, 10); }).find("not a whole number"), std::string::npos);
    EXPECT_NE(errorOf([&] { n.token(4); }).find("needs more values"), std::string::npos);
}

}  // namespace
