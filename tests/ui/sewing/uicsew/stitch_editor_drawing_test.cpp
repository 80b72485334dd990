// The stitch editor's drawing on the recording screen: the grid and points
// only at a fine enough scale, the highlighted range, triple stitches, the
// repetitions and the scroll request that waits for the editor's own widget.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "stitch_editor_fixture.h"

namespace stitch_editor_drawing_test {
namespace {

using stitcheditortest::CUIStitchEditor;
using stitcheditortest::StitchEditorTest;
using stitcheditortest::TPoint;

using uiftest::SDrawn;

// Draws a chain of stitches through a named stitch view and checks the recorded calls by kind,
// colour, pixel ends and width. A test first sets up the view and chain in a UI job, then calls
// draw(), which runs a UI job of its own and returns a copy of what the screen recorded. The
// filters then pick lines by colour, so the stitch, highlight and grid colours have to differ. The
// pixel values follow from the fixture's transform: the point (0, 1000) lies at (100, 60).
constexpr std::uint32_t kStitch = 0x323232;
constexpr std::uint32_t kHighlight = 0x0000FF;
// Equals the (200, 200, 200) that the grid test gives the view; change both together or the filter
// finds no grid lines.
constexpr std::uint32_t kGrid = 0xC8C8C8;

// A line as drawn: its ends, colour and width.
struct SLine {
  int x1, y1, x2, y2;
  std::uint32_t color;
  int width;
  bool operator==(const SLine&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. Hex stays
// set on a stream, so it is switched back before the width.
void PrintTo(const SLine& l, std::ostream* os) {
  *os << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") #" << std::hex << l.color << std::dec
      << " w" << l.width;
}

class StitchEditorDrawing : public StitchEditorTest {
 protected:
  void SetUp() override {
    StitchEditorTest::SetUp();
    view_->setStitchColor(UIF::CUIFColor(50, 50, 50));
    view_->setHighlightColor(UIF::CUIFColor(0, 0, 255));
  }
  // What drawing the editor into a widget of the style name drew.
  std::vector<SDrawn> draw(const char* styleName) {
    std::vector<SDrawn> out;
    uicsewtest::CPreviewWidget widget(0, 0, 300, 200, 0, styleName);
    ui_->run([&] {
      kit_->screen().invalidate(widget.clip());
      // The screen keeps calls from earlier drawings, so they are dropped first and the result
      // holds this drawing alone.
      kit_->screen().drawn.clear();
      widget.beginDraw();
      editor_->getDrawer()->drawMissing(&widget);
      widget.endDraw();
      // Copied inside the job, because the next draw() clears the screen's own list.
      out = kit_->screen().drawn;
    });
    return out;
  }
  static std::vector<SLine> lines(const std::vector<SDrawn>& drawn, std::uint32_t color) {
    std::vector<SLine> out;
    for (const SDrawn& d : drawn) {
      // Only the low 24 bits are compared; whatever the top byte of the colour holds does not
      // matter.
      if (d.kind != SDrawn::eLine || (d.color.foreground & 0xFFFFFF) != color) continue;
      out.push_back({d.rect.left, d.rect.top, d.rect.right, d.rect.bottom, color, d.width});
    }
    return out;
  }
  static std::size_t count(const std::vector<SDrawn>& drawn, SDrawn::EKind kind) {
    return static_cast<std::size_t>(
        std::count_if(drawn.begin(), drawn.end(), [kind](const SDrawn& d) { return d.kind == kind; }));
  }
};

TEST_F(StitchEditorDrawing, GridAndPointsNeedMoreThanFivePixelsPerMillimetre) {
  struct SCase {
    std::int32_t den;  // µm per pixel
    bool fine;
  };
  // At 200 µm per pixel a millimetre is exactly 5 pixels, which is not yet enough; at 100 µm it is
  // 10.
  constexpr std::array<SCase, 2> kCases{{{200, false}, {100, true}}};
  for (const SCase& c : kCases) {
    ui_->run([&] {
      view_->getTransform().setScale(1, c.den);
      view_->setGridColor(UIF::CUIFColor(200, 200, 200));
      view_->setShowPoints(true);
      // Both cases use the same editor, so the first chain has to go or the second case would draw
      // extra stitches.
      editor_->executeAction(CUIStitchEditor::eActionClear);
      chain({{0, 0}, {0, 1000}});
    });
    const std::vector<SDrawn> drawn = draw("EditorView");
    EXPECT_EQ(lines(drawn, kGrid).empty(), !c.fine) << c.den;
    EXPECT_EQ(count(drawn, SDrawn::eEllipse) > 0, c.fine) << c.den;
    EXPECT_EQ(lines(drawn, kStitch).size(), 1u) << "the stitch is drawn at every scale";
  }
}

TEST_F(StitchEditorDrawing, TheRangeIsHighlightedThinAndTripleStitchesAreWide) {
  ui_->run([&] {
    view_->setHighlightMode(1);
    view_->setLineWidth(3);
    chain({{0, 0}, {0, 1000}, {0, 2000}, {0, 3000}, {0, 4000}});
    // The range is anchored at point 2 and extended by making point 4 current, so it holds the two
    // stitches between y 1000 and y 3000, pixels 60 to 80.
    editor_->setValue(2);
    editor_->executeAction(CUIStitchEditor::eActionAnchorRange);
    editor_->setValue(4);
    // The flag on a point widens the stitch that ends there: the one from pixel 70 to 80 is drawn
    // 2 wide, its highlighted neighbour 1. The line width of 3 applies to the stitches outside the
    // range.
    editor_->getCurrent()->setFlag(TPoint::ePointTriple, true);
  });
  // Pixel (149, 99) is the widget's centre and the mapping stays.
  const std::vector<SDrawn> drawn = draw("EditorView");
  std::vector<SLine> stitches = lines(drawn, kStitch);
  const std::vector<SLine> highlighted = lines(drawn, kHighlight);
  EXPECT_EQ(stitches, (std::vector<SLine>{{100, 50, 100, 60, kStitch, 3}, {100, 80, 100, 90, kStitch, 3}}));
  EXPECT_EQ(highlighted, (std::vector<SLine>{{100, 60, 100, 70, kHighlight, 1}, {100, 70, 100, 80, kHighlight, 2}}));
}

TEST_F(StitchEditorDrawing, RepetitionsFollowOneAnotherJoinedToTheStartAcross) {
  ui_->run([&] {
    view_->setRepetitions(3);
    chain({{0, 0}, {1000, 2000}});
  });
  // Not the editor's own widget: the chain's top touches the widget's top.
  const std::vector<SDrawn> drawn = draw("EditorView2");
  EXPECT_TRUE(lines(drawn, kStitch).empty()) << "no view of that name";
  ui_->run([&] {
    UICSew::CUICSewStitchView* other = UICSew::CUICSewStitchView::getOrCreate("EditorView2");
    other->setRepetitions(3);
    other->setStitchColor(UIF::CUIFColor(50, 50, 50));
    other->getTransform().setScale(1, 100);
    other->getTransform().setDstCx(100);
  });
  // One repetition is 10 pixels across and 20 down. The next starts where the last ended in y but
  // back at x 100, so a level stitch joins them, and the third repetition gets one too: three
  // times two lines.
  EXPECT_EQ(lines(draw("EditorView2"), kStitch), (std::vector<SLine>{
                                                     {100, 0, 110, 20, kStitch, 1},
                                                     {110, 20, 100, 20, kStitch, 1},
                                                     {100, 20, 110, 40, kStitch, 1},
                                                     {110, 40, 100, 40, kStitch, 1},
                                                     {100, 40, 110, 60, kStitch, 1},
                                                     {110, 60, 100, 60, kStitch, 1},
                                                 }));
}

TEST_F(StitchEditorDrawing, AScrollRequestWaitsForTheEditorsOwnWidget) {
  ui_->run([&] {
    UICSew::CUICSewStitchView* other = UICSew::CUICSewStitchView::getOrCreate("EditorPreview");
    other->getTransform().setScale(1, 100);
    // The point lies far below the widget.
    chain({{0, 0}, {0, 30000}});
    // The current point is the last one added, at pixel row 350 of "EditorView", while the widget
    // is 200 high.
    editor_->requestScroll();
  });
  draw("EditorPreview");
  ui_->run([&] { EXPECT_TRUE(editor_->isScrollRequested()) << "another widget leaves it pending"; });
  draw("EditorView");
  ui_->run([&] {
    EXPECT_FALSE(editor_->isScrollRequested());
    // (0, 30000) now lies on the inner area's bottom edge (199 - 30).
    EXPECT_EQ(view_->getTransform().map(0, 30000).y, 169);
  });
}

}  // namespace
}  // namespace stitch_editor_drawing_test
