/*
 * Boots the app with the test's options and lets a flow test wait for it and read its state. The
 * constructor settles which class answers to the gift board's name before the game starts, then
 * fetches the scripted services and fills the stores. The waiting helpers poll through pumpUntil
 * and report a timeout in their result instead of failing the test themselves. The game is reached
 * through its static accessors, so the box helpers need no device object.
 */
#include "OnlineDevice.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "GameServer.h"
#include "Harness_app.h"
#include "backend/standin/ScriptedAdService.h"
#include "backend/standin/ScriptedIdentityProvider.h"
#include "engine/core/ClassRegistry.h"
#include "engine/platform/Platform.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/shell/BasicView.h"
#include "game/shell/SystemMsgView.h"
#include "game/shop/GiftView.h"

namespace test {

std::vector<std::string> GiftView::opened;
std::vector<std::string> GiftView::adGifts;

void GiftView::closeBoard() {
    if (game::Globals::delegates() != nullptr)
        game::Globals::delegates()->callNow("giftBoardClosed");
}

// The operations are found by these strings, so they must stay the names the board's callers use,
// whatever the methods are called.
ENGINE_OPS(GiftView) {
    ops.add("create", &GiftView::create);
    ops.add("Pop_Gift_AdReward", &GiftView::popAdReward);
}

namespace {

// What a build without the gift board makes for its name: nothing it can be asked to do.
class NoBoard : public engine::Behaviour {
    ENGINE_BEHAVIOUR(NoBoard, engine::Behaviour)
};

}  // namespace

ENGINE_OPS(NoBoard) {}

OnlineDevice::OnlineDevice(GameServer* server, OnlineOptions options)
    : options_(std::move(options)) {
    // These lists are static and outlive a device. Gifts left from an earlier test would make
    // lastStepOrBoard hold before this login had opened anything.
    GiftView::opened.clear();
    GiftView::adGifts.clear();
    BootApp app;
    if (server != nullptr) app.config.gameServer = server->base();
    app.config.advertsAvailable = options_.adverts;
    app.config.testing = options_.testing;
    app.config.webHosts = options_.webHosts;
    switch (options_.giftBoard) {
        case GiftBoard::Real:
            break;
        case GiftBoard::Recording:
            app.beforeStart = [](engine::Runtime& rt) { rt.classes().add<GiftView>(); };
            break;
        case GiftBoard::Inert:
            // The name "GiftView" still resolves, but what it attaches is a NoBoard.
            app.beforeStart = [](engine::Runtime& rt) {
                rt.classes().add("GiftView", [](engine::GameObject& o) -> engine::Behaviour& {
                    return o.addComponent<NoBoard>();
                });
            };
            break;
    }
    h = std::make_unique<Harness>(app);
    platform = h->rt().services().find<engine::Platform>();
    if (platform == nullptr) throw std::runtime_error("the app has no platform services");
    identity = dynamic_cast<backend::ScriptedIdentityProvider*>(platform->identity.get());
    if (identity == nullptr) throw std::runtime_error("the app has no scripted identity provider");
    ads = dynamic_cast<backend::ScriptedAdService*>(platform->adverts.get());
    // No frame is stepped from here to the end of the constructor, so the sign-in's answer and the
    // stored values are in place before the first frame the test runs.
    identity->succeedWith(options_.said, "Player");
    // Not a first launch: the slots and items the test stores are kept.
    plain()->setString(game::GameData::kVersionMarkKey, game::GameData::kVersionMark);
    sealed()->setString(game::GameData::kDataVersionKey, game::GameData::versionName());
    // Tool 0 counts as a choice; a negative value leaves both keys unwritten.
    if (options_.loginTool >= 0) {
        sealed()->setInt("askUseLoginTool", 1);
        sealed()->setInt("useLoginTool", options_.loginTool);
    }
}

OnlineDevice::~OnlineDevice() = default;

engine::SealedStore* OnlineDevice::sealed() {
    return game::GameStores::sealed();
}

engine::PrefStore* OnlineDevice::plain() {
    return game::GameStores::plain();
}

game::Globals& OnlineDevice::g() {
    return *game::Globals::delegates();
}

bool OnlineDevice::pumpUntil(const std::function<bool()>& done, double limitSeconds) {
    return test::pumpUntil(*h, done, limitSeconds);
}

bool OnlineDevice::loginEnded(double limitSeconds) {
    // The test must have stored its items before this call for them to be loaded.
    if (options_.loadOwnedItems) game::MyAppStore::checkMapCharCardState();
    const bool ok = pumpUntil(
        [this] {
            return game::Globals::awaked && game::LoginData::loginChecked &&
                   !game::LoginData::loginChecking &&
                   (!options_.loginLastStep || lastStepOrBoard()) &&
                   (!options_.loginAlso || options_.loginAlso());
        },
        limitSeconds);
    // This time runs even after a timeout. The result was taken before it, so a login that ends
    // only now still returns false.
    if (options_.afterLogin > 0) h->advance(options_.afterLogin);
    return ok;
}

bool OnlineDevice::lastStepOrBoard() {
    if (partIII() > 0) return true;
    switch (options_.giftBoard) {
        case GiftBoard::Real:
            return game::GiftView::delegates() != nullptr;
        case GiftBoard::Recording:
            return !GiftView::opened.empty();
        // No opening can be noted for this board, so only the last step's log line, tested above,
        // can make this true.
        case GiftBoard::Inert:
            break;
    }
    return false;
}

bool OnlineDevice::settled(double limitSeconds) {
    // Lets a request set off by the test's last action begin; otherwise the first check could pass
    // before it is in flight.
    h->frames(2);
    return pumpUntil(
        [] { return !game::Globals::isDoing && !g().isPending() && (!boxUp() || okBoxUp()); },
        limitSeconds);
}

// An empty string is found in every line, so it must not be among the secrets.
void OnlineDevice::expectNotLogged(const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets)
        for (const auto& line : h->log().lines())
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

game::SystemMsgView* OnlineDevice::box() {
    return game::SystemMsgView::delegates();
}

bool OnlineDevice::boxUp() {
    return box() != nullptr && box()->enabled();
}

bool OnlineDevice::okBoxUp() {
    return boxUp() && box()->btnimage.size() == 1;
}

std::string OnlineDevice::boxText() {
    return boxUp() ? box()->message : std::string("(no box)");
}

// Accepts a box with one button or more, where pressOkBox waits for exactly one. The text is
// copied before the box is removed.
std::optional<std::string> OnlineDevice::okBox(double limitSeconds) {
    if (!pumpUntil([] { return boxUp() && !box()->btnimage.empty(); }, limitSeconds))
        return std::nullopt;
    std::string text = box()->message;
    game::SystemMsgView::deleteSelf();
    return text;
}

// False means either that no such box came or that its text differed; in the second case the box
// is pressed all the same.
bool OnlineDevice::pressOkBox(const std::string& text) {
    if (!pumpUntil(okBoxUp)) return false;
    // Compared before the press, because boxText reads "(no box)" once the box is down.
    const bool same = boxText() == text;
    box()->conticlose();
    h->advance(0.6);
    return same;
}

bool OnlineDevice::boxClosed(double limitSeconds) {
    return pumpUntil([] { return !boxUp(); }, limitSeconds);
}

// A null view is never usable, so ready() on one waits out its whole limit. It keeps the pointer
// it was given and does not notice a view made later.
bool OnlineDevice::usable(const game::BasicView* v) {
    return v != nullptr && v->enabled() && v->isAnimationComplete && v->isFocused &&
           !game::BasicView::isAnimating && !game::BasicView::isShowDialog && !boxUp();
}

}  // namespace test
