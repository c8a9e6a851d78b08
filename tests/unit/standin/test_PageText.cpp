/*
 * Checks the reduction of an HTML page to a title, plain paragraphs and a list of web links. The
 * first test feeds one page that mixes entities, hidden content and several kinds of address; the
 * second feeds cut-off markup and input beyond the size and link limits.
 */
#include "backend/standin/PageText.h"

#include <gtest/gtest.h>

namespace {

using backend::PageText;

TEST(PageText, KeepsTextAndLinksAndDropsEverythingElse) {
    const auto p =
        PageText::fromHtml(R"html(<!DOCTYPE html><html><head><title>Notice &amp; news</title>
        <style>p { color: red }</style><script>alert("<p>no</p>")</script></head>
        <body><h1>Spring  sale</h1><p>Prices&nbsp;down &lt;50%&gt; &#x4E00;&#20108;</p><!-- <p>hidden</p> -->
        <p>See <a href="/more.html?x=1&amp;y=2">more</a> or <A HREF='https://other.example/'>there</A>.</p>
        <a href="javascript:evil()">js</a><a href="mailto:a@b">mail</a><a href="">empty</a><br>tail</body></html>)html",
                           "https://notice.example/news/index.html");
    EXPECT_EQ(p.title, "Notice & news");
    ASSERT_EQ(p.paragraphs.size(), 5u);
    EXPECT_EQ(p.paragraphs[0], "Spring sale");
    // Entities are decoded after tags are recognised, so &lt;50%&gt; stays text. Hex 4E00 and
    // decimal 20108 (hex 4E8C) become three UTF-8 bytes apiece.
    EXPECT_EQ(p.paragraphs[1], "Prices down <50%> \xe4\xb8\x80\xe4\xba\x8c");
    EXPECT_EQ(p.paragraphs[2], "See more or there.");
    EXPECT_EQ(p.paragraphs[3], "jsmailempty");  // link texts stay text, whatever their address
    // The br ends the paragraph, otherwise "tail" would run on from the link texts.
    EXPECT_EQ(p.paragraphs[4], "tail");
    ASSERT_EQ(p.links.size(), 2u);  // only web links
    EXPECT_EQ(p.links[0].text, "more");
    // A path starting with a slash replaces the whole /news/index.html of the base address, and
    // &amp; in the attribute is decoded too.
    EXPECT_EQ(p.links[0].url, "https://notice.example/more.html?x=1&y=2");
    EXPECT_EQ(p.links[1].url, "https://other.example/");
}

TEST(PageText, SurvivesBrokenAndOversizedInput) {
    // Each input stops inside a construct or holds a bad entity; 99999999 lies beyond the last
    // Unicode code point, 1114111. Whether the unclosed link counts is left open, hence at most
    // one.
    for (const char* html : {"", "<", "<p", "<!-- never closed", "<script>never closed", "&", "&#;",
                             "&#99999999;", "<a href=\"x", "<a href='https://a.example/'>open"}) {
        const auto p = PageText::fromHtml(html, "https://notice.example/");
        EXPECT_LE(p.links.size(), 1u) << html;
    }
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "<a href=\"https://a.example/" + std::to_string(i) + "\">x</a>";
    // Holds only while kMaxLinks is no more than the 1000 links built above.
    EXPECT_EQ(PageText::fromHtml(many, "https://a.example/").links.size(), PageText::kMaxLinks);
    std::string huge(PageText::kMaxInput + 100, 'a');
    const auto big = PageText::fromHtml(huge, "https://a.example/");
    ASSERT_EQ(big.paragraphs.size(), 1u);
    // The 100 characters past the limit are cut off, and the rest is still read.
    EXPECT_EQ(big.paragraphs[0].size(), PageText::kMaxInput);
}

}  // namespace
