#pragma once
// LandInfoView: the short-lived speech bubble beside a land or a board figure that the
// player tapped. It lives on the board, not in the dialog layer: an instance of the object
// template "LandInfo" (a bordered background of settable size, child sprites "face",
// "landup" and "sealed", and the sprite-font text "text"), added to the board's sprite
// container so that it scrolls with the board. It closes by itself 1.2 s after it starts,
// or earlier through exitView (the play controller's endLandInfo).
//
// A land's bubble shows its name, building and floor, total worth and toll, the owner's
// face and the price-up and sealed marks; a figure's or icon's bubble its name. The
// bubble's width follows its longest line in full-width units (a character from space to
// "~" counts half), its height its lines and the face row.

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/sprite/SpriteBorder.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteText.h"
#include "game/shell/ViewBase.h"

namespace engine {
class Runtime;
}

namespace game {

class BackGroundView;
class BuildData;

class LandInfoView : public ViewBase {
    ENGINE_BEHAVIOUR(LandInfoView, ViewBase)

public:
    static constexpr float kFontSize = 27;       // the sprite font's line height
    static constexpr double kShowSeconds = 1.2;  // the bubble's life
    static constexpr const char* kTemplate = "LandInfo";

    static LandInfoView* delegates() { return instance_; }  // the open bubble, or null

    // Registers the class, so that the template's component resolves to it.
    static void registerClass(engine::Runtime& rt);
    // A new bubble of the template on that board, not yet filled or placed; null (logged)
    // without the template.
    static LandInfoView* create(BackGroundView& board);

    void expireView(const BuildData& land);           // the land bubble
    void expireViewInfo(const std::string& infoStr);  // "x,y,...,id": a figure's or icon's name
    void exitView();                                  // closes the bubble (also by name)

    // ---- the texts and the size rule ----
    // The building line of a land (a single space for none).
    static std::string buildingLine(const BuildData& land);
    static std::string landText(const BuildData& land);  // the whole land text
    static std::string infoName(int id);                 // "" for an id with no text
    // The name bubble's vertical offset for that id, in design units (down positive).
    static float infoOffset(int id, float cellHeight);
    struct TextSize {
        int lines = 1;
        int units = 0;  // the widest line in full-width units
    };
    // Lines at line breaks; a line's width is its length in characters less half its
    // half-width characters (codes 32 to 126), counted for that line alone.
    static TextSize measure(std::string_view text);

    // ---- the bubble's parts (found when the template wakes it) ----
    engine::Ref<BackGroundView> board;
    engine::Ref<engine::SpriteRenderer> background;  // the bordered bubble, the root's sprite
    engine::Ref<engine::SpriteRenderer> face;
    engine::Ref<engine::SpriteRenderer> landup;
    engine::Ref<engine::SpriteRenderer> sealed;
    engine::Ref<engine::SpriteText> text;
    float templateWidth = 0;  // the background's width in the template: the least width

protected:
    void onAwake() override;
    void onStart() override;
    void onDestroy() override;
    void onUpdate() override {}  // takes no taps

private:
    // Sets the text and sizes the background for it with a top row of that height;
    // returns the text block's height g.
    float fitText(const std::string& body, float topRow);
    void placeOnBoard(float x, float y);  // scene position in the board container

    static LandInfoView* instance_;
};

}  // namespace game
