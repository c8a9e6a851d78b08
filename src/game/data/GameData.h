#pragma once
// The one game-state record: the player's settings (plain preference store), the fields of
// the running game that the set-up screen, the play controller and the dialogs write, the
// owned items mirrored from the sealed store in static fields, the map progress, and the
// characters a player or a computer seat may take.
//
// The root controller makes it once per app run; current() reaches it from the static
// lookups (costumes by map, the text language, the price index). Making it runs the
// start-up housekeeping of the stored data, in this order:
//   1 first values of the fields        2 the sealed store opened with its key strings
//   3 the version-mark wipe of the slots 4 music track 11
//   5 migration of older slots           6 first values of the item counters
//   7 field defaults                     8 first language (only when none is stored)
//   9 the settings load
// Every static field registers a reset with the runtime, so each runtime starts clean.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/WallClock.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"

namespace game {

struct SlotSummary;

class GameData : public Constants {
public:
    GameData();
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    static GameData* current();  // the live record, or null

    // ---- keys ----
    static constexpr const char* kVersionMarkKey = "dalbrix_version";  // plain, text
    static constexpr const char* kVersionMark = "v_gift";
    static constexpr const char* kDataVersionKey = "data_ver";  // sealed, text
    static constexpr float kDefaultWalkSpeed = 0.375f;          // seconds per step
    static std::string saveSlotKey(int slot);                   // "saveGameId[" + slot + "]"

    // ---- instance fields, in the design's order ----
    bool firstTime = false;                // this start found no "firstLaunch" mark
    bool _isSound = true;                  // setting: sound and music on
    bool showWord = false;                 // setting, stored and reloaded
    bool autoSave = true;                  // slot 0 is saved before each human turn
    bool showHintMiniMap = false;          // setting, stored and reloaded
    float volMusic = 0.6f;                 // setting: music volume 0..1
    float volSound = 1.0f;                 // setting: effects volume 0..1
    float walkSpeed = kDefaultWalkSpeed;   // setting: seconds per walking tick (> 0)
    int musicId = 11;                      // setting: the chosen track; 0 plays all in turn
    int contiGameId = -1;                  // slot of the running game; -1 while none runs
    LANGUAGE language = LANGUAGE_NON;      // setting: text language
    LEVEL_ID level = _LEVEL_MINI_;         // the map of the running or next game
    int gmode = 0;                         // game mode, kept in every slot
    int totalPlayers = 0;                  // seats of the running game
    int whosTurn = 0;                      // turn position of the seat to play
    int defaultMoney = 0;                  // starting money (one of _INIT_MONEY_)
    int winCondition = 0;                  // target fortune; 0 or less for none
    int gameTime = 0;                      // day the time limit ends the game; -1 for none
    int walkType = 0;                      // start vehicle of every seat (VEHICLE_ID)
    int cardMax = 20;                      // most cards one seat may hold
    int step = 0;                          // steps still to walk in this move
    int steps = 0;                         // the total of the current throw
    int round = 0;                         // seat turns taken in this game
    int roundCount = 0;                    // the game day, from 1
    int bankCaculateRound = 0;             // day of the next month-end settlement
    int govChargeFeeRound = 0;             // kept in every slot
    float govChargeFeeRate = 0;            // set to 0 by a load
    int govPriceIndex = 1;                 // government price index 1..6 (not saved)
    int lottery = 0;                       // the lottery jackpot
    int lotteryRound = 0;                  // day of the next lottery draw
    int uniqueGameId = 0;                  // the running game's id, 0..9
    DICE_MODE diceMode = _DICE_NORMAL_;    // restriction on the next throw
    int showNewChar = -1;                  // the character the set-up screen presents as new
    std::array<bool, 28> completeLevel{};  // per map: completed
    int openMapWay = 0;                    // kept in every slot
    std::vector<int> playSuits;            // costume of each seat, by turn position
    std::vector<int> playTurnIds;          // character ids of the seats, in turn order
    std::vector<int> aiCharId;             // character ids of the computer seats
    std::vector<int> cardBufferArr;        // the card draw pile, top first
    engine::LocalDateTime gameDate;  // day 1 of the game calendar: 1 January of the start year
    std::optional<std::string> gameversion;  // kept by the design; nothing uses it

    // ---- static fields (owned items; see GameData_owned.cpp) ----
    static std::string locale;                            // the device locale sent to the server
    static int ownedCoin;                                 // coins owned
    static int ownedToken;                                // tokens owned
    static std::array<int, 28> ownedMaps;                 // play tickets per map, 0..5
    static std::array<int, 48> ownedCards;                // consumable cards per card id
    static std::array<int, 42> ownedVehicle;              // vehicle owned per character
    static std::array<int, 42> ownedChars;                // character owned (1) or not (0)
    static std::array<int, 42> wearSuit;                  // costume worn per character
    static std::map<std::string, std::string> ownedSuit;  // "C-12" -> "1" owned / "0"
    static std::optional<std::map<std::string, std::string>> ownedTool;  // "DO" -> count text

    // ---- settings ----
    void loadGameSysSettings();  // reads the settings (first launch writes them first)
    // Writes, in this order: "isSound", "volMusic", "volSound", "showHintMiniMap",
    // "showWord", "walkSpeed", "musicId", "language".
    void saveGameSysSettings();
    bool isSinglePlayerMode() const;  // exactly one human seat

    static std::string versionName();        // "7.0", the data version
    static std::string sourceVersionName();  // "7.0", the graphics packs' data version
    // The 18 graphics packs and the tags of the packs this build made (generated/PackTags.h).
    static std::vector<std::pair<std::string, std::string>> sourceVersionDefault();

    // ---- owned items (sealed store -> static fields) ----
    static void loadOwnedCoin();
    static void loadOwnedToken();
    static void loadOwnedTools();  // also hands "DO"/"DE" to the information board
    static void loadOwnedCards();
    static void loadOwnedVehicles();  // reads the costume table: load costumes first
    static void loadOwnedChars();
    static void loadOwnedSuits();
    static void loadWearSuits();  // writes absent keys as 0; a worn costume not owned
                                  // or outside the edition's list becomes an owned one
    static void loadOwnedMaps();  // clamped to 0..5
    static void saveOwnedMaps();  // clamped to 0..5
    static void zeroData(
        std::string_view key);          // "ownedToken", "ownedCard", "ownedChar", "ownedMap"
    static void saveOwnedTokenTmp() {}  // does nothing, as designed
    static void saveOwnedCharsTmp() {}  // does nothing, as designed

    // ---- costumes ----
    static std::string getStoreSuitID(int suitId);  // 'A' + id ("" outside 0..25)
    static int getSuitID(std::string_view letter);  // 'A'..'G' -> 0..6, else 0
    static std::string getSuit(int suitId);         // name prefix "xms_" .. "fairy_", else ""
    // The costume a map forces on a character (maps 20, 21, 22, 27), if any.
    static std::optional<int> forcedSuit(int level, int charId);
    static int char_suit_id(int charId);             // the costume the character shows
    static std::string suit_name(int charId);        // getSuit of char_suit_id
    static int char_nextsuit(int charId);            // the costume the set-up screen switches to
    static std::vector<int> char_suits(int charId);  // the owned costumes, in list order

    // ---- maps and progress ----
    static std::vector<int> getValidMaps();            // the playable maps, in set-up order
    void loadCompleteLevel(std::string_view ignored);  // reads the sealed "completeLevel"
    void setLevelComplete();                           // marks level and stores the 28 flags
    std::string completeLevelText() const;             // the flags as "True,False,..."
    std::vector<int> notCompleteLevels() const;        // playable maps not completed, without 8
    bool checkAllComplete() const;
    void clearCompleteLevels() {}  // does nothing, as designed

    // ---- characters for play and computer seats ----
    std::vector<int> getDisableChars() const;     // neither owned nor (on sale) any costume
    std::vector<int> getEnablePlayChars() const;  // playable and not disabled
    std::vector<int> getEnableAIChars() const;    // computer candidates, weighted by costume
    static std::vector<int> getEnableChars();     // the playable list
    static int numOfOwnedChars();                 // entries of ownedChars above 0

    // ---- save slots and game ids (GameData_save.cpp; layout in SaveSlot.h) ----
    // Writes the running game to the slot and its market to "system[" + slot + "]" in one
    // transaction, using the registered SeatRecords and BoardRecord. False (logged, nothing
    // written) for a slot outside 0..3, without those parts, for a record whose slot would
    // not pass SaveSlot::check, or when the commit fails.
    bool saveGame(int slot);
    // The slot's list when it holds one that passes SaveSlot::check; none when it is empty
    // or damaged (logged), so a damaged slot is never loaded.
    std::optional<engine::JsonValue> loadGame(int slot) const;
    SlotSummary loadGameInfo(int slot) const;  // empty, damaged or the 9 positions (SaveSlot.h)
    int newUniqueGameID();                     // a game id 0..9 that no slot uses
    void clearRecordGameID();                  // deletes "reward" + id of ids no slot uses
    void recordGameID(int id);                 // "reward" + id = "done"
    bool isRewardableGameID(int id) const;     // "reward" + id (default "never") is "never"
    bool isRewardableAllWin() const { return false; }  // nothing calls it
    int getRewardAllWin();                             // "rewardAll" = "done"; grants nothing (0)
    static int aLottoAmount();                         // ticket price by the starting money
    static std::vector<int> validLotto();              // numbers 1..28 no living seat holds
    std::vector<int> slotGameIds() const;              // the game id of every readable slot

    // ---- game calendar (GameData_calendar.cpp) ----
    using Date = std::chrono::year_month_day;
    void initGameDate(std::optional<std::string_view> text = std::nullopt);  // 1 January
    void initGameTimeDeadlineRounds(int months);   // gameTime; -1 months for no limit
    Date getNowDate() const;                       // gameDate + roundCount - 1 days
    std::string getGameDateInfo() const;           // "y/m/d/week/weekday" of the game day
    std::string getGameDateStartInfo() const;      // "y/m/d" of gameDate
    static int getWeekOfYear(Date date);           // weeks from Sunday; week 1 holds 1 January
    static int weekdayOf(Date date);               // 1 Sunday .. 7 Saturday
    static Date addMonths(Date date, int months);  // same day, or the target month's last
    int getAddMonthsDateRound(int months) const;   // days to the same day months later
    bool isToday1stDayOfMonth() const;             // the game day is the first of its month
    bool isToday2ndWednesdayOfMonth() const;       // the game day is its month's second Wednesday
    int getPlayedMonths() const;                   // whole months since gameDate
    static int monthsFromDateByDays(Date date, int days);  // whole months, signed
    // [flag, name] of the first holiday line matching the game day, or none.
    std::optional<std::vector<std::string>> getHolidayInfo() const;
    bool isHoliday() const;                  // weekend, or a holiday line flagged "y"
    std::string getHolidayName() const;      // "" when no line matches
    std::string getWeekdayName() const;      // family 8, entry weekday - 1
    std::string getChineseCalendar() const;  // lunisolar "m/d", "0/0" outside 1901..2100

private:
    void openStores();
    void versionMarkWipe();
    void migrateIfOlder();
    static void initItemCounters();
    void chooseFirstLanguage();
};

}  // namespace game
