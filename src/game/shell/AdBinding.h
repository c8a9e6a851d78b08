#pragma once
// AdBinding: calls on the methods of the game's Android activity. Every named operation
// does nothing unless the app runs on Android, and none of them has a caller in this
// edition. Linux has no activity to call, so connectToAndroidActivity reports that it
// reached none; a replacement for the Android side would take the method name and the
// argument texts as they stand.

#include <string>
#include <vector>

namespace game {

class AdBinding {
public:
    static void SetCallBackHandler(const std::string& className);  // receiver of the replies
    static void checkGameBackgroundMusic();  // reply IsMusicEnabled, "1" for on
    static void exitGame();                  // reply getExitGameResult
    static void exitGame91();
    static void enter91BBS();
    static void moreGames();
    static void go91Center();
    static void go91Feedback();

    // Calls the activity's method with the texts as its arguments; false when there is no
    // activity to call (every run off Android).
    static bool connectToAndroidActivity(const std::string& method,
                                         const std::vector<std::string>& args = {});

private:
    static bool onAndroid();  // the platform facts of the live runtime
};

}  // namespace game
