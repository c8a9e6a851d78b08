/*
 * Shows notices, lottery activities and downloaded activities as one scrolling list, and opens a
 * row's page or gift check when its button is tapped. The entries live in Activity's shared lists,
 * and the view reads them anew at each draw; it keeps just the message and the measured content
 * height. expireView and updateMessage set that height to zero, which makes the next drawView
 * measure it again. Row taps pass through drawRow, which decides whether the action may go ahead.
 */
#include "game/menus/ActivityListView.h"

#include <optional>

#include "engine/core/Runtime.h"
#include "engine/net/Reachability.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/CollectionBookView.h"
#include "game/menus/GiftListView.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/PlayWebView.h"
#include "game/shell/ViewBase.h"

namespace game {

ActivityListView* ActivityListView::_ActivityListView = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.ActivityListView",
                                         [] { ActivityListView::_ActivityListView = nullptr; });
    return true;
}();

// An entry that is no object, or whose value is missing or not a string, gives an empty text, so a
// malformed entry still draws as a row instead of throwing.
std::string field(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object() || !entry.contains(key) || !entry[key].is_string()) return {};
    return entry[key].get<std::string>();
}

int listSize(const std::optional<std::vector<nlohmann::json>>& list) {
    return list ? static_cast<int>(list->size()) : 0;
}

std::string noNetworkText() {
    return SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1);
}
}  // namespace

// create and updateMessage are static, so they are wrapped in functions that ignore the instance
// and the argument.
ENGINE_OPS(ActivityListView) {
    ops.addFn("create", [](ActivityListView&, const std::string&) { ActivityListView::create(); });
    ops.add("expireView", &ActivityListView::expireView);
    ops.addFn("updateMessage",
              [](ActivityListView&, const std::string&) { ActivityListView::updateMessage(); });
}

void ActivityListView::create() {
    (void)kReset;
    if (_ActivityListView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<ActivityListView>();
    }
    if (_ActivityListView != nullptr) _ActivityListView->expireView();
}

void ActivityListView::onAwake() {
    _ActivityListView = this;
    image_folder = "activity";
}

void ActivityListView::expireView() {
    // Zero stands for "not measured yet" and is replaced in drawView.
    contentsize.y = 0;
    message.clear();
    // Called after the message is cleared, so that a message set during this call is not wiped.
    Globals::updateList_Act();
    imgatlas =
        ViewBase::findAtlas(runtime(), GiftListView::kFigureAtlas, std::nullopt, std::nullopt);
    setEnabled(true);
}

// The first case that applies decides: notices need no message, then comes the login request, then
// the downloaded list, which gives no message or "no_mail". Not having downloaded the activities
// is reported as a network problem.
std::string ActivityListView::messageText() {
    if (!Activity::noticeList.empty()) return {};
    if (!LoginData::SIDUpDownloadable) return REQUEST_API::getString("please_loginfb");
    if (Activity::actDownloaded) {
        if (Activity::activityList && !Activity::activityList->empty()) return {};
        return REQUEST_API::getString("no_mail");
    }
    return noNetworkText();
}

// Can be called with no view present, and then does nothing. The height is reset too, because the
// number of rows may have changed along with the message.
void ActivityListView::updateMessage() {
    if (_ActivityListView == nullptr) return;
    _ActivityListView->message = messageText();
    _ActivityListView->contentsize.y = 0;
}

// Must count exactly the rows that drawView draws. Two notices, one lottery and three activities
// make 6 rows, or 3 while the activities are not downloaded.
int ActivityListView::rowCount() {
    int n = static_cast<int>(Activity::noticeList.size()) + listSize(Activity::lotteryActivityList);
    if (Activity::actDownloaded) n += listSize(Activity::activityList);
    return n;
}

// A missing reachability service counts as offline.
bool ActivityListView::online() const {
    auto* reach = runtime().services().find<engine::Reachability>();
    return reach != nullptr && reach->isNetworkReachable();
}

void ActivityListView::drawView() {
    // While a page shows, the first tap outside it closes it and reaches nothing else.
    PlayWebView* web = PlayWebView::GetWebView();
    // Taken once at the start of the draw and not updated after closeWebView. The buttons below
    // therefore stay inactive for the rest of this draw, and the closing tap can't also press a
    // row.
    webShown_ = web != nullptr && web->overlay() != nullptr && web->overlay()->visible();
    if (webShown_ && Button(Rect{0, 0, static_cast<float>(fullscreenWidth),
                                 static_cast<float>(fullscreenHeight)}))
        PlayWebView::closeWebView();

    const Rect board = drawImage(480, 320, "mail_bg", TextAnchor::MiddleCenter);
    const Texture2D close = loadImage("achievements_x", "achievement");
    if (webShown_) {
        drawImage(board.x + board.width + 10, board.y - 10, close, TextAnchor::UpperRight);
    } else if (Button(board.x + board.width + 10, board.y - 10, close, TextAnchor::UpperRight)) {
        playSound("Effect 00003");
        exitView();
    }
    plainLabel(*this, Rect{board.x, board.y + board.height / 2, board.width, board.height / 2},
               message, Color{0.5f, 0.5f, 0.5f, 1}, 25);
    // The figure accompanies the message, so it is absent when the list needs no explanation.
    if (!message.empty())
        drawAtlasPicture(imgatlas, GiftListView::kFigure, board.x + board.width / 2,
                         board.y + board.height / 2, TextAnchor::MiddleCenter, 1, Color::white());

    const int count = rowCount();
    // The height is kept between draws, so code that changes the number of rows has to set it back
    // to zero. With no rows it stays zero and is worked out again each time.
    if (contentsize.y == 0) contentsize.y = kRowHeight * static_cast<float>(count);
    Label(Rect{board.x + countframe.x, board.y + countframe.y, countframe.width, countframe.height},
          std::to_string(count), Color::white(), 26, TextAnchor::MiddleCenter);
    // Leaving before BeginScrollView keeps the begin and end calls paired.
    if (count == 0) return;

    BeginScrollView(Rect{board.x + scrollframe.x, board.y + scrollframe.y, scrollframe.width,
                         scrollframe.height},
                    contentsize, Vector2{1, 1});
    // The lists are copied: a row's button may replace them under the loop.
    int row = 0;
    const std::vector<Notice> notices = Activity::noticeList;
    // row runs on through the three loops, so each list continues below the one before.
    for (const Notice& n : notices) drawNoticeItem(row++, n.Name, false, n.Site);
    const std::vector<nlohmann::json> lotteries =
        Activity::lotteryActivityList.value_or(std::vector<nlohmann::json>{});
    for (const nlohmann::json& l : lotteries)
        drawNoticeItem(row++, field(l, "Name"), false, field(l, "Site"));
    if (Activity::actDownloaded) {
        const std::vector<nlohmann::json> acts =
            Activity::activityList.value_or(std::vector<nlohmann::json>{});
        for (const nlohmann::json& a : acts) {
            const std::string aid = field(a, "ActivityID");
            drawItem(row++, field(a, "Name"), aid, Activity::isRead(aid), field(a, "Site"));
        }
    }
    EndScrollView();
}

// Returns true only when the button was tapped, no page is showing and the network is reachable.
// The callers act on that result alone, so an activity tapped while offline is not marked read.
bool ActivityListView::drawRow(int row, const std::string& text, bool read) {
    const float top = kRowHeight * static_cast<float>(row);
    drawImage(0, top, read ? "m_bg1" : "m_bg2");
    drawImage(20, top + 8, read ? "mail_btn_2" : "mail_btn_1");
    plainLabel(*this, Rect{labelframe.x, top + labelframe.y, labelframe.width, labelframe.height},
               text, Color::black(), currentFontSize);
    // With a page open the button is drawn as a plain picture, which looks the same but takes no
    // tap.
    if (webShown_) {
        drawImage(450, top + 28, "btnok_m");
        return false;
    }
    if (!Button(450, top + 28, "btnok_m")) return false;
    playSound("Effect 00003");
    if (!online()) {
        showDialog(noNetworkText());
        return false;
    }
    return true;
}

void ActivityListView::drawNoticeItem(int row, const std::string& text, bool read,
                                      const std::string& url) {
    if (drawRow(row, text, read)) PlayWebView::ActivateWebView(url);
}

// The activity is marked read on the tap, before its page opens. One without an address opens no
// page and starts the daily gift check instead, provided a Globals instance exists.
void ActivityListView::drawItem(int row, const std::string& text, const std::string& aid, bool read,
                                const std::string& url) {
    if (!drawRow(row, text, read)) return;
    Activity::doRead(aid);
    if (url.empty()) {
        if (Globals* g = Globals::delegates()) g->check_Daily_Gift(std::string("press"));
        return;
    }
    PlayWebView::ActivateWebVie_0(url, kActivityMargin, kActivityMargin, kActivityMargin,
                                  kActivityMargin);
}

void ActivityListView::OnDestroy() {
    // Leaves the pointer alone when it already belongs to another instance.
    if (_ActivityListView == this) _ActivityListView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
