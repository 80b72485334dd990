// The drawer of the hoop and the designs over the combined design's
// snapshot: its zoom levels and scales, the pan limits, selecting a stitch
// by touch, moving or panning, zooming at a point, the view modes, and the
// picture of the factory's large hoop with the sample square.
#include "ui/embroidery/uiceby/eby_drawer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_message.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_thing.h"
#include "platform/peg/reference_picture.h"
#include "ui/embroidery/uiceby/eby_designs_fixture.h"
#include "ui/framework/uif/panel.h"

namespace eby_drawer_test {
namespace {

using UICEby::CUICEbyDrawer;

// The factory's large rectangular hoop, 2600 x 4000 (0.1 mm).
constexpr std::int32_t kHoop = 10;
// The init, zoom, pan and move calls are given this same name, which is how they all reach the
// view that initView fetches.
constexpr const char* kView = "EditView";

// Puts the drawer on a panel of 480 x 272 that fills the screen. The scales and pixel positions
// expected in the tests follow from that size and from the hoop's 2600 x 4000.
class EbyDrawer : public vyxtest::EbyDesignsTest {
 protected:
  // The screen, message queue and presentation manager are set before the panel is built and
  // added. The hoop type is given to both the designs and the drawer.
  void SetUp() override {
    EbyDesignsTest::SetUp();
    onWindow([this] {
      screen_ = std::make_unique<peg::L32Screen>(peg::PegRect(0, 0, 479, 271));
      peg::PegThing::setScreen(screen_.get());
      peg::PegThing::setMessageQueue(&queue_);
      presentation_ = std::make_unique<peg::PegPresentationManager>(peg::PegRect(0, 0, 479, 271));
      peg::PegThing::setPresentation(presentation_.get());
      designs_->setHoopType(kHoop);
      drawer_ = new CUICEbyDrawer(*designs_);
      drawer_->setHoopType(kHoop);
      widget_ = std::make_unique<UIF::CUIFPanel>(0, 0, 480, 272, drawer_.get(), 0,
                                                 CUICEbyDrawer::eOptionHoop | CUICEbyDrawer::eOptionGrid);
      presentation_->add(widget_.get(), false);
    });
  }
  // Undoes SetUp on the window thread. The panel was given the drawer's bare pointer, so it leaves
  // the presentation and is destroyed before the drawer is released. The static screen pointer is
  // cleared before the screen is destroyed.
  void TearDown() override {
    onWindow([this] {
      presentation_->remove(widget_.get(), false);
      widget_.reset();
      actions_.clear();
      drawer_ = nullptr;
      presentation_.reset();
      peg::PegThing::setPresentation(nullptr);
      peg::PegThing::setMessageQueue(nullptr);
      peg::PegThing::setScreen(nullptr);
      screen_.reset();
    });
    EbyDesignsTest::TearDown();
  }
  // The init action is dropped when the job ends, while the view is looked up by name and returned
  // as a bare pointer, to be used no longer than drawer_ lives.
  CUICEbyDrawer::CView* initView() {
    CUICEbyDrawer::CView* view = nullptr;
    onWindow([&] {
      MMU::CRcPtr<UIF::IUIFActionCB> init(drawer_->createActionInitView(kView));
      init->execute(widget_.get());
      view = drawer_->getView(kView);
    });
    return view;
  }
  // Runs a move action with the pointer down.
  void move(UIF::IUIFActionPosCB* action, std::int32_t dx, std::int32_t dy) {
    onWindow([&] {
      UIF::CUIFActionPos position;
      position.dx = dx;
      position.dy = dy;
      // The action ignores a movement without this flag, as the moving test checks with a released
      // pointer.
      position.pressed = true;
      action->execute(widget_.get(), position);
    });
  }
  // Hands a new action to actions_ and returns the bare pointer for use in the test. TearDown
  // drops the actions on the window thread before it releases the drawer.
  template <class T>
  T* held(T* action) {
    actions_.emplace_back(action);
    return action;
  }
  // Where the hoop lies on the screen.
  peg::PegRect hoopOnScreen(const UICEby::SDrawerMapping& mapping) {
    // The hoop's origin is its lower left corner while the screen's y grows downwards, so the
    // corners are sorted with min and max. At the scale 0.067 the hoop is about 174 pixels wide
    // and 268 high.
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    mapping.toScreen(0, 0, x1, y1);
    mapping.toScreen(2600, 4000, x2, y2);
    return peg::PegRect(static_cast<int>(std::lround(std::min(x1, x2))), static_cast<int>(std::lround(std::min(y1, y2))),
                        static_cast<int>(std::lround(std::max(x1, x2))), static_cast<int>(std::lround(std::max(y1, y2))));
  }

  std::unique_ptr<peg::L32Screen> screen_;
  peg::PegMessageQueue queue_;
  std::unique_ptr<peg::PegPresentationManager> presentation_;
  MMU::CRcPtr<CUICEbyDrawer> drawer_;
  std::unique_ptr<UIF::CUIFPanel> widget_;
  std::vector<MMU::CRcPtr<UIF::IUIFReferenceCounted>> actions_;
};

// ---- zoom

TEST_F(EbyDrawer, EachZoomValueGivesItsFactorAndScale) {
  CUICEbyDrawer::CView* const view = initView();
  // The hoop's 4000 in 268 of the 272 pixels.
  const double smallest = 268.0 / 4000.0;
  // 268 / 4000 is 0.067. The height decides, as 480 pixels over a width of 2600 would allow a
  // larger scale.
  EXPECT_NEAR(view->getSmallestScale(), smallest, 1e-9);
  EXPECT_DOUBLE_EQ(view->getLargestScale(), CUICEbyDrawer::kLargestScale);
  struct SZoom {
    float value;
    double factor;
  };
  constexpr std::array kZooms = {SZoom{0, 0.0}, SZoom{1, 0.05}, SZoom{2, 0.1},
                                 SZoom{3, 0.15}, SZoom{4, 0.2}, SZoom{5, 1.0}};
  auto* const zoom = drawer_->getModelZoomIn(kView);
  for (const SZoom& row : kZooms) {
    SCOPED_TRACE(row.value);
    onWindow([&] { zoom->setValue(row.value); });
    EXPECT_FLOAT_EQ(zoom->getValue(), row.value);
    EXPECT_NEAR(CUICEbyDrawer::CView::zoomFactor(view->getLevel()), row.factor, 1e-12);
    // The factor runs linearly between the two scales: 0 gives 0.067, 1 gives kLargestScale, and
    // 0.05 adds a twentieth of the gap.
    EXPECT_NEAR(view->getScale(), smallest + (CUICEbyDrawer::kLargestScale - smallest) * row.factor, 1e-9);
  }
  // The threshold applies to the level and not to the value: 0.0004 is above 0.0001 and still has
  // to end at exactly 0. A value past the maximum, such as 9, is held at level 1.
  onWindow([&] { zoom->setValue(0.0004F); });
  EXPECT_EQ(view->getLevel(), 0.0) << "0.0001 or less is no zoom";
  onWindow([&] { zoom->setValue(9.0F); });
  EXPECT_EQ(view->getLevel(), 1.0);
  onWindow([&] {
    zoom->setMax(1.0F);
    zoom->setMin(1.0F);
  });
  EXPECT_FLOAT_EQ(zoom->getMax(), 5.0F) << "its limits stay";
  EXPECT_FLOAT_EQ(zoom->getMin(), 0.0F);
}

// The point 300, 80 lies away from the widget's centre, so a zoom about the centre would shift it
// and fail the comparison.
TEST_F(EbyDrawer, ZoomingInAtAPointKeepsThatPointWhereItIs) {
  CUICEbyDrawer::CView* const view = initView();
  auto* const zoomIn = held(drawer_->createActionZoomAtPoint(kView, 0.4));
  double beforeX = 0.0;
  double beforeY = 0.0;
  view->getMapping().toDesign(300, 80, beforeX, beforeY);
  onWindow([&] { zoomIn->executeAt(widget_.get(), 300, 80); });
  EXPECT_DOUBLE_EQ(view->getLevel(), 0.4);
  double afterX = 0.0;
  double afterY = 0.0;
  view->getMapping().toDesign(300, 80, afterX, afterY);
  EXPECT_NEAR(afterX, beforeX, 1e-6);
  EXPECT_NEAR(afterY, beforeY, 1e-6);
  auto* const zoomOut = held(drawer_->createActionZoomAtPoint(kView, -0.4));
  onWindow([&] { zoomOut->executeAt(widget_.get(), 300, 80); });
  EXPECT_EQ(view->getLevel(), 0.0);
  // 239.5, 135.5 is the middle of the pixels 0..479 and 0..271, and 1300, 2000 is half the hoop.
  // At level 0 centring takes precedence over keeping the touched point.
  view->getMapping().toDesign(239.5, 135.5, afterX, afterY);
  EXPECT_NEAR(afterX, 1300, 1e-6) << "zoomed out the whole hoop is centred again";
  EXPECT_NEAR(afterY, 2000, 1e-6);
}

// ---- panning and moving

TEST_F(EbyDrawer, PanningKeepsOneHundredFiftyPixelsOfTheHoopInTheWidget) {
  CUICEbyDrawer::CView* const view = initView();
  auto* const isPanning = drawer_->getModelIsPanning(kView);
  onWindow([&] { isPanning->setValue(1.0F); });
  EXPECT_FLOAT_EQ(isPanning->getValue(), 0.0F) << "not zoomed in";
  // Zooming in is enough for the model to read 1; the value is not set a second time.
  onWindow([&] { drawer_->getModelZoomIn(kView)->setValue(5.0F); });
  EXPECT_FLOAT_EQ(isPanning->getValue(), 1.0F);
  auto* const moveOrPan = held(drawer_->createActionMoveOrPan(kView));
  struct SPan {
    std::int32_t dx;
    std::int32_t dy;
    // Which edge of the hoop (l, r, t, b) ends where.
    char edge;
    int at;
  };
  // 100000 pixels overshoots in every row, so the pan stops at its limit. With the left edge at
  // 479 - 150 = 329, or the right edge at 150, a strip of 150 pixels stays in view.
  constexpr std::array kPans = {SPan{100000, 0, 'l', 479 - 150}, SPan{-100000, 0, 'r', 150},
                                SPan{0, 100000, 't', 271 - 150}, SPan{0, -100000, 'b', 150}};
  for (const SPan& row : kPans) {
    SCOPED_TRACE(std::to_string(row.dx) + "," + std::to_string(row.dy));
    move(moveOrPan, row.dx, row.dy);
    const peg::PegRect hoop = hoopOnScreen(view->getMapping());
    const int edge = row.edge == 'l' ? hoop.left : row.edge == 'r' ? hoop.right : row.edge == 't' ? hoop.top : hoop.bottom;
    EXPECT_NEAR(edge, row.at, 1);
  }
  const UICEby::SDrawerMapping kept = view->getMapping();
  // The rows before left the hoop's right edge at its lower limit of 150, so 10 pixels to the
  // right is free movement. The centre's x falls because the hoop follows the pointer.
  move(moveOrPan, 10, 0);
  EXPECT_NEAR(view->getMapping().centreX, kept.centreX - 10 / view->getScale(), 1e-6) << "within the limits it pans";
  onWindow([&] { isPanning->setValue(0.0F); });
  EXPECT_FLOAT_EQ(isPanning->getValue(), 0.0F);
}

TEST_F(EbyDrawer, MovingWhileNotPanningMovesTheSelectedDesignByTheMovementInDesignUnits) {
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  CUICEbyDrawer::CView* const view = initView();
  auto* const moveOrPan = held(drawer_->createActionMoveOrPan(kView));
  const double scale = view->getScale();
  move(moveOrPan, 20, -10);
  // The square starts at 0, 0, so its new left and bottom are the movement itself. At the scale
  // 0.067, 20 pixels become 299 units and 10 become 149.
  const UEPI::CDesignRect moved = snapshot().selectedDesign()->extent;
  EXPECT_EQ(moved.getLeft(), std::lround(20 / scale));
  EXPECT_EQ(moved.getBottom(), std::lround(10 / scale)) << "up on the screen is up in the hoop";
  onWindow([&] {
    UIF::CUIFActionPos released;
    released.dx = 50;
    released.pressed = false;
    moveOrPan->execute(widget_.get(), released);
  });
  EXPECT_EQ(snapshot().selectedDesign()->extent, moved) << "only while the pointer is down";

  // The drawer's own move action pans its offsets while it pans.
  auto* const moveDesign = held(drawer_->createActionMoveDesign());
  // This sets the drawer's own panning flag, not the named view's model. The action then adds to
  // the pixel offsets, holding 40000 at kPanLimit and passing -5 unchanged, and the design stays
  // where it was.
  onWindow([&] { drawer_->setPanning(true); });
  move(moveDesign, 40000, -5);
  EXPECT_EQ(drawer_->getPanX(), CUICEbyDrawer::kPanLimit);
  EXPECT_EQ(drawer_->getPanY(), -5);
  EXPECT_EQ(snapshot().selectedDesign()->extent, moved);
}

// ---- selecting

TEST_F(EbyDrawer, ATouchWithinTwelvePixelsOfAStitchSelectsItsDesign) {
  load("EBY_PC_CARD/SQUARE.EXP");
  load("EBY_PC_CARD/SQUARE.EXP");
  // Both squares load at the same place, so the second is moved away: centred at 1300 with a width
  // of 400, it begins at 1100.
  onWindow([this] {
    designs_->selectDesign(1);
    designs_->transform(0, 0);
    designs_->selectDesign(0);
  });
  ASSERT_EQ(snapshot().selected, 0);
  widget_->setValueInt(0);
  const UICEby::SDrawerMapping mapping = drawer_->mappingFor(widget_.get());
  // The second design's lower left corner, moved to 1100 (its centre at
  // the hoop's).
  double cornerX = 0.0;
  double cornerY = 0.0;
  mapping.toScreen(1100, 0, cornerX, cornerY);
  auto* const select = held(drawer_->createActionSelectStitch());
  struct STouch {
    double dx;
    std::int32_t selected;
  };
  // 13 and 11 pixels bracket the limit of twelve. The first square ends at 400, some 47 pixels
  // left of the corner, so the touch that misses reaches neither design and the selection stays at
  // 0.
  constexpr std::array kTouches = {STouch{-13.0, 0}, STouch{-11.0, 1}, STouch{0.0, 1}};
  for (const STouch& row : kTouches) {
    SCOPED_TRACE(row.dx);
    // Selects the first design again for each row; otherwise a hit would carry over and hide a
    // miss in the next one.
    onWindow([this] { designs_->selectDesign(0); });
    onWindow([&] {
      select->executeAt(widget_.get(), static_cast<std::int32_t>(std::lround(cornerX + row.dx)),
                        static_cast<std::int32_t>(std::lround(cornerY)));
    });
    EXPECT_EQ(snapshot().selected, row.selected);
  }
}

// ---- views and the picture

TEST_F(EbyDrawer, TheWidgetsValueChoosesTheViewModeWithoutANamedView) {
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  struct SMode {
    std::int32_t value;
    double scale;
    double centreX;
    double centreY;
  };
  // The square's 400 in 268 pixels; the hoop's 4000.
  constexpr std::array kModes = {SMode{0, 268.0 / 4000.0, 1300, 2000}, SMode{1, 268.0 / 400.0, 200, 200},
                                 SMode{3, 0.1, 1300, 2000},            SMode{4, 0.2, 1300, 2000},
                                 SMode{5, 268.0 / 400.0, 200, 200},    SMode{7, 268.0 / 2600.0, 1300, 2000}};
  for (const SMode& row : kModes) {
    SCOPED_TRACE(row.value);
    widget_->setValueInt(row.value);
    const UICEby::SDrawerMapping mapping = drawer_->mappingFor(widget_.get());
    EXPECT_NEAR(mapping.scale, row.scale, 1e-9);
    EXPECT_NEAR(mapping.centreX, row.centreX, 1e-9);
    EXPECT_NEAR(mapping.centreY, row.centreY, 1e-9);
    EXPECT_EQ(mapping.exchanged, row.value == 7);
  }
}

// A named view on a widget of the rotated mode turns the hoop as the
// widget's mode does: the tall hoop lies across the wide screen.
TEST_F(EbyDrawer, ANamedViewOnTheRotatedModeExchangesTheAxes) {
  for (const std::int32_t value : {0, 7}) {
    SCOPED_TRACE(value);
    widget_->setValueInt(value);
    // The view is initialised again in each round, after the widget's value is set, so that the
    // mapping is taken under the new mode.
    CUICEbyDrawer::CView* const view = initView();
    ASSERT_NE(view, nullptr);
    const UICEby::SDrawerMapping mapping = drawer_->mappingFor(widget_.get());
    EXPECT_EQ(mapping.exchanged, value == 7);
    const peg::PegRect hoop = hoopOnScreen(mapping);
    EXPECT_EQ(hoop.width() > hoop.height(), value == 7) << "the hoop's 4000 lie across the screen when turned";
  }
}

TEST_F(EbyDrawer, TheLargeHoopWithTheSquareLooksAsReviewed) {
  load("EBY_PC_CARD/SQUARE.EXP");
  onWindow([this] {
    designs_->transform(0, -600);
    designs_->transform(2, 500);
  });
  // Drawing is a separate job, so it starts after the two transforms have come to rest. The
  // provider draws straight into the invalidated area, between beginDraw and endDraw.
  onWindow([this] {
    screen_->invalidate(widget_->clip());
    widget_->beginDraw();
    drawer_->getBitmapProvider()->drawMissing(widget_.get());
    widget_->endDraw();
  });
  // The whole screen buffer is compared, with the screen's own pitch giving the step from row to
  // row.
  EXPECT_TRUE(pegtest::matchesReferenceFile(screen_->drawingBuffer(), 480, 272, screen_->pitch(),
                                            vyxtest::factoryDir() +
                                                "/../tests/ui/embroidery/uiceby/references/grandrim_square.png"));
}

}  // namespace
}  // namespace eby_drawer_test
