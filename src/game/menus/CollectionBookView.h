#pragma once
// CollectionBookView: the character collection book, opened from the main menu. Every
// character of the edition is a card, six to a page (two rows of three) in a paged scroll
// area; a character the player owns a costume of is shown in colour with its name and
// opens its information page (CollectionInfoView) on a tap, the others are black
// silhouettes. Page dots under the area, bobbing arrows at its sides. The book reads the
// characters and what is owned once per opening and is destroyed when it closes.

#include <string>
#include <vector>

#include "engine/sprite/Atlas.h"
#include "game/shell/BasicView.h"

namespace game {

class CollectionBookView : public BasicView {
    ENGINE_BEHAVIOUR(CollectionBookView, BasicView)

public:
    static CollectionBookView* _staticView;
    static void create();
    void expireView();
    // The characters shown, in order, with what is owned of each (the opening fills them
    // from the edition's list).
    void setChars(std::vector<int> ids);

    // ---- the layout rules ----
    static constexpr int kPerPage = 6;
    static constexpr float kPageWidth = 870;
    static int pageCount(int chars) { return (chars + kPerPage - 1) / kPerPage; }
    static Vector2 cardPos(int i);  // the card's top-left corner in the content
    // The page shown at scroll position x (0 on the first page, -870 p on page p).
    static int pageAt(float scrollX, int pages);
    int currentPage() const {
        return pageAt(scrollPosition.x, pageCount(static_cast<int>(chars.size())));
    }
    void nextPage();      // the right arrow
    void previousPage();  // the left arrow

    std::vector<int> chars;
    std::vector<bool> owned;
    engine::AtlasPtr atlas;
    int ani = 0;
    Rect scrollRect{58, 120, 870, 500};
    Vector2 contentsize;

protected:
    void onAwake() override;
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace game
