#pragma once
// The input of one frame, sampled by the backend at the start of the frame. The pointer
// is the first mouse button or the first finger; positions are device pixels with y counted
// up from the bottom of the window, as the views expect (they flip it themselves).

#include <string>

namespace engine {

struct PointerInput {
    bool wentDown = false;  // pressed this frame
    bool wentUp = false;    // released this frame
    bool held = false;      // down at the end of the frame (also on the press frame)
    float x = 0;            // device pixels from the left
    float y = 0;            // device pixels from the bottom
    float dx = 0;           // movement this frame, device pixels (y up)
    float dy = 0;
};

struct Input {
    PointerInput pointer;
    bool backReleased = false;  // the back key (Escape) was released this frame
    std::string text;           // UTF-8 text typed this frame
    bool backspace = false;     // text-field editing keys, this frame
    bool enter = false;
    float tiltX = 0;  // device tilt, in g (mini-games)
    float tiltY = 0;
    int screenWidth = 960;  // the window in device pixels
    int screenHeight = 640;
    bool quitRequested = false;  // the window was closed
    bool focusGained = false;    // the app came back to the foreground this frame
    bool focusLost = false;      // the app left the foreground this frame

    // Pointer axis ("Mouse X"/"Mouse Y"): the movement this frame times this factor.
    static constexpr float kAxisPerPixel = 0.05f;
    float axisX() const { return pointer.dx * kAxisPerPixel; }
    float axisY() const { return pointer.dy * kAxisPerPixel; }

    void clearEdges() {  // keeps the held state and position, drops the per-frame events
        pointer.wentDown = pointer.wentUp = false;
        pointer.dx = pointer.dy = 0;
        backReleased = backspace = enter = false;
        focusGained = focusLost = false;
        text.clear();
    }
};

}  // namespace engine
