/*
 * Draws one destiny card, shows it for a fixed time and then applies it to the current seat.
 * expireView stores the draw in destinyEventArr, which both drawView and the delayed
 * doDestinyEvent read, so the card shown is the card applied. The draw repeats until it finds a
 * card that is valid for the seat. Applying a card ends in one of several hand-overs to the play
 * controller: a message board, a charge, a queued record or the seat's reaction. Each branch has
 * to reach one of them for the turn to go on.
 */
#include "game/dialogs/DestinyView.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/board/BackGroundView.h"
#include "game/data/Constants.h"
#include "game/data/Enums.h"
#include "game/data/Game.h"
#include "game/data/GameData.h"
#include "game/data/SYSTEM_MSG.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"

namespace game {

DestinyView* DestinyView::_DestinyView = nullptr;
namespace {
const bool kInstanceReset = [] {
    // Gives the runtime a function that nulls the singleton pointer, so create builds a new
    // component after a reset.
    engine::Runtime::registerStaticReset("dialogs.DestinyView",
                                         [] { DestinyView::_DestinyView = nullptr; });
    return true;
}();

// Draws 23 to 31 stand for the cards drawn more often than once in 32.
constexpr std::array<int, 9> kExtraDraws{7, 7, 7, 7, 12, 14, 15, 10, 20};
// Three lines of the longest card text fit the 120-unit text box.
constexpr float kFontSize = 26;

bool contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// The cards a guardian spirit changes; the money cards among them take money.
bool isSpiritCard(int id) {
    switch (id) {
        case 4:
        case 5:
        case 6:
        case 8:
        case 9:
        case 17:
        case 19:
        case 20:
        case 21:
        case 22:
            return true;
        default:
            return false;
    }
}
bool isMoneyCard(int id) {
    switch (id) {
        case 5:
        case 6:
        case 8:
        case 9:
        case 20:
        case 21:
            return true;
        default:
            return false;
    }
}

// A pending record of a destiny card on a seat: "toCharId" a number, as the queue's
// readers take either form.
std::string destinyRecord(int charId, const std::string& eventId) {
    // Builds the queue entry as JSON text. The event id carries its own argument, for instance
    // "jail=3", so one string field serves several kinds of event.
    engine::JsonValue record = engine::JsonValue::object();
    record["toCharId"] = charId;
    record["event_id"] = eventId;
    record["event"] = "destiny";
    return engine::dump(record);
}

std::vector<std::string> cardTexts(const std::vector<int>& cards) {
    std::vector<std::string> out;
    out.reserve(cards.size());
    for (const int c : cards) out.push_back(std::to_string(c));
    return out;
}

}  // namespace

ENGINE_OPS(DestinyView) {
    ops.add("doDestinyEvent", &DestinyView::doDestinyEvent);
}

void DestinyView::create() {
    if (_DestinyView == nullptr) {
        engine::GameObject* play = playObject();
        if (play == nullptr) return;
        play->addComponent<DestinyView>();
    }
    // Tested again because onAwake, not create, fills the pointer.
    if (_DestinyView != nullptr) _DestinyView->expireView();
}

void DestinyView::onAwake() {
    image_folder = "destiny";
    _DestinyView = this;
}

void DestinyView::expireView() {
    // The draw happens once per opening and before the view is enabled, so the first drawing pass
    // already has a card and its text.
    destinyEventArr = runDestinyEvent();
    message =
        SYSTEM_MSG::msgType(_SYS_TEXT_DESTINY_EVENT_, destinyEventArr.id, destinyEventArr.texts);
    setEnabled(true);
    playSound("destiny");
    // Drops a call left from an earlier opening; otherwise reopening within the delay would apply
    // a card twice.
    cancelPending(&DestinyView::doDestinyEvent);
    callLater(&DestinyView::doDestinyEvent, kShowSeconds);
}

int DestinyView::cardOfDraw(int draw) {
    // Draw 23 gives index 0 and so card 7, draw 27 gives card 12 and draw 31 card 20. Card 7 thus
    // owns five of the 32 draws: its own and 23 to 26.
    if (draw >= 23 && draw <= 31) return kExtraDraws[static_cast<std::size_t>(draw - 23)];
    return draw;
}

std::pair<std::vector<int>, std::vector<int>> DestinyView::checkInvalidDestiny(int destinyId) {
    std::pair<std::vector<int>, std::vector<int>> out;
    DialogPlay* play = DialogPlay::play;
    const GameData* gd = GameData::current();
    const Char* seat = play != nullptr ? play->getCurrChar() : nullptr;
    // Without a seat nothing is refused, so the draw still ends with a card.
    if (seat == nullptr) return out;
    bool refused = false;
    switch (destinyId) {
        case 3: {
            std::size_t held = 0;
            if (gd != nullptr)
                for (const int id : gd->playTurnIds) {
                    const Char* other = play->getIdChar(id);
                    if (other == nullptr || other == seat || other->char_state == DIED) continue;
                    held += other->allCards.size();
                }
            // Card 3 takes cards from the other living seats, so it is refused when they hold none
            // between them.
            refused = held == 0;
            break;
        }
        case 13:
            // The seat must hold at least two cards for card 13 to be drawn.
            refused = seat->allCards.size() <= 1;
            break;
        case 16:
            refused = seat->money == 0;
            break;
        case 21:
        case 22:
            refused = seat->isDriveCar() || seat->isDriveMoto();
            break;
        default:
            break;
    }
    if (refused) out.first.push_back(destinyId);
    return out;
}

DestinyView::DestinyEvent DestinyView::runDestinyEvent() {
    // Cards 18 and 0 are refused from the start, so draws that land on them are repeated.
    std::vector<int> refusedList{18, 0};
    int id = 1;
    // Card 1 is always valid, so the loop ends; the bound only guards a broken generator.
    for (int tries = 0; tries < 100000; ++tries) {
        id = cardOfDraw(Constants::rand.Next(32));
        if (contains(refusedList, id)) continue;
        const auto refused = checkInvalidDestiny(id).first;
        // Refused cards are remembered for the rest of this draw, so a repeat is skipped above
        // without another check.
        refusedList.insert(refusedList.end(), refused.begin(), refused.end());
        if (!contains(refusedList, id)) break;
        id = 1;
    }
    const GameData* gd = GameData::current();
    // Money values are scaled by the game's price index; without game data the factor is 1.
    const int index = gd != nullptr ? gd->govPriceIndex : 1;
    int value = 0;
    // Picks one entry of a value table with equal chance; the table must not be empty.
    const auto pick = [](const auto& pool) {
        return pool[static_cast<std::size_t>(Constants::rand.Next(static_cast<int>(pool.size())))];
    };
    switch (id) {
        case 7:
            value = pick(Constants::_DESTINY_8_VALUE_) * index;
            break;
        case 10:
            value = pick(Constants::_DESTINY_11_VALUE_) * index;
            break;
        case 20:
            value = pick(Constants::_DESTINY_21_VALUE_) * index;
            break;
        case 0:
        case 5:
        case 6:
        case 8:
        case 9:
        case 14:
        case 15:
        case 21:
            value = Constants::_DESTINY_VALUE_[static_cast<std::size_t>(id)] * index;
            break;
        default:
            // These values are not sums of money, so the price index is left out: for cards 12 and
            // 13, for example, the value is a number of cards.
            value = Constants::_DESTINY_VALUE_[static_cast<std::size_t>(id)];
            break;
    }
    DestinyEvent out;
    out.id = id;
    // The text shows the amount without its sign, while out.value keeps it. Converting to double
    // first means even the smallest int can be negated without overflow.
    out.texts = {Game::numberCommaFormat(std::abs(static_cast<double>(value)))};
    out.value = value;
    return out;
}

void DestinyView::doDestinyEvent() {
    DialogPlay* play = DialogPlay::play;
    Char* seat = play != nullptr ? play->getCurrChar() : nullptr;
    // The view closes before the card is applied, so a message board started below does not appear
    // under it.
    exitViewWithAnimation(Transition::None);
    if (seat == nullptr) return;
    const int id = destinyEventArr.id;
    const int v = destinyEventArr.value;
    const int spirit = seat->stickState();
    seat->bufferEvent = id;
    play->tempBufferArr() = {};  // whatever was queued is dropped

    std::string reaction;  // the seat's reaction key, for the cards that end with one
    bool refresh = false;
    switch (id) {
        case 1:
            seat->setStateCount(pBANK_OFF, 10);
            reaction = "badluck_min";
            break;
        case 2: {
            // A tenth of each other living seat's deposit, worked in 64 bits.
            std::int64_t total = 0;
            if (const GameData* gd = GameData::current())
                for (const int otherId : gd->playTurnIds) {
                    Char* other = play->getIdChar(otherId);
                    if (other == nullptr || other == seat || other->char_state == DIED) continue;
                    const auto amount =
                        static_cast<int>(static_cast<std::int64_t>(other->bank) * 10 / 100);
                    total += amount;
                    other->pay(amount, "bank", seat->_id);
                }
            reaction = "getdesmoney=" + std::to_string(total);
            refresh = true;
            break;
        }
        case 3: {
            std::vector<int> taken;
            if (const GameData* gd = GameData::current())
                for (const int otherId : gd->playTurnIds) {
                    Char* other = play->getIdChar(otherId);
                    if (other == nullptr || other == seat || other->char_state == DIED) continue;
                    const int card = other->throwRandCard();
                    // A negative result means that seat gave no card, so there is nothing to pass
                    // on or list.
                    if (card < 0) continue;
                    seat->buyCard(card);
                    taken.push_back(card);
                }
            // The board event takes over the turn, so the case returns and skips the reaction step
            // at the end.
            play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_GET_CARDS_, seat->_id, -1,
                                        cardTexts(taken));
            return;
        }
        case 7:
        case 10:
        case 14:
        case 15:
            seat->money = Game::plusInt(seat->money, v);
            reaction = "getdesmoney=" + std::to_string(v);
            refresh = true;
            break;
        case 11: {
            // The count and the points are taken before the loop below empties the hand.
            const int sold = static_cast<int>(seat->allCards.size());
            int points = 0;
            for (const int card : seat->allCards)
                if (card >= 0 && card < static_cast<int>(Constants::_CARD_PRICE_.size()))
                    points = Game::plusInt(points,
                                           Constants::_CARD_PRICE_[static_cast<std::size_t>(card)]);
            // The erase guarantees progress when throwCardId refuses a card. A true result must
            // mean the card has left the hand, or the loop would not end.
            while (!seat->allCards.empty())
                if (!seat->throwCardId(seat->allCards.front()))
                    seat->allCards.erase(seat->allCards.begin());
            seat->addCardPoints(points);
            // The count goes out negative, so five cards sold read as "getcard=-5".
            reaction = "getcard=" + std::to_string(-sold);
            break;
        }
        case 12:
        case 13:
            // The sign of the value picks the direction: 2 deals two cards to the seat, -2 throws
            // two away.
            if (v >= 1) {
                play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_GET_CARDS_, seat->_id, -1,
                                            cardTexts(seat->getRandCards(v)));
            } else {
                play->startSystemBoardEvent(_SYS_TEXT_STR_, _SYS_STR_LOST_CARDS_, seat->_id, -1,
                                            cardTexts(seat->throwRandCards(-v)));
            }
            return;
        case 16: {
            // Half the cash, rounded toward zero: 1,001 gives a charge of 500. The two setters
            // come first because the call after them does not carry the amount.
            const int charge = std::abs(seat->money / 2);
            play->setPayMoney(charge);
            play->setTotalPayMoney(charge);
            play->checkBeSetupCard(seat->_id, -1, "destiny", "pay");
            return;
        }
        default:
            break;
    }

    if (isSpiritCard(id)) {
        // The guardian spirit: a small god acts half the time, a large one always.
        bool acts = spirit >= 0 && spirit <= 7;
        // Spirits 0 to 3 cancel the card and 4 to 7 double it; within each group the even ones are
        // small. Spirit 1 cancels every time, spirit 4 doubles about half the time.
        if (acts && spirit % 2 == 0) acts = Constants::rand.Next(2) == 0;
        const bool good = acts && spirit <= 3;
        const int multiplier = acts && !good ? 2 : 1;
        const bool money = isMoneyCard(id);
        const auto spiritBoard = [&] {
            // Gives entry 11 for a cancelled card and 13 for a doubled one, plus one for money
            // cards, so a doubled money card shows entry 14.
            const int entry = (good ? 11 : 13) + (money ? 1 : 0);
            play->startSystemBoardEvent(_SYS_TEXT_GOD_, entry, -1, -1,
                                        {SYSTEM_MSG::msgType(_SYS_TEXT_GOD_NAME_, spirit)});
        };
        // Returning before a charge is set or a record is queued is what cancels the card.
        if (good) {
            spiritBoard();
            return;
        }
        // A value of -500 doubled gives -1000, and so a charge of 1000.
        const int n = multiplier * v;
        if (money) {
            const int charge = std::abs(n);
            play->setPayMoney(charge);
            play->setTotalPayMoney(charge);
            if (acts) {
                spiritBoard();
            } else {
                play->checkBeSetupCard(seat->_id, -1, "destiny", "pay");
            }
            return;
        }
        if (id == 19) {
            const std::string eventId = "jail=" + std::to_string(n);
            if (acts) {
                // The record is queued before the board starts, so it is already pending when the
                // board ends.
                play->tempBufferArr().push_back(destinyRecord(seat->_id, eventId));
                spiritBoard();
            } else {
                play->checkBeSetupCard(seat->_id, -1, "destiny", eventId);
            }
            return;
        }
        // Card 19 and the money cards have returned by now, which leaves 4, 17 and 22; the last
        // branch is card 22.
        const char* prefix = id == 4 ? "tour=" : id == 17 ? "alien=" : "hospital=";
        play->tempBufferArr().push_back(destinyRecord(seat->_id, prefix + std::to_string(n)));
        if (acts) {
            spiritBoard();
        } else {
            // With no spirit board to wait for, the queue is started directly.
            play->goOnBufferEvent();
        }
        return;
    }

    if (reaction.empty()) {
        // Only the cards never drawn (0, 18) come here.
        engine::logError("DestinyView: card " + std::to_string(id) + " has no effect");
        // Sends the seat on, because no board or queue has been started that would do it.
        if (BackGroundView* board = play->board()) board->goOnMove();
        return;
    }
    if (refresh) play->updateCharNumberInfoImage();
    // Packs the mood entry and the seat into one number: entry 3 for seat 2 becomes 203.
    play->waitForSystemBoard(0.1, _SYS_TEXT_EVENT_WORD_,
                             play->checkMoodEvent(reaction) + 100 * seat->_id, seat->_id, -1, {});
}

void DestinyView::drawView() {
    const Rect frame = drawImage(480, 320, "destiny", TextAnchor::MiddleCenter);
    // The id is -1 until the first draw, and the picture names count from one, so card 0 would use
    // "destiny_1".
    if (destinyEventArr.id >= 0)
        drawImage(frame.x + play_destiny_pos.x, frame.y + play_destiny_pos.y,
                  "destiny_" + std::to_string(destinyEventArr.id + 1));
    const Rect word{frame.x + play_destiny_word_rect.x, frame.y + play_destiny_word_rect.y,
                    play_destiny_word_rect.width, play_destiny_word_rect.height};
    Label(word, message, Color::black(), kFontSize, TextAnchor::MiddleCenter);
}

void DestinyView::OnDestroy() {
    // Cancels the delayed call first, so it cannot fire on a destroyed view.
    cancelPending();
    _DestinyView = nullptr;
    BasicView::OnDestroy();
}

}  // namespace game
