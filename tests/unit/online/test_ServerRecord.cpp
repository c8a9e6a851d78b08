// The server record's text both ways, its write-back and reset, the save-slot text, the
// upload buffers, the mismatch texts and the accepted server addresses. Received records
// and slot texts are outside input: each malformed form is refused before anything is
// written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "engine/assets/Json.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/JsonPrefs.h"
#include "game/data/MyAppStore.h"
#include "game/data/SaveSlot.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"

namespace {

using game::GameData;
using game::Globals;
using game::LoginData;

// Drives the data a player owns through its text forms and the stores: server list to record,
// record to stores and memory, and stores back to server list. The same is done for save-slot
// texts and for the per-account upload buffers. Decoders return an optional, empty when the input
// is refused, so the tests assert it before reading where a refusal is possible. The sealed store,
// the plain store and the static members of GameData, LoginData and Globals are shared state, so
// each test starts with a Harness and sets the values it relies on. The entry helper builds one
// item of the server list with an empty title.
nlohmann::json entry(const std::string& type, const std::string& data) {
    return {{"type", type}, {"title", ""}, {"data", data}};
}

TEST(ServerRecord, DecodesTheKnownTypesByTheirPrefixes) {
    test::Harness h;
    // Items are split at commas, then at "@". In the ticket text, "3@2" gives map 3 a count of 2,
    // the empty item and the bare "1" are skipped, and "6@1@9" keeps 1 and drops the 9. An empty
    // token text counts as 0. The types "achieve" and "somethingnew" add nothing, and their data
    // is not checked, so "x@y" does no harm.
    const nlohmann::json list = nlohmann::json::array(
        {entry("token", ""), entry("coin", "4500"), entry("ticket", "3@2,,5@0,1,6@1@9"),
         entry("unlockchar", "12@1"), entry("consumercard", "26@3"), entry("suit", "B-12@1"),
         entry("vehicle", "4@1"), entry("tools", "DO@3,DE@0"), entry("achieve", "x@y"),
         entry("somethingnew", "1@1")});
    const auto rec = Globals::decodeRecordsFrServerFormat(list);
    ASSERT_TRUE(rec);
    const Globals::Record want = {
        {"ownedToken", "0"},    {"ownedCoin", "4500"}, {"ownedMap3", "2"},   {"ownedMap5", "0"},
        {"ownedMap6", "1"},     {"ownedChar12", "1"},  {"ownedCard26", "3"}, {"ownedSuitB-12", "1"},
        {"ownedVehicle4", "1"}, {"ownedTool-DO", "3"}, {"ownedTool-DE", "0"}};
    EXPECT_EQ(*rec, want);
    // Member order inside an entry does not matter; an empty list is an empty record.
    EXPECT_EQ(Globals::decodeRecordsFrServerFormat(
                  nlohmann::json::parse(R"([{"data":"7","type":"coin"}])"))
                  ->at("ownedCoin"),
              "7");
    // An empty list gives a record with no members, which differs from the empty optional of a
    // refused list.
    EXPECT_TRUE(Globals::decodeRecordsFrServerFormat(nlohmann::json::array())->empty());
}

TEST(ServerRecord, AMalformedRecordIsRefusedWhole) {
    test::Harness h;
    // The known types are strict about counts and ids. "3@" is refused although an item with no
    // "@" at all is skipped, and 99999999999 is refused because it exceeds a 32-bit integer. Maps,
    // characters, cards, costumes and tools must carry an id or code that is accepted for their
    // type.
    const std::vector<std::pair<const char*, nlohmann::json>> cases = {
        {"not a list", nlohmann::json::object()},
        {"null", nullptr},
        {"entry not an object", nlohmann::json::array({"token"})},
        {"number member", nlohmann::json::parse(R"([{"type":"coin","data":7}])")},
        {"list member", nlohmann::json::parse(R"([{"type":"coin","data":["7"]}])")},
        {"null title", nlohmann::json::parse(R"([{"type":"coin","title":null,"data":"7"}])")},
        {"negative coins", nlohmann::json::array({entry("coin", "-5")})},
        {"coins beyond the store", nlohmann::json::array({entry("coin", "99999999999")})},
        {"fraction", nlohmann::json::array({entry("token", "1.5")})},
        {"count not a number", nlohmann::json::array({entry("ticket", "3@two")})},
        {"empty count", nlohmann::json::array({entry("ticket", "3@")})},
        {"map not on sale", nlohmann::json::array({entry("ticket", "2@1")})},
        {"tickets beyond 5", nlohmann::json::array({entry("ticket", "3@6")})},
        {"character not on sale", nlohmann::json::array({entry("unlockchar", "9@1")})},
        {"card not on sale", nlohmann::json::array({entry("consumercard", "1@1")})},
        {"costume key", nlohmann::json::array({entry("suit", "Z-12@1")})},
        {"costume character", nlohmann::json::array({entry("suit", "B-99@1")})},
        {"tool code", nlohmann::json::array({entry("tools", "XX@1")})},
        {"one bad item among good",
         nlohmann::json::array({entry("coin", "5"), entry("ticket", "3@1,5@x")})},
    };
    // In the last case the coin entry and "3@1" are good, but "5@x" still empties the whole
    // result, so a caller never sees half a record.
    for (const auto& [what, list] : cases)
        EXPECT_FALSE(Globals::decodeRecordsFrServerFormat(list)) << what;
}

TEST(ServerRecord, EncodesAllInItsFixedOrderWithCostumesSortedAndWithoutZeros) {
    test::Harness h;
    // The counts go into the sealed store alone, with no GameData load before encoding.
    engine::SealedStore* s = game::GameStores::sealed();
    s->setInt("ownedToken", 12);
    s->setInt("ownedCoin", 3400);
    s->setInt("ownedMap3", 2);
    s->setInt("ownedSuitC-4", 1);
    s->setInt("ownedSuitB-12", 1);
    // The encoder returns the entries joined by commas without the outer brackets, so they are
    // added before parsing.
    const std::string text = Globals::encodeRecordsToServerFormat("all");
    const nlohmann::json list = nlohmann::json::parse("[" + text + "]");
    // "all" stands for six types. Vehicles and tools are understood by the decoder but are not
    // part of it.
    ASSERT_EQ(list.size(), 6u);
    std::vector<std::string> types;
    for (const auto& e : list) types.push_back(e["type"]);
    EXPECT_EQ(types, (std::vector<std::string>{"token", "coin", "ticket", "unlockchar",
                                               "consumercard", "suit"}));
    EXPECT_EQ(list[0]["data"], "12");
    EXPECT_EQ(list[1]["data"], "3400");
    EXPECT_EQ(list[0]["title"], "");
    // Maps, characters and cards go with their zero counts, one per item on sale.
    const std::string tickets = list[2]["data"];
    // rfind with start 0 matches only at the beginning, so this tests a prefix. Maps 2 and 4 are
    // absent because they are not on sale.
    EXPECT_EQ(tickets.rfind("0@0,1@0,3@2,5@0", 0), 0u) << tickets;
    EXPECT_EQ(std::count(tickets.begin(), tickets.end(), '@'),
              static_cast<long>(game::MyAppStore::getMapsForSale().size()));
    // Costumes: no default ("A-") keys and no zero counts, in key order.
    EXPECT_EQ(list[5]["data"], "B-12@1,C-4@1");
    // It round-trips through the decoder.
    const auto rec = Globals::decodeRecordsFrServerFormat(list);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->at("ownedMap3"), "2");
    EXPECT_EQ(rec->at("ownedSuitC-4"), "1");
    // An unknown type gives an empty text, not an empty entry.
    EXPECT_EQ(Globals::encodeRecordsToServerFormat("nothing"), "");
    // A later "all" is not expanded.
    EXPECT_EQ(
        nlohmann::json::parse(
            "[" + Globals::encodeRecordsToServerFormat(std::vector<std::string>{"token", "all"}) +
            "]")
            .size(),
        1u);
}

TEST(ServerRecord, WriteBackReplacesTheOwnedItemsAndTheSyncTimesInOneGo) {
    test::Harness h;
    engine::SealedStore* s = game::GameStores::sealed();
    // These old values are missing from the new record. They have to be gone afterwards, which
    // shows that the write replaces the owned items and does not merge them.
    s->setInt("ownedCoin", 999);
    s->setInt("ownedMap5", 4);
    s->setInt("ownedSuitB-12", 1);
    // Loads the old values into memory too, so the checks below can catch a write that reaches the
    // store but leaves the static members stale.
    GameData::loadOwnedChars();
    GameData::loadOwnedSuits();
    Globals::Record rec = *Globals::decodeRecordsFrServerFormat(
        nlohmann::json::array({entry("token", "30"), entry("ticket", "3@2"),
                               entry("vehicle", "4@1"), entry("tools", "DO@2")}));
    // The decoder yields no time of its own, so the caller adds it to the record before writing.
    rec["UpdateTime"] = "1767225601000";
    ASSERT_TRUE(Globals::writeGameData(rec));
    EXPECT_EQ(GameData::ownedToken, 30);
    EXPECT_EQ(GameData::ownedCoin, 0) << "a missing count is 0";
    EXPECT_EQ(GameData::ownedMaps[3], 2);
    EXPECT_EQ(GameData::ownedMaps[5], 0);
    // The default of -1 tells a stored 0 from a missing key: clearing a costume writes 0 and keeps
    // the key.
    EXPECT_EQ(s->getInt("ownedSuitB-12", -1), 0) << "a record without costumes clears them";
    EXPECT_EQ(s->getInt("ownedVehicle4", -1), 1);
    EXPECT_EQ(s->getInt("ownedTool-DO", -1), 2);
    EXPECT_EQ(s->getString("lastSyncTime_server"), "1767225601000");
    // The sync time must agree in the store and in memory.
    EXPECT_EQ(LoginData::lastUploadTime_server, "1767225601000");
    // A value that is not a whole number counts as 0.
    EXPECT_EQ(Globals::recordCount({{"ownedCoin", "12abc"}}, "ownedCoin"), 0);
    // Only a text that is a number to its end counts: "12" gives 12, while "12abc" gives 0 and not
    // 12.
    EXPECT_EQ(Globals::recordCount({{"ownedCoin", "12"}}, "ownedCoin"), 12);
}

TEST(ServerRecord, AFreshAccountResetsIdSlotsAndItemsTogether) {
    test::Harness h;
    engine::SealedStore* s = game::GameStores::sealed();
    engine::PrefStore* plain = game::GameStores::plain();
    s->setString("sid", "S100001");
    LoginData::mysid = "S100001";
    plain->setString("saveGameId[2]", "[]");
    s->setInt("ownedToken", 50);
    s->setInt("ownedCard26", 4);
    s->setInt("ownedCard21", 2);
    s->setInt("ownedChar12", 1);
    Globals::newGameRecord();
    // The default "x" would come back if the key were gone, so the id is stored as an empty text.
    // The save slot below is different: its key is removed.
    EXPECT_EQ(s->getString("sid", "x"), "");
    EXPECT_TRUE(LoginData::mysid.empty());
    EXPECT_FALSE(plain->hasKey("saveGameId[2]"));
    EXPECT_EQ(GameData::ownedToken, 0);
    // Card 26 falls from 4 to its starting 1, while card 21 is not a default card and falls from 2
    // to 0.
    EXPECT_EQ(s->getInt("ownedCard26"), 1) << "a default card starts at 1";
    EXPECT_EQ(s->getInt("ownedCard21"), 0);
    EXPECT_EQ(s->getInt("ownedChar12"), 0);
}

// A well-formed two-seat slot list of the current layout.
engine::JsonValue goodSlot() {
    // The list is read by position, so order matters. These 17 elements are followed by one list
    // per seat and five closing elements, 24 in all. The two-element lists at indexes 4 and 5
    // match the two seats.
    engine::JsonValue s = engine::JsonValue::array(
        {"7.0", "2024/2/9", "2024/1/1", 0, engine::JsonValue::array({0, 0}),
         engine::JsonValue::array({3, 9}), engine::JsonValue::array({9}), 0, 2, 10, 30, 12, 0, 0,
         50000, -1, 0});
    for (int i = 0; i < 2; ++i) s.push_back(engine::JsonValue::array({1, 2, 3}));
    s.push_back(engine::JsonValue::array());
    s.push_back("False");
    s.push_back(0);
    s.push_back(5);
    s.push_back(3);
    return s;
}

TEST(ServerSlot, AcceptsWellFormedTextsAndTheOlderForms) {
    test::Harness h;
    const std::string list = engine::dump(goodSlot());
    // Checks the sample itself first, so a failure further down points to the decoder and not to
    // the sample.
    ASSERT_TRUE(game::SaveSlot::check(goodSlot()));
    // The parts are list, market text, game id and version, separated by semicolons.
    auto slot = Globals::decodeServerSlot(list + ";market text;3;7.0");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->list, goodSlot());
    EXPECT_EQ(slot->market, "market text");
    EXPECT_EQ(slot->gameId, 3);
    // An empty market text is allowed, and -1 is a valid game id.
    EXPECT_EQ(Globals::decodeServerSlot(list + ";;-1;7.0")->gameId, -1);
    // Three parts: the version goes at the head of a list that lacks it.
    engine::JsonValue noVersion = goodSlot();
    // Drops the leading "7.0". The result must equal the full list again, so the decoder has to
    // put the version back itself.
    noVersion.erase(noVersion.begin());
    slot = Globals::decodeServerSlot(engine::dump(noVersion) + ";;3");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->list, goodSlot());
}

TEST(ServerSlot, RefusesEachMalformedForm) {
    test::Harness h;
    const std::string list = engine::dump(goodSlot());
    engine::JsonValue tooShort = goodSlot();
    // Removes the [3,9] element, so everything after it moves up one place. The text is still a
    // valid JSON list and only the slot check can refuse it.
    tooShort.erase(tooShort.begin() + 5);
    // Three or four parts are accepted, so one, two and five fail on the count alone. The later
    // cases have four parts and fail on the list or on the game id.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"one part", list},
        {"two parts", list + ";m"},
        {"five parts", list + ";m;3;7.0;x"},
        {"not JSON", "[1,2;m;3;7.0"},
        {"an object", "{\"a\":1};m;3;7.0"},
        {"a list that fails the slot check", "[1,2,3];m;3;7.0"},
        {"a damaged slot", engine::dump(tooShort) + ";m;3;7.0"},
        {"a game id that is not a number", list + ";m;three;7.0"},
        {"an empty game id", list + ";m;;7.0"},
        {"a game id out of range", list + ";m;12;7.0"},
        {"a fractional game id", list + ";m;3.5;7.0"},
    };
    for (const auto& [what, text] : cases) {
        // Declared inside the loop so that a reason left by an earlier case cannot pass for this
        // one.
        std::string why;
        EXPECT_FALSE(Globals::decodeServerSlot(text, &why)) << what;
        EXPECT_FALSE(why.empty()) << what;
    }
}

TEST(UploadBuffers, KeyedPerAccountAsJsonStringsAndDeletedWhenEmpty) {
    test::Harness h;
    engine::PrefStore* plain = game::GameStores::plain();
    EXPECT_EQ(Globals::getBufferKey("buyItem"), "bufferShop");
    EXPECT_EQ(Globals::getBufferKey("metapsLog"), "bufferMetaps");
    EXPECT_FALSE(Globals::getBufferKey("getStoreList"));
    // A request without a buffer gives no value, whereas a buffered request with nothing stored
    // gives an empty list.
    EXPECT_FALSE(Globals::loadBuffer("getStoreList", "S1"));
    const std::vector<std::string> some = {"{\"a\":\"1\"}"};
    Globals::saveBuffer("getStoreList", "S1", &some);
    // "[S1]" is the key that would appear if the missing buffer name were treated as an empty one.
    EXPECT_FALSE(plain->hasKey("[S1]"));

    // addtoBuffer takes no account argument; it files entries under the current id, so this must
    // be set first.
    LoginData::mysid = "S1";
    Globals::addtoBuffer("buyItem", R"({"itemid":"M-3","payby":"T","orderid":"S1-M-3-1"})");
    Globals::addtoBuffer("buyItem", R"({"itemid":"C-26","payby":"R","orderid":"S1-C-26-2"})");
    // The stored value is an array of two strings, each an entry's JSON text.
    const auto stored = nlohmann::json::parse(plain->getString("bufferShop[S1]"));
    ASSERT_TRUE(stored.is_array());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored[0].is_string());
    // Parsed twice because each element is itself JSON text. C-26 was added second and sits at
    // index 1, so entries keep their order.
    EXPECT_EQ(nlohmann::json::parse(stored[1].get<std::string>())["itemid"], "C-26");
    EXPECT_EQ(Globals::loadBuffer("buyItem", "S1")->size(), 2u);
    EXPECT_TRUE(Globals::loadBuffer("buyItem", "S2")->empty()) << "each account its own";

    const std::vector<std::string> none;
    // Saving an empty list removes the key and does not store "[]".
    Globals::saveBuffer("buyItem", "S1", &none);
    EXPECT_FALSE(plain->hasKey("bufferShop[S1]"));
    EXPECT_TRUE(Globals::loadBuffer("buyItem", "S1")->empty());
    // With no account the key ends in "[]"; a value that is not a list of texts reads empty.
    EXPECT_EQ(Globals::bufferPrefKey("passMapLog", ""), "bufferCoin[]");
    // A valid JSON array is not enough: its elements must be texts, and numbers make the whole
    // buffer read as empty.
    plain->setString("bufferCoin[S1]", "[1,2]");
    EXPECT_TRUE(Globals::loadBuffer("passMapLog", "S1")->empty());
    plain->setString("bufferCoin[S1]", "not json");
    EXPECT_TRUE(Globals::loadBuffer("passMapLog", "S1")->empty());
    // The order id begins with the current account and the item, so it depends on the id set
    // above.
    EXPECT_EQ(Globals::orderId("M-3").rfind("S1-M-3-", 0), 0u);
}

TEST(ServerTexts, MismatchTextsAndServerAddresses) {
    test::Harness h;
    // The mismatch key is "record_dismatch_" + the code after its first "D", lower case;
    // without such a text, "record_dismatch" alone.
    const std::string plainText = Globals::decodeActionErrorMsg(std::string_view("D"));
    EXPECT_FALSE(plainText.empty());
    EXPECT_NE(Globals::decodeActionErrorMsg(std::string_view("DTOKEN")), plainText);
    // Without a "D" there is no code to look up, and the general text is used again.
    EXPECT_EQ(Globals::decodeActionErrorMsg(std::string_view("X")), plainText);
    EXPECT_EQ(Globals::decodeActionErrorMsg(std::string_view("")), plainText);

    // Plain http passes here for loopback hosts, with or without a port, while https passes for a
    // remote host.
    for (const char* ok : {"https://game.example/", "http://127.0.0.1:8080/", "http://localhost/",
                           "http://[::1]:9/x"})
        EXPECT_TRUE(Globals::acceptedServer(ok)) << ok;
    for (const char* bad : {"http://game.example/", "http://127.0.0.1.evil.example/",
                            "http://localhost.evil/", "ftp://127.0.0.1/", "https://", "game"})
        EXPECT_FALSE(Globals::acceptedServer(bad)) << bad;
    Globals::setServers("http://game.example/", "");
    EXPECT_TRUE(Globals::urlBase.empty()) << "a plain-http remote server plays offline";
    // A loopback address passes the same check and keeps its port in the base.
    Globals::setServers("http://127.0.0.1:5/", "");
    EXPECT_EQ(Globals::urlBase, "http://127.0.0.1:5/DalbrixVorn/");
}

}  // namespace
