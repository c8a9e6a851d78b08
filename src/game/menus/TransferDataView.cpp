/*
 * Draws a paged sign-in dialog in which the number in state decides what is shown and which
 * buttons work. create() makes or reuses the one component and expireView() opens it on a page;
 * from then on drawView() picks the page's draw function, whose buttons write state themselves or
 * run a step function. State can also be set by name, through text that must parse to a page
 * number. A sign-in started on page 4 raises LoginData::loginToolChecking, and markedSignIn_
 * remembers that this dialog raised it.
 */
#include "game/menus/TransferDataView.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/online/REQUEST_API.h"
#include "game/shell/RootViewController.h"

namespace game {

TransferDataView* TransferDataView::_TransferDataView = nullptr;

namespace {
// Registered during static initialisation. The callback nulls the pointer, so the next create()
// adds a component again and does not use an old one.
const bool kReset = [] {
    engine::Runtime::registerStaticReset("menus.TransferDataView",
                                         [] { TransferDataView::_TransferDataView = nullptr; });
    return true;
}();

constexpr const char* kClick = "Effect 00002";
// These tags work only through text(), which turns rich text on; plainText() would show them as
// characters.
constexpr const char* kYellow = "<color=yellow>";
constexpr const char* kEnd = "</color>";

// The intro page's notice, by language number (entries 0 and 3 are empty).
constexpr std::array<const char*, 5> kFbNoticeStrings{
    "",
    "若您先前以FB帳號登入遊戲\n，請進入「轉移資料」流程\n才能轉移原有遊戲記錄。",
    "If you have previously logged into \nthe game with a FB account, please enter the "
    "「Transfer Data」 \nprocess to transfer the original game records.",
    "",
    "FBアカウントでログインした場合は、\n「データ転送」を選んでください。",
};

std::string T(int n) {
    return SYSTEM_MSG::msgType(_SYS_TEXT_NEW_TRANS_, n);
}
// Looked up again at each draw, unlike the terms, which expireView() joins once and stores.
std::string E(int n) {
    return SYSTEM_MSG::msgType(_SYS_TEXT_TRANS_DETAIL, n);
}
int gameLanguage() {
    RootViewController* root = RootViewController::shareDelegate;
    return root != nullptr && root->gamedata ? static_cast<int>(root->gamedata->language)
                                             : BasicView::language;
}
// The whole text must be one number from 0 to 7: "7" passes, while "", "7a", " 7" and "8" fail. A
// failed call may still have written out ("8" leaves 8 there), so callers parse into a local and
// use it only on true.
bool parseState(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0 && out <= 7;
}
}  // namespace

ENGINE_OPS(TransferDataView) {
    ops.add("expireView", &TransferDataView::expireViewNamed);
    ops.add("setState", &TransferDataView::setStateNamed);
}

// ---- The texts -------------------------------------------------------------------------------

std::string TransferDataView::fbNoticeString(int lang) {
    // The range is tested while lang is still signed; -1 cast to size_t would become a huge index.
    if (lang < 0 || lang >= static_cast<int>(kFbNoticeStrings.size())) return {};
    return kFbNoticeStrings[static_cast<std::size_t>(lang)];
}

std::string TransferDataView::termsText() {
    std::string s = "\n" + T(0) + "\n" + T(1) + "\n\n";
    for (int n = 2; n <= 10; ++n) s += T(n) + (n < 10 ? "\n" : "");
    return s + "\n\n" + T(11);
}

// ---- Opening ---------------------------------------------------------------------------------

void TransferDataView::create(int newState) {
    (void)kReset;
    if (_TransferDataView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<TransferDataView>();
    }
    // The view is reached through the static pointer that onAwake() sets, so an existing dialog
    // and a new one open the same way.
    if (_TransferDataView != nullptr) _TransferDataView->expireView(newState);
}

void TransferDataView::onAwake() {
    _TransferDataView = this;
    image_folder = "menu";
    defaultTransition = Transition::Zoom;
}

void TransferDataView::expireViewNamed(const std::string& text) {
    int s = 0;
    if (!parseState(text, s)) {
        engine::logWarning("transfer dialog: no page \"" + text + "\"");
        return;
    }
    expireView(s);
}

// Switches the page only; unlike expireViewNamed() it neither enables the view nor rebuilds the
// terms. Text that is no page leaves the current page as it is.
void TransferDataView::setStateNamed(const std::string& text) {
    int s = 0;
    if (!parseState(text, s)) {
        engine::logWarning("transfer dialog: no page \"" + text + "\"");
        return;
    }
    state = s;
    // Page 5 tries to lower LoginData::loginToolChecking as well. Page 6 leaves it raised and only
    // forgets that this dialog raised it, so a later endMarkedSignIn() does nothing.
    if (state == 5) endMarkedSignIn();      // the new account has a record: no transfer
    if (state == 6) markedSignIn_ = false;  // the login goes on with the new sign-in
}

void TransferDataView::endMarkedSignIn() {
    // A flag raised elsewhere is left alone. While Globals::isDoing is set the mark is kept too,
    // so a later call can still end it.
    if (!markedSignIn_ || Globals::isDoing) return;
    markedSignIn_ = false;
    LoginData::loginToolChecking = false;
}

void TransferDataView::expireView(int newState) {
    state = newState;
    setEnabled(true);
    bigContentString = termsText();
    // Japanese text is drawn at 24 instead of 28; the terms page takes 4 off that, giving 20.
    if (gameLanguage() == LANGUAGE_JP) _textSize = 24;
}

bool TransferDataView::developerRun() const {
    const auto* platform = runtime().services().find<engine::Platform>();
    // Without a platform service this counts as a normal run, so the preview walk stays off.
    return platform != nullptr && platform->facts.isEditor;
}

bool TransferDataView::online() const {
    auto* reach = runtime().services().find<engine::Reachability>();
    return reach != nullptr && reach->isNetworkReachable();
}

// ---- The steps -------------------------------------------------------------------------------

void TransferDataView::noticeStep() {
    // The first press shows the notice and stays on page 0; the second goes to page 7. Setting the
    // step back to 0 makes the notice appear again on the next round.
    if (fbNoticeStep == 0) {
        fbNoticeStep = 1;
        showDialog(fbNoticeString(BasicView::language));
        return;
    }
    fbNoticeStep = 0;
    state = 7;
}

void TransferDataView::oldAccountStep() {
    if (developerRun()) {
        // The state walk of a development run: not found once, then found.
        if (test_state == 0) {
            state = 3;
            test_state = 1;
        } else {
            // test_state stays as it is here, because newAccountStep() carries the walk on from 1.
            state = 4;
        }
        return;
    }
    // No sign-in with the retired provider exists here: say so, and leave every later
    // sign-in free (nothing is marked as pending).
    showDialog(REQUEST_API::getString("transfer_old_unavailable"));
}

void TransferDataView::newAccountStep() {
    if (developerRun()) {
        // Successive presses on page 4 lead to page 5, then 6, then 7 for every later one, while
        // test_state goes 1, 2, 3.
        if (test_state == 1) {
            state = 5;
            test_state = 2;
        } else if (test_state == 2) {
            state = 6;
            test_state = 3;
        } else {
            state = 7;
        }
        return;
    }
    RootViewController* root = RootViewController::shareDelegate;
    // Tested before anything is marked, so a sign-in that cannot start leaves no mark behind.
    if (root == nullptr) {
        engine::logWarning("transfer dialog: no root controller to sign in with");
        return;
    }
    // Both marks are set before the calls below, so a page change that arrives during them already
    // finds the sign-in marked.
    LoginData::loginToolChecking = true;
    markedSignIn_ = true;
    LoginData::loginTool(4);
    root->OnSignIn();
}

void TransferDataView::giftStep() {
    LoginData::getFreeTokenReward = false;
    if (Globals* g = Globals::delegates()) {
        // The amount is also written into the text of drawState6(); change both together. The task
        // is moved to Globals, so this dialog holds no part of it when it closes below.
        engine::Task<> reward = g->FreeTokenReward(50);
        g->startSteps(std::move(reward));
    } else {
        engine::logWarning("transfer dialog: no online component for the gift");
    }
    exitView();
}

void TransferDataView::signInWith(bool provider) {
    // The provider is used only when the network is reachable; offline, the provider button passes
    // "DD" just as the other button does.
    if (Globals* g = Globals::delegates()) g->socialType(provider && online() ? "Google" : "DD");
    exitView();
}

// ---- Drawing ---------------------------------------------------------------------------------

Rect TransferDataView::drawBoard(const char* title) {
    // The board is drawn first so that the page lies on top of it. Pages place their contents
    // relative to the returned rectangle and move with it.
    const Rect b = drawImage(480, 320, "options_board1a", TextAnchor::MiddleCenter);
    drawImage(b.x + b.width / 2, b.y + 5, title, TextAnchor::UpperCenter);
    return b;
}

void TransferDataView::text(const Rect& b, float top, float height, const std::string& s,
                            TextAnchor align, int sizeDelta) {
    if (s.empty()) return;
    // A copy of the label style, so the changes below affect this one text.
    engine::GuiStyle style = LabelStyle();
    style.textColor = Color::white();
    style.alignment = align;
    style.fontSize = _textSize + sizeDelta;
    style.richText = true;  // the dialog's own texts mark their highlights in yellow
    gui().label(Rect{b.x + 30, b.y + top, 642, height}, s, style);
}

// For lines that contain LoginData::mysid: with rich text on, tags inside an id would be applied
// instead of shown.
void TransferDataView::plainText(const Rect& b, float top, float height, const std::string& s) {
    if (s.empty()) return;
    engine::GuiStyle style = LabelStyle();
    style.textColor = Color::white();
    style.alignment = TextAnchor::MiddleCenter;
    style.fontSize = _textSize;
    style.richText = false;  // the account id is shown as it is
    gui().label(Rect{b.x + 30, b.y + top, 642, height}, s, style);
}

void TransferDataView::drawView() {
    // state is read once per draw, so a button that changes it shows the new page from the next
    // draw on. Numbers passed to create() are not range-checked; one outside 0..6 draws page 7.
    switch (state) {
        case 0:
            drawState0();
            break;
        case 1:
            drawState1();
            break;
        case 2:
            drawState2();
            break;
        case 3:
            drawState3();
            break;
        case 4:
            drawState4();
            break;
        case 5:
            drawState5();
            break;
        case 6:
            drawState6();
            break;
        default:
            drawState7();
            break;
    }
}

void TransferDataView::drawState0() {
    const Rect b = drawBoard("options_title1");
    text(
        b, 80, 380,
        E(0) + "\n\n" + E(1) + kYellow + E(2) + kEnd + "\n\n" + E(3) + kYellow + E(4) + kEnd + E(5),
        TextAnchor::UpperCenter);
    if (Button(b.x + 50, b.y + 310, "options_btn_fb2")) {
        playSound(kClick);
        state = 1;
    }
    if (Button(b.x + 401, b.y + 310, "options_btn_login")) {
        playSound(kClick);
        noticeStep();
    }
}

void TransferDataView::drawState1() {
    const Rect b = drawBoard("options_title0");
    // A window 270 high over content 550 high, equally wide, so the terms scroll only vertically.
    // The label inside is placed in content coordinates, and the view must end before the buttons,
    // which use board coordinates.
    BeginScrollView(Rect{b.x + 30, b.y + 70, 642, 270}, Vector2{642, 550}, Vector2{1, 1});
    Label(Rect{0, 0, 642, 500}, bigContentString, Color::white(), static_cast<float>(_textSize - 4),
          TextAnchor::MiddleLeft);
    EndScrollView();
    if (Button(b.x + 77, b.y + 350, "options_btn_cancel")) {
        playSound(kClick);
        state = 0;
    }
    if (Button(b.x + 428, b.y + 350, "options_btn_agree")) {
        playSound(kClick);
        state = 2;
    }
}

void TransferDataView::drawState2() {
    const Rect b = drawBoard("options_title3");
    text(b, 65, 80, E(6));
    if (Button(b.x + 77, b.y + 350, "options_btn_cancel")) {
        playSound(kClick);
        state = 0;
    }
    if (Button(b.x + 428, b.y + 350, "options_btn_fb1")) {
        playSound(kClick);
        // The page does not change here; the step decides whether it does.
        oldAccountStep();
    }
}

void TransferDataView::drawState3() {
    const Rect b = drawBoard("options_title3");
    text(b, 65, 180, E(17) + "\n\n" + E(18));
    if (Button(b.x + 253, b.y + 350, "options_btn_back")) {
        playSound(kClick);
        state = 0;
    }
}

void TransferDataView::drawState4() {
    const Rect b = drawBoard("options_title3");
    plainText(b, 65, 80, "ID:" + LoginData::mysid + "(FB)");
    // Japanese word order puts the highlighted E(7) before E(20); the other languages put it
    // after.
    const std::string body = gameLanguage() == LANGUAGE_JP
                                 ? E(19) + "\n\n" + kYellow + E(7) + kEnd + E(20)
                                 : E(19) + "\n\n" + E(20) + kYellow + E(7) + kEnd;
    text(b, 165, 80, body);
    if (Button(b.x + 77, b.y + 350, "update_btn_2")) {
        playSound(kClick);
        // A sign-in may have been started from this page and come to nothing, so its mark is ended
        // before leaving.
        endMarkedSignIn();
        state = 0;
    }
    if (Button(b.x + 428, b.y + 350, "options_btn_google")) {
        playSound(kClick);
        newAccountStep();
    }
}

void TransferDataView::drawState5() {
    const Rect b = drawBoard("options_title3");
    text(b, 65, 80, E(8));
    // Drawn without markup because of the id, so E(9) and E(10) cannot carry colour tags.
    plainText(b, 165, 80, E(9) + "\n\nID:" + LoginData::mysid + "(Google)\n\n" + E(10));
    if (Button(b.x + 253, b.y + 350, "options_btn_back")) {
        playSound(kClick);
        // setStateNamed() already tried this on entering the page; the second call ends a mark
        // that Globals::isDoing held back then.
        endMarkedSignIn();
        state = 0;
    }
}

void TransferDataView::drawState6() {
    const Rect b = drawBoard("options_title2");
    plainText(b, 65, 80, E(11) + " ID:" + LoginData::mysid + "(Google)");
    text(b, 150, 120, E(12));
    text(b, 190, 240, E(13) + kYellow + " 50 " + E(14) + kEnd + E(15));
    if (Button(b.x + 269, b.y + 350, "update_btn_1")) {
        playSound(kClick);
        giftStep();
    }
}

void TransferDataView::drawState7() {
    const Rect b = drawBoard("options_title2");
    text(b, 65, 80, E(16));
    if (Button(b.x + 218, b.y + 156, "options_btn2_google")) {
        playSound(kClick);
        signInWith(true);
    }
    if (Button(b.x + 218, b.y + 256, "options_btn2_login")) {
        playSound(kClick);
        signInWith(false);
    }
    // The picture comes from the "achievement" folder instead of this view's "menu". The button's
    // right edge sits 10 past the board's and its top 10 above it, and it returns to page 0
    // without closing the dialog.
    const Texture2D x = loadImage("achievements_x", "achievement");
    if (Button(b.x + b.width + 10, b.y - 10, x, TextAnchor::UpperRight)) {
        playSound(kClick);
        state = 0;
    }
}

void TransferDataView::OnDestroy() {
    // onAwake() of a newer instance may have taken the pointer over; an older one must not clear
    // it.
    if (_TransferDataView == this) _TransferDataView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
