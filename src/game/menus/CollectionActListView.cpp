/*
 * Reads the collection event into a claim threshold and a set of redeemed gifts, and draws them as
 * a gauge, a claim button and stamps. expireView does the reading and starts scaleIn, which brings
 * in the stamps over several frames while drawView draws whatever state the arrays hold. imgGot
 * says a gift is redeemed, showedGot that its stamp has begun to appear, and showGotAnimate how
 * large that stamp is now. Closing the board destroys it, so this state lasts for one opening; the
 * exchange box returns to it through create.
 */
#include "game/menus/CollectionActListView.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "engine/core/Runtime.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/RootViewController.h"

namespace game {

CollectionActListView* CollectionActListView::_staticView = nullptr;
CollectionExchangeView* CollectionExchangeView::_staticView = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.CollectionActListView", [] {
        CollectionActListView::_staticView = nullptr;
        CollectionExchangeView::_staticView = nullptr;
    });
    return true;
}();

// Seconds: the pause before each stamp, the time between two sizes and the length of the scaling.
// One step advances the progress by 0.033 / 0.15, about 0.22, so the fifth step passes 1 and ends
// it.
constexpr double kStampDelay = 0.3;
constexpr double kStampStep = 1.0 / 30.0;
constexpr double kStampTime = 0.15;

// A whole number of a gift's field (a number, or a text of a signed decimal number), or
// nothing for anything else.
std::optional<long long> number(const nlohmann::json& gift, const char* key) {
    // The key is tested first because reading a missing key from a const JSON object is not
    // allowed.
    if (!gift.is_object() || !gift.contains(key)) return std::nullopt;
    const nlohmann::json& v = gift[key];
    // Tested before the signed case, since the library counts unsigned numbers as integers too.
    // Values above the signed range are cut to its maximum instead of turning negative.
    if (v.is_number_unsigned())
        return static_cast<long long>(std::min<std::uint64_t>(v.get<std::uint64_t>(), LLONG_MAX));
    if (v.is_number_integer()) return v.get<long long>();
    if (!v.is_string()) return std::nullopt;
    const std::string& t = v.get_ref<const std::string&>();
    long long n = 0;
    const char* end = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data(), end, n);
    // Text has to be used up completely: "12" gives 12, while "12.5", "12 " and a number too large
    // for the type give nothing.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}
}  // namespace

ENGINE_OPS(CollectionActListView) {
    ops.addFn("create",
              [](CollectionActListView&, const std::string&) { CollectionActListView::create(); });
    ops.add("expireView", &CollectionActListView::expireView);
}

ENGINE_OPS(CollectionExchangeView) {
    // Called by name, "create" already runs on an instance, so it only has to show the gift; the
    // text is the gift id for both names.
    ops.add("create", &CollectionExchangeView::expireView);
    ops.add("expireView", &CollectionExchangeView::expireView);
}

// ---- The board -------------------------------------------------------------------------------

void CollectionActListView::create() {
    (void)kReset;
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<CollectionActListView>();
    }
    if (_staticView != nullptr) _staticView->expireView();
}

void CollectionActListView::onAwake() {
    _staticView = this;
    image_folder = "activity_collection";
    // A new board starts with no stamp shown, so on each opening the stamps of all redeemed gifts
    // come in again.
    imgGot = {};
    showedGot = {};
    showGotAnimate = {3, 3, 3};
}

float CollectionActListView::gaugeRatio(int collected) {
    // A count of 250 gives 0.5; 600 is held at 1 and a negative count at 0, so the gauge never
    // leaves its picture.
    return static_cast<float>(std::clamp(collected, 0, kFullGauge)) /
           static_cast<float>(kFullGauge);
}

void CollectionActListView::expireView() {
    // The requirement is worked out afresh on every opening and refresh: the smallest
    // positive need of the gifts not redeemed, 0 (no button) when there is none. A need of
    // 0 or below never counts, so a bad need cannot turn the claim on.
    minimum_require = 0;
    if (const std::optional<std::string> id = Activity::collect_event_id()) {
        const nlohmann::json* event = Activity::findEvent(*id);
        for (std::size_t i = 0; i < kGifts.size(); ++i) {
            const nlohmann::json* gift =
                event != nullptr && event->is_object() && event->contains(kGifts[i])
                    ? &(*event)[kGifts[i]]
                    : nullptr;
            if (gift == nullptr) continue;
            if (number(*gift, "isRedeem").value_or(0) == 1) {
                // Set and never cleared while the board lives: a refresh can add redeemed gifts
                // but not take a stamp away. A redeemed gift's need is skipped, so it no longer
                // affects the threshold.
                imgGot[i] = true;
                continue;
            }
            const long long need = number(*gift, "ItemNum").value_or(0);
            if (need <= 0) continue;
            // Cut to the int range before the cast, so a huge need stays out of reach instead of
            // wrapping to a small or negative one.
            const int n = static_cast<int>(std::min<long long>(need, INT_MAX));
            // 0 means no need found yet, so the first one replaces it and later ones can only
            // lower it. With needs of 100 (redeemed), 300 and 200 the result is 200.
            minimum_require = minimum_require == 0 ? n : std::min(minimum_require, n);
        }
    }
    // Without this flag the claim button is withheld by clearing the threshold and the player is
    // asked to sign in; the board still opens with its count and stamps.
    if (!LoginData::SIDUpDownloadable) {
        minimum_require = 0;
        showDialog(REQUEST_API::getString("please_loginfb"));
    }
    if (std::ranges::any_of(imgGot, [](bool b) { return b; })) {
        // A refresh while stamps are still coming: the running sequence ends, the stamp it
        // was scaling rests at its size, and the new one takes up every stamp still due.
        if (stampsRunning_) {
            stopSteps(stamps_);
            // Only stamps that had begun are set to full size. The others keep showedGot false,
            // which is how the new sequence finds them.
            for (std::size_t i = 0; i < 3; ++i)
                if (showedGot[i]) showGotAnimate[i] = 1;
        }
        engine::Task<> steps = scaleIn();
        stamps_ = startSteps(std::move(steps));
    }
    if (RootViewController::shareDelegate != nullptr) RootViewController::shareDelegate->adsHide();
    setEnabled(true);
}

engine::Task<> CollectionActListView::scaleIn() {
    stampsRunning_ = true;
    engine::NextFrame frame = engine::nextFrame();
    // Waiting a frame lets expireView finish and enable the board before the first stamp is timed.
    co_await frame;
    for (std::size_t i = 0; i < 3; ++i) {
        // Skips gifts not redeemed and stamps already begun, so a refresh with nothing new runs
        // through without a delay.
        if (!imgGot[i] || showedGot[i]) continue;
        engine::WaitSeconds delay = engine::waitSeconds(kStampDelay);
        co_await delay;
        // From here drawView draws the stamp, starting at three times its size. The flag is set
        // before the scaling so that a refresh in the middle does not start this stamp again.
        showedGot[i] = true;
        showGotAnimate[i] = 3;
        double progress = 0;
        for (;;) {
            engine::WaitSeconds step = engine::waitSeconds(kStampStep);
            co_await step;
            progress += kStampStep / kStampTime;
            if (progress >= 1) break;
            // A quarter sine wave from 3 down to 1, fast at first and slower near the end: about
            // 2.32, 1.71, 1.27 and 1.03 for the four steps before the last.
            showGotAnimate[i] =
                static_cast<float>(3 + 2 * std::sin(-progress * std::numbers::pi / 2));
        }
        // The loop leaves before drawing progress 1, so the exact final size is set here.
        showGotAnimate[i] = 1;
    }
    stampsRunning_ = false;
}

void CollectionActListView::drawView() {
    const Rect board = drawImage(480, 320, "event_newyear_1", TextAnchor::MiddleCenter);
    const float ratio = gaugeRatio(Activity::collected);
    if (ratio > 0) {
        const Texture2D gauge = loadImage("event_newyear_1b");
        if (gauge) {
            const Rect whole = getRect(0, 0, gauge, TextAnchor::UpperLeft);
            // The bottom edge stays at 268 plus the full height. For a picture 100 high and a
            // ratio of 0.25, a strip 25 high is drawn 75 below the picture's top.
            const float h = whole.height * ratio;
            // The lower part of the picture (v counts up from its bottom), growing upward.
            drawRectImage(board.x + 68, board.y + 268 + whole.height - h, gauge,
                          Rect{0, 0, 1, ratio}, Vector2{whole.width, h}, 0, 1,
                          TextAnchor::UpperLeft);
        }
    }
    drawImage(board.x + 24, board.y + 194, "event_newyear_1a");
    Label(Rect{board.x + 130, board.y + 370, 90, 40}, std::to_string(Activity::collected),
          Color::white(), 26, TextAnchor::MiddleCenter);
    // Depends on imgGot, so this picture shows at once while the stamp of the same gift still
    // waits its turn.
    if (imgGot[0]) drawImage(board.x + 318, board.y + 260, "event_newyear_1c");
    constexpr std::array<Vector2, 3> kStamps = {Vector2{434, 270}, Vector2{730, 264},
                                                Vector2{730, 416}};
    for (std::size_t i = 0; i < 3; ++i)
        if (showedGot[i])
            drawImage(board.x + kStamps[i].x, board.y + kStamps[i].y, "event_newyear_got", 0,
                      showGotAnimate[i], TextAnchor::MiddleCenter);
    // With a threshold of 0 the button is not drawn at all; otherwise it is drawn on every pass,
    // and the last argument tells whether the count has reached the threshold.
    if (minimum_require != 0 && Button(board.x + 64, board.y + 524, "event_btn_get",
                                       Activity::collected >= minimum_require)) {
        if (RootViewController::shareDelegate != nullptr)
            RootViewController::shareDelegate->playSound("Effect 00002");
        Globals::updateCollectionReward();
    }
    if (Button(board.x + board.width + 20, board.y - 10, "event_newyear_x",
               TextAnchor::UpperRight)) {
        playSound("Effect 00002");
        exitView();
    }
}

void CollectionActListView::endSteps() {
    // Stops the stamp sequence and the timed calls before the view goes away. Both OnDisable and
    // OnDestroy call this, so it has to stand being run twice.
    stopAllSteps();
    cancelPending();
    stampsRunning_ = false;
}

void CollectionActListView::OnDisable() {
    endSteps();
    if (RootViewController::shareDelegate != nullptr)
        RootViewController::shareDelegate->adsWithSmart("tc");
    // Disabling the board ends its life, and the next create adds a new one. The ads hidden by
    // expireView are asked for again first.
    destroy();
}

void CollectionActListView::OnDestroy() {
    endSteps();
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

// ---- The exchange ----------------------------------------------------------------------------

void CollectionExchangeView::create(const std::string& giftid) {
    (void)kReset;
    if (_staticView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<CollectionExchangeView>();
    }
    if (_staticView != nullptr) _staticView->expireView(giftid);
}

void CollectionExchangeView::onAwake() {
    _staticView = this;
    image_folder = "activity_collection";
    backgroundSrc = "00";
}

std::string CollectionExchangeView::rewardPicture(const std::string& giftid) {
    if (giftid == "GIFT-15") return "event_newyear_2a";
    if (giftid == "GIFT-14") return "event_newyear_2b";
    if (giftid == "GIFT-13") return "event_newyear_2c";
    return {};
}

void CollectionExchangeView::expireView(const std::string& giftid) {
    reward_pic_name = rewardPicture(giftid);
    setEnabled(true);
}

void CollectionExchangeView::drawView() {
    const Rect board = drawImage(480, 320, "event_newyear_2", TextAnchor::MiddleCenter);
    // An id outside the table leaves the name empty; the box then shows without a picture and its
    // OK still works.
    if (!reward_pic_name.empty())
        drawImage(480, board.y + 80, reward_pic_name, TextAnchor::UpperCenter);
    if (Button(480, board.y + board.height, "event_btn_ok", TextAnchor::UpperCenter)) {
        playSound("Effect 00002");
        exitView();
        // create reads the event again, whether it adds a board or refreshes an open one, so the
        // gift just redeemed gets its stamp.
        CollectionActListView::create();
    }
}

void CollectionExchangeView::OnDestroy() {
    if (_staticView == this) _staticView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
