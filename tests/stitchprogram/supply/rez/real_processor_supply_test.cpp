// The stitch supply over the real processor of the package registry: a small
// combination supplied stitch by stitch, stepped back and restored.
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
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "stitchprogram/supply/rez/utility_stitch_generators.h"
#include "supply_test_support.h"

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

}  // namespace
