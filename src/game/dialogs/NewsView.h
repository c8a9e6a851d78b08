#pragma once
// The news square: NewsView draws one news item of 18 that can apply now and its
// targets (the seats leading or trailing in lands or stocks, every seat, or one land),
// shows its picture and text for 2.4 s, closes and applies it to the whole table. It takes
// no input. Land items start the play controller's area effects, which resume the walk.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/data/CGPoint.h"
#include "game/shell/BasicView.h"

namespace game {

class NewsView : public BasicView {
    ENGINE_BEHAVIOUR(NewsView, BasicView)

public:
    static constexpr double kShowSeconds = 2.4;  // the item shows this long, then applies
    static constexpr int kItems = 18;

    // A ranking entry: "playerId", "ownLands", "landValue", "stockValue" to their ints.
    using Entry = std::map<std::string, int>;
    static const std::string OWNLAND, PLAYERID, LANDPROPERTY, STOCKPROPERTY;

    // What checkInvalidNews finds: the items refused now, and the targets (seats, or the
    // one land by its cell).
    struct NewsCheck {
        std::vector<int> refused;
        std::vector<int> seats;
        bool hasLand = false;
        CGPoint land;
    };
    // A drawn item: its id, the text's arguments and its targets. Items 5, 6 and 14 carry
    // [seat id, amount] pairs.
    struct NewsEvent {
        int id = -1;
        std::vector<std::string> texts;
        std::vector<int> seats;
        std::vector<std::pair<int, int>> amounts;
        bool hasLand = false;
        CGPoint land;
    };

    static NewsView* _NewsView;
    static NewsView* delegates() { return _NewsView; }
    static int News_ID;  // the last item drawn
    static void create();
    void expireView();
    // The draw out of 20, its targets and texts; the current seat's `bufferEvent` takes it.
    static NewsEvent runNewsEvent();
    static NewsCheck checkInvalidNews(int newsId);
    static int itemOfDraw(int draw);                             // 18 is item 7, 19 item 14
    static bool CompareOWNLand(const Entry& x, const Entry& y);  // lands, then land worth
    static bool CompareStock(const Entry& x, const Entry& y);    // stock worth
    void doNewsEvent();  // applies the item (named: "doNewsEvent")

    NewsEvent newsEventArr;
    std::string message;
    Vector2 play_news_pos{330, 76};
    Rect play_news_word_rect{110, 360, 580, 220};

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;
};

}  // namespace game
