#pragma once
// What the in-game dialogs use of the play controller (`ViewPlay`), which sits above them
// and implements this; tests use a fake. The dialogs reach it through DialogPlay::play,
// which the play controller sets when it wakes and clears when it goes.

#include <string>
#include <vector>

namespace game {

class BackGroundView;
class BuildData;
class Char;

class DialogPlay {
public:
    virtual ~DialogPlay() = default;

    static DialogPlay* play;  // the live play controller, or null

    // ---- information board, dice prompt, land purchase and upgrade ----
    virtual Char* getCurrChar() = 0;          // `getCurrChar`: the seat whose turn it is, or null
    virtual Char* getIdChar(int charId) = 0;  // `getIdChar`: the seat of that character, or null
    virtual BackGroundView* board() = 0;      // `imgBG`: the board view, or null
    virtual int happendEvent() const = 0;     // `happendEvent`: the modal event (EVENT_ID)
    virtual void setHappendEvent(int event) = 0;  // writes `happendEvent`
    virtual bool npcWorking() const = 0;          // `npcWorking`: the seat's god acts this round
    virtual void setNpcWorking(bool on) = 0;      // writes `npcWorking`
    // A named operation of the play controller after a delay, as its own timed calls:
    // "readyToWalk", "startThisRound", "waitForUpdateLandImage", "startDevelopEvent".
    virtual void callPlayLater(const std::string& op, double delaySeconds) = 0;
    virtual void endLandInfo() = 0;         // `endLandInfo`: closes the land bubble
    virtual void startCardInfo() = 0;       // `startCardInfo`: the card hand dialog
    virtual void startPlayDice() = 0;       // `startPlayDice`: the dice prompt for the seat
    virtual void doSelectLandEvent() = 0;   // `doSelectLandEvent`: confirms the chosen cell
    virtual void endSelectLandEvent() = 0;  // `endSelectLandEvent`: leaves the cell choice
    virtual bool checkNPCWork() = 0;        // `checkNPCWork`: the seat's god acts on its cell
    virtual int checkMoodEvent(const std::string& key) = 0;  // `checkMoodEvent`: a mood line
    // `startSystemBoardEvent`: the message board at once (family, entry, speaker, special).
    virtual void startSystemBoardEvent(int family, int entry, int speaker, int specialId,
                                       const std::vector<std::string>& values) = 0;
    // `waitForSystemBoard`: the same after `timer` seconds.
    virtual void waitForSystemBoard(double timer, int family, int entry, int speaker, int spcId,
                                    const std::vector<std::string>& values) = 0;
    virtual void startDevelopEvent() = 0;   // `startDevelopEvent`: the research centre dialog
    virtual void startBuildManEvent() = 0;  // `startBuildManEvent`: the builders raise the land
    // `Char.AI_decideDice`: how many of `maxdice` dice a computer seat throws (1..maxdice).
    virtual int AI_decideDice(Char& seat, int maxdice) = 0;

    // ---- bank and ATM, loans, month-end settlement, bankruptcy, victory ----
    virtual void updateCharNumberInfoImage() = 0;  // refreshes the information board's panels
    virtual void readyToNextTurn() = 0;            // ends the turn and starts the next
    // The standings of the living seats, best first: [character ids, total properties,
    // land properties].
    virtual std::vector<std::vector<int>> checkPropertyRank() = 0;
    virtual bool checkGameTime() = 0;      // the day limit is reached (the leader is current)
    virtual void startVictoryEvent() = 0;  // opens the game-over view for the current seat

    // ---- card shop, auction, roulette, development centre ----
    // `conti_go_state_check`: the current seat's turn checks run again (an event ended
    // without moving the walk on).
    virtual void conti_go_state_check() = 0;
    // `tempBufferArr`: the pending-event queue, records as JSON text, oldest first.
    virtual std::vector<std::string>& tempBufferArr() = 0;
    // `MagicView.claimWhoWorksWaitFor`: the magic house takes up the pending-event queue
    // after `delay` seconds (the play controller forwards it).
    virtual void claimWhoWorksWaitFor(double delay) = 0;
    // `Char.saleAI`: a computer bidder's bid class at the standing price `nowPrice` for
    // `land`: -1 gives up, 0 passes, 1, 2, 3 raise by 50, 100, 1000.
    virtual int AI_saleAI(Char& seat, int nowPrice, BuildData& land) = 0;

    // ---- destiny, news, magic house ----
    // (the pending-event queue `tempBufferArr` is in the section above)
    // `checkBeSetupCard`: queues an event on a seat and offers its counter cards first.
    virtual void checkBeSetupCard(int toCharid, int fromCharid, const std::string& event,
                                  const std::string& event_id) = 0;
    virtual void goOnBufferEvent() = 0;             // `goOnBufferEvent`: the queue goes on
    virtual void setPayMoney(int amount) = 0;       // writes `payMoney`, the charge due
    virtual void setTotalPayMoney(int amount) = 0;  // writes `totalPayMoney`
    virtual void setIsCheckRound(bool on) = 0;      // writes `isCheckRound`: settle shortfalls
    // `startUpgradeEvent`: raises a land (floor 1: one floor; else to the top), or with
    // `wholeStreet` its owner's lands of its street; kind is an EVENT_ID, eventId the news
    // or card number. It ends by going on with the queue.
    virtual void startUpgradeEvent(BuildData& land, int kind, int eventId, int floor,
                                   bool wholeStreet) = 0;
    // `startDestroyEvent`: the same for pulling down (floor 0 a floor off the land, 1 a
    // level off the building, 5 the building, -1 the land taken from its owner).
    virtual void startDestroyEvent(BuildData& land, int kind, int eventId, int floor,
                                   bool wholeStreet) = 0;
    // `startFireHouseEvent`: the fire on each land (`Fire.create`).
    virtual void startFireHouseEvent(const std::vector<BuildData*>& lands) = 0;
    // `Wind.create()`: the whirlwind swaps the cells of the seats on the road and resumes
    // the walk itself.
    virtual void startWindEvent() = 0;
    // `Char.AI_checkMagicItem`: the magic item (MAGIC_ITEM 0..9) a computer seat picks
    // under the magic house's condition (5..16).
    virtual int AI_checkMagicItem(Char& seat, int select_condition) = 0;

    // ---- lottery tickets and draw ----
    // `endLotteryDraw`: the lottery draw has closed. The day's month end and day limit still
    // run; otherwise slot 0 is saved (autosave) and the current seat's round starts.
    virtual void endLotteryDraw() = 0;
    // `Char.AI_checkForBuyLottery`: a computer seat on the lottery square decides on a
    // ticket; true when it bought one. It hands the turn on itself (the walk goes on).
    virtual bool AI_checkForBuyLottery(Char& seat) = 0;

    // ---- card prompts and card use ----
    // `selectChar`: the seat the player prompt picked as the announced card's target.
    virtual void selectChar(int charId) = 0;
    // `endSelectDiceEvent`: the dice-total prompt's answer, the total to throw or -1 for
    // none; closes the prompt.
    virtual void endSelectDiceEvent(int step) = 0;
    // `hitBack`: the counter card a hit seat answers with (-1 none).
    virtual void hitBack(int hitbackCard) = 0;

protected:
    DialogPlay() = default;
    DialogPlay(const DialogPlay&) = default;
    DialogPlay& operator=(const DialogPlay&) = default;
};

}  // namespace game
