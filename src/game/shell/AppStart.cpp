#include "game/shell/AppStart.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sprite/Camera.h"
#include "game/data/SlotMigration.h"
#include "game/shell/BasicView.h"
#include "game/shell/BasicViewStatics.h"
#include "game/shell/RootViewController.h"
#include "game/shell/pre.h"

namespace game {

namespace {
constexpr const char* kStartObjectName = "Start";
}  // namespace

void AppStart::start(engine::Runtime& rt) {
    // Loading the settings writes into the view kit's shared fields: install it first.
    BasicViewStatics::install(rt);
    SlotMigration::install();  // older saves are brought up to date when the record is made
    rt.classes().add<pre>();
    rt.classes().add<RootViewController>();
    engine::Runtime* runtime = &rt;
    pre::sceneLoader = [runtime](const std::string& scene) {
        if (scene == "Play")
            loadPlayScene(*runtime);
        else
            engine::logWarning("no scene " + scene);
    };
    // No expansion files on this system: pre::downloader stays null.
    rt.scene().createObject(kStartObjectName).addComponent<pre>();
}

void AppStart::loadPlayScene(engine::Runtime& rt) {
    if (engine::GameObject* first = rt.scene().find(kStartObjectName)) first->destroy();
    if (RootViewController::shareDelegate != nullptr) {
        engine::logWarning("the play scene is already loaded");
        return;
    }
    engine::GameObject& play = rt.scene().createObject(kPlayObjectName);
    // The play controller sets it again when it wakes; until it exists the screens still
    // have an object to be added to.
    BasicView::setPlayObject(&play);
    engine::GameObject& camera = rt.scene().createObject(RootViewController::kObjectName);
    camera.addComponent<engine::Camera>();
    camera.addComponent<RootViewController>();  // wakes before any view of the scene
    // The play controller opens the loading screen when the scene starts running; until
    // there is one, the start-up road opens it from here, so the app still loads its packs
    // and reaches the main menu.
    if (rt.classes().has("ViewPlay"))
        rt.classes().create("ViewPlay", play);
    else if (rt.classes().has("LoadingView"))
        rt.classes().create("LoadingView", play);
    engine::logInfo("play scene loaded");
}

std::string AppStart::stateLine() {
    const RootViewController* root = RootViewController::shareDelegate;
    return std::string("state=") + (root != nullptr ? stateName(root->nowState) : "none");
}

}  // namespace game
