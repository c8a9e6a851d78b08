#pragma once
// ChoseRecordView: the modal account dialog of the sign-in. One page per state:
//   - SELECTION_LOGIN_WAY: how to sign in (the identity provider, or no account);
//   - SELECTION_NEW_OR_LOGOUT: the device's account is bound to another sign-in: a new
//     record for this sign-in, or play without an account;
//   - SELECTION_RECORD: keep the server record or the device record;
//   - SELECTION_QUICK_LINK: whether to add a home-screen shortcut.
// The online component opens it by class name ("expireView" with the state as text); a
// call while it is open only switches the page. Every button hands its decision to an
// operation of Globals and, but for the shortcut buttons, closes the dialog. The dialog
// stays on the play object, disabled, between openings; the back key leaves it open.
//
// The record rows show the summaries Globals keeps in `records`, drawn as plain text.

#include <string>

#include "game/shell/BasicView.h"

namespace game {

enum CHOSERECORD_STATE : int {
    SELECTION_RECORD = 0,
    SELECTION_NEW_OR_LOGOUT = 1,
    SELECTION_LOGIN_WAY = 2,
    SELECTION_QUICK_LINK = 3,
};

class ChoseRecordView : public BasicView {
    ENGINE_BEHAVIOUR(ChoseRecordView, BasicView)

public:
    static ChoseRecordView* _ChoseRecordView;
    static ChoseRecordView* delegates() { return _ChoseRecordView; }
    static void create(int state);  // adds the view when missing, then expireView
    void expireView(int state);
    void expireViewNamed(const std::string& state);  // "expireView" by name: the state as text

    CHOSERECORD_STATE state = SELECTION_LOGIN_WAY;
    std::string message;  // the shortcut question
    int _textSize = 28;

    // ---- the buttons' decisions, on their own ----
    void signInWith(bool provider);  // the sign-in-way page: provider or no account
    void logoutToGuest();            // the new-or-logout page: no account
    void newRecord();                // the new-or-logout page: a fresh record
    void keepRecord(bool server);    // the record page
    void answerShortcut(bool yes);   // the shortcut page

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    void drawSelectRecords();
    void drawCreateOrLogout();
    void drawLoginHint();
    void drawAskQuickLink();
    void drawRecordRow(const Rect& board, int entry, float y0, float yIcons, float yValues);
    void plainLabel(const Rect& rect, const std::string& text, Color color, float size,
                    TextAnchor align);
    bool online() const;
};

}  // namespace game
