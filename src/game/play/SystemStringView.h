#pragma once
// SystemStringView: the self-closing message board of the running game. It shows one
// system text at a time (a narrator's line, or a seat's character speaking with its face,
// and for some lines a strip of card pictures), then closes itself after a fixed time and
// hands over to the play controller's dispatcher (ViewPlay::endOfSystemBoard), which goes
// on with the game by the line's family and entry. Nothing waits for a tap.
//
//   SystemStringView::create(_SYS_TEXT_STR_, _SYS_STR_LANDFEE_MSG_, -1, -1, {"1,200"});
//
// Shown times, from the opening to the dispatcher: 1.56 s; a card-use line (family 39)
// 2.56 s; a hidden character's line (53) 3.96 s; a card strip 0.6 s per card more. The
// closing runs as a step sequence on the game clock, so a headless game is paced by it and
// counts as busy (pending) while a line shows.
//
// One instance at a time, on the play object; every opening overwrites the fields and
// replaces the closing sequence of a line still showing.

#include <string>
#include <vector>

#include "engine/core/Steps.h"
#include "engine/core/Task.h"
#include "game/dialogs/MagicView.h"
#include "game/shell/BasicView.h"

namespace game {

// The reaction classes of a mood line (the entries of family 38).
enum MOOD_EVENT : int {
    MOOD_MAX_LUCKY = 0,
    MOOD_MID_LUCKY = 1,
    MOOD_MIN_LUCKY = 2,
    MOOD_MAX_UNLUCKY = 3,
    MOOD_MID_UNLUCKY = 4,
    MOOD_MIN_UNLUCKY = 5,
    MOOD_MAX_EARN = 6,
    MOOD_MID_EARN = 7,
    MOOD_MIN_EARN = 8,
    MOOD_MAX_LOST = 9,
    MOOD_MID_LOST = 10,
    MOOD_MIN_LOST = 11,
    MOOD_MAX_FREE = 12,
    MOOD_MID_FREE = 13,
    MOOD_MIN_FREE = 14,
};

// The magic house's results, the "event_id" of a "magic" record of the pending queue: the
// magic house's own items.
using MAGIC_ITEM = MagicView::MAGIC_ITEM;
using enum MagicView::MAGIC_ITEM;

class SystemStringView : public BasicView {
    ENGINE_BEHAVIOUR(SystemStringView, BasicView)

public:
    static constexpr double kLineSeconds = 1.56;      // every line
    static constexpr double kCardWordExtra = 1.0;     // a card-use line (family 39)
    static constexpr double kHidingWordWait = 2.4;    // a hidden character's line (53), first
    static constexpr double kStripCardSeconds = 0.6;  // each card of a strip
    static constexpr float kCardWidth = 126;          // one card of the strip
    static constexpr float kCardHeight = 154;
    static constexpr float kTextMargin = 26;  // text to the board's right edge

    static SystemStringView* _SystemStringView;  // the one instance while it exists
    static SystemStringView* delegates() { return _SystemStringView; }

    // Adds the board to the play object when there is none, then shows the line on it.
    static void create(int family, int id, int speaker, int specialId,
                       const std::vector<std::string>& values);
    // Stores the line (strId = id mod 100), starts its closing sequence and shows the board.
    void expireViewWithEvent(int family, int id, int speaker, int specialId,
                             const std::vector<std::string>& values);

    // The closing sequences: animation1 scrolls a card strip one card per 0.6 s, then runs
    // animation2, which waits the line's time and calls the dispatcher.
    engine::Task<> animation1();
    engine::Task<> animation2();
    bool isClosing() const;  // a closing sequence is running

    // ---- the line's rules, also read by the play controller and the tests ----
    // Whether the line shows a strip of cards (the values are card ids) instead of text.
    static bool showsCardStrip(int family, int strId, const std::vector<std::string>& values);
    // The speaker's face number 0..5 (the picture is number + 1); awake: the seat's state.
    static int faceNumber(int family, int strId, bool awake);
    // The frame of "board_c2_w" (1 column of 4) over a card strip.
    static int stripFrame(int family, int strId);
    // The voice clip of a line: its folder ("speaking/char01/") and name ("Y-1a44a"), or an
    // empty name for a line with no clip. strId is the entry (id mod 100).
    static std::string voiceFolder(int speaker);
    static std::string voiceClip(int family, int strId, int speaker, bool awake);
    static std::string speakerLetters(int speaker);  // "a".."z", then "aa" for 26
    // Characters who speak in pictures (their texts name a talk picture).
    static bool speaksInPictures(int speaker);

    // ---- the line shown ----
    int eventId = -1;                           // the family
    int strid = -1;                             // the text id as passed in
    int strId = -1;                             // strid mod 100: the entry
    int charId = -1;                            // the speaker's character, -1 for the narrator
    int spcId = -1;                             // the extra id the dispatcher reads, -1 for none
    std::vector<std::string> constArrs;         // the text's values; the card ids of a strip
    Rect cardsFrame{0, 0, 126, 154};            // the strip's window, one card wide
    Vector2 cardContent{1512, 154};             // the strip's content; width 126 x cards
    Vector2 cardSize{kCardWidth, kCardHeight};  // one card, the strip's step

protected:
    void onAwake() override;
    void drawView() override;
    void OnDisable() override;  // a closed board's closing sequence ends with it
    void OnDestroy() override;

private:
    bool speakerAwake() const;  // the speaking seat is awake (true without a seat)
    void drawStrip(const Rect& board);
    std::string lineText() const;

    engine::StepHandle closing_;
};

}  // namespace game
