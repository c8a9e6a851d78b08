#include "game/online/Activity.h"

#include "engine/core/Runtime.h"
#include "game/data/GameStores.h"
#include "game/online/GiftTime.h"

namespace game {

std::vector<Notice> Activity::noticeList;
std::string Activity::lastTimeUpdateNotice = std::string(1, '0');
bool Activity::newgift = false;
std::vector<std::string> Activity::activityList;
std::vector<std::string> Activity::giftList;
int Activity::unreadMails = 0;
int Activity::unclaimedGifts = 0;

namespace {
const bool kReset = [] {
    engine::Runtime::registerStaticReset("online.Activity", [] {
        Activity::noticeList.clear();
        Activity::lastTimeUpdateNotice = std::string(1, '0');
        Activity::newgift = false;
        Activity::activityList.clear();
        Activity::giftList.clear();
        Activity::unreadMails = 0;
        Activity::unclaimedGifts = 0;
    });
    return true;
}();
}  // namespace

void Activity::doUpdateNoticeList() {
    (void)kReset;
    lastTimeUpdateNotice = std::to_string(GiftTime::now());
    if (engine::SealedStore* s = GameStores::sealed())
        s->setString("lastTimeUpdateNotice", lastTimeUpdateNotice);
}

std::string Activity::loadLastTimeUpdateNotice() {
    engine::SealedStore* s = GameStores::sealed();
    lastTimeUpdateNotice = s != nullptr ? s->getString("lastTimeUpdateNotice", "0") : "0";
    return lastTimeUpdateNotice;
}

void Activity::clearLoginLists() {
    newgift = false;
    activityList.clear();
    giftList.clear();
    unreadMails = 0;
    unclaimedGifts = 0;
}

}  // namespace game
