// The online layer's small readers: the millisecond stamps, the "Login" table's lines, the
// per-language part of a server text, the notice page paths and the request-name lists.

#include <gtest/gtest.h>

#include "Harness.h"
#include "game/data/Enums.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/REQUEST_API.h"

namespace {

using game::GiftTime;
using game::Globals;

// Feeds literal inputs to the online layer's static helpers and compares exact results. Where the
// clock, the shipped text table or the server addresses are involved, the test first builds a
// Harness and keeps it alive to its end. Several readers answer unusable input with a neutral
// value, such as stamp 0, the first language part or no path, so a caller gets an answer instead
// of an error. The server addresses are static members of Globals, so one setServers call replaces
// what the call before it left.
TEST(GiftTime, StampsAreLocalCalendarMillisecondsBothWays) {
    EXPECT_EQ(GiftTime::getTime({1970, 1, 1, 0, 0, 0, 0}), 0);
    EXPECT_EQ(GiftTime::getTime({1970, 1, 1, 0, 0, 0, 1}), 1);
    // The local fields are counted as if they were UTC: midnight of that day is 1767225600000, and
    // the 8 hours add 28800000. The UTC+8 offset is not taken off, so these stamps differ from
    // true Unix time.
    EXPECT_EQ(GiftTime::getTime({2026, 1, 1, 8, 0, 0, 0}), 1767254400000);
    EXPECT_EQ(GiftTime::getTime({2024, 2, 29, 23, 59, 59, 999}), 1709251199999);
    const engine::LocalDateTime t = GiftTime::getDateTime(1709251199999);
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.millisecond, 999);
    // A value above 3e13 reads as 0; exactly 3e13 is about 950 years on.
    EXPECT_EQ(GiftTime::getDateTime(GiftTime::kLargestStamp + 1).year, 1970);
    EXPECT_EQ(GiftTime::getDateTime(GiftTime::kLargestStamp).year, 2920);
    // The whole text must be a number: the leading 12 is not salvaged.
    EXPECT_EQ(GiftTime::parseStamp("12x"), 0);
    EXPECT_EQ(GiftTime::parseStamp(""), 0);
}

TEST(GiftTime, AGiftIsDueOncePerLocalDay) {
    test::Harness h;  // 2026-01-01 00:00 UTC, UTC+8: 08:00 local
    EXPECT_TRUE(GiftTime::isGiftAvailable("0"));
    // Unreadable text counts as no earlier gift, the same outcome as the stamp "0", so a damaged
    // value cannot block the gift.
    EXPECT_TRUE(GiftTime::isGiftAvailable("not a stamp"));
    const std::int64_t now = GiftTime::now();
    EXPECT_EQ(now, GiftTime::getTime({2026, 1, 1, 8, 0, 0, 0}));
    EXPECT_FALSE(GiftTime::isGiftAvailable(std::to_string(now - 3'600'000)));     // earlier today
    // 08:00 less 9 hours is 23:00 on 31 December. The calendar date decides, not a span of 24
    // hours.
    EXPECT_TRUE(GiftTime::isGiftAvailable(std::to_string(now - 9 * 3'600'000)));  // yesterday
}

TEST(RequestApi, LoginLinesSplitAtTheirEqualsSigns) {
    const auto t = game::REQUEST_API::parse("a=one\nb=two=three\nlonely\na=again\n=empty key");
    EXPECT_EQ(t.at("a"), "again");  // a later line replaces an earlier one
    EXPECT_EQ(t.at("b"), "two");    // text after a second "=" is dropped
    // A line without "=" still makes an entry, with an empty text, so at() does not throw here.
    EXPECT_EQ(t.at("lonely"), "");
    EXPECT_EQ(t.at(""), "empty key");
}

TEST(RequestApi, TheLoginTableShipsWithTheKeysTheStartUpShows) {
    test::Harness h;
    for (const char* key : {"server_no_response", "check_version_fail", "server_notice",
                            "checking_version", "caching_assets", "downloading_assets",
                            "need_more_space", "newgame_check_diff", "newgame_check_fail"})
        EXPECT_FALSE(game::REQUEST_API::getString(key).empty()) << key;
    // find tells a missing key from one whose text is empty.
    EXPECT_FALSE(game::REQUEST_API::find("no such key").has_value());
}

TEST(OnlineComponent, DecodesTheLanguagePartOfAServerText) {
    const std::string four = "tw,cn,en,jp";
    EXPECT_EQ(Globals::decodeLanguageString(four, game::LANGUAGE_ZH), "tw");
    EXPECT_EQ(Globals::decodeLanguageString(four, game::LANGUAGE_CH), "cn");
    EXPECT_EQ(Globals::decodeLanguageString(four, game::LANGUAGE_EN), "en");
    EXPECT_EQ(Globals::decodeLanguageString(four, game::LANGUAGE_JP), "jp");
    // Korean has no part among the four, so the first part stands in, as it does below when the
    // text has too few parts.
    EXPECT_EQ(Globals::decodeLanguageString(four, game::LANGUAGE_KR), "tw");
    EXPECT_EQ(Globals::decodeLanguageString("tw,cn", game::LANGUAGE_EN), "tw");
    EXPECT_EQ(Globals::decodeLanguageString("tw,cn", game::LANGUAGE_JP), "tw");
    EXPECT_EQ(Globals::decodeLanguageString(" a , b", game::LANGUAGE_CH), " b");  // not trimmed
}

TEST(OnlineComponent, ANoticePathIsKeptOnlyWhenItStaysUnderTheNoticeFolder) {
    EXPECT_EQ(Globals::safeNoticePath("news/2026-01.html"), "news/2026-01.html");
    EXPECT_EQ(Globals::safeNoticePath("news/a b.html"), "news/a%20b.html");
    // An escape already in the path is neither decoded to "nA.html" nor escaped again to
    // "n%2541.html".
    EXPECT_EQ(Globals::safeNoticePath("n%41.html"), "n%41.html");
    // Escaped dots and slashes are refused like plain ones, since they could still change the
    // folder once decoded. Even "./x", which would stay in the folder, is refused.
    for (const char* bad :
         {"", "../secret", "news/../../x", "https://evil.test/", "/etc/passwd",
          "javascript:alert(1)", "a?b=1", "a#b", "%2e%2e/x", "a%2Fb", "a\\b", "./x", "user@host/x"})
        EXPECT_FALSE(Globals::safeNoticePath(bad).has_value()) << bad;
}

TEST(OnlineComponent, RequestNamesByTheirClasses) {
    using C = Globals::TimeOutClass;
    EXPECT_EQ(Globals::timeOutClass("getBoardNotice"), C::EndedAlone);
    EXPECT_EQ(Globals::timeOutClass("metapsLog"), C::EndedAlone);
    EXPECT_EQ(Globals::timeOutClass("CollectEvent/getEvent"), C::LeftRunning);
    EXPECT_EQ(Globals::timeOutClass("uploadGame"), C::LeftRunning);
    EXPECT_EQ(Globals::timeOutClass("checkLogin"), C::StopAll);
    // This name begins with "CollectEvent/getEvent" yet falls in another class, so names are
    // compared whole, not by prefix.
    EXPECT_EQ(Globals::timeOutClass("CollectEvent/getEventList"), C::StopAll);
    EXPECT_TRUE(Globals::isUpdateTimeRequest("getSID"));
    EXPECT_FALSE(Globals::isUpdateTimeRequest("checkLogin"));
    EXPECT_TRUE(Globals::isNoRetryOnFail("uploadRecord"));
    EXPECT_FALSE(Globals::isNoRetryOnFail("getSID"));
}

TEST(OnlineComponent, ThePackListHasTheEighteenPacksInLoadOrder) {
    const auto names = Globals::downloadFilenames();
    // The size is asserted first because the last index read below is 17.
    ASSERT_EQ(names.size(), 18u);
    EXPECT_EQ(names[0], "basicmap");
    EXPECT_EQ(names[5], "suit_normal");
    EXPECT_EQ(names[6], "suit_xms_");
    EXPECT_EQ(names[7], "ui_xms_");
    EXPECT_EQ(names[17], "ui_fairy_");
}

TEST(OnlineComponent, ServerBasesAreTheConfiguredHostsFolders) {
    test::Harness h;
    // With an empty second address, the notice folder falls back to the first host. A missing
    // final slash is added, and one already there is not doubled.
    Globals::setServers("https://game.example", "");
    EXPECT_EQ(Globals::urlBase, "https://game.example/DalbrixVorn/");
    EXPECT_EQ(Globals::urlNotice, "https://game.example/DalbrixVornAndroid/");
    Globals::setServers("https://game.example/", "https://files.example/base/");
    EXPECT_EQ(Globals::urlNotice, "https://files.example/base/DalbrixVornAndroid/");
    Globals::setServers("", "");
    EXPECT_EQ(Globals::urlBase, "");
}

}  // namespace
