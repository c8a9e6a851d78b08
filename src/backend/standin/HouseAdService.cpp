/*
 * Simulates adverts with local state: load marks a format ready, show turns that into the single
 * card, and requestClose removes it. Banners do not become a card; banner_ alone tells whether one
 * is up. An Input phase hook runs tick, which pays the reward while a rewarded card is open.
 * Outcomes are reported as events through queue_.
 */
#include "backend/standin/HouseAdService.h"

namespace backend {

using engine::AdEventKind;
using engine::AdFormat;

namespace {
std::size_t slot(AdFormat f) {
    return static_cast<std::size_t>(f);
}
}  // namespace

HouseAdService::HouseAdService(engine::Runtime& rt, bool available)
    : rt_(rt), queue_(rt), available_(available) {
    hook_ = rt_.addPhaseHook(engine::Phase::Input, [this] { tick(); });
    // A card on screen waits for the player: the run is not stalled.
    pending_ = rt_.addPendingSource([this] { return card_.has_value(); });
}

HouseAdService::~HouseAdService() {
    // Both callbacks capture this, so they have to go before the object does.
    rt_.removePhaseHook(hook_);
    rt_.removePendingSource(pending_);
}

void HouseAdService::post(AdFormat format, AdEventKind kind, std::string message, double amount,
                          std::string currency) {
    engine::AdEvent e{format, kind, std::move(message), amount, std::move(currency)};
    // Captures a copy of the event, since the local one is gone once post returns.
    queue_.post([this, e] { emit(e); });
}

void HouseAdService::load(AdFormat format, const std::string&) {
    if (!available_) {
        loaded_[slot(format)] = false;
        if (format == AdFormat::Banner) banner_ = false;
        post(format, AdEventKind::FailedToLoad, "no advert available");
        return;
    }
    loaded_[slot(format)] = true;
    if (format == AdFormat::Banner) banner_ = true;  // a banner shows once loaded
    post(format, AdEventKind::Loaded, "house advert");
}

bool HouseAdService::isLoaded(AdFormat format) const {
    return available_ && loaded_[slot(format)];
}

bool HouseAdService::show(AdFormat format) {
    if (format == AdFormat::Banner) return banner_;
    // Tested before the loaded flag is touched, so a refused format stays loaded for a later try.
    if (card_) {
        post(format, AdEventKind::FailedToShow, "another advert is showing");
        return false;
    }
    if (!isLoaded(format)) {
        post(format, AdEventKind::Closed);  // nothing to show: the game goes on at once
        return false;
    }
    loaded_[slot(format)] = false;  // each load shows once
    card_ = Card{format, rt_.clock().now(), false};
    post(format, AdEventKind::Opened);
    post(format, AdEventKind::Impression);
    return true;
}

void HouseAdService::destroy(AdFormat format) {
    loaded_[slot(format)] = false;
    if (format == AdFormat::Banner) banner_ = false;
}

double HouseAdService::cardSeconds() const {
    return card_ ? engine::ticksToSeconds(rt_.clock().now() - card_->shownAt) : 0.0;
}

bool HouseAdService::canClose() const {
    // False without a card, and true from exactly kClosableAfter onwards.
    return card_ && rt_.clock().now() - card_->shownAt >= engine::secondsToTicks(kClosableAfter);
}

bool HouseAdService::requestClose() {
    if (!canClose()) return false;
    // Copied out first, because the reset below ends the card that the event is about.
    const AdFormat f = card_->format;
    card_.reset();
    post(f, AdEventKind::Closed);
    return true;
}

void HouseAdService::tick() {
    // The rewarded flag limits a card to one reward, and a card closed before kRewardAfter earns
    // none because tick no longer finds it.
    if (!card_ || card_->format != AdFormat::RewardedVideo || card_->rewarded) return;
    if (rt_.clock().now() - card_->shownAt >= engine::secondsToTicks(kRewardAfter)) {
        card_->rewarded = true;
        post(AdFormat::RewardedVideo, AdEventKind::Reward, {}, 1, "coin");
    }
}

}  // namespace backend
