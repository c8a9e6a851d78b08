// The depth stack: entry (top depth, the message box kept one above), exit (leave the stack,
// make every button inert until the exit transition ends), and the enable, disable and
// destroy hooks around them.

#include <algorithm>
#include <string>

#include "engine/assets/ResourceTree.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/shell/BasicView.h"

namespace game {

namespace {

constexpr const char* kMessageBox = "SystemMsgView";  // stays on top of views entering under it
constexpr std::string_view kSkinResource = engine::GuiSkin::kResourcePath;

// The skin resource is read once per runtime and shared by every entry; a missing or
// malformed one leaves views with the GUI's default skin.
struct SkinCache {
    bool loaded = false;
    std::shared_ptr<const engine::GuiSkin> skin;
};
SkinCache g_skin;
const bool kSkinReset = [] {
    engine::Runtime::registerStaticReset("game.BasicView.skin", [] { g_skin = SkinCache{}; });
    return true;
}();

std::shared_ptr<const engine::GuiSkin> loadSkin(engine::Runtime& rt) {
    (void)kSkinReset;
    if (g_skin.loaded) return g_skin.skin;
    g_skin.loaded = true;
    const auto* tree = rt.services().find<engine::ResourceTree>();
    if (tree == nullptr || !tree->exists(kSkinResource)) return nullptr;
    std::string error;
    if (auto skin = engine::GuiSkin::load(*tree, kSkinResource, &error)) {
        g_skin.skin = std::make_shared<const engine::GuiSkin>(std::move(*skin));
    } else {
        engine::logWarning("GUI skin " + std::string(kSkinResource) + " not loaded: " + error);
    }
    return g_skin.skin;
}

}  // namespace

int BasicView::sortDepth() {
    int top = 10;
    for (const auto& [name, depth] : depths) top = std::max(top, depth);
    return top;
}

void BasicView::initialize() {
    scrollPosition = {0, 0};
    _scrollSmooth = {0, 0};
    guiSkin = loadSkin(runtime());
    soundSetting();
    engine::GuiStyle& style = LabelStyle();
    style.wordWrap = true;
    style.clipping = engine::TextClipping::Overflow;
}

// ---- Entry --------------------------------------------------------------------------------

void BasicView::onEnable() {
    enterViewWithAnimation(defaultTransition, defaultEnterTime);
}

void BasicView::enterView() {
    enterViewWithAnimation(defaultTransition, defaultEnterTime);
}

void BasicView::enterViewWithAnimation(Transition transition) {
    enterViewWithAnimation(transition, defaultEnterTime);
}

void BasicView::enterViewWithAnimation(Transition transition, float duration) {
    initialize();
    transitionTime = duration;

    const bool messageBoxOpen = depths.erase(kMessageBox) > 0;
    viewDepth = sortDepth() + 1;
    depths[className()] = viewDepth;
    if (messageBoxOpen) {
        depths[kMessageBox] = viewDepth + 1;
        if (auto* box = dynamic_cast<BasicView*>(gameObject().getComponent(kMessageBox)))
            box->viewDepth = viewDepth + 1;
    }
    staticDepth = sortDepth();

    stopTransitionSteps();
    switch (transition) {
        case Transition::None:
            isAnimationComplete = true;
            setEnabled(true);
            break;
        case Transition::Fly:
            enterSteps_ = startSteps(flyIn());
            break;
        case Transition::Fade:
            enterSteps_ = startSteps(fadeIn());
            break;
        case Transition::Zoom:
            enterSteps_ = startSteps(zoomIn());
            break;
    }
}

// ---- Exit ---------------------------------------------------------------------------------

void BasicView::exitView() {
    exitViewWithAnimation(defaultTransition, defaultExitTime);
}

void BasicView::exitViewWithAnimation(Transition transition) {
    exitViewWithAnimation(transition, defaultExitTime);
}

void BasicView::exitViewWithAnimation(Transition transition, float duration) {
    if (const auto it = depths.find(std::string_view(className())); it != depths.end())
        depths.erase(it);
    staticDepth = sortDepth();
    // A running entry would move the progress against the exit: the exit takes over.
    stopTransitionSteps();
    isAnimating = true;
    transitionTime = duration;
    switch (transition) {
        case Transition::None:
            isAnimating = false;
            isAnimationComplete = false;
            setEnabled(false);
            break;
        case Transition::Fly:
            exitSteps_ = startSteps(flyOut());
            break;
        case Transition::Fade:
            exitSteps_ = startSteps(fadeOut());
            break;
        case Transition::Zoom:
            exitSteps_ = startSteps(zoomOut());
            break;
    }
}

void BasicView::stopTransitionSteps() {
    engine::StepRunner& steps = runtime().steps();
    if (enterSteps_ && steps.isRunning(enterSteps_)) stopSteps(enterSteps_);
    // An exit stopped before its end would never clear the shared flag; no exit of this
    // view runs any more, so clear it as the exit's end would.
    if (exitSteps_ && steps.isRunning(exitSteps_)) {
        stopSteps(exitSteps_);
        isAnimating = false;
    }
    enterSteps_ = {};
    exitSteps_ = {};
}

// ---- Disable and destroy ------------------------------------------------------------------

void BasicView::onDisable() {
    if (warnLostDepth && !destroyRequested()) {
        const auto it = depths.find(std::string_view(className()));
        if (it != depths.end() && it->second == viewDepth) {
            engine::logWarning(std::string("BasicView: ") + className() +
                               " was disabled without exitView; its depth entry " +
                               std::to_string(viewDepth) + " keeps every view below it unfocused");
        }
    }
    OnDisable();
}

void BasicView::onDestroy() {
    OnDestroy();
}

}  // namespace game
