#pragma once
// REQUEST_API: the names of the game server's requests and the "Login" text table, read
// once (key=value lines of the packaged table "Login" in the game's language, falling back
// to the common folder) and kept until deleteSelf.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class REQUEST_API {
public:
    REQUEST_API() = delete;

    static constexpr const char* GET_NOTICE = "getBoardNotice";
    static constexpr const char* GET_VERSION = "getVersion";
    static constexpr const char* PUSH = "addPushDevice";
    static constexpr const char* CHECK_LOGIN = "checkLogin";
    static constexpr const char* GET_SID = "getSID";
    static constexpr const char* CHECK_SAID = "checkSAID";
    static constexpr const char* CHECK_SID = "checkSID";
    static constexpr const char* ANDROID_TCA = "AndroidTrans_checkAccount";
    static constexpr const char* ANDROID_TTA = "AndroidTrans_transAccount";
    static constexpr const char* RECORD_DOWNLOAD = "downloadRecord";
    static constexpr const char* RECORD_UPLOAD = "uploadRecord";
    static constexpr const char* GAME_DOWNLOAD = "downloadGame";
    static constexpr const char* GAME_UPLOAD = "uploadGame";
    static constexpr const char* GAMEACT_GET_LIST = "CollectEvent/getEventList";
    static constexpr const char* GAMEACT_MONTH_AVAILABLE = "CollectEvent/getEvent";
    static constexpr const char* GAMEACT_ADD_COLLECT = "CollectEvent/gainGoods";
    static constexpr const char* GAMEACT_GET_REWARD = "CollectEvent/redeemGoods";
    static constexpr const char* GAMEACT_ADD_COLLECT_CHAR = "SecretChar";
    static constexpr const char* ACT_GET_LIST = "getActivityList";
    static constexpr const char* ACTGIFT_GET_LIST = "getGiftList";
    static constexpr const char* ACTGIFT_GET_GIFT = "getGift";
    static constexpr const char* SHOP_LIST = "getStoreList";
    static constexpr const char* SHOP_BUY = "buyItem";
    static constexpr const char* SHOP_USE = "consumeItem";
    static constexpr const char* DAILY_CHECK = "getTicket";
    static constexpr const char* DAILY_AD_REWARD = "getDailyAdReward";
    static constexpr const char* AD_REWARD = "getADReward";
    static constexpr const char* VEDIO = "getADViewCount";
    static constexpr const char* GET_SHOW_BUTTON = "getShowButton";
    static constexpr const char* COIN_LOG = "passMapLog";
    static constexpr const char* OFFERWALL_LOG = "tapjoyLog";
    static constexpr const char* OFFERWALL2_LOG = "metapsLog";
    static constexpr const char* OFFERWALL = "getCoin";
    static constexpr const char* ADNET = "getPoint";

    // The "Login" text of that key; nothing when the key (or the table) is missing.
    static std::optional<std::string> find(std::string_view type);
    // The same, "" when missing (a message box then shows no text).
    static std::string getString(std::string_view type);
    static void deleteSelf();  // drops the cached table: the next lookup reads it anew
    // The table from its lines: split at "="; the first piece is the key, the second the
    // value (text after a second "=" is dropped); a line without "=" is a key with "".
    static std::map<std::string, std::string, std::less<>> parse(std::string_view text);

private:
    static std::optional<std::map<std::string, std::string, std::less<>>> myString;
};

}  // namespace game
