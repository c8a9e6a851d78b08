#pragma once
// Small helpers the bank, settlement, bankruptcy and victory dialogs share: the current
// seat and the root controller, the end of a bank visit, money texts and voice clips.

#include <cstdint>
#include <string>

namespace game {

class BasicView;
class Char;
class RootViewController;

namespace dialogflow {

Char* currentSeat();                       // the play controller's current seat, or null
RootViewController* root();                // the root controller, or null
void endEventAndGoOnMove();                // the modal event ends and the walk goes on
std::string dollars(std::int64_t amount);  // "$" + the amount with thousands separators
// The letters of a character's voice clips: "a" for 0 .. "z" for 25, "aa" for 26 ..
std::string voiceLetters(int charId);
std::string voiceClip(int charId, const std::string& line);  // "Y-1" + letters + line
std::string voiceFolder(int charId);  // "speaking/char" + (id + 1, two digits) + "/"
// The music channel, through the root controller when there is one.
void playMusicOnce(BasicView& view, const std::string& name);
void playBgSound(BasicView& view);

}  // namespace dialogflow
}  // namespace game
