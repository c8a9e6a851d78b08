// The sound and music relays: gated by the settings of the game record, played through the
// information board's view so that the music end timer runs on it.

#include "engine/core/Log.h"
#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"

namespace game {

namespace {
BasicView* boardOr(BasicView* view, const char* what) {
    if (view == nullptr)
        engine::logWarning(std::string(what) + ": no information board to play through");
    return view;
}

// The settings' sound switch; `line` numbers the relay in the log line of a refusal.
bool soundOn(const GameData* data, int line) {
    if (data != nullptr && data->_isSound) return true;
    engine::logInfo("-- " + std::to_string(line) + " -- _isSound is false");
    return false;
}

// The switch, then the music volume.
bool musicOn(const GameData* data) {
    if (!soundOn(data, 3)) return false;
    if (data->volMusic != 0.0f) return true;
    engine::logInfo("-- 4 -- volMusic is 0");
    return false;
}
}  // namespace

void RootViewController::playSound(const std::string& name) {
    if (!soundOn(gamedata.get(), 1)) return;
    if (BasicView* view = boardOr(basic(), "playSound")) view->playSound(name);
}

void RootViewController::playSound(const std::string& name, const std::string& folder) {
    if (!soundOn(gamedata.get(), 2)) return;
    if (BasicView* view = boardOr(basic(), "playSound")) view->playSound(name, folder);
}

void RootViewController::playMusic(const std::string& name, bool loop, bool callback) {
    if (!musicOn(gamedata.get())) return;
    if (BasicView* view = boardOr(basic(), "playMusic")) view->playMusic(name, loop, callback);
}

void RootViewController::playMusic(const std::string& name, bool loop) {
    playMusic(name, loop, true);
}

// A chosen track loops; track 0 rotates through the edition's list, the end of each track
// calling the board view's musicEnd, which goes on through playSettingBgSound.
void RootViewController::playBgSound() {
    if (gamedata && gamedata->musicId != 0) {
        playMusic(BasicView::bgMusicName(gamedata->musicId), true, true);
        return;
    }
    if (!musicOn(gamedata.get())) return;
    if (BasicView* view = boardOr(basic(), "playBgSound")) view->playSettingBgSound();
}

void RootViewController::checkBgSound() {
    if (BasicView* view = boardOr(basic(), "checkBgSound")) view->checkBgSound();
}

void RootViewController::mute() {
    BasicView::mute();
}

void RootViewController::stopSound() {
    BasicView::stopSound();
}

}  // namespace game
