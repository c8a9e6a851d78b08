// The board of the largest authored map (America, 37 x 26 cells) in a window: six seats
// (one carrying a bomb), its figures and a building on every land, the whole board in view, stepped
// and drawn as play draws it. Reports the frame time and the page faults of a frame (min and median
// of the frames measured). Needs a display: `xvfb-run -a build-ci/bench/bench_board`.
//
// `bench_board --screenshot FILE [--frames N] [--size S]` draws the same board and saves
// one frame (S: the camera's orthographic size; 320 shows the board at its own scale).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/SdlBackend.h"
#include "engine/assets/ResourceTree.h"
#include "engine/core/Runtime.h"
#include "engine/sprite/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/SpriteSystem.h"
#include "game/board/BackGroundView.h"
#include "game/board/BoardPlay.h"
#include "game/board/BoardSeat.h"
#include "game/board/Bomb.h"
#include "game/board/myUIScrollView.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/map/MapCodes.h"

namespace {

// A seat that stands on its cell with a piece and does nothing else.
class BenchSeat : public game::BoardSeat {
public:
    // The board is kept by reference, so it must outlive the seat's use of it. In BoardScene the
    // seats go before the runtime that holds the board.
    BenchSeat(game::BackGroundView& board, int id, int turn, game::CGPoint cell)
        : board_(board), id_(id), turn_(turn), cell_(cell) {}
    int charId() const override { return id_; }
    game::CGPoint seatCell() const override { return cell_; }
    bool OnStreet() const override { return true; }
    int inHotelDays() const override { return 0; }
    void zeroStateCount(int) override {}
    // Does nothing while piece_ is null, which is the case until loadStandImage has made a sprite,
    // or when the object has no sprite.
    void setPieceVisible(bool shown) override {
        if (auto* s = piece_ ? game::ViewBase::getSprite(*piece_) : nullptr) s->setVisible(shown);
    }
    void buyCard(int) override {}
    // Reports the whole amount as paid although cash() is 0: the seat keeps no money, so a charge
    // leaves no state behind.
    int pay(int needpay, const std::string&, int) override { return needpay; }
    void clearAllImage() override {}
    int goState() const override { return game::_DO_STAND; }
    void setGoState(int) override {}
    int facing() const override { return 1; }
    void setSeatCell(game::CGPoint cell) override { cell_ = cell; }
    void setDirClockwise(bool) override {}
    void setEnableSelectDir(bool) override {}
    int destroyCarStepsLeft() const override { return 0; }
    void setDestroyCarSteps(int) override {}
    bool isComputer() const override { return true; }
    bool isDead() const override { return false; }
    void setHurt() override {}
    int cash() const override { return 0; }
    int handSize() const override { return 0; }
    int chosenCard() const override { return -1; }
    void addCardPoints(int) override {}
    engine::GameObject* piece() const override { return piece_; }
    engine::GameObject* flower() const override { return nullptr; }
    game::Bomb* carriedBomb() const override { return bomb_; }
    void carryBomb(game::Bomb* bomb) override { bomb_ = bomb; }
    int roadCodeAhead() const override { return 6; }
    float mySpeed() const override { return 0.375f; }
    void updateMyDirection() override {}
    void startWalkingAnimation() override {}
    void endWalkingAnimation() override {}
    void loadDiceAnimation() override {}
    void loadWalkAnimation() override {}
    void startDiceAnimation() override {}
    // Makes the seat's figure from the first element of the atlas chosen by turn: turn 4 takes
    // Char_ha_Atlas, and turn 6 would wrap round to the first set. On failure it returns early and
    // piece_ stays as it was, so piece() can still be null afterwards.
    void loadStandImage() override {
        const char* sets[] = {"Char_classic1_Atlas", "Char_classic2_Atlas", "Char_classic3_Atlas",
                              "Char_classic4_Atlas", "Char_ha_Atlas",       "Char_zqk_Atlas"};
        const engine::AtlasPtr atlas = board_.loadAtlas(sets[turn_ % 6]);
        // The empty check must come before front(), which is undefined on an empty list.
        if (!atlas || atlas->elements().empty()) return;
        engine::SpriteRenderer* s = board_.createSprite(atlas->elements().front().name,
                                                        "imgChar[" + std::to_string(turn_) + "]",
                                                        atlas, engine::Anchor::MiddleCenter);
        if (!s) return;
        piece_ = &s->gameObject();
        board_.scrollView().addChild(*s);
    }
    void updateStandImage() override {}
    void updateStickPosition() override {}
    void clearBombImage() override {}
    bool isAwake() const override { return true; }
    bool isDriveCar() const override { return false; }
    bool isDriveMoto() const override { return false; }
    bool isBankOpen() const override { return true; }
    int inJailDays() const override { return 0; }
    int inHospitalDays() const override { return 0; }
    void checkForThrowCard(int) override {}
    int stickState() const override { return -1; }
    void setStateCount(int, int) override {}
    void stickNPC() override {}
    void releaseNPC() override {}
    void releaseNPCAnimation() override {}
    int getRandCard() override { return 0; }
    std::vector<int> getRandCards(int) override { return {}; }
    std::vector<int> throwRandCards(int) override { return {}; }

private:
    game::BackGroundView& board_;
    int id_;
    int turn_;
    game::CGPoint cell_;
    // Not owned: it points at the object of the sprite that the board created, and the seat never
    // deletes it.
    engine::GameObject* piece_ = nullptr;
    // Not owned either: carryBomb only swaps the pointer, and null means no bomb is carried.
    game::Bomb* bomb_ = nullptr;
};

// A play object with fixed answers. Lookups go to the seats, while requests for events, sounds and
// information panels are dropped, so the board can be stepped without a game running behind it.
class BenchPlay : public game::BoardPlay {
public:
    // Kept in turn order, since getChar uses the turn as the index. The unique_ptr keeps each seat
    // at one address when the vector grows, so pointers handed out stay valid.
    std::vector<std::unique_ptr<BenchSeat>> seats;
    // Exists because tempBufferArr must return a reference to something that lives on; nothing in
    // this class reads or clears it.
    std::vector<std::string> queue;

    // Seat 0 is the current one for the whole run, as no turn ever passes. Null until open() has
    // added the seats.
    game::BoardSeat* getCurrChar() override { return seats.empty() ? nullptr : seats[0].get(); }
    // Searches by character id, not by position, and gives null for an unknown id. In this scene
    // both numbers are equal, so getIdChar(3) and getChar(3) return the same seat.
    game::BoardSeat* getIdChar(int charId) override {
        for (auto& s : seats)
            if (s->charId() == charId) return s.get();
        return nullptr;
    }
    void updateCharNumberInfoImage() override {}
    // An index outside the list gives null: with six seats, 5 is the last one, and -1 or 6 give
    // null.
    game::BoardSeat* getChar(int turnIndex) override {
        return turnIndex >= 0 && static_cast<std::size_t>(turnIndex) < seats.size()
                   ? seats[static_cast<std::size_t>(turnIndex)].get()
                   : nullptr;
    }
    bool isPlayState() const override { return true; }
    bool isReadyToPlay() const override { return true; }
    int happendEvent() const override { return game::_EVENT_NON_; }
    // The request is discarded, so anything the board asks to have run later through the play
    // object never runs.
    void callLater(const std::string&, double) override {}
    void startSystemBoardEvent(int, int, int, const std::vector<std::string>&) override {}
    void waitForSystemBoard(double, int, int, int, int, const std::vector<std::string>&) override {}
    void startGameEvent(int) override {}
    void startUpgradeLandEvent(int) override {}
    bool startChargeLandEvent() override { return false; }
    bool checkNPCWork() override { return false; }
    void startCardInfo() override {}
    void startLandInfo(game::BuildData&) override {}
    void endLandInfo() override {}
    void startRoadItemInfo(const std::string&) override {}
    engine::GameObject* imgPutNpc() override { return nullptr; }
    std::vector<std::string>& tempBufferArr() override { return queue; }
    std::vector<int> checkAnyOneHurt(game::CGPoint, int) override { return {}; }
    std::vector<game::BuildData*> checkAnyHouseBurn(game::CGPoint, int) override { return {}; }
    void startFireHouseEvent(const std::vector<game::BuildData*>&) override {}
    void startDogEvent(int) override {}
    void startSendToHospital(int) override {}
    int checkMoodEvent(const std::string&) override { return 0; }
    bool isInfoBoardTop() const override { return true; }
    void setConfirmEnabled(bool) override {}
    void setNpcSpeakIndex(int) override {}
    void playMusic(const std::string&, bool) override {}
    void playBgSound() override {}
    void playSound(const std::string&) override {}
    void updateCollection() override {}
    engine::GameObject* sweeper() override { return nullptr; }
};

// A function, so that BoardScene can construct its runtime in a member initialiser with the
// resource directory already set.
engine::RuntimeOptions runtimeOptions() {
    engine::RuntimeOptions o;
    o.resourceDir = DALBRIX_BENCH_RESOURCES;
    return o;
}

// The board scene: a window, the game record, the play object with the camera and board.
struct BoardScene {
    // The order of the members matters: the runtime is constructed first and destroyed last,
    // because the window is built on it and the seats refer to a board living in its scene.
    engine::Runtime rt{runtimeOptions()};
    std::unique_ptr<backend::SdlBackend> window;
    std::unique_ptr<game::GameData> gd;
    BenchPlay play;
    // Not owned: a component of the camera object in the scene. Null until open() has added it.
    game::BackGroundView* board = nullptr;

    // Builds the scene in dependency order: resources, window, game record, camera, board, seats,
    // lands, pictures. On false the error text is set and the scene is only partly built, so
    // frame() must not be called.
    bool open(std::string& error) {
        rt.services().set(std::make_unique<engine::ResourceTree>(rt.resourceDir()));
        backend::SdlOptions opt;
        // Without pacing and vsync a frame lasts as long as its work; with them the figures would
        // include waiting for the display.
        opt.paced = false;
        opt.vsync = false;
        window = std::make_unique<backend::SdlBackend>(rt, opt);
        if (!window->ok()) {
            error = "no display: " + window->error();
            return false;
        }
        engine::SpriteSystem::of(rt);
        gd = std::make_unique<game::GameData>();
        gd->level = game::_LEVEL_USA_;
        gd->roundCount = 40;  // every kind of figure, the dog and the bad gods too
        engine::GameObject& obj = rt.scene().createObject("Main Camera");
        obj.localPosition.z = game::BackGroundView::kCameraDepth;
        engine::Camera& cam = obj.addComponent<engine::Camera>();
        cam.makeMain();
        board = &obj.addComponent<game::BackGroundView>();
        // Set before the board's loading calls below. It points at a member of this struct, so the
        // scene must stay where it is while the board is in use.
        board->play = &play;
        if (!board->readMapData()) {
            error = "the America map did not load";
            return false;
        }
        // Entries 1 and 2 of a park record are the cell's coordinates. The seats are shared out
        // over the parks in turn: with two parks, seats 0, 2 and 4 stand on the first. The code
        // relies on the map having at least one park.
        const auto parks = board->searchMapForId(game::MAP_PARK);
        for (int i = 0; i < 6; ++i) {
            const auto& p = parks[static_cast<std::size_t>(i) % parks.size()];
            play.seats.push_back(std::make_unique<BenchSeat>(
                *board, i, i, game::CGPoint(static_cast<float>(p[1]), static_cast<float>(p[2]))));
            gd->playTurnIds.push_back(i);
        }
        gd->totalPlayers = 6;
        board->loadNPCData();
        // A building on every land: owners in turn, floors 1 to 5.
        int n = 0;
        // The first call gives the land its owner, and n % 5 further calls raise it. For n = 9 the
        // owner is seat 3 and the calls number 1 + 4 = 5. As 6 and 5 share no factor, 30 lands go
        // through every pairing of owner and height.
        for (auto& land : board->unBuildData) {
            land->upgradeLand(n % 6);
            for (int f = 0; f < n % 5; ++f) land->upgradeLand();
            ++n;
        }
        // Comes after the lands are built up and the seats are added, so both are in place when
        // the pictures are made.
        board->loadMapImage();
        board->loadCharImage();
        board->setEnabled(true);
        // The first seat carries a bomb, as on a board in play.
        play.seats[0]->carryBomb(game::Bomb::create(*board, 0));
        // The whole board in view: the camera over the picture's centre, zoomed out.
        const float W = board->imgBG->contentSize.width;
        const float H = board->imgBG->contentSize.height;
        // The size is half the height of the view. H / 2 fits the height; W / 3 fits the width of
        // a 3:2 view, whose half width is 1.5 times the size. The larger one wins, plus 2 %
        // margin: a 3000 x 1600 picture gives max(800, 1000) * 1.02 = 1020.
        cam.orthographicSize = std::max(H / 2, W / 3) * 1.02f;
        // 480 and 320 are half of a 960 x 640 view, so this brings the picture's centre to the
        // middle. A 3000 x 1600 picture gets the offset (1020, 480).
        board->imgBG->contentOffset = {W / 2 - 480, -(320 - H / 2)};
        // With target and current offset equal there is no distance left to scroll, so the view
        // holds still during the measured frames.
        board->imgBG->targetOffset = board->imgBG->contentOffset;
        return true;
    }
    // One frame as measured: the step updates the scene first, then the window draws that state.
    // Needs a successful open().
    void frame() {
        rt.step();
        window->presentFrame();
    }
};

// Adds major faults to the minor ones despite its name. The figures are totals since the process
// began, so callers must subtract two readings.
long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// Takes its own reading of each frame next to the library's average, because a minimum and a
// median need the single values.
void BM_BoardFrame(benchmark::State& state) {
    BoardScene scene;
    std::string error;
    if (!scene.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) scene.frame();  // textures made, caches filled
    std::vector<double> ms;
    std::vector<long> faults;
    for (auto _ : state) {
        // Read before the clock starts, so that the system call is not part of the frame time.
        const long f0 = minorFaults();
        const auto t0 = std::chrono::steady_clock::now();
        scene.frame();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        faults.push_back(minorFaults() - f0);
    }
    // Once sorted, the front is the minimum and index size / 2 the median; for 200 samples that is
    // index 100, the upper of the two middle ones. Times and faults are sorted apart, so the two
    // minima may come from different frames.
    std::sort(ms.begin(), ms.end());
    std::sort(faults.begin(), faults.end());
    if (!ms.empty()) {
        state.counters["ms_min"] = ms.front();
        state.counters["ms_median"] = ms[ms.size() / 2];
        state.counters["faults_min"] = static_cast<double>(faults.front());
        state.counters["faults_median"] = static_cast<double>(faults[faults.size() / 2]);
    }
    // Counts the direct children of the board picture, not the quads drawn.
    state.counters["sprites"] = static_cast<double>(scene.board->imgBG->children.size());
}
// The fixed count gives 200 samples and spares the trial runs the library would otherwise use to
// choose one, each of which would open the scene again.
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

// Only --screenshot as the first argument, followed by a file, takes the picture path; anything
// else goes to the benchmark library.
int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        int frames = 30;
        float size = 0;
        // Options are read in pairs after the file name, and i + 1 < argc ensures that a value
        // follows. In "--frames 60 --size" the lone last option is ignored.
        for (int i = 3; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);
            if (std::strcmp(argv[i], "--size") == 0)
                size = static_cast<float>(std::atof(argv[i + 1]));
        }
        BoardScene scene;
        std::string error;
        if (!scene.open(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // Size 0, the default and also what atof gives for text that is no number, keeps the whole
        // board in view. A given size may show only a part, so the view moves to the first seat.
        if (size > 0) {
            scene.board->camera()->orthographicSize = size;
            scene.board->moveScreenToPoint(scene.play.seats[0]->seatCell());
        }
        for (int i = 0; i < frames; ++i) scene.frame();
        if (!scene.window->screenshot(argv[2])) {
            std::fprintf(stderr, "the screenshot could not be written\n");
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
