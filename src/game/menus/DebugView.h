#pragma once
// DebugView: the developer panel over the board, a grid of labelled buttons that change the
// game in play: switch the current seat between the player and the computer, add a day,
// give the current seat a card, change its cash or deposit. It exists only in a
// development run (the platform's developer switch, PlatformFacts::isEditor): create()
// does nothing otherwise, and the switch's key watcher (DebugSwitch) is only installed
// then. The key is the backquote "`", typed while a game is in play.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/shell/BasicView.h"

namespace game {

class Char;

class DebugView : public BasicView {
    ENGINE_BEHAVIOUR(DebugView, BasicView)

public:
    static DebugView* _staticView;
    static bool developerRun(engine::Runtime& rt);
    static void create();  // only in a development run
    void expireView() { setEnabled(true); }

    static constexpr float kButtonW = 110;
    static constexpr float kButtonH = 50;
    static constexpr int kPerColumn = 11;

    // ---- the buttons' actions, on their own ----
    void toggleAI();
    void addDay();
    void giveCard(int cardId);
    void changeCash(int amount);
    void changeBank(int amount);
    Char* currentSeat() const;  // the live seat whose turn it is, or null

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    bool gridButton(int index, const std::string& label);
    void refreshBoard(const char* op);
};

// The developer switch's key: opens the panel when "`" is typed during a game.
class DebugSwitch : public engine::Behaviour {
    ENGINE_BEHAVIOUR(DebugSwitch, engine::Behaviour)

public:
    static constexpr const char* kObjectName = "DebugSwitch";
    static void install(engine::Runtime& rt);  // only in a development run

protected:
    void onUpdate() override;
};

}  // namespace game
