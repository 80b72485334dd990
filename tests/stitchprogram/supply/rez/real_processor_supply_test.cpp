// The stitch supply over the real processor of the package registry: a small
// combination supplied stitch by stitch, stepped back and restored, and
// sewing resumed through the sewing processor's facade where it stood.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/processor.h"
#include "stitchprogram/processor/rez/processor_test_support.h"
#include "stitchprogram/supply/rez/rez_command_supplier.h"
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/rez_processor.h"
#include "stitchprogram/supply/rez/universal_sewing_processor.h"
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "stitchprogram/supply/rez/utility_stitch_generators.h"
#include "supply_test_support.h"

namespace real_processor_supply_test {
namespace {

using USPI::TDualLayeredCommandPtr;

struct SStitch {
  double absoluteX;
  double ffy;
  bool operator==(const SStitch&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SStitch& stitch) {
  return out << "(" << stitch.absoluteX << ", " << stitch.ffy << ")";
}

class RealProcessorSupply : public ::testing::Test {
 protected:
  RealProcessorSupply() {
    holder.setItsIUniversalSewingProcessorUserCB(&callbacks);
    supplier = std::make_unique<REZ::CRez2003CommandSupplier>(&holder, nullptr, regular, addOn,
                                                              tieUp);
  }
  ~RealProcessorSupply() override {
    supplier.reset();
    REZ::CRezManager::destroyInstance();
  }

  // A fresh registry with the combination processed, and the history
  // prepared from its first pattern: one segment zig-zagging in X, stepping
  // 1 .. 8 in Y.
  void load() {
    REZ::CRezManager::destroyInstance();
    processor = dynamic_cast<REZ::CProcessor*>(REZ::CRezManager::instance()->getProcessor());
    ASSERT_NE(processor, nullptr);
    processor->setUp(false);
    ASSERT_TRUE(processor->setCombination(reztest::newRealCombination(
        {{{{0.0F, 0.0F}, {0.5F, 1.0F}, {-0.5F, 2.0F}, {1.0F, 3.0F}, {-1.0F, 4.0F}, {1.5F, 5.0F},
           {-1.5F, 6.0F}, {2.0F, 7.0F}, {-2.0F, 8.0F}}}})));
    ASSERT_TRUE(processor->process(false));
    supplier->restartRegularSewing(0, true);
    callbacks.calls.clear();
    executing = REZ::CRezDualLayeredCommand::create(10, 0.0, 0.0, 0.0, 0.0);
  }
  void setBackStepping(bool on) {
    processor->findMachineControlInput(PARI::SEW_BACK_STEPPING)->getParameter()->setTempBool(on);
    supplier->applyBackSteppingParameter(PARI::SEW_BACK_STEPPING);
  }
  // The next n stitches, each asked with the one before as the one executed.
  std::vector<SStitch> supply(int n) {
    std::vector<SStitch> stitches;
    for (int i = 0; i < n; ++i) {
      const TDualLayeredCommandPtr next = supplier->getNextRezDualLayeredCommand(executing);
      if (next.isNull()) break;
      stitches.push_back({next->getMyAbsoluteX(), next->getMyFabricFeedY()});
      executing = next;
    }
    return stitches;
  }

  supplytest::CFreshSupplyState fresh;
  REZ::CProcessor* processor = nullptr;
  supplytest::CRecordingCallbacks callbacks;
  REZ::CUniversalSewingProcessorCB holder;
  REZ::CSwcCommandSupplier regular;
  REZ::CSwcCommandSupplierAddOnStitches addOn;
  REZ::CSwcCommandSupplierTieUpStitches tieUp;
  std::unique_ptr<REZ::CRez2003CommandSupplier> supplier;
  TDualLayeredCommandPtr executing;
};

TEST_F(RealProcessorSupply, ThreeStepsBackAreRestoredAndSewingGoesOn) {
  load();
  const std::vector<SStitch> sewn = supply(8);
  ASSERT_EQ(sewn.size(), 8U);

  load();
  EXPECT_EQ(supply(4), std::vector<SStitch>(sewn.begin(), sewn.begin() + 4));
  setBackStepping(true);
  // Back from the stitch about to be sewn, each with the feed of the stitch
  // before it reversed. The stitch about to be sewn is taken from the
  // processor silently, so its place is the processor's: restoring hands it
  // back as recorded.
  const std::vector<SStitch> back = supply(3);
  ASSERT_EQ(back.size(), 3U);
  EXPECT_EQ(back[0].ffy, -sewn[3].ffy);
  EXPECT_EQ(back[1], (SStitch{sewn[3].absoluteX, -sewn[2].ffy}));
  EXPECT_EQ(back[2], (SStitch{sewn[2].absoluteX, -sewn[1].ffy}));

  setBackStepping(false);
  EXPECT_EQ(supply(4), (std::vector<SStitch>{sewn[1], sewn[2], sewn[3],
                                             {back[0].absoluteX, sewn[4].ffy}}));
  EXPECT_TRUE(regular.isRegularSewing());
  std::vector<double> feeds;
  for (const SStitch& stitch : supply(3)) feeds.push_back(stitch.ffy);
  EXPECT_EQ(feeds, (std::vector<double>{sewn[5].ffy, sewn[6].ffy, sewn[7].ffy}))
      << "regular sewing goes on where the processor stands";
  EXPECT_EQ(callbacks.calls,
            (std::vector<std::string>{"publish 347 1", "onBackSteppingActive", "publish 347 2",
                                      "sendBool 319 0", "publish 347 0", "onRegularSewing",
                                      "sendBool 319 0"}));
}

// ---- resuming where sewing stood ----

// The facade over this supplier and the real processor, as the sewing
// controller sees the stitch supply.
class ResumedSupply : public RealProcessorSupply {
 protected:
  void loadWithFacade() {
    facade.reset();
    adapter.reset();
    load();
    adapter = std::make_unique<REZ::CRez2003Processor>(processor,
                                                       REZ::CRezManager::instance()->getErrorManager());
    facade = std::make_unique<REZ::CUniversalSewingProcessor>(&holder, supplier.get(), adapter.get(),
                                                              nullptr);
  }
  ~ResumedSupply() override {
    facade.reset();
    adapter.reset();
  }
  // The next n stitches through the facade, as stitch execution asks.
  std::vector<SStitch> sew(int n) {
    std::vector<SStitch> stitches;
    for (int i = 0; i < n; ++i) {
      const TDualLayeredCommandPtr next = facade->getNextRezDualLayeredCommand(executing);
      stitches.push_back({next->getMyAbsoluteX(), next->getMyFabricFeedY()});
      executing = next;
    }
    return stitches;
  }
  struct SPosition {
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
  };
  SPosition position() {
    SPosition at;
    (void)facade->getCommandIteratorPosition(at.pattern, at.segment, at.action);
    return at;
  }
  bool rewindTo(const SPosition& at) { return facade->rewind(at.pattern, at.segment, at.action, false); }
  // Each stitch as sewn without a stop.
  std::vector<SStitch> sewnWithoutAStop() {
    load();
    return supply(8);
  }
  float temporaryBreak() {
    return processor->findMachineControlInput(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END)
        ->getParameter()
        ->getValue(PARI::TEMP, true)
        ->getFloat();
  }

  std::unique_ptr<REZ::CRez2003Processor> adapter;
  std::unique_ptr<REZ::CUniversalSewingProcessor> facade;
};

// The stitch manager resumes with a rewind to where the processor's command
// iterator stands. The stitch handed out from there waits at the machine:
// it comes once more, and sewing goes on after it, none lost, none twice,
// and the stitch history holds each stitch once. The sewer's temporary
// break is over, as after every rewind.
TEST_F(ResumedSupply, SewingResumedWhereItStoodGoesOnWithTheStitchThatWaited) {
  const std::vector<SStitch> sewn = sewnWithoutAStop();
  ASSERT_EQ(sewn.size(), 8U);
  loadWithFacade();
  EXPECT_EQ(sew(4), std::vector<SStitch>(sewn.begin(), sewn.begin() + 4));
  processor->findMachineControlInput(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END)->getParameter()->setTempFloat(1.0F);

  EXPECT_TRUE(rewindTo(position()));
  EXPECT_EQ(temporaryBreak(), 0.0F) << "the temporary break is over";
  EXPECT_EQ(sew(3), std::vector<SStitch>(sewn.begin() + 3, sewn.begin() + 6));

  setBackStepping(true);
  const std::vector<SStitch> back = supply(4);
  ASSERT_EQ(back.size(), 4U);
  EXPECT_EQ(back[0].ffy, -sewn[5].ffy);
  EXPECT_EQ(back[1], (SStitch{sewn[5].absoluteX, -sewn[4].ffy}));
  EXPECT_EQ(back[2], (SStitch{sewn[4].absoluteX, -sewn[3].ffy}));
  EXPECT_EQ(back[3], (SStitch{sewn[3].absoluteX, -sewn[2].ffy})) << "the stitch that waited is in the history once";
}

// Every other rewind is the processor's: the first stitch after it starts
// the current segment again, and no stitch waits any more, so a rewind to
// where the processor then stands is the processor's too.
TEST_F(ResumedSupply, ARewindThatMovesTheProcessorStartsTheSegmentAgainAndLeavesNoStitchWaiting) {
  const std::vector<SStitch> sewn = sewnWithoutAStop();
  loadWithFacade();
  (void)sew(4);
  const SPosition stood = position();
  ASSERT_GE(stood.action, 1);
  EXPECT_TRUE(rewindTo({stood.pattern, stood.segment, stood.action - 1}));
  EXPECT_TRUE(rewindTo(position()));
  EXPECT_EQ(sew(2), std::vector<SStitch>(sewn.begin(), sewn.begin() + 2));
}

// Only where the last stitch was handed out: a resume at the position after
// a rewind and nothing handed out since, or before anything was handed out,
// is the processor's rewind.
TEST_F(ResumedSupply, WithNoStitchHandedOutSinceARewindTheProcessorRewinds) {
  const std::vector<SStitch> sewn = sewnWithoutAStop();
  loadWithFacade();
  EXPECT_TRUE(rewindTo(position())) << "nothing handed out yet";
  EXPECT_EQ(sew(3), std::vector<SStitch>(sewn.begin(), sewn.begin() + 3));
  EXPECT_TRUE(rewindTo({0, 0, -1}));
  EXPECT_EQ(sew(1), std::vector<SStitch>(sewn.begin(), sewn.begin() + 1));
}

}  // namespace
}  // namespace real_processor_supply_test
