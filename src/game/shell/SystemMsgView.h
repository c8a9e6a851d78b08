#pragma once
// SystemMsgView: the app-wide modal message box. Either a text board with image buttons,
// each of which hands the player's choice back as a named operation on a known receiver,
// or the busy box: the board with a spinning indicator, an optional text and no buttons,
// shown while an online request or an advert is under way.
//
// There is one box; it is kept once made, so a value that an opening does not reset (the
// dim backdrop a "board" key switches on) carries over to every later opening. While open
// it stays above every view that enters (the depth stack moves it up) and alone takes
// touches; the back key only logs, so the busy box blocks all input until it is closed.
//
//   SystemMsgView::create("Saving...", true);                      // busy box
//   SystemMsgView::create(text, {"board_btn_1", "board_btn_2"},
//                         {"MenuView.quit", "MenuView.cancelquit"});  // two choices
//   SystemMsgView::deleteSelf();                                   // closes it, if any
//
// Callback texts are "word.op" (middle parts skipped: "ViewPlay.delegates.switchToPlay"
// calls switchToPlay on the play controller). The word picks a receiver from a fixed
// table of six; the operation must be in that receiver's operation table. A word outside
// the table or an operation the receiver lacks is a contract violation (a test fails, the
// app logs it and calls nothing); a receiver that is not live only logs a warning. The
// call runs on the next frame ("Globals": 0.5 s later), after the box has closed, so it
// may open a new box.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/sprite/Atlas.h"
#include "game/shell/BasicView.h"

namespace game {

class MsgTable;

// A behaviour handed in a button table as the receiver of its "sel". Held weakly, so a
// receiver destroyed while the box is open reads null and is skipped.
struct MsgTarget {
    engine::Ref<engine::Behaviour> behaviour;
    explicit MsgTarget(engine::Behaviour* b) : behaviour(b) {}
};

// One value of a board, button or subview table: a text (anchor words, position texts,
// numbers as text, names), a point or size, a rectangle, a colour, a sprite atlas, a scene
// object, or a list of tables ("subview").
using MsgValue = std::variant<std::string, Vector2, Rect, Color, engine::AtlasPtr, MsgTarget,
                              std::vector<MsgTable>>;

// A text-keyed table of MsgValues: the box's `boardinfo`, each `btnInfo` item, each subview.
class MsgTable {
public:
    MsgTable() = default;
    MsgTable(std::initializer_list<std::pair<const std::string, MsgValue>> items) : items_(items) {}
    void set(std::string key, MsgValue value) {
        items_.insert_or_assign(std::move(key), std::move(value));
    }
    bool has(std::string_view key) const { return items_.find(key) != items_.end(); }
    const MsgValue* find(std::string_view key) const;
    template <class T>
    const T* get(std::string_view key) const {  // null when missing or of another kind
        const MsgValue* v = find(key);
        return v != nullptr ? std::get_if<T>(v) : nullptr;
    }

private:
    std::map<std::string, MsgValue, std::less<>> items_;
};

// The message box view (see the top of this file). Closed (disabled) until an opening
// enables it; a button, close, conticlose or deleteSelf closes it again at once.
class SystemMsgView : public BasicView {
    ENGINE_BEHAVIOUR(SystemMsgView, BasicView)

public:
    static SystemMsgView* _SystemMsgView;  // the one instance while it exists
    static SystemMsgView* delegates() { return _SystemMsgView; }

    // The five openings; each calls the full form. The box is added to the play object when
    // there is none, then expireView stores the values. An open box is refilled in place.
    static void create();                                        // busy box, no text
    static void create(const std::string& msg, bool indicator);  // text, no buttons
    static void create(const std::string& msg, std::vector<std::string> btnimage,
                       std::vector<std::string> callback);
    static void create(const std::string& msg, std::vector<std::string> btnimage,
                       std::vector<std::string> callback, bool indicator);
    static void create(const std::string& msg, std::vector<std::string> btnimage,
                       std::vector<std::string> callback, std::vector<MsgTable> btninfo,
                       MsgTable boardinfo, bool indicator);
    // Stores the values, restores the defaults, applies the board settings in their fixed
    // order (playing "sound" at once) and enables the box.
    void expireView(const std::string& msg, std::vector<std::string> btnimage,
                    std::vector<std::string> callback, std::vector<MsgTable> btninfo,
                    MsgTable boardinfo, bool indicator);

    static void deleteSelf();  // closes the box at once when it exists
    void close();              // closes the box at once (no transition)
    void conticlose();         // resumes the root controller's paused target, then closes
    // Calls `sel` by name on what `targetname` names ("MenuView", "Globals" after 0.5 s,
    // "ViewPlay.imgBG"/"imgBG", "ViewPlay.delegates"/"ViewPlay", "RootViewController",
    // "this"); any other name is logged and does nothing.
    static void doTargetSel(const std::string& targetname, const std::string& sel);

    // A position text ("arc_c,arc_b - 10", "5,arc_c") read against a w x h box. Lenient:
    // a missing or unreadable part counts as 0.
    static Vector2 parsePoint(std::string_view text, float w, float h);

    // ---- Fields, each reset by every opening (see expireView) ------------------------------
    std::string message;
    std::vector<std::string> btnimage;  // button images, left to right
    std::vector<std::string> callback;  // per button: "word.op"
    std::vector<MsgTable> btnInfo;      // per button: "point", "anchor", "folder", "target", "sel"
    MsgTable boardinfo;                 // board settings
    bool indicator = false;             // busy mode
    std::string boardname = "00_loading1";
    std::string boardfolder;
    TextAnchor boardanchor = TextAnchor::MiddleCenter;
    Vector2 boardpoint{480, 320};
    Vector2 boardsize{0, 0};  // stored only
    float boardalpha = 1;     // stored only
    float font = 26;
    Rect textRect{1, 1, 1, 1};  // (1, 1, 1, 1): no custom text area
    TextAnchor textanchor = TextAnchor::MiddleCenter;
    Color textColor = Color::white();
    std::vector<MsgTable> subviewInfo;

    // The board's rectangle of the last pass (B of the layout).
    Rect boardRect() const { return board_; }

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    void resetFields();
    void applyBoardInfo();
    void playOpeningSound(const std::string& name);  // "sound", from "sound_folder" if given
    void drawSubviews();
    void drawBusy();
    Rect textArea(float top) const;  // from `top` (B.y, or the spinner's bottom) to B's bottom
    void drawButtons();
    void pressButton(std::size_t i);
    // Runs "word.op": resolves the word, checks the operation, schedules it.
    void runCallback(const std::string& text);

    Rect board_;
};

}  // namespace game
