#pragma once
// The destiny square: DestinyView draws one card of 23 that can apply now, shows its
// picture and text for 2.4 s, closes and applies it to the current seat. Human and
// computer seats see it alike; it takes no input. What a seat may counter with a card,
// skip or needs a board animation for (jail, hospital, aliens, a trip, a charge) goes to
// the play controller's pending queue or to the message board's ending; a guardian
// spirit attached to the seat can cancel or double the harmful cards.

#include <string>
#include <utility>
#include <vector>

#include "game/shell/BasicView.h"

namespace game {

class DestinyView : public BasicView {
    ENGINE_BEHAVIOUR(DestinyView, BasicView)

public:
    static constexpr double kShowSeconds = 2.4;  // the card shows this long, then applies
    static constexpr int kCards = 23;

    // A drawn card: its id, the text's arguments (the value without its sign, with
    // thousands separators) and its signed value.
    struct DestinyEvent {
        int id = -1;
        std::vector<std::string> texts;
        int value = 0;
    };

    static DestinyView* _DestinyView;
    static DestinyView* delegates() { return _DestinyView; }
    static void create();
    void expireView();
    // The weighted draw out of 32 with the validity checks and the value.
    static DestinyEvent runDestinyEvent();
    // [the card when it cannot apply now, else nothing], [nothing].
    static std::pair<std::vector<int>, std::vector<int>> checkInvalidDestiny(int destinyId);
    // Maps a draw of 0..31 to its card: 23..31 stand for the cards drawn more often.
    static int cardOfDraw(int draw);
    void doDestinyEvent();  // applies the card to the current seat (named: "doDestinyEvent")

    DestinyEvent destinyEventArr;
    std::string message;
    Vector2 play_destiny_pos{76, 52};
    Rect play_destiny_word_rect{76, 340, 370, 120};

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;
};

}  // namespace game
