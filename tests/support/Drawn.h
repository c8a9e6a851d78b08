#pragma once
// What the last GUI pass drew, for black-box tests: images (by texture name), labels (by
// text) and controls (by id, label or texture name), each with its rectangle in the
// caller's GUI coordinates and in device pixels.
//
//   h.frames(1);
//   EXPECT_NE(test::findLabel(test::drawn(h.rt()), "1/28"), nullptr);
//
// A test that uses these links engine_gui (the game's tests do).

#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/gui/GuiRecord.h"

namespace test {

// The record of the runtime's GUI; empty when no GUI is attached.
const engine::GuiRecord& drawn(engine::Runtime& rt);

// The first label whose text is exactly `text`, or null.
const engine::DrawnLabel* findLabel(const engine::GuiRecord& r, std::string_view text);
// The first label whose text holds `part`, or null.
const engine::DrawnLabel* findLabelContaining(const engine::GuiRecord& r, std::string_view part);
// The first image whose texture is `name`: the whole name, its last path component, or that
// component without its extension ("images/menu/btn@2x.png" answers to all three).
const engine::DrawnImage* findImage(const engine::GuiRecord& r, std::string_view name);
// The first control whose explicit id or label is `what`, or whose texture answers to it
// as in findImage.
const engine::DrawnButton* findButton(const engine::GuiRecord& r, std::string_view what);
// The first visible control whose texture answers to `imageName` as in findImage, or null
// (what Harness::tapButton taps).
const engine::DrawnButton* findButtonByImage(const engine::GuiRecord& r,
                                             std::string_view imageName);

}  // namespace test
