#pragma once
// An achievement record. The design keeps the type, though nothing creates one.

#include <cstdint>
#include <string>

namespace game {

enum ACHIEVE_ID : std::int32_t {
    PASS_MAP = 0,
    PLAYED = 1,
    WON = 2,
    UNLOCK_CHAR = 3,
};

class Achieve {
public:
    ACHIEVE_ID id = PASS_MAP;
    int type = 0;
    std::string title;
    int target = 0;
    int reward = 0;
    int index = 0;
};

}  // namespace game
