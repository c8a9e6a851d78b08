#pragma once
// UpgradeLandView: the dialog in which a human seat buys an unowned land, raises its own
// land by one floor, or chooses the building kind of a bare tall-building land (when a
// card or a helping god builds it). It opens for the land at the board's selected cell with
// an offer code (building kind x 5 + target floor; the top floor of a kind is written as
// the next kind at floor 0), shows the price and the land's picture or the five kinds, pays
// through the board and on closing hands the turn back: the card's follow-up, the god's or
// the street's line on the message board, the research centre, or the walk going on.
//
// A computer seat never sees it: the play controller's starters hand its decision to the
// computer player.

#include <string>

#include "engine/sprite/Atlas.h"
#include "game/data/CGPoint.h"
#include "game/shell/BasicView.h"

namespace game {

class BackGroundView;
class BuildData;
class Char;

// An offer code read back into a building kind and a target floor.
struct LandOffer {
    int kind = 0;   // BUILD_ID
    int floor = 0;  // 1..5; 0 buys the bare land
    bool operator==(const LandOffer&) const = default;
};

class UpgradeLandView : public BasicView {
    ENGINE_BEHAVIOUR(UpgradeLandView, BasicView)

public:
    static UpgradeLandView* _UpgradeLandView;  // the one instance while it exists
    static UpgradeLandView* delegates() { return _UpgradeLandView; }

    // Adds the dialog when missing, then init.
    static void create(int eventId, int whos);
    // Reads the offer for the land at the board's selected cell (whos: the land's owner, or
    // the current seat for an unowned land), its price, texts and pictures; enables the view.
    void init(int eventId, int whos);

    // kind x 5 + floor on a land of type buType (0 small, 1 tall).
    static LandOffer decodeOffer(int code, int buType);
    // The price of an offer on a land, the price index applied.
    static int offerCost(const LandOffer& offer, int landId);
    // The kind screen shows for a kind of 1 or more at target floor 1.
    bool isKindScreen() const { return buildevent >= 1 && floorevent == 1; }

    void selectKind(int i);          // kind tile i (0..4) of the kind screen
    void pressO();                   // OK
    void pressX();                   // close
    void endUpgradeEvent(bool buy);  // hands the turn back
    BuildData* builddata() const;    // the land offered (at the cell read at opening)

    // ---- fields, in the design's order ----
    int _event_ = 0;     // the offer code handed to the board's purchase
    int buildevent = 0;  // building kind of the offer
    int floorevent = 0;  // target floor; 0 the bare land
    int _select_ = 0;    // kind tile chosen, 0..4
    int cost = 0;
    std::string price;  // cost with thousands separators
    std::string info;   // the explanatory line
    int w = -1;         // whose colours the pictures show
    std::string imagenameLand;
    std::string imagenameBuild;
    engine::AtlasPtr imagenameAtlas;
    engine::AtlasPtr imagenameBuildAtlas;
    CGPoint position_build;
    float imageScale = 1;

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    void choosePictures(const BuildData& land, const BackGroundView& board);
    void drawKindScreen();
    void drawUpgradeScreen();
    int titleFrame(const BuildData& land) const;
    bool godActsOnResult(const Char& seat, const BuildData& land) const;
    void rowCheck(const BuildData& land);

    CGPoint landCell_;  // the board cell the offer is for
};

}  // namespace game
