/*
 * Shows the downloaded gift list as scrolling rows and sends a claim when a row's button is
 * pressed. The list itself lives in Activity and is shared with the online code, so it may shrink
 * or vanish during a draw; the code re-reads it for each row and copies an entry before claiming
 * it. Opening asks for a fresh list, and until one is there drawView shows a count of 0 and
 * whatever message is set. updateMessage is the way back in for the online side, and it works from
 * the same state as the list.
 */
#include "game/menus/GiftListView.h"

#include <optional>

#include "engine/core/Runtime.h"
#include "engine/net/Reachability.h"
#include "game/data/Enums.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/CollectionBookView.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/ViewBase.h"

namespace game {

// Stays set between openings, as long as the component lives; updateMessage uses it to find the
// view.
GiftListView* GiftListView::_GiftListView = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.GiftListView",
                                         [] { GiftListView::_GiftListView = nullptr; });
    return true;
}();

std::string field(const nlohmann::json& entry, const char* key) {
    // The order matters: the key may be read only once the entry is known to be an object that
    // contains it, and converting a value that is not a string would throw. Anything unfit becomes
    // an empty text.
    if (!entry.is_object() || !entry.contains(key) || !entry[key].is_string()) return {};
    return entry[key].get<std::string>();
}
}  // namespace

// Makes these callable by name. create and updateMessage are static, so small lambdas drop the
// instance and the argument they are handed.
ENGINE_OPS(GiftListView) {
    ops.addFn("create", [](GiftListView&, const std::string&) { GiftListView::create(); });
    ops.add("expireView", &GiftListView::expireView);
    ops.addFn("updateMessage",
              [](GiftListView&, const std::string&) { GiftListView::updateMessage(); });
}

void plainLabel(BasicView& view, const Rect& rect, const std::string& text, Color color,
                float fontSize) {
    // Lets callers pass an empty message without a test of their own.
    if (text.empty()) return;
    // Works on a copy, so the changes below do not reach the view's other labels.
    engine::GuiStyle style = view.LabelStyle();
    style.textColor = color;
    style.alignment = TextAnchor::MiddleCenter;
    style.fontSize = static_cast<int>(fontSize);
    style.richText = false;  // the server's texts are shown as they are
    view.gui().label(rect, text, style);
}

void GiftListView::create() {
    (void)kReset;
    if (_GiftListView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<GiftListView>();
    }
    if (_GiftListView != nullptr) _GiftListView->expireView();
}

void GiftListView::onAwake() {
    _GiftListView = this;
    image_folder = "activity";
}

void GiftListView::expireView() {
    // Zero means "not measured yet": drawView works out the height again from the list once it is
    // there.
    contentsize.y = 0;
    // Cleared before the list is requested, because that request may lead to updateMessage;
    // clearing afterwards could wipe the new text.
    message.clear();
    Globals::updateList_Gift();
    imgatlas = ViewBase::findAtlas(runtime(), kFigureAtlas, std::nullopt, std::nullopt);
    setEnabled(true);
}

// The sign-in is tested first, since without it the state of the list says nothing. A finished
// download with a null or empty list means no gift; an unfinished one gives the same text as a
// claim made offline.
std::string GiftListView::messageText() {
    if (!LoginData::SIDUpDownloadable) return REQUEST_API::getString("please_loginfb");
    if (Activity::giftDownloaded) {
        if (Activity::giftList && !Activity::giftList->empty()) return {};
        return REQUEST_API::getString("no_gift");
    }
    return SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1);
}

void GiftListView::updateMessage() {
    if (_GiftListView == nullptr) return;
    _GiftListView->message = messageText();
}

bool GiftListView::online() const {
    // A missing reachability service counts as being offline.
    auto* reach = runtime().services().find<engine::Reachability>();
    return reach != nullptr && reach->isNetworkReachable();
}

void GiftListView::drawView() {
    const Rect board = drawImage(480, 320, "gift_bg", TextAnchor::MiddleCenter);
    if (Button(board.x + board.width + 10, board.y - 10, loadImage("achievements_x", "achievement"),
               TextAnchor::UpperRight)) {
        playSound("Effect 00003");
        exitView();
    }
    plainLabel(*this, Rect{board.x, board.y + board.height / 2, board.width, board.height / 2},
               message, Color{0.5f, 0.5f, 0.5f, 1}, 25);
    // The figure goes with the message, so it disappears as soon as there are gifts to show.
    if (!message.empty())
        drawAtlasPicture(imgatlas, kFigure, board.x + board.width / 2, board.y + board.height / 2,
                         TextAnchor::MiddleCenter, 1, Color::white());

    const Rect count{board.x + countframe.x, board.y + countframe.y, countframe.width,
                     countframe.height};
    // Leaves before the scroll view begins, so no begin is left without its end. Resetting the
    // height makes the next list get measured.
    if (!Activity::giftDownloaded || !Activity::giftList) {
        Label(count, "0", Color::white(), 26, TextAnchor::MiddleCenter);
        contentsize.y = 0;
        return;
    }
    const std::vector<nlohmann::json>& gifts = *Activity::giftList;
    // 120 for each gift, so five gifts make the content 600 high.
    if (contentsize.y == 0) contentsize.y = kRowHeight * static_cast<float>(gifts.size());
    Label(count, std::to_string(gifts.size()), Color::white(), 26, TextAnchor::MiddleCenter);

    BeginScrollView(Rect{board.x + scrollframe.x, board.y + scrollframe.y, scrollframe.width,
                         scrollframe.height},
                    contentsize, Vector2{1, 1});
    // A claim may change the list under the loop: each row reads the list as it is now.
    for (std::size_t row = 0; row < Activity::giftList->size(); ++row) {
        const nlohmann::json& g = (*Activity::giftList)[row];
        // Both texts are built before drawItem runs, so the reference g is no longer needed if a
        // claim changes the list.
        drawItem(static_cast<int>(row), static_cast<int>(row),
                 field(g, "Name") + "\n" + field(g, "Msg"));
        // A claim can drop the whole list, and the loop condition would then read through null.
        // Breaking out, not returning, still reaches EndScrollView.
        if (!Activity::giftList) break;
    }
    EndScrollView();
}

void GiftListView::drawItem(int row, int tag, const std::string& text) {
    // Measured inside the scrolled content: row 2 starts at 240.
    const float top = kRowHeight * static_cast<float>(row);
    drawImage(0, top, "m_bg2");
    drawImage(70, top + 58, loadImage("player10_1", "charface"), 0, 0.5f, TextAnchor::MiddleCenter);
    plainLabel(*this, Rect{labelframe.x, top + labelframe.y, labelframe.width, labelframe.height},
               text, Color::black(), 26);
    if (!Activity::giftList || tag < 0 ||
        static_cast<std::size_t>(tag) >= Activity::giftList->size())
        return;
    // A copy, not a reference: the claim below may trim the list while the entry is still in use.
    const nlohmann::json entry = (*Activity::giftList)[static_cast<std::size_t>(tag)];
    // A gift already claimed shows the tick and returns, so it offers no button to claim it again.
    if (field(entry, "Get") == "YES") {
        drawImage(450, top + 28, loadImage("loginPrize_check", "daily"));
        return;
    }
    if (Button(450, top + 28, "btnok_p")) {
        playSound("Effect 00003");
        // Tested at the moment of the press; when offline nothing is sent and the row keeps its
        // button.
        if (online())
            Globals::requestGetGift(entry);
        else
            showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1));
    }
}

void GiftListView::OnDestroy() {
    if (_GiftListView == this) _GiftListView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
