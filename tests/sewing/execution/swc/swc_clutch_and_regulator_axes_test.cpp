// The needle-bar clutch axis (commands only while the clutch takes part,
// one release once it no longer does, declutching, the published state)
// and the stitch-regulator axis (stitch lengths in thousandths, its limits
// from the published range or defaults).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sewing/execution/swc/swc_axis_fixture.h"
#include "sewing/execution/swc/swc_axis_klv.h"
#include "sewing/execution/swc/swc_axis_needle_bar_clutch.h"

namespace swc_clutch_and_regulator_axes_test {
namespace {

using namespace swcaxistest;

// The clutch axis is made on the SWC thread without anything to receive its messages, and a case
// calls attachActuator() when it needs an answering clutch. Commands then appear in `sent`,
// refusals in `lines`. Involvement, switched by enableDeclutch() and disableDeclutch(), decides
// whether engage() leads to a command.
class SwcClutchAxis : public SwcAxes {
 protected:
  void SetUp() override {
    SwcAxes::SetUp();
    clutch = makeAxis<SWC::CSwcAxisNeedleBarClutch>();
  }
  void TearDown() override {
    onSwc([this] { clutch.reset(); });
    SwcAxes::TearDown();
  }
  // Two recorders, as declutching and clutching are separate messages. Attaching them is also what
  // makes the axis find its actuator.
  void attachActuator() {
    attach<CClutchRecorder>();
    attach<CDeclutchRecorder>();
  }
  void engage(bool on) {
    onSwc([&] { clutch->setNeedleBarClutch(on); });
  }

  std::unique_ptr<SWC::CSwcAxisNeedleBarClutch> clutch;
};

TEST_F(SwcClutchAxis, WithoutItsActuatorTheClutchSendsNothingAndSaysSo) {
  // Both start as true so that the outcome can be seen: `done` has to turn false, while `state`
  // must stay untouched.
  bool done = true;
  bool state = true;
  onSwc([&] {
    // The second call runs only because the first one returns false. With setting and reading the
    // clutch that makes the four notes expected below.
    done = clutch->enableDeclutch() || clutch->disableDeclutch();
    clutch->setNeedleBarClutch(true);
    clutch->getNeedleBarClutchState(state);
  });
  EXPECT_FALSE(done);
  EXPECT_TRUE(state) << "left as the caller set it";
  EXPECT_EQ(takeLines(), std::vector<std::string>(4, "SWC/Info/Default>  !!! no NeedleBarClutch available !!!"));
  EXPECT_EQ(sent.entries(), std::vector<std::string>{});
  // The flags work without the actuator.
  clutch->setMyNeedleBarClutchHasToBeEnabled(true);
  clutch->setMyNeedleBarClutchHasToBeEngaged(true);
  EXPECT_TRUE(clutch->getMyNeedleBarClutchHasToBeEnabled());
  EXPECT_TRUE(clutch->getMyNeedleBarClutchHasToBeEngaged());
}

TEST_F(SwcClutchAxis, AnInvolvedClutchIsCommandedOnEveryCallAndAnUninvolvedOneIsReleasedOnce) {
  attachActuator();
  engage(true);
  EXPECT_EQ(sent.take(), std::vector<std::string>{}) << "not involved, not clutched";
  // Enabling declutching also marks the clutch as involved, which is what lets the next calls
  // through.
  onSwc([&] { EXPECT_TRUE(clutch->enableDeclutch()); });
  EXPECT_TRUE(clutch->getMyIsNeedleBarClutchInvolved());
  engage(true);
  engage(true);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgNBCEnableDeclutch true", "CMsgNBCSetNeedleBarClutch 1",
                                                   "CMsgNBCSetNeedleBarClutch 1"}));
  EXPECT_TRUE(clutch->getMyIsClutched());

  onSwc([&] { EXPECT_TRUE(clutch->disableDeclutch()); });
  // The argument is true, yet 0 is sent: the clutch is no longer involved but still engaged, so it
  // is released. That clears the clutched flag, and the second call finds nothing left to release.
  engage(true);
  engage(true);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgNBCEnableDeclutch false", "CMsgNBCSetNeedleBarClutch 0"}));
  EXPECT_FALSE(clutch->getMyIsClutched());
}

TEST_F(SwcClutchAxis, WhileTheAxesMayNotMoveTheClutchIsNotCommandedButDeclutchingIsSwitched) {
  attachActuator();
  // Set directly instead of through enableDeclutch(), so that no declutch message is in the
  // record.
  clutch->setMyIsNeedleBarClutchInvolved(true);
  SWC::CSwcLogicalAxis::setAxesMayMove(false);
  engage(true);
  onSwc([&] { clutch->disableDeclutch(); });
  EXPECT_EQ(sent.take(), std::vector<std::string>{"CMsgNBCEnableDeclutch false"});
  // A command held back must not count as given, or the remembered state would no longer match the
  // clutch.
  EXPECT_FALSE(clutch->getMyIsClutched());
}

TEST_F(SwcClutchAxis, TheActualStateIsThePublishedOneOrElseTheOneCommanded) {
  // Starts as true to show that the call writes false even when it returns false for want of a
  // published state.
  bool clutched = true;
  EXPECT_FALSE(clutch->readActualClutchState(clutched));
  EXPECT_FALSE(clutched);
  attachActuator();
  bool state = true;
  clutch->getNeedleBarClutchState(state);
  EXPECT_FALSE(state) << "nothing published: the state commanded";
  publish(new NBCI::CMsgNBCStateChanged(true));
  // The published state wins over the remembered command, which is still "not engaged" here.
  EXPECT_TRUE(clutch->readActualClutchState(clutched)) << "engaged, though never commanded";
  EXPECT_TRUE(clutched);
  clutch->getNeedleBarClutchState(state);
  EXPECT_TRUE(state);
}

// ---- the stitch regulator ----

class SwcRegulatorAxis : public SwcAxes {
 protected:
  void SetUp() override {
    SwcAxes::SetUp();
    regulator = makeAxis<SWC::CSwcAxisKLV>();
    // Attached for every case here, as the regulator is never tested without a receiver for its
    // lengths.
    attach<CLengthRecorder>();
  }
  void TearDown() override {
    onSwc([this] { regulator.reset(); });
    SwcAxes::TearDown();
  }
  void move(float value) {
    onSwc([&] { regulator->doMove(value); });
  }

  std::unique_ptr<SWC::CSwcAxisKLV> regulator;
};

TEST_F(SwcRegulatorAxis, EveryLengthIsSentInThousandthsAlsoWhenRepeatedOrWhileTheAxesMayNotMove) {
  SWC::CSwcLogicalAxis::setAxesMayMove(false);
  move(2.5F);
  // The repeated length is sent again; the axis does not filter out unchanged values.
  move(2.5F);
  // The sign is dropped and the thousandths are rounded: 1.2346 gives 1234.6, sent as 1235. The
  // value read back further down is the unrounded 1.2346.
  move(-1.2346F);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgASLSetStitchLength 2500", "CMsgASLSetStitchLength 2500",
                                                   "CMsgASLSetStitchLength 1235"}));
  EXPECT_EQ(takeLines(),
            std::vector<std::string>{"SWC/Info/Default>  value is negative !!!! \"ASL\" needs a unsigned long"});
  float actual = 0.0F;
  EXPECT_TRUE(regulator->readActualValue(actual));
  EXPECT_FLOAT_EQ(actual, 1.2346F) << "the absolute value";
  EXPECT_FALSE(regulator->isAvailable()) << "it never asks";
}

TEST_F(SwcRegulatorAxis, ItsOwnBlockingFlagStopsIt) {
  // A flag of the regulator's own, apart from setAxesMayMove(), which does not hold its lengths
  // back.
  regulator->setKLVSendingIsBlocked(true);
  move(2.5F);
  EXPECT_EQ(sent.take(), std::vector<std::string>{});
}

TEST_F(SwcRegulatorAxis, ItsLimitsComeFromThePublishedRangeOrFromNotedDefaults) {
  const auto limits = [this] {
    std::array<float, 4> mm{};
    // Preset to 7 so that the zeros expected without a range are known to have been written.
    std::array<std::int32_t, 4> steps{7, 7, 7, 7};
    regulator->getMaxValueLowerMm(mm[0]);
    regulator->getMaxValueUpperMm(mm[1]);
    regulator->getMinValueLowerMm(mm[2]);
    regulator->getMinValueUpperMm(mm[3]);
    regulator->getMaxValueLowerSteps(steps[0]);
    regulator->getMaxValueUpperSteps(steps[1]);
    regulator->getMinValueLowerSteps(steps[2]);
    regulator->getMinValueUpperSteps(steps[3]);
    return std::pair{mm, steps};
  };
  auto [mm, steps] = limits();
  EXPECT_EQ(mm, (std::array<float, 4>{-4.0F, 4.0F, -0.4F, 0.4F}));
  EXPECT_EQ(steps, (std::array<std::int32_t, 4>{0, 0, 0, 0})) << "no range: no steps";
  const std::string maxNote =
      "SWC/Info/Default> CSwcAxisKLV::getMaxValue() --> value is invalid --> default value used instead";
  const std::string minNote =
      "SWC/Info/Default> CSwcAxisKLV::getMinValue() --> value is invalid --> default value used instead";
  // One note for each getter in the order `limits` calls them: the four in millimetres, then the
  // four in steps.
  EXPECT_EQ(takeLines(), (std::vector<std::string>{maxNote, maxNote, minNote, minNote, maxNote, maxNote, minNote,
                                                   minNote}));

  // The range is in thousandths, so 500 to 6000 becomes 0.5 to 6.0, and the lower limits are the
  // negated upper ones. Steps are the length divided by the resolution: 6.0 / 0.05 = 120 and 0.5 /
  // 0.05 = 10.
  publish(new ASLI::CMsgASLRange(500, 6000, 0.05F));
  std::tie(mm, steps) = limits();
  EXPECT_EQ(mm, (std::array<float, 4>{-6.0F, 6.0F, -0.5F, 0.5F}));
  EXPECT_EQ(steps, (std::array<std::int32_t, 4>{-120, 120, -10, 10}));
  // A resolution of zero cannot be divided by, so 0.1 takes its place: 6.0 / 0.1 = 60 and 0.5 /
  // 0.1 = 5.
  publish(new ASLI::CMsgASLRange(500, 6000, 0.0F));
  std::tie(mm, steps) = limits();
  EXPECT_EQ(steps, (std::array<std::int32_t, 4>{-60, 60, -5, 5})) << "no resolution: steps of 0.1";
  // Once a range is published no default is used, so neither of the two rounds leaves a note, not
  // even the one without a resolution.
  EXPECT_EQ(takeLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace swc_clutch_and_regulator_axes_test
