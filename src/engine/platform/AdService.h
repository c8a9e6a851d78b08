#pragma once
// The advert service the game's root controller drives: a full-screen advert, a banner
// (300x250 at the top of the screen) and a rewarded video. Every outcome arrives as an
// event on the main loop, on a later frame than the call that caused it:
//   load(format, unit)  -> Loaded | FailedToLoad (a report with neither advert nor error
//                          has an empty message: the "null ad and null error" case)
//   show(format)        -> Opened, Impression, [Reward], Closed   when shown
//                       -> Closed at once                          when nothing can be shown
//                          (so the game never waits on an advert), or FailedToShow
// A banner shows itself once loaded; destroy() hides it, or forgets a loaded advert.

#include <functional>
#include <string>

namespace engine {

enum class AdFormat { FullScreen, Banner, RewardedVideo };

enum class AdEventKind {
    Loaded,        // message: the service's response text
    FailedToLoad,  // message: the error text, empty for a null report
    Opened,        // full-screen content shown
    Impression,
    Clicked,
    Paid,          // amount and currency: what the impression earned
    Reward,        // amount and currency: the reward's amount and type
    Closed,        // full-screen content gone (also when it never showed)
    FailedToShow,  // message: the error text
};

struct AdEvent {
    AdFormat format = AdFormat::FullScreen;
    AdEventKind kind = AdEventKind::Loaded;
    std::string message;
    double amount = 0;
    std::string currency;  // a currency code, or the reward's type
};

const char* adFormatName(AdFormat format);  // "full-screen", "banner", "rewarded video"
const char* adEventName(AdEventKind kind);  // "loaded", "failed to load", ...

class AdService {
public:
    using Listener = std::function<void(const AdEvent&)>;
    virtual ~AdService() = default;

    // Whether this build can show adverts at all (the "adverts available" capability).
    virtual bool available() const = 0;
    virtual void load(AdFormat format, const std::string& unitId) = 0;
    virtual bool isLoaded(AdFormat format) const = 0;  // loaded and able to show
    // Shows a loaded advert; false when it cannot (Closed follows on the next frame).
    virtual bool show(AdFormat format) = 0;
    virtual void destroy(AdFormat format) = 0;
    virtual bool showing() const = 0;  // full-screen content is up

    void setListener(Listener l) { listener_ = std::move(l); }

protected:
    void emit(const AdEvent& e) const {
        if (listener_) listener_(e);
    }

private:
    Listener listener_;
};

}  // namespace engine
