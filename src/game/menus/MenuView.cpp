/*
 * Runs the title intro and the main menu as one machine with two states. onUpdate moves the
 * falling pictures on every call and, behind a time gate, steps a few counters; drawView turns
 * those counters into positions, angles and scales and handles the taps. The intro ends in
 * endSplashAnimation, which fills the falling pictures before they may be moved or drawn and can
 * wake the online component. Taps lead to a root controller state or another view, and the gift,
 * mail and event buttons first ask for a network. The quit box calls back through the operation
 * names registered here.
 */
#include "game/menus/MenuView.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/net/Reachability.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/MySettings.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/menus/ActivityListView.h"
#include "game/menus/CollectionBookView.h"
#include "game/menus/GiftListView.h"
#include "game/menus/PlayLaunch.h"
#include "game/online/Activity.h"
#include "game/online/Globals.h"
#include "game/online/LoginData.h"
#include "game/shell/PlayWebView.h"
#include "game/shell/RootViewController.h"
#include "game/shell/SystemMsgView.h"

namespace game {

MenuView* MenuView::_MenuView = nullptr;
bool MenuView::showCollection = false;

namespace {
const bool kReset = [] {
    // The reset clears the pointer along with the flag, so that create adds a new view instead of
    // calling one from an earlier run.
    engine::Runtime::registerStaticReset("menus.MenuView", [] {
        MenuView::_MenuView = nullptr;
        MenuView::showCollection = false;
    });
    return true;
}();

RootViewController* root() {
    return RootViewController::shareDelegate;
}
int randBelow(int n) {
    // A range of zero or less gives 0, which avoids a division by zero when a screen size is not
    // known yet.
    return n > 0 ? BasicView::rand() % n : 0;
}
}  // namespace

ENGINE_OPS(MenuView) {
    ops.add("quit", &MenuView::quit);
    ops.add("cancelquit", &MenuView::cancelquit);
    ops.add("endSplashAnimation", &MenuView::endSplashAnimation);
}

void MenuView::create() {
    (void)kReset;
    if (_MenuView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<MenuView>();
    }
    if (_MenuView != nullptr) _MenuView->expireView();
}

void MenuView::onAwake() {
    _MenuView = this;
    image_folder = "menu";
    backgroundSrc = bgName;
    defaultTransition = Transition::Fade;
}

void MenuView::expireView() {
    // The splash flag is used up here, so a later opening leaves a view that has reached the menu
    // in its menu state. A newly added view starts at state 0 through its field defaults, whatever
    // the flag says.
    if (root() != nullptr && root()->showSplash) {
        state = 0;
        deltaTimeSet = 0.015f;
        avi_cnt = p_avi_cnt_1 = p_avi_cnt_2 = 0;
        root()->showSplash = false;
    }
    setEnabled(true);
    if (root() != nullptr) root()->adsHide();
    adheight = 80;
}

bool MenuView::online() const {
    auto* reach = runtime().services().find<engine::Reachability>();
    // A missing reachability service counts as offline, so the online buttons then show the
    // dialog.
    return reach != nullptr && reach->isNetworkReachable();
}

void MenuView::offlineDialog() {
    showDialog(SYSTEM_MSG::msgType(_SYS_TEXT_INAPP_FEEDBACK_MASSAGE_, 1));
}

void MenuView::endSplashAnimation() {
    // All slots are filled before cashMade_ is set, because moveCash and drawCash do nothing until
    // then and would otherwise work on zeroed entries without a valid kind.
    for (int k = 0; k < CASH_NUM; ++k) createCash(k);
    cashMade_ = true;
    state = 1;
    avi_cnt = 0;
    // Wakes the online component only when sign-in is in use and it is not awake yet: create
    // serves a missing component, awakeGlobal one that already exists.
    if (MySettings::IS_LOGIN() && !Globals::awaked) {
        if (Globals::delegates() == nullptr)
            Globals::create();
        else
            Globals::delegates()->awakeGlobal();
    }
}

void MenuView::quit() {
    BasicView::quit();
}

void MenuView::cancelquit() {
    if (root() != nullptr) root()->adsWithSmart("tc");
}

void MenuView::showQuitBox() {
    if (root() != nullptr) root()->adsWithMid(0, 0);
    std::vector<MsgTable> buttons;
    // The order counts: the first entry goes with board_btn_1 and "MenuView.quit", the second with
    // board_btn_2 and "MenuView.cancelquit". Each "sel" text must equal a name registered in
    // ENGINE_OPS, or the tap cannot find its method.
    for (const char* op : {"quit", "cancelquit"}) {
        MsgTable t;
        t.set("anchor", std::string("arc_bc"));
        t.set("target", MsgTarget(this));
        t.set("sel", std::string(op));
        buttons.push_back(std::move(t));
    }
    MsgTable board;
    board.set("board", std::string("board_c1"));
    board.set("point", Vector2{480, 590});
    board.set("anchor", std::string("arc_bc"));
    board.set("font", std::string("30"));
    board.set("textColor", Color::black());
    SystemMsgView::create(SYSTEM_MSG::msgType(_SYS_TEXT_SYSTEM_, 0), {"board_btn_1", "board_btn_2"},
                          {"MenuView.quit", "MenuView.cancelquit"}, std::move(buttons),
                          std::move(board), false);
}

void MenuView::OnPressKeyBack() {
    showQuitBox();
}

// Gives slot k a new kind, place and speed above the screen. It serves the first fill as well as
// the reuse of a slot whose picture has left at the bottom, so the number of pictures stays the
// same.
void MenuView::createCash(int k) {
    const auto i = static_cast<std::size_t>(k);
    const int r = randBelow(100);
    // Of 100 draws, 0 to 9 give a snowflake, 10 and 11 Santa and the other 88 plain snow. The enum
    // value is also the picture number: SnowFlake is 2, so it loads "snow_02".
    itemType[i] = r < 10   ? FallItemType::SnowFlake
                  : r < 12 ? FallItemType::Santa
                           : FallItemType::Snow;
    const Texture2D tex =
        loadImage("snow_0" + std::to_string(static_cast<int>(itemType[i])), "fall");
    const float imageHeight = tex ? getRect(0, 0, tex, TextAnchor::UpperLeft).height : 0;
    const int w = fullscreenWidth;
    // The start may lie up to half a width beyond the right edge, because everything drifts left
    // as it falls; without that the lower right would stay bare. The height is spread over half a
    // screen above the top so the pictures do not arrive in one row.
    cashInfo[i][0] = static_cast<float>(randBelow(w * 3 / 2));
    cashInfo[i][1] = -imageHeight - static_cast<float>(randBelow(screenHeight / 2));
    cashInfo[i][2] = static_cast<float>(randBelow(360));
    // The scale runs from 0.8 to 1.25 in steps of 0.05, and moveCash also uses it as a speed
    // factor.
    cashInfo[i][3] = 0.8f + 0.05f * static_cast<float>(randBelow(10));
    const bool slow = itemType[i] != FallItemType::Snow;
    // Plain snow moves left as fast as it falls, a slope of 45 degrees. The other kinds fall three
    // units for each unit left (0.5625 to 0.1875), so they come down more steeply.
    cashSpeed[i][0] = slow ? -0.1875f : -0.375f;
    cashSpeed[i][1] = slow ? 0.5625f : 0.375f;
    cashSpeed[i][2] = 0.1f * static_cast<float>(randBelow(10)) - 0.1f;
    cashSpeed[i][3] = 0;
    // Santa replaces the general angle and spin set above: he starts between -30 and 29 degrees
    // and turns by at most 0.03 a step, so he stays roughly upright. This must come after the
    // general values.
    if (itemType[i] == FallItemType::Santa) {
        cashSpeed[i][2] = -0.01f - 0.005f * static_cast<float>(randBelow(5));
        cashInfo[i][2] = static_cast<float>(randBelow(60) - 30);
    }
}

void MenuView::moveCash() {
    if (!cashMade_) return;
    for (int k = 0; k < CASH_NUM; ++k) {
        auto& info = cashInfo[static_cast<std::size_t>(k)];
        const auto& speed = cashSpeed[static_cast<std::size_t>(k)];
        // Larger pictures move faster, which gives depth: snow at scale 1.2 falls 0.375 * 1.2 =
        // 0.45 a call. The step is per call and not per second, so the speed follows the frame
        // rate. The spin is not scaled.
        info[0] += speed[0] * info[3];
        info[1] += speed[1] * info[3];
        info[2] += speed[2];
        // The margin of 100 lets a picture leave the view fully before its slot is used again.
        if (info[1] > static_cast<float>(screenHeight) + 100) createCash(k);
    }
}

void MenuView::drawCash() {
    if (!cashMade_) return;
    for (std::size_t k = 0; k < CASH_NUM; ++k) {
        const Texture2D tex =
            loadImage("snow_0" + std::to_string(static_cast<int>(itemType[k])), "fall");
        drawImage(cashInfo[k][0], cashInfo[k][1], tex, cashInfo[k][2], cashInfo[k][3]);
    }
}

void MenuView::onUpdate() {
    BasicView::onUpdate();  // the back key
    moveCash();
    deltaTime += runtime().clock().deltaTime();
    // The gate holds back only the counters below; the falling pictures have already moved. During
    // the intro the limit drops to 0 after the first step, so every later frame with time passed
    // counts as one step.
    if (deltaTime <= deltaTimeSet) return;
    deltaTime = 0;
    if (state == 0) {
        deltaTimeSet = 0;
        if (++avi_cnt > 30) endSplashAnimation();
        return;
    }
    deltaTimeSet = 0.15f;
    ++p_avi_cnt;
    // The character alternates between two motions: counts 0 to 6 in mode 0, then 0 to 3 in mode
    // 1. A full round is 7 + 4 = 11 ticks, about 1.65 seconds at 0.15 each.
    if (p_avi_mode == 0 && p_avi_cnt > 6) {
        p_avi_mode = 1;
        p_avi_cnt = 0;
    } else if (p_avi_mode == 1 && p_avi_cnt > 3) {
        p_avi_mode = 0;
        p_avi_cnt = 0;
    }
    p_avi_cnt_1 = (p_avi_cnt_1 + 1) % 6;
    p_avi_cnt_2 = 1 - p_avi_cnt_2;
}

void MenuView::drawView() {
    const float W = static_cast<float>(screenWidth);
    const float H = static_cast<float>(screenHeight);
    if (PlayWebView::GetWebView() != nullptr && PlayWebView::GetWebView()->overlay() != nullptr &&
        PlayWebView::GetWebView()->overlay()->visible()) {
        // The button lock is lifted for this one full-screen area only, so a tap can close the web
        // page even while buttons are locked, and then put back for the buttons drawn later.
        const bool locked = lockButton;
        lockButton = false;
        if (Button(Rect{0, 0, static_cast<float>(fullscreenWidth),
                        static_cast<float>(fullscreenHeight)}))
            PlayWebView::closeWebView();
        lockButton = locked;
    }
    if (state == 0) {
        // The offset shrinks from 200 to 0 in 20 steps, then holds for the rest of the intro. At
        // step 15 it is 50, so the upper picture stands at 11 - 100 = -89 and slides down to 11;
        // the second one travels twice as far.
        const float o = avi_cnt < 20 ? 200.0f - 10.0f * static_cast<float>(avi_cnt) : 0.0f;
        drawImage(W / 2, 11 - 2 * o, bgCharName, TextAnchor::UpperCenter);
        drawImage(W / 2, H / 2 - 80 - 4 * o, bgChar2Name, TextAnchor::MiddleCenter);
        drawImage(W / 2, H / 2 + 100, "menu_logo", TextAnchor::MiddleCenter);
        return;
    }
    drawCash();
    drawImage(W / 2, 11, bgCharName, TextAnchor::UpperCenter);
    // isPush was worked out at the end of the previous draw, so the enlarged look follows the
    // finger one draw late.
    if (isPush) {
        drawImage(W / 2, H / 2 - 80, bgChar2Name, 0, 1.05f, TextAnchor::MiddleCenter);
        drawImage(W / 2, H / 2 + 120, "menu_logo", 0, 1.05f, TextAnchor::MiddleCenter);
    } else {
        Rect player;
        if (p_avi_mode == 0)
            player = drawImage(W / 2, H / 2 - 80, bgChar2Name, p_avi_cnt % 2 == 0 ? 0.0f : -4.0f,
                               1.0f, TextAnchor::MiddleCenter);
        else
            player = drawImage(W / 2, H / 2 - 80, bgChar2Name, 0, p_avi_cnt % 2 == 1 ? 1.0f : 0.99f,
                               TextAnchor::MiddleCenter);
        // Two full-size ticks out of six, with one smaller tick between them, make the logo beat
        // twice and then rest.
        const bool beat = p_avi_cnt_1 == 1 || p_avi_cnt_1 == 3;
        drawImage(W / 2, H / 2 + 120, "menu_logo", 0, beat ? 1.0f : 0.99f,
                  TextAnchor::MiddleCenter);
        // Placed from the rectangle the character was drawn in, so it follows that picture; the
        // counter adds a bob of 2 units.
        drawImage(player.x - 70, player.y + 170 + 2.0f * static_cast<float>(p_avi_cnt_2),
                  "menu_goplay");
    }
    drawImage(W / 2, H - 60, "menu_vorn", TextAnchor::LowerCenter);
    if (MySettings::IS_LOGIN() && !LoginData::loginChecked) {
        // Cleared because the line that refreshes it is not reached here, and the title would
        // otherwise stay enlarged during the sign-in check.
        isPush = false;
        return;
    }
    const Texture2D btn1 = loadImage("menu_btn_1");
    // The width of one button is the unit for the corner layout; 100 stands in when the picture
    // cannot be loaded.
    const float f = btn1 ? getRect(0, 0, btn1, TextAnchor::UpperLeft).width : 100.0f;
    Label(Rect{W - 100, H - 2 * f - 10, 100, 30}, "v" + GameData::versionName(), Color::white(), 26,
          TextAnchor::UpperCenter);
    drawImage(W - f, H - f - 10, "level_pg", TextAnchor::LowerRight);
    drawMenuButtons(f);
    isPush = isDown && playFrame.contains(tapPos);
    if (isAnimationComplete && Button(playFrame)) {
        playSound("Effect 00002");
        if (root() != nullptr) {
            root()->setState(SELECTLOAD);
            root()->adsHide();
        }
    }
}

void MenuView::drawMenuButtons(float f) {
    const float W = static_cast<float>(screenWidth);
    const float H = static_cast<float>(screenHeight);
    const int fi = static_cast<int>(f);
    // Button comes last in the condition, so it is neither drawn nor tappable unless contiGameId
    // shows a game to return to. The costumes are reloaded before the state changes to PLAY.
    if (root() != nullptr && root()->gamedata && root()->gamedata->contiGameId != -1 &&
        Button(W, adheight, "menu_btn_5" + iconName, TextAnchor::UpperRight)) {
        playSound("Effect 00002");
        if (auto* launch = dynamic_cast<PlayLaunch*>(runtime().scene().findLive("ViewPlay"))) {
            launch->reloadSuit();
            root()->setState(PLAY);
            root()->adsHide();
        } else {
            engine::logWarning("no play controller to return to");
        }
    }
    if (Button(0, H, "menu_btn_1" + iconName, TextAnchor::LowerLeft)) {
        playSound("Effect 00002");
        if (root() != nullptr) root()->setState(SETTING);
    }
    if (Button(f, H, "menu_btn_2" + iconName, TextAnchor::LowerLeft)) {
        playSound("Effect 00002");
        if (root() != nullptr) root()->setState(HELP);
    }
    if (Button(W - f, H, "menu_btn_3" + iconName, TextAnchor::LowerRight)) {
        playSound("Effect 00002");
        if (root() != nullptr) {
            root()->setState(LITTLEGAME);
            root()->adsWithSmart("bc");
        }
    }
    if (Button(W, H - f, "menu_btn_6" + iconName, TextAnchor::LowerRight)) openView("CServiceView");
    if (Button(W, H, "menu_btn_collect" + iconName, TextAnchor::LowerRight)) {
        playSound("Effect 00002");
        CollectionBookView::create();
    }
    // What follows needs sign-in, so it is left out entirely when that is off.
    if (!MySettings::IS_LOGIN()) return;
    if ((showCollection || Activity::showCollection) &&
        Button(W, H - 3.5f * f, loadImage("event_newyear_icon2", "activity_collection"),
               TextAnchor::MiddleRight)) {
        playSound("Effect 00002");
        if (!online())
            offlineDialog();
        else
            Globals::updateCollectionActivity(true);
    }
    // The width is cut to a whole number before halving, so 101.5 gives 50 and the picture's
    // centre keeps a whole x position.
    if (Button(static_cast<float>(fi / 2), H - 1.5f * f, loadImage("gift_btn_1", "activity"),
               TextAnchor::MiddleCenter)) {
        playSound("Effect 00002");
        if (!online())
            offlineDialog();
        else
            GiftListView::create();
    }
    if (Button(static_cast<float>(fi / 2), H - 2.5f * f, loadImage("mail_btn_1", "activity"),
               TextAnchor::MiddleCenter)) {
        playSound("Effect 00002");
        if (!online())
            offlineDialog();
        else
            ActivityListView::create();
    }
    // The unread-mail and unclaimed-gift badges.
    if (Activity::mails > 0) {
        // With f = 100 the mail button is centred at (50, H - 250) and this badge hangs from (90,
        // H - 295), over its upper right. The gift badge below is set the same way with its own
        // offsets.
        const Rect r = drawImage(f - 10, H - 3 * f + 5, loadImage("mail_no1", "activity"),
                                 TextAnchor::UpperCenter);
        Label(r, std::to_string(Activity::mails), Color::black(), 26, TextAnchor::MiddleCenter);
    }
    if (Activity::gifts > 0) {
        const Rect r = drawImage(f - 15, H - 2 * f + 20, loadImage("gift_no1", "activity"),
                                 TextAnchor::UpperCenter);
        Label(r, std::to_string(Activity::gifts), Color::white(), 26, TextAnchor::MiddleCenter);
    }
}

void MenuView::OnDestroy() {
    if (_MenuView == this) _MenuView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
