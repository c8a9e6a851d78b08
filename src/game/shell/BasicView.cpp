/*
 * Holds the state that all views share, together with the small base behaviour that needs no
 * drawing or transition code. The shared fields start from the values below, and a hook registered
 * with the runtime restores them at teardown, so one run leaves nothing behind for the next. Views
 * are found, enabled or created by class name on the object they sit on, and named operations let
 * dialogs and timed calls reach view methods through text. The base hooks supply what a subclass
 * gets if it overrides nothing.
 */
#include "game/shell/BasicView.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {

// ---- Shared fields ------------------------------------------------------------------------
// Defined here (not inline in the header) so that any use of one links this file, and with
// it the reset below: every runtime's teardown puts them back to their first values.

int BasicView::staticDepth = 10;
// The transparent comparator lets a string_view or literal be looked up without building a
// std::string.
std::map<std::string, int, std::less<>> BasicView::depths;
bool BasicView::isAnimating = false;
BasicView::SharedDialog BasicView::sharedDialog;
// These four references alias members of sharedDialog, so a write through either name is seen
// through the other.
bool& BasicView::isShowDialog = sharedDialog.isShowDialog;
std::string& BasicView::dialogText = sharedDialog.dialogText;
std::vector<std::string>& BasicView::callbackFunctions = sharedDialog.callbackFunctions;
std::vector<std::string>& BasicView::dialogBtns = sharedDialog.dialogBtns;
int BasicView::FPS = 30;
// Not derived from FPS: changing one leaves the other as it is. The default entry of 0.2 s spans
// about six of these intervals.
float BasicView::TIME_DELTA = 1.0f / 30.0f;
bool BasicView::isPressing = false;
int BasicView::musicId = 0;
float BasicView::musicVol = 0.5f;
float BasicView::soundVol = 0.5f;
bool BasicView::isSound = true;
float BasicView::soundEndTime = 0;
std::map<std::string, std::shared_ptr<ViewPack>, std::less<>> BasicView::packs;
std::map<std::string, Texture2D, std::less<>> BasicView::guiTextures;
int BasicView::language = LANGUAGE_ZH;
Texture2D BasicView::simpleColor;

namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

engine::ObjectRef g_playObject;  // reads null once the play object is destroyed

// The lambda runs once during static initialisation, for its side effect; the bool only gives it
// something to initialise.
const bool kSharedReset = [] {
    engine::Runtime::registerStaticReset("game.BasicView", [] { BasicView::resetSharedFields(); });
    return true;
}();

}  // namespace

bool BasicView::warnLostDepth = kDebugBuild;

// Repeats the initial values of the definitions above, so a new shared field, or a changed first
// value, has to be entered in both places.
void BasicView::resetSharedFields() {
    staticDepth = 10;
    depths.clear();
    isAnimating = false;
    // Assigns into the existing object, which keeps the four references bound to its members
    // valid.
    sharedDialog = SharedDialog{};
    FPS = 30;
    TIME_DELTA = 1.0f / 30.0f;
    isPressing = false;
    musicId = 0;
    musicVol = 0.5f;
    soundVol = 0.5f;
    isSound = true;
    soundEndTime = 0;
    packs.clear();
    guiTextures.clear();
    language = LANGUAGE_ZH;
    simpleColor.reset();
    g_playObject = nullptr;
    warnLostDepth = kDebugBuild;
}

// ---- Operations by name -------------------------------------------------------------------
// What a timed call, a dialog button or a message-box callback may name on any view.

ENGINE_OPS(BasicView) {
    // Callers match the quoted text, so renaming a method must leave its string alone or change
    // every caller that names it.
    ops.add("exitView", &BasicView::exitView);
    ops.add("musicEnd", &BasicView::musicEnd);
    ops.add("playBgSound", &BasicView::playBgSound);
    ops.add("checkBgSound", &BasicView::checkBgSound);
    ops.add("ClickYES", &BasicView::ClickYES);
    ops.add("ClickNO", &BasicView::ClickNO);
    ops.add("comment", &BasicView::comment);
    ops.add("quit", &BasicView::quit);
}

// ---- Construction -------------------------------------------------------------------------

BasicView::BasicView() : labelStyle(engine::GuiStyle{}) {
    (void)kSharedReset;
}

BasicView::~BasicView() = default;

void BasicView::setPlayObject(engine::GameObject* object) {
    g_playObject = object;
}

engine::GameObject* BasicView::playObject() {
    return g_playObject.get();
}

engine::Gui& BasicView::gui() const {
    return engine::Gui::attach(runtime());  // a look-up by index once attached
}

// ---- Lookups by class name ----------------------------------------------------------------

BasicView* BasicView::openView(std::string_view typeName) {
    NSLog("openView: " + std::string(typeName));
    // An existing component is reused, so a view keeps its fields between openings. One that is
    // not a BasicView is left untouched and null is returned.
    if (engine::Behaviour* found = gameObject().getComponent(typeName)) {
        auto* view = dynamic_cast<BasicView*>(found);
        if (view != nullptr) view->setEnabled(true);
        return view;
    }
    // Creation already runs the wake step and the entry, so fields set on the returned view come
    // too late for that first entry.
    engine::Behaviour* made = runtime().classes().create(typeName, gameObject());
    return dynamic_cast<BasicView*>(made);
}

engine::Behaviour* BasicView::getView(std::string_view typeName) const {
    return gameObject().getComponent(typeName);
}

// ---- Log and random -----------------------------------------------------------------------

void BasicView::NSLog(std::string_view text) {
    std::string line = "MYLOG BV ";
    line += text;
    engine::logInfo(line);
}

int BasicView::rand() {
    engine::Runtime* rt = engine::Runtime::current();
    if (rt == nullptr) return 0;
    // Each call advances the logic stream, so an extra call for mere decoration would shift the
    // draws that follow.
    return static_cast<int>(rt->random().logic.range(0, 99'999'999));
}

// ---- Base bodies of the overridable operations --------------------------------------------

void BasicView::OnPressKeyBack() {
    NSLog(std::string(className()) + ": OnPressKeyBack ");
}

// An override that skips this base call leaves the view's depth entry behind, and the views below
// it stay unfocused.
void BasicView::OnDestroy() {
    exitViewWithAnimation(Transition::None);
}

void BasicView::drawView() {
    engine::Gui& g = gui();
    const Rect whole{0, 0, static_cast<float>(g.screenWidth()),
                     static_cast<float>(g.screenHeight())};
    // Asks the GUI directly instead of going through Button, so the focus, dialog and lock
    // conditions of Button do not apply here.
    if (g.invisibleButton(whole)) NSLog("GUI.Button ");
}

}  // namespace game
