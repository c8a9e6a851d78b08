#pragma once
// One player seat of the running game: a human or computer player with its purses (cash,
// deposit, loan, card points), its hand of cards, its stock holdings, its lottery numbers,
// its 27 turn counters, its cell and facing on the board and its piece. A seat is known
// everywhere by its character id (`_id`), never by its turn position. It is a component on
// the play object; the play controller owns the seats in turn order and hands each one its
// host (SeatHost.h), through which the seat reaches the other seats, the board and the
// figures.
//
// The source files, by concern:
//   Char.cpp        creation, start cards, clearing, removal
//   Char_save.cpp   the 51-entry save record, its check and its load
//   Char_pay.cpp    the payment rule, worth, the government's forced stock sale
//   Char_state.cpp  turn counters, the turn start, jail, hospital, saucer, bankruptcy
//   Char_cards.cpp  the hand, card effects, monthly cards, the god offer, lottery tickets
//   Char_sprite.cpp the piece sprite, its clips and the figures riding on it
//   Char_road.cpp   the facing rules at forks and corners, the turn card, the look-ahead
//
// Faults of the design built soundly here (docs/players.md lists them): a payment never
// makes or destroys money; worth and sale proceeds are summed in 64 bits and clamped; a
// ticket bought on a draw day is drawn the next month; ids from outside are range-checked;
// a theft hands over only a card the victim really lost; a record is checked in full
// before a load changes anything.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Ref.h"
#include "engine/sprite/Atlas.h"
#include "game/board/BoardSeat.h"
#include "game/data/CGPoint.h"
#include "game/data/Enums.h"
#include "game/data/Owning.h"
#include "game/shell/ViewBase.h"

namespace engine {
class ClipPlayer;
}

namespace game {

class BackGroundView;
class BuildData;
class NPC;
class SeatBomb;
class SeatHost;

// The 27 turn counters of a seat, by index into `Char::stateCount`.
enum POSSESSION_ID : std::int32_t {
    pGOD_RICH_S = 0,
    pGOD_RICH_L = 1,
    pGOD_LUCK_S = 2,
    pGOD_LUCK_L = 3,
    pGOD_POOR_S = 4,
    pGOD_POOR_L = 5,
    pGOD_UNLUCK_S = 6,
    pGOD_UNLUCK_L = 7,
    pGOD_ANGLE_S = 8,
    pGOD_DEVIEL_S = 9,
    pGOD_LAND_S = 10,
    pJAIL = 11,
    pKIDNAP = 12,
    pSICK = 13,
    pDREAM = 14,
    pCAR = 15,
    pMOTO = 16,
    pDOUBLEFEE = 17,  // kept in the record; nothing starts or reads it
    pSTOP = 18,
    pONESTEP = 19,
    pFRIEND = 20,
    pINHOTEL = 21,
    pTRAVEL = 22,
    pFEE_FREE = 23,  // kept in the record; nothing starts or reads it
    pBANK_OFF = 24,
    pBANK_BLOCK = 25,
    pSLEEP = 26,
};

// One sale of the government's forced stock sale.
struct GovSaleRow {
    std::string stockName;
    int shares = 0;
    int proceeds = 0;
};

// One cell of the look-ahead: the cell, the facing on arrival and its layer-0 code.
struct NextStep {
    int x = 0;
    int y = 0;
    int facing = 0;
    int code = 0;
    bool operator==(const NextStep&) const = default;
};

class Char : public ViewBase, public BoardSeat {
    ENGINE_BEHAVIOUR(Char, ViewBase)

public:
    static constexpr int kRecordSize = 51;           // entries of the save record
    static constexpr int kStateCount = 27;           // turn counters
    static constexpr int kMaxHand = 1000;            // a record with more cards is damaged
    static constexpr int kMaxHoldings = 1000;        // a record with more holdings is damaged
    static constexpr float kMinStepSeconds = 0.05f;  // the shortest walk tick a setting gives

    // ---- fields, in the design's order ----
    int _id = 0;                  // character id 0..41: the seat's identity
    int money = 0;                // cash; negative after a payment beyond the purses
    int bank = 0;                 // deposit
    int credit = 0;               // loan owed
    int creditDeadline = 0;       // turns until the loan is due
    int cardPoint = 0;            // card points
    bool isAI = false;            // a computer seat
    bool useAI = false;           // a human seat the computer plays for now
    std::string lotteries;        // numbers held, ascending, joined by ","; "" for none
    engine::ObjectRef imgChar;    // the piece; null until drawn and once destroyed
    engine::ObjectRef imgFlower;  // the flower under the piece on map 9
    engine::ObjectRef imgNPC;     // the attached god's figure, a child of the piece
    std::shared_ptr<OwningList> ownStocks = std::make_shared<OwningList>();  // holdings
    int cardMax = 20;           // hand limit, from the game's setting
    std::vector<int> allCards;  // the hand, in order of acquisition
    int friendWithId = -1;      // the befriended seat's character, -1 none
    CGPoint currPos;            // the piece's cell
    int direction = 0;          // facing, DIR_ID
    CHAR_STATE_ID char_state = NORMAL;
    DO_STATE_ID go_state = _DO_STAND;
    std::array<int, kStateCount> stateCount{};  // 0: not running
    std::vector<int> stateVec;                  // running counters in start order
    std::vector<int> usedCard;                  // cards a computer seat announced this turn
    bool withBomb = false;                      // carries a time bomb
    engine::Ref<engine::Behaviour> imgBomb;     // the carried bomb figure (a SeatBomb)
    bool withDestroyCar = false;                // the wrecking-car walk flag
    int destroyCarSteps = 0;                    // steps left in the wrecking car
    int diceNum = 1;                            // dice thrown: 1, 2 or 3
    int step = -1;                              // -1 normal, 0 cannot move, 1 one step
    int cardEventId = -1;                       // card announced this turn, -1 none
    int bufferEvent = 0;                        // what card effects pass between seats
    int buyLottoCount = 0;                      // tickets bought this draw period
    bool enableBuyLotto = false;
    bool enableUseCard = true;
    bool enableUseSkill = true;
    bool enableBuyStock = false;
    bool enableSelectDir = false;  // chooses its way at the next walk start
    int thisRoundChecked = 0;      // 1 god offer looked at today, 2 monthly cards dealt
    bool dirclockwise = false;     // the turn at a fork of two ways; the walk sets it

    SeatHost* host = nullptr;  // the play controller's side; null: nothing outside changes

    // Test and tool seam: when set, atlases are taken from here instead of the view kit's
    // lookups (which read the packaged PNG too).
    std::function<engine::AtlasPtr(const std::string&)> atlasSource;

    // ---- life (Char.cpp) ----
    // A new seat component on the play object for that character, with its host.
    static Char& initWithId(engine::GameObject& playObject, int charid, SeatHost* host);
    void initChar();
    // Places a new game's seat on cell [layer, x, y] and deals its start cards.
    void initOriginPos(const std::array<int, 3>& cell);
    void clearAllState();
    void clearAllStateCount();
    void removeChar();      // clears and destroys the component
    bool isRealAI() const;  // the game's computer characters hold _id
    std::string stringValue() const;

    // ---- the save record (Char_save.cpp) ----
    engine::JsonValue saveData();
    // Whether loadData accepts the record for that character: the current layout's number
    // of entries (seatRecordEntries; the slot's repairs bring older records up to it),
    // every entry of the right kind and range. `why` receives the reason. Changes nothing.
    static bool checkRecord(int charId, const engine::JsonValue& record, std::string* why);
    // Fills a seat fresh from initWithId; false, changing nothing, for a record checkRecord
    // refuses.
    bool loadData(const engine::JsonValue& record);

    // ---- payment and worth (Char_pay.cpp) ----
    // way "" is the default rule (cash, then deposit, then debt on cash), "cash" or "bank"
    // one purse only; receivers: a character id, -1 the lottery pot, -2 nobody. Returns
    // what the purses gave. A negative amount is refused (0, nothing moves).
    int pay(int amount, const std::string& way, int toCharid) override;
    int pay(int amount, int toCharid) { return pay(amount, "", toCharid); }
    int getTotalProperty() const;       // cash + deposit - loan + lands + stocks, clamped
    int getTotalBuildProperty() const;  // the lands' total worth, clamped
    int getTotalStockProperty() const;  // shares x (price / 100), clamped
    std::int64_t getTotalCash() const;  // cash + deposit
    std::int64_t getTotalCashAndStock() const;
    // Sells random holdings until the deposit covers `need` or none is left.
    std::vector<GovSaleRow> checkGOVSaleStock(int need);

    // ---- counters and states (Char_state.cpp) ----
    void setStateCount(int type, int counts) override;
    void zeroStateCount(int type) override;
    void reduceStateCount();
    void initThisRound();
    void releaseNPC() override;       // stops every god counter, without animation
    int stickState() const override;  // the first running god counter, or -1
    int stickDays() const;            // its turns left, or -1
    bool isSleeping() const { return stateCount[pSLEEP] > 0; }
    bool isDreaming() const { return stateCount[pDREAM] > 0; }
    bool isAwake() const override { return !isSleeping() && !isDreaming(); }
    bool isDriveCar() const override { return stateCount[pCAR] > 0; }
    bool isDriveMoto() const override { return stateCount[pMOTO] > 0; }
    bool isOneStep() const { return stateCount[pONESTEP] > 0; }
    bool isUnableMove() const { return stateCount[pSTOP] > 0; }
    bool isBankBlock() const { return stateCount[pBANK_BLOCK] > 0; }
    bool isBankOpen() const override { return stateCount[pBANK_OFF] == 0; }
    int inJailDays() const override { return stateCount[pJAIL]; }
    int inDisapperDays() const { return stateCount[pKIDNAP]; }
    int inHospitalDays() const override { return stateCount[pSICK]; }
    int inDreamingDays() const { return stateCount[pDREAM]; }
    int inHotelDays() const override { return stateCount[pINHOTEL]; }
    int inTravel() const { return stateCount[pTRAVEL]; }
    int inSleepingDays() const { return stateCount[pSLEEP]; }
    bool OnStreet() const override;
    bool OnStreetWalking() const { return OnStreet() && stateCount[pSLEEP] == 0; }
    void closeUseCard();
    void goToJail();
    void goToHospital(int counts);
    void goToSpace();
    void outJail();
    void outHospital();
    void outSpace();
    // The facing away from the first cell holding `buildid`; -1 (logged) when the board
    // has none.
    static int getJHDirection(const BackGroundView& board, int buildid, CGPoint point);
    void doBankRuptcy();

    // ---- hand and cards (Char_cards.cpp) ----
    void buyCard(int cardid) override;
    bool throwCardId(int cardid);  // the first copy; false when none was held
    void throwCard(int cardindex);
    std::vector<int> myRandCards(int n) const;
    std::vector<int> getRandCards(int n) override;
    int getRandCard() override;
    int throwRandCard();  // the card removed, -1 for an empty hand
    std::vector<int> throwRandCards(int n) override;
    bool hasCard(int cardid) const;
    bool hasFreeCard() const { return hasCard(_CARD_FREE_); }
    bool isInsurance() const { return hasCard(_CARD_INSURANCE_); }
    bool hasRevenge() const { return hasCard(_CARD_REVENGE_); }
    bool hasImpute() const { return hasCard(_CARD_IMPUTE_); }
    bool hasGuiltFree() const { return hasCard(_CARD_GUILTY_FREE_); }
    void sayUseCardName(int cardId);
    void card(int cardId, bool useOnSelf);
    bool checkIsGetCard();
    bool checkIsGetNPC();
    bool AI_decideGetNPC(int npcid) const;
    void acceptGodOffer();  // the god offer's yes button
    void refuseGodOffer();  // its no button
    void buyLottery(int num);
    void buyLotteryAuto(int num);
    void buyLottery(int num, int cost);
    bool isAbleToBuyLotto() const { return buyLottoCount < 3; }
    void checkLottoValid();
    // A mini-game's reward, as the game hands it over: games 1 to 3 a number of card points,
    // game 4 the won card ids joined by ",", game 5 a figure id. Ids and numbers that are
    // not the game's are ignored (logged).
    void checkGameReward(int gameid, const std::string& reward);
    void checkGameRewardText(const std::string& idAndReward);  // "id;reward", by name
    std::vector<int> lotteryNumbers() const;  // `lotteries` parsed; bad parts skipped

    // ---- the piece (Char_sprite.cpp) ----
    static std::string getAtlasName(int charid, int suitid);
    static std::string getAtlasName(int charid) { return getAtlasName(charid, _SUIT_NORMAL_); }
    std::string getAtlasName() const;
    std::string getImageName() const;  // "player05_" for character 4
    std::string getStandImage(int dir, int trycount) const;
    std::string getStandImage(int dir, int trycount, const engine::AtlasPtr& atlas) const;
    float mySpeed() const override;
    void loadStandImage() override;
    void updateStandImage() override;
    void loadDiceAnimation() override;
    void startDiceAnimation() override;
    void loadWalkAnimation() override;
    void startWalkingAnimation() override;
    void endWalkingAnimation() override;
    void stickNPC() override;
    void updateStickPosition() override;
    void releaseNPCAnimation() override;
    void clearNPCImage();
    void stickBomb();
    void releaseBombAnimation();
    void clearBombImage() override;
    void clearFlower();
    void clearAllImage() override;
    void setPieceVisible(bool shown) override;
    engine::AtlasPtr pieceAtlas() const { return atlas_; }  // the atlas the piece shows
    SeatBomb* bomb() const;  // the carried bomb figure while it lives, else null
    engine::ClipPlayer* clipPlayer() const;

    // ---- road direction (Char_road.cpp) ----
    // The ways out of a road cell: the facings whose neighbour is a road that opens back,
    // in the order 0..3; empty off the road.
    static std::vector<int> getRoadDirections(const BackGroundView& board, CGPoint point);
    int onlyCheckDirectAt(CGPoint point, int nowdir, bool isPositive) const;
    int checkDirectAt(CGPoint point, bool isPositive) const;
    void updateMyDirection() override;
    void changeDir();
    std::vector<NextStep> checkForNextStep(int checkSteps, bool isPositive) const;

    // ---- BoardSeat: the seat as the board's walk, figures, bomb and taps see it ----
    int charId() const override { return _id; }
    CGPoint seatCell() const override { return currPos; }
    int goState() const override { return go_state; }
    void setGoState(int state) override { go_state = static_cast<DO_STATE_ID>(state); }
    int facing() const override { return direction; }
    void setSeatCell(CGPoint cell) override { currPos = cell; }
    void setDirClockwise(bool on) override { dirclockwise = on; }
    void setEnableSelectDir(bool on) override { enableSelectDir = on; }
    int destroyCarStepsLeft() const override { return destroyCarSteps; }
    void setDestroyCarSteps(int steps) override { destroyCarSteps = steps; }
    bool isComputer() const override { return isAI; }
    bool isDead() const override { return char_state == DIED; }
    void setHurt() override { char_state = HURT; }
    int cash() const override { return money; }
    int handSize() const override { return static_cast<int>(allCards.size()); }
    int chosenCard() const override { return cardEventId; }
    void addCardPoints(int points) override;  // saturating, as every money sum
    engine::GameObject* piece() const override { return imgChar.get(); }
    engine::GameObject* flower() const override { return imgFlower.get(); }
    Bomb* carriedBomb() const override;
    void carryBomb(Bomb* carried) override;  // withBomb and imgBomb, nothing else
    int roadCodeAhead() const override;
    // A computer seat over its hand limit chooses `count` cards to give up through its host
    // (-1: the host's own count); a human seat's discard is the play controller's prompt.
    void checkForThrowCard(int count) override;

    // ---- the computer player: turn driver, rankings, short answers ----
    // (Char_ai_driver.cpp, Char_ai_rank.cpp, Char_ai_small.cpp; docs/players.md)
    // The computer seat's own step: at the turn start (cards, stocks, the automatic lottery,
    // then the dice) and on a square that offers a choice. Also called by name, "AI".
    void AI();

    // Ranking records: a candidate target described by keyed values. Every comparator
    // returns < 0 when x goes first, > 0 when y does, 0 for equal; each is a strict weak
    // order (a value that is absent, not a number or NaN sorts after every number of its
    // key), and sortRanking keeps equal records in the order they were gathered.
    static constexpr const char* PLAYERID = "playerId";
    static constexpr const char* FEE = "fee";
    static constexpr const char* LANDS = "lands";
    static constexpr const char* ABLEADD = "ableToAdd";
    static constexpr const char* BUILDDATA = "builddata";
    static constexpr const char* MYLANDS = "mylands";
    static constexpr const char* RATE = "ownrate";
    static constexpr const char* LANDPRICE = "landPrice";
    static constexpr const char* LANDPROPERTY = "landValue";
    static constexpr const char* STOCKPROPERTY = "stockValue";
    static constexpr const char* PROPERTY = "property";
    static constexpr const char* STOCKID = "stockId";
    static constexpr const char* STOCKCOST = "stockCost";
    static constexpr const char* FLOOR = "floor";
    static constexpr const char* CARDS = "cards";
    static constexpr const char* OWNLAND = "ownLands";
    static constexpr const char* MONEY = "money";
    static constexpr const char* POINT = "point";
    static constexpr const char* STEP = "step";
    static constexpr const char* BUILDTYPE = "buildtype";
    static constexpr const char* BUILDINGS = "buildings";
    static constexpr const char* ENEMYLANDPROPERTY = "enemyLandProperty";
    static constexpr const char* BUYNUM = "buynum";
    static constexpr const char* NPCID = "npcid";
    struct RankRecord {
        using Value = std::variant<std::int32_t, float, std::string, BuildData*, NPC*>;
        std::map<std::string, Value, std::less<>> values;

        RankRecord& set(std::string_view key, Value value);
        const Value* find(std::string_view key) const;  // null when absent
        // The value as a number (int or float); none for another kind, absent or NaN.
        std::optional<double> number(std::string_view key) const;
        int intValue(std::string_view key, int fallback = 0) const;
        BuildData* land(std::string_view key) const;  // null unless a land is stored there
        NPC* figure(std::string_view key) const;      // null unless a figure is stored there
    };
    using RankCompare = int (*)(const RankRecord&, const RankRecord&);
    static int CompareStep(const RankRecord& x, const RankRecord& y);
    static int CompareLandsFee(const RankRecord& x, const RankRecord& y);
    static int CompareStreetOwnRate(const RankRecord& x, const RankRecord& y);
    static int CompareTallest(const RankRecord& x, const RankRecord& y);
    static int CompareCards(const RankRecord& x, const RankRecord& y);
    static int CompareLandProperty(const RankRecord& x, const RankRecord& y);
    static int CompareCash(const RankRecord& x, const RankRecord& y);
    static int CompareOwnland(const RankRecord& x, const RankRecord& y);
    static int CompareBuildFee(const RankRecord& x, const RankRecord& y);
    static int ComparerProperty(const RankRecord& x, const RankRecord& y);
    static int CompareBuildtypeStep(const RankRecord& x, const RankRecord& y);
    static int ComparePriceFloor(const RankRecord& x, const RankRecord& y);
    static int CompareBoomDamage(const RankRecord& x, const RankRecord& y);
    static int CompareStockCost(const RankRecord& x, const RankRecord& y);
    static int CompareStockBuy(const RankRecord& x, const RankRecord& y);
    static int CompareLandsFeeFloor(const RankRecord& x, const RankRecord& y);
    // Key by key (ascendings[i] true: the smaller value first); 0 when every key is equal.
    // Only the keys that have an ascending flag count.
    static int ComparebyKeys(const RankRecord& x, const RankRecord& y,
                             const std::vector<std::string>& keys,
                             const std::vector<bool>& ascendings);
    // A stable sort by the comparator: the preferred record first, ties in gathering order.
    static void sortRanking(std::vector<RankRecord>& records, RankCompare compare);

    // The short answers a human gives in a prompt.
    int AI_decideDice(int maxdice);  // dice to throw, 1..maxdice (at least 1)
    void AI_decideDirection();       // a random way out of the cell, never back
    // A counter card against the last pending attack, answered through the host's hitBack
    // (-1 for none); `selecetions` are the counter cards the seat may play now.
    void AI_askHitBack(const std::vector<int>& selecetions);
    // The magic house's item values (its MAGIC_ITEM, kept by the play controller's board).
    static constexpr int kMagicGetCard = 0, kMagicJail = 1, kMagicHos = 2, kMagicDestroy = 4,
                         kMagicStay = 5, kMagicTurn = 6, kMagicSaleCards = 7, kMagicSaveMoney = 9;
    // The item to cast, given the seats the magic house's drawn condition points at
    // (`MagicView.checkMagicRank(select_condition)`).
    int AI_checkMagicItem(const std::vector<int>& leaders) const;
    void checkDoStickGod();  // the god-stick card: the nearest god figure on screen acts

    // ---- the computer player: cards, lands, bank, stocks, lottery ----
    // (Char_ai_cards.cpp, Char_ai_land.cpp, Char_ai_bank.cpp; docs/players.md.) Each
    // decision ends as the human's dialog would: on the message board, with a timed call of
    // the play controller or the board, or by letting the walk go on. Draws use the logic
    // stream (Constants::rand).
    // The card shop: whether to shop, the cards bought from the 12 offered, the rest back
    // on top of the pile in drawing order; then the purchase line or the walk goes on.
    void AI_checkForBuyCard();
    // Gives up mustThrow cards (> 0), or at -1 the card shop's sale (every card the rule
    // chooses; nothing while the hand is below the limit). Passes repeat while short and end
    // after a pass that chooses nothing, keeping the excess. Returns the cards given up.
    std::vector<int> AI_checkForThrowCard(int mustThrow);
    // The offer to buy or raise the land at the seat's cell.
    void AI_checkForBuyLand();
    // The character's tall-building kinds in order of preference, as kind - 1, -1 padded.
    std::array<std::int32_t, 5> checkTallBuildPriorty() const;
    void AI_checkForChangeTallBuild();  // the kind of the tall land at the board's selection
    void AI_checkForDevelopCenter();    // research in the centre at the board's selection
    // An auction bid on builddata at the standing price: -1 gives up, 0 passes, 1, 2, 3
    // raise by 50, 100, 1000 (never a raise the cash cannot cover).
    int saleAI(int nowPrice, const BuildData* builddata) const;
    void AI_doSelectLandEvent();  // the announced card on the board's selected cell
    // The bank square: the cash/deposit balance, then (a second call) the loan.
    void AI_checkForBank();
    bool AI_checkBuyStock();       // true when shares were sold or bought
    bool AI_checkBuyAutoLotto();   // true when automatic tickets were bought
    bool AI_checkForBuyLottery();  // the lottery square; true when a ticket was bought

    // ---- the computer player: card use (Char_ai_cardcheck*.cpp; docs/players.md) ----
    // Whether to play a card before the throw: `wantToUseCard` is a card id, or -1 for a
    // card of the hand at random. True when a card was announced (at most two a turn, never
    // one twice, and not against the cards already played this turn); false plays nothing
    // and the driver closes card use for the turn. A check that refuses may have written
    // `bufferEvent` or the board's `selectPoint`; nothing reads them after a false result.
    bool checkForUseCard(int wantToUseCard);
    // The card's own check, without the dispatcher's limits; false for a card with none. A
    // refusal puts back `bufferEvent` and the board's `selectPoint`, which the checks of
    // cards 9, 24, 25, 26, 36 and 43 write while they search.
    bool checkCardUse(int cardId);
    // The computer's view: a fixed 960 x 640 design-size rectangle centred on the board's
    // focus cell (`BackGroundView::currentPos`), clamped at the picture's origin as the
    // camera's centring is. A cell is seen when its centre lies inside it; neither the
    // window's shape nor a drag changes what a computer seat sees.
    static constexpr float kAIViewWidth = 960.0f;
    static constexpr float kAIViewHeight = 640.0f;
    static bool inAIView(const BackGroundView& board, CGPoint cell);
    bool AI_sees(CGPoint cell) const;  // inAIView on the seat's board; false without one

    bool checkForUse_CARD_SAME_MONEY_();
    bool checkForUse_CARD_BUY_LAND_();
    bool checkForUse_CARD_TURN_();
    bool checkForUse_CARD_CHANGE_BUILD_();
    bool checkForUse_CARD_SALE_();
    bool checkForUse_CARD_SALE_(int cardId);  // 29, 32: tall lands
    bool checkForUse_CARD_ANGLE_();
    bool checkForUse_CARD_DEVIEL();
    bool checkForUse_CARD_MONSTER_(int cardId);  // 7, 8
    bool checkForUse_CARD_THIEF_();
    bool checkForUse_CARD_STOP_();
    bool checkForUse_CARD_SETUP_();
    bool checkForUse_CARD_RELEASE_();
    bool checkForUse_CARD_STICK_();
    bool checkForUse_CARD_RED_();
    bool checkForUse_CARD_BLACK_();
    bool checkForUse_CARD_PAYFEE_();
    bool checkForUse_CARD_HYPING_();
    bool checkForUse_CARD_FRIEND_();
    bool checkForUse_CARD_ONE_STEP_();
    bool checkForUse_CARD_CAR_(int cardId);  // 21, 22
    bool checkForUse_CARD_CLEAN_();
    bool checkForUse_CARD_BARRIER_();
    bool checkForUse_CARD_BOMB_(int cardId);  // 25, 43
    bool checkForUse_CARD_ASSIGN_DICE_();
    bool checkForUse_CARD_BUILDUP_();
    bool checkForUse_CARD_SUPERMAN_(int cardId);  // 28, 34
    bool checkForUse_CARD_NUCLEAR_();
    bool checkForUse_CARD_CORVEL_();
    bool checkForUse_CARD_SABRETH_();
    bool checkForUse_CARD_TAMBRISE();
    bool checkForUse_CARD_GELVOTH_();
    bool checkForUse_CARD_SLEEP_();
    bool checkForUse_CARD_DREAM_();
    bool checkForUse_CARD_SWITCH_LAND_();
    bool checkForUse_CARD_SWITCH_BUILD_();
    bool checkForUse_CARD_SEAL_ROAD_();
    bool checkForUse_CARD_T_ROB_CARD_();

protected:
    // No per-frame step: taps on a piece reach the board, not the seat.
    void onUpdate() override {}

private:
    BackGroundView* boardView() const;
    engine::AtlasPtr findAtlas(const std::string& name);
    void recomputeDice();  // diceNum and step from the counters
    void rebuildClips(bool standImage);
    void removeFromStateVec(int type);
    void pieceAt(CGPoint cell);  // the piece on its cell at once
    int turnIndex() const;       // the seat's position in the game's turn order
    // Card-check helpers (Char_ai_cardcheck.cpp).
    std::vector<Char*> otherLivingSeats() const;  // in turn order, without this seat
    BuildData* landAtCell() const;                // the land at the seat's cell, or null
    bool announceAt(CGPoint cell, int cardId);    // selectPoint = cell, then the announcement
    bool switchCheck(int cardId);                 // cards 44 and 45
    bool diceCheck(int cardId);                   // cards 26 and 36
    bool runCardCheck(int cardId);                // the card's check, by its id

    engine::AtlasPtr atlas_;       // the piece's atlas
    engine::Ref<NPC> offeredGod_;  // the figure of an open god offer
};

}  // namespace game
