#pragma once
// AppStart: how the app starts the game once the engine services are up (the stores, the
// GUI, the audio players, the platform stand-ins). It builds the start-up scene, whose
// loader view `pre` then loads the play scene: the main camera's object with the root
// controller, and the play object every view is added to. main() and the flow tests call
// the same function.

#include <string>

#include "engine/core/Runtime.h"

namespace game {

class AppStart {
public:
    static constexpr const char* kPlayObjectName = "Play";
    // Registers the shell's classes, installs the view statics and opens the start-up
    // scene. The play scene comes up on the first frame.
    static void start(engine::Runtime& rt);
    // Builds the play scene (what `pre` loads as "Play"); ends the start-up scene.
    static void loadPlayScene(engine::Runtime& rt);
    // "state=" + the root controller's STATE_ID name, or "state=none" before it wakes.
    static std::string stateLine();
};

}  // namespace game
