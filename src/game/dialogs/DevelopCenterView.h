#pragma once
// DevelopCenterView: the research centre of a human seat. With nothing under development the
// owner picks one of the five development cards; a centre of n floors offers the first n,
// each taking a fixed number of days. With a development running, the dialog only shows it
// and closes itself after 1.2 s. Either way the turn then goes on.
//
// A computer seat decides in the computer player and never opens it.

#include "game/data/CGPoint.h"
#include "game/shell/BasicView.h"

namespace game {

class BuildData;

class DevelopCenterView : public BasicView {
    ENGINE_BEHAVIOUR(DevelopCenterView, BasicView)

public:
    static constexpr double kShowTime = 1.2;  // the running view closes after it

    static DevelopCenterView* _DevelopCenterView;  // the one instance while it exists
    static DevelopCenterView* delegates() { return _DevelopCenterView; }

    // For the land at the board's selected cell; developId its running development, -1 none.
    static void create(int developId);
    void expireView(int developId);

    void select(int index);  // a tap on card tile `index`
    void pressX();           // the close button and the running view's timed close
    // Starts development `developId` (0..4), or with -1 ends the event; an index the centre
    // does not offer changes nothing and leaves the dialog open.
    void endDevelopEvent(int developId);
    BuildData* builddata() const;  // the centre (at the cell read at opening), or null

    int _develop_ = -1;   // the running development, or -1
    int openDevelop = 0;  // how many of the cards the centre offers: its floors
    int _select_ = 0;     // the chosen card tile
    bool enableO = false;

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    void drawChoice();
    void drawRunning();

    CGPoint landCell_;
};

}  // namespace game
