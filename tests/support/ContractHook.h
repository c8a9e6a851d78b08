#pragma once
// The test side of engine::contractViolation. A broken engine contract (an unknown
// operation or class name, a duplicate registration, destroy hooks that never stop) logs
// an error in the app; in a test it must fail the test.
//
//   test::ContractHook failing;        // any violation from here on fails the test
//   {
//       test::ContractViolations seen; // a test that provokes one on purpose
//       obj.callLater("noSuchStep", 0);
//       EXPECT_TRUE(seen.contains("noSuchStep"));
//   }                                  // the failing hook is back

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace test {

// While it lives, a contract violation adds a gtest failure naming it.
class ContractHook {
public:
    ContractHook();
    ~ContractHook();
    ContractHook(const ContractHook&) = delete;
    ContractHook& operator=(const ContractHook&) = delete;

private:
    engine::ContractHandler previous_;
};

// While it lives, contract violations are collected instead (for tests that provoke one).
class ContractViolations {
public:
    ContractViolations();
    ~ContractViolations();
    ContractViolations(const ContractViolations&) = delete;
    ContractViolations& operator=(const ContractViolations&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }
    bool contains(std::string_view fragment) const;  // any message holds the fragment
    std::size_t size() const { return messages_.size(); }
    void clear() { messages_.clear(); }

private:
    std::vector<std::string> messages_;
    engine::ContractHandler previous_;
};

}  // namespace test
