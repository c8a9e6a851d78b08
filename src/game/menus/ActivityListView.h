#pragma once
// ActivityListView: the mail box of the main menu. It lists the server's notices, then the
// lotteries, then (once downloaded) the activities, numbered on across the three lists. A
// notice or lottery row opens its page in the web view; an activity row marks the activity
// read (the mark is stored) and opens its page, or the daily check-in when it has none.
// With no rows a centre message says why beside a sleeping figure. While the web view
// shows, a tap anywhere outside the page closes it. The view stays on the play object once
// made; every opening refreshes the lists.
//
// Names and addresses come from the server: names are drawn as plain text, and pages open
// only through the web view, which shows https pages of the allowed hosts alone.

#include <string>

#include "engine/sprite/Atlas.h"
#include "game/shell/BasicView.h"

namespace game {

class ActivityListView : public BasicView {
    ENGINE_BEHAVIOUR(ActivityListView, BasicView)

public:
    static ActivityListView* _ActivityListView;
    static void create();
    void expireView();
    // The centre message for the state of the lists (the online layer calls it whenever it
    // fetches them); the next pass sizes the list anew. Nothing when the view does not exist.
    static void updateMessage();
    static std::string messageText();
    // The rows shown: notices, lotteries and, once downloaded, activities.
    static int rowCount();

    static constexpr int kNoticeMargin = 150;
    static constexpr int kActivityMargin = 100;
    static constexpr float kRowHeight = 120;

    std::string message;
    engine::AtlasPtr imgatlas;
    Rect labelframe{144, 20, 288, 74};
    Rect countframe{36, 20, 46, 46};
    Rect scrollframe{20, 90, 588, 340};
    Vector2 contentsize{588, 720};

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    void drawNoticeItem(int row, const std::string& text, bool read, const std::string& url);
    void drawItem(int row, const std::string& text, const std::string& aid, bool read,
                  const std::string& url);
    // The row's look and text; true when its button was pressed with the network up (a
    // press without network shows the no-network box and gives false).
    bool drawRow(int row, const std::string& text, bool read);
    bool online() const;
    bool webShown_ = false;  // a page shows over the list this pass
};

}  // namespace game
