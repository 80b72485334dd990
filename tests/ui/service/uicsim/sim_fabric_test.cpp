// The fabric under the needle: the stitches recorded from the emulator's
// needle, feed-dog and fabric items and the hoop status (a table against a
// single-precision oracle), the 800 kept, dragging the fabric with the
// needle up and down, the measuring states, and the picture as reviewed.
#include "ui/service/uicsim/sim_fabric.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_messages.h"
#include "sim_canvas.h"
#include "sim_fixture.h"

namespace sim_fabric_test {
namespace {

using UICSim::CSimFabricObserver;
using Lines = std::vector<std::string>;

// One step fed to the observer: an item report, an item announcement or a
// hoop status (its PosInHoopX and PosInHoopY).
struct SFeed {
  // The kind decides which fields count: a report and an announcement use item and value, while a
  // hoop status takes value as its x and valueY as its y.
  enum EKind { eReport, eAnnounce, eHoop } kind;
  std::uint8_t item;
  double value;
  double valueY = 0.0;
};

SFeed report(std::uint8_t item, double value) { return {SFeed::eReport, item, value}; }
SFeed announce(std::uint8_t item, double value) { return {SFeed::eAnnounce, item, value}; }
// The 0 only fills the item field. send() looks up an id for it as well, but the hoop branch makes
// no use of that id.
SFeed hoop(double x, double y) { return {SFeed::eHoop, 0, x, y}; }

struct SFabricCase {
  const char* name;
  // Fabric positions count only once the model exists. With it, a report of 0.011 after an
  // announced 0.010 moves the fabric by 0.001 x 1000 = 1; without it, the same report leaves the
  // next stitch at 0.
  bool model;  // the picture's model is made first
  std::vector<SFeed> feed;
  // Expected, newest first.
  std::vector<CSimFabricObserver::CStitch> stitches;
  // The state after the last step, which can differ from that at the stitch. In the first case the
  // bar falls from 0.7 to 0.5 and records a stitch at position 0. The position 1.0 arrives after
  // that, 0.2 and 0.1 add nothing because the needle is already down, and 0.9 lifts it. The result
  // is one stitch at 0, with the needle up and its position 1.0.
  bool needleUp;
  float needlePosition;
};

// Lets a failing case print its name instead of its raw bytes. GoogleTest finds this by
// argument-dependent lookup, so it has to stay in the namespace of SFabricCase.
void PrintTo(const SFabricCase& c, std::ostream* out) { *out << c.name; }

class CHoop final : public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender {};

class SimFabric : public uicsimtest::SimRuntime {
 protected:
  // Called from SimRuntime::SetUp, so this override is in force when the emulator is made. Only
  // requests for these two items reach the emulator's log; a test that expects a change of another
  // item has to add it here.
  std::vector<std::string> emulatorInputs() const override {
    return {UICSim::fabricItemId(UICSim::eFabricPositionX), UICSim::fabricItemId(UICSim::eFabricPositionY)};
  }
  void SetUp() override {
    SimRuntime::SetUp();
    // Both objects are made on the UI thread, after the base has started message delivery and made
    // the emulator that feeds them.
    hoop_ = makeOn<CHoop>(*ui_);
    fabric_ = makeOn<CSimFabricObserver>(*ui_);
  }
  void TearDown() override {
    // They are destroyed on the thread that made them, and before the base takes down the
    // emulator, the bus and the channels.
    ui_->run([&] {
      fabric_.reset();
      hoop_.reset();
    });
    SimRuntime::TearDown();
  }
  // Each step in a turn of its own, or all in one.
  void feed(const std::vector<SFeed>& steps, bool batch = false) {
    // A batch sends its steps in one job, followed by an empty one. Three steps then cost 2 turns
    // instead of 3 + 1 = 4, which matters to the test that feeds 801 stitches.
    if (batch) {
      onUi([&] {
        for (const SFeed& step : steps) send(step);
      });
      onUi([] {});
      return;
    }
    for (const SFeed& step : steps) onUi([&] { send(step); });
    onUi([] {});
  }
  // Has to be called inside an onUi() job, as feed() does, because the emulator and the hoop
  // sender belong to the UI thread.
  void send(const SFeed& step) {
    const std::string id = UICSim::fabricItemId(step.item);
    switch (step.kind) {
      case SFeed::eReport:
        (void)emulator_->report(id, step.value);
        break;
      case SFeed::eAnnounce:
        emulator_->announce(id, step.value, 1.0, -100.0, 100.0);
        break;
      // The casts drop any fraction, so hoop positions in the table have to be whole numbers. They
      // are tenths: -30 counts as 3.0 after the change of sign.
      case SFeed::eHoop:
        (void)hoop_->send(1, 1, static_cast<std::int32_t>(step.value), static_cast<std::int32_t>(step.valueY),
                          true, true);
        break;
    }
  }
  // A needle going down and up again: one stitch.
  static std::vector<SFeed> stitch() { return {report(UICSim::eNeedleBar, 0.2), report(UICSim::eNeedleBar, 0.9)}; }
  // Takes the getter of an action as a member pointer, so that pressing, releasing and moving
  // share one path. The action is fetched and executed in the same UI job.
  void pointer(UIF::IUIFActionPosCB* (CSimFabricObserver::*action)() const noexcept, int x, int y) {
    onUi([&] { ((*fabric_).*action)()->executeAt(nullptr, x, y); });
  }
  void press(int x, int y) { pointer(&CSimFabricObserver::getActionLBPressed, x, y); }
  void release(int x, int y) { pointer(&CSimFabricObserver::getActionLBReleased, x, y); }
  void move(int x, int y) { pointer(&CSimFabricObserver::getActionPointerMoved, x, y); }

  std::unique_ptr<CHoop> hoop_;
  std::unique_ptr<CSimFabricObserver> fabric_;
};

// The parameter is added in a class of its own, so that the TEST_F tests can use SimFabric without
// one.
class SimFabricCases : public SimFabric, public ::testing::WithParamInterface<SFabricCase> {};

// Reports carry absolute positions, and a movement is the difference from the one before. With the
// feed dog at Z -1, X going to 2.0 adds nothing but becomes the new starting point; once Z is 0, X
// at 2.25 adds 0.25. The sum collected since the previous stitch goes into the next one.
TEST_P(SimFabricCases, RecordsTheStitchesAsTheFabricMoved) {
  const SFabricCase& c = GetParam();
  // This has to come before the feed, since fabric positions fed without a model are not made up
  // for later.
  if (c.model) onUi([&] { (void)fabric_->getFabricModel(); });
  feed(c.feed);
  onUi([&] {
    // A fatal check, because the loop below indexes both lists by the expected size.
    ASSERT_EQ(fabric_->stitches().size(), c.stitches.size());
    for (std::size_t i = 0; i < c.stitches.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_FLOAT_EQ(fabric_->stitches()[i].xMovement, c.stitches[i].xMovement);
      EXPECT_FLOAT_EQ(fabric_->stitches()[i].needlePosition, c.stitches[i].needlePosition);
      EXPECT_FLOAT_EQ(fabric_->stitches()[i].yMovement, c.stitches[i].yMovement);
    }
    EXPECT_EQ(fabric_->isNeedleUp(), c.needleUp);
    EXPECT_FLOAT_EQ(fabric_->getNeedlePosition(), c.needlePosition);
  });
}

using UICSim::eFabricPositionX;
using UICSim::eFabricPositionY;
using UICSim::eFeedDogX;
using UICSim::eFeedDogY;
using UICSim::eFeedDogZ;
using UICSim::eNeedleBar;
using UICSim::eNeedlePosition;

// Sums are made as the observer makes them: each movement in double, then
// rounded to single precision and added there.
const SFabricCase kFabricCases[] = {
    {"OnlyTheNeedleGoingDownAtHalfRecords", false,
     {report(eNeedleBar, 0.7), report(eNeedleBar, 0.5), report(eNeedlePosition, 1.0), report(eNeedleBar, 0.2),
      report(eNeedleBar, 0.1), report(eNeedleBar, 0.9)},
     {{0.0f, 0.0f, 0.0f}}, true, 1.0f},
    {"TheFeedCountsOnlyWhileItIsUp", false,
     {report(eFeedDogZ, -1.0), report(eFeedDogX, 2.0), report(eFeedDogY, -3.0), report(eFeedDogZ, 0.0),
      report(eFeedDogX, 2.25), report(eFeedDogY, -3.5), report(eNeedleBar, 0.2)},
     {{0.25f, 0.0f, -0.5f}}, false, 0.0f},
    {"EachStitchCountsFromTheOneBefore", false,
     {report(eFeedDogX, 0.1), report(eNeedlePosition, 1.5), report(eNeedleBar, 0.2), report(eNeedleBar, 0.9),
      report(eFeedDogX, 0.3), report(eFeedDogY, 0.7), report(eNeedlePosition, -1.5), report(eNeedleBar, 0.2)},
     {{static_cast<float>(0.3 - 0.1), -1.5f, 0.7f}, {0.1f, 1.5f, 0.0f}}, false, -1.5f},
    // The first status counts its whole position; tenths, turned round.
    {"TheHoopAddsToTheFeed", false,
     {hoop(-30, 20), report(eFeedDogX, 0.5), hoop(-45, 20), report(eNeedleBar, 0.2)},
     {{0.5f + static_cast<float>(4.5), 0.0f, static_cast<float>(-2.0)}}, false, 0.0f},
    {"TheHoopCountsWhateverTheFeedDoes", false,
     {report(eFeedDogZ, -2.0), hoop(10, 0), report(eNeedleBar, 0.2)},
     {{-1.0f, 0.0f, 0.0f}}, false, 0.0f},
    {"AnnouncementsRecordNothingAndSetTheStart", false,
     {announce(eNeedleBar, 0.1), announce(eFeedDogX, 1.0), announce(eNeedlePosition, 0.75),
      report(eFeedDogX, 1.5), report(eNeedleBar, 0.3)},
     {}, false, 0.75f},
    {"AFabricPositionMovesTheNewestStitch", true,
     {announce(eFabricPositionX, 0.010), report(eNeedleBar, 0.2), report(eFabricPositionX, 0.011),
      report(eFabricPositionY, -0.002)},
     {{static_cast<float>((0.011 - 0.010) * 1000.0), 0.0f, static_cast<float>(-0.002 * 1000.0)}}, false, 0.0f},
    {"AFabricPositionWithoutStitchesMakesOne", true,
     {announce(eFabricPositionX, 0.010), report(eFabricPositionX, 0.011)},
     {{static_cast<float>((0.011 - 0.010) * 1000.0), 0.0f, 0.0f}}, true, 0.0f},
    {"WithoutThePictureFabricPositionsCountForNothing", false,
     {report(eFabricPositionX, 0.011), report(eNeedleBar, 0.2)},
     {{0.0f, 0.0f, 0.0f}}, false, 0.0f},
};

// The case names become test names, so each has to be unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, SimFabricCases, ::testing::ValuesIn(kFabricCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimFabric, KeepsTheLast800Stitches) {
  // Each round gives its stitch the needle position i, which makes the stitches tell themselves
  // apart. The needle has to come up again at 0.9, or the next 0.2 would not count as going down.
  for (int i = 1; i <= 801; ++i) {
    feed({report(eNeedlePosition, i), report(eNeedleBar, 0.2), report(eNeedleBar, 0.9)}, true);
  }
  onUi([&] {
    ASSERT_EQ(fabric_->stitches().size(), 800u);
    // The newest stitch is at the front. Of 801 stitches with the positions 1 to 801, those from 2
    // to 801 remain.
    EXPECT_FLOAT_EQ(fabric_->stitches().front().needlePosition, 801.0f);
    // The first one went.
    EXPECT_FLOAT_EQ(fabric_->stitches().back().needlePosition, 2.0f);
  });
}

TEST_F(SimFabric, ADragMovesTheFabricOnlyWithTheNeedleUp) {
  // With the echo, each requested position comes back as a report. The observer only asks for a
  // change, so without the echo the fabric would stay where it is and no movement would be
  // recorded.
  emulator_->echoes = emulatorInputs();
  onUi([&] { (void)fabric_->getFabricModel(); });
  // The announcements give the drag its starting point: 30 pixels are 0.005, so the first move
  // asks for 0.505 and the second for 0.51. Y stays at 0.25 but is sent along each time.
  feed({announce(eFabricPositionX, 0.5), announce(eFabricPositionY, 0.25)});
  press(100, 100);
  move(130, 100);
  move(160, 100);
  release(160, 100);
  // 60 pixels are 0.01; the fabric goes where the emulator says.
  EXPECT_EQ(log_.take(), (Lines{"change FabricPositionX 0.505", "change FabricPositionY 0.25",
                                "change FabricPositionX 0.51", "change FabricPositionY 0.25"}));
  onUi([&] {
    // The needle never went down, so the first echoed movement makes the stitch and the second
    // adds to it: (0.51 - 0.5) x 1000 = 10.
    ASSERT_EQ(fabric_->stitches().size(), 1u);
    EXPECT_NEAR(fabric_->stitches().front().xMovement, 10.0f, 1e-3f);
  });
  // From here the needle is down, and the same drag must ask for nothing. The earlier take()
  // emptied the log, so any line found now would come from this drag.
  feed({report(eNeedleBar, 0.2)});
  press(100, 100);
  move(160, 100);
  release(160, 100);
  EXPECT_EQ(log_.take(), Lines{});
}

TEST_F(SimFabric, PointerOperationsWaitForThePicture) {
  press(100, 100);
  move(160, 90);
  onUi([&] {
    // The values start at 1 to show that getMeasurement() writes zeros even when it returns false.
    std::int32_t x = 1, y = 1, x2 = 1, y2 = 1;
    EXPECT_FALSE(fabric_->getMeasurement(x, y, x2, y2));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  });
  EXPECT_EQ(log_.take(), Lines{});
}

// The steps build on each other: each one starts from the measurement the previous one left, so
// they can't be reordered or removed singly.
struct SMeasureStep {
  enum EOp { ePress, eRelease, eMove } op;
  int x;
  int y;
  // Expected afterwards.
  int firstX;
  int firstY;
  int secondX;
  int secondY;
  // True only once the second point has been clicked. Until then the second point follows the
  // pointer; afterwards a move leaves it alone, as the one to (200, 70) shows.
  bool complete;
  const char* text;
};

TEST_F(SimFabric, ClicksMeasureAndAThirdClears) {
  uicsimtest::CCounter counter;
  onUi([&] { fabric_->getFabricModel()->addCallback(&counter); });
  using S = SMeasureStep;
  const SMeasureStep steps[] = {
      {S::ePress, 0, 0, 0, 0, 0, 0, false, "Click to measure"},  // (0, 0) sets no point
      {S::eRelease, 0, 0, 0, 0, 0, 0, false, "Click to measure"},
      {S::ePress, 100, 50, 100, 50, 0, 0, false, "Click next point"},
      {S::eRelease, 100, 50, 100, 50, 0, 0, false, "Click next point"},
      // The line follows the pointer.
      {S::eMove, 150, 60, 100, 50, 150, 60, false, "dX=5.56, dY=1.11"},
      {S::ePress, 190, 50, 100, 50, 190, 50, true, "dX=10.00, dY=0.00"},
      {S::eRelease, 190, 50, 100, 50, 190, 50, true, "dX=10.00, dY=0.00"},
      {S::eMove, 200, 70, 100, 50, 190, 50, true, "dX=10.00, dY=0.00"},
      {S::ePress, 10, 10, 0, 0, 0, 0, false, "Click to measure"},
      {S::eRelease, 10, 10, 0, 0, 0, 0, false, "Click to measure"},
      // Dragging away from the points clears them.
      {S::ePress, 40, 40, 40, 40, 0, 0, false, "Click next point"},
      {S::eMove, 40, 40, 40, 40, 0, 0, false, "Click next point"},
      {S::eMove, 41, 40, 0, 0, 0, 0, false, "Click to measure"},
  };
  uicsimtest::CCanvas* canvas = nullptr;
  onUi([&] {
    // Kept on the heap because it has to last through several UI jobs, while being made and
    // deleted on that thread.
    canvas = new uicsimtest::CCanvas();
    canvas->widget().setFlags(CSimFabricObserver::kMeasureFlag);
  });
  for (const SMeasureStep& step : steps) {
    SCOPED_TRACE(::testing::Message() << step.op << " " << step.x << "," << step.y);
    if (step.op == S::ePress) press(step.x, step.y);
    if (step.op == S::eRelease) release(step.x, step.y);
    if (step.op == S::eMove) move(step.x, step.y);
    onUi([&] {
      std::int32_t x = 0, y = 0, x2 = 0, y2 = 0;
      // A second point is enough for true, even while it still follows the pointer and the
      // measurement is not complete. The text divides the distance by the scale 9: 50 / 9 = 5.56
      // and 10 / 9 = 1.11 for the move, 90 / 9 = 10.00 for the click.
      EXPECT_EQ(fabric_->getMeasurement(x, y, x2, y2), step.secondX != 0 || step.secondY != 0);
      EXPECT_EQ(x, step.firstX);
      EXPECT_EQ(y, step.firstY);
      EXPECT_EQ(x2, step.secondX);
      EXPECT_EQ(y2, step.secondY);
      EXPECT_EQ(fabric_->measurement().complete, step.complete);
      std::string text;
      for (const auto& drawn : canvas->paint(*fabric_->getFabricModel()->getBitmapProvider())) {
        // Keeps the last text drawn, and stays empty if there is none, which would fail the
        // comparison below.
        if (drawn.kind == uiftest::SDrawn::eText) text = drawn.text;
      }
      EXPECT_EQ(text, step.text);
    });
  }
  // Setting the picture's value clears the stitches and the measurement.
  feed(stitch());
  press(100, 50);
  onUi([&] {
    fabric_->getFabricModel()->setValue(0.0f);
    EXPECT_TRUE(fabric_->stitches().empty());
    EXPECT_EQ(fabric_->measurement().firstX, 0);
    EXPECT_GT(counter.count, 0);
    // The counter is a local of this test, while the model lives on with the observer until
    // TearDown, so it has to be taken off here.
    fabric_->getFabricModel()->removeCallback(&counter);
    delete canvas;
  });
}

TEST_F(SimFabric, AnEmptyHistoryDrawsOnlyTheNeedle) {
  onUi([&] {
    uicsimtest::CCanvas canvas;
    // The edges are inclusive, so a size of 300 x 90 ends at 299 and 89. The circle reaches 4
    // pixels each way from the origin (149, 59), which gives 145 to 153 across and 55 to 63 down.
    canvas.widget(0, 0, 300, 90);
    const auto drawn = canvas.paint(*fabric_->getFabricModel()->getBitmapProvider());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, uiftest::SDrawn::eEllipse);
    // Origin: (0 + 299) / 2 = 149, 89 - 90 / 3 = 59; up: 4 round, blue on green.
    EXPECT_EQ(drawn[0].rect, peg::PegRect(145, 55, 153, 63));
    EXPECT_EQ(drawn[0].color.foreground, 0x0000BFu);
    EXPECT_EQ(drawn[0].color.background, 0x00FF00u);
  });
}

TEST_F(SimFabric, APictureShowsNothingOnceTheObserverWent) {
  // The picture is reference counted, so a widget may hold it longer than the observer lives.
  // Painting and setting its value must then do without the observer.
  MMU::CRcPtr<CSimFabricObserver::CFabric> kept;
  onUi([&] { kept = fabric_->getFabricModel(); });
  ui_->run([&] { fabric_.reset(); });
  onUi([&] {
    uicsimtest::CCanvas canvas;
    EXPECT_TRUE(canvas.paint(*kept->getBitmapProvider()).empty());
    kept->setValue(1.0f);
    kept.release();
  });
}

// A few stitches of a zigzag and a straight seam carried away by the feed,
// and a measurement, at the default scale 9 and at 5.
TEST_F(SimFabric, ThePictureLooksAsReviewed) {
  onUi([&] { (void)fabric_->getFabricModel(); });
  std::vector<SFeed> steps;
  // The feed moves on by 0.4 for each stitch, down to -4.8, while the needle swings between -2 and
  // 2. The factor is i + 1 because the reports are absolute: with i the first stitch would not
  // move.
  for (int i = 0; i < 12; ++i) {
    steps.push_back(report(eFeedDogY, -0.4 * (i + 1)));
    steps.push_back(report(eNeedlePosition, i % 2 == 0 ? -2.0 : 2.0));
    for (const SFeed& s : stitch()) steps.push_back(s);
  }
  // The seam then goes sideways in steps of 0.8 up to 4.8, with the needle in the middle. Y is not
  // reported again, so it adds no further movement.
  for (int i = 0; i < 6; ++i) {
    steps.push_back(report(eFeedDogX, 0.8 * (i + 1)));
    steps.push_back(report(eNeedlePosition, 0.0));
    for (const SFeed& s : stitch()) steps.push_back(s);
  }
  feed(steps);
  // Press and release at the same spot make a click; moving while pressed would clear the point.
  // The two clicks lie 45 pixels apart across and 30 down.
  press(200, 200);
  release(200, 200);
  press(245, 170);
  release(245, 170);
  struct SPicture {
    // Goes to the widget as its value, which the picture takes for its scale; 0 selects the
    // default of 9.
    float scale;
    const char* file;
  };
  for (const SPicture picture : {SPicture{0.0f, "fabric_scale9.png"}, SPicture{5.0f, "fabric_scale5.png"}}) {
    SCOPED_TRACE(picture.file);
    onUi([&] {
      uicsimtest::CCanvas canvas;
      canvas.widget().setFlags(CSimFabricObserver::kMeasureFlag);
      canvas.widget().setValueFloat(picture.scale);
      (void)canvas.paint(*fabric_->getFabricModel()->getBitmapProvider());
      EXPECT_TRUE(canvas.matches(picture.file));
    });
  }
}

}  // namespace
}  // namespace sim_fabric_test
