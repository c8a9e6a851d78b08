#pragma once
// What the board and the land record use of the play controller (`ViewPlay`): the seats
// and the money display. The play controller implements it; tests use a fake.

#include <string>
#include <vector>

#include "game/data/CGPoint.h"

namespace engine {
class GameObject;
}

namespace game {

class BoardSeat;
class BuildData;

// The play controller's modal events (`ViewPlay.happendEvent`).
enum EVENT_ID : int {
    _EVENT_NON_ = 0,
    _EVENT_DICE_ = 1,
    _EVENT_SPC_SKILL_ = 2,
    _EVENT_NEWS_ = 3,
    _EVENT_DESTINY_ = 4,
    _EVENT_SELECT_LAND_ = 5,
    _EVENT_SELECT_CHAR_ = 6,
    _EVENT_SELECT_DICE_ = 7,
    _EVENT_CARD_USE_ = 8,
    _EVENT_LAND_INFO_ = 9,
    _EVENT_CHARGE_ = 10,
    _EVENT_DEVELOP_ = 11,
    _EVENT_UPGRADE_LAND_ = 12,
    _EVENT_NPC_WORK_ = 13,
    _EVENT_BANK_ = 14,
    _EVENT_CARD_STORE_ = 15,
    _EVENT_GAME_ = 16,
    _EVENT_BANK_CACULATE_ = 17,
};

class BoardPlay {
public:
    virtual ~BoardPlay() = default;

    virtual BoardSeat* getCurrChar() = 0;          // the seat whose turn it is, or null
    virtual BoardSeat* getIdChar(int charId) = 0;  // the seat playing that character, or null
    virtual void updateCharNumberInfoImage() = 0;  // refreshes the seats' money figures

    // ---- what the walk, the figures, the bomb, the camera and the board taps call ----
    virtual BoardSeat* getChar(int turnIndex) = 0;  // the seat at a turn position, or null
    virtual bool isPlayState() const = 0;           // the root controller's state is PLAY
    virtual bool isReadyToPlay() const = 0;         // `isReadyToPlay`
    virtual int happendEvent() const = 0;           // the modal event, EVENT_ID
    // A named operation of the play controller after a delay ("readyToNextTurn",
    // "startDestinyEvent", "startBankEvent", "goOnBufferEvent" ...).
    virtual void callLater(const std::string& op, double delaySeconds) = 0;
    // The self-closing message board: a text of a family, a speaking seat (-1 none).
    virtual void startSystemBoardEvent(int family, int entry, int speaker,
                                       const std::vector<std::string>& values) = 0;
    virtual void waitForSystemBoard(double timer, int family, int entry, int speaker, int spcId,
                                    const std::vector<std::string>& values) = 0;
    virtual void startGameEvent(int gameid) = 0;          // the mini-game square
    virtual void startUpgradeLandEvent(int eventId) = 0;  // the purchase or upgrade offer
    virtual bool startChargeLandEvent() = 0;              // the toll; true when it runs
    virtual bool checkNPCWork() = 0;   // the attached god acts on the cell's land
    virtual void startCardInfo() = 0;  // the card list (a human over the hand limit)
    virtual void startLandInfo(BuildData& land) = 0;
    virtual void endLandInfo() = 0;
    virtual void startRoadItemInfo(const std::string& info) = 0;  // "x,y,code"
    virtual engine::GameObject* imgPutNpc() = 0;  // the ghost figure of a target choice, or null
    virtual std::vector<std::string>& tempBufferArr() = 0;  // the queue of pending events
    virtual std::vector<int> checkAnyOneHurt(CGPoint cell, int range) = 0;  // character ids
    virtual std::vector<BuildData*> checkAnyHouseBurn(CGPoint cell, int range) = 0;
    virtual void startFireHouseEvent(const std::vector<BuildData*>& lands) = 0;
    virtual void startDogEvent(int charId) = 0;
    virtual void startSendToHospital(int charId) = 0;
    virtual int checkMoodEvent(const std::string& key) = 0;
    virtual bool isInfoBoardTop() const = 0;                         // `MainInfoView.isFocused`
    virtual void setConfirmEnabled(bool on) = 0;                     // `MainInfoView.enableO`
    virtual void setNpcSpeakIndex(int index) = 0;                    // `MainInfoView.npcSpeakIndex`
    virtual void playMusic(const std::string& name, bool loop) = 0;  // the music channel
    virtual void playBgSound() = 0;
    virtual void playSound(const std::string& name) = 0;  // an effect (the view kit's lookup)
    virtual void updateCollection() = 0;                  // `Globals.updateCollection`
    virtual engine::GameObject* sweeper() = 0;            // the running sweeper's sprite, or null

protected:
    BoardPlay() = default;
    BoardPlay(const BoardPlay&) = default;
    BoardPlay& operator=(const BoardPlay&) = default;
};

}  // namespace game
