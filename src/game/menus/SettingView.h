#pragma once
// SettingView: the settings screen (state SETTING), opened from the main menu. Three
// sliders (music and sound volume, walk speed) with their − and + areas, two choice boxes
// (background track, language) and, with online services on, the account corner: the
// linked account's label and the sign-in or guest button, inert for 30 s after a sign-in.
// Volume, track and language changes apply at once; the walk speed applies on leaving,
// and leaving stores every setting in the plain preference store.
//
// The guest button of a linked account resets the local account (the four save slots,
// tokens, coins, tools and items) before it signs in as guest; it asks first in the shared
// two-button dialog and resets only on yes.

#include <cstdint>
#include <span>
#include <string>

#include "game/shell/BasicView.h"
#include "game/shell/ShellScreens.h"

namespace game {

class SettingView : public BasicView, public ScreenView {
    ENGINE_BEHAVIOUR(SettingView, BasicView)

public:
    static SettingView* _SettingView;
    static SettingView* delegates() { return _SettingView; }
    static void create();  // adds the view when missing and opens it
    void openScreen(int mode) override {
        (void)mode;
        expireView();
    }
    void expireView();  // the opening: reads the settings into the sliders and names

    void changeVolMusic();       // applies both volumes; a music volume above 0 turns sound on
    void changeVolSound();       // the same, looking at the sound volume and starting no music
    void leave();                // the back key and "exit"
    void switchToGuest();        // the guest question's yes: reset, then sign in as guest
    void stepMusic(int dir);     // the track box: -1 previous, +1 next
    void stepLanguage(int dir);  // the language box: -1 previous, +1 next

    // ---- the rules, on their own ----
    // The entry of `list` one step from `current` (dir -1 or +1), wrapping at the ends; a
    // value missing from the list counts as position -1.
    static int stepInList(std::span<const int> list, int current, int dir);
    // A − or + area's step: by `sep`, kept within 0..1.
    static float stepValue(float value, int dir, float sep);
    static float snapVolume(float value);  // below 0.05: 0
    static float walkSpeedOf(float slider) { return 0.4f - slider / 20.0f; }
    static float sliderOfWalkSpeed(float walkSpeed) { return (0.4f - walkSpeed) * 20.0f; }
    // The seconds the account buttons stay inert: 30 (5 in a development run) less the
    // whole seconds since the last sign-in; 0 when that is negative or when the clock reads
    // more than 999 ms before the sign-in.
    static int coolDownSeconds(std::int64_t nowMs, std::int64_t lastLoginMs, bool editor);
    static std::string coolDownText(int seconds);  // "0:25", "1:5": no leading zeros
    static std::string accountLabel(const std::string& sid, int versionCode);

    // ---- fields, in the design's order ----
    float option_vol0 = 0;  // music volume shown by its slider
    float option_vol1 = 0;  // sound volume
    float option_vol2 = 0;  // walk-speed slider
    int originlanguage = 0;
    int Btn_w = 53;
    int Btn_h = 52;
    float sep = 0.1f;
    Rect rect0{604, 216, 174, 48};  // music slider
    Rect rect1{604, 358, 174, 48};  // sound slider
    Rect rect2{604, 500, 174, 48};  // walk-speed slider
    Rect rect3{88, 214, 326, 60};   // track box
    Rect rect4{88, 362, 326, 60};   // language box
    Rect uploadRect{78, 500, 166, 30};
    bool isPressed = false;
    std::string songname;
    std::string languagename;
    int VersionCode = 0;  // the build's version code, through the platform facts

protected:
    void onAwake() override;
    void drawView() override;
    void OnPressKeyBack() override;
    void OnPress(Vector2 pos) override;
    void OnRelease(Vector2 pos) override;
    void OnDestroy() override;

private:
    void refreshNames();
    void applyVolumes();
    void refreshGameTexts();  // the names of a game held in memory, in the new language
    void drawAccountCorner();
    bool online() const;
    bool developerRun() const;
};

}  // namespace game
