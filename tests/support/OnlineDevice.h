#pragma once
// One device of the online flow tests: the real app booted on a harness against the
// loopback game server (or with no server at all), the scripted identity provider signing
// in, and the stores marked as not a first launch so that what the test stores is kept.
// Its helpers wait on real time for the server's replies and read the message box.
//
//   test::GameServer server;
//   test::OnlineDevice d(server, {.said = "said-4711"});
//   ASSERT_TRUE(d.loginEnded()) << d.h->failure();
//   EXPECT_EQ(d.okBox().value_or(""), game::REQUEST_API::getString("shopping_success"));
//
// A program using it links test_online (tests/CMakeLists.txt gives it to the flow tests).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppFlow.h"
#include "Harness.h"
#include "engine/core/OpTable.h"
#include "engine/store/Stores.h"

namespace backend {
class ScriptedAdService;
class ScriptedIdentityProvider;
}  // namespace backend

namespace engine {
class Platform;
}

namespace game {
class BasicView;
class Globals;
class SystemMsgView;
}  // namespace game

namespace test {

class GameServer;

// The log-in gift board's stand-in under its class name: it notes the gifts it is opened
// with and the advert gifts it is told to pop, and closes when told.
class GiftView : public engine::Behaviour {
    ENGINE_BEHAVIOUR(GiftView, engine::Behaviour)
public:
    static std::vector<std::string> opened;
    static std::vector<std::string> adGifts;
    void create(const std::string& gift) { opened.push_back(gift); }
    void popAdReward(const std::string& gift) { adGifts.push_back(gift); }
    // What the board's close button does: the online component's last login step resumes.
    static void closeBoard();
};

// The gift board the login opens by its class name.
enum class GiftBoard {
    Real,       // the game's own board
    Recording,  // test::GiftView
    Inert,      // a class of its name without operations: a build without the board
};

struct OnlineOptions {
    std::string said = "said-4711";     // the sign-in's account id
    int loginTool = 2;                  // the stored sign-in tool; -1: the player was never asked
    bool adverts = false;               // house adverts available
    int testing = 1;                    // the "testing" field of the lists' requests
    std::vector<std::string> webHosts;  // the hosts whose pages the web view may open
    GiftBoard giftBoard = GiftBoard::Real;
    // What loginEnded waits for besides the end of the login check: the login's last step
    // run or the gift board opened (lastStepOrBoard), and what else the test names; then
    // the game seconds it runs for the closing steps.
    bool loginLastStep = false;
    std::function<bool()> loginAlso;
    double afterLogin = 0;
    // loginEnded first loads the owned items from the stores (the ones the test stored).
    bool loadOwnedItems = true;
};

class OnlineDevice {
public:
    // Boots the app against `server` (null: no game server, the game is offline).
    OnlineDevice(GameServer* server, OnlineOptions options);
    OnlineDevice(GameServer& server, OnlineOptions options) : OnlineDevice(&server, options) {}
    ~OnlineDevice();
    OnlineDevice(const OnlineDevice&) = delete;
    OnlineDevice& operator=(const OnlineDevice&) = delete;

    std::unique_ptr<Harness> h;
    engine::Platform* platform = nullptr;
    backend::ScriptedIdentityProvider* identity = nullptr;
    backend::ScriptedAdService* ads = nullptr;  // null when the platform has other adverts

    const OnlineOptions& options() const { return options_; }
    static engine::SealedStore* sealed();
    static engine::PrefStore* plain();
    static game::Globals& g();

    // Runs frames with real-time pauses until `done` holds (false after limitSeconds).
    bool pumpUntil(const std::function<bool()>& done, double limitSeconds = 30.0);
    // Until the login has ended (the game awake, the check done and none running) and what
    // the options add holds, then the options' afterLogin seconds of game time.
    bool loginEnded(double limitSeconds = 30.0);
    // The login's last step has run, or the gift board opened (it runs when the board closes).
    bool lastStepOrBoard();
    // Runs until no request is in flight and the busy box is gone (an OK box may stay).
    bool settled(double limitSeconds = 30.0);

    std::size_t count(const std::string& line) { return countLines(*h, line); }
    std::size_t partIII() { return count("QZW Globals finishLoginCheckPartIII"); }
    std::string trace() { return onlineTrace(*h); }
    // Every line of the log holds none of these.
    void expectNotLogged(const std::vector<std::string>& secrets);

    // The message box.
    static game::SystemMsgView* box();
    static bool boxUp();
    static bool okBoxUp();         // up with one button
    static std::string boxText();  // "(no box)" when none is up
    // Until a box with a button shows; its text, and the box is removed.
    std::optional<std::string> okBox(double limitSeconds = 30.0);
    // Until a box with one button shows; presses it, and whether its text was `text`.
    bool pressOkBox(const std::string& text);
    bool boxClosed(double limitSeconds = 30.0);

    // The view stands open, focused and takes taps.
    static bool usable(const game::BasicView* v);
    bool ready(const game::BasicView* v) {
        return pumpUntil([v] { return usable(v); });
    }

    bool tapImage(const std::string& image) { return test::tapImage(*h, image); }
    bool drew(const std::string& image) { return test::drew(*h, image); }

private:
    OnlineOptions options_;
};

}  // namespace test
