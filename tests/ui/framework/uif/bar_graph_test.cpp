/*
 * Exercises a bar graph bound to a value model: the rectangle it draws, its colours, pointer
 * dragging and the knob that follows it. A test changes the model or sends the graph a pointer
 * message, then reads either the shapes recorded by the fake screen or the value written back to
 * the model. The model and the window come from the shared fixture, which sets the maximum to 10,
 * so the expected positions are simple fractions of the graph's size.
 */
#include "ui/framework/uif/bar_graph.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/peg/peg_window.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget_fixture.h"

namespace bar_graph_test {
namespace {

using uiftest::rgb;
using uiftest::SDrawn;
using UIF::CUIFBarGraph;
using UIF::CUIFDefaultValueModel;
using UIF::CUIFVisualAspect;

using uiftest::make;

using uiftest::pointer;

// A shown window at the origin holding bar graphs over a model from 0 to 10.
class CBarGraphTest : public uiftest::CWidgetTest {
 protected:
  void SetUp() override {
    CWidgetTest::SetUp();
    window = new peg::PegWindow(peg::PegRect(0, 0, 479, 272), peg::eFrameNone);
    pm->add(window, false);
    model = make(new CUIFDefaultValueModel());
    model->setMax(10.0f);
  }
  // A bar graph with a framed normal aspect and a filled selected aspect.
  CUIFBarGraph* addGraph(int x, int y, int w, int h, std::int32_t normalMode = 0) {
    auto* g = new CUIFBarGraph(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                               static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), model.get(), 0, 0);
    // The two aspects are told apart by their state number, 0 for normal and 2 for selected. Both
    // are needed: the bar's outline comes from the normal one, its fill from the selected one.
    MMU::CRcPtr<CUIFVisualAspect> normal(new CUIFVisualAspect(0));
    normal->frameColor() = rgb(0, 0, 0);
    normal->drawMode() = normalMode;
    MMU::CRcPtr<CUIFVisualAspect> selected(new CUIFVisualAspect(2));
    selected->fillColor() = rgb(0, 0, 255);
    selected->frameColor() = rgb(255, 0, 0);  // the fill while selected
    g->addVisualAspect(normal.get());
    g->addVisualAspect(selected.get());
    window->add(g, false);
    return g;
  }
  // The last rectangle or ellipse drawn: the bar, drawn over the background.
  SDrawn lastBar(CUIFBarGraph* g) {
    drawAlone(*g);
    for (auto it = screen->drawn.rbegin(); it != screen->drawn.rend(); ++it) {
      if (it->kind == SDrawn::eRectangle || it->kind == SDrawn::eEllipse) return *it;
    }
    // A value-returning function cannot use the ASSERT macros, so the failure is recorded here and
    // a placeholder with width -1 is returned, which matches none of the expected widths.
    ADD_FAILURE() << "no bar drawn";
    return SDrawn(SDrawn::eRectangle, peg::PegRect(), peg::PegColor(), -1);
  }
  peg::PegWindow* window = nullptr;
  MMU::CRcPtr<CUIFDefaultValueModel> model;
};

// --- the bar ------------------------------------------------------------------------

using UIFBarGraphDrawing = CBarGraphTest;

// The longer side decides the direction of the bar, and a square graph grows along both sides at
// once. With setFromDefault the bar spans from the default to the value instead of starting at the
// low end.
TEST_F(UIFBarGraphDrawing, TheBarMatchesTheReferenceRectangles) {
  struct SCase {
    int x, y, w, h;
    float value;
    bool fromDefault;
    float def;
    peg::PegRect expected;
  };
  // For 100 pixels and a range of 10, the value 5 covers 50 pixels, 0 to 49. Vertically the value
  // 2.5 covers the lowest 25, so the top is 100 - 25 = 75. From default 3 to value 8 the edges are
  // 30 - 1 = 29 and 80 - 1 = 79; vertically 6 and 2 give 100 - 60 = 40 and 100 - 20 = 80. The
  // square covers 20 of its 40 pixels each way, ending at 49.
  const std::vector<SCase> cases = {
      {0, 0, 100, 20, 5.0f, false, 0.0f, peg::PegRect(0, 0, 49, 19)},      // horizontal, to left + 49
      {0, 0, 20, 100, 2.5f, false, 0.0f, peg::PegRect(0, 75, 19, 99)},     // vertical: top 75
      {0, 0, 100, 20, 8.0f, true, 3.0f, peg::PegRect(29, 0, 79, 19)},      // from the default
      {0, 0, 20, 100, 2.0f, true, 6.0f, peg::PegRect(0, 40, 19, 80)},
      {10, 10, 40, 40, 5.0f, false, 0.0f, peg::PegRect(30, 30, 49, 49)},   // square from bottom-right
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.value);
    model->setDefault(c.def);
    model->setValue(c.value);
    CUIFBarGraph* g = addGraph(c.x, c.y, c.w, c.h);
    g->setFromDefault(c.fromDefault);
    const SDrawn bar = lastBar(g);
    EXPECT_EQ(bar.kind, SDrawn::eRectangle);
    EXPECT_EQ(bar.rect, c.expected);
    EXPECT_EQ(bar.width, 1);  // the normal aspect's frame is set
    (void)window->remove(g, false);
    // The window has let go of the graph without deleting it, so the test must do so. Left in
    // place, it would still be a child of the window in the next case.
    delete g;
  }
}

TEST_F(UIFBarGraphDrawing, TheBarIsFilledWithTheSelectedAspectsFrameColourWhileSelected) {
  CUIFBarGraph* g = addGraph(0, 0, 100, 20);
  model->setDefault(5.0f);
  model->setValue(5.0f);  // a default value model is selected while off its default
  // Value and default are equal here, so the graph is not selected and the bar takes the selected
  // aspect's fill colour, not its frame colour.
  EXPECT_EQ(lastBar(g).color.background, rgb(0, 0, 255).getValue());
  model->setValue(6.0f);
  EXPECT_EQ(lastBar(g).color.background, rgb(255, 0, 0).getValue());
  EXPECT_EQ(lastBar(g).color.foreground, rgb(0, 0, 0).getValue());  // the normal aspect's frame
}

TEST_F(UIFBarGraphDrawing, DrawModeEightDrawsAnEllipseInTheCentredRectangleWithFrameTwo) {
  model->setValue(5.0f);
  CUIFBarGraph* g = addGraph(0, 0, 100, 20, 8);
  const SDrawn bar = lastBar(g);
  EXPECT_EQ(bar.kind, SDrawn::eEllipse);
  // Half the range gives a length of 50, and (100 - 50) / 2 = 25 puts it at 25 to 74 instead of at
  // the left end.
  EXPECT_EQ(bar.rect, peg::PegRect(25, 0, 74, 19));
  EXPECT_EQ(bar.width, 2);
}

TEST_F(UIFBarGraphDrawing, TheRangeIsTheModelsWhenBothEndsAreEqualAndAnInvertedOneIsDrawnOrdered) {
  // The graph has no range of its own yet, so 15 between the model's 10 and 20 has to fill half
  // the width.
  model->setMin(10.0f);
  model->setMax(20.0f);
  model->setValue(15.0f);
  CUIFBarGraph* g = addGraph(0, 0, 100, 20);
  float lo = 0, hi = 0;
  g->getRange(lo, hi);
  EXPECT_FLOAT_EQ(lo, 10.0f);
  EXPECT_FLOAT_EQ(hi, 20.0f);
  EXPECT_EQ(lastBar(g).rect, peg::PegRect(0, 0, 49, 19));
  // Lowering the model's minimum makes the two ranges differ: 15 in 0 to 20 would fill three
  // quarters, while 15 in the graph's own 10 to 20 still fills half.
  model->setMin(0.0f);
  g->setRange(20.0f, 10.0f);
  g->getRange(lo, hi);
  EXPECT_FLOAT_EQ(lo, 20.0f);  // as set
  EXPECT_EQ(lastBar(g).rect, peg::PegRect(0, 0, 49, 19));
  g->setDraggable(true);
  (void)g->message(pointer(peg::eMsgLButtonDown, g, 0, 10));
  EXPECT_FLOAT_EQ(model->getValue(), 20.0f);  // the left end is the low value as set
}

// The image is placed around the end of the bar at x 50, not inside the whole graph. Being 10
// wide, it starts at 40 in mode 0, at 50 in mode 2 and at 45 when centred; vertically (20 - 8) / 2
// = 6.
TEST_F(UIFBarGraphDrawing, SliderImagesArePlacedByTheirAlignment) {
  model->setValue(5.0f);
  CUIFBarGraph* g = addGraph(0, 0, 100, 20);
  auto image = make(new uiftest::CFakeBitmapProvider(10, 8));
  UIF::CUIFVisualAspect* selected = g->findVisualAspect(2);
  g->setDrawAsSlider(true);
  const std::vector<std::pair<std::int32_t, int>> cases = {{0, 40}, {2, 50}, {1, 45}};
  for (const auto& [mode, x] : cases) {
    selected->foregroundBitmap()->setBitmap(image.get(), UIF::CUIFAlignment(mode, 0, 1, 0, false));
    drawAlone(*g);
    std::vector<peg::PegPoint> at;
    for (const SDrawn& d : screen->drawn) {
      if (d.kind == SDrawn::eBitmap) at.push_back(d.at);
    }
    ASSERT_FALSE(at.empty()) << "mode " << mode;
    EXPECT_EQ(at.back().x, x) << "mode " << mode;
    EXPECT_EQ(at.back().y, 6) << "mode " << mode;
  }
}

// A value model that reports itself pressed while the test says so.
class CPressedValueModel : public CUIFDefaultValueModel {
 public:
  bool isPressed() override { return pressed; }
  bool pressed = false;
};

// Pressing is read from the model at drawing time and does not show in getState, so code that
// needs to know about a press cannot rely on the graph's state.
TEST_F(UIFBarGraphDrawing, TheStateIsAlwaysZeroButThePressedModelGivesThePressedBackground) {
  auto pressedModel = make(new CPressedValueModel());
  pressedModel->setMax(10.0f);
  CUIFBarGraph* g = addGraph(0, 0, 100, 20);
  g->setModel(pressedModel.get());
  MMU::CRcPtr<CUIFVisualAspect> pressedLook(new CUIFVisualAspect(4));
  pressedLook->fillColor() = rgb(9, 9, 9);
  g->addVisualAspect(pressedLook.get());
  for (const bool pressed : {false, true}) {
    pressedModel->pressed = pressed;
    EXPECT_EQ(g->getState(), 0);
    drawAlone(*g);
    ASSERT_FALSE(screen->drawn.empty());
    // The background is the first shape drawn and covers the whole client area; the bar follows
    // it.
    const SDrawn& background = screen->drawn.front();
    EXPECT_EQ(background.rect, g->client());
    EXPECT_EQ(background.color.background, pressed ? rgb(9, 9, 9).getValue() : 0u) << "pressed " << pressed;
    EXPECT_EQ(background.width, pressed ? 0 : 1) << "pressed " << pressed;  // the pressed look has no frame
  }
}

// --- dragging ------------------------------------------------------------------------

using UIFBarGraphDragging = CBarGraphTest;

TEST_F(UIFBarGraphDragging, APressSetsTheValueAtOnceAndHoldsThePointerUntilTheRelease) {
  CUIFBarGraph* g = addGraph(0, 0, 200, 20);
  g->setDraggable(true);
  auto press = make(new uiftest::CCountingPosAction);
  g->addPosAction(press.get());
  (void)g->message(pointer(peg::eMsgLButtonDown, g, 100, 10));
  // The pointer's place is mapped straight to the range: 100 of 200 pixels is half of 10, and 150
  // gives 7.5. The move at 150 works because the press took the capture.
  EXPECT_FLOAT_EQ(model->getValue(), 5.0f);
  EXPECT_NE(g->status() & peg::eStatusHasCapture, 0);
  (void)g->message(pointer(peg::eMsgPointerMove, g, 150, 10, 1));
  EXPECT_FLOAT_EQ(model->getValue(), 7.5f);
  (void)g->message(pointer(peg::eMsgLButtonUp, g, 150, 10));
  EXPECT_EQ(g->status() & peg::eStatusHasCapture, 0);
  (void)g->message(pointer(peg::eMsgPointerMove, g, 20, 10, 0));  // no button held
  EXPECT_FLOAT_EQ(model->getValue(), 7.5f);
}

// Unlike a press, which takes hold in the middle as well, a move with the button already down
// starts a drag only close to the left or right end of the graph.
TEST_F(UIFBarGraphDragging, AHeldMoveCapturesOnlyNearAnEnd) {
  CUIFBarGraph* g = addGraph(0, 0, 200, 20);
  g->setDraggable(true);
  struct SCase {
    int x;
    bool captures;
  };
  for (const SCase c : {SCase{30, true}, SCase{100, false}, SCase{170, true}}) {
    // Starting from 1 makes a change visible at each of the places, which stand for 1.5, 5 and
    // 8.5. The release at the end of the loop gives up the capture, so the next case starts
    // without one.
    model->setValue(1.0f);
    (void)g->message(pointer(peg::eMsgPointerMove, g, c.x, 10, 1));
    EXPECT_EQ((g->status() & peg::eStatusHasCapture) != 0, c.captures) << "x " << c.x;
    EXPECT_FLOAT_EQ(model->getValue(), c.captures ? c.x / 20.0f : 1.0f) << "x " << c.x;
    (void)g->message(pointer(peg::eMsgLButtonUp, g, c.x, 10));
  }
  model->setValue(1.0f);
  g->setDraggable(false);  // a graph that is not draggable ignores presses
  (void)g->message(pointer(peg::eMsgLButtonDown, g, 100, 10));
  EXPECT_FLOAT_EQ(model->getValue(), 1.0f);
  EXPECT_EQ(g->status() & peg::eStatusHasCapture, 0);
}

// --- the knob ------------------------------------------------------------------------

using UIFBarGraphKnob = CBarGraphTest;

TEST_F(UIFBarGraphKnob, TheSiblingWithTheKnobIdFollowsTheValueInsideTheirParent) {
  auto* panel = new UIF::CUIFPanel(0, 0, 220, 40, 0, 0);
  window->add(panel, false);
  auto* g = new CUIFBarGraph(10, 10, 200, 20, model.get(), 0, 0);
  panel->add(g, false);
  // The fifth argument is the id, 7, that setKnobId names below. The graph looks for it among the
  // children of its own parent.
  auto* knob = new UIF::CUIFPanel(0, 5, 40, 20, 7, 0);
  panel->add(knob, false);
  // What the knob holds moves with it.
  auto* held = new UIF::CUIFPanel(3, 4, 10, 10, 0, 0);
  knob->add(held, false);
  g->setKnobId(7);
  // Centred on the value's place; at both ends held inside the panel.
  const std::vector<std::pair<float, int>> cases = {{5.0f, 90}, {2.5f, 40}, {10.0f, 180}, {0.0f, 0}};
  // The graph starts at 10, so value 5 lies at 10 + 100 = 110, and a knob 40 wide starts at 110 -
  // 20 = 90. Value 10 would give 190 but is held at 220 - 40 = 180, and value 0 would give -10 but
  // is held at 0. The knob moves on setValue alone, without any drawing.
  for (const auto& [value, left] : cases) {
    model->setValue(value);
    EXPECT_EQ(knob->real().left, left) << "value " << value;
    EXPECT_EQ(knob->real().top, 5) << "value " << value;
    EXPECT_EQ(knob->real().width(), 40) << "value " << value;
    EXPECT_EQ(held->real().left, left + 3) << "value " << value;
    EXPECT_EQ(held->real().top, 9) << "value " << value;
  }
}

}  // namespace
}  // namespace bar_graph_test
