/*
 * Drives the app from tests through a Harness: runs frames until a condition holds, reads the log
 * back, and finds and taps drawn images. State checks such as menuStands can serve as the
 * condition for pumpUntil. Taps go by image name: tapImage looks the image up in the current
 * drawing and passes its place to tapCentre, which then runs a few frames so the app can react.
 */
#include "AppFlow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/menus/MenuView.h"
#include "game/online/LoginData.h"
#include "game/shell/AppStart.h"

namespace test {

bool inState(const char* name) {
    return game::AppStart::stateLine() == std::string("state=") + name;
}

bool pumpUntil(Harness& h, const std::function<bool()>& done, double limitSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    // The condition is tested before the time limit and before any frame, so one that already
    // holds returns true without running the app.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        h.frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

bool menuStands() {
    const game::MenuView* menu = game::MenuView::delegates();
    return menu != nullptr && menu->state == 1 && menu->isAnimationComplete &&
           game::LoginData::loginChecked;
}

std::size_t countLines(Harness& h, const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : h.log().lines()) n += line.text == text ? 1 : 0;
    return n;
}

std::string onlineTrace(Harness& h) {
    std::string out;
    for (const auto& line : h.log().lines())
        if (line.text.rfind("QZW", 0) == 0) out += line.text + "\n";
    return out;
}

std::string lastLines(Harness& h, std::size_t n) {
    const auto& lines = h.log().lines();
    std::string out;
    // The size check keeps the unsigned subtraction from wrapping: with 3 lines and n at 10, it
    // starts from 0.
    for (std::size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i)
        out += "\n  " + lines[i].text;
    return out;
}

void expectNoErrorLine(Harness& h) {
    for (const auto& line : h.log().lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

void tapCentre(Harness& h, const engine::DrawnPlace& place) {
    h.backend().tapAt(place.device.x + place.device.width / 2,
                      place.device.y + place.device.height / 2);
    h.frames(3);
}

bool drew(Harness& h, const std::string& image) {
    // Callers give the plain name; the drawn texture carries the "@2x" suffix.
    return findImage(test::drawn(h.rt()), image + "@2x") != nullptr;
}

bool tapImage(Harness& h, const std::string& image) {
    const engine::DrawnImage* found = findImage(test::drawn(h.rt()), image + "@2x");
    // The failure lists every drawn texture but does not stop the test, so callers should look at
    // the result.
    if (found == nullptr) {
        std::string all;
        for (const auto& d : test::drawn(h.rt()).images) all += " " + d.texture;
        ADD_FAILURE() << "no " << image << " drawn:" << all;
        return false;
    }
    tapCentre(h, *found);
    return true;
}

}  // namespace test
