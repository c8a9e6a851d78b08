/*
 * Swaps the engine's contract handler for the lifetime of an object and puts the previous one
 * back, so hooks nest and must end in the reverse order of their making.
 */
#include "ContractHook.h"

#include <gtest/gtest.h>

namespace test {

ContractHook::ContractHook()
    : previous_(engine::setContractHandler(
          [](std::string_view msg) { ADD_FAILURE() << "engine contract: " << msg; })) {}

ContractHook::~ContractHook() {
    engine::setContractHandler(std::move(previous_));
}

// The handler keeps this object's address; messages_ is declared before previous_, so it exists
// before the handler goes in.
ContractViolations::ContractViolations()
    : previous_(engine::setContractHandler(
          [this](std::string_view msg) { messages_.emplace_back(msg); })) {}

ContractViolations::~ContractViolations() {
    engine::setContractHandler(std::move(previous_));
}

bool ContractViolations::contains(std::string_view fragment) const {
    for (const auto& m : messages_)
        if (m.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace test
