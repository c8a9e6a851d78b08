/*
 * Decides on each GUI pass whether the next scene can be loaded at once or must wait for the
 * expansion file. Without a usable downloader the scene is loaded directly; otherwise a timed
 * sequence polls for the file, loads it through the cache and then loads the scene. callDownload,
 * alreadyLogged and downloadStarted keep these steps from being repeated by later passes or calls.
 */
#include "game/shell/pre.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Steps.h"

#include <memory>
#include <utility>

namespace game {

pre* pre::_pre = nullptr;
ExpansionDownloader* pre::downloader = nullptr;
std::function<void(const std::string&)> pre::sceneLoader;

namespace {
const bool kStaticsReset = [] {
    engine::Runtime::registerStaticReset("shell.pre", [] {
        pre::_pre = nullptr;
        pre::downloader = nullptr;
        pre::sceneLoader = nullptr;
    });
    return true;
}();
}  // namespace

ENGINE_OPS(pre) {
    ops.add("loadLevel", &pre::loadLevel);
}

void pre::log(const std::string& text) {
    engine::logInfo("MYLOG " + text);
}

void pre::onAwake() {
    image_folder = "menu";
    backgroundSrc = "orlenta";
    defaultTransition = Transition::None;
    _pre = this;
}

void pre::OnDestroy() {
    exitViewWithAnimation(Transition::None);
    if (_pre == this) _pre = nullptr;
    BasicView::OnDestroy();
}

void pre::loadScene() {
    if (sceneLoader)
        sceneLoader(nextScene);
    else
        engine::logWarning("pre: no scene loader for " + nextScene);
}

void pre::drawView() {
    if (downloader == nullptr || !downloader->available()) {
        // Set before the load, since the view may be drawn again before the next scene takes over.
        if (!callDownload) {
            callDownload = true;
            loadScene();
        }
        return;
    }
    expPath = downloader->expansionPath();
    // No flag is set on this path, so the storage is asked again on the next pass and the start
    // goes on once a path is given.
    if (expPath.empty()) {
        Label(rect, "External storage is not available!", Color::black(), TextAnchor::MiddleCenter);
        return;
    }
    if (alreadyLogged) return;
    alreadyLogged = true;
    const std::string mainPath = downloader->mainPath();
    log("expPath = " + expPath);
    log("Main = " + mainPath);
    // A loadLevel call from elsewhere, such as the op, may have started the sequence already; a
    // second one is not begun here.
    if (callDownload) return;
    if (mainPath.empty()) downloader->fetch();
    loadLevel();
}

void pre::loadLevel() {
    startSteps(loadSteps());
}

engine::Task<> pre::loadSteps() {
    callDownload = true;
    co_await engine::waitSeconds(0.5);
    std::string path;
    for (;;) {
        log("waiting loadLevel GetMainOBBPath");
        path = downloader != nullptr ? downloader->mainPath() : std::string();
        log("waiting mainPath " + path);
        if (!path.empty()) break;
        co_await engine::waitSeconds(0.5);
    }
    // Several loadLevel calls can leave several sequences polling. There is no wait between this
    // test and the set, so only the first to see a path loads the file.
    if (downloadStarted) co_return;
    downloadStarted = true;
    const std::string address = "file://" + path;
    log("downloading " + address);
    // Shared with the callback, which may outlive this sequence.
    auto result = std::make_shared<std::pair<bool, std::string>>(false, std::string());
    // The downloader is not null here: a path that is not empty came from it, with no wait in
    // between.
    downloader->loadCached(address, [result](std::string e) {
        result->second = std::move(e);
        result->first = true;
    });
    // Named first: a temporary with a destructor in a co_await operand is destroyed twice
    // by GCC 12.
    auto loaded = engine::waitUntil([result] { return result->first; });
    co_await loaded;
    if (!result->second.empty()) {
        log("wwww error " + result->second);
        co_return;
    }
    loadScene();
}

}  // namespace game
