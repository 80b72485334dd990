// The simulated upper-shaft position: walks round the revolution the shorter
// way, reporting the marked positions passed in the order of travel.
#include "emulator/pfe/machine_position_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "points_fixture.h"
#include "support/assertion_catcher.h"

namespace machine_position_point_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders
using SReport = CRecordingCB::SReport;

// The lower end of the range is a parameter for the one test that needs a wrong one; other tests
// take the 0 the point demands.
std::string shaft(const std::string& value, const std::string& rangeMin = "0") {
  return node("MachinePositionInputPoint",
              text("Description", "upper shaft") + whole("RangeMin", rangeMin) +
                  whole("RangeMax", "359"),
              entry("Value", value));
}

class MachinePosition : public PointsRuntime {
 protected:
  IOPI::IMachinePosition& buildShaft() {
    build(network(entry("In", testInput()) + entry("Shaft", shaft(reference("In")))));
    auto* found = point<IOPI::IMachinePosition>("IO_MachinePosition");
    if (found == nullptr) {
      // A reference cannot be returned without a point, so the run stops here, with the reason
      // recorded first.
      ADD_FAILURE() << "no shaft point";
      std::abort();
    }
    return *found;
  }
  std::int32_t position(IOPI::IMachinePosition& shaftPoint) {
    // -1 is no position of the revolution, so a call that leaves the variable untouched cannot
    // pass for a valid answer.
    std::int32_t at = -1;
    EXPECT_TRUE(shaftPoint.getPosition(at));
    return at;
  }
};

// Each report pairs a mark with the direction, true for forward. The marks are listed without
// regard to order; the reports must come in the order of travel.
struct SWalk {
  const char* what;
  double from;
  std::vector<std::int32_t> marks;
  double to;
  std::vector<SReport> reports;
};

// The way is the difference brought into -180 to 180. From 350 to 10 it is -340, hence 20 forward.
// Exactly half a turn keeps its sign: 0 to 180 runs forward, 180 to 0 backward. From 0 to 181 it
// becomes -179, so the shaft runs back through 359 down to 181 and never meets 180.
const auto kWalks = std::to_array<SWalk>({
    {"forward over the zero", 350, {355, 0, 20}, 10, {{355, true}, {0, true}}},
    {"backward over the zero", 10, {9, 0, 359, 350, 349}, 350,
     {{9, false}, {0, false}, {359, false}, {350, false}}},
    {"half a revolution forward", 0, {90, 180}, 180, {{90, true}, {180, true}}},
    {"half a revolution backward", 180, {90, 0}, 0, {{90, false}, {0, false}}},
    {"more than half forward goes backward", 0, {180, 181, 182}, 181,
     {{182, false}, {181, false}}},
    {"the start is not reported, the end is", 10, {10, 11, 12}, 12, {{11, true}, {12, true}}},
    {"nothing beyond the highest mark", 0, {5}, 20, {{5, true}}},
    {"no move, no report", 42, {42}, 42, {}},
});

TEST_F(MachinePosition, AChangeIsWalkedTheShorterWayReportingEachMarkPassed) {
  for (const SWalk& walk : kWalks) {
    SCOPED_TRACE(walk.what);
    IOPI::IMachinePosition& shaftPoint = buildShaft();
    // The shaft goes to its start before callback and marks are set, so the way there leaves no
    // reports.
    input("In").set(walk.from);
    CRecordingCB callback;
    ASSERT_TRUE(shaftPoint.setInterruptCB(&callback));
    for (const std::int32_t mark : walk.marks) ASSERT_TRUE(shaftPoint.enablePositionInterrupt(mark));
    input("In").set(walk.to);
    EXPECT_EQ(callback.positions, walk.reports);
    EXPECT_EQ(position(shaftPoint), static_cast<std::int32_t>(walk.to));
    // The point was given the address of the callback, which lives for one pass only. The space
    // therefore goes first, and the next pass starts with a new point without marks.
    pfe_->run([&] { space_.reset(); });
  }
}

// Every walk between positions at and around the marks' word edges (a word
// holds 64 positions; the revolution of 360 ends inside the sixth), over
// marks there, reports what a walk one position at a time reports.
TEST_F(MachinePosition, EveryWalkReportsTheMarksAStepByStepWalkPasses) {
  // 179 to 181 are there for the change of direction at half a turn, 0, 1, 358 and 359 for the
  // step over the zero. Each place serves as start and as end.
  const std::vector<std::int32_t> places{0, 1, 62, 63, 64, 65, 127, 128, 179, 180, 181, 191, 192, 300, 319, 320, 321, 358, 359};
  const std::vector<std::vector<std::int32_t>> markSets{
      {}, {0}, {359}, {63, 64}, {0, 63, 64, 127, 128, 191, 192, 255, 256, 319, 320, 359}, {1, 62, 65, 180, 321, 358}};
  // Walks the shorter way one position at a time, as the revolution runs.
  const auto expectedWalk = [](std::int32_t from, std::int32_t to, const std::vector<std::int32_t>& marks) {
    std::vector<SReport> reports;
    std::int32_t d = to - from;
    // From 359 to 1 the difference is -358, which becomes 2 forward: the walk visits 0 and 1.
    // Exactly 180 and -180 stay as they are.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    const bool forward = d >= 0;
    std::int32_t at = from;
    for (; d != 0; d += forward ? -1 : 1) {
      // Steps before it looks, so the start is left out and the end included. Adding 359 is one
      // step back without a negative remainder: 0 becomes 359.
      at = (at + (forward ? 1 : 359)) % 360;
      if (std::find(marks.begin(), marks.end(), at) != marks.end()) reports.push_back({static_cast<std::uint32_t>(at), forward});
    }
    return reports;
  };
  IOPI::IMachinePosition& shaftPoint = buildShaft();
  CRecordingCB callback;
  ASSERT_TRUE(shaftPoint.setInterruptCB(&callback));
  for (const std::vector<std::int32_t>& marks : markSets) {
    // One point serves all mark sets, so the marks of the previous set have to go. Clearing a mark
    // that is not set succeeds as well.
    for (std::int32_t mark = 0; mark < 360; ++mark) ASSERT_TRUE(shaftPoint.disablePositionInterrupt(mark));
    for (const std::int32_t mark : marks) ASSERT_TRUE(shaftPoint.enablePositionInterrupt(mark));
    for (const std::int32_t from : places) {
      for (const std::int32_t to : places) {
        input("In").set(from);
        // Moving to the start is itself a walk over the marks; its reports are dropped before the
        // one under test.
        callback.positions.clear();
        input("In").set(to);
        ASSERT_EQ(callback.positions, expectedWalk(from, to, marks))
            << "from " << from << " to " << to << " over " << marks.size() << " marks";
        ASSERT_EQ(position(shaftPoint), to);
      }
    }
  }
}

TEST_F(MachinePosition, AClearedMarkIsNoLongerReported) {
  IOPI::IMachinePosition& shaftPoint = buildShaft();
  CRecordingCB callback;
  ASSERT_TRUE(shaftPoint.setInterruptCB(&callback));
  ASSERT_TRUE(shaftPoint.enablePositionInterrupt(3));
  ASSERT_TRUE(shaftPoint.enablePositionInterrupt(5));
  ASSERT_TRUE(shaftPoint.disablePositionInterrupt(3));
  ASSERT_TRUE(shaftPoint.disablePositionInterrupt(300));  // beyond every mark
  input("In").set(10);
  // The way to 10 passes both 3 and 5, but 3 was cleared. Clearing 300, which had never been set,
  // succeeded and did no harm to the 5.
  EXPECT_EQ(callback.positions, (std::vector<SReport>{{5, true}}));
}

TEST_F(MachinePosition, WithoutACallbackThePositionMovesSilently) {
  IOPI::IMachinePosition& shaftPoint = buildShaft();
  ASSERT_TRUE(shaftPoint.enablePositionInterrupt(5));
  // Passes the mark at 5 with nobody to tell. That report is not made up for when the callback is
  // set; the only one comes from the way back to 4.
  input("In").set(10);
  EXPECT_EQ(position(shaftPoint), 10);
  CRecordingCB callback;
  ASSERT_TRUE(shaftPoint.setInterruptCB(&callback));
  input("In").set(4);
  EXPECT_EQ(callback.positions, (std::vector<SReport>{{5, false}}));
}

TEST_F(MachinePosition, TheSyncCallbackIsToldTheStartPositionForwardAtOnce) {
  build(network(entry("Shaft", shaft(constant("42.7")))));
  auto* shaftPoint = point<IOPI::IMachinePosition>("IO_MachinePosition");
  ASSERT_NE(shaftPoint, nullptr);
  bool synchronized = false;
  EXPECT_TRUE(shaftPoint->isSynchronized(synchronized));
  EXPECT_TRUE(synchronized);
  CRecordingCB callback;
  EXPECT_TRUE(shaftPoint->setSyncCB(&callback));
  // 42.7 is cut to 42, not rounded to 43, and the report comes from within setSyncCB, without any
  // movement.
  EXPECT_EQ(callback.positions, (std::vector<SReport>{{42, true}}));
  // A callback for a lost synchronisation is refused.
  EXPECT_FALSE(shaftPoint->setSyncLostCB(&callback));
  shaftPoint->setInterruptThread(nullptr);
  EXPECT_EQ(position(*shaftPoint), 42);
}

TEST_F(MachinePosition, AMarkOutsideTheRevolutionIsAProgrammingError) {
  IOPI::IMachinePosition& shaftPoint = buildShaft();
  // The two neighbours of the valid marks 0 to 359.
  for (const std::int32_t mark : {-1, 360}) {
    SCOPED_TRACE(mark);
    const std::string source = vyxtest::assertionSourceOf([&] { (void)shaftPoint.enablePositionInterrupt(mark); });
    EXPECT_EQ(source, "pfe/defaultconfig/cmachinepositioninputpoint");
  }
}

TEST_F(MachinePosition, ARangeThatDoesNotStartAtZeroIsAFaultOfTheFile) {
  build(network(entry("Shaft", shaft(constant("0"), "1"))));
  // The wrong range does not stop the build call itself: the fault is kept as text in the space,
  // and the point is not registered.
  EXPECT_EQ(space_->getFault(), "'Shaft': RangeMin must be 0, not 1");
  EXPECT_FALSE(IOPI::getIOPointMGR()->isRegistered("IO_MachinePosition"));
}

TEST_F(MachinePosition, APositionOffTheRevolutionIsTracedAndNotWalked) {
  IOPI::IMachinePosition& shaftPoint = buildShaft();
  CRecordingCB callback;
  ASSERT_TRUE(shaftPoint.setInterruptCB(&callback));
  ASSERT_TRUE(shaftPoint.enablePositionInterrupt(0));
  // One past the last position. Although 360 is where 0 is, the mark at 0 must not be reported.
  input("In").set(360);
  EXPECT_TRUE(callback.positions.empty());
  EXPECT_TRUE(lines_.has("'Shaft': the position 360 lies outside 0 to 359; nothing is reported"));
  // The next walk counts from there round the revolution: 360 is where 0 is.
  ASSERT_TRUE(shaftPoint.enablePositionInterrupt(5));
  ASSERT_TRUE(shaftPoint.enablePositionInterrupt(10));
  input("In").set(10);
  // 10 - 360 = -350 becomes 10 forward, so 5 and 10 are passed. The mark at 0 is the start of this
  // walk and stays silent.
  EXPECT_EQ(callback.positions, (std::vector<SReport>{{5, true}, {10, true}}));
  EXPECT_EQ(position(shaftPoint), 10);
}

// Marks and unmarks from inside its report, as a main drive that moves its
// window on would.
class CMarkingCB final : public CRecordingCB {
 public:
  // Records first, then replaces the mark just reported with one 100 further on. Both calls go
  // back into the point in the middle of its walk, so it must neither block them nor rely on marks
  // read before the report.
  void onPositionInterrupt(std::uint32_t position, bool forward) override {
    CRecordingCB::onPositionInterrupt(position, forward);
    (void)shaftPoint->disablePositionInterrupt(static_cast<std::int32_t>(position));
    (void)shaftPoint->enablePositionInterrupt(static_cast<std::int32_t>(position) + 100);
  }
  // Not owned, and to be set before the first report, which uses it without a check.
  IOPI::IMachinePosition* shaftPoint = nullptr;
};

TEST_F(MachinePosition, AReportMayMoveTheMarksItWasCalledFor) {
  IOPI::IMachinePosition& shaftPoint = buildShaft();
  CMarkingCB callback;
  callback.shaftPoint = &shaftPoint;
  ASSERT_TRUE(shaftPoint.setInterruptCB(&callback));
  ASSERT_TRUE(shaftPoint.enablePositionInterrupt(10));
  input("In").set(150);
  // The report of 10 sets 110, which lies ahead on the same walk and is therefore reported too.
  // That one sets 210, beyond the end at 150.
  EXPECT_EQ(callback.positions, (std::vector<SReport>{{10, true}, {110, true}}));
}

TEST_F(MachinePosition, MarksChangeOnAnotherThreadWhileTheShaftTurns) {
  IOPI::IMachinePosition& shaftPoint = buildShaft();
  CRecordingCB callback;
  ASSERT_TRUE(shaftPoint.setInterruptCB(&callback));
  std::thread drive([&] {
    // Sets the marks from the top down and reads the position in between, while the other thread
    // walks over them. How many reports this gives depends on timing, so they are not checked.
    for (std::int32_t mark = 359; mark >= 0; --mark) {
      (void)shaftPoint.enablePositionInterrupt(mark);
      std::int32_t at = 0;
      (void)shaftPoint.getPosition(at);
    }
  });
  for (int turn = 0; turn < 4; ++turn) {
    // Twelve steps of 30 make one turn. The last is 360 % 360 = 0, so the shaft ends at 0 and the
    // walk below has a known start.
    for (int step = 1; step <= 12; ++step) input("In").set((step * 30) % 360);
  }
  // After the join each of the 360 marks is set and no other thread touches the point, so the
  // result is fixed again: 0 to 10 passes the marks 1 to 10, ten reports.
  drive.join();
  callback.positions.clear();
  input("In").set(10);
  EXPECT_EQ(callback.positions.size(), 10u);
}

}  // namespace
}  // namespace machine_position_point_test
