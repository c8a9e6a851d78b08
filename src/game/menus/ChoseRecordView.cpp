/*
 * Runs the account dialog: expireView picks the page, drawView draws that page on each pass, and a
 * pressed button calls one decision method. The decision methods do no account work themselves;
 * they pass a fixed name or value to the Globals component and, except for answerShortcut, close
 * the dialog whether or not that component exists. Opening by name goes through expireViewNamed,
 * which checks the text before it reaches the same expireView.
 */
#include "game/menus/ChoseRecordView.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/Reachability.h"
#include "game/data/Enums.h"
#include "game/data/GameStores.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemObserver.h"

namespace game {

ChoseRecordView* ChoseRecordView::_ChoseRecordView = nullptr;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.ChoseRecordView",
                                         [] { ChoseRecordView::_ChoseRecordView = nullptr; });
    return true;
}();

constexpr const char* kClick = "Effect 00002";

// One record field as text; a missing one is empty.
std::string field(const Globals::Record& r, const char* key) {
    // Looked up with find, so drawing a record never adds keys to it. The empty text for a missing
    // field makes plainLabel draw nothing.
    const auto it = r.find(key);
    return it != r.end() ? it->second : std::string();
}
}  // namespace

ENGINE_OPS(ChoseRecordView) {
    ops.add("expireView", &ChoseRecordView::expireViewNamed);
}

void ChoseRecordView::create(int newState) {
    (void)kReset;
    if (_ChoseRecordView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<ChoseRecordView>();
    }
    if (_ChoseRecordView != nullptr) _ChoseRecordView->expireView(newState);
}

void ChoseRecordView::onAwake() {
    _ChoseRecordView = this;
    image_folder = "menu";
    defaultTransition = Transition::Zoom;
}

void ChoseRecordView::expireViewNamed(const std::string& text) {
    int s = -1;
    // The whole text has to be one decimal number from 0 to 3. "2" opens the sign-in-way page,
    // while "", "2x" and "4" are logged and leave the dialog as it was, open or closed.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
    if (ec != std::errc() || end != text.data() + text.size() || s < SELECTION_RECORD ||
        s > SELECTION_QUICK_LINK) {
        engine::logWarning("record-choice dialog: no page \"" + text + "\"");
        return;
    }
    expireView(s);
}

void ChoseRecordView::expireView(int newState) {
    // The number is taken without a range check here, so callers of create and expireView must
    // pass one of the four states; drawView has no case for another value and would draw nothing.
    state = static_cast<CHOSERECORD_STATE>(newState);
    // The question is fetched once per opening and kept, so drawAskQuickLink need not ask for it
    // on every pass.
    if (state == SELECTION_QUICK_LINK) message = REQUEST_API::getString("add_short_cut");
    // While this page waits for an answer no login check counts as running; choosing a new record
    // marks it as running again.
    if (state == SELECTION_NEW_OR_LOGOUT) LoginData::loginChecking = false;
    setEnabled(true);
}

bool ChoseRecordView::online() const {
    auto* reach = runtime().services().find<engine::Reachability>();
    // A missing reachability service counts as no network.
    return reach != nullptr && reach->isNetworkReachable();
}

// ---- The decisions ---------------------------------------------------------------------------

void ChoseRecordView::signInWith(bool provider) {
    // "Google" is passed only when the provider was chosen and the network is up. Offline, the
    // provider button therefore does the same as the no-account button: both pass "DD".
    if (Globals* g = Globals::delegates())
        g->socialType(provider && online() ? "Google" : "DD");
    else
        engine::logWarning("record-choice dialog: no online component");
    exitView();
}

void ChoseRecordView::logoutToGuest() {
    // The same value as the no-account choice of signInWith, but with no look at the network,
    // since the provider is not involved.
    if (Globals* g = Globals::delegates()) g->socialType("DD");
    exitView();
}

void ChoseRecordView::newRecord() {
    // startLoginStepsByName marks the login check as running before the steps start.
    if (Globals* g = Globals::delegates())
        g->startLoginStepsByName("choseNewRecord");
    else
        engine::logWarning("record-choice dialog: no online component");
    exitView();
}

void ChoseRecordView::keepRecord(bool server) {
    if (Globals* g = Globals::delegates())
        g->startLoginStepsByName(server ? "choseServer" : "choseClient");
    exitView();
}

void ChoseRecordView::answerShortcut(bool yes) {
    // Stored for a yes and a no alike, and before awakeGlobal, so whatever that call starts
    // already finds the question answered.
    if (engine::PrefStore* plain = GameStores::plain()) plain->setInt("askShortCut", 1);
    // With a Globals component the dialog is not closed here and control passes to awakeGlobal;
    // only without one does it close itself, at once and with no transition.
    if (Globals::delegates() != nullptr)
        Globals::delegates()->awakeGlobal();
    else
        exitViewWithAnimation(Transition::None);
    if (yes) SystemObserver::addShortcut(RootViewController::kObjectName);
}

// ---- Drawing ---------------------------------------------------------------------------------

void ChoseRecordView::drawView() {
    // Only the page of the current state is drawn. A decision that reopens the dialog with another
    // state shows its page from the next pass on.
    switch (state) {
        case SELECTION_RECORD:
            drawSelectRecords();
            break;
        case SELECTION_NEW_OR_LOGOUT:
            drawCreateOrLogout();
            break;
        case SELECTION_LOGIN_WAY:
            drawLoginHint();
            break;
        case SELECTION_QUICK_LINK:
            drawAskQuickLink();
            break;
    }
}

void ChoseRecordView::drawLoginHint() {
    const Rect b = drawImage(480, 320, "options_board1a", TextAnchor::MiddleCenter);
    drawImage(b.x + b.width / 2, b.y + 5, "options_title2", TextAnchor::UpperCenter);
    Label(Rect{b.x + 30, b.y + 65, 642, 80}, SYSTEM_MSG::msgType(_SYS_TEXT_TRANS_DETAIL, 16),
          Color::white(), static_cast<float>(_textSize), TextAnchor::MiddleCenter);
    if (Button(b.x + 218, b.y + 156, loadImage("options_btn2_google", "menu"))) {
        playSound(kClick);
        signInWith(true);
    }
    if (Button(b.x + 218, b.y + 256, loadImage("options_btn2_login", "menu"))) {
        playSound(kClick);
        signInWith(false);
    }
}

void ChoseRecordView::drawCreateOrLogout() {
    const Rect b = drawImage(480, 320, "options_board2", TextAnchor::MiddleCenter);
    if (Button(b.x + 80, b.y + 238, loadImage("options_w1_btn1", "menu"))) {
        playSound(kClick);
        logoutToGuest();
    }
    if (Button(b.x + 298, b.y + 238, loadImage("options_w1_btn6", "menu"))) {
        playSound(kClick);
        newRecord();
    }
}

void ChoseRecordView::plainLabel(const Rect& rect, const std::string& text, Color color, float size,
                                 TextAnchor align) {
    if (text.empty()) return;
    // A local copy, so the colour, size and alignment set below do not leak into other labels.
    engine::GuiStyle style = LabelStyle();
    style.textColor = color;
    style.alignment = align;
    style.fontSize = static_cast<int>(size);
    style.richText = false;  // the summaries' texts are shown as they are
    gui().label(rect, text, style);
}

// Draws one record summary on the board; the three heights are offsets from the board's top for
// the title line, the icons and the values. A record that is not there still gets its icons, but
// no texts.
void ChoseRecordView::drawRecordRow(const Rect& b, int entry, float y0, float yIcons,
                                    float yValues) {
    // Stands in for a record that is not there. It has to live as long as r, which refers to it or
    // to the stored record without copying either.
    const Globals::Record empty;
    const Globals::Record& r = entry < static_cast<int>(Globals::records.size())
                                   ? Globals::records[static_cast<std::size_t>(entry)]
                                   : empty;
    const Color black = Color::black();
    plainLabel(Rect{b.x + 70, b.y + y0, 340, 40}, field(r, "title"), black, 28,
               TextAnchor::UpperLeft);
    plainLabel(Rect{b.x + 430, b.y + y0, 300, 40}, field(r, "time"), black, 28,
               TextAnchor::UpperLeft);
    struct Item {
        float iconX, valueX;
        const char* icon;
        const char* key;
    };
    // Offsets from the board's left edge, with the record field each value is read from. In the
    // first row the "tickets" icon is at x + 56, y + 296 and its value at x + 126, y + 310.
    static constexpr Item kItems[] = {{56, 126, "record_icon1", "tickets"},
                                      {170, 230, "record_icon2", "ccards"},
                                      {285, 340, "record_icon3", "players"},
                                      {380, 445, "record_icon4", "token"},
                                      {566, 626, "record_icon5", "coin"}};
    for (const Item& it : kItems) {
        drawImage(b.x + it.iconX, b.y + yIcons, it.icon);
        plainLabel(Rect{b.x + it.valueX, b.y + yValues, 120, 36}, field(r, it.key), black, 28,
                   TextAnchor::UpperLeft);
    }
}

void ChoseRecordView::drawSelectRecords() {
    const Rect b = drawImage(480, 320, "record_bg", TextAnchor::MiddleCenter);
    // The order of Globals::records matters: entry 0 is drawn beside the button that keeps the
    // server's record and entry 1 beside the one that keeps the device's. Swapping the entries or
    // the rows alone would make the player keep the wrong record.
    drawRecordRow(b, 0, 240, 296, 310);
    drawRecordRow(b, 1, 420, 474, 490);
    if (Button(b.x + 744, b.y + 250, "record_btn1")) {
        playSound(kClick);
        keepRecord(true);
    }
    if (Button(b.x + 744, b.y + 428, "record_btn1")) {
        playSound(kClick);
        keepRecord(false);
    }
}

void ChoseRecordView::drawAskQuickLink() {
    const Rect b = drawImage(480, 320, "board_c1", TextAnchor::MiddleCenter);
    Label(b, message, Color::black(), 28, TextAnchor::MiddleCenter);
    if (Button(b.x + 80, b.y + 136, loadImage("board_btn_1", ""))) {
        playSound(kClick);
        answerShortcut(true);
    }
    if (Button(b.x + 298, b.y + 136, loadImage("board_btn_2", ""))) {
        playSound(kClick);
        answerShortcut(false);
    }
}

void ChoseRecordView::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying another one leaves it valid.
    if (_ChoseRecordView == this) _ChoseRecordView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
