#pragma once
// TransferDataView: the dialog for a player whose stored sign-in is the retired one. It
// explains that the old sign-in is gone and offers two ways on: move the old account's
// record to an identity-provider account (terms, old account, new account, the transfer,
// a gift of 50 tokens), or choose another sign-in way. One page per state 0..7; the pages
// switch in place and the dialog closes only from the sign-in-way page (7) or the gift
// page (6). The online component sets the state from its transfer replies ("setState").
//
// This build starts no sign-in with the retired provider, so the old-account step says so
// (the "Login" text "transfer_old_unavailable") and marks no sign-in as pending. The
// pages' state walk without a server ("preview") runs only in a development run. The
// account id lines are drawn as plain text; only the dialog's own texts use colour markup.

#include <array>
#include <string>

#include "game/shell/BasicView.h"

namespace game {

class TransferDataView : public BasicView {
    ENGINE_BEHAVIOUR(TransferDataView, BasicView)

public:
    static TransferDataView* _TransferDataView;
    static TransferDataView* delegates() { return _TransferDataView; }
    static void create(int state);
    void expireView(int state);
    void expireViewNamed(const std::string& state);  // "expireView" by name
    void setStateNamed(const std::string& state);    // "setState" by name (the online layer)

    // The notice of the intro page, by language number; none outside 0..4 or for 0 and 3.
    static std::string fbNoticeString(int language);
    static std::string termsText();  // bigContentString: the twelve terms lines joined

    int state = 0;
    int test_state = 0;
    std::string bigContentString;
    int _textSize = 28;
    int fbNoticeStep = 0;

    // ---- the buttons' steps, on their own ----
    void noticeStep();               // the intro page's sign-in button
    void oldAccountStep();           // page 2
    void newAccountStep();           // page 4
    void giftStep();                 // page 6
    void signInWith(bool provider);  // page 7

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    // The new-account step marks a sign-in as pending; when the transfer ends without a
    // sign-in going on (the new account has a record, or the check failed and the player
    // goes back), the dialog ends the mark, so that later sign-ins are not blocked.
    void endMarkedSignIn();
    bool markedSignIn_ = false;
    Rect drawBoard(const char* title);
    void text(const Rect& board, float top, float height, const std::string& s,
              TextAnchor align = TextAnchor::MiddleCenter, int sizeDelta = 0);
    void plainText(const Rect& board, float top, float height, const std::string& s);
    bool developerRun() const;
    bool online() const;
    void drawState0();
    void drawState1();
    void drawState2();
    void drawState3();
    void drawState4();
    void drawState5();
    void drawState6();
    void drawState7();
};

}  // namespace game
