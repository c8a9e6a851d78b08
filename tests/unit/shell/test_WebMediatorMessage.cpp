// Messages of the web view's page, and the web mediator's load rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "game/shell/WebMediator.h"
#include "game/shell/WebMediatorMessage.h"

namespace {

using game::WebMediator;
using game::WebMediatorMessage;

TEST(WebMediatorMessage, WithoutAQuestionMarkTheWholeTextIsThePath) {
    // "&" and "=" separate arguments only after a "?", so here they stay part of the path.
    auto m = WebMediatorMessage::parse("close/now&x=1");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->path, "close/now&x=1");
    EXPECT_TRUE(m->args.empty());
}

TEST(WebMediatorMessage, ArgumentsAreSplitAndUnescaped) {
    // The text is split before it is unescaped, so the "&" from %26 stays inside its value. "flag"
    // has no "=" and gets an empty value, the empty piece in "&&" adds nothing, and the broken
    // escapes %zz and %4 are kept as written.
    auto m = WebMediatorMessage::parse("buy?item=gold%20pack&count=3&note=a+b%26c&flag&&k=%zz%4");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->path, "buy");
    const std::map<std::string, std::string> want{
        {"item", "gold pack"}, {"count", "3"}, {"note", "a b&c"}, {"flag", ""}, {"k", "%zz%4"}};
    EXPECT_EQ(m->args, want);
    auto second = WebMediatorMessage::parse("p?x=1=2?y");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->args.at("x"), "1=2?y");  // only the first "=" and "?" split
}

TEST(WebMediatorMessage, OversizedMessagesAreRefused) {
    std::string error;
    // One byte over the limit is refused, with a reason in error.
    EXPECT_FALSE(
        WebMediatorMessage::parse(std::string(WebMediatorMessage::kMaxBytes + 1, 'a'), &error));
    EXPECT_NE(error.find("longer"), std::string::npos);
    std::string many = "p?";
    // Runs up to and including the limit, which makes one argument too many. The keys differ, so
    // none of them replaces another.
    for (std::size_t i = 0; i <= WebMediatorMessage::kMaxArgs; ++i)
        many += "k" + std::to_string(i) + "=v&";
    EXPECT_FALSE(WebMediatorMessage::parse(many, &error));
}

TEST(WebMediator, ALoadAskedForWhileHiddenIsDropped) {
    test::Harness h;
    std::vector<std::string> opened;
    // Catches the addresses instead of opening a page.
    WebMediator::openUrl = [&](const std::string& url) { opened.push_back(url); };
    EXPECT_FALSE(WebMediator::Support());
    WebMediator::Install();
    // Installing twice must still leave one usable mediator.
    WebMediator::Install();
    ASSERT_TRUE(WebMediator::Support());
    EXPECT_EQ(WebMediator::instance->gameObject().name(), "WebMediator");

    WebMediator::LoadUrl("https://a.example/");
    h.frames(1);
    WebMediator::Show();
    h.frames(2);
    // The address was dropped when it was asked for, not kept for later, so showing the view
    // afterwards opens nothing.
    EXPECT_TRUE(opened.empty());

    WebMediator::LoadUrl("https://b.example/");
    h.frames(2);
    EXPECT_EQ(opened, std::vector<std::string>{"https://b.example/"});
    EXPECT_FALSE(WebMediator::PollMessage());
}

}  // namespace
