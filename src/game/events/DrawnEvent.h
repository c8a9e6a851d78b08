#pragma once
// DrawnEvent: the base of the animated board events that are views drawn in the GUI pass
// (the plane, the flying card, the swap, SuperMan, the purifier and the curse). They enter
// and leave with no transition; while enabled they are on the view depth stack like every
// view. They leave through BasicView::exitView, which disables the component at once: it
// stays on the play controller's object and the next start reuses it (EventFrame::begin),
// so each start sets again the fields a run depends on.
//
// The disable hook only ends the run; drawView draws nothing unless a subclass does.

#include <string>

#include "engine/sprite/Atlas.h"
#include "game/events/EventPlay.h"
#include "game/shell/BasicView.h"

namespace game {

class BackGroundView;
class Char;

class DrawnEvent : public BasicView {
    ENGINE_BEHAVIOUR(DrawnEvent, BasicView)

public:
    bool isRunning() const { return running_; }  // started and not left yet
    void markRunning() { running_ = true; }      // EventFrame::begin

    static EventPlay* play() { return EventPlay::play; }
    static BackGroundView* board();              // the play controller's board view, or null
    static Char* seat(int charId);               // the seat of that character, or null
    static Char* currentSeat();                  // the seat whose turn it is, or null
    static void sound(const std::string& name);  // a one-shot effect

    // Draws an element of an atlas at its trimmed size with that anchor and tint; false
    // when the atlas lacks it (headless, with the table alone, nothing is drawn).

protected:
    void onAwake() override;     // no transition
    void drawView() override {}  // the base's invisible full-screen button is not wanted
    void OnDisable() override;   // the run is over

private:
    bool running_ = false;
};

}  // namespace game
