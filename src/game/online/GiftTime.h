#pragma once
// GiftTime: the millisecond stamps every online flow and many preferences use. A stamp is
// the count of milliseconds from 1970-01-01 00:00:00 to a calendar time read without a
// time zone, so the device's local time makes local stamps (the server sees the same form;
// a time-zone or daylight-saving change shifts them, as it always has).

#include <cstdint>
#include <string_view>

#include "engine/core/WallClock.h"

namespace game {

class GiftTime {
public:
    GiftTime() = delete;

    static constexpr std::int64_t kLargestStamp = 30'000'000'000'000;  // above: read as 0

    // Milliseconds from 1970-01-01 00:00:00 to t, both plain calendar values.
    static std::int64_t getTime(const engine::LocalDateTime& t);
    // 1970-01-01 00:00:00 plus ms; a value above kLargestStamp (or below 0) reads as 0.
    static engine::LocalDateTime getDateTime(std::int64_t ms);
    // The local time now as a stamp, on the runtime's wall clock.
    static std::int64_t now();
    // A daily gift is due: today's local midnight is later than the stamp giftDate (a text
    // that is not a whole number reads as 0).
    static bool isGiftAvailable(std::string_view giftDate);
    // A stamp text as a number; 0 for anything that is not a whole decimal number.
    static std::int64_t parseStamp(std::string_view text);
};

}  // namespace game
