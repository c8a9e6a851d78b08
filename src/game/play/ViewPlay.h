#pragma once
// ViewPlay: the play controller, one component on the shared play object. It holds the
// seats of the running game in turn order, the modal event in progress, the charge due,
// the queue of pending events and whether the game may start its turns, and it runs the
// turn flow: set-up and restore, the turn loop and its day tasks, the round start, the
// dice end and walk start, the squares and their fees, victory, the message board and
// its closing dispatcher, and the pending-event queue.
//
// The declarations are grouped by the part of the turn flow they belong to; each group's
// operations live in the files named in its heading. Operations called by name are
// registered by their group (addSetupOps, addRoundOps, addBoardOps), which the class's one
// operation table calls.
//
// Five names of the play controller's data are also operations of the seams it
// implements (`happendEvent`, `isReadyToPlay`, `tempBufferArr`, `imgPutNpc`,
// `npcWorking`): the fields carry a trailing underscore.

#include <array>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/OpTable.h"
#include "engine/core/Ref.h"
#include "engine/sprite/FrameClip.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/data/CGPoint.h"
#include "game/dialogs/DialogPlay.h"
#include "game/events/EventPlay.h"
#include "game/menus/PlayLaunch.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"
#include "game/shell/ShellScreens.h"
#include "game/shell/ViewBase.h"

namespace game {

class BackGroundView;
class BuildData;

class ViewPlay : public ViewBase,
                 public BoardPlay,
                 public SeatHost,
                 public PlayLaunch,
                 public PendingEvents,
                 public CurrentSeat,
                 public DialogPlay,
                 public EventPlay {
    ENGINE_BEHAVIOUR(ViewPlay, ViewBase)

public:
    // Timed calls of its own operations name the member (`callLater(&ViewPlay::readyToNextTurn,
    // 0.1)`); the by-name form below is the board's, and a string literal is ambiguous here.
    using engine::Behaviour::callLater;
    static ViewPlay* delegates;    // the one instance while it exists
    static BackGroundView* imgBG;  // the board view of the play object
    static constexpr const char* PLAYERID = "playerId";
    static constexpr const char* PROPERTY = "property";
    static constexpr const char* LANDPROPERTY = "landProperty";

    // ---- the controller's data ----
    std::array<engine::Ref<Char>, 6> chars{};  // the seats by turn index
    int happendEvent_ = _EVENT_NON_;           // EVENT_ID of the modal event in progress
    int payMoney_ = 0;                         // the charge due on arrival
    int totalPayMoney_ = 0;                    // its total before waivers
    bool isReadyToPlay_ = false;               // no turn starts while false
    bool isCheckRound = false;                 // the settlement sweep after a news event
    int checkRounds = 0;
    std::vector<std::string> tempBufferArr_;  // the pending-event queue, JSON records
    bool npcWorking_ = false;                 // the seat's god acts when its round starts
    int hiding_talking = -1;                  // -1, 38 or 40: the hidden character's line due
    engine::ObjectRef imgPutNpc_;             // the road item's ghost during a target choice
    int testCardID = -1;                      // always -1: a random card of the hand

    // ---- set-up, restore, turn loop, victory ----
    // (ViewPlay.cpp, ViewPlay_setup.cpp, ViewPlay_restore.cpp, ViewPlay_turn.cpp,
    //  ViewPlay_victory.cpp, ViewPlay_seams.cpp)
    static void addSetupOps(engine::OpTableBuilder<ViewPlay>& ops);
    void clearAllChar();
    void initGame() override;
    void initCharOrigin();
    void initGameView();
    void reloadSuit() override;
    void switchToPlay();
    void initLoadGame(const engine::JsonValue& records) override;
    void closeWebView() override;
    void readyToNextTurn() override;
    void checkCPI();
    void checkForNewNPC() override;
    void checkGameActivityNPC();
    bool checkNPCWork() override;
    void startBankInterestEvent();
    void startMonth1day();
    void updateCharNumberInfoImage() override;
    bool checkAnyCharVictory();
    bool checkGameTime() override;
    std::vector<std::vector<int>> checkPropertyRank() override;
    static int CompareProperty(const engine::JsonValue& x, const engine::JsonValue& y);
    void startVictoryEvent() override;
    // The day tasks of a new day, in order; false when one of them took the game over (the
    // lottery draw, the month end, the end of the game) and the turn starts from there.
    bool runDayTasks();
    // The day tasks after the lottery draw: the month end, then the day limit; false when
    // one of them took the game over.
    bool runMonthEndAndDayLimit();
    // The lottery draw has closed: the month end and the day limit of the day still run,
    // then slot 0 is saved (autoSave) and the round starts. Called by name.
    void endLotteryDraw() override;
    // The month-end settlement has closed: the game ends on the day limit, else slot 0 is
    // saved and the month starts. Called by name.
    void endBankInterestEvent();
    // A set-up or restore that cannot go on: the message, then back to the main menu.
    void refuseGame(const std::string& message);
    void leaveRefusedGame();  // the refusal's button; called by name
    // The seats of the game in turn order as the ranking sees them: the living ones.
    std::vector<Char*> livingSeats();
    static int livingHumanCount(const std::vector<Char*>& living);
    // Openings of the dialogs and the information board's calls that the turn flow makes;
    // each is one small function so that its dialog replaces the body (docs/play.md).
    void openLotteryDraw();           // RunLottoView.create
    void openMonthEndSettlement();    // BankCaculateView.create
    void openGameOver();              // GameOverView.create
    void infoBoardCloseActionBar();   // MainInfoView.closeUserMainBar
    void infoBoardUpdateRound();      // MainInfoView.enableStock and updateRound
    void infoBoardSetAIBar(bool on);  // MainInfoView.enableAIBar / disableAIBar
    void registerSlotParts();         // the seats' and the board's slot adapters
    void removeSlotParts();

    // ---- round start, dice end and walk start, squares and fees, pending queue ----
    // (ViewPlay_round.cpp, ViewPlay_walk.cpp, ViewPlay_squares.cpp, ViewPlay_pending.cpp)
    static void addRoundOps(engine::OpTableBuilder<ViewPlay>& ops);
    void startThisRound() override;
    void hiding_char_speak();
    void conti_go_state_check() override;
    void startPlayDice() override;
    void readyToWalk();
    void startSelectDirEvent();
    void endDiceEvent();
    void endSelectDiceEvent(int step) override;
    std::vector<int> getPicRoadDirections(CGPoint point);
    std::vector<int> getRoadDirections(CGPoint point);
    int checkRoadDirections(CGPoint point);
    void startTransferPoint();
    void updateStepImage();
    void startBankEvent();
    void startCardStoreEvent();
    void startNewsEvent();
    void startDestinyEvent();
    void startMagicEvent();
    void startLotteryEvent();
    void startGameEvent(int gameid) override;
    void startRouletteEvent();
    bool startChargeLandEvent() override;
    void shineShouldPayLand(const std::vector<BuildData*>& lands) override;
    void checkGOVLevyOrBankRuptcy();
    void startGOVSaleStock(int needpay);
    void startGOVLevyEvent();
    void shineLandAndGOVSale(float waittime, float saletime, const std::vector<BuildData*>& lands);
    void endGOVLevyEvent(BuildData& land);
    void startGOVSaleEvent();
    void startBankRuptcyEvent();
    void checkBeSetupCard(int toCharid, int fromCharid, const std::string& event,
                          const std::string& event_id) override;
    void hitBack(int hitbackCard) override;
    void goOnBufferEvent() override;
    void removeTempBuffer1st() override;
    void addTempBuffer(const std::string& json) override;

    // One record of the pending-event queue, as the queue's operations work on it. The
    // queue keeps each record as its JSON text (the board's events write into it too); a
    // text is read into this form once, checked, and written back only from it.
    struct PendingRecord {
        std::string event;                 // "usecard", "landfee", "destiny", "magic" ...
        std::string eventId;               // "event_id": a card, an owner, a result, a mood
        int toCharId = -1;                 // the seat the event hits (-1: none)
        std::optional<int> fromCharId;     // where it comes from (-1 none, 810 a god)
        std::optional<int> beHitbackCard;  // the counter card already played (40, 41)
        std::string beHitbackCardName;     // its name, for the log and displays

        // The record of a JSON text: an object with a text "event", "toCharId" as an
        // integer or its text, and the other keys texts or numbers where present. Nothing
        // (the reason in `why`) for anything else.
        static std::optional<PendingRecord> parse(std::string_view json,
                                                  std::string* why = nullptr);
        // The stored form: every value as a text, the optional keys only when set.
        std::string dump() const;
        int eventNumber() const;  // "event_id" as an integer, -1 when it is none
    };
    // A mini-game's reward handed back by the root controller, "id;reward": the seat whose
    // turn it is takes it (called by name).
    void checkGameReward(const std::string& idAndReward);

protected:
    // ---- the openers of the dialogs, board events and computer decisions the turn flow
    // reaches (ViewPlay_round.cpp and the files of the dialogs they open) ----
    // Each opens one dialog, starts one event or asks one computer decision; virtual so
    // that a test controller can record the call instead.
    virtual void openDiceDialog(int charId, int step);  // PlayDiceView.create(id, step)
    virtual void openUserMainBar(Char& seat);           // MainInfoView.openUserMainBar
    virtual void closeUserMainBar();                    // MainInfoView.closeUserMainBar
    virtual void showBoardMask(bool on);                // MainInfoView.showMask / hiddenMask
    virtual void closeDiceDialog();                     // PlayDiceView's destroy
    virtual void closeSelectDiceDialog();               // SelectDiceView's close
    virtual void openSelectDirDialog(Char& seat);       // SelectDirView.create
    virtual void seatRoundAI(Char& seat);               // Char.AI at the round start
    virtual int seatDecideDirection(Char& seat);        // Char.AI_decideDirection
    virtual void seatSquareAI(Char& seat);              // Char.AI at the bank or card shop
    virtual void seatGameAI(Char& seat, int gameid);    // Char.AI at _EVENT_GAME_
    virtual void seatBuyLottery(Char& seat);            // Char.AI_checkForBuyLottery
    virtual void seatAskHitBack(Char& seat, const std::vector<int>& cards);  // AI_askHitBack
    virtual void openAskHitBackDialog(const std::vector<int>& cards, int toCharId);
    virtual void openATMDialog();                     // ATMView.create
    virtual void openCardStoreDialog();               // CardStoreView.create
    virtual void openNewsDialog();                    // NewsView.create
    virtual void openDestinyDialog();                 // DestinyView.create
    virtual void openMagicDialog(bool computer);      // MagicView.create / runWithAI
    virtual void openLotteryDialog();                 // LotteryView.create(lottery, none, 0)
    virtual void openRouletteDialog();                // RouletteView.create
    virtual void openAuctionDialog(BuildData* land);  // AuctionView.create(land)
    virtual void openBankruptDialog();                // BankruptView.create
    virtual void playMiniGame(int gameid);            // RootViewController.playGame
    virtual void startDestroyCar(Char& seat);         // DestroyChar.create
    virtual void startPoliceCar(Char& target);        // PoliceCar.create(T)
    virtual void startUFO(Char& target);              // UFO.create(T)
    virtual void startAirplane(Char& target);         // Airplane.create(T)
    virtual void claimMagicResult(double wait);       // MagicView.claimWhoWorksWaitFor
    virtual bool pollingOnline() const;               // Globals.isDoing
    virtual void updateCollectionHidingChar(const engine::JsonValue& table);
    virtual bool check_InGameADVedio();                          // Globals.check_InGameADVedio
    virtual void check_ADVedio(const engine::JsonValue& table);  // Globals.check_ADVedio

private:
    engine::Task<> gameEventSteps(int gameid);
    engine::Task<> landSaleSteps(float waittime, float saletime, std::vector<CGPoint> cells);
    engine::Task<> laterSteps(double seconds, std::function<void()> then);
    void afterDelay(double seconds, std::function<void()> then);  // a step sequence
    void moodLine(int charId, const std::string& outcome);        // family 38 for that seat
    void hitLine(int charId, int card);                           // family 41 for that seat
    std::optional<PendingRecord> frontRecord();  // the first record; a malformed one dropped
    std::optional<PendingRecord> lastRecord() const;
    std::string queueText() const;  // the records joined with ","
    int malthorneStage(const std::string& month) const;
    std::vector<CGPoint> landCells(const std::vector<BuildData*>& lands) const;

public:
    // ---- message board and its closing dispatcher ----
    // (ViewPlay_board.cpp, ViewPlay_dispatch.cpp; the board itself is SystemStringView)
    static void addBoardOps(engine::OpTableBuilder<ViewPlay>& ops);
    void startSystemBoardEvent(int family, int entry, int speaker,
                               const std::vector<std::string>& values) override;
    void startSystemBoardEvent(int family, int entry, int speaker, int specialId,
                               const std::vector<std::string>& values) override;
    void waitForSystemBoard(double timer, int family, int entry, int speaker, int spcId,
                            const std::vector<std::string>& values) override;
    // The step sequence behind waitForSystemBoard; round start and card handlers start it
    // directly.
    void waitingForSystemBoard(double timer, int family, int entry, int speaker, int spcId,
                               const std::vector<std::string>& values);
    int checkMoodEvent(const std::string& key) override;
    void endOfSystemBoard();
    // The board-closed handlers by family, each with the entry already reduced to 0..99.
    void endOfSystemBoard_SYS_TEXT_STR_(int family, int entry, int speaker, int spcId,
                                        const std::vector<std::string>& values);
    void endOfSystemBoard_SYS_TEXT_GOD_STICK_(int family, int entry, int speaker, int spcId,
                                              const std::vector<std::string>& values);
    void endOfSystemBoard_SYS_TEXT_GOD_(int family, int entry, int speaker, int spcId,
                                        const std::vector<std::string>& values);
    void endOfSystemBoard_SYS_TEXT_EVENT_WORD_(int family, int entry, int speaker, int spcId,
                                               const std::vector<std::string>& values);
    void endOfSystemBoard_SYS_TEXT_HIDING_WORD_(int family, int entry, int speaker, int spcId,
                                                const std::vector<std::string>& values);
    // The card lines' handlers belong to card targeting and card effects; until they are
    // built each goes on with the pending queue, which resumes the turn when it is empty.
    void endOfSystemBoard_SYS_TEXT_CARD_INTRO_(int family, int entry, int speaker, int spcId,
                                               const std::vector<std::string>& values);
    void endOfSystemBoard_SYS_TEXT_USE_CARD_WORD_(int family, int entry, int speaker, int spcId,
                                                  const std::vector<std::string>& values);
    void endOfSystemBoard_SYS_TEXT_BEUSE_SELF_CARD_WORD_(int family, int entry, int speaker,
                                                         int spcId,
                                                         const std::vector<std::string>& values);
    void endOfSystemBoard_SYS_TEXT_BEUSE_CARD_WORD_(int family, int entry, int speaker, int spcId,
                                                    const std::vector<std::string>& values);
    void endOfMagicResult(int speaker);  // a magic-house result line closed (family 10, 67)
    void endOfMagicCommon();             // drops the record, claims the next or walks on
    void boardQueueStep();               // the first pending record goes on
    void godLine();                      // the current seat's god works: (14, stickState(), -1)
    void waitForUpdateLandImage();       // redraws the land at the board's selected point
    // A closed line with no continuation: logged as an error and a contract violation, so
    // a stalled game is found (the board closes and nothing further starts).
    void boardNotContinued(int family, int entry, int speaker);
    // The step sequences behind the board's waits and the dispatcher's timed calls of the
    // controller's own operations (a timed call that needs no registered name).
    engine::Task<> boardAfter(double timer, int family, int entry, int speaker, int spcId,
                              std::vector<std::string> values);
    engine::Task<> runAfter(double seconds, std::string name, void (ViewPlay::*op)());
    void callAfter(double seconds, const char* name, void (ViewPlay::*op)());
    // The dispatcher's openers: each logs its route and opens its part.
    void openMagicClaim(double waitTime);  // MagicView.claimWhoWorksWaitFor(waitTime)
    void openDevelopEvent();               // startDevelopEvent()
    void openChangeBuildEvent();           // startChangeBuildEvent()
    void openSelectLandEvent();            // startSelectLandEvent()
    void openDestroyChar();                // DestroyChar.create()
    void openSeatAI(Char& seat);           // Char.AI()
    void boardGoOnMove();                  // BackGroundView.goOnMove() now

    // ---- the seams' remaining operations (ViewPlay_seams.cpp) ----
    Char* getCurrChar() override;
    Char* getIdChar(int charId) override;
    Char* getChar(int turnIndex) override;
    bool isPlayState() const override;
    bool isReadyToPlay() const override { return isReadyToPlay_; }
    int happendEvent() const override { return happendEvent_; }
    void callLater(const std::string& op, double delaySeconds) override;
    void startUpgradeLandEvent(int eventId) override;
    void startCardInfo() override;
    void startLandInfo(BuildData& land) override;
    void endLandInfo() override;
    void startRoadItemInfo(const std::string& info) override;
    engine::GameObject* imgPutNpc() override { return imgPutNpc_.get(); }
    std::vector<std::string>& tempBufferArr() override { return tempBufferArr_; }
    std::vector<int> checkAnyOneHurt(CGPoint cell, int range) override;
    std::vector<BuildData*> checkAnyHouseBurn(CGPoint cell, int range) override;
    void startFireHouseEvent(const std::vector<BuildData*>& lands) override;
    void startDogEvent(int charId) override;
    void startSendToHospital(int charId) override;
    bool isInfoBoardTop() const override;
    void setConfirmEnabled(bool on) override;
    void setNpcSpeakIndex(int index) override;
    void playMusic(const std::string& name, bool loop) override;
    void playBgSound() override;
    void playSound(const std::string& name) override;
    void updateCollection() override;
    engine::GameObject* sweeper() override;
    std::vector<Char*> getChars() override;
    Char& newSeatAt(int turnPos, int charId) override;
    int payMoney() const override { return payMoney_; }
    void setPayMoney(int amount) override { payMoney_ = amount; }
    int totalPayMoney() const override { return totalPayMoney_; }
    void setCardButtonEnabled(bool on) override;
    BackGroundView* board() override;
    void moveScreenToPoint(CGPoint cell) override;
    CGPoint getMapPosWithPoint(CGPoint cell) override;
    float mapDepth(int layer, int x, int y, int priority) override;
    void addToBoard(engine::GameObject& sprite) override;
    void removeFromBoard(engine::GameObject& sprite) override;
    void moveImageView(engine::GameObject& sprite, CGPoint cell) override;
    engine::Behaviour* createBomb(int charId) override;
    void npcWork(NPC& figure) override;
    void npcRefuseWork(NPC& figure) override;
    void checkForThrowCard(Char& seat, int count) override;
    const engine::JsonValue* godActivity() override;
    int currentCharId() const override;

    // ---- the in-game dialogs' view of the controller (ViewPlay_dialogs.cpp) ----
    // The information board, the dice prompt, the land dialog; the bank, the month end,
    // the bankruptcy and the victory. Each forwards to the operation of the same name.
    static void addDialogOps(engine::OpTableBuilder<ViewPlay>& ops);
    bool npcWorking() const override { return npcWorking_; }
    void setNpcWorking(bool on) override { npcWorking_ = on; }

    // ---- the squares' dialogs and the computer player (ViewPlay_squaredialogs.cpp) ----
    // What the card shop, auction, roulette, development centre, destiny, news, magic house
    // and lottery ask of the controller, and the computer seats' decisions it asks for.
    static void addSquareDialogOps(engine::OpTableBuilder<ViewPlay>& ops);
    void setHappendEvent(int event) override;  // also the seats' hook
    void clearNpcWorking() override;
    void claimWhoWorksWaitFor(double delay) override;
    int AI_saleAI(Char& seat, int nowPrice, BuildData& land) override;
    void setTotalPayMoney(int amount) override { totalPayMoney_ = amount; }
    void setIsCheckRound(bool on) override { isCheckRound = on; }
    void startUpgradeEvent(BuildData& land, int kind, int eventId, int floor,
                           bool wholeStreet) override;
    void startDestroyEvent(BuildData& land, int kind, int eventId, int floor,
                           bool wholeStreet) override;
    void startWindEvent() override;
    int AI_checkMagicItem(Char& seat, int select_condition) override;
    bool AI_checkForBuyLottery(Char& seat) override;
    void startMonsterEvent();     // the monster card's beast (an area effect)
    void startDestroyCarEvent();  // the demolition car card's car (an area effect)
    void runDevelopCentre();      // startDevelopEvent's work: the research centre or its decision
    void callPlayLater(const std::string& op, double delaySeconds) override;
    void doSelectLandEvent() override;
    void endSelectLandEvent() override;
    void startDevelopEvent() override;
    void startBuildManEvent() override;
    int AI_decideDice(Char& seat, int maxdice) override;

    // ---- the animated board events' view of the controller (ViewPlay_events.cpp) ----
    // The openings of the transport, moving and sweeping events, and the alpha steps of a
    // sprite the events and the land blinks use (ViewPlay_fade.cpp).
    engine::GameObject& eventHost() override { return gameObject(); }
    void fade(engine::GameObject& sprite, float time, float alpha, int repeatTimes,
              engine::WrapMode wrapmode) override;
    engine::Task<> fadeSteps(engine::ObjectRef sprite, float time, float alpha, int repeatTimes,
                             engine::WrapMode wrapmode);

    // ---- land and blast events, area effects ----
    // (ViewPlay_area.cpp)
    // The blast square of side `range` around a cell (one more, shifted a cell right, on a
    // tall land's marked cell), as "x,y" texts row by row; cells off the map's top or left
    // are left out.
    std::vector<std::string> getBurnRange(CGPoint boomPos, int range);
    // SeatHost: the blast area as the computer's nuclear check weighs it (ViewPlay_aicards.cpp).
    std::vector<std::string> blastCells(CGPoint cell, int range) override;
    // The lands' change after the blink: waits `waittime`, raises (a floor, or to the top
    // floor of the kind) or pulls down (destroy mode `floor`) the owned lands at the cells,
    // queues a news or destiny result's reactions once per owner, then endAreaEvent.
    engine::Task<> doUpgrade(float waittime, int kind, int eventId, int floor,
                             std::vector<CGPoint> cells);
    engine::Task<> doDestroy(float waittime, int kind, int eventId, int floor,
                             std::vector<CGPoint> cells);
    // Hands back after an area effect: the angel card's development centre or top-floor
    // line for the current seat's land, else the pending queue.
    void endAreaEvent(int kind, int cardId, int floor, const std::vector<CGPoint>& cells);
    // (ViewPlay_landevents.cpp: the openings of the builders, the monster, the demolition
    // car and vehicle, and the fires)
    BuildData* selectedLand(const char* who);  // the land at the selected cell, or null (logged)

    // ---- card targeting, the card hand and the information bubble (ViewPlay_cards.cpp) ----
    // A card is announced (family 18), its target chosen here (a seat, a land or road cell,
    // a dice total, a stock), and its effect follows the user's card-use line (family 39).
    // A computer seat's choices arrive through its bufferEvent or the selected point.
    static void addCardOps(engine::OpTableBuilder<ViewPlay>& ops);
    void startSelectCharEvent(int withOutCharId);  // -1: anyone may be offered
    void startSelectCharEventExcept(const std::vector<int>& withOutCharIds);
    void selectChar(int charId) override;
    void preSelectLandEvent();    // the hint line of a land or road choice
    void startSelectLandEvent();  // the cell choice on the board
    void startSelectDiceEvent(int cardId);
    // The sleep card: the next living seat but the user falls asleep for 5 days, with its
    // line, whose close calls this again; none left: the turn checks run
    // (ViewPlay_cardwords.cpp, with the card-use, self and hit lines' handlers).
    void startSleepEvent();
    // The starters of the cards' board events: the curse from the current seat, the
    // missile on the land at the selected cell, the flight of the chosen seat (superman)
    // or of the user (sword) to the selected cell. Each event makes its own end call.
    void startBombVoodooEvent();
    void startNuclearEvent();
    void startSuperManEvent();
    void startSwordEvent();
    // After the monster card's hit line: the hidden character's step of the monster card
    // played by character 37 in a game of one person, when its month's count allows it;
    // false when it does not apply (the caller starts the round).
    bool startMonsterHuntStep();
    // The seat's piece or a land's sprite is inside the board camera's view (true without
    // a camera: nothing is off the screen then).
    bool isOnScreen(const engine::GameObject* sprite) const;
    // The pending record of a card played on a seat: {"toCharId", "event_id", "event":
    // "usecard"} with the two numbers as JSON numbers.
    static std::string useCardRecord(int toCharId, int card);

protected:
    void onAwake() override;
    void onStart() override;
    void onDestroy() override;

private:
    engine::Ref<BackGroundView> boardRef_;  // imgBG while the board lives
    engine::JsonValue godActivity_;         // the running god-offer event, as godActivity read it
    // The area effects' helpers (ViewPlay_area.cpp).
    std::vector<CGPoint> burnCells(CGPoint boomPos, int range) const;
    std::vector<CGPoint> areaCells(BuildData& land, bool wholeStreet) const;
    std::vector<BuildData*> landsAt(const std::vector<CGPoint>& cells) const;
    engine::Task<> areaEventSteps(bool upgrade, CGPoint at, std::vector<CGPoint> cells, int kind,
                                  int eventId, int floor);
};

}  // namespace game
