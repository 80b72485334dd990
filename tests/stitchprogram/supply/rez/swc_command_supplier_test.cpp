// The regular command supplier: preparing the history from the processor or
// from dummy stitches, where it asks, and the strategy switch it publishes.
#include "stitchprogram/supply/rez/swc_command_supplier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "supply_test_support.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace swc_command_supplier_test {
namespace {

using REZ::CSwcCommandSupplier;
using REZ::RcCommandPtr;
using supplytest::stitch;

class RegularSupplierTest : public ::testing::Test {
 protected:
  // The callback is set after the supplier is built, so the switch made during construction
  // reaches nobody and the record starts empty.
  RegularSupplierTest() { supplier.setCallback(&callbacks); }

  // Comes before the other members, so the supply state is fresh by the time the processor and the
  // supplier are built.
  supplytest::CFreshSupplyState fresh;
  supplytest::CProcessorDouble processor;
  supplytest::CRecordingCallbacks callbacks;
  CSwcCommandSupplier supplier;
};

TEST_F(RegularSupplierTest, WithoutAProcessedProgramTheHistoryGetsDummyStitches) {
  reztest::CRezTraceLevel info(TCSI::eTraceInfo);
  vyxtest::CTraceCapture trace;
  processor.processed = false;
  // The dummies take their limits from this range: minimum -6 and maximum 6.
  processor.setControlInput(reztest::floatParameter(PARI::SEW_MACHINE_RANGE_X, 0.0F, -6.0F, 6.0F));
  supplier.prepareCommandList(1, 2, 3);

  // 20 is the history length until setMaxHistoryStitches changes it, and the same 20 is what the
  // processor is asked for.
  ASSERT_EQ(supplier.getHistory().size(), 20U);
  for (const RcCommandPtr& entry : supplier.getHistory()) {
    EXPECT_EQ(entry->getType(), REZ::eSewDualLayered);
    EXPECT_EQ(entry->getMyAbsoluteX(), 0.0);
    EXPECT_EQ(entry->getMyFFY(), 2.5);
    EXPECT_EQ(entry->getMyMinX(), -6.0);
    EXPECT_EQ(entry->getMyMaxX(), 6.0);
  }
  EXPECT_NE(supplier.getHistory().front().get(), supplier.getHistory().back().get())
      << "each addition keeps a copy of its own";
  EXPECT_EQ(trace.count("REZ/Info/Default> CSwcCommandSupplier::prepareCommandList() no list "
                        "available ------> we use dummy stitches....."),
            1U);
  // The processor is asked even though nothing has been processed; the dummies only fill in for
  // its answer.
  EXPECT_EQ(processor.historyRequests, (std::vector<std::vector<std::int32_t>>{{20, 1, 2, 3}}));
}

TEST_F(RegularSupplierTest, AProcessorWithoutStitchesLeavesTheHistoryAsItWas) {
  processor.history.append(stitch(1.0, 0.0, 1.0));
  supplier.prepareCommandList(0, -1, -1);
  // An empty answer is not an empty history: the one stitch from the first call stays.
  processor.history.clear();
  supplier.prepareCommandList(0, -1, -1);
  EXPECT_EQ(supplier.getHistory().size(), 1U);
}

TEST_F(RegularSupplierTest, PreparingAsksWhereTheProcessorStandsAndOnlyWhenTheHistoryIsEmpty) {
  processor.position.pattern = 2;
  processor.position.segment = 1;
  processor.position.action = 3;
  processor.history.append(stitch(1.0, 0.0, 1.0));
  supplier.prepareCommandListAtCurrentPosition();
  // Sends no request, because the call before has put a stitch into the history.
  supplier.prepareIfHistoryEmpty();
  supplier.setMaxHistoryStitches(7);
  supplier.clearHistory();
  // Now the history is empty, so it asks for the new length 7 with -1 for pattern, segment and
  // action, not for the current position 2, 1, 3.
  supplier.prepareIfHistoryEmpty();
  supplier.prepareCommandListFrom(4);
  EXPECT_EQ(processor.historyRequests,
            (std::vector<std::vector<std::int32_t>>{{20, 2, 1, 3}, {7, -1, -1, -1}, {7, 4, -1, -1}}));
}

TEST_F(RegularSupplierTest, EachSwitchPublishesTheBackSteppingMode) {
  EXPECT_TRUE(supplier.isRegularSewing());
  EXPECT_TRUE(callbacks.calls.empty()) << "the first switch happens before anybody listens";
  // Of these four calls only two change the strategy. Repeating the active one is silent, so the
  // mode is published as 1 once and as 0 once, each time ahead of its own notification.
  supplier.startBackSteppingActive();
  supplier.startBackSteppingActive();
  supplier.restart(0);
  supplier.startRegularSewing();
  EXPECT_EQ(callbacks.calls,
            (std::vector<std::string>{"publish 347 1", "onBackSteppingActive", "publish 347 0",
                                      "onRegularSewing", "sendBool 319 0"}));
}

// The interface's default versions raise an assertion and leave a trace line, so an implementation
// that does not override them is noticed on the first switch.
TEST(RegularSupplierCallback, TheInterfacesOwnSwitchesAreMistakes) {
  REZ::CSwcCommandSupplierCB base;
  vyxtest::CTraceCapture trace;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { base.startRegularSewing(); }),
            REZ::CSwcCommandSupplierCB::kAssertSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { base.startBackSteppingRestoring(); }),
            REZ::CSwcCommandSupplierCB::kAssertSource);
  EXPECT_EQ(trace.count("CSwcCommandSupplierCB::startRegularSewing()  base class does nothing"), 1U);
  EXPECT_EQ(
      trace.count("CSwcCommandSupplierCB::startBackSteppingRestoring()  base class does nothing"),
      1U);
}

}  // namespace
}  // namespace swc_command_supplier_test
