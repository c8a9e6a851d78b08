#pragma once
// The worked example of docs/views.md: a small notice board with a title, an "ok" button
// that closes it and a "reset" button that asks through the shared dialog first. It is a
// test view, not a screen of the game, and shows the pattern every view class follows:
// the static instance, create, expireView, the wake step, the disable and destroy hooks,
// the named operations and a button.

#include <string>

#include "game/shell/BasicView.h"

namespace shelltest {

class ExampleView : public game::BasicView {
    ENGINE_BEHAVIOUR(ExampleView, game::BasicView)

public:
    static ExampleView* _ExampleView;  // the one instance while it exists
    static ExampleView* delegates() { return _ExampleView; }

    // Adds the view to the play object when it is missing (its wake step and entry run
    // inside the add), then hands it its data.
    static void create(const std::string& title);
    // Loads the view's data and enables it; a disabled view enters anew, a shown one
    // just shows the new title.
    void expireView(const std::string& title);

    void resetCount();  // named operation: the dialog's "ok" calls it on the next frame

    std::string title;  // what the board shows
    int count = 5;      // what "reset" sets back to 0

protected:
    void onAwake() override;         // the wake step
    void drawView() override;        // every GUI pass
    void OnPressKeyBack() override;  // the back key closes it
    void OnDisable() override;       // the exit has ended
    void OnDestroy() override;       // the component goes
};

}  // namespace shelltest
