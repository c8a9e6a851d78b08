#pragma once
// The headless backend: no window, a fixed step run as fast as the CPU allows, scripted
// input, and the frame's input sampled from the script at the start of every frame.

#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/Runtime.h"

namespace backend {

class HeadlessBackend {
public:
    explicit HeadlessBackend(engine::Runtime& rt, int screenWidth = 960, int screenHeight = 640);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    void runFrames(std::uint64_t frames);      // steps that many frames
    std::uint64_t runSeconds(double seconds);  // steps until that much game time has passed

    // Scripted input, in device pixels with y counted down from the top (as a person sees
    // the screen); each event takes effect in a frame of its own, in order.
    void pressAt(float x, float y);    // the pointer goes down
    void moveTo(float x, float y);     // while held
    void releaseAt(float x, float y);  // the pointer comes up
    void tapAt(float x, float y);      // press, then release on the next frame
    void pressBack();                  // the back key is released
    void typeText(const std::string& utf8);
    void setTilt(float x, float y);
    void setScreenSize(int w, int h);
    void leaveForeground();   // the app loses the focus (another app's screen comes up)
    void returnForeground();  // and gets it back
    bool scriptPending() const { return !script_.empty(); }  // events not yet delivered

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

private:
    struct Event {
        enum Kind { Press, Move, Release, Back, Text, FocusLost, FocusGained } kind;
        float x = 0, y = 0;
        std::string text;
    };
    void sample();

    engine::Runtime& rt_;
    engine::Runtime::HookId hook_;
    std::deque<Event> script_;
    int width_;
    int height_;
};

}  // namespace backend
