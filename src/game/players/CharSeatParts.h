#pragma once
// The seats' side of the save slots, the draw pile, the lottery and the rematch: the
// SeatRecords and PlaySeats of SlotParts.h over the seats of a host (the play controller).
// The play controller registers both as runtime services when a game view is set up.

#include "game/data/SlotParts.h"

namespace game {

class SeatHost;

class CharSeatRecords : public SeatRecords {
public:
    explicit CharSeatRecords(SeatHost& host) : host_(host) {}
    engine::JsonValue saveSeat(int turnPos) const override;
    bool checkSeat(int charId, const engine::JsonValue& record) const override;
    void loadSeat(int turnPos, int charId, const engine::JsonValue& record) override;

private:
    SeatHost& host_;
};

class CharPlaySeats : public PlaySeats {
public:
    explicit CharPlaySeats(SeatHost& host) : host_(host) {}
    bool hasSeat(int charId) const override;
    std::vector<int> hand(int charId) const override;
    bool isBankrupt(int charId) const override;
    std::string lotteries(int charId) const override;
    bool isComputer(int charId) const override;
    bool playsForHuman(int charId) const override;

private:
    SeatHost& host_;
};

}  // namespace game
