#pragma once
// The magic house. The house draws a condition that some living seat meets (the highest
// worth, the most cards, riding a motorbike ...); the seats that meet it best are the
// targets. The visitor picks one of ten magic items, which then works on every target in
// turn, the visitor last. A human visitor sees the dialog (the wizard's lines, the ring of
// items, the closing animation); a computer visitor decides at once without it
// (runWithAI). Both fill the play controller's pending queue with one magic record per
// target; the message board then shows each target's item and its ending carries it out,
// claiming the next record through claimWhoWorksWaitFor.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/data/TextTable.h"
#include "game/shell/BasicView.h"
#include "game/shell/ColorAni.h"

namespace game {

class MagicView : public BasicView {
    ENGINE_BEHAVIOUR(MagicView, BasicView)

public:
    // The dialog's steps (lines 0 to 4 of "Magic") and the conditions (lines 5 to 16).
    enum MAGIC_SPEAK_INDEX : int {
        WELCOME = 0,
        I_CHOSE = 1,
        SHOW_CONDITION = 2,
        U_CHOSE = 3,
        SHOW_MAGIC = 4,
        C_PROPERTY = 5,
        C_LANDS = 6,
        C_BUILDINGS = 7,
        C_MONEY = 8,
        C_BANK = 9,
        C_CARDS = 10,
        C_WALKER = 11,
        C_MOTOR = 12,
        C_CAR = 13,
        C_STICK = 14,
        C_MAN = 15,
        C_WOMAN = 16,
    };
    // The items: the "event_id" of a "magic" record of the pending queue.
    enum MAGIC_ITEM : int {
        MAGIC_GET_CARD = 0,
        MAGIC_JAIL = 1,
        MAGIC_HOS = 2,
        MAGIC_BUILDUP = 3,
        MAGIC_DESTROY = 4,
        MAGIC_STAY = 5,
        MAGIC_TURN = 6,
        MAGIC_SALE_CARDS = 7,
        MAGIC_DESTINY = 8,
        MAGIC_SAVE_MONEY = 9,
    };
    static constexpr int kItems = 10;

    static MagicView* _MagicView;
    static MagicView* delegates() { return _MagicView; }
    static std::string KEY;  // the ranking key of the condition being ranked; "" for none

    static void create();  // a human visitor: the dialog
    void expireView();
    void initCondition();  // draws the condition; the targets' faces
    // The target seat ids of a condition: those tied at the top of its ranking, or every
    // living seat that matches it, in turn order.
    static std::vector<int> checkMagicRank(int select_condition);
    void setSpeakIdx(int idx);
    void nextSpeak();
    void animation1();
    void animation2();
    void animation3();
    void endMagic();
    static void runWithAI();  // a computer visitor: no dialog
    void pickItem();          // the computer's item
    void updateUseToMagic();  // filters the targets by the item and fills the queue
    std::string getCondiItemString();
    std::string getMagicString(int index);
    // Shows the magic result of the first queued record's seat: at once (waitTime <= 0)
    // with the camera on the seat, or after waitTime seconds.
    static void claimWhoWorksWaitFor(float waitTime);

    int select_condition = -1;
    int select_item = -1;
    std::vector<std::string> imgChar;  // the targets' faces, from "charface"
    int speakIndex = 0;
    std::string message;
    TextTable::Lines magicStrings;
    bool updateStrings = false;
    ColorAni char_color{{1, 1, 1, 0}};
    ColorAni bg_color{{1, 1, 1, 0}};
    ColorAni witch_color{{1, 1, 1, 1}};
    ColorAni item_color{{1, 1, 1, 0.5f}};
    Vector2 play_magic_wizard_pos{140, 178};
    std::array<Vector2, kItems> play_magic_item_pos{{{114, 62},
                                                     {234, 72},
                                                     {380, 92},
                                                     {440, 192},
                                                     {438, 318},
                                                     {366, 390},
                                                     {244, 468},
                                                     {90, 404},
                                                     {12, 314},
                                                     {56, 178}}};
    Vector2 play_magic_word_pos{90, 374};
    std::array<Vector2, 6> play_chars_pos{};

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    void drawFaces(const Rect& bg);
};

}  // namespace game
