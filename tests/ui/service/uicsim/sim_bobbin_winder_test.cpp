// The bobbin winder: from 0.1 with the motor running the levels it asks for
// each second, an empty bobbin that never winds, the motor's stop and
// restart, and the running threshold at the motor item's announced minimum.
#include "ui/service/uicsim/sim_bobbin_winder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim_fixture.h"

namespace sim_bobbin_winder_test {
namespace {

using UICSim::CUICSimBobbinWinder;
using Lines = std::vector<std::string>;

class SimBobbinWinder : public uicsimtest::SimRuntime {
 protected:
  std::vector<std::string> emulatorInputs() const override { return {UICSim::kBobbinFillLevelItem}; }
  void SetUp() override {
    SimRuntime::SetUp();
    emulator_->echoes = {UICSim::kBobbinFillLevelItem};
  }
  void TearDown() override {
    // The winder is destroyed in a UI job before the base tears the runtime down.
    ui_->run([&] { winder_.reset(); });
    SimRuntime::TearDown();
  }
  void make() { winder_ = makeOn<CUICSimBobbinWinder>(*ui_); }
  void report(const char* id, double value) { onUi([&] { (void)emulator_->report(id, value); }); }
  void wait(std::uint32_t ms) {
    advance(ms);
    // The empty job lets the UI catch up with the moved clock before the test reads the log or the
    // level.
    onUi([] {});
  }
  float level() {
    float value = -1.0f;
    onUi([&] { value = winder_->getFillLevelModel()->getValue(); });
    return value;
  }
  bool winding() {
    bool on = false;
    onUi([&] { on = winder_->isWinding(); });
    return on;
  }

  std::unique_ptr<CUICSimBobbinWinder> winder_;
};

TEST_F(SimBobbinWinder, FromATenthTheLevelGrowsByAFifthEachSecondUpToFull) {
  make();
  report(UICSim::kBobbinFillLevelItem, 0.1);
  report(UICSim::kBobbinMotorItem, 1.0);
  EXPECT_TRUE(winding());
  wait(999);
  EXPECT_EQ(log_.take(), Lines{});
  // 0.9 and another 0.2 would be 1.1, which is held at 1. A full bobbin still asks for 1 again
  // after a further second with the motor running.
  const Lines expected[] = {{"change BobbinWinderFillLevel 0.3"}, {"change BobbinWinderFillLevel 0.5"},
                            {"change BobbinWinderFillLevel 0.7"}, {"change BobbinWinderFillLevel 0.9"},
                            {"change BobbinWinderFillLevel 1"},   {"change BobbinWinderFillLevel 1"}};
  const float levels[] = {0.1f + 0.2f, 0.1f + 0.2f + 0.2f, 0.1f + 0.2f + 0.2f + 0.2f,
                          0.1f + 0.2f + 0.2f + 0.2f + 0.2f, 1.0f, 1.0f};
  // This ends the first second; each pass then checks before it waits, so the entries belong to
  // 1000, 2000 and so on up to 6000 ms.
  wait(1);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(log_.take(), expected[i]) << i;
    EXPECT_FLOAT_EQ(level(), levels[i]) << i;
    wait(1000);
  }
}

TEST_F(SimBobbinWinder, AnEmptyBobbinNeverWinds) {
  make();
  report(UICSim::kBobbinMotorItem, 1.0);
  // The motor is reported both before and after the level of 0, so neither order of arrival starts
  // the winding. Five seconds would have been time for five requests.
  report(UICSim::kBobbinFillLevelItem, 0.0);
  report(UICSim::kBobbinMotorItem, 0.5);
  wait(5000);
  EXPECT_FALSE(winding());
  EXPECT_EQ(log_.take(), Lines{});
}

TEST_F(SimBobbinWinder, StoppingTheMotorStopsAtOnceAndARestartBeginsAFullPeriod) {
  make();
  report(UICSim::kBobbinFillLevelItem, 0.1);
  report(UICSim::kBobbinMotorItem, 1.0);
  wait(600);
  report(UICSim::kBobbinMotorItem, 0.0);
  EXPECT_FALSE(winding());
  wait(3000);
  EXPECT_EQ(log_.take(), Lines{});
  report(UICSim::kBobbinMotorItem, 1.0);
  // The 600 ms run before the stop don't count: had they been kept, the request would come 400 ms
  // after the restart, within this silent stretch.
  wait(999);
  EXPECT_EQ(log_.take(), Lines{});
  wait(1);
  EXPECT_EQ(log_.take(), Lines{"change BobbinWinderFillLevel 0.3"});
}

TEST_F(SimBobbinWinder, TheMotorRunsAboveTheMinimumItsItemAnnounces) {
  make();
  // Of these numbers 0.5 is the minimum that decides: 0.4 stays below it and the motor counts as
  // stopped, 0.6 lies above it. The level of 0.1 is reported first, so the motor's value alone
  // holds the winding back.
  onUi([&] { emulator_->announce(UICSim::kBobbinMotorItem, 0.0, 1.0, 0.5, 2.0); });
  report(UICSim::kBobbinFillLevelItem, 0.1);
  report(UICSim::kBobbinMotorItem, 0.4);
  EXPECT_FALSE(winding());
  report(UICSim::kBobbinMotorItem, 0.6);
  EXPECT_TRUE(winding());
}

}  // namespace
}  // namespace sim_bobbin_winder_test
