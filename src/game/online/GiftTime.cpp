/*
 * Turns calendar times into millisecond stamps and back, and decides from them whether a daily
 * gift is due. Out-of-range stamps and unreadable texts become 0 instead of failing. Without a
 * runtime now() is 0 too, so isGiftAvailable then answers false.
 */
#include "game/online/GiftTime.h"

#include <charconv>

#include "engine/core/Runtime.h"
#include "engine/core/WallClock.h"

namespace game {

std::int64_t GiftTime::getTime(const engine::LocalDateTime& t) {
    return engine::millisFromFields(t);
}

engine::LocalDateTime GiftTime::getDateTime(std::int64_t ms) {
    if (ms > kLargestStamp || ms < 0) ms = 0;
    return engine::fieldsFromMillis(ms);
}

std::int64_t GiftTime::now() {
    engine::Runtime* rt = engine::Runtime::current();
    if (rt == nullptr) return 0;
    return getTime(rt->wallClock().localNow());
}

std::int64_t GiftTime::parseStamp(std::string_view text) {
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc{} || p != end) return 0;
    return v;
}

bool GiftTime::isGiftAvailable(std::string_view giftDate) {
    engine::LocalDateTime today = getDateTime(now());
    today.hour = today.minute = today.second = today.millisecond = 0;
    std::int64_t stamp = parseStamp(giftDate);
    if (stamp > kLargestStamp || stamp < 0) stamp = 0;
    // Strictly later: a stamp of today's 00:00:00 gives false, one of yesterday 23:59 gives true.
    return getTime(today) > stamp;
}

}  // namespace game
