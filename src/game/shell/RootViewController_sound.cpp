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
}  // namespace

void RootViewController::playSound(const std::string& name) {
    if (!gamedata || !gamedata->_isSound) {
        engine::logInfo("-- 1 -- _isSound is false");
        return;
    }
    if (BasicView* view = boardOr(basic(), "playSound")) view->playSound(name);
}

void RootViewController::playSound(const std::string& name, const std::string& folder) {
    if (!gamedata || !gamedata->_isSound) {
        engine::logInfo("-- 2 -- _isSound is false");
        return;
    }
    if (BasicView* view = boardOr(basic(), "playSound")) view->playSound(name, folder);
}

void RootViewController::playMusic(const std::string& name, bool loop, bool callback) {
    if (!gamedata || !gamedata->_isSound) {
        engine::logInfo("-- 3 -- _isSound is false");
        return;
    }
    if (gamedata->volMusic == 0.0f) {
        engine::logInfo("-- 4 -- volMusic is 0");
        return;
    }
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
    if (!gamedata || !gamedata->_isSound) {
        engine::logInfo("-- 3 -- _isSound is false");
        return;
    }
    if (gamedata->volMusic == 0.0f) {
        engine::logInfo("-- 4 -- volMusic is 0");
        return;
    }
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
