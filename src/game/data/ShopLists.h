#pragma once
// What the shop catalogue reads of the online services: whether the signed-in account may
// use the server's records (LoginData.SIDUpDownloadable), the server's shop list
// (Globals.shoplist: item id -> entry of texts such as "Token", "TokenD", "Coin", "CoinD")
// and the costumes on sale (Globals.suitlist: suit letter + "-" + character). The online
// layer implements it and registers it as a runtime service; without one the catalogue
// answers from its fixed tables.

#include <string>
#include <vector>

#include "engine/assets/Json.h"

namespace game {

class ShopLists {
public:
    virtual ~ShopLists() = default;
    virtual bool SIDUpDownloadable() const = 0;
    // A JSON object of entries (each an object of texts), in the order the server sent them;
    // null when there is none.
    virtual const engine::JsonValue* shoplist() const = 0;
    virtual const std::vector<std::string>* suitlist() const = 0;  // null when there is none
};

}  // namespace game
