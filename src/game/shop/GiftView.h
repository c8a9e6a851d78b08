#pragma once
// GiftView: the seven-day log-in gift board. The online layer's daily check-in opens it by
// class name with the gift the server has just granted (or with none when today's gift was
// already taken); the server adds the gift to the account, the board only shows it:
//   - a gift box stamps, opens and pops its gifts, and a tap claims it;
//   - any other gift is claimed with the slot's button;
//   - after the claim the close and advert buttons show; a watched video earns an extra
//     gift (asked of the server by the online layer), which pops over the board, and a tap
//     on it closes the board.
//
// The box animation runs on four timed calls by name (timer_check, timer_giftbox,
// timer_shine, timer_pop_gift). The board destroys itself when disabled, so every opening
// builds a new one and its timed calls end with it; its going away tells the online layer
// ("giftBoardClosed"), which resumes the login's paused last step once.
//
// Gift texts: entries joined by ",", each an item id and an optional "x" + count. "R-" and
// exactly one letter is a gift box, any other id starting with "R" is coins (docs/shop.md).
// A box letter without pictures, or an id the board does not know, draws nothing; a text
// shows at most kMaxEntries entries and a count of at most kMaxCountDigits digits.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/BasicView.h"

namespace engine {
struct AdEvent;
}

namespace game {

class GiftView : public BasicView {
    ENGINE_BEHAVIOUR(GiftView, BasicView)

public:
    static GiftView* _staticView;
    static GiftView* delegates() { return _staticView; }
    static std::string AdReward_giftID;  // the last extra gift a video earned
    // The board's own advert units: configuration, not secrets.
    static std::string rewardedUnitId;
    static std::string interstitialUnitId;

    static constexpr std::size_t kMaxEntries = 8;
    static constexpr std::size_t kMaxCountDigits = 6;
    static constexpr std::string_view kBoxLetters = "abc";  // letters with box pictures

    // One entry of a gift text: its id and its count as text ("1" without one).
    struct Entry {
        std::string id;
        std::string count = "1";
    };
    // The entries of a gift text, at most kMaxEntries; malformed entries are kept with an
    // empty id, so they keep their place in a row and draw nothing.
    static std::vector<Entry> parseGift(std::string_view text);
    // The picture of an id's kind and argument ("R", "a"), or nothing.
    static std::optional<std::string> parseGiftPic(std::string_view item_name,
                                                   std::string_view item_id);
    static std::optional<std::string> pictureOf(std::string_view itemId);
    // The folder a picture is loaded from: "card" for cards, "daily" for the rest.
    static std::string folderOf(std::string_view picture);
    // The row offsets of n popped gifts, in units of 160: 0, -1, +1 ... for odd n and
    // -0.5, +0.5, -1.5 ... for even n.
    static std::vector<float> rowOffsets(std::size_t n);

    static void create(const std::string& giftid);
    void expireView(const std::string& giftid);
    // The online layer has fetched the extra gift (AdReward_giftID): the open board pops it.
    static void Pop_Gift_AdReward(const std::string& giftid);

    // The timed calls of the box animation.
    void timer_check();
    void timer_giftbox();
    void timer_shine();
    void timer_pop_gift();

    void claim();  // today's gift is taken: the close and advert buttons show
    void close();
    void showRewardedVideoAd();

    std::optional<std::string> daily_giftid;
    std::optional<std::string> rewardAd_giftid;
    int ad_btn_flag = 0;
    int ani_state = -1;
    float ani_scale = 3;
    int ani_box = 0;
    int ani_shine = 0;
    std::string box_id;
    Rect imgGiftBoard;
    Rect imggift;
    Rect wholeScreen;
    Color color_mask{0, 0, 0, 0.3f};
    Color color_mask_2{0, 0, 0, 0.8f};
    bool getRewardDone = false;
    bool rewardedAd = false;    // the board's video is loaded
    bool interstitial = false;  // the board's full-screen advert is loaded

protected:
    void onAwake() override;
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Rect drawItem(int i, float x, float y, const std::string& item);
    void drawRow(const std::string& gift, float centreX, float y, bool plates);
    void drawPicture(float x, float y, const std::string& picture, TextAnchor anchor);
    void animation_check();
    void animation_giftbox();
    void animation_shine();
    void animation_pop_gift();
    void animation_giftbox_2();
    void animation_pop_gift_2();
    void initAds();
    void LoadRewardedVideoAd();
    void RequestInterstitial();
    void showInterstitialAd();
    void RegisterEventHandlers();  // the board takes the advert events while it is open
    void releaseEventHandlers();
    void onAdEvent(const engine::AdEvent& e);
    bool adsOnline() const;
    bool listening_ = false;
    bool ownVideoUp_ = false;  // the video up is the board's
    bool ownFullUp_ = false;   // the full-screen advert up is the board's
};

}  // namespace game
