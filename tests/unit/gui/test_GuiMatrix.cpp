#include <gtest/gtest.h>

#include "engine/gui/Gui.h"
#include "engine/gui/GuiMatrix.h"

using engine::Gui;
using engine::GuiMatrix;
using engine::GuiVec2;

namespace {

void expectNear(GuiVec2 got, GuiVec2 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

}  // namespace

TEST(GuiMatrix, ScaleOffsetPlacesADesignPointAtScaledSum) {
    // A 1920x1080 screen: s = 1080/640, offx = (1920/s - 960)/2.
    const float s = 1080.f / 640.f;
    const float offx = (1920.f / s - 960.f) / 2.f;
    const GuiMatrix m = GuiMatrix::scaleOffset(s, offx, 0);
    expectNear(m.apply({480, 320}), {960, 540});  // the design centre is the screen centre
    expectNear(m.apply({0, 0}), {s * offx, 0});
    const GuiMatrix f = GuiMatrix::scaleOffset(2, 10, 800);  // a view flown 800 units down
    expectNear(f.apply({5, 5}), {30, 1610});
}

TEST(GuiMatrix, ProductsApplyRightToLeftAndInverseUndoes) {
    const GuiMatrix a = GuiMatrix::translation(10, 20);
    const GuiMatrix b = GuiMatrix::scaling(2, 3);
    expectNear((a * b).apply({1, 1}), {12, 23});
    expectNear((b * a).apply({1, 1}), {22, 63});
    const GuiMatrix m = GuiMatrix::rotation(30) * GuiMatrix::scaleOffset(1.5f, 7, -3);
    const auto inv = m.inverse();
    ASSERT_TRUE(inv.has_value());
    expectNear(inv->apply(m.apply({123, -45})), {123, -45});
}

TEST(GuiMatrix, SingularMatrixHasNoInverse) {
    EXPECT_FALSE(GuiMatrix::scaling(0, 0).inverse().has_value());
    EXPECT_FALSE(
        (GuiMatrix::scaleOffset(2, 5, 5) * GuiMatrix::scaling(1, 0)).inverse().has_value());
}

TEST(GuiMatrix, PositiveRotationTurnsClockwiseOnScreen) {
    // y grows downward: right turns to down, down turns to left.
    expectNear(GuiMatrix::rotation(90).apply({1, 0}), {0, 1}, 0);
    expectNear(GuiMatrix::rotation(90).apply({0, 1}), {-1, 0}, 0);
    expectNear(GuiMatrix::rotation(180).apply({3, 4}), {-3, -4}, 0);
    const float h = std::sqrt(0.5f);
    expectNear(GuiMatrix::rotation(45).apply({1, 0}), {h, h}, 1e-6f);
}

TEST(GuiPass, ScaleAroundADesignPivotKeepsThePivotInPlace) {
    Gui gui;
    gui.beginPass(1920, 1080, {});
    gui.beginView(1, 0);
    const float s = 1080.f / 640.f;
    gui.setScaleOffset(s, (1920.f / s - 960.f) / 2.f, 0);
    const GuiVec2 centre = gui.toDevice({480, 320});
    gui.scaleAroundPivot({0.5f, 0.5f}, {480, 320});  // a zoom about the design centre
    expectNear(gui.toDevice({480, 320}), centre);
    // A point 100 units right of the pivot now lies 50 units (times s) right of it.
    expectNear(gui.toDevice({580, 320}), {centre.x + 50 * s, centre.y});
    gui.endView();
    gui.endPass();
}

TEST(GuiPass, RotateAroundADevicePivot) {
    Gui gui;
    gui.beginPass(960, 640, {});
    gui.beginView(1, 0);
    gui.setScaleOffset(2, 10, 0);  // design (u, v) -> (2(u + 10), 2v)
    // Turn about the design point (50, 25) given in device pixels, as callers convert it.
    const GuiVec2 pivot = gui.toDevice({50, 25});
    gui.rotateAroundPivot(90, pivot);
    expectNear(gui.toDevice({50, 25}), pivot);
    // The design point 10 right of the pivot is 20 device pixels below it after the turn.
    expectNear(gui.toDevice({60, 25}), {pivot.x, pivot.y + 20});
    gui.endView();
    gui.endPass();
}

TEST(GuiPass, RotationPivotInsideAGroupIsMeasuredWithoutTheGroup) {
    Gui gui;
    gui.beginPass(960, 640, {});
    gui.beginView(1, 0);
    gui.setScaleOffset(2, 0, 0);
    gui.beginGroup({100, 50, 400, 400});
    // The caller converts a local point as if no group were open: (10, 10) -> (20, 20).
    gui.rotateAroundPivot(90, {20, 20});
    const GuiVec2 pivotNow = gui.toDevice({10, 10});
    expectNear(pivotNow, {2 * 110, 2 * 60});  // the point itself stays
    expectNear(gui.toDevice({20, 10}), {pivotNow.x, pivotNow.y + 20});
    gui.endGroup();
    gui.endView();
    gui.endPass();
}
