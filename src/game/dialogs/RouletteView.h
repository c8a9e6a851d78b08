#pragma once
// RouletteView: the wheel that sets the charge when a seat stops at another seat's mall or
// hotel. The wheel turns until it is tapped (a computer seat's wheel stops itself after a
// short random delay), slows down by a fixed step on every GUI pass, and the sector it comes
// to rest on gives a value of 6 down to 1: the charge is the value times the land's fee, and
// a hotel keeps the seat value + 1 days. The message board then shows the charge, and its
// ending charges it to the seat.

#include <cstdint>
#include <string>

#include "engine/core/Runtime.h"
#include "game/data/CGPoint.h"
#include "game/shell/BasicView.h"

namespace game {

class BuildData;

class RouletteView : public BasicView {
    ENGINE_BEHAVIOUR(RouletteView, BasicView)

public:
    static constexpr float kStartSpeed = 5;     // degrees per GUI pass at opening
    static constexpr float kSlowing = 0.02f;    // degrees per pass lost after the tap
    static constexpr double kExitDelay = 0.3;   // after the result
    static constexpr double kBoardDelay = 0.6;  // the message board after the result

    static RouletteView* _RouletteView;  // the one instance while it exists
    static RouletteView* delegates() { return _RouletteView; }

    static void create(BuildData& builddata);  // the mall or hotel the seat stands on
    void expireView(BuildData& builddata);

    void click();      // stops the wheel: it slows down from now on
    void rotateEnd();  // reads the sector and hands the charge to the message board

    // The sector (0..5) a wheel at `angle` degrees shows, `adjust` added first: the nearest
    // whole number of sixty degrees, a half going to the even one, modulo 6.
    static int sectorOf(float angle, float adjust);
    BuildData* builddata() const;  // the land (at the cell read at opening), or null

    float angle = 0;  // the wheel's rotation in degrees, 0..360; kept between openings
    float av = kStartSpeed;
    float adjustAngle = -5;
    bool isClick = false;
    bool rotateend = false;
    int result = 0;         // the sector, 0..5
    std::int64_t cost = 0;  // the charge read from the wheel
    bool isHotel = false;   // the land is a hotel (else a mall)
    std::string message;
    Vector2 arrowPos{60, 140};
    Rect dialogFrame{396, 150, 220, 120};  // from the board's corner: its speech bubble

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    void turn();  // the per-pass motion

    CGPoint landCell_;
    // While the stopped wheel slows down (a motion of the passes, not a timed call) the
    // runtime counts it as pending, so a headless run does not read it as a stall.
    engine::Runtime::HookId slowingHook_ = 0;
};

}  // namespace game
