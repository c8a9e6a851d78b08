// The computer player's money decisions: the split between cash and deposit, the loan, the
// shares it sells and buys at the start of its turn and its lottery tickets. Sums of money
// are taken in 64 bits and every purse is written back saturated.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/data/Constants.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/data/StockData.h"
#include "game/data/StockSystem.h"
#include "game/players/Char.h"
#include "game/players/SeatHost.h"

namespace game {

namespace {

constexpr int kLoanDueTurns = 30;      // turns a new loan runs
constexpr int kRepayWithinTurns = 6;   // a loan due this soon is repaid from the deposit
constexpr int kPoorForLoan = 29999;    // cash + deposit at or below this borrows
constexpr int kPoorForLottery = 9999;  // at or below this, no tickets unless a jackpot
constexpr int kBalanceBand = 25;       // points off the wanted cash share that rebalance
constexpr int kNoBuyWithLoanDue = 16;  // no shares bought while a loan is due this soon

// Saturates where a plain cast would change the value: 3000000000 becomes 2147483647.
std::int32_t clampInt(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string withSeparators(std::int64_t v) {
    return Game::numberCommaFormat(static_cast<double>(v));
}

// One stock-sale candidate: a holding's value and its stock.
struct StockSaleCandidate {
    // Kept in 64 bits because shares times price can pass the 32-bit range, and a wrapped product
    // would spoil the ranking.
    std::int64_t property = 0;  // shares x whole price
    int stockId = 0;
};

// The stock sale's ranking: the larger holding value first; ties keep the holdings' order.
void rankStockSale(std::vector<StockSaleCandidate>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const StockSaleCandidate& x, const StockSaleCandidate& y) {
                         return x.property > y.property;
                     });
}

// A stock that passed the buying tests, with the number of shares already fixed. The price is not
// kept; later steps read it again from the market.
struct StockBuyCandidate {
    int buynum = 0;
    int stockId = 0;
};

// Lets the seat's move continue. With no host or no board it does nothing, so callers need no test
// of their own.
void goOnMove(SeatHost* host) {
    if (BackGroundView* bg = host ? host->board() : nullptr) bg->goOnMove();
}

}  // namespace

// Each call does at most one money action: a transfer, a repayment or a new loan. An action
// returns without goOnMove; the other paths end in goOnMove. With cash 9000, deposit 1000 and a
// wanted share of 50, the share is 90, so 4000 goes to the deposit. The next call finds a share of
// 50, skips the balance and reaches the loan.
void Char::AI_checkForBank() {
    const GameData* gd = GameData::current();
    // 1 The balance. A seat in debt on cash, or with nothing, keeps its purses as they are:
    // a move never takes the deposit below zero nor the cash below zero.
    const std::int64_t total = std::int64_t{money} + bank;
    if (total > 0 && money >= 0) {
        // The cast drops the fraction, and total is above zero here, so the division is defined. A
        // deposit below zero pushes the share over 100: cash 500 with deposit -100 gives 125.
        const int share =
            static_cast<int>(static_cast<double>(money) / static_cast<double>(total) * 100);
        const int want = Constants::tableAt(Constants::_AI_BANK_RATE_, _id);
        if (share <= want - kBalanceBand || share >= want + kBalanceBand) {
            std::int64_t move = static_cast<std::int64_t>(
                std::floor(static_cast<float>(total) * static_cast<float>(want) / 100.0f -
                           static_cast<float>(money)));
            // A bank block stops only withdrawals. Deposits, which are negative moves, still go
            // through.
            if (move > 0 && isBankBlock()) move = 0;
            // Never more than the giving purse holds nor than the taking purse can hold.
            constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
            // A positive move takes from the deposit and a negative one from the cash. A deposit
            // below zero counts as zero, so nothing can be withdrawn from it. As least is never
            // above zero and most never below it, the clamp always gets a valid range.
            const std::int64_t most = std::min<std::int64_t>(std::max(0, bank), kMax - money);
            const std::int64_t least = -std::min<std::int64_t>(money, kMax - std::max(0, bank));
            move = std::clamp<std::int64_t>(move, least, most);
            // A move that was blocked or clamped to zero announces nothing and falls through, so
            // the loan is looked at in this same call.
            if (move != 0) {
                money = Game::plusInt(money, clampInt(move));
                bank = Game::plusInt(bank, clampInt(-move));
                if (host) {
                    host->startSystemBoardEvent(_SYS_TEXT_STR_,
                                                move > 0 ? _SYS_STR_CARRY_ : _SYS_STR_SAVE_, _id,
                                                -1, {withSeparators(move > 0 ? move : -move)});
                    host->updateCharNumberInfoImage();
                }
                return;  // the modal event stays: the driver comes back for the loan
            }
        }
    }
    // 2 The balance is done.
    if (host) host->setHappendEvent(_EVENT_NON_);
    if (gd == nullptr || gd->step != 0) {
        goOnMove(host);
        return;
    }
    // 3 The loan, for a seat that stopped here.
    if (credit != 0) {
        // The loan is repaid whole and from the deposit alone; cash is not counted. A credit of
        // 20000 due in 5 turns with a deposit of 25000 leaves 5000 there. If the deposit is too
        // small the loan stays and the move goes on.
        if (creditDeadline <= kRepayWithinTurns && bank >= credit) {
            // Copied because credit is zeroed before the message is built.
            const int repaid = credit;
            bank -= credit;
            credit = 0;
            creditDeadline = 0;
            if (host) {
                host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_PAY_CREDIT_, _id, -1,
                                            {std::to_string(repaid)});
                host->updateCharNumberInfoImage();
            }
            return;
        }
        goOnMove(host);
        return;
    }
    const bool chance = Constants::rand.Next(10) == 0;  // always drawn
    if (chance || std::int64_t{money} + bank <= kPoorForLoan) {
        const std::int64_t ceiling = static_cast<std::int64_t>(gd->defaultMoney * 1.8);
        // The table value is a percentage, and the division by 100 waits until the credit is set.
        // A defaultMoney of 100000 gives a ceiling of 180000, and a rate of 50 then lends 90000.
        // Requiring p to be at least 100 keeps the credit from being 0, which means no loan.
        const std::int64_t p = ceiling * Constants::tableAt(Constants::_AI_BANK_CREDIT_RATE_, _id);
        if (p >= 100 && !isBankBlock()) {
            credit = clampInt(p / 100);
            creditDeadline = kLoanDueTurns;
            bank = Game::plusInt(bank, credit);
            if (host) {
                host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_CREDIT_, _id, -1,
                                            {std::to_string(credit)});
                host->updateCharNumberInfoImage();
            }
            return;
        }
    }
    goOnMove(host);
}

// Chooses one sale and one purchase from the state at the start, and only then carries them out,
// sale first. The purchase therefore has to be covered by the deposit as it stood before the sale.
// Returns true only when a trade was made and announced.
bool Char::AI_checkBuyStock() {
    if (!enableBuyStock) return false;
    const GameData* gd = GameData::current();
    if (gd == nullptr || gd->isHoliday()) return false;
    // Cleared after the holiday test and before the draw: a holiday leaves the attempt open, while
    // a failed draw uses it up.
    enableBuyStock = false;
    if (Constants::rand.Next(3) != 2) return false;

    StockSystem& market = StockSystem::sharedSystem();
    const std::int64_t purses = std::int64_t{money} + bank;
    const std::int64_t dm = gd->defaultMoney;
    // Called last in each condition, so a random number is drawn only when the tests before it
    // hold.
    const auto draw30 = [] { return Constants::rand.Next(100) < 30; };

    // 2 The sale: one holding, the most valuable candidate.
    std::vector<StockSaleCandidate> sales;
    for (const Owning& o : *ownStocks) {
        const StockData* s = market.getStock(o.stockId);
        // A stock already at its lower change limit is not offered for sale.
        if (!s || s->rate <= -static_cast<float>(StockData::CHANGE_LIMIT)) continue;
        const int p = s->price / StockData::DIVISOR;
        // With a defaultMoney of 100000, total money under 12500 makes every holding a candidate,
        // and under 25000 each has a 30 in 100 chance. A gain above a quarter needs no draw: an
        // average cost of 100 qualifies from a whole price of 126.
        const bool candidate =
            purses < dm / 8 || (purses < dm / 4 && draw30()) ||
            (s->price < s->weekPrice && o.averageCost * 1.2f < static_cast<float>(p) &&
             s->rate < 2 && draw30()) ||
            (s->price < s->weekPrice && o.averageCost < static_cast<float>(p) && s->rate < 0 &&
             draw30()) ||
            o.averageCost * 1.25f < static_cast<float>(p);
        if (candidate) sales.push_back({std::int64_t{o.ownedNum} * p, o.stockId});
    }
    rankStockSale(sales);
    const int sellId = sales.empty() ? -1 : sales.front().stockId;

    // 3 The budget.
    double invested = 0;
    // Holdings count at what was paid for them, not at today's price, so a rising market does not
    // use up the budget.
    for (const Owning& o : *ownStocks)
        invested += static_cast<double>(o.averageCost) * static_cast<double>(o.ownedNum);
    const std::int64_t budget = purses * Constants::tableAt(Constants::_AI_STOCK_RATE_, _id) / 100;
    // The last test grows with the price index: at index 2 and a defaultMoney of 100000, cash and
    // deposit together must exceed 50000.
    const bool mayBuy = !(credit >= 1 && creditDeadline <= kNoBuyWithLoanDue) &&
                        invested < static_cast<double>(budget) &&
                        purses > std::int64_t{gd->govPriceIndex} * (dm / 4);

    // 4 The purchase candidates.
    std::vector<StockBuyCandidate> buys;
    if (mayBuy) {
        for (const StockData& s : market.stocks) {
            if (s.rate >= static_cast<float>(StockData::CHANGE_LIMIT)) continue;
            // The first two cases need a rising stock and a lucky draw. The third needs neither,
            // only a price under 60 percent of the initial one: 599 against 1000 passes, 600 does
            // not.
            const bool candidate =
                (invested < static_cast<double>(budget * 2 / 3) && Constants::rand.Next(9) == 0 &&
                 s.rate > 0.5f && StockData::marketIndex > 0) ||
                (invested < static_cast<double>(budget / 5) && Constants::rand.Next(12) == 0 &&
                 s.rate > 1.5f && StockData::marketIndex > 1 && s.price < s.initPrice / 5) ||
                (invested < static_cast<double>(budget) && s.initPrice * 0.6 > s.price);
            if (!candidate) continue;
            const int unit = s.price / StockData::DIVISOR;
            // Also guards the division by unit below.
            if (unit < 1) continue;
            // One purchase spends at most a fifth of the budget: a budget of 20000 and a unit
            // price of 40 allow 100 shares, or fewer if the market has fewer left.
            const std::int64_t n = std::min<std::int64_t>(s.amount, budget / 5 / unit);
            if (n < 1) continue;
            buys.push_back({static_cast<int>(n), s.stockId});
        }
    }

    // 5 The purchase: from a random candidate on, the first the deposit pays for.
    const StockBuyCandidate* buy = nullptr;
    if (!buys.empty()) {
        const int start = Constants::rand.Next(static_cast<int>(buys.size()));
        // The index wraps, so every candidate gets one look: a start of 2 among 3 visits 2, 0, 1.
        for (std::size_t i = 0; i < buys.size(); ++i) {
            const StockBuyCandidate& c = buys[(static_cast<std::size_t>(start) + i) % buys.size()];
            const StockData* s = market.getStock(c.stockId);
            // The stock about to be sold is not bought back in the same call.
            if (c.stockId == sellId || !s) continue;
            if (bank >= std::int64_t{c.buynum} * s->price / StockData::DIVISOR) {
                // Points into buys, which must not change until the purchase is done.
                buy = &c;
                break;
            }
        }
    }

    // 6 The sale.
    std::string saleLine;
    bool sold = false;
    if (sellId >= 0) {
        StockData* s = market.getStock(sellId);
        const auto it = std::find_if(ownStocks->begin(), ownStocks->end(),
                                     [&](const Owning& o) { return o.stockId == sellId; });
        if (s && it != ownStocks->end()) {
            // Read before the erase, which destroys the holding; the whole holding is sold, never
            // a part.
            const int shares = it->ownedNum;
            s->amount = Game::plusInt(s->amount, shares);
            s->total = Game::plusInt(s->total, shares);
            // Multiplying before dividing keeps the part of the price that the whole unit price
            // drops.
            bank =
                Game::plusInt(bank, clampInt(std::int64_t{shares} * s->price / StockData::DIVISOR));
            it->averageCost = 0;
            ownStocks->erase(it);
            sold = true;
            const std::vector<std::string> values{s->stockName, withSeparators(shares)};
            saleLine = SYSTEM_MSG::msgType(_SYS_TEXT_STR_, _SYS_STR_STOCK_SALE_, values);
        }
    }

    // 7 The purchase.
    std::string buyLine;
    const bool bought = buy != nullptr;
    if (buy) {
        StockData* s = market.getStock(buy->stockId);
        auto it = std::find_if(ownStocks->begin(), ownStocks->end(),
                               [&](const Owning& o) { return o.stockId == buy->stockId; });
        // A new holding starts with no shares and no cost, so the averaging below gives just the
        // price paid. The search comes after the sale because its erase can invalidate earlier
        // iterators.
        if (it == ownStocks->end())
            it = ownStocks->insert(ownStocks->end(), Owning(buy->stockId, 0, 0));
        const int n = buy->buynum;
        s->amount -= n;
        s->total -= n;
        const std::int64_t cost = std::int64_t{n} * s->price / StockData::DIVISOR;
        bank = clampInt(std::int64_t{bank} - cost);
        const double paid = static_cast<double>(n) * s->price / StockData::DIVISOR;
        // Weights the old cost by the shares held: 100 shares at 10 plus 50 bought for 800 give
        // 1800 / 150 = 12. ownedNum must still be the old count here, so it is raised afterwards.
        it->averageCost =
            static_cast<float>((static_cast<double>(it->averageCost) * it->ownedNum + paid) /
                               (static_cast<double>(it->ownedNum) + n));
        it->ownedNum = Game::plusInt(it->ownedNum, n);
        const std::vector<std::string> values{s->stockName, withSeparators(n)};
        buyLine = SYSTEM_MSG::msgType(_SYS_TEXT_STR_, _SYS_STR_STOCK_BUY_, values);
    }

    // 8 The announcement.
    if (!sold && !bought) return false;
    std::string text = saleLine;
    if (sold && bought) text += "\n";
    text += buyLine;
    if (host) {
        host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_STOCK_MSG_, _id, -1, {text});
        host->updateCharNumberInfoImage();
    }
    return true;
}

// Tries to buy a few random lottery numbers. enableBuyLotto is cleared only after a purchase, so a
// refused or unlucky call leaves the next one free to try. A jackpot other than zero lifts the
// poverty limit.
bool Char::AI_checkBuyAutoLotto() {
    if (!enableBuyLotto) return false;
    const GameData* gd = GameData::current();
    const int jackpot = gd ? gd->lottery : 0;
    if (std::int64_t{money} + bank <= kPoorForLottery && jackpot == 0) return false;
    if (Constants::rand.Next(3) != 0) return false;
    const int half = GameData::aLottoAmount() / 2;
    // A half price of zero would break the division below.
    if (half <= 0 || money < half) return false;
    std::vector<int> free = GameData::validLotto();
    // The smallest limit wins: with 1 number already bought, cash 500, a half price of 100 and 20
    // free numbers, k is min(2, 5, 20) = 2.
    const int k = std::min({3 - buyLottoCount, money / half, static_cast<int>(free.size())});
    if (k <= 0) return false;
    // b is drawn from 0 to k inclusive (k + 1 outcomes); 0 buys nothing.
    const int b = Constants::rand.Next(k + 1);
    if (b == 0) return false;
    for (int i = 0; i < b; ++i) {
        const auto at =
            static_cast<std::size_t>(Constants::rand.Next(static_cast<int>(free.size())));
        const int number = free[at];
        // A drawn number leaves the list so it cannot come up twice. As b is at most the list's
        // size, the list never runs dry inside the loop.
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(at));
        buyLotteryAuto(number);
        ++buyLottoCount;
    }
    enableBuyLotto = false;
    if (host) {
        // The message names the seat whose turn it is, which may be another one, and falls back to
        // this seat.
        const Char* current = host->getCurrChar();
        host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_INLOTTERY_,
                                    current ? current->_id : _id, -1, {});
        host->updateCharNumberInfoImage();
    }
    return true;
}

// Buys at most one number. Each false return first lets the move go on; a true return leaves that
// to whoever handles the announced event.
bool Char::AI_checkForBuyLottery() {
    const GameData* gd = GameData::current();
    const int jackpot = gd ? gd->lottery : 0;
    if (std::int64_t{money} + bank <= kPoorForLottery && jackpot == 0) {
        goOnMove(host);
        return false;
    }
    const std::vector<int> free = GameData::validLotto();
    // The ticket must be covered by cash alone, although the poverty limit above also counts the
    // deposit.
    if (money >= GameData::aLottoAmount() && !free.empty()) {
        buyLottery(
            free[static_cast<std::size_t>(Constants::rand.Next(static_cast<int>(free.size())))]);
        if (host) {
            host->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_INLOTTERY_, _id, -1, {});
            host->updateCharNumberInfoImage();
        }
        return true;
    }
    goOnMove(host);
    return false;
}

}  // namespace game
