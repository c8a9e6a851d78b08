/*
 * Runs the shop screen as one shared view with pages of cards, daily hints and a rewarded video
 * behind the money bag. create() adds the view if needed and expireView() resets it for an
 * opening, choosing the page from a code. fillPage() stores what the page sells, cardIds() turns
 * that into ids and drawCards() draws two of them at a time. Taps are handled inside drawView(),
 * so state can change in the middle of a draw. While open, the shop takes over the advert
 * listener; the stamps that limit its hints live in the sealed store.
 */
#include "game/shop/StoreView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "engine/store/SealedStore.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/GameStores.h"
#include "game/data/MyAppStore.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/GiftTime.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/RootViewController.h"
#include "game/shop/OfferWall.h"

namespace game {

StoreView* StoreView::_staticView = nullptr;
std::string StoreView::rewardedUnitId = "dalbrix-shop-rewarded";

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("shop.StoreView",
                                         [] { StoreView::_staticView = nullptr; });
    return true;
}();

// Keys in the sealed store. The hint key gets a tag appended, so tag 2 is kept under
// lastPGDayTime2; the two bag keys are used as they stand.
constexpr const char* kHintKey = "lastPGDayTime";
constexpr const char* kBagKey = "lastPGDayTime_MoneyBag";
constexpr const char* kBagCountKey = "lastPGDayTime_MoneyBag_Count";

std::int64_t todayMidnight() {
    // Takes the local date of now and zeroes the time of day, so a new day starts at local
    // midnight and not 24 hours after a stamp.
    engine::LocalDateTime today = GiftTime::getDateTime(GiftTime::now());
    today.hour = today.minute = today.second = today.millisecond = 0;
    return GiftTime::getTime(today);
}

// A stamp is of today when it is set and not before today's local midnight.
bool stampedToday(const std::string& stamp) {
    if (stamp == "0") return false;
    return GiftTime::parseStamp(stamp) >= todayMidnight();
}

engine::Platform* platformOf(engine::Runtime& rt) {
    return rt.services().find<engine::Platform>();
}

bool advertsAvailable(engine::Runtime& rt) {
    engine::Platform* p = platformOf(rt);
    return p != nullptr && p->facts.advertsAvailable;
}

engine::AdService* adsOf(engine::Runtime& rt) {
    engine::Platform* p = platformOf(rt);
    return p != nullptr ? p->adverts.get() : nullptr;
}

bool online(engine::Runtime& rt) {
    auto* reach = rt.services().find<engine::Reachability>();
    return reach != nullptr && reach->isNetworkReachable();
}

}  // namespace

ENGINE_OPS(StoreView) {
    ops.add("pageHintMB", &StoreView::pageHintMB);
}

// ---- Rules -----------------------------------------------------------------------------------

StoreView::PAGE StoreView::pageForSpotlight(int spotlight) {
    // The ranges are tested from low to high: 13 gives MAPS, 14 and 9999 TOOLS, 10000 CHARS and
    // 20000 MAPS. 30000 to 39999 falls through to TOOLS, 40000 gives SUITS and 50000 TOOLS again.
    // A negative code such as -1 lands on MAPS.
    if (spotlight < 14) return MAPS;
    if (spotlight < 10000) return TOOLS;
    if (spotlight < 20000) return CHARS;
    if (spotlight < 30000) return MAPS;
    if (spotlight >= 40000 && spotlight < 50000) return SUITS;
    return TOOLS;
}

std::vector<int> StoreView::pageOrder(bool hasSuits) {
    if (hasSuits) return {SUITS, CHARS, VEHICLES, MAPS, TOOLS};
    return {CHARS, VEHICLES, MAPS, TOOLS};
}

// The tag is both the end of the stored key and the message index for openHint. TOOLS gets -1,
// which selectPage takes as having no hint.
int StoreView::hintTag(int p) {
    switch (p) {
        case CHARS:
            return 0;
        case SUITS:
            return 1;
        case MAPS:
            return 2;
        case VEHICLES:
            return 3;
        default:
            return -1;
    }
}

// Answering true also writes the stamp, so asking uses up the day's hint: the first call for a tag
// returns true, later ones that day false. Call it when the hint will really be shown.
bool StoreView::CheckPageHint(int tag) {
    engine::SealedStore* s = GameStores::sealed();
    if (s == nullptr) return false;
    const std::string key = kHintKey + std::to_string(tag);
    if (stampedToday(s->getString(key, "0"))) return false;
    s->setString(key, std::to_string(GiftTime::now()));
    return true;
}

// Allows the offer until two rewards are counted for today: a count of 0 or 1 refreshes the stamp
// and returns true, 2 returns false. A stamp from an earlier day first sets the count to 0. The
// count rises in addMoneyBagCount, so looking at the offer without watching uses nothing up.
bool StoreView::CheckPageHint_MoneyBag() {
    engine::SealedStore* s = GameStores::sealed();
    if (s == nullptr) return false;
    const std::string stamp = s->getString(kBagKey, "0");
    if (stamp != "0") {
        if (!stampedToday(stamp))
            s->setInt(kBagCountKey, 0);
        else if (s->getInt(kBagCountKey, 0) > 1)
            return false;
    }
    s->setString(kBagKey, std::to_string(GiftTime::now()));
    return true;
}

void StoreView::addMoneyBagCount() {
    engine::SealedStore* s = GameStores::sealed();
    if (s == nullptr) return;
    // A grant that arrives after midnight counts for the new day.
    if (!stampedToday(s->getString(kBagKey, "0"))) {
        s->setInt(kBagCountKey, 0);
        s->setString(kBagKey, std::to_string(GiftTime::now()));
    }
    // After the reset above this gives 1: two rewards yesterday and one just after midnight leave
    // a count of 1, not 3.
    s->setInt(kBagCountKey, s->getInt(kBagCountKey, 0) + 1);
}

// Gives the ids of the open page in drawing order. drawCards cuts two characters off a map id to
// get its number, so M-7 becomes 7 and that prefix must keep its length.
std::vector<std::string> StoreView::cardIds() const {
    std::vector<std::string> ids;
    switch (page) {
        case CHARS:
            for (const std::string& c : show_sale_chars) ids.push_back("UC-" + c);
            break;
        case SUITS:
            for (const std::string& c : show_sale_chars) ids.push_back("SC-" + c);
            break;
        case VEHICLES:
            for (const std::string& c : show_sale_chars) ids.push_back("VH-" + c);
            break;
        case TOOLS:
            // The coin entry must stay first: drawCards draws index 0 of this page as the coin
            // card and the rest as dice.
            ids.push_back("R-" + std::to_string(ITEM_COIN_MONEY[0]));
            for (int i = 0; i < 4; ++i) ids.push_back(MyAppStore::getStoreDiceID(i));
            break;
        default:
            for (const int m : scroll_index)
                if (m >= 0 && m < static_cast<int>(MyAppStore::MAP_FOR_TOKEN_SALE.size()))
                    ids.push_back("M-" +
                                  std::to_string(
                                      MyAppStore::MAP_FOR_TOKEN_SALE[static_cast<std::size_t>(m)]));
            break;
    }
    return ids;
}

// ---- Opening and closing ---------------------------------------------------------------------

void StoreView::create(int code) {
    (void)kReset;
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<StoreView>();
    }
    if (_staticView != nullptr) _staticView->expireView(code);
}

void StoreView::onAwake() {
    _staticView = this;
    image_folder = "store";
    backgroundSrc = "store_bg1";
    defaultTransition = Transition::Zoom;
}

// Rebuilds the lists for page, so page must be set before the call. Both are cleared first,
// because several pages share show_sale_chars.
void StoreView::fillPage() {
    show_sale_chars.clear();
    scroll_index.clear();
    switch (page) {
        case CHARS:
            for (const int c : MyAppStore::getCharsForTokenSale())
                show_sale_chars.push_back(std::to_string(c));
            break;
        case SUITS:
            show_sale_chars = MyAppStore::getCharsForSuitSale();
            break;
        case VEHICLES:
            for (const int c : MyAppStore::getVehicleForShowPlay())
                show_sale_chars.push_back(std::to_string(c));
            break;
        default:
            break;  // the map tab lists no ticket in this edition
    }
    // TOOLS fills neither list: cardIds gives it five fixed ids, which at two a page make three
    // pages.
    if (page == TOOLS)
        scroll_page = 3;
    else if (page == MAPS)
        scroll_page = pageCount(static_cast<int>(scroll_index.size()));
    else
        scroll_page = pageCount(static_cast<int>(show_sale_chars.size()));
}

// Resets everything an earlier opening may have left, since an existing view is used again. page
// has to be chosen before fillPage reads it, and the offer wall gets the user id before the
// request for content.
void StoreView::expireView(int code) {
    if (advertsAvailable(runtime())) LoadRewardedVideoAd();
    speakText = SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_STORE_, 0);
    vehicle_msg = REQUEST_API::getString("vehicle_msg");
    spotlight = code;
    pages = pageOrder(!MyAppStore::getCharsForSuitSale().empty());
    page = pageForSpotlight(code);
    if (page == MAPS) _only_ticket_mode = false;
    fillPage();
    ani_count = 0;
    Globals::checkLostLog();
    setEnabled(true);
    takeAdverts(true);
    if (RootViewController::shareDelegate != nullptr) {
        RootViewController::shareDelegate->adsHide();
        RootViewController::shareDelegate->RequestInterstitial();
    }
    scroll_id = 0;
    scrollPosition = {0, 0};
    // The smoothed position and lastScrollY_ go to 0 together, because drawView takes a difference
    // between them as scrolling and drops the spotlight.
    _scrollSmooth = {0, 0};
    lastScrollY_ = 0;
    if (OfferWall* wall = OfferWall::current()) {
        // The account the coins go to is told to the service alone, never logged.
        if (wall->isConnected() || wall->connect()) {
            wall->setUserId("AndroidGP_" + LoginData::mysid);
            wall->requestContent(Set_PlacementName);
        }
    }
}

void StoreView::OnPressKeyBack() {
    playSound("Effect 00003");
    exitView();
}

void StoreView::OnDisable() {
    takeAdverts(false);
}

void StoreView::OnDestroy() {
    // The listener holds a bare this, so it has to be replaced before the view goes. If OnDisable
    // has already done so, adsTaken_ is false and this call returns early.
    takeAdverts(false);
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

// The shop's video has its own outcome (the money bag's reward); while the shop is open
// the rewarded-video events come here and every other advert event goes on to the root.
void StoreView::takeAdverts(bool take) {
    engine::AdService* ads = adsOf(runtime());
    RootViewController* root = RootViewController::shareDelegate;
    if (ads == nullptr || take == adsTaken_) return;
    adsTaken_ = take;
    if (take) {
        // The captured root is compared with shareDelegate before it is used, so events do not
        // reach a root that has since been replaced. The test on _staticView does the same for
        // this view.
        ads->setListener([this, root](const engine::AdEvent& e) {
            if (e.format == engine::AdFormat::RewardedVideo && _staticView == this) {
                onVideoEvent(e);
                return;
            }
            if (root != nullptr && RootViewController::shareDelegate == root) root->onAdEvent(e);
        });
    } else if (root != nullptr) {
        ads->setListener([root](const engine::AdEvent& e) {
            if (RootViewController::shareDelegate == root) root->onAdEvent(e);
        });
    } else {
        ads->setListener(nullptr);
    }
}

// ---- Taps ------------------------------------------------------------------------------------

void StoreView::openHint(int tag) {
    _pageHintClicked = true;
    _pageHintMsg = SYSTEM_MSG::msgType(_SYS_TEXT_IAP_HINT_, tag);
    const auto open = MyAppStore::getCharsForOpen();
    if (!open.empty()) _selectCharId = open[static_cast<std::size_t>(rand()) % open.size()];
}

// Goes back to the first cards, as a scroll_id from a longer page could point past the end of the
// new one. The hint opens if today's hint for this tag is still unused.
void StoreView::selectPage(int p) {
    page = p;
    scrollPosition = {0, 0};
    gc();
    scroll_id = 0;
    if (page == MAPS) _only_ticket_mode = false;
    fillPage();
    const int tag = hintTag(p);
    if (tag >= 0 && CheckPageHint(tag)) openHint(tag);
}

void StoreView::nextPage() {
    if (scroll_id < scroll_page - 1) ++scroll_id;
}

void StoreView::previousPage() {
    if (scroll_id > 0) --scroll_id;
}

void StoreView::tapMoneyBag() {
    _pageHintClicked_MB = true;
    // CheckPageHint_MoneyBag writes a stamp, so it must run after the flag test and not before it.
    // Type 0 gives the board two buttons, one of which starts the video; type 1 gives it one that
    // closes it. Message 5 stands for the flag being off, 4 for a refusal by the check, as after
    // two rewards today.
    if (LoginData::SIDUpDownloadable && CheckPageHint_MoneyBag()) {
        _pageHintMsgType_MB = 0;
        _pageHintMsg_MB = SYSTEM_MSG::msgType(_SYS_TEXT_IAP_MONEYBAG_MSG_, 0);
    } else {
        _pageHintMsgType_MB = 1;
        _pageHintMsg_MB =
            SYSTEM_MSG::msgType(_SYS_TEXT_IAP_MONEYBAG_MSG_, LoginData::SIDUpDownloadable ? 4 : 5);
    }
}

void StoreView::tapTicket() {
    page = MAPS;
    _only_ticket_mode = true;
    scrollPosition = {0, 0};
    scroll_id = 0;
    gc();
    fillPage();  // the same ticket entries as the map tab: none in this edition
    // Tag 2 is also the tag of the map page, so this button and the map tab share one hint a day.
    if (CheckPageHint(2)) openHint(2);
}

void StoreView::tapOfferWall() {
    playSound("Effect 00003");
    OfferWall* wall = OfferWall::current();
    if (wall == nullptr) return;  // no offer wall on this platform
    if (!online(runtime())) {
        showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1));
        return;
    }
    if (!LoginData::SIDUpDownloadable) {
        showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_IAP_HINT_, 8));
        return;
    }
    if (wall->isContentReady(Set_PlacementName)) {
        wall->show(Set_PlacementName);
        if (Globals::delegates() != nullptr) Globals::delegates()->uploadOFFERWALL();
        return;
    }
    showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_IAP_HINT_, 7));
    wall->requestContent(Set_PlacementName);
    NSLog("StoreView: the offer wall's content is asked for again");
}

void StoreView::tapLostLog() {
    playSound("Effect 00003");
    if (!online(runtime()))
        showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1));
    else if (Globals::delegates() != nullptr)
        Globals::delegates()->uploadLostLog();
}

void StoreView::pageHintMB(const std::string& text) {
    _pageHintClicked_MB = true;
    _pageHintMsgType_MB = 1;
    _pageHintMsg_MB = text;
}

// ---- The rewarded video ----------------------------------------------------------------------

void StoreView::LoadRewardedVideoAd() {
    engine::AdService* ads = adsOf(runtime());
    // A loaded but unused video is dropped before the next is asked for. rewardedAd then stays
    // false until the Loaded event arrives.
    if (ads != nullptr && rewardedAd) ads->destroy(engine::AdFormat::RewardedVideo);
    rewardedAd = false;
    NSLog("StoreView: loading the shop's rewarded video");
    if (ads == nullptr || !ads->available()) return;
    // The listener has to be in place before load(), or the Loaded event could go elsewhere and
    // rewardedAd would stay false.
    takeAdverts(true);
    ads->load(engine::AdFormat::RewardedVideo, rewardedUnitId);
}

void StoreView::showRewardedVideoAd() {
    if (!online(runtime())) {
        pageHintMB(SYSTEM_MSG::msgType(_SYS_TEXT_IAP_MONEYBAG_MSG_, 5));
        return;
    }
    engine::AdService* ads = adsOf(runtime());
    if (!advertsAvailable(runtime()) || ads == nullptr) return;
    if (rewardedAd && ads->isLoaded(engine::AdFormat::RewardedVideo)) {
        videoShowing = true;
        ads->show(engine::AdFormat::RewardedVideo);
        return;
    }
    // The video does not start by itself once it has loaded, as the Loaded event just sets the
    // flag; the player has to ask again.
    pageHintMB(SYSTEM_MSG::msgType(_SYS_TEXT_IAP_MONEYBAG_MSG_, 3));
    if (!rewardedAd) LoadRewardedVideoAd();
}

// A reward takes two steps: Reward marks getRewardDone and Closed pays out. Opened clears the
// mark, so one left from an earlier video cannot count.
void StoreView::onVideoEvent(const engine::AdEvent& e) {
    using K = engine::AdEventKind;
    switch (e.kind) {
        case K::Loaded:
            rewardedAd = true;
            NSLog("StoreView: the rewarded video is loaded");
            break;
        case K::FailedToLoad:
            engine::logError("StoreView: the rewarded video failed to load: " +
                             e.message.substr(0, 200));
            break;
        case K::Opened:
            getRewardDone = false;
            break;
        case K::Reward:
            NSLog("StoreView: the rewarded video granted " + std::to_string(e.amount) + " " +
                  e.currency.substr(0, 32));
            getRewardDone = true;
            break;
        case K::Closed:
            videoShowing = false;
            // Cleared before the reload, so LoadRewardedVideoAd skips destroy() and goes straight
            // on to ask for the next video.
            rewardedAd = false;
            LoadRewardedVideoAd();
            // Reads the flag and clears it in one step, so a second Closed event pays nothing. A
            // video closed without a Reward event also leaves the day's count alone.
            if (std::exchange(getRewardDone, false)) {
                if (Globals::delegates() != nullptr) Globals::delegates()->check_AD_RewardAd();
                addMoneyBagCount();
            }
            break;
        case K::FailedToShow:
            videoShowing = false;
            engine::logError("StoreView: the rewarded video failed to show: " +
                             e.message.substr(0, 200));
            getRewardDone = false;
            rewardedAd = false;
            LoadRewardedVideoAd();
            break;
        case K::Paid:
        case K::Impression:
        case K::Clicked:
            NSLog(std::string("StoreView: rewarded video ") + engine::adEventName(e.kind));
            break;
    }
}

// ---- Per frame -------------------------------------------------------------------------------

void StoreView::onUpdate() {
    BasicView::onUpdate();
    deltaTime += runtime().clock().deltaTime();
    // Flips avi_cnt between 0 and 1 about every 0.3 seconds. The rest is carried over: 0.35 leaves
    // 0.05. A long frame still flips it once, and the surplus waits for the next frames.
    if (deltaTime >= 0.3f) {
        deltaTime -= 0.3f;
        avi_cnt = 1 - avi_cnt;
    }
}

void StoreView::drawView() {
    // Counts draws, not time. Dividing by 10 holds a bag picture for ten draws: counts 0 to 9 show
    // bag_mv_01, 30 to 39 bag_mv_04, then 01 again. 1000 is a multiple of that 40-draw cycle, so
    // the wrap causes no jump.
    ani_count = (ani_count + 1) % 1000;
    drawImage(0, 0, "store_bg3");
    drawImage(480, 0, "store_title", TextAnchor::UpperCenter);
    Label(speakFrame, speakText, textColor, 22);
    if (_pageHintClicked) lockButton = true;

    drawImage(270, 78, "store_bg2");
    Label(Rect{tokenPos.x - 150, tokenPos.y - 20, 150, 40},
          Game::numberCommaFormat(GameData::ownedToken), textColor, TextAnchor::MiddleRight);
    Label(Rect{rtokenPos.x - 150, rtokenPos.y - 20, 150, 40},
          Game::numberCommaFormat(GameData::ownedCoin), textColor, TextAnchor::MiddleRight);

    if (Globals::hasLostLogs &&
        Button(540, static_cast<float>(65 + 3 * ((ani_count / 10) % 2)), "nocoin",
               TextAnchor::MiddleCenter, 1.2f, 0, Color::white(), true))
        tapLostLog();
    if (Button(93, 240, "bag_mv_0" + std::to_string(1 + (ani_count / 10) % 4))) tapMoneyBag();
    if (Button(47, 555, "store_btn_buyticket")) tapTicket();
    if (Button(734, 85, "store_btn_free")) tapOfferWall();
    if (Button(static_cast<float>(screenWidth), 0, "exit", TextAnchor::UpperRight))
        OnPressKeyBack();

    // Tabs stand 80 apart from y 190, so five end at 510 and four at 430. selectPage changes page
    // but not pages, so the loop can carry on after a tap.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int p = pages[i];
        const float y = 190 + 80 * static_cast<float>(i);
        const std::string tab = "store_tab" + std::to_string(p + 1);
        if (p == page) {
            drawImage(835, y, tab + "_a");
        } else if (Button(835, y, tab + "_b")) {
            playSound("Effect 00003");
            selectPage(p);
        }
    }

    if (scroll_page > 0) {
        const float bob = 2 * static_cast<float>(avi_cnt);
        if (scroll_id > 0 && Button(scroll_arr_1.x, scroll_arr_1.y - bob, "btn_arr_1")) {
            playSound("Effect 00003");
            previousPage();
        }
        if (scroll_id < scroll_page - 1 &&
            Button(scroll_arr_2.x, scroll_arr_2.y + bob, "btn_arr_2")) {
            playSound("Effect 00003");
            nextPage();
        }
    }

    BeginScrollView(scrollFrame, contentSize, itemSize);
    if (_scrollSmooth.y != lastScrollY_ && spotlight != -1) spotlight = -1;
    lastScrollY_ = _scrollSmooth.y;
    drawCards();
    EndScrollView();

    drawPopups();
}

void StoreView::drawCards() {
    const std::vector<std::string> ids = cardIds();
    int bottom = 0;
    for (int pos = 0; pos < 2; ++pos) {
        // scroll_id 2 gives the indexes 4 and 5. The tools page has five ids, so index 5 ends the
        // loop and one card is drawn.
        const std::size_t i = static_cast<std::size_t>(scroll_id * 2 + pos);
        if (i >= ids.size()) break;
        const std::string& id = ids[i];
        switch (page) {
            case CHARS:
            case SUITS:
                bottom = drawGPSuitItem(id, pos);
                break;
            case VEHICLES:
                bottom = drawGPVehicleItem(id, pos);
                break;
            case TOOLS:
                bottom =
                    i == 0 ? drawGPCoinItem(pos) : drawGPToolItem(MyAppStore::getDiceID(id), pos);
                break;
            default:
                bottom = drawGPTicketItem(std::stoi(id.substr(2)), pos);
                break;
        }
    }
    contentSize.y = static_cast<float>(std::max(bottom, 1));
}

void StoreView::drawPopups() {
    // The height test is needed because two zero sizes would pass the second test and give a shade
    // of width 0. 2400 by 1080 counts as wide, 1920 by 1080 does not. The fixed shade is centred
    // on x 480, like the boards.
    const bool wide = fullscreenHeight > 0 && fullscreenWidth >= 2 * fullscreenHeight;
    const Rect fill =
        wide ? Rect{(static_cast<float>(screenWidth) - static_cast<float>(fullscreenWidth)) / 2, 0,
                    static_cast<float>(fullscreenWidth), static_cast<float>(screenHeight)}
             : Rect{-89, 0, 1138, static_cast<float>(screenHeight)};
    const float midY = static_cast<float>(screenHeight) / 2;
    if (_pageHintClicked_MB) {
        fillRect(fill, Color{0, 0, 0, 0.7f});
        const Rect board = drawImage(480, midY, "store_btnbg_3", TextAnchor::MiddleCenter);
        Label(Rect{board.x + 80, board.y + 66, board.width - 170, 90}, _pageHintMsg_MB,
              Color::white(), 30);
        if (_pageHintMsgType_MB == 0) {
            if (Button(board.x + 54, board.y + 220, "btn_03")) {
                playSound("Effect 00003");
                _pageHintClicked_MB = false;
            } else if (Button(board.x + 290, board.y + 220, "btn_01")) {
                playSound("Effect 00003");
                // Closed before the call, because showRewardedVideoAd may open this same board
                // again with a message when offline or not loaded; the other order would hide that
                // message.
                _pageHintClicked_MB = false;
                showRewardedVideoAd();
            }
        } else if (Button(board.x + 175, board.y + 220, "btn_02")) {
            playSound("Effect 00003");
            _pageHintClicked_MB = false;
        }
    }
    if (_pageHintClicked) {
        fillRect(fill, Color{0, 0, 0, 0.7f});
        const Rect board = drawImage(480, midY, "store_btnbg_3", TextAnchor::MiddleCenter);
        Label(Rect{board.x + 166, board.y + 132, board.width - 170, 90}, _pageHintMsg,
              Color::white(), 30);
        const engine::AtlasPtr atlas = charAtlas(_selectCharId, 0);
        // Picture names count from 1 with two digits: character 3 gives player04_still_a@2x and 11
        // gives player12_still_a@2x.
        const int n = _selectCharId + 1;
        const std::string still =
            "player" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "_still_a@2x";
        const engine::AtlasElement* e = atlas ? atlas->find(still) : nullptr;
        if (e == nullptr) {
            NSLog("StoreView: no still picture " + still);
        } else {
            drawAtlasPicture(atlas, still, board.x, board.y + board.height / 2,
                             TextAnchor::MiddleLeft, 1);
        }
        // The lock set at the start of drawView ends here, ahead of the hint's own button, which
        // covers the whole shade.
        lockButton = false;
        if (Button(fill)) _pageHintClicked = false;
    }
}

}  // namespace game
