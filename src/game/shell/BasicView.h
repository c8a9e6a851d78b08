#pragma once
// Hooks of a view: the engine's lower-case hooks belong to BasicView; subclasses override
// the design's capitalised ones, which BasicView calls from them.
//
//   hook                 who defines it              runs when
//   onDisable (engine)   BasicView only (final)      the view is switched off: the end of
//                                                    exitView, setEnabled(false), or just
//                                                    before destroy while enabled
//   OnDisable (design)   subclasses; base is empty   from onDisable, every time (so also
//                                                    before OnDestroy of an enabled view)
//   onDestroy (engine)   BasicView only (final)      once, when destruction takes effect
//   OnDestroy (design)   subclasses; call            from onDestroy, after OnDisable; the
//                        BasicView::OnDestroy()      base leaves the depth stack at once
//                                                    (exit with None)
//
// Clear the static instance in OnDestroy (not OnDisable: a disabled view still exists),
// and keep across frames only what a Ref holds (engine/core/Ref.h).
//
// BasicView: the base of every screen, dialog and mini-game of the game and of some animated
// board events. A view is a behaviour on the shared play object that draws itself in the
// 960 x 640 design space on every GUI pass. docs/views.md shows the pattern a view class
// follows (static instance, create, expireView, the wake step, the disable hook, the named
// operations, buttons); in short:
//
//   - the wake step (onAwake) sets image_folder, backgroundSrc, defaultTransition and the
//     static instance; adding the component then runs the entry at once (a new behaviour
//     is enabled), so both happen inside create();
//   - every time the view becomes enabled it enters: it gets the top of the depth stack and
//     runs its enter transition; exitView() runs the exit transition, leaves the stack and
//     disables the view, which runs its disable hook OnDisable();
//   - only the view on top of the depth stack (the focused view) routes touches, takes the
//     back key and lets its buttons fire; no button fires while the shared dialog shows,
//     while any view runs its exit transition, or after the touch moved more than 20 units.
//
// The GUI pass (onGui) is the base's: it routes the touch, draws the background, fits the
// design space to the device, applies the transition's zoom and colour, calls drawView()
// and draws the shared dialog. Subclasses override drawView, the touch hooks, the back key
// hook and the disable and destroy hooks, never onGui, onDisable or onDestroy.
//
// Fields keep the design's names and order; "shared" ones exist once for all views (static)
// and are reset with every runtime. Several names start with an underscore (the design's
// spelling); the reserved-identifier check of clang-tidy is off for them.
//
// The implementation is split by concern: BasicView.cpp (fields, statics, lookups, log),
// _depth (entry, exit, focus), _input (GUI pass, scaling, touch, back key), _transitions,
// _dialog, _sound, _images, _buttons, _labels, _controls (scroll, slider, fields, lines).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/EffectPlayer.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"
#include "game/data/Enums.h"
#include "game/shell/ViewGeometry.h"
#include "game/shell/ViewPack.h"

namespace engine {
class Atlas;
}

namespace game {

class BasicView : public engine::Behaviour {
    ENGINE_BEHAVIOUR(BasicView, engine::Behaviour)

public:
    // How a view enters and leaves.
    enum class Transition : int { Fly = 0, Fade = 1, Zoom = 2, None = 3 };

    // An image argument: a name looked up in the view's image folder (empty: none), or a
    // texture passed as it is. Lets each drawing member take either.
    class ImageSource {
    public:
        ImageSource(const char* name)
            : name_(name != nullptr ? name : ""), byName_(true) {}            // NOLINT
        ImageSource(std::string_view name) : name_(name), byName_(true) {}    // NOLINT
        ImageSource(const std::string& name) : name_(name), byName_(true) {}  // NOLINT
        ImageSource(Texture2D texture) : texture_(std::move(texture)) {}      // NOLINT
        bool byName() const { return byName_; }
        const std::string& name() const { return name_; }
        const Texture2D& texture() const { return texture_; }

    private:
        std::string name_;
        Texture2D texture_;
        bool byName_ = false;
    };

    BasicView();
    ~BasicView() override;

    // ---- Fields, in the design's order ("shared" = static) ----------------------------------
    float windowScale = 1;             // device pixels per design unit, set every GUI pass
    Vector2 frameAdjust;               // design offset before scaling: centring + fly
    bool isUIView = true;              // UI views are centred and fly; others stretch from 0,0
    int screenWidth = 960;             // design width, never changed
    int screenHeight = 640;            // whole part of device height / windowScale
    int fullscreenWidth = 960;         // whole part of device width / windowScale, plus 1
    int fullscreenHeight = 640;        // whole part of device height / windowScale, plus 1
    std::string backgroundSrc;         // "black", "00", an image name, or "" for none
    float backgroundAlpha = 1;         // transition progress 0..1, and the background's alpha
    Vector2 originTouchPos;            // the touch in device pixels, y from the top (focused view)
    bool isAnimationComplete = false;  // an enter transition ran to its end
    std::shared_ptr<const engine::GuiSkin> guiSkin;  // the skin "GUISkin", loaded on entry
    int viewDepth = 0;                               // the view's depth, given when it enters
    static int staticDepth;                          // shared, 10: the top depth, at least 10
    bool isFocused = true;                           // viewDepth == staticDepth, set every GUI pass
    static std::map<std::string, int, std::less<>> depths;  // shared: class name -> depth
    static bool isAnimating;         // shared, false: an exit transition runs somewhere
    bool is_leaving = false;         // read and cleared by ClickYES; nothing sets it
    bool is_comment = false;         // as is_leaving
    static bool& isShowDialog;       // shared: sharedDialog's
    static std::string& dialogText;  // shared: sharedDialog's
    static std::vector<std::string>& callbackFunctions;  // shared: sharedDialog's
    static std::vector<std::string>& dialogBtns;         // shared: sharedDialog's
    float transitionTime = 0.25f;                        // seconds of the running transition
    float fly_pos_y = 0;               // fly factor: a UI view is drawn fly_pos_y * 800 lower
    float zoom_scale = 1;              // zoom about the design centre (480, 320)
    Color gui_color = Color::white();  // colour the view draws under (Fade moves its alpha)
    Transition defaultTransition = Transition::Zoom;  // used on every entry and by exitView
    float defaultEnterTime = 0.2f;                    // seconds of the entry transition
    float defaultExitTime = 0.1f;                     // seconds of the exit transition
    static float TIME_DELTA;    // shared, 1/30: seconds between transition steps
    static bool isPressing;     // shared, false: a touch begun on a live button is held
    bool isMove = false;        // the held touch moved more than 20 units from downPos
    bool isDown = false;        // a touch is held
    Vector2 downPos;            // design point where the touch went down
    Vector2 tapPos;             // last design point of the held touch; 0,0 after release
    static int musicId;         // shared, 0: id of the background track playing
    static float musicVol;      // shared, 0.5: music volume 0..1
    static float soundVol;      // shared, 0.5: effect volume 0..1
    static bool isSound;        // shared, true: the sound switch
    static float soundEndTime;  // shared, 0: game time the queued effects end
    static std::map<std::string, std::shared_ptr<ViewPack>, std::less<>> packs;  // shared: by name
    std::string image_folder;  // folder of the view's images
    static std::map<std::string, Texture2D, std::less<>>
        guiTextures;                                     // shared: lookups, misses too
    static int language;                                 // shared, 1: text language (LANGUAGE)
    std::string image_extention = "@2x";                 // suffix tried first
    bool lockButton = false;                             // every button of this view is inert
    Color buttonDisabledColor{0.8f, 0.8f, 0.8f, 0.8f};   // tint of disabled buttons
    Color buttonHighLightColor{0.8f, 0.8f, 0.8f, 1.0f};  // tint of a pressed button
    std::optional<engine::GuiStyle> labelStyle;          // the view's label style (see LabelStyle)
    float currentFontSize = 30;                          // font size of labels drawn without one
    Vector2 scrollPosition;       // target offset of the scroll content (0 or negative)
    Vector2 _scrollSmooth;        // drawn offset, easing toward scrollPosition
    Rect _scrollRect;             // frame of the last scroll area drawn
    Vector2 _contentSize;         // its content size
    Vector2 _itemSize;            // its snapping step
    bool _scrollGesture = false;  // a drag begun inside the scroll area is under way
    // The design space to the last scroll area's own space (its frame's coordinates): the
    // identity unless the view drew the area under a transform of its own (a table laid out
    // for another size, a group around it). Touches are measured through it.
    engine::GuiMatrix _scrollSpace;
    engine::GuiStyle thumbStyle;               // style of slider thumbs
    static Texture2D simpleColor;              // shared: 1x1 white texture for fills and lines
    bool isDebug = false;                      // labels first fill their rect with debugColor
    Color debugColor{0.5f, 0.5f, 0.5f, 0.5f};  // that fill

    // Kept from the design and written where it writes them, but read by nothing: they
    // stay so code written against the design's fields still compiles.
    float windowScale_2 = 1;                          // windowScale, on screens at least 2:1
    Transition openTransition = Transition::Zoom;     // an entry kind of its own
    static int FPS;                                   // shared, 30
    int pressingCount = 0;                            // reset on every press
    bool isUp = false;                                // set on release, cleared on press
    float downTime = 0;                               // game time of the last press
    std::string language_forder = "iPhone_tw.lproj";  // the images' language folder
    bool allowOverScroll = true;                      // scrolling past the content's edge

    // The shared dialog (showDialog ... closeDialog): one state for all views, reset with
    // every runtime. The four design names below refer into it.
    struct SharedDialog {
        bool isShowDialog = false;                   // the dialog shows
        std::string dialogText;                      // its text
        std::vector<std::string> callbackFunctions;  // ops of its buttons
        std::vector<std::string> dialogBtns;         // images of its buttons
    };
    static SharedDialog sharedDialog;

    // Shared, ours: the scene object every view is added to (the play controller's; it sets
    // it when it wakes), and whether a view disabled without an exit (which keeps its depth
    // entry and leaves every view below it unfocused) is logged; on in debug builds.
    static void setPlayObject(engine::GameObject* object);
    static engine::GameObject* playObject();  // null until set and once destroyed
    // Every shared field back to its first value; each runtime's teardown runs it.
    static void resetSharedFields();
    static bool warnLostDepth;  // shared: on in debug builds

    // ---- Depth stack, entry and exit (BasicView_depth.cpp, _transitions.cpp) ---------------
    void enterView();                                    // defaultTransition, defaultEnterTime
    void enterViewWithAnimation(Transition transition);  // defaultEnterTime
    void enterViewWithAnimation(Transition transition, float duration);
    void exitView();                                    // defaultTransition, defaultExitTime
    void exitViewWithAnimation(Transition transition);  // defaultExitTime
    void exitViewWithAnimation(Transition transition, float duration);
    // Enables the component of that class on the play object, or adds one (by the class
    // registry); null when no class of that name is registered.
    BasicView* openView(std::string_view typeName);
    engine::Behaviour* getView(std::string_view typeName) const;  // on the same object
    void initialize();                                            // start of every entry
    static int sortDepth();                                       // largest depth, at least 10
    // The six transition sequences; the entry and exit start them on the view.
    engine::Task<> flyIn();
    engine::Task<> fadeIn();
    engine::Task<> zoomIn();
    engine::Task<> flyOut();
    engine::Task<> fadeOut();
    engine::Task<> zoomOut();
    void setLockButton(bool isLock) { lockButton = isLock; }
    void setBackground(std::string imageName) { backgroundSrc = std::move(imageName); }
    void setImageFolder(std::string folder) { image_folder = std::move(folder); }

    static void NSLog(std::string_view text);  // the debug line "MYLOG BV " + text
    static int rand();                         // 0 .. 99,999,999 from the rules' stream

    // ---- Input (BasicView_input.cpp) -------------------------------------------------------
    void pressed(Vector2 pos);  // touch bookkeeping of the focused view, design units
    void moved(Vector2 pos);
    void released(Vector2 pos);
    void checkKeyBack();  // the per-frame back-key step (views that replace onUpdate call it)
    Vector2 adjustedScreenPos(Vector2 pos) const;    // device point (y down) -> design
    Vector2 reversedScreenPos(Vector2 point) const;  // design point -> device pixel
    // The map from the design space to the current GUI space (the open transform and groups),
    // taken when a scroll area is begun; and a design point in the last area's space.
    engine::GuiMatrix scrollSpaceFromDesign() const;
    Vector2 inScrollSpace(Vector2 designPos) const { return _scrollSpace.apply(designPos); }
    Texture2D uiTex(const std::string& name);  // "UI/" + name, cached under name

    // ---- Shared dialog (BasicView_dialog.cpp) ----------------------------------------------
    static void showDialog(const std::string& text, std::vector<std::string> btnimgname,
                           std::vector<std::string> callback);
    static void showDialog(const std::string& text, std::vector<std::string> callback);
    static void showDialog(const std::string& text);  // one "ok" that only closes
    static void closeDialog();                        // no callback runs
    void drawDialog();  // the focused view's GUI pass draws it after drawView
    bool SuperButton(float x, float y, const Texture2D& tex);  // a plain GUI button
    void ClickYES(const std::string& msgStr);
    void ClickNO(const std::string& msgStr);
    void comment();  // marks "alreadyComment1.3.1"; this build has no store page
    void quit();     // logs "quit" and asks the app to end

    // ---- Sound and music (BasicView_sound.cpp) ---------------------------------------------
    static void soundSetting();               // applies soundVol and musicVol to the two players
    void playSound(const std::string& name);  // from "effect/"
    void playSound(const std::string& name, const std::string& file);
    void playMusic(const std::string& name, bool loop);  // with the end callback
    void playMusic(const std::string& name, bool loop, bool callback);
    void musicEnd();      // end of a non-looping track: the music of the settings goes on
    void playBgSound();   // the next track of the edition's list, once
    void checkBgSound();  // the music of the settings, when nothing plays
    // The background music the settings choose: the chosen track looped, or with track 0
    // the next track of the list (playBgSound). musicEnd and checkBgSound go through it.
    void playSettingBgSound();
    static void stopSound();                       // stops the music
    static void mute();                            // stops both players, sound off, both volumes 0
    static bool isSoundEnd();                      // the game time has reached soundEndTime
    void playSoundQueue(const std::string& name);  // queued effects, one after the other
    engine::Task<> playSoundThread(std::string name);
    static std::string getText_forder(int language);  // "en.lproj/" for 2, else zh-Hant-TW
    static std::string bgMusicName(int id);           // "dalb" + the id in two digits
    static engine::MusicPlayer* musicPlayer();        // the shared players (null without a runtime)
    static engine::EffectPlayer* soundPlayer();

    // ---- Image lookup and drawing (BasicView_images.cpp) -----------------------------------
    Texture2D loadImage(std::string_view name, std::string_view folder);
    Texture2D loadImage(std::string_view name);  // in image_folder
    Texture2D loadImage(const Texture2D& texture) const { return texture; }
    Texture2D loadImagePath(const std::string& path);  // exactly that packaged path
    static std::string folder(std::string_view name);  // "0_0" + name + "/"
    static void gc();  // empties guiTextures and releases unreferenced images
    static std::string getImage_forder(int language);  // "iPhone_tw.lproj/" ... "iPhone.lproj/"
    static Rect getRect(const Rect& rect, TextAnchor anchor);  // anchor point moved to x, y
    static Rect getRect(float x, float y, const Texture2D& texture, TextAnchor anchor);

    Rect drawImage(const Rect& rect, const Texture2D& tex);  // stretched into rect
    Rect drawImage(float x, float y, const ImageSource& src, TextAnchor anchor);
    Rect drawImage(float x, float y, const ImageSource& src);
    Rect drawImage(Vector2 pos, const ImageSource& src, TextAnchor anchor);
    Rect drawImage(Vector2 pos, const ImageSource& src);
    Rect drawMirrorImage(float x, float y, const ImageSource& src, float scale, TextAnchor anchor,
                         Color color);
    Rect drawMirrorImage(float x, float y, const ImageSource& src, float scale, TextAnchor anchor);
    Rect drawMirrorImage(float x, float y, const ImageSource& src, TextAnchor anchor);
    Rect drawMirrorImage(float x, float y, const ImageSource& src);
    // Turned by angle degrees (clockwise) about pos + scale * center.
    Rect drawImage(Vector2 pos, const Texture2D& tex, float angle, Vector2 scale, Vector2 center);
    Rect drawRotatedImage(float x, float y, const ImageSource& src, float angle);
    Rect drawImage(float x, float y, const ImageSource& src, float angle, float scale);
    Rect drawImage(float x, float y, const ImageSource& src, float angle, float scale,
                   TextAnchor anchor);
    Rect drawImage(float x, float y, const ImageSource& src, float angle, float scale, Color color);
    Rect drawImage(float x, float y, const ImageSource& src, float angle, float scale,
                   TextAnchor anchor, Color color);
    // Cell `frame` of a sheet of frameNum.x columns and frameNum.y rows (across, then down).
    Rect drawFrameImage(Vector2 pos, const ImageSource& src, int frame, Vector2 frameNum,
                        float angle, Vector2 scale, TextAnchor align);
    Rect drawFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                        float y_num);
    Rect drawFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                        float y_num, TextAnchor anchor);
    Rect drawFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                        float y_num, float angle, float scale);  // centred on x, y
    Rect drawTintFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                            float y_num, float angle, float scale, Color color);
    Rect drawTintFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                            float y_num, float angle, float scale, TextAnchor anchor, Color color);
    Rect drawTintFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                            float y_num, Color color);
    Rect drawTintFrameImage(float x, float y, const ImageSource& src, int frame, float x_num,
                            float y_num);  // buttonHighLightColor
    Rect drawTintImage(float x, float y, const ImageSource& src, TextAnchor anchor, Color color);
    Rect drawTintImage(float x, float y, const ImageSource& src, Color color);
    // The part coords (texture coordinates, v up) of tex into size * scale at x, y.
    Rect drawRectImage(float x, float y, const Texture2D& tex, const Rect& coords, Vector2 size,
                       float angle, float scale, TextAnchor align, Color color);
    Rect drawRectImage(float x, float y, const Texture2D& tex, const Rect& coords, Vector2 size,
                       float angle, float scale, TextAnchor align);
    // An atlas element's trimmed piece at x, y by `anchor`; false (nothing drawn) when the
    // atlas lacks it. `drawn` gets the piece's rectangle, also headless without a texture.
    bool drawAtlasElement(const std::shared_ptr<const engine::Atlas>& atlas,
                          std::string_view element, float x, float y,
                          TextAnchor anchor = TextAnchor::UpperLeft, Color tint = Color::white(),
                          Rect* drawn = nullptr);
    // An atlas element as its whole (untrimmed) picture at x, y by `anchor`, scaled: the piece
    // lands at its trim offset. `drawn` gets the whole picture's rectangle.
    bool drawAtlasPicture(const std::shared_ptr<const engine::Atlas>& atlas,
                          std::string_view element, float x, float y, TextAnchor anchor,
                          float scale, Color tint = Color::white(), Rect* drawn = nullptr);

    // ---- Buttons (BasicView_buttons.cpp) ---------------------------------------------------
    // The core: true on the pass of a click (a press inside rect released inside it), only
    // when no dialog shows, the view is focused, not locked, no exit runs, enabled, and the
    // touch has not moved past 20 units. A missing texture leaves an invisible button.
    bool Button(const Rect& rect, const Texture2D& tex, const Texture2D& texhl, Color alpha,
                bool enabled);
    bool Button(float x, float y, const ImageSource& src);
    bool Button(float x, float y, const ImageSource& src, bool enabled);
    bool Button(float x, float y, const ImageSource& src, TextAnchor anchor);
    bool Button(float x, float y, const ImageSource& src, TextAnchor anchor, bool enabled);
    bool Button(Vector2 pos, const ImageSource& src);
    bool Button(Vector2 pos, const ImageSource& src, TextAnchor anchor);
    bool Button(Vector2 pos, const ImageSource& src, TextAnchor anchor, bool enabled);
    bool Button(float x, float y, const ImageSource& src, const ImageSource& srchighlight);
    bool Button(float x, float y, const ImageSource& src, const char* srchighlight);  // not bool
    bool Button(float x, float y, const ImageSource& src, const ImageSource& srchighlight,
                TextAnchor anchor, bool enabled);
    bool Button(float x, float y, const ImageSource& src, TextAnchor anchor, float scale,
                float angle, Color alpha, bool enabled);  // angle has no effect
    bool Button(const Rect& rect, const Texture2D& tex, bool enabled);
    bool Button(const Rect& rect, const Texture2D& tex, const Texture2D& texhl, bool enabled);
    bool Button(const Rect& rect);  // invisible
    // True on every pass while held on it; needs only focus and no dialog.
    bool RepeatButton(float x, float y, const ImageSource& tex, TextAnchor anchor);

    // ---- Text and labels (BasicView_labels.cpp) --------------------------------------------
    static std::string loadString(std::string id) { return id; }
    // Glyph-strip text: frame = (columns, rows) of the strip, off = code of its first cell.
    Rect drawText(Vector2 pos, Vector2 frame, int space, std::string_view text,
                  const Texture2D& tex, int off, TextAlignment align, float scale);
    Rect drawText(Vector2 pos, Vector2 frame, int space, std::string_view text,
                  const Texture2D& tex, int off, TextAlignment align);
    Rect drawNumber(float x, float y, long long number, const ImageSource& src);      // left
    Rect drawNumber(Vector2 pos, long long number, const Texture2D& tex, int space);  // centred
    Rect drawNumber(Vector2 pos, long long number, const Texture2D& tex, TextAlignment align);
    void Label(const Rect& rect, std::string_view text, Color textColor, float fontSize,
               TextAnchor align);
    void Label(const Rect& rect, std::string_view text, Color textColor, float fontSize);
    void Label(const Rect& rect, std::string_view text, Color textColor, TextAnchor align);
    void Label(Vector2 pos, std::string_view text, Color textColor);
    void Label(float x, float y, std::string_view text, float fontSize, Color textColor);
    void Label(float x, float y, std::string_view text, Color textColor);
    void BlackBorderLabel(const Rect& rect, std::string_view text, const engine::GuiStyle& style);
    void BlackBorderLabel(float x, float y, std::string_view text);
    void BlackBorderLabel(const Rect& rect, std::string_view text);
    void BlackBorderLabel(const Rect& rect, std::string_view text, TextAnchor align);
    void BorderLabel(const Rect& rect, std::string_view text, TextAnchor align, Color textColor,
                     Color bolderColor, float borderWidth);
    void ShadowLabel(const Rect& rect, std::string_view text, TextAnchor anchor);
    void ShadowLabel(const Rect& rect, std::string_view text, const engine::GuiStyle& style);
    void ShadowLabel(const Rect& rect, std::string_view text, const engine::GuiStyle& style,
                     Color textColor, Color shadowColor, Vector2 shadowPosition);
    void StockLabel(const Rect& rect, std::string_view text);
    void StockLabel(const Rect& rect, std::string_view text, StockState stockState);
    void fillRect(const Rect& rect, Color color);  // leaves the tint white
    engine::GuiStyle& LabelStyle();  // the view's label style (a copy of the skin's if empty)
    void setLabelStyle(const engine::GuiStyle& style) { labelStyle = style; }

    // ---- Scroll views, sliders, fields, lines (BasicView_controls.cpp) --------------------
    void BeginScrollView(const Rect& frame, Vector2 contentSize, Vector2 itemSize);
    void BeginScrollView(const Rect& frame, Vector2 contentSize);  // snaps by whole pages
    void EndScrollView();
    float Slider(const Rect& frame, float currentValue, float min, float max,
                 const Texture2D& bottom, const Texture2D& upper, const Texture2D& thumb);
    float Slider(const Rect& frame, float currentValue, const Texture2D& bottom,
                 const Texture2D& upper, const Texture2D& thumb);
    std::string TextField(const Rect& rect, const std::string& text, int max);
    std::string PasswordField(const Rect& rect, const std::string& text, char32_t star, int max);
    void drawLine(Vector2 pointA, Vector2 pointB);               // design points, width 2
    void drawLine(Vector2 pointA, Vector2 pointB, float width);  // device pixels

    // The GUI of the runtime (attached when missing).
    engine::Gui& gui() const;

    // The engine hooks BasicView keeps for itself.
    bool hasGuiPass() const final { return true; }
    int guiDepth() const final { return 500 - viewDepth; }

protected:
    // ---- Overridable operations, in the design's order -------------------------------------
    virtual void OnPressKeyBack();  // the back key while focused and no dialog shows
    virtual void OnDisable() {}     // the disable hook: the exit transition has ended
    virtual void OnDestroy();       // the destroy hook; the base leaves at once (None)
    virtual void drawView();        // every GUI pass; the base is an invisible full button
    virtual void OnPress(Vector2 pos) { (void)pos; }    // the touch went down (focused)
    virtual void OnMove(Vector2 pos) { (void)pos; }     // the touch is held
    virtual void OnRelease(Vector2 pos) { (void)pos; }  // the touch went up

    void onEnable() final;     // runs the entry
    void onUpdate() override;  // the back-key step
    void onGui() final;        // the GUI pass
    void onDisable() final;    // runs OnDisable
    void onDestroy() final;    // runs OnDestroy

private:
    enum class Phase { Enter, Exit };
    engine::Task<> enterSequence(Transition kind);
    engine::Task<> exitSequence(Transition kind);
    void setTransitionValue(Transition kind, Phase phase, float a);
    void setTransitionEnd(Transition kind);
    void stopTransitionSteps();
    void routeTouch(int deviceHeight);
    void drawBackground(int deviceWidth, int deviceHeight);
    void fitScreen(int deviceWidth, int deviceHeight);
    Texture2D resolve(const ImageSource& src);       // by name in image_folder, or as given
    Vector2 devicePivot(Vector2 designPoint) const;  // through the current GUI transform
    // The part coords of tex into rect, turned by angle degrees about the rect's centre.
    void drawPart(const Rect& rect, const Texture2D& tex, const Rect& coords, float angle);
    void drawTinted(const Rect& rect, const Texture2D& tex, Color tint);  // tint, then white
    static void ensureSimpleColor();

    engine::StepHandle enterSteps_;  // the running enter sequence
    engine::StepHandle exitSteps_;   // the running exit sequence
};

}  // namespace game
