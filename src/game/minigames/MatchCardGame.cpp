/*
 * Deals pairs of cards, lets the player turn two and judges them after a short pause. drawGame
 * takes the taps, flips the card and keeps its index in card1 or card2; onUpdate then counts fc
 * down and calls judgePair, which moves a match into the two won decks or turns both cards back.
 * The sign of a card's tag says which side is up, and MagicCard::update moves the picture toward
 * that side in each drawing pass. The mode and grid sizes are static and carry over to the next
 * game, so decideMode has to run before a deck is dealt.
 */
#include "game/minigames/MatchCardGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "engine/core/Runtime.h"
#include "game/data/Constants.h"

namespace game {

int MatchCardGame::GAME_MODE = 2;
int MatchCardGame::CARD_NUM_X = 4;
int MatchCardGame::CARD_NUM_Y = 3;
int MatchCardGame::CARD_NUM = 0;
int MatchCardGame::TIME_LIMIT = 30;
int MatchCardGame::flippedCard = 0;

namespace {
const bool kStaticsReset = [] {
    engine::Runtime::registerStaticReset("minigames.MatchCardGame", [] {
        MatchCardGame::GAME_MODE = 2;
        MatchCardGame::CARD_NUM_X = 4;
        MatchCardGame::CARD_NUM_Y = 3;
        MatchCardGame::CARD_NUM = 0;
        MatchCardGame::TIME_LIMIT = 30;
        MatchCardGame::flippedCard = 0;
    });
    return true;
}();

// Both bounds are exclusive, so whole prices from 1 to 69 pass.
constexpr bool priceAllowed(int price) {
    return price > 0 && price < 70;
}

// The computer's draw keeps only cards priced above 0 and below 70: the card table must
// hold some, or the draw could only end by its bound.
constexpr bool someCardAllowed() {
    for (const int price : Constants::_CARD_PRICE_)
        if (priceAllowed(price)) return true;
    return false;
}
static_assert(someCardAllowed(), "no card is priced above 0 and below 70");
static_assert(MatchCardGame::TOTAL_CARDS <= static_cast<int>(Constants::_CARD_PRICE_.size()),
              "the faces are ids of the card tables");

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}
}  // namespace

ENGINE_OPS(MatchCardGame) {}

// ---- MagicCard --------------------------------------------------------------------------------

void MagicCard::update(float dt) {
    // Turning face down, scaleX runs from 1 to 0 at 2 per second, so a turn lasts half a second.
    // The picture changes at the middle, where the card has no width.
    if (tag < 0) {
        if (scaleX > 0) {
            scaleX -= 2 * dt;
            if (scaleX <= 0.5f) {
                image = "lg4_card_0";
                folder = "littlegame";
            }
        } else {
            // The last step can overshoot below 0. The next pass sets exactly 0, the value
            // drawCard requires before a card can be tapped.
            scaleX = 0;
        }
    } else {
        if (scaleX < 1) {
            scaleX += 2 * dt;
            if (scaleX >= 0.5f) {
                image = "card_" + std::to_string(tag + 1);
                folder = "card";
            }
        } else {
            scaleX = 1;
        }
    }
    // The width is full at scaleX 0 and 1 and zero at 0.5; at 0.25 it is about 0.29 of the height
    // scale. Deriving it from scale.y keeps the proportions when matchAt shrinks the card.
    scale.x = scale.y * (1 + std::sin(-std::numbers::pi_v<float> * scaleX));
    // Covers a tenth of the remaining way per drawing pass, whatever dt is: 100 pixels away
    // becomes 90, then 81.
    origin.x += (target.x - origin.x) * 0.1f;
    origin.y += (target.y - origin.y) * 0.1f;
}

// ---- Results ------------------------------------------------------------------------------------

bool MatchCardGame::aiCardAllowed(int card) {
    if (card < 0 || card >= static_cast<int>(Constants::_CARD_PRICE_.size())) return false;
    return priceAllowed(Constants::_CARD_PRICE_[at(card)]);
}

std::vector<int> MatchCardGame::AI_PLAY() {
    const int want = 1 + Constants::rand.Next() % kMaxAiCards;
    std::vector<int> cards;
    const int tableSize = static_cast<int>(Constants::_CARD_PRICE_.size());
    // A card may be drawn twice, as nothing removes it from the table. If the bound is reached
    // first, the list is shorter than want.
    for (int draws = 0; static_cast<int>(cards.size()) < want && draws < kMaxAiDraws; ++draws) {
        const int card = Constants::rand.Next(tableSize);
        if (aiCardAllowed(card)) cards.push_back(card);
    }
    return cards;
}

std::vector<int> MatchCardGame::PLAYER_PLAY() {
    std::vector<int> ids;
    // The cast gives null when there is no view or another game is the current one, and the list
    // is then empty.
    if (const auto* game = dynamic_cast<const MatchCardGame*>(staticView))
        for (const MagicCard& c : game->myCardDeck) ids.push_back(c.tag);
    return ids;
}

std::string MatchCardGame::resultText() const {
    std::string text;
    for (const MagicCard& c : myCardDeck) {
        // The comma goes in front of each id but the first: ids 3 and 17 give "3,17", and no won
        // pair gives an empty text.
        if (!text.empty()) text += ',';
        text += std::to_string(c.tag);
    }
    return text;
}

// ---- The game -----------------------------------------------------------------------------------

void MatchCardGame::onAwake() {
    setUpGame(GAME_MATCH_CARD, "lg4_back_1");
    initGame();
}

// Swaps the mode on each call, so with GAME_MODE at 2 the next call sets mode 1. The columns times
// the rows must equal CARD_NUM, and CARD_NUM must be even for the deck to consist of pairs.
void MatchCardGame::decideMode() {
    if (GAME_MODE == 1) {
        GAME_MODE = 2;
        CARD_NUM_X = 5;
        CARD_NUM_Y = 4;
        CARD_NUM = 20;
        TIME_LIMIT = 30;
    } else {
        GAME_MODE = 1;
        CARD_NUM_X = 4;
        CARD_NUM_Y = 3;
        CARD_NUM = 12;
        TIME_LIMIT = 15;
    }
}

void MatchCardGame::initGame() {
    gameId = GAME_MATCH_CARD;
    // Comes first because the time limit below and the deal in initCardDeck read the values it
    // sets.
    decideMode();
    timeLimit = timeStamp = TIME_LIMIT;
    fc = 0;
    initCardDeck();
}

void MatchCardGame::initCardDeck() {
    seaCardDeck.clear();
    myCardDeck.clear();
    myCardDeck2.clear();
    flippedCard = 0;
    card1 = card2 = -1;
    std::vector<int> faces(TOTAL_CARDS);
    std::iota(faces.begin(), faces.end(), 0);
    for (int i = 0; i < TOTAL_CARDS; ++i) std::swap(faces[at(i)], faces[at(rand() % TOTAL_CARDS)]);
    // The shuffled faces are all different, so taking the first CARD_NUM / 2 and adding each twice
    // gives exactly one pair per face: 20 cards use 10 faces.
    for (int i = 0; i < CARD_NUM / 2; ++i) {
        addCard(faces[at(i)]);
        addCard(faces[at(i)]);
    }
    const int n = static_cast<int>(seaCardDeck.size());
    for (int i = 0; i < n; ++i) std::swap(seaCardDeck[at(i)], seaCardDeck[at(rand() % n)]);
    const float s = GAME_MODE == 2 ? 0.8f : 1.0f;
    for (int i = 0; i < n; ++i) {
        MagicCard& c = seaCardDeck[at(i)];
        // Fills the grid row by row: with 4 columns, card 7 goes to column 3, row 1.
        c.target = cardPosInSea(i % CARD_NUM_X, i / CARD_NUM_X);
        c.scale = {s, s};
    }
}

void MatchCardGame::addCard(int cardId) {
    MagicCard c;
    // The offset of 1000 keeps face 0 negative when face down. The same formula undoes itself in
    // flip: 5 becomes -1005, and -1005 becomes 5.
    c.tag = -cardId - 1000;
    seaCardDeck.push_back(c);
}

// Gives the card's centre, as drawCard anchors it there. In mode 1, column 1 of row 0 is x = 243 +
// 159 + 63 = 465 and y = 48 + 77 = 125.
Vector2 MatchCardGame::cardPosInSea(int col, int row) const {
    const float k = GAME_MODE == 2 ? 0.8f : 1.0f;
    return {sea_rect.x + sea_rect.width * static_cast<float>(col) / static_cast<float>(CARD_NUM_X) +
                card_center.x * k,
            sea_rect.y +
                sea_rect.height * static_cast<float>(row) / static_cast<float>(CARD_NUM_Y) +
                card_center.y * k};
}

// The next free place, three to a row, for cards at half size. With 4 pairs won it is column 1,
// row 1: x = 24 + 60 + 31.5 = 115.5 and y = 162 + 59 + 38.5 = 259.5.
Vector2 MatchCardGame::cardPosInBox() const {
    const int n = static_cast<int>(myCardDeck.size());
    return {box_rect.x + box_rect.width * static_cast<float>(n % 3) / 3 + 63 * 0.5f,
            box_rect.y + box_rect.height * static_cast<float>(n / 3) * 0.25f + 77 * 0.5f};
}

void MatchCardGame::gameOver() {
    state = STATE_TIMEUP;
    tp = gameTime();
}

void MatchCardGame::judgePair() {
    flippedCard = 0;
    if (card1 < 0 || card2 < 0 || card1 >= static_cast<int>(seaCardDeck.size()) ||
        card2 >= static_cast<int>(seaCardDeck.size()))
        return;
    MagicCard& a = seaCardDeck[at(card1)];
    MagicCard& b = seaCardDeck[at(card2)];
    if (a.tag == b.tag) {
        // Taken before the pair is added, since the place follows from the size of myCardDeck.
        // Both cards fly to the same place.
        const Vector2 box = cardPosInBox();
        a.matchAt(box);
        b.matchAt(box);
        myCardDeck.push_back(a);
        myCardDeck2.push_back(b);
        // The higher index goes first, so the lower one still names the right card. The references
        // a and b must not be used after this.
        seaCardDeck.erase(seaCardDeck.begin() + std::max(card1, card2));
        seaCardDeck.erase(seaCardDeck.begin() + std::min(card1, card2));
    } else if (state == STATE_PLAY) {
        a.flip();
        b.flip();
    }
    card1 = card2 = -1;
}

void MatchCardGame::onUpdate() {
    BasicView::onUpdate();
    if (countDown(TIME_LIMIT)) {
        gameOver();
        return;
    }
    if (fc <= 0) {
        // Judging comes 20 updates later, when fc has fallen from 25 to 5. The last 5 must also
        // run out before another pair can start the count; the hint state pauses it.
        if (state == STATE_PLAY && flippedCard == 2) fc = kJudgeFrames;
    } else if (state != STATE_HINT) {
        --fc;
        if (flippedCard == 2 && fc == 5) judgePair();
    }
}

bool MatchCardGame::drawCard(MagicCard& card, bool tappable) {
    card.update(frameTime());
    const Rect r = drawFrameImage(card.origin, loadImage(card.image, card.folder), 0, {1, 1}, 0,
                                  card.scale, TextAnchor::MiddleCenter);
    // Only a face-down card that has finished turning can be tapped, and none while two cards wait
    // to be judged.
    if (!tappable || state != STATE_PLAY || flippedCard > 1 || card.faceUp() || card.scaleX != 0)
        return false;
    return Button(r);
}

void MatchCardGame::drawGame() {
    drawBackground("lg4_back_1");
    for (std::size_t i = 0; i < seaCardDeck.size(); ++i) {
        if (!drawCard(seaCardDeck[i], true)) continue;
        seaCardDeck[i].flip();
        // Counted before the index is stored, so 1 selects card1 and 2 selects card2. The indexes
        // stay valid because the deck does not change until judgePair.
        ++flippedCard;
        (flippedCard == 1 ? card1 : card2) = static_cast<int>(i);
    }
    for (MagicCard& c : myCardDeck) drawCard(c, false);
    for (MagicCard& c : myCardDeck2) drawCard(c, false);
    drawTimeBoard();
    drawPlayerPlate("lg4_name_bar");

    if (state == STATE_HINT) {
        if (drawHowTo("lg4_how")) initReady();
    } else if (state == STATE_TIMEUP) {
        if (!endBannerOver()) {
            drawImage(480, 320, "lg_times_up", TextAnchor::MiddleCenter);
        } else if (drawAskOrClose("lg1_ask_board", "lg1_ask_exit", "lg1_ask_playagain")) {
            initGame();
            initReady();
        }
    }
}

}  // namespace game
