#pragma once
// The names the bank, settlement, bankruptcy and victory dialogs look up
// (ResourceNames_bank.cpp).

#include <vector>

#include "game/data/ResourceNames.h"

namespace game {

void addBankDialogResourceNames(std::vector<ResourceName>& out);

}  // namespace game
