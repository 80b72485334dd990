// The out-operations that reach the sewing controller's statecharts: the
// length-control operation has the real combination starter apply the mode
// and rewind to the mode's pattern; a changed elongation or stitch density
// has the real stitch manager post-process the combination.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_statechart_test_support.h"
#include "sewing/execution/swc/out_op_geometry_feed_securing.h"
#include "sewing/execution/swc/out_op_length_control.h"
#include "sewing/execution/swc/out_operation.h"

namespace out_operation_statechart_test {
namespace {

using ::testing::_;
using ::testing::Return;

// Puts a real combination starter and a real stitch manager behind the mocked controller. An
// operation reaches them through the controller's getters, and what they post waits until a test
// calls runQueued(), whose result is compared with the number of events expected.
class OutOperationsOnStatecharts : public swctest::SwcStatechart {
 protected:
  void SetUp() override {
    SwcStatechart::SetUp();
    ON_CALL(controller, getItsCSwcCombinationStarter()).WillByDefault(Return(&starter));
    ON_CALL(controller, getItsCStitchManager()).WillByDefault(Return(&manager));
    // The manager's constructor takes only the thread, so the controller is set here, before its
    // statechart starts.
    manager.setItsISewingController(&controller);
    ASSERT_TRUE(manager.startBehavior());
    ASSERT_TRUE(starter.startBehavior());
  }
  void TearDown() override {
    // Events still queued are run while the starter and the manager exist; both are destroyed
    // after TearDown but before the base class.
    runQueued();
    SwcStatechart::TearDown();
  }

  SWC::CSwcCombinationStarter starter{&controller, &swcThread};
  SWC::CStitchManager manager{&swcThread};
};

// The handler gets only the parameter id, so the mode has to come from the processor's answer. The
// rewind is recognised by the warning its fallback writes, which names the function tried.
TEST_F(OutOperationsOnStatecharts, EnteringEachLengthControlModeAppliesItAndRewindsToItsPattern) {
  struct CCase {
    std::int32_t mode;
    const char* rewind;  // the combination has no such pattern: the fallback warns
  };
  constexpr CCase kCases[] = {
      {1, "rewindToLMSPattern"},           {2, "rewindToStitchCounterPattern"},
      {3, "rewindToStitchCounterPattern"}, {4, "rewindToManualPattern"},
      {5, "rewindToLMSPattern"},           {6, "rewindToMmCounterPattern"},
      {7, "rewindToMmCounterPattern"},
  };
  SWC::COutOpLengthControlMode operation(&controller, nullptr);
  // Without this the mock would answer false, the default for a bool.
  ON_CALL(processor, patternHasSewingModeParameter(_)).WillByDefault(Return(true));
  for (const CCase& c : kCases) {
    // Applying a mode reads the current element's tapering length once.
    EXPECT_CALL(processor, getParameter(_, _, _, _, _)).Times(::testing::AnyNumber());
    // googlemock tries the newest expectation first, so the tapering length read is counted here
    // and other reads fall through to the AnyNumber one above. Without that broad one, any other
    // getParameter call would fail the test.
    EXPECT_CALL(processor, getParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, -1, -1, -1, false))
        .Times(1);
    const PARI::TParameterPtr mode = swctest::longParameter(PARI::SEW_LENGTH_CONTROL_MODE, c.mode);
    // Set anew for each mode, the latest ON_CALL winning; clearing the expectations at the end of
    // the round does not remove it.
    ON_CALL(processor, getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, false))
        .WillByDefault(Return(PARI::TParameterConstPtr(mode)));
    // Only lines added from here on are searched. Modes 2 and 3 expect the same text, so over the
    // whole log mode 3 would count 2 instead of 1.
    const std::size_t warnings = lines.lines().size();
    operation.onCLEnterScope(PARI::SEW_LENGTH_CONTROL_MODE);
    const std::vector<std::string> all = lines.lines();
    const std::vector<std::string> added(all.begin() + static_cast<std::ptrdiff_t>(warnings), all.end());
    EXPECT_EQ(std::count(added.begin(), added.end(),
                         std::string("SWC/Warning/Default> ") + c.rewind +
                             "() failed --> first pattern selected instead"),
              1)
        << "mode " << c.mode;
    ::testing::Mock::VerifyAndClearExpectations(&processor);
    // Also empties the queue, so that the next mode counts only its own event.
    EXPECT_EQ(runQueued(), 1) << "the posted rewind, mode " << c.mode;
  }
}

// Three passes over the combination are expected in total: one for the first two requests
// together, one for the density's range and one for its scope. The elongation's state output and
// range add none.
TEST_F(OutOperationsOnStatecharts, ChangedElongationOrDensityPostProcessesTheCombinationOnce) {
  SWC::COutOpElongation elongation(&controller);
  SWC::COutOpStitchDensity density(&controller);
  EXPECT_CALL(processor, applyElongationToCurrentCombination()).Times(3);
  elongation.onCLChangeValue(PARI::SEW_ELONGATION_FACTOR);
  density.onCLChangeValue(PARI::SEW_STITCH_DENSITY);
  // Both operations have asked by now, but no event has been run yet; the count must be read
  // before runQueued() takes the event out.
  EXPECT_EQ(SWC::evSwcPostProcessing::getUsedCount(), 1) << "the second request finds one queued";
  EXPECT_EQ(runQueued(), 1);
  elongation.onSOChangeValue(PARI::SEW_ELONGATION_FACTOR);
  elongation.onCLChangeRange(PARI::SEW_ELONGATION_FACTOR);
  EXPECT_EQ(runQueued(), 0) << "the elongation asks only on a changed control-link value";
  density.onCLChangeRange(PARI::SEW_STITCH_DENSITY);
  EXPECT_EQ(runQueued(), 1) << "the density asks also on a changed range";
  density.onCLChangeScope(PARI::SEW_STITCH_DENSITY);
  EXPECT_EQ(runQueued(), 1) << "and on a changed scope";
}

}  // namespace
}  // namespace out_operation_statechart_test
