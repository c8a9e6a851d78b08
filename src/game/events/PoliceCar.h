#pragma once
// PoliceCar: takes a seat to the jail square (the play controller has set his jail days
// before it starts); ends with the message board's jail line for him (family 46, entry
// charId x 100). Started by the queue's destiny and magic "jail=" records and the set-up
// card's hit. Vehicle.h has the steps.

#include "game/events/Vehicle.h"

namespace game {

class PoliceCar : public Vehicle {
    ENGINE_BEHAVIOUR(PoliceCar, Vehicle)

public:
    static PoliceCar* _PoliceCar;  // the running one
    static PoliceCar* delegates() { return _PoliceCar; }
    static void create(int charId);
    void expireView(int charId);
    void endGoToJail();

protected:
    void carry(Char& seat) override;
    int squareCode() const override;
    void scheduleEnd(double delay) override;
    void onAwake() override;
    void onDestroy() override;
};

}  // namespace game
