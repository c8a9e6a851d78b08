#include "PlayBoardFixture.h"

namespace playboardtest {

ENGINE_OPS(TestPlay) {}

}  // namespace playboardtest
