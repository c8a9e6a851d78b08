/*
 * Wraps the play and root controllers for the dialogs and builds their money and voice-clip texts.
 * The helpers keep no state and look the controllers up on each call.
 */
#include "game/dialogs/DialogFlow.h"

#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/data/Game.h"
#include "game/dialogs/DialogPlay.h"
#include "game/players/Char.h"
#include "game/shell/BasicView.h"
#include "game/shell/RootViewController.h"

namespace game::dialogflow {

Char* currentSeat() {
    return DialogPlay::play != nullptr ? DialogPlay::play->getCurrChar() : nullptr;
}

RootViewController* root() {
    return RootViewController::delegates();
}

void endEventAndGoOnMove() {
    if (DialogPlay::play == nullptr) return;
    // Cleared before the walk resumes, so goOnMove does not start with the old event set. Without
    // a board the event still ends.
    DialogPlay::play->setHappendEvent(_EVENT_NON_);
    if (BackGroundView* board = DialogPlay::play->board()) board->goOnMove();
}

std::string dollars(std::int64_t amount) {
    return "$" + Game::numberCommaFormat(static_cast<double>(amount));
}

// Ids from 26 get a leading letter: 51 gives "az", 52 gives "ba".
std::string voiceLetters(int charId) {
    std::string out;
    if (charId >= 26) out += static_cast<char>(charId / 26 + 96);
    out += static_cast<char>(charId % 26 + 97);
    return out;
}

std::string voiceClip(int charId, const std::string& line) {
    return "Y-1" + voiceLetters(charId) + line;
}

std::string voiceFolder(int charId) {
    const std::string n = std::to_string(charId + 1);
    // Pads to two digits: id 8 gives "char09", id 11 gives "char12".
    return "speaking/char" + std::string(n.size() < 2 ? 2 - n.size() : 0, '0') + n + "/";
}

void playMusicOnce(BasicView& view, const std::string& name) {
    if (RootViewController* r = root())
        r->playMusic(name, false);
    else
        view.playMusic(name, false);
}

void playBgSound(BasicView& view) {
    if (RootViewController* r = root())
        r->playBgSound();
    else
        view.playBgSound();
}

}  // namespace game::dialogflow
