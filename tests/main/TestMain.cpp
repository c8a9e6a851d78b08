// The main of every test program. A broken engine contract (an unknown operation name, a
// duplicate registration, a destroy loop that never settles) fails the test that broke it,
// whether or not that test boots a harness; a test that provokes one on purpose collects it
// with test::ContractViolations.

#include <gtest/gtest.h>

#include "ContractHook.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const test::ContractHook failing;
    return RUN_ALL_TESTS();
}
