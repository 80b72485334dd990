// The current observer: raw values become mA (a raw 0 is a large current),
// a current above its limit for the warm-up time blocks the drive once and
// again at every drive start until it has been normal for the cool-down
// time, the limit follows the drive's low-current range, the mean is
// published in steps of more than 50 mA, and the power evaluator's first
// mean divides by one more than its samples.
#include "maindrive/ums/current_observer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "maindrive/ums/drive.h"
#include "maindrive/ums/ums_trace.h"
#include "parameters/pari/param_cmd.h"
#include "ums_fixture.h"

namespace current_observer_test {
namespace {

using umstest::VirtualClock;
using UMS::CCurrentObserver;

// A stored configuration and a fake analogue input feed a current observer that samples on virtual
// time, while a second thread watches what it publishes. Tests either let the clock drive the
// sampling or hand raw values to the observer directly. Results are read from its getters, from
// the raised messages and trace lines, and from the watch, whose deliveries need the clock drained
// first. The fixture for the power evaluator builds on the first one, mostly leaves the input out
// and supplies both speed and samples itself, so the means can be worked out by hand.
constexpr const char* kConfig =
    "<root>\n<UMS_CCurrentObserverConfig ID=\"1\">\n<OverCurrentFastMA>5200 </OverCurrentFastMA>\n"
    "<OverCurrentSlowMA>3500 </OverCurrentSlowMA>\n<WarmUpTimeMs>%WARM% </WarmUpTimeMs>\n"
    "<FactorM>-3746 </FactorM>\n<OffsetFastMA>8802 </OffsetFastMA>\n<OffsetSlowMA>8802 </OffsetSlowMA>\n"
    "<ReferenceVoltageMV>3300 </ReferenceVoltageMV>\n<CoolDownTimeMs>6000 </CoolDownTimeMs>\n"
    "<PowerEvaluator v=\"UMS_CPowerEvaluator\">\n<IdleCurrent>5.300000e-001 </IdleCurrent>\n"
    "<ConstantTorque>%TORQUE% </ConstantTorque>\n<GearRatio>8.330000e+000 </GearRatio>\n"
    "</PowerEvaluator>\n</UMS_CCurrentObserverConfig>\n</root>\n";

// Fills the two gaps in the text. The lengths 6 and 8 are those of the placeholders themselves, so
// they must change along with them.
std::string config(const std::string& warmUp = "3000", const std::string& torque = "3.920000e+001") {
  std::string text = kConfig;
  text.replace(text.find("%WARM%"), 6, warmUp);
  text.replace(text.find("%TORQUE%"), 8, torque);
  return text;
}

using umstest::CWatch;

class CurrentObserver : public umstest::MainDriveRuntime {
 protected:
  void SetUp() override {
    MainDriveRuntime::SetUp();
    observerThread = &thread("WATCH", 20);
    // The watch lives on a thread of its own and is destroyed there too; tests drain the clock
    // before they look at what it noted.
    watch = makeOn<CWatch>(*observerThread, PARI::VYX_CURRENT);
    onDrive([this] { driveState = std::make_unique<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender>(); });
  }
  void TearDown() override {
    onDrive([this] {
      // The observer was given a raw pointer to the drive, so it goes before the drive.
      observer.reset();
      drive.reset();
      driveState.reset();
    });
    observerThread->run([this] { watch.reset(); });
    UMS::getTraceSource().resetLevel();
    MainDriveRuntime::TearDown();
  }
  // The observer of the drive (none: the fast limit), configured and
  // sampling; answers the initialisation's answer.
  std::string makeObserver(const std::string& stored = config(), bool withInput = true) {
    // The configuration has to be in the store before the observer resolves and reads it.
    store.objects["UMS_CCurrentObserverConfig"] = stored;
    if (withInput) IOPI::getIOPointMGR()->registerIOPoint("aiMainMotorCurrent", &current);
    umstest::CPhaseAnswer answer;
    onDrive([&] {
      // A test that wants a drive must make it before calling this; otherwise the pointer is null.
      observer = std::make_unique<CCurrentObserver>(drive.get(), ums->getReactiveThread());
      ASSERT_TRUE(observer->resolveRelations());
      EXPECT_TRUE(observer->readConfiguration());
      observer->initialize(answer.token());
    });
    // Read straight after the job, so the initialisation must have answered before onDrive()
    // returns.
    return answer.answer;
  }
  // Goes past the timed sampling, but the value still counts as a sample for the mean. Sample and
  // reading share one job, so no timed sample can come between them.
  std::int32_t milliAmperesOf(std::uint32_t raw) {
    std::int32_t value = 0;
    onDrive([&] {
      observer->onCurrentSample(raw);
      value = observer->getCurrent();
    });
    return value;
  }
  void sendDriveState(std::int32_t state) {
    onDrive([&] { driveState->send(state); });
  }

  vyxtest::CRunner* observerThread = nullptr;
  std::unique_ptr<CWatch> watch;
  std::unique_ptr<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender> driveState;
  std::unique_ptr<UMS::CDrive> drive;
  std::unique_ptr<CCurrentObserver> observer;
};

struct SConversion {
  std::uint32_t raw;
  std::int32_t milliAmperes;
};

// The expected values follow from the configuration: 1591 * 3300 / 4095 is 1282 mV, times -3746 /
// 1000 is -4802, plus 8802 gives 4000 mA. Fractions are cut at both steps, which is why 2048 gives
// 2622: 1650 mV, then -6180.
TEST_F(CurrentObserver, RawValuesBecomeMilliAmperesWithTheNegativeSlope) {
  makeObserver();
  constexpr auto kCases = std::to_array<SConversion>({
      {0, 8802}, {4095, -3559}, {2867, 149}, {2048, 2622}, {1591, 4000},
  });
  for (const SConversion& c : kCases) EXPECT_EQ(milliAmperesOf(c.raw), c.milliAmperes) << c.raw;
  // Belongs to the last case of the table, raw 1591.
  EXPECT_EQ(observer->getCurrentAdcMv(), 1282);
}

TEST_F(CurrentObserver, TheIdleCurrentOfTheFactoryNetworkStaysBelowTheLimit) {
  EXPECT_EQ(makeObserver(), "done");
  // Far longer than the warm-up of 3000 ms, so a current wrongly taken as too high would have been
  // reported.
  VirtualClock::advance(10000);
  EXPECT_EQ(observer->getCurrent(), 149);
  EXPECT_FALSE(observer->isWarmingUp());
  EXPECT_FALSE(observer->isOverCurrent());
  EXPECT_TRUE(raised.entries().empty());
}

TEST_F(CurrentObserver, AHighCurrentForTheWarmUpTimeBlocksTheDriveOnceAndAtEveryStartUntilCooledDown) {
  makeObserver();
  current.value = 0;
  // Samples come every 100 ms. The first high one at 100 starts the warm-up of 3000 ms, so it ends
  // at 3100 and 3099 is the last moment before.
  VirtualClock::advance(3099);
  EXPECT_TRUE(observer->isWarmingUp());
  EXPECT_TRUE(raised.entries().empty());
  VirtualClock::advance(1);
  EXPECT_TRUE(observer->isOverCurrent());
  EXPECT_EQ(raised.take(), (std::vector<std::string>{"28 Current overflow or Overheat"}));
  EXPECT_TRUE(lines.has("UMS/Error/Default> Main Motor Blocked: Current overflow or Overheat"));
  VirtualClock::drain();
  EXPECT_EQ(watch->items.take(), (std::vector<std::string>{"37 violated"}));
  // The current stays high for another second, yet nothing new is raised until the drive starts.
  VirtualClock::advance(1000);
  EXPECT_TRUE(raised.entries().empty());
  sendDriveState(1);
  sendDriveState(0);
  // Two states were sent but one message came: the start repeats the report, the stop does not.
  EXPECT_EQ(raised.take(), (std::vector<std::string>{"28 Current overflow or Overheat"}));
  // Normal again: the cool-down, restarted by a high sample in it.
  current.value = 2867;
  VirtualClock::advance(3000);
  EXPECT_TRUE(observer->isCoolingDown());
  current.value = 0;
  // Lets exactly one high sample through, which is enough to drop the 3000 ms of cool-down
  // gathered so far.
  VirtualClock::advance(100);
  EXPECT_FALSE(observer->isCoolingDown());
  current.value = 2867;
  // The first normal sample comes 100 ms after the high one, so the 6000 ms end 6100 ms after it.
  // At 5900 the drive is still blocked; the 200 ms further down reach the end.
  VirtualClock::advance(5900);
  EXPECT_TRUE(observer->isOverCurrent());
  sendDriveState(1);
  EXPECT_EQ(raised.take().size(), 1u);
  VirtualClock::advance(200);
  EXPECT_FALSE(observer->isOverCurrent());
  sendDriveState(1);
  EXPECT_TRUE(raised.entries().empty());
  sendDriveState(0);
}

TEST_F(CurrentObserver, AShortHighCurrentWithinTheWarmUpIsNotReported) {
  makeObserver();
  current.value = 0;
  // The warm-up began at 100 ms, so 2400 of its 3000 ms have passed when the current falls. The
  // 5000 ms that follow would have completed it had it not been given up.
  VirtualClock::advance(2500);
  current.value = 2867;
  VirtualClock::advance(5000);
  EXPECT_FALSE(observer->isWarmingUp());
  EXPECT_TRUE(raised.entries().empty());
}

TEST_F(CurrentObserver, TheLimitIsTheSlowOneWhileTheDriveMarksTheLowCurrentRange) {
  // Has to be stored before the drive reads its configuration below.
  store.objects["UMS_CDrive"] = umstest::driveConfig({{"LowSpeedLowCurrent", "1"}});
  registerPoints({"aiMainMotorCurrent"});
  onDrive([&] {
    drive = std::make_unique<UMS::CDrive>(ums->getReactiveThread());
    ASSERT_TRUE(drive->createParts());
    EXPECT_TRUE(drive->readConfiguration());
    // An empty token: nobody waits for the drive's answer here.
    drive->initialize(SYMI::TConfirmationTokenPtr());
  });
  // Without a warm-up a sample over the limit counts at once, so the result depends on nothing but
  // which limit applies.
  makeObserver(config("0"));
  // 4000 mA: below the fast limit, above the slow one.
  current.value = 1591;
  VirtualClock::advance(1000);
  EXPECT_FALSE(observer->isWarmingUp());
  EXPECT_FALSE(observer->isOverCurrent());
  // Called for its effect on the low-current range; the converted value is not needed. The limit
  // drops from 5200 to 3500 while the current stays at 4000 mA.
  onDrive([&] { (void)drive->speedToDac(50); });
  ASSERT_TRUE(drive->isLowSpeedLowCurrentActive());
  VirtualClock::advance(200);
  EXPECT_TRUE(observer->isOverCurrent());
  onDrive([&] { (void)drive->speedToDac(500); });
  VirtualClock::advance(100);
  // The same 4000 mA is normal again under the fast limit, but the block is not lifted at once:
  // the cool-down has to pass first.
  EXPECT_TRUE(observer->isCoolingDown());
}

TEST_F(CurrentObserver, TheMeanIsPublishedOnlyWhenItMovedByMoreThanFiftyMilliAmperes) {
  makeObserver();
  // Ten samples fill the mean, so that it equals the sample value of 2622.
  for (int i = 0; i < 10; ++i) (void)milliAmperesOf(2048);
  EXPECT_EQ(observer->getPublishedCurrent(), 2622);
  VirtualClock::drain();
  const std::vector<std::string> filling = watch->parameters.take();
  ASSERT_FALSE(filling.empty());
  // The mean may be published several times while it fills, so just the last value is checked.
  EXPECT_EQ(filling.back(), "2622");
  // One sample moves the mean by 45 mA, the second by 90.
  (void)milliAmperesOf(2198);
  // Raw 2198 is 2168 mA, 454 below the mean, and a tenth of that is 45. The mean is now 2577,
  // within 50 of the published value, so it is held back; the next sample brings it to 2532.
  EXPECT_EQ(observer->getPublishedCurrent(), 2622);
  (void)milliAmperesOf(2198);
  EXPECT_EQ(observer->getPublishedCurrent(), 2532);
  VirtualClock::drain();
  EXPECT_EQ(watch->parameters.take(), (std::vector<std::string>{"2532"}));
}

TEST_F(CurrentObserver, OverCurrentControlSwitchesTheSamplingBetweenTenAndAHundredMs) {
  makeObserver();
  VirtualClock::advance(1000);
  UMSI::CMsgUMSOverCurrentControl::CMsgUMSOverCurrentControlSender* control = nullptr;
  // Made and deleted on the drive thread. A plain pointer keeps it across the jobs, and since the
  // checks in between do not end the test, the delete is reached.
  onDrive([&] { control = new UMSI::CMsgUMSOverCurrentControl::CMsgUMSOverCurrentControlSender(); });
  current.reads = 0;
  onDrive([&] { control->send(true); });
  VirtualClock::advance(100);
  // Ten reads in 100 ms are one every 10 ms; the same count over 1000 ms further down is one every
  // 100 ms.
  EXPECT_EQ(current.reads, 10);
  onDrive([&] { control->send(false); });
  current.reads = 0;
  VirtualClock::advance(1000);
  EXPECT_EQ(current.reads, 10);
  onDrive([&] { delete control; });
}

// The initialisation must not wait for a first sample, as none will come.
TEST_F(CurrentObserver, WithoutTheInputNothingIsSampledAndTheInitialisationIsDone) {
  EXPECT_EQ(makeObserver(config(), false), "done");
  VirtualClock::advance(5000);
  EXPECT_EQ(current.reads, 0);
  EXPECT_EQ(observer->getPublishedCurrent(), 0);
  EXPECT_TRUE(raised.entries().empty());
}

TEST_F(CurrentObserver, ANegativeTimeFailsTheReadingWithALineNamingTheKey) {
  store.objects["UMS_CCurrentObserverConfig"] = config("-1");
  onDrive([&] {
    // A separate probe, because makeObserver() expects the reading to succeed.
    CCurrentObserver probe(nullptr, ums->getReactiveThread());
    ASSERT_TRUE(probe.resolveRelations());
    EXPECT_FALSE(probe.readConfiguration());
  });
  EXPECT_TRUE(lines.has("\"UMS_CCurrentObserverConfig\" WarmUpTimeMs -1 cannot be used"));
}

// ---- the power evaluator ----

class PowerEvaluator : public CurrentObserver {
 protected:
  void SetUp() override {
    // Comes first because the thread used on the next line is made there.
    CurrentObserver::SetUp();
    powerWatch = makeOn<CWatch>(*observerThread, PARI::SRC_MAIN_MOTOR_POWER);
    onDrive([this] { speedSender = std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>(); });
    // The line with the actual power is traced at this level; the base fixture's teardown resets
    // it.
    UMS::getTraceSource().setLevel(TCSI::eTraceInfo);
  }
  void TearDown() override {
    observerThread->run([this] { powerWatch.reset(); });
    onDrive([this] { speedSender.reset(); });
    CurrentObserver::TearDown();
  }
  // The speed reaches the evaluator as a parameter message, not through a call, so it has to be
  // sent before the evaluation that uses it.
  void publishShaftSpeed(std::int32_t rpm) {
    onDrive([&] {
      speedSender->send(PARI::makeParameter(PARI::VYX_CURRENT_SPEED, new PARI::CVariant(rpm)));
    });
  }
  // Three samples, then the evaluation.
  void evaluateThreeSamples(std::int32_t milliAmperes) {
    // One job for samples and evaluation keeps timed work on the drive thread from falling between
    // them.
    onDrive([&] {
      CCurrentObserver::CPowerEvaluator* evaluator = observer->getPowerEvaluator();
      for (int i = 0; i < 3; ++i) evaluator->addSample(milliAmperes);
      evaluator->evaluate();
    });
  }

  std::unique_ptr<CWatch> powerWatch;
  std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> speedSender;
};

TEST_F(PowerEvaluator, TheFirstMeanDividesByOneMoreThanTheSamplesAndThePowerIsPublished) {
  // Without the input no timed samples mix with those added by hand. The mean is then 3 * 2000 / 4
  // = 1500.
  makeObserver(config(), false);
  publishShaftSpeed(600);
  // The start counts one sample of 0: the first mean is 1500 mA.
  evaluateThreeSamples(2000);
  // 2 * 3.142 * 600 / 60 * 8.33 * (1.5 - 0.53) / 39.2
  EXPECT_NEAR(observer->getPowerEvaluator()->getPower(), 12.95290, 1e-5);
  EXPECT_TRUE(lines.has("UMS/Info/Processing> Actual Power 12.9529W"));
  VirtualClock::drain();
  EXPECT_EQ(powerWatch->parameters.take(), (std::vector<std::string>{"1.295290e+001"}));
  // Nothing more to evaluate: the power stays.
  onDrive([&] { observer->getPowerEvaluator()->evaluate(); });
  EXPECT_NEAR(observer->getPowerEvaluator()->getPower(), 12.95290, 1e-5);
  // The evaluation cleared the count, and an evaluation without samples leaves it at 0 and does
  // not divide by it.
  EXPECT_EQ(observer->getPowerEvaluator()->getSampleCount(), 0);
}

TEST_F(PowerEvaluator, AChangeOfATenthOfAWattOrLessIsNotPublished) {
  makeObserver(config(), false);
  publishShaftSpeed(600);
  // The start counts one sample of 0: the first mean is 1500 mA.
  evaluateThreeSamples(2000);
  VirtualClock::drain();
  (void)powerWatch->parameters.take();
  publishShaftSpeed(604);
  // The extra sample is counted for the first mean alone, so this one is 3 * 1500 / 3 = 1500
  // again. Just the speed differs: 12.9529 * 604 / 600 is 13.039 W, 0.086 more, so neither the
  // published nor the stored power changes.
  evaluateThreeSamples(1500);
  VirtualClock::drain();
  EXPECT_TRUE(powerWatch->parameters.take().empty());
  EXPECT_NEAR(observer->getPowerEvaluator()->getPower(), 12.95290, 1e-5);
}

TEST_F(PowerEvaluator, AConstantTorqueOfZeroBecomesOne) {
  makeObserver(config("3000", "0.000000e+000"), false);
  publishShaftSpeed(600);
  // The start counts one sample of 0: the first mean is 1500 mA.
  evaluateThreeSamples(2000);
  // Dividing by 1 and not by 39.2 makes the power 39.2 times as large, about 507.75 W. The
  // tolerance is wider because the rounding of 12.95290 is multiplied too.
  EXPECT_NEAR(observer->getPowerEvaluator()->getPower(), 12.95290 * 39.2, 1e-3);
}

}  // namespace
}  // namespace current_observer_test
