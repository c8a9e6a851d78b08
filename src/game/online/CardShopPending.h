#pragma once
// CardShopPending: what the online component asks of the in-play card shop's pending list,
// the cards the shop handed out that the server has not confirmed yet. The card shop
// registers an implementation as a runtime service while it keeps such a list; without
// one there is nothing pending: a removal does nothing and the rollback answers false.

#include <memory>

namespace engine {
class Runtime;
}

namespace game {

class CardShopPending {
public:
    virtual ~CardShopPending() = default;
    // A confirmed card leaves the list (it stays in the seat's hand).
    virtual void removeToTempBag(int card) = 0;
    // Every card still pending goes back out of the current seat's hand and the list is
    // discarded; whether a list existed.
    virtual bool clearUnUploadTempBag() = 0;

    static void install(engine::Runtime& rt, std::unique_ptr<CardShopPending> pending);
    static void uninstall(engine::Runtime& rt);
    // The registered list of the current runtime, or "nothing pending".
    static void remove(int card);
    static bool rollback();
};

}  // namespace game
