#pragma once
// GiftListView: the gift box of the main menu. It lists the gifts the game server holds for
// the signed-in account (Activity::giftList, which the online layer fills and trims), each
// row with its name and message and a claim button, or a tick once claimed. With no rows a
// centre message says why (not signed in, no gift, no network) beside a sleeping figure.
// The view stays on the play object once made; every opening refreshes the list.
//
// The gifts' names and messages come from the server: they are drawn as plain text.

#include <string>

#include "engine/sprite/Atlas.h"
#include "game/shell/BasicView.h"

namespace game {

class GiftListView : public BasicView {
    ENGINE_BEHAVIOUR(GiftListView, BasicView)

public:
    static GiftListView* _GiftListView;
    static void create();
    void expireView();
    // The centre message for the state of the sign-in and the list (the online layer calls
    // it whenever it fetches or trims the list); nothing when the view does not exist.
    static void updateMessage();
    // The message that state gives: empty when gifts are shown.
    static std::string messageText();

    std::string message;
    engine::AtlasPtr imgatlas;  // the sleeping figure's atlas, when found
    Rect labelframe{144, 20, 288, 74};
    Rect countframe{36, 20, 46, 46};
    Rect scrollframe{20, 130, 588, 300};
    Vector2 contentsize{588, 720};

    static constexpr const char* kFigureAtlas = "Char_classic1_Atlas";
    static constexpr const char* kFigure = "player10_sleep_still_a@2x";
    static constexpr float kRowHeight = 120;

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    void drawItem(int row, int tag, const std::string& text);
    bool online() const;
};

// A label that shows the text exactly as given (no colour markup): the lists' server texts.
void plainLabel(BasicView& view, const Rect& rect, const std::string& text, Color color,
                float fontSize);

}  // namespace game
