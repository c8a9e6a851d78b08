/*
 * Turns advert formats and event kinds into fixed texts; the pointers are to string literals, so a
 * caller may keep them and never frees them.
 */
#include "engine/platform/AdService.h"

namespace engine {

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::FullScreen:
            return "full-screen";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::RewardedVideo:
            return "rewarded video";
    }
    // Reached only by a value outside the enumerators; without a default case, a compiler can warn
    // of one left out.
    return "?";
}

const char* adEventName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Loaded:
            return "loaded";
        case AdEventKind::FailedToLoad:
            return "failed to load";
        case AdEventKind::Opened:
            return "opened";
        case AdEventKind::Impression:
            return "impression";
        case AdEventKind::Clicked:
            return "clicked";
        case AdEventKind::Paid:
            return "paid";
        case AdEventKind::Reward:
            return "reward";
        case AdEventKind::Closed:
            return "closed";
        case AdEventKind::FailedToShow:
            return "failed to show";
    }
    return "?";
}

}  // namespace engine
