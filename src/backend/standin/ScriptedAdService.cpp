/*
 * Plays adverts from a script kept per format. setLoadOutcome and setShowOutcome fill it, load and
 * show read it, and the resulting events are posted to the queue in the order they are to be seen.
 * The loaded and open_ flags change at once, before the events are delivered, so isLoaded and
 * showing can run ahead of what the listener has heard.
 */
#include "backend/standin/ScriptedAdService.h"

namespace backend {

using engine::AdEventKind;
using engine::AdFormat;

ScriptedAdService::ScriptedAdService(engine::Runtime& rt, bool available)
    : queue_(rt), available_(available) {}

void ScriptedAdService::setLoadOutcome(AdFormat format, LoadOutcome outcome, std::string error) {
    script(format).load = outcome;
    script(format).error = std::move(error);
}

void ScriptedAdService::setShowOutcome(AdFormat format, ShowOutcome outcome) {
    script(format).show = outcome;
}

void ScriptedAdService::post(AdFormat format, AdEventKind kind, std::string message, double amount,
                             std::string currency) {
    engine::AdEvent e{format, kind, std::move(message), amount, std::move(currency)};
    queue_.post([this, e] { emit(e); });
}

void ScriptedAdService::load(AdFormat format, const std::string& unitId) {
    calls_.push_back(std::string("load ") + engine::adFormatName(format) + " " + unitId);
    Script& s = script(format);
    // A new load gives up the advert already held, even if this one then fails.
    s.loaded = false;
    if (!available_) {
        post(format, AdEventKind::FailedToLoad, "no advert available");
        return;
    }
    switch (s.load) {
        case LoadOutcome::Loaded:
            s.loaded = true;
            post(format, AdEventKind::Loaded, "scripted");
            break;
        case LoadOutcome::Fails:
            post(format, AdEventKind::FailedToLoad, s.error);
            break;
        case LoadOutcome::NullReport:
            post(format, AdEventKind::FailedToLoad);
            break;
    }
}

bool ScriptedAdService::isLoaded(AdFormat format) const {
    // Turning availability off hides a loaded advert without dropping it; turned on again, it
    // counts as loaded.
    return available_ && script(format).loaded;
}

bool ScriptedAdService::show(AdFormat format) {
    calls_.push_back(std::string("show ") + engine::adFormatName(format));
    // A banner posts no events here and is not used up: the call just reports whether it is
    // loaded.
    if (format == AdFormat::Banner) return isLoaded(format);
    Script& s = script(format);
    if (open_ || !isLoaded(format)) {
        post(format, open_ ? AdEventKind::FailedToShow : AdEventKind::Closed,
             open_ ? "another advert is showing" : "");
        return false;
    }
    // One load serves one show, also when that show fails by script.
    s.loaded = false;
    if (s.show == ShowOutcome::FailsToShow) {
        post(format, AdEventKind::FailedToShow, "scripted failure");
        return false;
    }
    post(format, AdEventKind::Opened);
    post(format, AdEventKind::Impression);
    // Only here does showing() become true; the two closing outcomes post Closed in the same call
    // and leave open_ alone.
    if (s.show == ShowOutcome::StaysOpen) {
        open_ = true;
        openFormat_ = format;
        return true;
    }
    if (s.show == ShowOutcome::ClosesWithReward) post(format, AdEventKind::Reward, {}, 1, "coin");
    post(format, AdEventKind::Closed);
    return true;
}

// Reward goes before Closed, the same order as ClosesWithReward. With no advert held open nothing
// is posted.
bool ScriptedAdService::close(bool withReward) {
    if (!open_) return false;
    open_ = false;
    if (withReward) post(openFormat_, AdEventKind::Reward, {}, 1, "coin");
    post(openFormat_, AdEventKind::Closed);
    return true;
}

void ScriptedAdService::destroy(AdFormat format) {
    calls_.push_back(std::string("destroy ") + engine::adFormatName(format));
    script(format).loaded = false;
}

}  // namespace backend
