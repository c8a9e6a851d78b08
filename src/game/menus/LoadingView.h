#pragma once
// LoadingView: the full-screen loading screen. Two roles:
//
//   - once per run, at start-up: it pauses itself as the root controller's target, makes
//     the online component (which fetches the notices, checks the version, fills the pack
//     table and resumes it), checks each graphics pack's record "CRC_<pack>" ("7.0&<tag>"),
//     opens the download prompt when one is not current, fetches and loads the packs
//     through the engine's pack cache and switches to the main menu;
//   - afterwards, the curtain of every game start and load: a random character and tip,
//     until the play controller fades it out (FadeOut).
//
// The menu opens only when every pack was loaded in this run (a record alone is not
// enough: a pack recorded earlier may be gone from the cache or damaged). When packs are
// missing at the end, the download prompt opens again, so the player can retry or quit.
// The pack addresses are made from the built-in pack names only.

#include <string>
#include <vector>

#include "game/shell/BasicView.h"

namespace game {

class LoadingView : public BasicView {
    ENGINE_BEHAVIOUR(LoadingView, BasicView)

public:
    static LoadingView* _LoadingView;
    static LoadingView* delegates() { return _LoadingView; }
    static bool loadedAssets;  // the packs of this run are loaded

    static constexpr const char* kPackExtension = ".pack";  // the pack cache's file form
    static constexpr int kFreeSpaceFloor = 9'999'999;       // bytes; at most this warns

    static void create();   // adds the view when missing, then opens it
    static void FadeOut();  // ends the curtain (or lets the turn start when none shows)
    static std::vector<std::string> downloadFilenames();  // the 18 packs, in load order

    void expireView();             // the opening (see the top of the file)
    void prepareToLoadPacks();     // the pack check; the paused target's operation
    void startReadyToLoadPacks();  // starts readyToLoadPacks once (the prompt's button)
    engine::Task<> readyToLoadPacks();
    engine::Task<> loadPacks(std::vector<std::string> names);
    void gotoMenu();

    // The record "CRC_" + pack split at its first "&": {version part, tag part}; a record
    // without "&" has an empty version part and its whole text as the tag part.
    static std::pair<std::string, std::string> splitRecord(const std::string& record);
    // A pack is current: its record has "&" and either version "7.0" or the table's tag.
    static bool isCurrent(const std::string& record, const std::string& tableTag);
    // The progress shown for pack i of step sec: i * sec plus the random part, capped.
    static int progressRate(int i, int sec, int randomPart);

    std::string imagename;  // "bank_player" + (character + 1); empty draws none
    std::string suitname;   // its folder: the costume's "0_0<word>/" + "bank"
    std::string message;    // the tip, progress or failure text
    Rect tipRect{400, 460, 550, 80};
    float deltaTime = 0;
    float deltaTimeSet = 0.4f;
    int imagef = 0;
    bool incache = false;
    int cachesize = 400;
    bool loadingPacks = false;  // a pack sequence runs (one at a time)

protected:
    void onAwake() override;
    void onStart() override;
    void onUpdate() override;
    void drawView() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool opened_ = false;
};

}  // namespace game
