// The recipe language's expressions.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ArtError.h"
#include "Expression.h"
#include "Scope.h"
#include "TextTables.h"

namespace {

using artgen::Expression;
using artgen::Scope;
using artgen::Value;

Value eval(const std::string& src, const Scope& s = Scope()) {
    return Expression::evaluate(*Expression::compile(src, {"e.art", 7}), s);
}

TEST(Expression, ComputesNumbersTextsAndColours) {
    Scope s;
    s.set("floor", Value::number(3));
    s.set("kind", Value::text("mall"));
    s.set("ink", Value::colour({0, 0, 0, 1}));
    EXPECT_EQ(eval("475 + 4 * 5 + floor", s).asNumber(), 498);
    EXPECT_EQ(eval("-7 % 3").asNumber(), 2);  // a remainder is never negative
    EXPECT_EQ(eval("\"building_{520 + floor}\"", s).asText(), "building_523");
    EXPECT_EQ(eval("pad(floor + 1, 2)", s).asText(), "04");
    EXPECT_TRUE(eval("kind == \"mall\" and not (floor > 5)", s).truthy());
    EXPECT_EQ(eval("if(floor > 2, \"tall\", missing)", s).asText(), "tall");  // if() is lazy
    EXPECT_EQ(eval("pick(7, 1, 2, 3)").asNumber(), 2);
    EXPECT_EQ(eval("alpha(ink, 0.5)", s).asColour().a, 0.5);
    EXPECT_EQ(eval("len(\"地產ab\")").asNumber(), 4);  // characters, not bytes
    EXPECT_EQ(eval("at(\"地產ab\", 1)").asText(), "產");
    EXPECT_EQ(eval("rand(\"x\", 1)").asNumber(), eval("rand(\"x\", 1)").asNumber());
    EXPECT_NE(eval("rand(\"x\", 1)").asNumber(), eval("rand(\"x\", 2)").asNumber());
}

TEST(Expression, FaultsNameWhereTheExpressionWasWritten) {
    for (const char* bad :
         {"1 +", "unknown_name", "1 / 0", "nofunc(1)", "\"a\" - 1", "pick(1)", "(1"}) {
        try {
            eval(bad);
            FAIL() << bad << " evaluated";
        } catch (const artgen::ArtError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("e.art:7:", 0), 0u) << bad << ": " << e.what();
        }
    }
}

}  // namespace

namespace {

// Tables shaped as the game reads them: a block table with a label line per block (the last
// block unclosed), a character's table, and a plain table with a translation missing.
std::shared_ptr<const artgen::TextTables> sampleTexts() {
    return artgen::TextTables::fromTexts({
        {"zh-Hant-TW.lproj/String", "// 0 lang\n繁體中文\n// 1 names\n甲/n乙\n丙\n// 2 last\n終"},
        {"en.lproj/String", "// 0 lang\nEnglish\n// 1 names\nA/nB\nC\n// 2 last\nEnd"},
        {"ja.lproj/String", "// 0 lang\n日本語\n// 1 names\nア/nイ\nウ\n// 2 last\n終わり"},
        {"en.lproj/Char3String", "// 0 moods\nyay\n// 1 cards\nplay 0\nplay 1"},
        {"zh-Hant-TW.lproj/Magic", "零\n一\n二"},
    });
}

Value evalIn(const std::string& src, const std::string& lang, const Scope& globals) {
    Scope s(&globals);
    s.set("lang", Value::text(lang));
    return eval(src, s);
}

}  // namespace

TEST(Expression, ReadsTextTableEntriesInThePicturesLanguage) {
    const auto texts = sampleTexts();
    Scope globals;
    globals.setTexts(texts.get());
    EXPECT_EQ(evalIn("msg(1, 0)", "default", globals).asText(), "甲\n乙");  // "/n" breaks the line
    EXPECT_EQ(evalIn("msg(1, 0)", "en", globals).asText(), "A\nB");
    EXPECT_EQ(evalIn("msg(1, 1)", "jp", globals).asText(), "ウ");
    EXPECT_EQ(evalIn("msg(2, 0)", "en", globals).asText(), "End");  // the unclosed last block
    // Character families: entry = id * 100 + line of block family - 38.
    EXPECT_EQ(evalIn("msg(39, 201)", "en", globals).asText(), "play 1");
    // A table missing in a language is read from the master, as the game falls back.
    EXPECT_EQ(evalIn("textline(\"Magic\", 2)", "en", globals).asText(), "二");
    EXPECT_EQ(eval("msg(0, 0)", globals).asText(), "繁體中文");  // no lang: the master

    // A drawing notes the tables it read, so the cache redraws it when they change.
    std::set<std::string> use;
    Scope picture(&globals);
    picture.setTextUse(&use);
    picture.set("lang", Value::text("jp"));
    eval("msg(1, 1) + textline(\"Magic\", 0)", picture);
    EXPECT_EQ(use, (std::set<std::string>{"text:ja.lproj/String", "text:zh-Hant-TW.lproj/Magic"}));

    // A wrong entry stops the build where the recipe asked for it.
    for (const char* bad : {"msg(1, 2)", "msg(3, 0)", "msg(36, 0)", "msg(38, 0)", "msg(39, 202)",
                            "msg(-1, 0)", "msg(1, 0.5)", "textline(\"Magic\", 3)",
                            "textline(\"Lottery\", 0)", "textline(\"../String\", 0)"}) {
        try {
            evalIn(bad, "en", globals);
            FAIL() << bad << " evaluated";
        } catch (const artgen::ArtError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("e.art:7:", 0), 0u) << bad << ": " << e.what();
        }
    }
    try {
        eval("msg(1, 0)");
        FAIL() << "msg() read tables nobody gave";
    } catch (const artgen::ArtError& e) {
        EXPECT_NE(std::string(e.what()).find("no text tables"), std::string::npos) << e.what();
    }
}
