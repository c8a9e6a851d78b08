#pragma once
// pre: the start-up scene's one view. Its only job is to load the play scene "Play". Where
// the app's graphics come in an expansion file, it first makes sure the main expansion file
// is present (asking for a fetch when it is missing) and loads it through the download
// cache. On Linux there is no expansion-file downloader (downloader() is null), so "Play" is
// loaded on the first GUI pass, exactly once.

#include <functional>
#include <string>

#include "game/shell/BasicView.h"

namespace game {

// The expansion-file downloader, a platform service.
class ExpansionDownloader {
public:
    virtual ~ExpansionDownloader() = default;
    virtual bool available() const = 0;
    virtual std::string expansionPath() const = 0;  // "" when there is no external storage
    virtual std::string mainPath() const = 0;       // "" while the main file is missing
    virtual void fetch() = 0;
    // Loads the address through the download cache; `done` gets "" or the error text.
    virtual void loadCached(const std::string& address,
                            std::function<void(std::string error)> done) = 0;
};

class pre : public BasicView {
    ENGINE_BEHAVIOUR(pre, BasicView)

public:
    static pre* _pre;
    static pre* delegates() { return _pre; }
    // Ours: the downloader (null: none on this system) and how a scene is loaded.
    static ExpansionDownloader* downloader;
    static std::function<void(const std::string& scene)> sceneLoader;

    std::string nextScene = "Play";
    Rect rect{30, 460, 490, 80};
    std::string expPath;
    bool alreadyLogged = false;
    bool callDownload = false;
    bool downloadStarted = false;

    void loadLevel();
    static void log(const std::string& text);  // "MYLOG " + text

protected:
    void onAwake() override;
    void drawView() override;
    void OnDestroy() override;

private:
    engine::Task<> loadSteps();
    void loadScene();
};

}  // namespace game
