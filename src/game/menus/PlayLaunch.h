#pragma once
// PlayLaunch: what the screens that start a game need of the play controller (ViewPlay),
// which sits above the menus and implements this next to its behaviour. The screens find
// the live "ViewPlay" and hand over through it; with no play controller they start nothing.

#include <optional>

#include "engine/assets/Json.h"

namespace game {

class PlayLaunch {
public:
    virtual ~PlayLaunch() = default;
    // Builds a new game from the record's set-up (map, rules, seats, costumes) and hands
    // over to the online start; it ends in switchToPlay, which fades the curtain out.
    virtual void initGame() = 0;
    // Restores the game of a slot's record list, then fades the curtain out.
    virtual void initLoadGame(const engine::JsonValue& records) = 0;
    // Puts the costumes of the game held in memory back before returning to it.
    virtual void reloadSuit() = 0;
    // Closes the web view when one is open (the menu's full-screen tap).
    virtual void closeWebView() = 0;
};

}  // namespace game
