#pragma once
// The enumerations the whole game shares: maps, characters, cards, building kinds,
// directions, vehicles, costumes, dice modes, languages, a seat's state, the store edition
// and the families and entries of the system texts.
//
// All are plain 32-bit signed enumerations at namespace level. Their values are what is
// stored, saved and compared (save slots, preference keys, tables and text lookups hold the
// number, never the member's name), so they convert to int freely; an int read back is cast.
// A few members lack the closing underscore of their neighbours (_LEVEL_FAIRYISLAND,
// _CARD_DEVIEL, _SYS_STR_STOCK_LIMIT_SELL, _SYS_TEXT_TRANS_DETAIL): that is their name.
//
// -1 members (_CHAR_NON_, _CARD_NON_) and the cards 48 to 50 have no row in any table, so
// every table lookup with them goes through the checked accessors of Constants.

#include <cstdint>

namespace game {

// The 28 board maps; every per-map table has one entry per map in this order.
enum LEVEL_ID : std::int32_t {
    _LEVEL_TAIWAN_ = 0,
    _LEVEL_CHINA_ = 1,
    _LEVEL_MINI_ = 2,
    _LEVEL_USA_ = 3,
    _LEVEL_STAR_ = 4,
    _LEVEL_HK_ = 5,
    _LEVEL_JP_ = 6,
    _LEVEL_HL_ = 7,
    _LEVEL_SYDNEY_ = 8,
    _LEVEL_QEL_ = 9,
    _LEVEL_KOREA_ = 10,
    _LEVEL_ZQK_ = 11,
    _LEVEL_QEL5_IL_ = 12,
    _LEVEL_QEL5_SS_ = 13,
    _LEVEL_DINOSAUR_ = 14,
    _LEVEL_AMUSEPK_ = 15,
    _LEVEL_OAHU_ = 16,
    _LEVEL_ANTARCTICA_ = 17,
    _LEVEL_PARIS_ = 18,
    _LEVEL_LONDON_ = 19,
    _LEVEL_WATER_ = 20,
    _LEVEL_TREASURE_ = 21,
    _LEVEL_SEA_ = 22,
    _LEVEL_NIGHT_ = 23,
    _LEVEL_HOTSPRING_ = 24,
    _LEVEL_EGYPT_ = 25,
    _LEVEL_MIA_ = 26,
    _LEVEL_FAIRYISLAND = 27,
};

// The roster: -1 for no character and the 42 characters; per-character tables have 42 rows.
enum CHAR_ID : std::int32_t {
    _CHAR_NON_ = -1,
    _CHAR_BRASKEL_ = 0,
    _CHAR_MERTWIG_ = 1,
    _CHAR_PLUMVEN_ = 2,
    _CHAR_OSTRIVA_ = 3,
    _CHAR_HOBBRIM_ = 4,
    _CHAR_GROMBEL_ = 5,
    _CHAR_TORVASK_ = 6,
    _CHAR_WISTRAL_ = 7,
    _CHAR_FANDOLE_ = 8,
    _CHAR_RUSKETT_ = 9,
    _CHAR_ZELMOTH_ = 10,
    _CHAR_NOVRIC_ = 11,
    _CHAR_CORVELAK_ = 12,
    _CHAR_PELLIDA_ = 13,
    _CHAR_DORNEVAL_ = 14,
    _CHAR_SABRETH_ = 15,
    _CHAR_TAMBRISE_ = 16,
    _CHAR_GELVOTH_ = 17,
    _CHAR_MORDWEL_ = 18,
    _CHAR_KOSTRAM_ = 19,
    _CHAR_BREVOLT_ = 20,
    _CHAR_SELDRAK_ = 21,
    _CHAR_ORMISTEL_ = 22,
    _CHAR_VANTREL_ = 23,
    _CHAR_ROSKADEL_ = 24,
    _CHAR_NEBBICK_ = 25,
    _CHAR_TALVERIN_ = 26,
    _CHAR_PRENDOLF_ = 27,
    _CHAR_GASKOLT_ = 28,
    _CHAR_MIRROWAN_ = 29,
    _CHAR_BELSTRAD_ = 30,
    _CHAR_HUNDRELL_ = 31,
    _CHAR_WEMBRIK_ = 32,
    _CHAR_FOSTRAVE_ = 33,
    _CHAR_KORBIDE_ = 34,
    _CHAR_LANTROSS_ = 35,
    _CHAR_DUSKEROW_ = 36,
    _CHAR_PERIBALD_ = 37,
    _CHAR_MALTHORNE_ = 38,
    _CHAR_TWESTRIL_ = 39,
    _CHAR_GRIVELLO_ = 40,
    _CHAR_SOLVENDI_ = 41,
};

// The card kinds. Cards 0 to 47 have a row in every per-card table; 48 to 50 have none.
enum CARD_ID : std::int32_t {
    _CARD_NON_ = -1,
    _CARD_SAME_MONEY_ = 0,
    _CARD_BUY_LAND_ = 1,
    _CARD_TURN_ = 2,
    _CARD_CHANGE_BUILD_ = 3,
    _CARD_SALE_ = 4,
    _CARD_ANGLE_ = 5,
    _CARD_DEVIEL = 6,
    _CARD_MONSTER_ = 7,
    _CARD_DESTROY_BUILD_ = 8,
    _CARD_THIEF_ = 9,
    _CARD_STOP_ = 10,
    _CARD_SETUP_ = 11,
    _CARD_FREE_ = 12,
    _CARD_RELEASE_ = 13,
    _CARD_STICK_ = 14,
    _CARD_RED_ = 15,
    _CARD_BLACK_ = 16,
    _CARD_PAYFEE_ = 17,
    _CARD_HYPING_ = 18,
    _CARD_FRIEND_ = 19,
    _CARD_ONE_STEP_ = 20,
    _CARD_CAR_ = 21,
    _CARD_MOTO_ = 22,
    _CARD_CLEAN_ = 23,
    _CARD_BARRIER_ = 24,
    _CARD_BOMB_ = 25,
    _CARD_ASSIGN_DICE_ = 26,
    _CARD_BUILDUP_ = 27,
    _CARD_SUPERMAN_ = 28,
    _CARD_DESTROY_CAR_ = 29,
    _CARD_NUCLEAR_ = 30,
    _CARD_INSURANCE_ = 31,
    _CARD_T_SALE_ = 32,
    _CARD_CORVEL_ = 33,
    _CARD_DORNEVAL_ = 34,
    _CARD_SABRETH_ = 35,
    _CARD_TAMBRISE_ = 36,
    _CARD_GELVOTH_ = 37,
    _CARD_SLEEP_ = 38,
    _CARD_DREAM_ = 39,
    _CARD_REVENGE_ = 40,
    _CARD_IMPUTE_ = 41,
    _CARD_GUILTY_FREE_ = 42,
    _CARD_LANDMINE_ = 43,
    _CARD_SWITCH_LAND_ = 44,
    _CARD_SWITCH_BUILD_ = 45,
    _CARD_SEAL_ROAD_ = 46,
    _CARD_T_ROB_CARD_ = 47,
    _CARD_WIND_ = 48,
    _CARD_DOG_ = 49,
    _CARD_FILLCARD_ = 50,
};

// The building kind of a land; the row of the land cost and fee tables.
enum BUILD_ID : std::int32_t {
    BUILD_HOME = 0,
    BUILD_PARK = 1,
    BUILD_GAS_STATION = 2,
    BUILD_DEVELOP = 3,
    BUILD_MALL = 4,
    BUILD_HOTEL = 5,
};

// A direction on the board grid: up is y - 1, right x + 1, down y + 1, left x - 1.
enum DIR_ID : std::int32_t {
    DIR_UP = 0,
    DIR_RIGHT = 1,
    DIR_DOWN = 2,
    DIR_LEFT = 3,
};

// How a seat travels.
enum VEHICLE_ID : std::int32_t {
    _VEHICLE_WALK_ = 0,
    _VEHICLE_MOTO_ = 1,
    _VEHICLE_CAR_ = 2,
};

// The costume theme of a character; 7 means no such costume.
enum SUIT_ID : std::int32_t {
    _SUIT_NORMAL_ = 0,
    _SUIT_XMS_ = 1,
    _SUIT_NY_ = 2,
    _SUIT_SWIM_ = 3,
    _SUIT_PIRATE_ = 4,
    _SUIT_UNDERSEA_ = 5,
    _SUIT_FAIRY_ = 6,
    _SUIT_NONFOUND_ = 7,
};

// The restriction on the next dice throw.
enum DICE_MODE : std::int32_t {
    _DICE_NORMAL_ = 0,
    _DICE_ODD_ = 1,
    _DICE_EVEN_ = 2,
};

// The text language; 0 is "none stored".
enum LANGUAGE : std::int32_t {
    LANGUAGE_NON = 0,
    LANGUAGE_ZH = 1,  // Traditional Chinese
    LANGUAGE_EN = 2,
    LANGUAGE_CH = 3,  // Simplified Chinese
    LANGUAGE_JP = 4,
    LANGUAGE_KR = 5,
};

// A seat's life state; a bankrupt seat is 6, and 2 to 5 are not used.
enum CHAR_STATE_ID : std::int32_t {
    NORMAL = 0,
    HURT = 1,
    DIED = 6,
};

// A seat's motion step.
enum DO_STATE_ID : std::int32_t {
    _DO_STAND = 0,
    _DO_DICE = 1,
    _DO_WALK = 2,
    _DO_WALK_END_1 = 3,
    _DO_WALK_END = 4,
};

// A character's sex.
enum SEXUAL_ID : std::int32_t {
    MAN = 0,
    WOMAN = 1,
};

// A stock's state for the day.
enum StockState : std::int32_t {
    Rise = 0,
    Fall = 1,
    LimitUp = 2,
    LimitDown = 3,
    Unchanged = 4,
};

// The store edition. Values 1 to 15 name other editions, which this build does not make.
enum SALE_MODE : std::int32_t {
    ANDROID_GPTW = 0,
};

// The families of the system texts: 0 to 34 are the blocks of "String" in file order,
// 35 to 37 the current map's name lists, 38 to 53 the blocks of a character's own table.
enum SYS_TEXT_ID : std::int32_t {
    _SYS_TEXT_LANGUAGE_ = 0,
    _SYS_TEXT_SETTING_GAME_ = 1,
    _SYS_TEXT_SYSTEM_ = 2,
    _SYS_TEXT_INAPP_STORE_ = 3,
    _SYS_TEXT_INAPP_MASSAGE_ = 4,
    _SYS_TEXT_INAPP_FEEDBACK_MASSAGE_ = 5,
    _SYS_TEXT_SETTING_MUSIC_NAME_ = 6,
    _SYS_TEXT_LOADING_TIP_ = 7,
    _SYS_TEXT_WEEKDAY_NAME_ = 8,
    _SYS_TEXT_PLAYINFO_ = 9,
    _SYS_TEXT_STR_ = 10,
    _SYS_TEXT_BUILD_ = 11,
    _SYS_TEXT_LAND_INFO_ = 12,
    _SYS_TEXT_GOD_STICK_ = 13,
    _SYS_TEXT_GOD_ = 14,
    _SYS_TEXT_NEWS_EVENT_ = 15,
    _SYS_TEXT_DESTINY_EVENT_ = 16,
    _SYS_TEXT_MAGIC_ITEM_ = 17,
    _SYS_TEXT_CARD_INTRO_ = 18,
    _SYS_TEXT_CARD_STORE_ = 19,
    _SYS_TEXT_BANK_ = 20,
    _SYS_TEXT_BANK_CACULATE_ = 21,
    _SYS_TEXT_BANK_SALE_ = 22,
    _SYS_TEXT_CARD_NAME_ = 23,
    _SYS_TEXT_GOD_NAME_ = 24,
    _SYS_TEXT_ROADICON_NAME_ = 25,
    _SYS_TEXT_ROADITEM_NAME_ = 26,
    _SYS_TEXT_BUILD_STATE_ = 27,
    _SYS_TEXT_MAP_NAME_ = 28,
    _SYS_TEXT_CHAR_NAME_ = 29,
    _SYS_TEXT_IAP_MONEYBAG_MSG_ = 30,
    _SYS_TEXT_IAP_HINT_ = 31,
    _SYS_TEXT_DA_HINT_ = 32,
    _SYS_TEXT_NEW_TRANS_ = 33,
    _SYS_TEXT_TRANS_DETAIL = 34,
    _SYS_TEXT_LAND_NAME_ = 35,
    _SYS_TEXT_STOCK_NAME_ = 36,
    _SYS_TEXT_HOLIDAY_NAME_ = 37,
    _SYS_TEXT_EVENT_WORD_ = 38,
    _SYS_TEXT_USE_CARD_WORD_ = 39,
    _SYS_TEXT_BEUSE_SELF_CARD_WORD_ = 40,
    _SYS_TEXT_BEUSE_CARD_WORD_ = 41,
    _SYS_TEXT_FULL_BUILD_WORD_ = 42,
    _SYS_TEXT_LINE_BUILD_WORD_ = 43,
    _SYS_TEXT_GOD_STICK_WORD_ = 44,
    _SYS_TEXT_GOD_RELEASE_WORD_ = 45,
    _SYS_TEXT_JAIL_WORD_ = 46,
    _SYS_TEXT_INHOSPITAL_WORD_ = 47,
    _SYS_TEXT_DREAM_WORD_ = 48,
    _SYS_TEXT_WIN_WORD_ = 49,
    _SYS_TEXT_LOSE_WORD_ = 50,
    _SYS_TEXT_RETRY_WORD_ = 51,
    _SYS_TEXT_ALLWIN_WORD_ = 52,
    _SYS_TEXT_HIDING_WORD_ = 53,
};

// The entries (line numbers) of family 10, the general play messages.
enum SYS_STR_ID : std::int32_t {
    _SYS_STR_STOCK_MSG_ = 0,
    _SYS_STR_STOCK_BUY_ = 1,
    _SYS_STR_STOCK_SALE_ = 2,
    _SYS_STR_STOCK_USERED_ = 3,
    _SYS_STR_STOCK_USEBLACK_ = 4,
    _SYS_STR_STOCK_PLEASE_CHOSE_ = 5,
    _SYS_STR_STOCK_LIMIT_BUY_ = 6,
    _SYS_STR_STOCK_LIMIT_SELL = 7,
    _SYS_STR_GOV_SALE_ = 8,
    _SYS_STR_GOV_CREDIT_DEADLINE_ = 9,
    _SYS_STR_GOV_SALE_STOCK_MSG_ = 10,
    _SYS_STR_GOV_SALE_STOCKS_ = 11,
    _SYS_STR_LANDFEE_MSG_ = 12,
    _SYS_STR_MONEY_NOT_ENOUGH_MSG_ = 13,
    _SYS_STR_SEALED_MSG_ = 14,
    _SYS_STR_FREE_FRIEND_MSG_ = 15,
    _SYS_STR_FREE_INHOS_ = 16,
    _SYS_STR_FREE_INJAIL_ = 17,
    _SYS_STR_FREE_INDISAPPEAR_ = 18,
    _SYS_STR_FREE_INHOTEL_ = 19,
    _SYS_STR_FREE_INSLEEP_ = 20,
    _SYS_STR_FREE_INDREAM_ = 21,
    _SYS_STR_FREE_INSEALED_ = 22,
    _SYS_STR_RELEASE_JAIL_ = 23,
    _SYS_STR_RELEASE_HOSPITAL_ = 24,
    _SYS_STR_INSURANCE_ = 25,
    _SYS_STR_WALK_COST_ = 26,
    _SYS_STR_MOTO_COST_ = 27,
    _SYS_STR_CAR_COST_ = 28,
    _SYS_STR_BUILD_DEVELOP_ING_ = 29,
    _SYS_STR_BUILD_DEVELOP_FAIL_ = 30,
    _SYS_STR_BUILD_DEVELOP_SUCESS_ = 31,
    _SYS_STR_MALL_COST_ = 32,
    _SYS_STR_HOTEL_COST_ = 33,
    _SYS_STR_INHOSPITAL_COUNTDAYS_ = 34,
    _SYS_STR_INJAIL_COUNTDAYS_ = 35,
    _SYS_STR_INHOTEL_COUNTDAYS_ = 36,
    _SYS_STR_INTRAVEL_COUNTDAYS_ = 37,
    _SYS_STR_INDISAPPEAR_COUNTDAYS_ = 38,
    _SYS_STR_HINT_SELECT_BUILDING_INSCREEN_ = 39,
    _SYS_STR_HINT_SELECT_ROAD_INSCREEN_ = 40,
    _SYS_STR_HINT_SELECT_BUILDING_ = 41,
    _SYS_STR_HINT_SELECT_ROAD_ = 42,
    _SYS_STR_NO_SELECT_BUILD_INSCREEN_ = 43,
    _SYS_STR_NO_SELECT_CHAR_INSCREEN_ = 44,
    _SYS_STR_NO_NPC_INSCREEN_ = 45,
    _SYS_STR_FRIEND_EFFECT_ = 46,
    _SYS_STR_FRIEND_RELEASE_ = 47,
    _SYS_STR_NO_CARD_ = 48,
    _SYS_STR_NO_CARD_ANS_ = 49,
    _SYS_STR_ROB_ = 50,
    _SYS_STR_INLOTTERY_ = 51,
    _SYS_STR_BANK_OFF_ = 52,
    _SYS_STR_BANK_STOCK_ = 53,
    _SYS_STR_CARRY_ = 54,
    _SYS_STR_SAVE_ = 55,
    _SYS_STR_CREDIT_ = 56,
    _SYS_STR_PAY_CREDIT_ = 57,
    _SYS_STR_GAME_EARN_ = 58,
    _SYS_STR_GET_CARDPOINT_ = 59,
    _SYS_STR_GET_CARDS_ = 60,
    _SYS_STR_BUY_CARD_ = 61,
    _SYS_STR_LOSE_CARD_ = 62,
    _SYS_STR_LOST_CARDS_ = 63,
    _SYS_STR_USE_SKILL_ = 64,
    _SYS_STR_ASK_USE_FREE_CARD_ = 65,
    _SYS_STR_GET_CHAR_CARD_ = 66,
    _SYS_STR_MAGIC_ = 67,
};

// The entries of family 1, the game set-up texts.
enum SYS_SETTING_ID : std::int32_t {
    WIN_CONDI_1 = 0,
    GAME_TIME_1 = 1,
    GAME_TIME_3 = 2,
    GAME_TIME_6 = 3,
    GAME_TIME_12 = 4,
    GAME_TIME_UNLIMIT = 5,
    PLAYERS_2 = 6,
    PLAYERS_3 = 7,
    PLAYERS_4 = 8,
    MSG_GAME_TIME = 9,
    COVER_TITLE = 10,
    COVER_OK = 11,
    CANCEL = 12,
    SAVE_SUCCESS = 13,
    COUNTDOWN_DAYS = 14,
    MSG_WIN_TARGET = 15,
};

// The entries of family 2, the system dialogs.
enum TXT_SYSTEM_ID : std::int32_t {
    EXIT_TITLE = 0,
    EXIT_OK = 1,
    RATE_TITLE = 2,
    RATE_MSG = 3,
    RATE_OK = 4,
    RATE_CANCEL = 5,
    BACK_MENU_TITLE = 6,
};

// Absolute line numbers within family 13 (they start at 11, not 0).
enum _SYS_STR_GOD_STICK_GIFT_ : std::int32_t {
    _SYS_STR_GOD_STICK_GIFT_gift = 11,
    _SYS_STR_GOD_STICK_GIFT_1 = 12,
    _SYS_STR_GOD_STICK_GIFT_2 = 13,
    _SYS_STR_GOD_STICK_GIFT_3 = 14,
    _SYS_STR_GOD_STICK_GIFT_4 = 15,
    _SYS_STR_GOD_STICK_GIFT_5 = 16,
    _SYS_STR_GOD_STICK_GIFT_6 = 17,
    _SYS_STR_GOD_STICK_GIFT_7 = 18,
    _SYS_STR_GOD_STICK_GIFT_8 = 19,
    _SYS_STR_GOD_STICK_GIFT_500point = 20,
    _SYS_STR_GOD_STICK_GIFT_card1 = 21,
    _SYS_STR_GOD_STICK_GIFT_card2 = 22,
    _SYS_STR_GOD_STICK_GIFT_card3 = 23,
};

}  // namespace game
