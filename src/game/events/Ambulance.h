#pragma once
// Ambulance: takes a seat to the hospital square for 3 days (a seat already in hospital
// keeps the days he has left), clearing his hurt state at the start; ends with the
// message board's hospital line for him (family 47, entry charId x 100). Only the play
// controller's startSendToHospital starts it. Vehicle.h has the steps.

#include "game/events/Vehicle.h"

namespace game {

class Ambulance : public Vehicle {
    ENGINE_BEHAVIOUR(Ambulance, Vehicle)

public:
    static constexpr int kHospitalDays = 3;
    static Ambulance* _Ambulance;  // the running one
    static Ambulance* delegates() { return _Ambulance; }
    static void create(int charId);
    void expireView(int charId);
    void endGoToHos();

protected:
    void carry(Char& seat) override;
    int squareCode() const override;
    void scheduleEnd(double delay) override;
    void onAwake() override;
    void onDestroy() override;
};

}  // namespace game
