#pragma once
// CollectionInfoView: a collected character's information page, above the collection
// book. Its name, introduction and profile; its figure standing or animated, walking, on a
// motorbike or in a car (two designs for the owners of a vehicle of their own), in each
// costume the player owns; a sample of its voice. Made fresh on every opening and
// destroyed when it closes, which returns the player to the book.

#include <string>
#include <vector>

#include "engine/sprite/Atlas.h"
#include "game/data/Enums.h"
#include "game/shell/BasicView.h"

namespace game {

class CollectionInfoView : public BasicView {
    ENGINE_BEHAVIOUR(CollectionInfoView, BasicView)

public:
    static CollectionInfoView* _staticView;
    static void create(int charid);
    void expireView(int charid);

    // ---- the rules, on their own ----
    // The figure's atlas element for the page's choices and frame counter.
    static std::string figureElement(int charid, int vehicle, int vehicleIndex, bool animate,
                                     int ani);
    static std::string voiceClip(int charid);    // "Y-1" + letters + number + "a"
    static std::string voiceFolder(int charid);  // "speaking/charNN/"
    void selectSuit(int suit);                   // a costume button
    void selectVehicle(int vehicle);             // a vehicle button
    void playVoice();                            // the voice button

    int selected_charid = 0;
    std::vector<int> suits;
    int selected_suit = 0;
    int selected_vehicle = _VEHICLE_WALK_;
    int vehicle_index = 0;
    bool animate_play = false;
    int ani = 0;
    std::string msg_intro;
    std::string msg_data;
    engine::AtlasPtr atlas;
    int data_font_siz = 26;

protected:
    void onAwake() override;
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void loadFigureAtlas();
};

}  // namespace game
