// The shared dialog: one modal board with a text and up to two image buttons, each bound by
// name to an operation of the view that draws it (the focused one). Its state is shared, so
// it stays open across view changes and the next focused view draws it.

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Utf8.h"
#include "engine/store/Stores.h"
#include "game/data/GameStores.h"
#include "game/shell/BasicView.h"

namespace game {

namespace {

constexpr const char* kBoard = "board_c1";
constexpr const char* kClick = "Effect 00003";
constexpr const char* kCommentKey = "alreadyComment1.3.1";
constexpr std::size_t kShortText = 50;  // UTF-16 units drawn at the larger size
constexpr float kShortFont = 30;
constexpr float kLongFont = 25;
constexpr int kGroupMargin = 40;  // buttons reaching past the board's right and bottom edges

}  // namespace

void BasicView::showDialog(const std::string& text, std::vector<std::string> btnimgname,
                           std::vector<std::string> callback) {
    dialogText = text;
    callbackFunctions = std::move(callback);
    isShowDialog = true;
    dialogBtns = std::move(btnimgname);
    NSLog("showDialog: " + text);
}

void BasicView::showDialog(const std::string& text, std::vector<std::string> callback) {
    std::vector<std::string> buttons;
    if (callback.size() == 2)
        buttons = {"exit", "ok"};
    else
        buttons = {"ok"};
    showDialog(text, std::move(buttons), std::move(callback));
}

void BasicView::showDialog(const std::string& text) {
    showDialog(text, std::vector<std::string>{});
}

void BasicView::closeDialog() {
    isShowDialog = false;
}

bool BasicView::SuperButton(float x, float y, const Texture2D& tex) {
    if (!tex) return false;  // the dialog's images must exist; without one nothing is drawn
    return gui().button(getRect(x, y, tex, TextAnchor::UpperLeft), engine::GuiContent(tex));
}

void BasicView::drawDialog() {
    const Texture2D board = loadImage(kBoard);
    if (!board) return;
    const int w = board->width();
    const int h = board->height();
    engine::Gui& g = gui();
    g.beginGroup({static_cast<float>((960 - w) / 2), static_cast<float>((640 - h) / 2),
                  static_cast<float>(w + kGroupMargin), static_cast<float>(h + kGroupMargin)},
                 board);

    const float fontSize = engine::utf16Length(dialogText) <= kShortText ? kShortFont : kLongFont;
    Label(Rect{10, 10, static_cast<float>(w - 20), static_cast<float>(h - 20)}, dialogText,
          Color::black(), fontSize, TextAnchor::MiddleCenter);

    struct Place {
        Texture2D tex;
        int x = 0;
        int y = 0;
    };
    Place places[2];
    int count = 0;
    auto image = [this](std::size_t i) { return loadImage(dialogBtns[i]); };
    auto bw = [](const Texture2D& t) { return t ? t->width() : 0; };
    auto bh = [](const Texture2D& t) { return t ? t->height() : 0; };
    // Two callbacks need two images; with fewer the dialog falls back to one button.
    if (callbackFunctions.size() == 2 && dialogBtns.size() >= 2) {
        places[0].tex = image(0);
        places[1].tex = image(1);
        const Texture2D& t1 = places[0].tex;
        const Texture2D& t2 = places[1].tex;
        if (dialogBtns[0] == "exit" || dialogBtns[1] == "ok") {
            places[0].x = w - bw(t1) / 2;
            places[0].y = 0;
            places[1].x = (w - bw(t2)) / 2;
            places[1].y = h - bh(t2) / 2;
        } else {
            places[0].x = w / 3 - bw(t1) / 2;
            places[0].y = h - bh(t1) / 2;
            places[1].x = (w / 3) * 2 - bw(t2) / 2;
            places[1].y = h - bh(t2) / 2;
        }
        count = 2;
    } else if (!dialogBtns.empty()) {
        places[0].tex = image(0);
        places[0].x = (w - bw(places[0].tex)) / 2;
        places[0].y = h - bh(places[0].tex) / 2;
        count = 1;
    }

    for (int i = 0; i < count; ++i) {
        const Place& p = places[i];
        if (!SuperButton(static_cast<float>(p.x), static_cast<float>(p.y), p.tex)) continue;
        playSound(kClick);
        closeDialog();
        const auto index = static_cast<std::size_t>(i);
        // An empty entry only closes; a name runs on this view on the next frame.
        if (index < callbackFunctions.size() && !callbackFunctions[index].empty())
            callLater(callbackFunctions[index], 0);
    }
    g.endGroup();
}

// ---- Answer operations (no callers in this edition) ---------------------------------------

void BasicView::ClickYES(const std::string&) {
    if (is_comment) comment();
    if (is_leaving) quit();
    is_comment = false;
    is_leaving = false;
}

void BasicView::ClickNO(const std::string&) {
    is_comment = false;
    is_leaving = false;
}

void BasicView::comment() {
    if (engine::PrefStore* prefs = GameStores::plain()) prefs->setInt(kCommentKey, 1);
    NSLog("comment: this build has no store page to open");
}

void BasicView::quit() {
    NSLog("quit");
    runtime().input().quitRequested = true;
}

}  // namespace game
