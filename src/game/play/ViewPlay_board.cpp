// The message board's side of the play controller: opening a line (at once or after a
// wait), its voice clip, and the mood classifier that turns an outcome into a reaction.

#include <charconv>
#include <string_view>

#include "engine/core/Log.h"
#include "game/play/SystemStringView.h"
#include "game/play/ViewPlay.h"
#include "game/players/Char.h"
#include "game/shell/RootViewController.h"

namespace game {

void ViewPlay::addBoardOps(engine::OpTableBuilder<ViewPlay>& ops) {
    ops.add("waitForUpdateLandImage", &ViewPlay::waitForUpdateLandImage);
}

// Shorter form for lines without a special id; it passes -1 in that place.
void ViewPlay::startSystemBoardEvent(int family, int entry, int speaker,
                                     const std::vector<std::string>& values) {
    startSystemBoardEvent(family, entry, speaker, -1, values);
}

void ViewPlay::startSystemBoardEvent(int family, int entry, int speaker, int specialId,
                                     const std::vector<std::string>& values) {
    engine::logInfo("startSystemBoardEvent-- 0 - int eventId = " + std::to_string(family) +
                    " strId = " + std::to_string(entry) + " charId = " + std::to_string(speaker) +
                    " spcId = " + std::to_string(specialId));
    SystemStringView::create(family, entry, speaker, specialId, values);

    // A negative speaker has no seat, and a missing seat counts as awake, so narrator lines use
    // the same clip choice as a waking character.
    const Char* seat = speaker >= 0 ? getIdChar(speaker) : nullptr;
    const bool awake = seat == nullptr || seat->isAwake();
    const std::string clip = SystemStringView::voiceClip(family, entry % 100, speaker, awake);
    // A line without a clip still appears on the board; it is just silent.
    if (clip.empty()) return;
    if (RootViewController* root = RootViewController::delegates())
        root->playSound(clip, SystemStringView::voiceFolder(speaker));
}

void ViewPlay::waitForSystemBoard(double timer, int family, int entry, int speaker, int spcId,
                                  const std::vector<std::string>& values) {
    waitingForSystemBoard(timer, family, entry, speaker, spcId, values);
}

// Returns at once and the line opens later, so code after the call runs before the board appears.
void ViewPlay::waitingForSystemBoard(double timer, int family, int entry, int speaker, int spcId,
                                     const std::vector<std::string>& values) {
    startSteps(boardAfter(timer, family, entry, speaker, spcId, values));
}

// The values are taken by copy because the caller's list may be gone when the wait ends; a
// reference here would dangle.
engine::Task<> ViewPlay::boardAfter(double timer, int family, int entry, int speaker, int spcId,
                                    std::vector<std::string> values) {
    co_await engine::waitSeconds(timer);
    startSystemBoardEvent(family, entry, speaker, spcId, values);
}

// The name is an owned string for the same reason: it is used in the log only after the wait. The
// operation is then called on this controller.
engine::Task<> ViewPlay::runAfter(double seconds, std::string name, void (ViewPlay::*op)()) {
    co_await engine::waitSeconds(seconds);
    engine::logInfo("endOfSystemBoard later: " + name);
    (this->*op)();
}

void ViewPlay::callAfter(double seconds, const char* name, void (ViewPlay::*op)()) {
    // Cutting the number to four characters keeps the log short: 1.5 is printed as 1.500000 and
    // shown as 1.50.
    engine::logInfo(std::string("endOfSystemBoard -> ") + name + " after " +
                    std::to_string(seconds).substr(0, 4) + " s");
    startSteps(runAfter(seconds, name, op));
}

namespace {

// The whole number right after `key` when the text starts with it; 0 otherwise.
long long valueAfter(std::string_view text, std::string_view key) {
    // "getmoney=-50" with the key "getmoney=" gives -50, and reading stops at the first character
    // that is not a digit. A missing, unreadable or overflowing number leaves 0, so callers cannot
    // tell these from a real 0.
    if (!text.starts_with(key)) return 0;
    text.remove_prefix(key.size());
    long long v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace

int ViewPlay::checkMoodEvent(const std::string& key) {
    engine::logInfo("checkMoodEvent " + key);
    const std::string_view t = key;
    const auto mood = [&]() -> int {
        // Fixed outcome words are settled first because they carry no amount; only texts that
        // match none of them go on to the number ladder.
        if (t.starts_with("godhelp") || t.starts_with("goodgodstick")) return MOOD_MAX_LUCKY;
        if (t.starts_with("godsetup") || t.starts_with("badgodstick")) return MOOD_MAX_UNLUCKY;
        if (t.starts_with("buildup") || t.starts_with("jailout")) return MOOD_MID_LUCKY;
        if (t.starts_with("luck_max")) return MOOD_MAX_LUCKY;
        if (t.starts_with("luck_mid")) return MOOD_MID_LUCKY;
        if (t.starts_with("luck_min")) return MOOD_MIN_LUCKY;
        if (t.starts_with("badluck_max")) return MOOD_MAX_UNLUCKY;
        if (t.starts_with("badluck_mid")) return MOOD_MID_UNLUCKY;
        if (t.starts_with("badluck_min")) return MOOD_MIN_UNLUCKY;
        // Each key must stand at the start of the text and no two keys can both fit, so at most
        // one of these six values is non-zero. That is why the ladder below can test them all side
        // by side.
        const long long m = valueAfter(t, "getmoney=");
        const long long c = valueAfter(t, "getcard=");
        const long long p = valueAfter(t, "getcardpoint=");
        const long long dm = valueAfter(t, "getdesmoney=");
        const long long dp = valueAfter(t, "getcdesardpoint=");
        const long long f = valueAfter(t, "freemoney=");
        // The larger bounds must come first, since each rung also accepts what the one above it
        // would. Money of 5000 gives the highest luck, 4999 the middle and 999 the lowest; two
        // cards give the highest and one card the middle.
        if (m > 4999 || c > 1 || p >= 50) return MOOD_MAX_LUCKY;
        if (m > 999 || c > 0 || p >= 1) return MOOD_MID_LUCKY;
        if (m >= 1 && m <= 999) return MOOD_MIN_LUCKY;
        // Losses mirror the gains: -5000 is the worst, -4999 to -1000 the middle and -999 to -1
        // the mildest. Cards and card points have no mildest step.
        if (m < -4999 || c < -1 || p <= -50) return MOOD_MAX_UNLUCKY;
        if (m < -999 || p < 0 || c < 0) return MOOD_MID_UNLUCKY;
        if (m >= -999 && m <= -1) return MOOD_MIN_UNLUCKY;
        // These amounts use their own bounds, and the two sides differ: the highest gain starts at
        // 5000 but the heaviest loss already at -4000.
        if (dm > 4999 || dp >= 50) return MOOD_MAX_EARN;
        if (dm > 999 || dp >= 10) return MOOD_MID_EARN;
        if (dm >= 1 && dm <= 999) return MOOD_MIN_EARN;
        if (dm < -3999 || dp <= -40) return MOOD_MAX_LOST;
        if (dm < -999 || dp <= -10) return MOOD_MID_LOST;
        if (dm >= -999 && dm <= -1) return MOOD_MIN_LOST;
        // Whatever passed every rung ends in this group, so a zero amount or an unknown key yields
        // MOOD_MIN_FREE just as a small free amount does.
        if (f >= 5000) return MOOD_MAX_FREE;
        if (f >= 1000) return MOOD_MID_FREE;
        return MOOD_MIN_FREE;
    }();
    engine::logInfo("checkMoodEvent " + std::to_string(mood));
    return mood;
}

}  // namespace game
