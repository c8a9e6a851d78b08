#pragma once
// Helpers of the flow tests on the harness's app mode (Harness_app.h): the app's state, a
// pump on real time for the loopback game server, the log's lines, and taps on the pictures
// the last GUI pass drew. Only test_app holds these (the flow tests link it).
//
//   ASSERT_TRUE(h.runUntil([] { return test::inState("MENU"); }, 40.0)) << h.failure();
//   ASSERT_TRUE(test::tapImage(h, "menu_play"));  // "menu_play@2x" as drawn
//   ASSERT_TRUE(test::pumpUntil(h, [&] { return server.count("getVersion") > 0; }));

#include <cstddef>
#include <functional>
#include <string>

#include "Drawn.h"
#include "Harness.h"

namespace test {

// The app's state line reads "state=<name>".
bool inState(const char* name);
// The main menu stands with its buttons drawn and the start-up's sign-in has ended (its busy
// box has closed).
bool menuStands();

// Runs frames with real-time pauses until `done` holds (true) or limitSeconds of real time
// have passed (false): the loopback game server answers on its own thread, in real time.
bool pumpUntil(Harness& h, const std::function<bool()>& done, double limitSeconds = 30.0);

// How many log lines are exactly `text`.
std::size_t countLines(Harness& h, const std::string& text);
// The online component's log lines ("QZW ..."), one a line, for a failure's message.
std::string onlineTrace(Harness& h);
// The last `n` log lines, each on a new indented line, to show where a stalled run stood.
std::string lastLines(Harness& h, std::size_t n);
// Fails the test for every error line of the log.
void expectNoErrorLine(Harness& h);

// Taps the centre of a place the last pass drew (in device pixels), then runs 3 frames.
void tapCentre(Harness& h, const engine::DrawnPlace& place);
// Whether the last pass drew the picture `image` ("image@2x", as findImage matches it).
bool drew(Harness& h, const std::string& image);
// Taps the first picture `image` ("image@2x") of the last pass as tapCentre does; false,
// with a failure that lists the pictures drawn, when there is none.
bool tapImage(Harness& h, const std::string& image);

}  // namespace test
