/*
 * Keeps the sign-in state of the run in static fields and carries part of it to and from the
 * sealed store. The tool code has no field of its own: toolCode asks the store at each call, so
 * the names and flags built on it follow what loginTool last wrote. The time stamps go the other
 * way, read once by loadTimes and then used from memory. Without a store the getters fall back to
 * defaults and the setters change memory only.
 */
#include "game/online/LoginData.h"

#include "engine/core/Runtime.h"
#include "game/data/GameStores.h"
#include "game/online/GiftTime.h"

namespace game {

std::string LoginData::mysid;
std::string LoginData::mysaid;
std::string LoginData::mysaid_sorce;
std::string LoginData::pushToken;
std::string LoginData::giftDate = "0";
std::string LoginData::lastUploadTime;
std::string LoginData::lastUploadTime_server;
std::string LoginData::lastSyncTime_server;
std::string LoginData::lastLoginTime;
std::string LoginData::lastADVedioTime;
engine::LocalDateTime LoginData::lastLoginDateTime;
engine::LocalDateTime LoginData::lastUploadDateTime;
bool LoginData::SIDUpDownloadable = false;
bool LoginData::loginToolChecking = false;
bool LoginData::loginChecking = false;
bool LoginData::loginChecked = false;
bool LoginData::askedInGameADVedio = false;
int LoginData::adSlot = 0;
bool LoginData::getFreeTokenReward = false;
std::string LoginData::idToken;
std::string LoginData::fbPic;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("online.LoginData", [] { LoginData::reset(); });
    return true;
}();
}  // namespace

void LoginData::reset() {
    (void)kReset;
    mysid.clear();
    mysaid.clear();
    mysaid_sorce.clear();
    pushToken.clear();
    // One character '0', the same text the field starts with; the other texts start empty and are
    // cleared.
    giftDate = std::string(1, '0');
    lastUploadTime.clear();
    lastUploadTime_server.clear();
    lastSyncTime_server.clear();
    lastLoginTime.clear();
    lastADVedioTime.clear();
    lastLoginDateTime = {};
    lastUploadDateTime = {};
    SIDUpDownloadable = loginToolChecking = loginChecking = loginChecked = false;
    askedInGameADVedio = false;
    adSlot = 0;
    getFreeTokenReward = false;
    idToken.clear();
    fbPic.clear();
}

int LoginData::toolCode() {
    engine::SealedStore* s = GameStores::sealed();
    return s != nullptr ? s->getInt("useLoginTool", 0) : 0;
}

std::string LoginData::getUsingTool() {
    switch (toolCode()) {
        case 2:
            return "Google";
        case 1:
            return "FB";
        default:
            return "DD";
    }
}

bool LoginData::askedloginTool() {
    engine::SealedStore* s = GameStores::sealed();
    return s != nullptr && s->getInt("askUseLoginTool", 0) == 1;
}

// Codes up to 2 also mark the tool question as asked, while 3 and 4 leave that mark as it was.
// Code 0 forgets the sign-in id and token in memory, even without a store, but leaves mysid alone.
void LoginData::loginTool(int toolid) {
    if (engine::SealedStore* s = GameStores::sealed()) {
        s->setInt("useLoginTool", toolid);
        if (toolid <= 2) s->setInt("askUseLoginTool", 1);
    }
    if (toolid == 0) {
        mysaid.clear();
        idToken.clear();
    }
}

void LoginData::doWatchADVedio() {
    // The field is set before the store is looked up, so the stamp holds for this run even when it
    // cannot be kept.
    lastADVedioTime = std::to_string(GiftTime::now());
    if (engine::SealedStore* s = GameStores::sealed())
        s->setString("lastADVedioTime", lastADVedioTime);
}

void LoginData::loadTimes() {
    engine::SealedStore* s = GameStores::sealed();
    const auto read = [s](const char* key, const std::string& def) {
        return s != nullptr ? s->getString(key, def) : def;
    };
    lastUploadTime_server = read("lastUploadTime_server", "0");
    // Must follow the line above, whose result is the default here: with "500" stored for the
    // server upload and no sync time, the sync time becomes "500" too.
    lastSyncTime_server = read("lastSyncTime_server", lastUploadTime_server);
    lastUploadTime = read("lastUploadTime", "0");
    lastLoginTime = read("lastLoginTime", "0");
    lastADVedioTime = read("lastADVedioTime", "0");
    // The dates are derived from the two texts just read, so they must come after them.
    lastLoginDateTime = GiftTime::getDateTime(GiftTime::parseStamp(lastLoginTime));
    lastUploadDateTime = GiftTime::getDateTime(GiftTime::parseStamp(lastUploadTime));
}

// Narrower than reset: ids, times, adSlot and getFreeTokenReward keep their values.
void LoginData::clearLoginFlags() {
    askedInGameADVedio = false;
    SIDUpDownloadable = false;
    loginToolChecking = false;
    loginChecking = false;
    loginChecked = false;
}

}  // namespace game
