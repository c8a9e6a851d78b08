// The whole list of resource names: one call per folder's table. It sits above every game
// folder (in the `game` library) because it calls into each of them.

#include <algorithm>
#include <tuple>

#include "game/data/ResourceNames.h"
#include "game/dialogs/ResourceNames_bank.h"
#include "game/dialogs/ResourceNames_cards.h"
#include "game/dialogs/ResourceNames_detail.h"
#include "game/dialogs/ResourceNames_fate.h"
#include "game/events/ResourceNames_landEvents.h"
#include "game/menus/ResourceNames_menus.h"
#include "game/shop/ResourceNames_cardShop.h"
#include "game/shop/ResourceNames_shop.h"

namespace game {

std::vector<ResourceName> resourceNamesUsed() {
    std::vector<ResourceName> out;
    addDataResourceNames(out);
    addShellResourceNames(out);
    addBoardResourceNames(out);
    addPlayersResourceNames(out);
    addEventResourceNames(out);
    addMenusResourceNames(out);
    addShopResourceNames(out);
    addMiniGameResourceNames(out);
    addBankDialogResourceNames(out);
    addTurnDialogsResourceNames(out);
    addSquareDialogsResourceNames(out);
    addLandEventResourceNames(out);

    addFateDialogResourceNames(out);

    addLotteryDialogResourceNames(out);

    addStockDialogResourceNames(out);

    addDetailDialogResourceNames(out);

    addCardDialogResourceNames(out);

    addCardShopAndGiftResourceNames(out);
    const auto key = [](const ResourceName& n) {
        return std::tie(n.kind, n.folder, n.name, n.source);
    };
    std::sort(out.begin(), out.end(),
              [&](const ResourceName& a, const ResourceName& b) { return key(a) < key(b); });
    // The same name from two places of one file is one entry.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace game
