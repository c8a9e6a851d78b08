#pragma once
// The lottery: the ticket counter (LotteryView) and the monthly draw (RunLottoView).
//
// One lottery runs with the numbers 1 to Constants::LOTTO_NUM_MAX (28); a number is held by
// one living seat at a time and the ticket money goes into the jackpot GameData::lottery.
//
// LotteryView opens in two modes. Manual: a human seat that stops on a lottery square picks
// one free number at the full price (GameData::aLottoAmount). Automatic: the information
// board's lottery button lets the seat buy 1 to 3 - buyLottoCount tickets with random free
// numbers at half the price. When it closes the seat gets its action bar back (it came from
// the information board before the dice) or the walk goes on.
//
// RunLottoView is the draw that the turn loop opens on the draw day: one number from 1 to
// 28; the first living seat in turn order holding it wins the whole jackpot and every
// seat's tickets are void; with no holder jackpot and tickets stay. It plays its timed
// lines without input (11.6 s won, 13.3 s unwon) with the information board hidden, then
// hands back to the play controller's endLotteryDraw.
//
// Both read their lines from the text file "Lottery" (lines 0-6 the counter, 7-14 the draw).

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/BasicView.h"

namespace game {

class Char;

// The lines of the text file "Lottery" and the jackpot text both dialogs show.
namespace lottery {
std::vector<std::string> loadLines();  // the lines of "Lottery" (none when missing)
std::string lineOf(const std::vector<std::string>& lines, int index);  // "" when missing
std::string jackpotText();  // the jackpot with thousands separators
}  // namespace lottery

class LotteryView : public BasicView {
    ENGINE_BEHAVIOUR(LotteryView, BasicView)

public:
    // The clerk's steps: lines 0 to 6 of "Lottery".
    enum SPEAK_INDEX : int {
        COMPUTER = 0,      // the automatic board waits for a choice
        HELLO = 1,         // welcome, then the price
        ONE_THOUSAND = 2,  // the ticket price, then the choice
        CHOOSE = 3,        // waits for a number or the exit button
        GOODLUCK = 4,      // bought; closes after 1.5 s
        NOMONEY = 5,       // too little cash, then NEXTTIME
        NEXTTIME = 6,      // nothing bought; closes after 1.5 s
    };
    static constexpr int kNumbers = 28;
    static constexpr int kAutoFlashes = 10;     // flashes before each automatic pick
    static constexpr double kSpeakStep = 2.0;   // HELLO, ONE_THOUSAND, NOMONEY
    static constexpr double kCloseDelay = 1.5;  // GOODLUCK, NEXTTIME

    static LotteryView* _LotteryView;
    static LotteryView* delegates() { return _LotteryView; }
    // Opens the counter for the current seat: `autoMode` false at the lottery square, true
    // from the information board. `invalidNumbers` is not used: the held numbers are read
    // from the seats.
    static void create(int reward, const std::vector<int>& invalidNumbers, bool autoMode);
    void init(int reward, const std::vector<int>& invalidNumbers, bool autoMode);

    void setSpeakIdx(int idx);
    void nextSpeak();
    void pressNumber(int n);          // buys free number n at the full price
    void pressAutoButton(int count);  // the automatic board: buy `count` tickets
    void autoSelect();                // buys one random free number at half the price
    void closeCounter();              // the view exits (after GOODLUCK and NEXTTIME)

    // The top-left corner of number n's 60 x 60 cell on the grid.
    static Vector2 cellOf(int n);
    static int ticketPrice();  // the full ticket price

    std::array<bool, kNumbers + 1> numberState{};  // n is held by a living seat (from 1)
    std::vector<int> validNumbers;                 // the free numbers, ascending
    int chosenNumber = 0;                          // picked or flashing; 0 for none
    std::vector<int> chosenNumbers;                // bought in this automatic run
    bool autoSelectMode = false;
    bool autoBoard = false;  // the automatic first board (how many tickets) shows
    int autoAmount = 0;      // automatic tickets still to buy
    bool autoAnimate = false;
    int aniCountdown = 0;  // flashes left before the next automatic pick
    float deltaTime = 0;
    float deltaTimeSet = 0.05f;  // the flash period
    int speakIndex = 0;
    std::string message;
    std::vector<std::string> lotteryStrings;
    bool updateStrings = false;
    std::string reward;  // the jackpot with thousands separators
    Color chosenColor{0, 0, 0, 0.5f};
    Rect dialogFrame{44, 102, 234, 86};
    Rect rewardFrame{448, 142, 254, 40};
    Rect jump{252, 220, 86, 68};  // the grid's corner and its cells' pitch

protected:
    void onAwake() override;
    void onUpdate() override;  // the back key, then the flash timer
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int randomFreeNumber() const;  // 0 when every number is held
    void drawAutoBoard();
    void drawGrid();
};

class RunLottoView : public BasicView {
    ENGINE_BEHAVIOUR(RunLottoView, BasicView)

public:
    // The announcer's steps: lines 7 to 14 of "Lottery".
    enum SPEAK_INDEX : int {
        LOTTERY = 7,          // the draw opens
        RUNING = 8,           // the machine runs; the number after 3 s
        WINNERIS = 9,         // and the winner is ...
        WINNER = 10,          // the winner's name
        CONGRADULATION = 11,  // the jackpot won; closes after 1.5 s
        NOONE = 12,           // nobody holds the number
        NEXTMONTH = 13,       // the jackpot rolls over
        HOPE = 14,            // better luck; closes after 2.1 s
    };
    static constexpr int kBars = 6;

    static RunLottoView* _RunLottoView;
    static RunLottoView* delegates() { return _RunLottoView; }
    static void create();
    void expireView();  // draws the number and opens

    void setSpeakIdx(int idx);
    void nextSpeak();
    void runOut();     // finds the winner and pays out
    void closeDraw();  // the view exits (after CONGRADULATION and HOPE)

    int rewardNumber = 0;  // the number drawn, 1 to 28
    int winner = -1;       // the winning seat's id, -1 for none
    // Each living seat's tickets as they stood at opening, in turn order.
    std::vector<std::pair<int, std::string>> playerLotteries;
    std::string reward;  // the jackpot at opening, with thousands separators
    int speakIndex = LOTTERY;
    std::string message;
    std::vector<std::string> lotteryStrings;
    bool updateStrings = false;
    bool showNumber = false;
    int ballIndex = 1;  // the ball machine's frame, 1 to 3
    int countDown = 0;  // drawing passes of the spinning machine
    Vector2 dialogPos{116, 70};
    Rect dialogFrame{134, 83, 234, 86};
    Rect rewardFrame{460, 86, 232, 40};
    Vector2 jackpotPos{596, 66};
    Vector2 ballsPos{464, 334};
    Vector2 ballPos{523, 268};
    std::array<Rect, kBars> playerRect{Rect{152, 508, 310, 48}, Rect{488, 508, 310, 48},
                                       Rect{152, 572, 310, 48}, Rect{488, 572, 310, 48},
                                       Rect{152, 636, 310, 48}, Rect{488, 636, 310, 48}};

    // The vertical offset of the whole draw: -70 with 5 or more seats' bars, else 0.
    float drawOffset() const;
    static std::string ballName(int number);  // "ball_" + the number in two digits

protected:
    void onAwake() override;
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool boardHidden_ = false;  // this draw hid the information board
};

}  // namespace game
