#pragma once
// Game 4, card matching: a memory game with the board game's own cards. Face-down cards lie
// in a grid and the player turns two at a time; a matching pair flies into the box on the
// left and is won. On the board every won pair gives the player one such card. Two modes
// alternate from game to game: 4 x 3 cards in 15 s, or 5 x 4 at 0.8 scale in 30 s (the
// first after the app starts). The game runs to its time even when every pair is found.

#include <string>
#include <vector>

#include "game/minigames/LittleGameBase.h"

namespace game {

// One card of the table (a plain record).
struct MagicCard {
    int tag = 0;       // the face id when face up; -id - 1000 when face down
    float scaleX = 0;  // turn progress: 0 shows the back, 1 the face
    Vector2 scale{1, 1};
    Vector2 origin;
    Vector2 target;
    std::string image = "lg4_card_0";
    std::string folder = "littlegame";
    float alpha = 1;

    bool faceUp() const { return tag >= 0; }
    int faceId() const { return tag >= 0 ? tag : -tag - 1000; }
    void update(float dt);  // turn and ease; once per drawing pass
    void flip() { tag = -tag - 1000; }
    void matchAt(Vector2 pos) {
        target = pos;
        scale = {0.5f, 0.5f};
    }
    void fadeOut() { alpha = 0; }
};

class MatchCardGame : public LittleGameBase {
    ENGINE_BEHAVIOUR(MatchCardGame, LittleGameBase)

public:
    static constexpr int TOTAL_CARDS = 40;   // face ids 0 to 39
    static constexpr int kJudgeFrames = 25;  // fc when the second card turns; judged at 5
    static constexpr int kMaxAiCards = 5;
    // The computer's cards are kept only when their price is in (0, 70); this many draws
    // at most, so the draw always ends.
    static constexpr int kMaxAiDraws = 1000;

    static int GAME_MODE;  // 2 when the class starts, then 1 and 2 in turn
    static int CARD_NUM_X;
    static int CARD_NUM_Y;
    static int CARD_NUM;
    static int TIME_LIMIT;
    static constexpr Rect sea_rect{243, 48, 636, 564};
    static constexpr Rect box_rect{24, 162, 180, 236};
    static constexpr Rect card_size{0, 0, 126, 154};
    static constexpr Vector2 card_center{63, 77};
    static int flippedCard;  // turned up and not yet judged, 0 to 2

    static std::vector<int> PLAYER_PLAY();  // the face ids of the won pairs, in order
    static std::vector<int> AI_PLAY();      // 1 to 5 cards priced above 0 and below 70
    static bool aiCardAllowed(int card);    // the price rule of AI_PLAY

    std::vector<MagicCard> seaCardDeck;
    std::vector<MagicCard> myCardDeck;
    std::vector<MagicCard> myCardDeck2;
    int card1 = -1;  // indexes in seaCardDeck of the cards turned this turn
    int card2 = -1;

    void decideMode();
    void initCardDeck();
    void addCard(int cardId);
    Vector2 cardPosInSea(int col, int row) const;
    Vector2 cardPosInBox() const;
    void gameOver();
    void initGame() override;
    std::string resultText() const override;  // the face ids joined by ","

protected:
    void onAwake() override;
    void onUpdate() override;
    void drawGame() override;

private:
    // Draws one card; true when a tap turns it up.
    bool drawCard(MagicCard& card, bool tappable);
    void judgePair();
};

}  // namespace game
