/*
 * Shows the loading picture and, on the first run, brings the graphics packs into memory before
 * the menu opens. That first opening pauses the root until the version check leads to
 * prepareToLoadPacks(), which either asks the player or starts readyToLoadPacks() and, through it,
 * loadPacks(). Each pack that arrives is kept in packs and recorded in the sealed store, and the
 * menu opens only when every pack has both. Once loadedAssets is set, an opening merely shows a
 * character and a tip until FadeOut(). loadingPacks stops a second sequence from starting beside
 * the first.
 */
#include "game/menus/LoadingView.h"

#include <charconv>
#include <cmath>

#include "engine/assets/PackCache.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/Reachability.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/UpdateSourceView.h"
#include "game/online/Globals.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/GraphicsViewPack.h"
#include "game/shell/RootViewController.h"
#include "game/shell/ViewBase.h"

namespace game {

LoadingView* LoadingView::_LoadingView = nullptr;
// Static, so it outlasts the view: a view made later still knows that the packs are in memory.
bool LoadingView::loadedAssets = false;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.LoadingView", [] {
        LoadingView::_LoadingView = nullptr;
        LoadingView::loadedAssets = false;
    });
    return true;
}();

// First part of every pack record. After a change of this value, older records count as current
// only if their tag still equals the table's.
constexpr const char* kVersion = "7.0";

RootViewController* root() {
    return RootViewController::shareDelegate;
}

// A missing store and a missing record both read as empty text, which isCurrent() rejects.
std::string record(const std::string& pack) {
    engine::SealedStore* s = GameStores::sealed();
    return s != nullptr ? s->getString("CRC_" + pack, "") : "";
}

std::string tableTag(const std::string& pack) {
    const auto it = Globals::versions_table.find(pack);
    return it != Globals::versions_table.end() ? it->second : "";
}

// Reads a hexadecimal tag and accepts it only if the whole text is used: "1f" gives 31, while
// "1fz", "0x1f", empty text and a value beyond 32 bits give 0.
std::uint32_t parseTag(const std::string& tag) {
    std::uint32_t v = 0;
    const auto [p, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), v, 16);
    return ec == std::errc{} && p == tag.data() + tag.size() ? v : 0;
}

// The packs come from a folder on this machine: nothing is downloaded over the network.
bool packsAreLocal() {
    return ViewBase::getPackURL().rfind("file://", 0) == 0;
}

}  // namespace

ENGINE_OPS(LoadingView) {
    ops.add("prepareToLoadPacks", &LoadingView::prepareToLoadPacks);
    ops.add("readyToLoadPacks", &LoadingView::startReadyToLoadPacks);
    ops.add("gotoMenu", &LoadingView::gotoMenu);
}

std::vector<std::string> LoadingView::downloadFilenames() {
    return Globals::downloadFilenames();
}

void LoadingView::create() {
    (void)kReset;
    if (_LoadingView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<LoadingView>();
    }
    if (_LoadingView != nullptr) _LoadingView->expireView();
}

void LoadingView::onAwake() {
    _LoadingView = this;
    image_folder = "loading";
    defaultTransition = Transition::None;
    isUIView = false;  // the picture and the animation keep to the screen's corners
}

// opened_ is already true when create() has run expireView(), so the picture and the pause are not
// set up twice.
void LoadingView::onStart() {
    // Made by name (the start-up road): the opening has not run yet.
    if (!opened_) expireView();
}

void LoadingView::expireView() {
    opened_ = true;
    // Index 9, picture "bank_player10", is the fixed choice until the packs are loaded; only then
    // is a character drawn at random.
    int character = 9;
    if (loadedAssets) {
        const std::vector<int> shown = MyAppStore::getCharsForShowPlay();
        if (!shown.empty())
            character = shown[static_cast<std::size_t>(BasicView::rand()) % shown.size()];
    }
    imagename = "bank_player" + std::to_string(character + 1);
    suitname = folder(GameData::suit_name(character)) + "bank";
    backgroundSrc = "loading_bg" + std::to_string(BasicView::rand() % 2 + 1);
    if (loadedAssets) {
        message.clear();
        if (const TextTable::Lines* tips = SYSTEM_MSG::msgsType(_SYS_TEXT_LOADING_TIP_);
            tips != nullptr && !tips->empty())
            message = (*tips)[static_cast<std::size_t>(BasicView::rand()) % tips->size()];
        setEnabled(true);
        if (root() != nullptr) root()->adsWithMid(0, 0);
        return;
    }
    message.clear();
    // Taken before Globals::create(), so it tells about a component that was there already and not
    // about the one this call may add.
    const bool checked = Globals::delegates() != nullptr && Globals::isOKVersion;
    // The pause names the method to resume with, so it has to be in place before the online
    // component starts its check.
    if (root() != nullptr) root()->pause("LoadingView.delegates", "prepareToLoadPacks");
    Globals::create();
    setEnabled(true);
    // The online component had already checked the version: nothing will resume us.
    if (checked && root() != nullptr) root()->contiPause();
}

// "7.0&1f" splits into "7.0" and "1f". A record without '&' is all tag and has no version, so it
// never matches kVersion.
std::pair<std::string, std::string> LoadingView::splitRecord(const std::string& rec) {
    const std::size_t amp = rec.find('&');
    if (amp == std::string::npos) return {"", rec};
    return {rec.substr(0, amp), rec.substr(amp + 1)};
}

bool LoadingView::isCurrent(const std::string& rec, const std::string& tag) {
    // Needed because an absent record and an absent table entry are both empty and would otherwise
    // compare as equal.
    if (rec.find('&') == std::string::npos) return false;
    const auto [version, recorded] = splitRecord(rec);
    // Either half is enough: "7.0&aa" is current whatever the table says, and "6.0&1f" is current
    // while the table says "1f".
    return version == kVersion || recorded == tag;
}

// Keeps the shown figure inside the pack's own share. With sec 34, pack 2 and a random part of 16
// give 84; a random part of 40 gives 108, cut to 102 and then to 100.
int LoadingView::progressRate(int i, int sec, int randomPart) {
    int rate = i * sec + randomPart;
    rate = std::min(rate, sec * (i + 1));
    return std::min(rate, 100);
}

void LoadingView::prepareToLoadPacks() {
    incache = true;
    // The first pack that is not current settles the matter, since the sequence goes through the
    // whole list anyway. If none is found, incache stays true and the message speaks of caching.
    for (const std::string& pack : downloadFilenames()) {
        if (isCurrent(record(pack), tableTag(pack))) continue;
        incache = false;
        if (packsAreLocal()) {
            // Nothing to download over the network: no need to ask.
            startReadyToLoadPacks();
        } else {
            UpdateSourceView::create();
        }
        return;
    }
    startReadyToLoadPacks();
}

void LoadingView::startReadyToLoadPacks() {
    // Tested before the coroutine is made, so a repeated call by name or from the prompt cannot
    // run two loops over the same packs.
    if (loadingPacks) return;  // one pack sequence at a time
    loadingPacks = true;
    startSteps(readyToLoadPacks());
}

engine::Task<> LoadingView::readyToLoadPacks() {
    loadingPacks = true;
    const std::string today = std::to_string(runtime().wallClock().localDateNumber());
    engine::PrefStore* plain = GameStores::plain();
    const std::string last = plain != nullptr ? plain->getString("interstitial_lasttime", "") : "";
    if (last != today || (plain != nullptr && !plain->hasKey("interstitial_lasttime"))) {
        // The date is stored before the full-screen ad is requested, so later runs on that day
        // take the other branch. Without a store the last date is empty, and each run asks for the
        // full-screen one.
        if (plain != nullptr) plain->setString("interstitial_lasttime", today);
        if (root() != nullptr) root()->adsWithFull();
    } else if (root() != nullptr) {
        root()->adsWithMid(0, 0);
    }
    message = REQUEST_API::getString(incache ? "caching_assets" : "downloading_assets");
    engine::WaitSeconds wait = engine::waitSeconds(1.0);
    co_await wait;
    engine::Task<> load = loadPacks(downloadFilenames());
    co_await load;
}

// The list is taken by value because the coroutine goes on using it after its caller's statement
// has suspended.
engine::Task<> LoadingView::loadPacks(std::vector<std::string> names) {
    loadingPacks = true;
    engine::WaitSeconds first = engine::waitSeconds(0.1);
    co_await first;
    bool nospace = false;
    bool needConnect = false;
    const int count = static_cast<int>(names.size());
    // Rounded up so that the shares reach 100: three packs give 102 / 3 = 34. An empty list takes
    // 100 and avoids the division by zero.
    const int sec = count > 0 ? (100 + count - 1) / count : 100;
    const std::string msg =
        REQUEST_API::getString(incache ? "caching_assets" : "downloading_assets");
    const std::string noNet = SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1);
    const std::string cacheSizeText = std::to_string(cachesize);
    const std::string noSpace =
        Game::combine(REQUEST_API::getString("need_more_space"), std::span(&cacheSizeText, 1));
    auto* cache = runtime().services().find<engine::PackCache>();
    engine::SealedStore* sealed = GameStores::sealed();

    for (int i = 0; i < count; ++i) {
        const std::string& pack = names[static_cast<std::size_t>(i)];
        const int half = sec / 2;
        // From 100 packs on, sec is 1 and half is 0, which must not become the divisor.
        int rate = progressRate(i, sec, half > 0 ? BasicView::rand() % half : 0);
        message = msg + "\n..." + std::to_string(rate) + "%";
        // Loaded by an earlier pass: a retry fetches only what is still absent.
        if (packs.count(pack) != 0) {
            engine::WaitSeconds skip = engine::waitSeconds(0.1);
            co_await skip;
            continue;
        }
        const std::string rec = record(pack);
        const std::string table = tableTag(pack);
        const auto [version, recorded] = splitRecord(rec);
        bool loadFromCache = false;
        std::string CRCSTR;
        // A record of this version supplies its own tag and may load without a network, even if
        // the table has moved on. Otherwise the table's tag applies, and the cache counts only if
        // the recorded tag equals it.
        if (version == kVersion) {
            CRCSTR = recorded;
            loadFromCache = true;
        } else {
            CRCSTR = table;
            loadFromCache = recorded == table;
        }
        // Neither the record nor the table gave a tag. The loop ends, and since this pack is not
        // in packs, the check at the end leads to the prompt.
        if (CRCSTR.empty()) {
            message = noNet;
            needConnect = true;
            engine::WaitSeconds w = engine::waitSeconds(0.1);
            co_await w;
            break;
        }
        engine::WaitSeconds step = engine::waitSeconds(0.2);
        co_await step;
        rate = std::min({rate + 1, sec * (i + 1), 100});
        message = msg + "\n..." + std::to_string(rate) + "%";
        // Network and free space matter only for a real download. When offline, the loop moves on,
        // so later packs that are cached still load.
        if (!loadFromCache) {
            auto* reach = runtime().services().find<engine::Reachability>();
            const bool online =
                packsAreLocal() || (reach != nullptr && reach->isNetworkReachable());
            if (!online) {
                message = noNet;
                needConnect = true;
                engine::WaitSeconds w = engine::waitSeconds(0.5);
                co_await w;
                continue;
            }
            if (cache != nullptr &&
                cache->freeSpaceBytes() <= static_cast<std::uint64_t>(kFreeSpaceFloor)) {
                message = noSpace;
                nospace = true;
                engine::WaitSeconds w = engine::waitSeconds(0.2);
                co_await w;
            }
        }
        if (cache == nullptr) {
            needConnect = true;
            continue;
        }
        const std::string url = ViewBase::getPackURL() + pack + kPackExtension;
        engine::Job<engine::PackFetchResult> fetch = cache->fetch(url, 0, parseTag(CRCSTR));
        engine::PackFetchResult got = co_await fetch;
        if (!got.error.empty()) {
            engine::logWarning("pack " + pack + ": " + got.error);
            needConnect = true;
        }
        if (got.pack == nullptr) {
            needConnect = true;
        } else {
            // Written only once the pack is in hand, so a failed fetch leaves the previous record
            // as it was.
            if (sealed != nullptr)
                sealed->setString("CRC_" + pack, std::string(kVersion) + "&" + CRCSTR);
            packs[pack] = std::make_shared<GraphicsViewPack>(got.pack);
        }
    }
    // Lack of space is reported ahead of connection trouble when both occurred.
    if (nospace) {
        message = noSpace;
    } else if (!needConnect) {
        message = msg + "\n...100%";
        engine::WaitSeconds w = engine::waitSeconds(1.0);
        co_await w;
    } else {
        message = SYSTEM_MSG::msgType(_SYS_TEXT_DA_HINT_, 1);
    }
    // Every pack must be recorded and loaded in this run: a record whose pack failed to
    // load (evicted while offline, damaged) would open the menu without its art.
    bool all = true;
    for (const std::string& pack : names)
        all = all && record(pack).rfind(std::string(kVersion) + "&", 0) == 0 &&
              packs.count(pack) != 0;
    // Cleared before either way out: the prompt can lead back to startReadyToLoadPacks(), which
    // returns at once while this is set.
    loadingPacks = false;
    if (all) {
        message.clear();
        gotoMenu();
        co_return;
    }
    incache = false;
    engine::logWarning("graphics packs missing after the pack check");
    // Not a dead end: the download prompt asks again (download or quit).
    UpdateSourceView::create();
}

void LoadingView::gotoMenu() {
    // From here on expireView() takes its short path, with no version check or pause.
    loadedAssets = true;
    if (root() != nullptr) {
        root()->setState(MENU);
        root()->playBgSound();
    }
    exitViewWithAnimation(Transition::None);
}

// With no enabled view there is no OnDisable() to come, so loading is ended here directly.
// Otherwise the view fades out and OnDisable() ends it; a view already animating is not started
// again.
void LoadingView::FadeOut() {
    LoadingView* view = _LoadingView;
    if (view == nullptr || !view->enabled()) {
        if (root() != nullptr) root()->endLoading();
        return;
    }
    if (!isAnimating) view->exitViewWithAnimation(Transition::Fade);
}

void LoadingView::onUpdate() {
    BasicView::onUpdate();
    deltaTime += runtime().clock().deltaTime();
    if (deltaTime > deltaTimeSet) {
        // Set to zero, not reduced by the step, so a long frame advances the animation by one
        // picture only. imagef runs 0, 1, 2 and draws "loading_1" to "loading_3".
        deltaTime = 0;
        imagef = (imagef + 1) % 3;
    }
}

void LoadingView::drawView() {
    const float w = static_cast<float>(fullscreenWidth);
    const float h = static_cast<float>(screenHeight);
    if (!imagename.empty())
        drawImage(w * 0.05f, h * 0.95f, loadImage(imagename, suitname), TextAnchor::LowerLeft);
    drawImage(w * 0.95f, h * 0.95f, "loading_" + std::to_string(imagef + 1),
              TextAnchor::LowerRight);
    if (!message.empty()) BlackBorderLabel(tipRect, message, TextAnchor::MiddleCenter);
}

void LoadingView::OnDisable() {
    // Placed here so that loading ends however the view comes to be disabled, not only after a
    // fade.
    if (root() != nullptr) root()->endLoading();
    gc();
}

void LoadingView::OnDestroy() {
    if (_LoadingView == this) _LoadingView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
