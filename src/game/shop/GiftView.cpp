/*
 * Shows the log-in gift board and takes one gift from its text to its claim. expireView stores the
 * gift and starts a chain of timed calls that step the animation counters; drawView reads those
 * counters and draws as many layers as the state allows. drawItem decides whether today's gift is
 * a box, which plays the animation, or one with a button, and both ways end in claim. Meanwhile
 * the board holds the advert listener, keeps the reports of its own showings, passes others to the
 * root controller and hands the listener back when it goes.
 */
#include "game/shop/GiftView.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/net/Reachability.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Platform.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/shell/RootViewController.h"

namespace game {

GiftView* GiftView::_staticView = nullptr;
std::string GiftView::AdReward_giftID;
std::string GiftView::rewardedUnitId = "dalbrix-gift-rewarded";
std::string GiftView::interstitialUnitId = "dalbrix-gift-fullscreen";

namespace {

// Registered during static initialisation, so that a runtime reset drops the view pointer and the
// remembered extra gift; neither carries over into what runs after it.
const bool kInstanceReset = [] {
    engine::Runtime::registerStaticReset("shop.GiftView", [] {
        GiftView::_staticView = nullptr;
        GiftView::AdReward_giftID.clear();
    });
    return true;
}();

constexpr const char* kClick = "Effect 00003";
// The distance that one unit of rowOffsets stands for: four entries have their centres 80 left, 80
// right, 240 left and 240 right of the row's centre.
constexpr float kRowStep = 160;
constexpr float kCountGap = 40;

// False for empty text, so an entry such as "C-5x", with nothing after its "x", counts as
// malformed in parseGift. The unsigned char parameter keeps isdigit defined for bytes above 127.
bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A whole number of at most a few digits, for a card or a map index.
std::optional<int> smallIndex(std::string_view s) {
    // Three digits at most keep the value at 999 or below, so from_chars cannot overflow and its
    // result needs no check. The callers still have to test the value against their table.
    if (!allDigits(s) || s.size() > 3) return std::nullopt;
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Looked up anew on each use and null when the runtime, the platform or its advert service is
// absent, so callers test the result first.
engine::AdService* adverts() {
    engine::Runtime* rt = engine::Runtime::current();
    auto* p = rt != nullptr ? rt->services().find<engine::Platform>() : nullptr;
    return p != nullptr ? p->adverts.get() : nullptr;
}

}  // namespace

ENGINE_OPS(GiftView) {
    // By name, "create" runs expireView on the component that receives the call; the static
    // create, which finds or adds the component, is not involved.
    ops.add("create", &GiftView::expireView);
    ops.addFn("Pop_Gift_AdReward",
              [](GiftView&, const std::string& gift) { GiftView::Pop_Gift_AdReward(gift); });
    ops.add("timer_check", &GiftView::timer_check);
    ops.add("timer_giftbox", &GiftView::timer_giftbox);
    ops.add("timer_shine", &GiftView::timer_shine);
    ops.add("timer_pop_gift", &GiftView::timer_pop_gift);
}

// ---- gift texts -----------------------------------------------------------------------------

std::vector<GiftView::Entry> GiftView::parseGift(std::string_view text) {
    // Splits at commas and keeps empty parts: "C-1,,C-2" gives three entries with the middle id
    // empty, and a trailing comma adds one more empty entry. Entries past kMaxEntries are dropped.
    std::vector<Entry> out;
    std::size_t start = 0;
    while (start <= text.size() && out.size() < kMaxEntries) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Wholly empty text gives no entries at all. Without this test it would give a single
        // entry with an empty id.
        if (part.empty() && comma == std::string_view::npos && out.empty() && text.empty()) break;
        Entry e;
        // A count follows the last "x" when only digits come after it; a box "R-x" keeps
        // its letter.
        const std::size_t x = part.rfind('x');
        const bool boxOnly = part.size() == 3 && part.substr(0, 2) == "R-";
        // "R-ax2" splits into id "R-a" and count 2, while "R-x" is three characters long and stays
        // whole. With the "x" in first place there would be no id before it, so that part is also
        // kept whole.
        if (!boxOnly && x != std::string_view::npos && x > 0) {
            const std::string_view count = part.substr(x + 1);
            // When this fails, as for "C-5xb" or a count of seven digits, the id stays empty and
            // the entry draws nothing but still holds its place.
            if (allDigits(count) && count.size() <= kMaxCountDigits) {
                e.id = std::string(part.substr(0, x));
                e.count = std::string(count);
                // Leading zeros go, so "007" becomes "7" and "000" becomes "0". drawRow compares
                // the count as text with "1", so "01" has to arrive there as "1".
                const std::size_t nz = e.count.find_first_not_of('0');
                e.count = nz == std::string::npos ? "0" : e.count.substr(nz);
            }
        } else {
            e.id = std::string(part);
        }
        out.push_back(std::move(e));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::optional<std::string> GiftView::parseGiftPic(std::string_view item_name,
                                                  std::string_view item_id) {
    if (item_name == "R") {
        // Exactly one letter means a box, in either case: "R-A" and "R-a" both give
        // "loginPrize_gift_a". Anything else after "R", such as digits or nothing, falls through
        // to the coin picture.
        if (item_id.size() == 1 && std::isalpha(static_cast<unsigned char>(item_id[0])) != 0) {
            const char letter =
                static_cast<char>(std::tolower(static_cast<unsigned char>(item_id[0])));
            if (kBoxLetters.find(letter) == std::string_view::npos) return std::nullopt;
            return "loginPrize_gift_" + std::string(1, letter);
        }
        return std::string("loginPrize_coin");
    }
    if (item_name == "C") {
        const auto n = smallIndex(item_id);
        if (!n || *n >= static_cast<int>(Constants::_USEFUL_CARD_.size())) return std::nullopt;
        // Ids count from 0 and card pictures from 1, so "C-0" shows "card_1".
        return "card_" + std::to_string(*n + 1);
    }
    if (item_name == "M") {
        const auto n = smallIndex(item_id);
        if (!n || *n >= static_cast<int>(Constants::_TICKET_PRICE_.size())) return std::nullopt;
        return "loginPrize_" + std::string(Constants::mapStr[static_cast<std::size_t>(*n)]);
    }
    if (item_name == "TL") {
        if (item_id == "DO") return std::string("loginPrize_dice_odd");
        if (item_id == "DE") return std::string("loginPrize_dice_double");
    }
    return std::nullopt;
}

std::optional<std::string> GiftView::pictureOf(std::string_view itemId) {
    if (itemId.empty()) return std::nullopt;
    // Only the first dash separates kind from argument: "TL-DO" gives "TL" and "DO". An id without
    // a dash has an empty argument, which makes a bare "R" coins.
    const std::size_t dash = itemId.find('-');
    const std::string_view name = itemId.substr(0, dash);
    const std::string_view arg =
        dash == std::string_view::npos ? std::string_view() : itemId.substr(dash + 1);
    return parseGiftPic(name, arg);
}

std::string GiftView::folderOf(std::string_view picture) {
    return picture.rfind("card_", 0) == 0 ? "card" : "daily";
}

std::vector<float> GiftView::rowOffsets(std::size_t n) {
    std::vector<float> out;
    float a = n % 2 == 1 ? 0.0f : -0.5f;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(a);
        // Each step mirrors the last offset and moves outward after a full pair. For n = 5: 0,
        // then -1 - 0 = -1, then -1 + 2 = 1, then -1 - 1 = -2, then -2 + 4 = 2. For even n the
        // start of -0.5 gives 0.5, -1.5 and 1.5.
        a = a < 0 ? a + static_cast<float>(i + 1) : -1 - a;
    }
    return out;
}

// ---- opening and closing --------------------------------------------------------------------

void GiftView::create(const std::string& giftid) {
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        // onAwake puts the new component into _staticView, which is why the pointer is tested
        // again below instead of using a return value here.
        play->addComponent<GiftView>();
    }
    if (_staticView != nullptr) _staticView->expireView(giftid);
}

void GiftView::onAwake() {
    (void)kInstanceReset;
    _staticView = this;
    image_folder = "daily";
    defaultTransition = Transition::Zoom;
}

void GiftView::expireView(const std::string& giftid) {
    initAds();
    // An empty id becomes no gift, the state in which drawView offers the close button at once.
    daily_giftid = giftid.empty() ? std::nullopt : std::optional<std::string>(giftid);
    ani_state = -1;
    ani_scale = 3;
    ani_box = 0;
    ani_shine = 0;
    // A width of 0 means that no box slot is known; drawView fills the rectangle in when drawItem
    // reports today's box.
    imgGiftBoard.width = 0;
    setEnabled(true);
    // A shrink still running from an earlier opening is stopped first, otherwise two repeating
    // calls would both lower ani_scale. The chain starts for every gift, box or not, because its
    // last link, timer_shine, also drives the glow behind the extra gift.
    cancelPending(&GiftView::timer_check);
    callRepeating(&GiftView::timer_check, 0.5, 0.05);
}

void GiftView::Pop_Gift_AdReward(const std::string& giftid) {
    // An empty id keeps the last remembered gift. The id is stored even with no board open; only
    // an open board goes on to show it.
    if (!giftid.empty()) AdReward_giftID = giftid;
    if (AdReward_giftID.empty() || _staticView == nullptr) return;
    _staticView->rewardAd_giftid = AdReward_giftID;
}

void GiftView::claim() {
    ad_btn_flag = 1;
    // Ends the box layers, which are drawn only while this width is not 0. With daily_giftid gone
    // as well, drawItem reports no box any more and today's slot changes to the check mark.
    imgGiftBoard.width = 0;
    daily_giftid.reset();
}

void GiftView::close() {
    playSound(kClick);
    exitView();
}

void GiftView::OnDisable() {
    // Every opening builds a new board: this one goes, and its timed calls with it.
    cancelPending();
    // The listener captures this, so it has to be replaced before the object goes; a later advert
    // report would otherwise call into a destroyed board. OnDestroy repeats the call, which does
    // nothing once listening_ is false.
    releaseEventHandlers();
    destroy();
    if (Globals* g = Globals::delegates()) g->giftBoardClosed();
}

void GiftView::OnDestroy() {
    cancelPending();
    releaseEventHandlers();
    // Clears the pointer only if it still names this board, so a newer board that has already
    // taken it over stays reachable.
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

// ---- the box animation ----------------------------------------------------------------------

void GiftView::timer_check() {
    ani_state = 0;
    // From 3 down in steps of 0.25, the scale reaches 1 on the eighth call, and that call hands
    // over to timer_giftbox.
    if (ani_scale > 1) ani_scale -= 0.25f;
    if (ani_scale <= 1) {
        ani_scale = 1;
        cancelPending(&GiftView::timer_check);
        callRepeating(&GiftView::timer_giftbox, 0.2, 0.2);
    }
}

void GiftView::timer_giftbox() {
    ani_state = 1;
    ++ani_box;
    // Four calls walk ani_box through pictures 1 to 4. The fourth stops the repetition and starts
    // both the glow, which goes on flipping until the board's calls are cancelled, and the single
    // call that pops the gifts.
    if (ani_box >= 4) {
        ani_box = 4;
        cancelPending(&GiftView::timer_giftbox);
        callRepeating(&GiftView::timer_shine, 0.3, 0.25);
        callLater(&GiftView::timer_pop_gift, 0.5);
    }
}

void GiftView::timer_shine() {
    // Only state 1 moves on to 2. This call keeps repeating after timer_pop_gift has set state 3,
    // and without the test it would pull the state back and hide the popped gifts.
    if (ani_state == 1) ani_state = 2;
    ani_shine = ani_shine == 0 ? 1 : 0;
}

void GiftView::timer_pop_gift() {
    ani_state = 3;
}

// ---- drawing --------------------------------------------------------------------------------

void GiftView::drawPicture(float x, float y, const std::string& picture, TextAnchor anchor) {
    drawImage(x, y, loadImage(picture, folderOf(picture)), anchor);
}

void GiftView::drawView() {
    wholeScreen = Rect{-frameAdjust.x, -frameAdjust.y, static_cast<float>(fullscreenWidth),
                       static_cast<float>(fullscreenHeight)};
    const Rect board = drawImage(480, 320, "loginPrize_bg1", TextAnchor::MiddleCenter);
    const int slots =
        Activity::dailyActivity.is_object() ? static_cast<int>(Activity::dailyActivity.size()) : 0;
    for (int n = 0; n < slots; ++n) {
        const std::string key = "day" + std::to_string(n);
        std::string text;
        // A missing or non-text day leaves the text empty: its slot is still drawn, just without a
        // gift picture.
        if (Activity::dailyActivity.contains(key) && Activity::dailyActivity[key].is_string())
            text = Activity::dailyActivity[key].get<std::string>();
        // Slots fill columns of three from top to bottom: n = 4 has 4 / 3 = 1 and 4 % 3 = 1, so it
        // stands at x 488, y 264.
        const Rect r = drawItem(n, static_cast<float>((n / 3) * 398 + 90),
                                static_cast<float>((n % 3) * 144 + 120), text);
        // drawItem returns a rectangle with a width only for today's unclaimed box. The first one
        // is kept until claim sets the width back to 0.
        if (imgGiftBoard.width == 0 && r.width != 0) imgGiftBoard = r;
    }
    if (imgGiftBoard.width != 0) {
        // The layers add up: state 3 draws all four, and state -1 none until the first
        // timer_check. The order matters, because animation_giftbox sets imggift and the two
        // layers after it are placed against it.
        if (ani_state >= 0) animation_check();
        if (ani_state >= 1) animation_giftbox();
        if (ani_state >= 2) animation_shine();
        if (ani_state >= 3) animation_pop_gift();
    }
    const Texture2D x = loadImage("achievements_x", "achievement");
    // For a board opened without a gift. The test of ad_btn_flag keeps this button apart from the
    // one below, so a pass never draws both; while a gift is unclaimed neither shows.
    if (!daily_giftid && ad_btn_flag != 1 &&
        Button(board.x + board.width + 10, board.y - 10, x, TextAnchor::UpperRight))
        close();
    if (ad_btn_flag == 1) {
        if (Button(board.x + board.width + 10, board.y - 10, x, TextAnchor::UpperRight)) close();
        if (Button(0, 0, "btn_ad", TextAnchor::UpperLeft)) showRewardedVideoAd();
    }
    // Drawn last, so the extra gift covers the board and its buttons. animation_giftbox_2 goes
    // first because it sets the imggift that the row is centred on.
    if (rewardAd_giftid) {
        animation_giftbox_2();
        animation_pop_gift_2();
    }
}

Rect GiftView::drawItem(int i, float x, float y, const std::string& item) {
    const Rect s = drawImage(x, y, "loginPrize_bg2", TextAnchor::UpperLeft);
    drawFrameImage(x + 126, y + 16, loadImage("loginPrize_days"), i, 1, 7);
    const std::vector<Entry> entries = parseGift(item);
    const std::string id = entries.empty() ? std::string() : entries.front().id;
    if (const auto pic = pictureOf(id)) drawPicture(x + 24, y + 33, *pic, TextAnchor::UpperLeft);
    drawText({x + 127, y + 88}, {11, 1}, -4, ":1", loadImage("loginPrize_num"), 48,
             TextAlignment::Left);
    const Vector2 mark{x + 245, y + 76};
    // Whether today's slot is a box depends on the granted gift, not on the slot's own text, and
    // only the first entry counts: "R-a,C-3" plays the box. A letter outside kBoxLetters takes
    // this path too and is claimed with the same tap.
    if (i == Activity::daily_day && daily_giftid) {
        const std::vector<Entry> today = parseGift(*daily_giftid);
        const std::string todayId = today.empty() ? std::string() : today.front().id;
        if (todayId.size() == 3 && todayId.rfind("R-", 0) == 0 &&
            std::isalpha(static_cast<unsigned char>(todayId[2])) != 0) {
            box_id = std::string(
                1, static_cast<char>(std::tolower(static_cast<unsigned char>(todayId[2]))));
            return s;
        }
        if (Button(mark.x, mark.y, "loginPrize_btn1", TextAnchor::UpperLeft)) {
            playSound(kClick);
            claim();
        }
    } else if (i > Activity::daily_day) {
        drawImage(mark.x, mark.y, "loginPrize_btn2", TextAnchor::UpperLeft);
    } else {
        drawImage(mark.x, mark.y, "loginPrize_check", TextAnchor::UpperLeft);
    }
    // An empty rectangle tells drawView that this slot starts no box animation.
    return Rect{};
}

void GiftView::drawRow(const std::string& gift, float centreX, float y, bool plates) {
    const std::vector<Entry> entries = parseGift(gift);
    const std::vector<float> offsets = rowOffsets(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto pic = pictureOf(entries[i].id);
        // The offsets were worked out for all entries, so skipping one leaves a gap and the others
        // do not close up.
        if (!pic) continue;  // keeps its place
        const float x = centreX + kRowStep * offsets[i];
        const Rect r = drawImage(x, y, loadImage(*pic, folderOf(*pic)), TextAnchor::MiddleCenter);
        // An entry with a count of 1 is finished here: it gets neither a number nor, in a row with
        // plates, the plate and its label.
        if (entries[i].count == "1") continue;
        // The width terms come to half the picture's width, so the number starts kCountGap to the
        // right of the picture's centre, however wide the picture is.
        drawText({r.x + r.width + kCountGap - r.width / 2, y}, {11, 1}, -4, ":" + entries[i].count,
                 loadImage("loginPrize_num"), 48, TextAlignment::Left);
        if (plates) {
            const Rect plate =
                drawImage(x, y - 150, "loginPrize_subtitle", TextAnchor::MiddleCenter);
            // The plate is centred 150 above the row and the label has the same size 280 lower,
            // which puts the text 130 below the row's centre.
            Label(Rect{plate.x, plate.y + 280, plate.width, plate.height},
                  SYSTEM_MSG::msgType(_SYS_TEXT_DA_HINT_, 0), Color::white(), 26,
                  TextAnchor::MiddleCenter);
        }
    }
}

void GiftView::animation_check() {
    drawImage(imgGiftBoard.x + 301, imgGiftBoard.y + 102, loadImage("loginPrize_check"), 0,
              ani_scale, TextAnchor::MiddleCenter);
}

void GiftView::animation_giftbox() {
    fillRect(wholeScreen, color_mask);
    // ani_box is at least 1 here, because timer_giftbox raises it in the same call that sets state
    // 1; box "a" therefore starts with "loginPrize_gift_a_1".
    imggift = drawImage(480, 544, "loginPrize_gift_" + box_id + "_" + std::to_string(ani_box),
                        TextAnchor::LowerCenter);
}

void GiftView::animation_shine() {
    drawImage(imggift.x + imggift.width / 2, imggift.y + imggift.height / 2 + 40,
              "loginPrize_effect1_" + std::to_string(ani_shine + 1), TextAnchor::LowerCenter);
}

void GiftView::animation_pop_gift() {
    const float cx = imggift.x + imggift.width / 2;
    const float cy = imggift.y + imggift.height / 2;
    drawImage(cx, cy - 63, "loginPrize_effect2", TextAnchor::LowerCenter);
    if (daily_giftid) drawRow(*daily_giftid, cx, cy - 100, false);
    // Tested after the row is drawn, because claim empties daily_giftid, the very text drawRow
    // reads by reference.
    if (Button(wholeScreen)) {
        playSound(kClick);
        claim();
    }
}

void GiftView::animation_giftbox_2() {
    fillRect(wholeScreen, color_mask_2);
    imggift = drawImage(480, 370, "loginPrize_effect1_" + std::to_string(ani_shine + 1) + "a",
                        TextAnchor::MiddleCenter);
}

void GiftView::animation_pop_gift_2() {
    const float cx = imggift.x + imggift.width / 2;
    const float cy = imggift.y + imggift.height / 2;
    drawImage(cx, cy + 37, "loginPrize_effect2", TextAnchor::LowerCenter);
    drawRow(*rewardAd_giftid, cx, cy, true);
    if (Button(wholeScreen)) close();
}

// ---- adverts --------------------------------------------------------------------------------

bool GiftView::adsOnline() const {
    engine::AdService* ads = adverts();
    auto* reach = runtime().services().find<engine::Reachability>();
    // True only with an advert service present, so the show methods test this first and may then
    // use their own pointer without a null check.
    return ads != nullptr && ads->available() && reach != nullptr && reach->isNetworkReachable();
}

void GiftView::initAds() {
    engine::AdService* ads = adverts();
    if (ads == nullptr || !ads->available()) return;
    // The listener goes in before the two loads, so that their Loaded reports reach the board and
    // set its flags.
    RegisterEventHandlers();
    LoadRewardedVideoAd();
    RequestInterstitial();
}

void GiftView::RegisterEventHandlers() {
    engine::AdService* ads = adverts();
    if (ads == nullptr || listening_) return;
    listening_ = true;
    ads->setListener([this](const engine::AdEvent& e) { onAdEvent(e); });
}

void GiftView::releaseEventHandlers() {
    if (!listening_) return;
    listening_ = false;
    engine::AdService* ads = adverts();
    if (ads == nullptr) return;
    // The root controller gets the listener back if it exists; otherwise the listener is cleared,
    // so that no callback keeps pointing at this board.
    if (RootViewController* root = RootViewController::shareDelegate)
        ads->setListener([root](const engine::AdEvent& e) { root->onAdEvent(e); });
    else
        ads->setListener(nullptr);
}

void GiftView::LoadRewardedVideoAd() {
    engine::AdService* ads = adverts();
    if (ads == nullptr) return;
    if (rewardedAd) ads->destroy(engine::AdFormat::RewardedVideo);
    // Cleared before the load and set again only by a Loaded report, so a failed load leaves the
    // video marked as not ready and the advert button without effect.
    rewardedAd = false;
    NSLog("Loading the rewarded ad.");
    ads->load(engine::AdFormat::RewardedVideo, rewardedUnitId);
}

void GiftView::RequestInterstitial() {
    engine::AdService* ads = adverts();
    if (ads == nullptr) return;
    if (interstitial) ads->destroy(engine::AdFormat::FullScreen);
    interstitial = false;
    NSLog("Loading the interstitial ad.");
    ads->load(engine::AdFormat::FullScreen, interstitialUnitId);
}

void GiftView::showRewardedVideoAd() {
    engine::AdService* ads = adverts();
    if (!adsOnline() || !rewardedAd || !ads->isLoaded(engine::AdFormat::RewardedVideo)) return;
    // Set before show, so that reports sent during the call already count as the board's own; a
    // refused show takes it back.
    ownVideoUp_ = true;
    if (!ads->show(engine::AdFormat::RewardedVideo)) ownVideoUp_ = false;
}

void GiftView::showInterstitialAd() {
    engine::AdService* ads = adverts();
    if (!adsOnline() || !interstitial || !ads->isLoaded(engine::AdFormat::FullScreen)) return;
    ownFullUp_ = ads->show(engine::AdFormat::FullScreen);
}

void GiftView::onAdEvent(const engine::AdEvent& e) {
    using K = engine::AdEventKind;
    RootViewController* root = RootViewController::shareDelegate;
    const bool video = e.format == engine::AdFormat::RewardedVideo;
    const bool full = e.format == engine::AdFormat::FullScreen;
    // Loading reports fill the slot of the root controller too; showing reports of an
    // advert the board did not show are the root controller's alone.
    if ((video || full) && (e.kind == K::Loaded || e.kind == K::FailedToLoad)) {
        const std::string what = video ? "Rewarded ad" : "Interstitial ad";
        if (e.kind == K::Loaded) {
            NSLog(what + " loaded with response : " + e.message);
            (video ? rewardedAd : interstitial) = true;
        } else {
            NSLog(what + " failed to load an ad with error : " + e.message);
        }
        if (root != nullptr) root->onAdEvent(e);
        return;
    }
    if (video && ownVideoUp_) {
        switch (e.kind) {
            case K::Paid:
                NSLog("Rewarded ad paid " + std::to_string(e.amount) + " " + e.currency + ".");
                return;
            case K::Impression:
                NSLog("Rewarded ad recorded an impression.");
                return;
            case K::Clicked:
                NSLog("Rewarded ad was clicked.");
                return;
            case K::Opened:
                NSLog("Rewarded ad full screen content opened.");
                // Each showing starts unrewarded, so a reward noted for an earlier video cannot
                // count for this one.
                getRewardDone = false;
                return;
            case K::Reward:
                NSLog("Rewarded ad granted a reward: " + std::to_string(e.amount) + " " +
                      e.currency);
                // Only noted here; the online layer is asked once the video has closed. A video
                // closed without this report brings no gift.
                getRewardDone = true;
                return;
            case K::Closed: {
                NSLog("Rewarded ad full screen content closed.");
                // Copied before the flag is cleared, because the decision below comes after the
                // state is reset and the next video is requested.
                const bool earned = getRewardDone;
                ownVideoUp_ = false;
                getRewardDone = false;
                LoadRewardedVideoAd();
                if (earned)
                    if (Globals* g = Globals::delegates()) g->check_Daily_Gift_RewardAd();
                return;
            }
            case K::FailedToShow:
                NSLog("Rewarded ad failed to open full screen content with error : " + e.message);
                ownVideoUp_ = false;
                // A full-screen advert takes the place of the failed video when one is loaded. It
                // earns nothing: its closing only requests the next one.
                showInterstitialAd();
                LoadRewardedVideoAd();
                return;
            default:
                return;
        }
    }
    if (full && ownFullUp_) {
        // Both endings free the slot and load a replacement. Other reports of the board's own
        // full-screen advert stop here and do not reach the root controller.
        if (e.kind == K::Closed || e.kind == K::FailedToShow) {
            ownFullUp_ = false;
            RequestInterstitial();
        }
        return;
    }
    // What is left are reports of other formats and of showings the board did not start; without a
    // root controller they are dropped.
    if (root != nullptr) root->onAdEvent(e);
}

}  // namespace game
