#pragma once
// BoardEvent: the base of the animated board events drawn as scene sprites (the ambulance,
// the police car, the saucer, the dog, the whirlwind, the sweeper, the builders, the
// demolition cars, the monster, the fires and the missile). An event is a component on the
// play controller's object, added by its class's create() (EventFrame::begin); it shows
// sprites of the board's object templates, runs a chain of steps by name and leaves
// through exitView(), which stops the clips of its sprites and their tweens, cancels its
// pending steps and destroys the sprites and the component. Removal takes effect when the
// step that asked for it returns, so the rest of that step (the end call) still runs.
//
// It takes no taps, and its disable hook does nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/events/EventPlay.h"
#include "game/shell/ViewBase.h"

namespace game {

class BackGroundView;
class Char;

class BoardEvent : public ViewBase {
    ENGINE_BEHAVIOUR(BoardEvent, ViewBase)

public:
    bool isRunning() const { return running_; }  // started and not left yet
    void markRunning() { running_ = true; }      // EventFrame::begin
    // Stops the clips and tweens of the event's sprites, cancels its pending steps and
    // destroys the sprites (through the board's container when they are in it) and the
    // component.
    virtual void exitView();

    static EventPlay* play() { return EventPlay::play; }
    static BackGroundView* board();              // the play controller's board view, or null
    static Char* seat(int charId);               // the seat of that character, or null
    static Char* currentSeat();                  // the seat whose turn it is, or null
    static void sound(const std::string& name);  // a one-shot effect
    // The length of the sprite's default clip in seconds (0 without one).
    static float clipLength(const engine::GameObject* sprite);
    static void playClip(engine::GameObject* sprite);                         // the default
    static void playClip(engine::GameObject* sprite, std::string_view name);  // a named clip
    static void stopClip(engine::GameObject* sprite);
    static void stopTweens(engine::GameObject* sprite);

protected:
    // A sprite of the board's object template `name`, named after it, a root object or a
    // child of `parent`; the event destroys it when it leaves. Null (logged) without a
    // board or the template.
    engine::GameObject* makeSprite(const std::string& name, engine::GameObject* parent = nullptr);
    // Destroys one of the event's sprites now (through the container when it is in it).
    void dropSprite(engine::GameObject* sprite);
    // The board the event's sprites were made on while it lives, else null: what a destroy
    // hook may use (the board may go first when the play scene goes).
    BackGroundView* spriteBoard() const { return spriteBoard_.get(); }

    void onUpdate() override {}  // no taps
    void onDisable() override {}
    void onDestroy() override;  // what is left of the sprites goes

private:
    std::vector<engine::ObjectRef> sprites_;  // what the event made, destroyed when it goes
    engine::Ref<BackGroundView> spriteBoard_;
    bool running_ = false;
};

}  // namespace game
