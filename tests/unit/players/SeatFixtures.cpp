#include "SeatFixtures.h"

namespace seattest {

ENGINE_OPS(FakeBomb) {}

}  // namespace seattest
