/*
 * Builds the runtime and headless backend a test runs on, then steps them and feeds them input.
 * The Bare constructor does the part common to both modes, and the public constructors delegate to
 * it before adding their services. Touches given in design units pass through designToDevice,
 * while tapButton takes device pixels straight from the last GUI pass. runUntil and tapButton
 * share failure_, which each clears on entry.
 */
#include "Harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "Drawn.h"

namespace test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dalbrix-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable buffer, and
    // path_ is read back from it afterwards.
    if (mkdtemp(tmpl.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failed removal here instead of throwing, which would
    // end the program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path resourceRoot() {
    return DALBRIX_TEST_RESOURCES;
}
std::filesystem::path fixturesRoot() {
    return DALBRIX_TEST_FIXTURES;
}

Harness::Harness(HarnessOptions options) : Harness(std::move(options), Bare{}) {
    rt_->services().set(std::make_unique<engine::ResourceTree>(rt_->resourceDir()));
    if (options_.openStores) {
        std::string error;
        // The delegated constructor has already finished, so a throw from here still runs ~Harness
        // and the contract handler is put back.
        auto stores =
            engine::Stores::open(data_.path(), engine::SealedStore::defaultKeyStrings(), &error);
        if (!stores) throw std::runtime_error("cannot open the test stores: " + error);
        rt_->services().set(std::move(stores));
    }
}

Harness::Harness(HarnessOptions options, Bare) : options_(std::move(options)) {
    // Only the variable's presence counts: an empty value turns the flag on too.
    log_ = std::make_unique<engine::LogCapture>(std::getenv("DALBRIX_TEST_LOG") != nullptr);
    if (options_.failOnContractViolation) {
        previousHandler_ = engine::setContractHandler(
            [](std::string_view msg) { ADD_FAILURE() << "engine contract: " << msg; });
    } else {
        previousHandler_ = engine::setContractHandler({});
    }
    auto wall =
        std::make_unique<engine::ManualWallClock>(options_.wallMillis, options_.utcOffsetMinutes);
    // Taken before `wall` is moved into the runtime's options; wall() hands out this pointer,
    // which owns nothing.
    wall_ = wall.get();
    engine::RuntimeOptions ro;
    ro.seed = options_.seed;
    ro.dataDir = data_.path();
    ro.resourceDir = options_.resourceDir.empty() ? resourceRoot() : options_.resourceDir;
    ro.wallClock = std::move(wall);
    rt_ = std::make_unique<engine::Runtime>(std::move(ro));
    backend_ = std::make_unique<backend::HeadlessBackend>(*rt_, options_.screenWidth,
                                                          options_.screenHeight);
}

Harness::~Harness() {
    // The backend was built on the runtime, so it goes first. The handler and the log capture stay
    // until the runtime is gone, so a violation during its teardown still reaches this harness.
    // The data folder, a member, is removed after this body.
    backend_.reset();
    rt_.reset();
    engine::setContractHandler(std::move(previousHandler_));
    log_.reset();
}

void Harness::frames(std::uint64_t n) {
    backend_->runFrames(n);
}

void Harness::advance(double seconds) {
    backend_->runSeconds(seconds);
}

bool Harness::runUntil(const std::function<bool()>& pred, double limitSeconds) {
    failure_.clear();
    // The limit is game time counted from the call, not real time. The predicate is tested before
    // the limit, so it is tried once even with a limit of 0, and a success on the last frame
    // counts.
    const engine::Ticks end = rt_->clock().now() + engine::secondsToTicks(limitSeconds);
    while (!pred()) {
        if (rt_->clock().now() >= end) {
            failure_ = "time limit of " + std::to_string(limitSeconds) + " s reached";
            return false;
        }
        // Without a game-over callback the game counts as not over, so an idle runtime then stalls
        // as soon as the backend's script is empty too.
        if (watchdog_ && !backend_->scriptPending() && !rt_->hasPending() &&
            !(gameOver_ && gameOver_())) {
            failure_ =
                "stalled: nothing pending at " + std::to_string(rt_->clock().seconds()) + " s";
            return false;
        }
        rt_->step();
    }
    return true;
}

void Harness::designToDevice(float x, float y, float& dx, float& dy) const {
    const float w = static_cast<float>(backend_->screenWidth());
    const float h = static_cast<float>(backend_->screenHeight());
    float s = 0, offx = 0, offy = 0;
    // At 2560x1280, 5120 > 3840 gives s = 2 and offx = (1280 - 960) / 2 = 160, so design x 0 lands
    // on pixel 320. At 960x720, 1920 > 2160 fails, s = 1 and offy = 40.
    if (w * 2 > h * 3) {  // wider than 3:2: fit the height, centre across
        s = h / 640.0f;
        offx = (w / s - 960.0f) / 2.0f;
    } else {
        s = w / 960.0f;
        offy = (h / s - 640.0f) / 2.0f;
    }
    // The offsets are in design units, so they are added before scaling.
    dx = s * (x + offx);
    dy = s * (y + offy);
}

void Harness::tap(float x, float y) {
    press(x, y);
    release(x, y);
}

void Harness::press(float x, float y) {
    float dx = 0, dy = 0;
    designToDevice(x, y, dx, dy);
    backend_->pressAt(dx, dy);
}

void Harness::moveTo(float x, float y) {
    float dx = 0, dy = 0;
    designToDevice(x, y, dx, dy);
    backend_->moveTo(dx, dy);
}

void Harness::release(float x, float y) {
    float dx = 0, dy = 0;
    designToDevice(x, y, dx, dy);
    backend_->releaseAt(dx, dy);
}

void Harness::back() {
    backend_->pressBack();
}

bool Harness::tapButton(std::string_view imageName) {
    failure_.clear();
    const engine::GuiRecord& r = drawn(*rt_);
    if (const engine::DrawnButton* b = findButtonByImage(r, imageName)) {
        // The device rectangle, so that the tap lands where the button was drawn whatever
        // the GUI matrix of its view.
        backend_->tapAt(b->device.x + b->device.width / 2, b->device.y + b->device.height / 2);
        return true;
    }
    failure_ = "no visible button with the image '" + std::string(imageName) +
               "' in the last GUI pass; drawn:";
    // Hidden buttons are listed and marked, since a hidden match is a likely reason for finding
    // none.
    for (const engine::DrawnButton& b : r.buttons)
        failure_ += " [" + b.id + (b.texture.empty() ? "" : " " + b.texture) +
                    (b.label.empty() ? "" : " \"" + b.label + "\"") + (b.visible ? "" : " hidden") +
                    "]";
    if (r.buttons.empty()) failure_ += " none";
    return false;
}

}  // namespace test
