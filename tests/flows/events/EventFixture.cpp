#include "EventFixture.h"

namespace eventtest {

ENGINE_OPS(TestPlay) {}

}  // namespace eventtest
