/*
 * Checks what a widget draws by reading back the records of rectangles, ellipses, lines, bitmaps
 * and texts that the test screen collects. The fixture shows one widget with a model and one
 * visual aspect; a test changes these two, calls drawAlone and compares the new records with
 * positions worked out by hand. It starts with backgrounds and frames, goes on to children and
 * bitmaps, and ends with the placing, wrapping and font choice of texts. Where both the model and
 * the aspect offer a text, the model's goes first.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/widget.h"
#include "ui/framework/uif/widget_fixture.h"

namespace widget_drawing_test {
namespace {

using peg::PegColor;
using peg::PegRect;
using uiftest::CFixedNumber;
using uiftest::CFixedWidthFont;
using uiftest::CTestModel;
using uiftest::CTestWidget;
using uiftest::rgb;
using uiftest::SDrawn;
using UIF::CUIFAlignment;
using UIF::CUIFColor;
using UIF::CUIFVisualAspect;

// Red in the high byte and blue in the low one, as the colours made by rgb appear in the drawn
// records.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// A shown widget at (10, 20), 100 x 40 (real (10, 20, 109, 59)), whose normal
// aspect the test fills in.
class UIFWidgetDrawing : public uiftest::CWidgetTest {
 protected:
  // The fixture keeps its own references to the model and the aspect, so a test can change them
  // while the widget is shown and see the effect at the next drawAlone.
  void SetUp() override {
    CWidgetTest::SetUp();
    model = MMU::CRcPtr<CTestModel>(new CTestModel);
    widget = new CTestWidget(10, 20, 100, 40, model.get());
    aspect = MMU::CRcPtr<CUIFVisualAspect>(new CUIFVisualAspect(0));
    widget->addVisualAspect(aspect.get());
    pm->add(widget, false);
  }
  // Lets go of both objects before the base class tears down. Left to the members' destructors,
  // this would happen only afterwards.
  void TearDown() override {
    model = nullptr;
    aspect = nullptr;
    CWidgetTest::TearDown();
  }
  // Copies the records of one kind and keeps their drawing order. The records are those of the
  // latest drawAlone, so a loop can count them afresh in each round.
  std::vector<SDrawn> drawnOfKind(SDrawn::EKind kind) const {
    std::vector<SDrawn> out;
    for (const SDrawn& d : screen->drawn) {
      if (d.kind == kind) out.push_back(d);
    }
    return out;
  }
  std::vector<SDrawn> texts() const { return drawnOfKind(SDrawn::eText); }

  MMU::CRcPtr<CTestModel> model;
  CTestWidget* widget = nullptr;
  MMU::CRcPtr<CUIFVisualAspect> aspect;
};

// The flags are compared as well, since two passes over the same rectangle can have the same
// colours and differ just in them.
bool sameColor(const PegColor& a, const PegColor& b) {
  return a.foreground == b.foreground && a.background == b.background && a.flags == b.flags;
}

// The eight lines of the cut-corner frame of (10, 20, 109, 59).
const std::array<PegRect, 8> kCutCorners{{{106, 20, 12, 20},
                                          {12, 20, 10, 22},
                                          {10, 22, 10, 56},
                                          {107, 20, 109, 22},
                                          {109, 22, 109, 57},
                                          {109, 57, 107, 59},
                                          {107, 59, 12, 59},
                                          {12, 59, 10, 57}}};

// In the expected PegColor the frame colour comes first, the fill colour second and the flags
// last. A widget 100 wide at 10 ends at 10 + 100 - 1 = 109, and one 40 high at 20 ends at 59. The
// frame is 1 wide in modes 0 and 8, 2 in mode 3 and missing in mode 1, and a frame without a valid
// colour gets width 0. With blend style 1 the rectangle is drawn twice, so both order and count
// matter.
TEST_F(UIFWidgetDrawing, BackgroundsByDrawMode) {
  struct SCase {
    const char* what;
    std::int32_t mode;
    bool fill;
    bool frame;
    std::int32_t blend;
    // The rectangles drawn: area, colour, frame width.
    std::vector<SDrawn> rectangles;
    std::vector<SDrawn> ellipses;
  };
  const PegRect r(10, 20, 109, 59);
  const std::vector<SCase> cases{
      {"mode 1, fill only", 1, true, false, 0, {{SDrawn::eRectangle, r, PegColor(0, kRed, 0x01), 0}}, {}},
      {"mode 1 with a frame colour has no frame", 1, true, true, 0,
       {{SDrawn::eRectangle, r, PegColor(kBlue, kRed, 0x01), 0}}, {}},
      {"mode 3 two-pixel frame", 3, true, true, 0, {{SDrawn::eRectangle, r, PegColor(kBlue, kRed, 0x01), 2}}, {}},
      {"mode 3 without a valid frame", 3, true, false, 0, {{SDrawn::eRectangle, r, PegColor(0, kRed, 0x01), 0}},
       {}},
      {"mode 0 frame only", 0, false, true, 0, {{SDrawn::eRectangle, r, PegColor(kBlue, 0, 0x00), 1}}, {}},
      {"mode 0, blend style 1: the frame again without fill", 0, true, true, 1,
       {{SDrawn::eRectangle, r, PegColor(kBlue, kRed, 0x21), 1},
        {SDrawn::eRectangle, r, PegColor(kBlue, kRed, 0x00), 1}},
       {}},
      {"mode 0, blend style 2 once", 0, true, true, 2, {{SDrawn::eRectangle, r, PegColor(kBlue, kRed, 0x11), 1}},
       {}},
      {"mode 8 ellipse", 8, true, true, 0, {}, {{SDrawn::eEllipse, r, PegColor(kBlue, kRed, 0x01), 1}}},
      {"mode 6 on a widget is mode 0", 6, true, true, 0, {{SDrawn::eRectangle, r, PegColor(kBlue, kRed, 0x01), 1}},
       {}},
      {"no colour draws nothing", 0, false, false, 0, {}, {}},
  };
  for (const SCase& c : cases) {
    aspect->drawMode() = c.mode;
    // All settings are written in each round, because the cases share one aspect and would
    // otherwise inherit from the case before.
    aspect->fillColor() = c.fill ? rgb(255, 0, 0) : CUIFColor();
    // The blend style is part of the colour, so it has to follow the assignment that replaces the
    // colour.
    if (c.fill) aspect->fillColor().setBlendStyle(c.blend);
    aspect->frameColor() = c.frame ? rgb(0, 0, 255) : CUIFColor(false);
    drawAlone(*widget);
    const std::vector<SDrawn> rects = drawnOfKind(SDrawn::eRectangle);
    const std::vector<SDrawn> ellipses = drawnOfKind(SDrawn::eEllipse);
    // Ends the test when the count is wrong, since the loop below uses one index for both lists.
    ASSERT_EQ(rects.size(), c.rectangles.size()) << c.what;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      EXPECT_EQ(rects[i].rect, c.rectangles[i].rect) << c.what;
      EXPECT_TRUE(sameColor(rects[i].color, c.rectangles[i].color)) << c.what << " " << i;
      EXPECT_EQ(rects[i].width, c.rectangles[i].width) << c.what;
    }
    ASSERT_EQ(ellipses.size(), c.ellipses.size()) << c.what;
    for (std::size_t i = 0; i < ellipses.size(); ++i) {
      EXPECT_EQ(ellipses[i].rect, c.ellipses[i].rect) << c.what;
      EXPECT_TRUE(sameColor(ellipses[i].color, c.ellipses[i].color)) << c.what;
      EXPECT_EQ(ellipses[i].width, c.ellipses[i].width) << c.what;
    }
    EXPECT_TRUE(drawnOfKind(SDrawn::eLine).empty()) << c.what;
  }
}

// Four sides and four short diagonals take the place of the rectangle, with each corner cut by two
// pixels. A PegRect holds the start point and then the end point of a line here, which is why its
// left can be greater than its right. The order of the lines is checked too.
TEST_F(UIFWidgetDrawing, CutCornersWithOnlyAFrameDrawTheEightLines) {
  aspect->drawMode() = 7;
  aspect->frameColor() = rgb(0, 0, 255);
  drawAlone(*widget);
  EXPECT_TRUE(drawnOfKind(SDrawn::eRectangle).empty());
  const std::vector<SDrawn> lines = drawnOfKind(SDrawn::eLine);
  ASSERT_EQ(lines.size(), kCutCorners.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rect, kCutCorners[i]) << i;
    EXPECT_EQ(lines[i].color.foreground, kBlue);
    EXPECT_EQ(lines[i].width, 1);
  }
}

// Without a frame colour the lines take the fill colour. The filled rectangle is one pixel smaller
// on each side, (11, 21, 108, 58) within (10, 20, 109, 59), so its square corners stay inside the
// cut outline.
TEST_F(UIFWidgetDrawing, CutCornersWithOnlyAFillShrinkTheFillAndDrawTheLinesInIt) {
  aspect->drawMode() = 7;
  aspect->fillColor() = rgb(255, 0, 0);
  drawAlone(*widget);
  const std::vector<SDrawn> rects = drawnOfKind(SDrawn::eRectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].rect, PegRect(11, 21, 108, 58));
  EXPECT_TRUE(sameColor(rects[0].color, PegColor(kRed, kRed, 0x01)));
  EXPECT_EQ(rects[0].width, 0);
  const std::vector<SDrawn> lines = drawnOfKind(SDrawn::eLine);
  ASSERT_EQ(lines.size(), kCutCorners.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rect, kCutCorners[i]) << i;
    EXPECT_EQ(lines[i].color.foreground, kRed);
  }
}

TEST_F(UIFWidgetDrawing, TheModelPreparesTheDrawingAndTheChildrenComeAfterTheBackground) {
  aspect->fillColor() = rgb(255, 0, 0);
  auto* child = new CTestWidget(5, 5, 10, 10, model.get());
  MMU::CRcPtr<CUIFVisualAspect> childAspect(new CUIFVisualAspect(0));
  childAspect->fillColor() = rgb(0, 255, 0);
  child->addVisualAspect(childAspect.get());
  widget->add(child, false);
  drawAlone(*widget);
  const std::vector<SDrawn> rects = drawnOfKind(SDrawn::eRectangle);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].rect, PegRect(10, 20, 109, 59));
  // The child's position counts from its parent: 10 + 5 = 15 and 20 + 5 = 25, and ten pixels from
  // there end at 24 and 34.
  EXPECT_EQ(rects[1].rect, PegRect(15, 25, 24, 34));
  // The widget and its child share this model, and each prepares its own drawing once.
  EXPECT_EQ(model->draws, 2);
}

// The bitmap goes to the widget's top left corner, and neither the red fill nor the model takes
// part. A change in the model therefore does not show while a snapshot is set.
TEST_F(UIFWidgetDrawing, ASnapshotBitmapIsDrawnInsteadOfEverythingElse) {
  aspect->fillColor() = rgb(255, 0, 0);
  uiftest::CFakeBitmapProvider snapshot(4, 4);
  widget->setSnapshotBitmap(snapshot.getBitmap());
  drawAlone(*widget);
  ASSERT_EQ(screen->drawn.size(), 1u);
  EXPECT_EQ(screen->drawn[0].kind, SDrawn::eBitmap);
  EXPECT_EQ(screen->drawn[0].at, (peg::PegPoint{10, 20}));
  EXPECT_EQ(model->draws, 0);
}

TEST_F(UIFWidgetDrawing, TheForegroundBitmapComesFromTheModelAndAnimationsAreObserved) {
  auto provider = MMU::CRcPtr<uiftest::CFakeBitmapProvider>(new uiftest::CFakeBitmapProvider(10, 8, true));
  model->bitmap = provider.get();
  drawAlone(*widget);
  const std::vector<SDrawn> bitmaps = drawnOfKind(SDrawn::eBitmap);
  ASSERT_EQ(bitmaps.size(), 1u);
  // 10 + (100 - 10) / 2 = 55 across and 20 + (40 - 8) / 2 = 36 down.
  EXPECT_EQ(bitmaps[0].at, (peg::PegPoint{55, 36}));  // centred in (10, 20, 109, 59)
  ASSERT_NE(aspect->getForegroundBitmap(), nullptr);
  // The aspect has a foreground descriptor after the drawing, but the model's provider is not
  // stored in it, so the model stays the one to ask.
  EXPECT_EQ(aspect->getForegroundBitmap()->getProvider(), nullptr);
  EXPECT_TRUE(UIF::IUIFBitmapCB::isObserved(provider.get()));
  // A frame change of the animation marks the widget dirty.
  UIF::CUIFWidget::flushRedraw();
  // Forgets what earlier changes made the screen show, so the single entry checked below must come
  // from the notification.
  screen->shown.clear();
  EXPECT_TRUE(UIF::IUIFBitmapCB::notifyBitmapChanged(provider.get()));
  UIF::CUIFWidget::flushRedraw();
  ASSERT_EQ(screen->shown.size(), 1u);
  EXPECT_EQ(screen->shown[0], widget->clip());
  // Hidden, the widget observes nothing.
  pm->remove(widget, false);
  EXPECT_FALSE(UIF::IUIFBitmapCB::isObserved(provider.get()));
  // Put back so that the widget does not end the test without a parent.
  pm->add(widget, false);
}

// The label is 2 * 8 = 16 wide and stands at the left edge, at 20 + (40 - 16) / 2 = 32 down.
// Columns 25 to 109 are 85 wide, so the value of 24 starts at 25 + (85 - 24) / 2 = 55, with the
// half pixel dropped.
TEST_F(UIFWidgetDrawing, ALabelOnTheLeftLeavesTheRestToACentredValue) {
  CFixedWidthFont font(8, 16);
  // The holder returned by textOf is gone at the end of this statement, so the text lives on
  // through the descriptor's own reference.
  aspect->labelText()->set(uiftest::textOf("AB").get(), CUIFAlignment(CUIFAlignment::eStart, 0, CUIFAlignment::eCenter, 0, true),
                           rgb(0, 0, 0), &font.font);
  aspect->valueText()->set(uiftest::textOf("xyz").get(), CUIFAlignment(), rgb(0, 0, 255), &font.font);
  drawAlone(*widget);
  const std::vector<SDrawn> t = texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, "AB");
  EXPECT_EQ(t[0].at, (peg::PegPoint{10, 32}));
  EXPECT_EQ(t[1].text, "xyz");
  // Centred in columns 25 to 109, what the label left.
  EXPECT_EQ(t[1].at, (peg::PegPoint{55, 32}));
  EXPECT_EQ(t[1].color.foreground, kBlue);
  EXPECT_EQ(t[1].color.flags, 0);
  EXPECT_EQ(t[1].font, &font.font);
}

TEST_F(UIFWidgetDrawing, TheModelsLabelProviderGoesBeforeTheDescriptorsText) {
  CFixedWidthFont font(8, 16);
  aspect->labelText()->set(uiftest::textOf("descriptor").get(), CUIFAlignment(), rgb(0, 0, 0), &font.font);
  drawAlone(*widget);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0].text, "descriptor");
  // The descriptor keeps its text, so this shows which of the two wins, not what happens when just
  // one is there.
  model->label = uiftest::textOf("model").get();
  drawAlone(*widget);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0].text, "model");
}

// The label does have a text, but CUIFColor(false) is not a valid colour, and that alone keeps it
// from being printed.
TEST_F(UIFWidgetDrawing, ATextWithoutAValidColourOrWithoutTextIsNotDrawn) {
  CFixedWidthFont font(8, 16);
  aspect->labelText()->set(uiftest::textOf("label").get(), CUIFAlignment(), CUIFColor(false), &font.font);
  aspect->valueText()->set(uiftest::textOf("").get(), CUIFAlignment(), rgb(0, 0, 0), &font.font);
  drawAlone(*widget);
  EXPECT_TRUE(texts().empty());
}

// A half goes to the larger magnitude, 2.5 to 3 and -2.5 to -3. A negative value that rounds to
// zero is printed without a sign, so -0.4 gives "0".
TEST_F(UIFWidgetDrawing, NumbersArePrintedRoundedHalvesAwayFromZero) {
  struct SCase {
    float value;
    const char* text;
  };
  constexpr std::array<SCase, 6> cases{
      {{2.5f, "3"}, {-2.5f, "-3"}, {7.0f, "7"}, {2.4f, "2"}, {-0.4f, "0"}, {-7.0f, "-7"}}};
  CFixedWidthFont font(8, 16);
  // The descriptor has a colour and a font but no provider, which leaves the model's number as the
  // thing to print.
  aspect->valueText()->set(nullptr, CUIFAlignment(), rgb(0, 0, 0), &font.font);
  for (const SCase& c : cases) {
    model->number = new CFixedNumber(c.value);
    drawAlone(*widget);
    ASSERT_EQ(texts().size(), 1u) << c.value;
    EXPECT_EQ(texts()[0].text, c.text) << c.value;
  }
  // A text provider of the model goes before its number.
  model->text = uiftest::textOf("text").get();
  drawAlone(*widget);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0].text, "text");
}

TEST_F(UIFWidgetDrawing, ATwoLineBlockIsCentredAsAWholeAndEachLineByItself) {
  // 50 x 50 with characters 10 pixels wide and 16 high: "abc def" (70) wraps.
  CFixedWidthFont font(10, 16);
  auto* small = new CTestWidget(200, 100, 50, 50, model.get());
  MMU::CRcPtr<CUIFVisualAspect> a(new CUIFVisualAspect(0));
  // "abc de" is 60 wide, more than the 50 available, so it breaks at the space. The lines are 30
  // and 20 wide and start (50 - 30) / 2 = 10 and (50 - 20) / 2 = 15 from the left edge, the second
  // one 16 lower than the first.
  a->valueText()->set(uiftest::textOf("abc de").get(), CUIFAlignment(), rgb(0, 0, 0), &font.font);
  small->addVisualAspect(a.get());
  pm->add(small, false);
  drawAlone(*small);
  const std::vector<SDrawn> t = texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, "abc");
  EXPECT_EQ(t[0].at, (peg::PegPoint{210, 109}));  // (50 - 32) / 2 = 9 down
  EXPECT_EQ(t[1].text, "de");
  EXPECT_EQ(t[1].at, (peg::PegPoint{215, 125}));
}

// Both lines would fit next to each other in 100 pixels. With start alignment the offsets count
// from the top left corner: 10 + 3 = 13 and 20 + 2 = 22, then 22 + 16 = 38 for the second line.
TEST_F(UIFWidgetDrawing, ALineFeedBreaksEvenWhenTheTextFits) {
  CFixedWidthFont font(8, 16);
  aspect->valueText()->set(uiftest::textOf("ab\ncd").get(), CUIFAlignment(CUIFAlignment::eStart, 3, CUIFAlignment::eStart, 2, true),
                           rgb(0, 0, 0), &font.font);
  drawAlone(*widget);
  const std::vector<SDrawn> t = texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, "ab");
  EXPECT_EQ(t[0].at, (peg::PegPoint{13, 22}));
  EXPECT_EQ(t[1].text, "cd");
  EXPECT_EQ(t[1].at, (peg::PegPoint{13, 38}));
}

// Seven fonts of 4-pixel characters: 3 and up 30 high, 2 25, 1 12, 0 10.
class CSteppedFonts : public UIF::IUIFFontProvider {
 public:
  // Answers pointers to its own members, so the provider has to outlive each drawing that uses
  // them.
  peg::PegFont* getFont(std::int32_t number) override {
    switch (number) {
      case 0:
        return &f0.font;
      case 1:
        return &f1.font;
      case 2:
        return &f2.font;
      default:
        return &f3.font;
    }
  }
  CFixedWidthFont f0{4, 10};
  CFixedWidthFont f1{4, 12};
  CFixedWidthFont f2{4, 25};
  CFixedWidthFont f3{4, 30};
};

// A block as high as the widget still fits, so 60 keeps font 3 and 59 goes to font 2. At 40 the 50
// of font 2 is too high and font 1 with 24 is taken; at 20 font 0 fits exactly. At 8 not even font
// 0 fits, yet both lines are still drawn in it.
TEST_F(UIFWidgetDrawing, ATooHighBlockStepsDownTheFontsToTheSmallest) {
  // Nothing below passes this object on, so constructing it is what makes UIF::getUIFFont answer
  // its fonts. It therefore has to come before the table and the loop.
  CSteppedFonts fonts;
  struct SCase {
    std::uint16_t height;
    peg::PegFont* font;
  };
  // Two lines: 60, 50, 24 and 20 pixels high in fonts 3, 2, 1 and 0.
  const std::array<SCase, 5> cases{{{60, &fonts.f3.font},
                                    {59, &fonts.f2.font},
                                    {40, &fonts.f1.font},
                                    {20, &fonts.f0.font},
                                    {8, &fonts.f0.font}}};
  for (const SCase& c : cases) {
    auto* w = new CTestWidget(0, 0, 100, c.height, model.get());
    MMU::CRcPtr<CUIFVisualAspect> a(new CUIFVisualAspect(0));
    // Asks for font 3 in each case, so a smaller font in the result comes from the drawing and not
    // from the aspect.
    a->valueText()->set(uiftest::textOf("aa\nbb").get(), CUIFAlignment(), rgb(0, 0, 0), UIF::getUIFFont(3));
    w->addVisualAspect(a.get());
    pm->add(w, false);
    drawAlone(*w);
    const std::vector<SDrawn> t = texts();
    ASSERT_EQ(t.size(), 2u) << c.height;
    // Both lines are checked, because the step down applies to the whole block and not to a single
    // line.
    EXPECT_EQ(t[0].font, c.font) << c.height;
    EXPECT_EQ(t[1].font, c.font) << c.height;
    pm->destroy(w);
    // Runs what is pending after the destroy, before the next widget is made in the same place.
    dispatchAll();
  }
}

}  // namespace
}  // namespace widget_drawing_test
