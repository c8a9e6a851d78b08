// The flows' road to the server on a socket-free transport: `exchange` shows the busy box,
// waits, posts, and hands back the reply only when the request succeeded and the flow's check
// took it (a refused reply is a failed request); `answerOf` reads the record of the request
// last accepted by its name.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"
#include "OnlineStart.h"
#include "RecordingTransport.h"
#include "engine/assets/Json.h"
#include "engine/gui/Gui.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/ReplyFields.h"
#include "game/online/RequestTransport.h"
#include "game/shell/BasicView.h"
#include "game/shell/BasicViewStatics.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace road {

using Transport = onlinetest::RecordingTransport;

struct Road {
    test::Harness h;
    Transport* net = nullptr;

    Road() {
        engine::Runtime& rt = h.rt();
        engine::Gui::attach(rt);
        game::BasicViewStatics::install(rt);
        rt.services().set<engine::Platform>(std::make_unique<engine::Platform>());
        auto* reach = &rt.services().set(std::make_unique<engine::Reachability>(rt));
        reach->setMode(engine::ReachabilityMode::ForceOffline);
        auto t = std::make_unique<Transport>(&rt);
        net = t.get();
        rt.services().set<game::RequestTransport>(
            std::unique_ptr<game::RequestTransport>(std::move(t)));
        auto& obj = rt.scene().createObject("Play");
        game::BasicView::setPlayObject(&obj);
        auto& cam = rt.scene().createObject(game::RootViewController::kObjectName);
        cam.addComponent<game::RootViewController>();
        onlinetest::startOnline(h, *reach);
        h.frames(1);
    }
    std::string boxText() {
        const auto* box = game::SystemMsgView::delegates();
        return box != nullptr && box->enabled() ? box->message : "(none)";
    }
};

// What one exchange gave its flow.
struct Outcome {
    bool ended = false;
    std::optional<nlohmann::json> reply;
    int checks = 0;  // how often the check was asked
    bool requestResult = false;
};

engine::Task<> runExchange(game::Globals* g, Outcome* out, bool accept) {
    engine::Task<std::optional<nlohmann::json>> ask = g->exchange(
        "getStoreList", game::Globals::basic_login_form(),
        [out, accept](const nlohmann::json&) {
            ++out->checks;
            return accept;
        },
        std::string("waiting"), 0.5);
    const std::optional<nlohmann::json> got = co_await ask;
    out->reply = got;
    out->requestResult = game::Globals::requestResult;
    out->ended = true;
}

TEST(RequestRoad, TheReplyReachesTheFlowOnlyWhenTheRequestSucceededAndTheCheckTookIt) {
    struct Case {
        const char* what;
        std::vector<std::string> replies;  // one per attempt
        bool accept;
        bool answered;
        int checks;
    };
    const Case cases[] = {
        {"success, taken", {R"({"Result":"Success","Item":[]})"}, true, true, 1},
        {"success, refused by the check", {R"({"Result":"Success","Item":7})"}, false, false, 1},
        {"two failures: the check is not asked",
         {R"({"Result":"Fail"})", R"({"Result":"Fail"})"},
         true,
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Road r;
        game::Globals* g = game::Globals::_Globals;
        ASSERT_NE(g, nullptr);
        Outcome out;
        const double t0 = r.h.rt().clock().seconds();
        g->startSteps(runExchange(g, &out, c.accept));
        r.h.frames(1);
        EXPECT_EQ(r.boxText(), "waiting") << "the busy box first";
        for (std::size_t i = 0; i < c.replies.size(); ++i) {
            ASSERT_TRUE(r.h.runUntil([&] { return r.net->sent.size() > i; }, 2.0));
            r.net->reply(i, c.replies[i]);
        }
        ASSERT_TRUE(r.h.runUntil([&] { return out.ended; }, 2.0));
        ASSERT_FALSE(r.net->sent.empty());
        EXPECT_EQ(r.net->sent[0].name, "getStoreList");
        EXPECT_NEAR(r.net->sent[0].at - t0, 0.5, 0.05) << "posted after the pause";
        EXPECT_EQ(r.net->sent.size(), c.replies.size());
        EXPECT_EQ(out.reply.has_value(), c.answered);
        EXPECT_EQ(out.requestResult, c.answered) << "a refused reply is a failed request";
        EXPECT_EQ(out.checks, c.checks);
        if (out.reply) {
            EXPECT_TRUE((*out.reply)["Item"].is_array());
        }
        // The record of the request last accepted, read by its name.
        const game::Globals::Answer mine = g->answerOf("getStoreList");
        EXPECT_EQ(mine.ok, c.checks == 1) << "the server's verdict, whatever the check said";
        EXPECT_TRUE(mine.reply.contains("Result"));
        const game::Globals::Answer other = g->answerOf("getGiftList");
        EXPECT_FALSE(other.ok);
        EXPECT_TRUE(other.reply.empty()) << "another request's record is not read";
    }
}

// The member readers the flows share, on both JSON types: a missing member, a member of
// another type and a non-object each have their own answer, and nothing throws.
TEST(ReplyFields, EachReaderAnswersEveryKindOfMember) {
    const char* body =
        R"({"t":"abc","n":42,"neg":-7,"f":1.5,"b":true,"o":{},"a":[],"z":null,"e":""})";
    struct Case {
        const char* key;
        std::string text;                        // field::text
        std::string id;                          // field::id
        std::optional<std::string> textOrWhole;  // field::textOrWhole of the member
    };
    const Case cases[] = {
        {"t", "abc", "abc", "abc"},  {"n", "", "42", "42"},       {"neg", "", "-7", "-7"},
        {"f", "", "", std::nullopt}, {"b", "", "", std::nullopt}, {"o", "", "", std::nullopt},
        {"a", "", "", std::nullopt}, {"z", "", "", std::nullopt}, {"e", "", "", ""},
    };
    const nlohmann::json plain = nlohmann::json::parse(body);
    const engine::JsonValue ordered = engine::JsonValue::parse(body);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(game::field::text(plain, c.key), c.text);
        EXPECT_EQ(game::field::id(plain, c.key), c.id);
        EXPECT_EQ(game::field::textOrWhole(plain[c.key]), c.textOrWhole);
        EXPECT_EQ(game::field::id(ordered, std::string(c.key)), c.id);
        EXPECT_EQ(game::field::text(ordered, std::string(c.key)), c.text);
    }
    // A missing member, and an object that is not one.
    EXPECT_EQ(game::field::text(plain, "missing"), "");
    EXPECT_EQ(game::field::id(plain, "missing"), "");
    for (const char* notObject : {"[1,2]", "\"t\"", "3", "null"}) {
        const nlohmann::json v = nlohmann::json::parse(notObject);
        EXPECT_EQ(game::field::text(v, "t"), "") << notObject;
        EXPECT_EQ(game::field::id(v, "t"), "") << notObject;
    }
}

}  // namespace road
