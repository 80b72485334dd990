// The brake while braking: continuously or pulse-width modulated in 10 ms
// ticks, every braked tick counted; and the over-heat watch over the brake
// time of a sliding window of seconds, reported once, re-armed, and
// repeated with every drive-state message while it lasts.
#include "maindrive/ums/brake_pwm.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ums_fixture.h"

namespace brake_pwm_test {
namespace {

using umstest::VirtualClock;
using Writes = std::vector<std::pair<std::uint64_t, std::uint32_t>>;
using UMS::CBrakeObserver;
using UMS::CBrakePWM;

// Braking is played on a virtual clock and judged by two records: the time and value of each write
// to a fake output, and the brake time an observer sums once a second. The first fixture joins the
// modulator to an observer and moves the clock through whole cycles. The second leaves the
// modulator out and hands brake times straight to an observer with a small limit and a short
// window, so that single seconds can be reasoned about. The objects are made, called and destroyed
// in jobs on the drive thread, while the test body moves the clock between the jobs.
class BrakePWM : public umstest::MainDriveRuntime {
 protected:
  void SetUp() override {
    MainDriveRuntime::SetUp();
    onDrive([this] {
      observer = std::make_unique<CBrakeObserver>();
      pwm = std::make_unique<CBrakePWM>(ums->getReactiveThread());
      pwm->setOutput(&brake);
      pwm->setObserver(observer.get());
      // The assertion leaves just this lambda, not SetUp; gtest then skips the test body because
      // of the fatal failure.
      ASSERT_TRUE(pwm->startBehavior());
    });
  }
  void TearDown() override {
    onDrive([this] {
      // The modulator holds a raw pointer to the observer, so it goes first.
      pwm.reset();
      observer.reset();
    });
    MainDriveRuntime::TearDown();
  }
  // The brake time the observer's next tick sums.
  std::int32_t brakeTimeAtNextSecond() {
    // At 1240 ms this moves on by 760 to 2000. On a whole second it moves a full 1000, so a tick
    // is passed in either case.
    VirtualClock::advance(static_cast<std::uint32_t>(1000 - VirtualClock::nowMs() % 1000));
    return observer->getBrakeTime();
  }

  std::unique_ptr<CBrakeObserver> observer;
  std::unique_ptr<CBrakePWM> pwm;
};

struct SDuty {
  std::int32_t percent;
  // Pairs of milliseconds since the start and the value written.
  Writes writes;  // in the first 240 ms
  std::int32_t brakeTimeMs;  // reported in those 240 ms
};

// Twelve ticks of 10 ms make a cycle of 120 ms. At 50 percent the brake is on for six ticks, so it
// is released at 60 and 180 and the two cycles give 120 ms. At 0 percent one tick per cycle
// remains, which gives 20 ms.
TEST_F(BrakePWM, TheDutyCycleDecidesTheBrakesPhasesOfATwelveTickCycle) {
  const std::array<SDuty, 3> cases = {{
      {100, {{0, 1}, {239, 0}}, 0},
      {50, {{0, 1}, {60, 0}, {120, 1}, {180, 0}}, 120},
      {0, {{0, 1}, {10, 0}, {120, 1}, {130, 0}}, 20},
  }};
  for (const SDuty& c : cases) {
    SCOPED_TRACE(c.percent);
    // Each case starts on a whole second, so the observer's slot is clean.
    VirtualClock::advance(static_cast<std::uint32_t>(1000 - VirtualClock::nowMs() % 1000));
    const std::uint64_t start = VirtualClock::nowMs();
    brake.writes.clear();
    onDrive([&] { pwm->start(c.percent); });
    // One millisecond short of the third cycle, which would begin at 240 with another write of 1.
    // In the modulated cases the brake is already released by then, so the stop adds no write.
    VirtualClock::advance(239);
    onDrive([&] { pwm->stop(); });
    Writes relative;
    for (const auto& [time, value] : brake.writes) relative.emplace_back(time - start, value);
    EXPECT_EQ(relative, c.writes);
    EXPECT_EQ(brake.value, 0u);
    // The window is long: the sum holds the cases before.
    const std::int32_t before = observer->getBrakeTime();
    // The difference leaves this case's own share. The earlier sum has to be read in a statement
    // before, since this call moves the clock.
    EXPECT_EQ(brakeTimeAtNextSecond() - before, c.brakeTimeMs);
  }
}

// Had the second start taken over, its 50 percent would have released the brake at 60 ms, well
// within the 200 ms waited. The single write of 1 shows that the first start still holds.
TEST_F(BrakePWM, AStartWhileBrakingAndAStopWhileNotBrakingAreDropped) {
  onDrive([&] { pwm->stop(); });
  EXPECT_TRUE(brake.writes.empty());
  onDrive([&] { pwm->start(100); });
  onDrive([&] { pwm->start(50); });
  VirtualClock::advance(200);
  EXPECT_EQ(brake.values(), (std::vector<std::uint32_t>{1}));
  EXPECT_TRUE(pwm->isBraking());
}

TEST_F(BrakePWM, WithoutAnOutputThePhasesRunAndNothingIsWritten) {
  onDrive([&] {
    pwm->setOutput(nullptr);
    pwm->start(50);
  });
  VirtualClock::advance(239);
  onDrive([&] { pwm->stop(); });
  EXPECT_TRUE(brake.writes.empty());
  // Two cycles of 60 ms are still counted, so the heat watch does not depend on an output being
  // set.
  EXPECT_EQ(brakeTimeAtNextSecond(), 120);
}

// ---- the over-heat watch ----

class BrakeObserver : public umstest::MainDriveRuntime {
 protected:
  void TearDown() override {
    onDrive([this] {
      observer.reset();
      driveState.reset();
    });
    MainDriveRuntime::TearDown();
  }
  // An observer of MaxBrakeTimeMs 100 over ObservingTimeS 3.
  void makeObserver() {
    onDrive([this] {
      observer = std::make_unique<CBrakeObserver>();
      driveState = std::make_unique<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender>();
      ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv,
                                    "<root>\n<UMS_CBrakeObserver ID=\"1\">\n<MaxBrakeTimeMs>100 </MaxBrakeTimeMs>\n"
                                    "<ObservingTimeS>3 </ObservingTimeS>\n<Log>0 </Log>\n</UMS_CBrakeObserver>\n"
                                    "</root>\n",
                                    *observer),
                SERI::eStateOk);
      EXPECT_TRUE(observer->checkConfiguration());
    });
  }
  // The time counts towards the current second and shows in the sum after the next tick.
  void brakeFor(std::int32_t ms) {
    onDrive([&] { observer->addBrakeTime(ms); });
  }
  // Taking empties the list, so a call returns just what was raised since the one before.
  std::vector<std::string> reports() { return raised.take(); }

  std::unique_ptr<CBrakeObserver> observer;
  std::unique_ptr<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender> driveState;
};

TEST_F(BrakeObserver, TooMuchBrakeTimeInTheWindowIsReportedOnceAndRepeatedWithEveryDriveState) {
  makeObserver();
  brakeFor(60);
  VirtualClock::advance(1000);
  brakeFor(50);
  VirtualClock::advance(1000);
  // 60 ms from the first second and 50 from the next make 110, above the limit of 100.
  EXPECT_EQ(observer->getBrakeTime(), 110);
  EXPECT_TRUE(observer->isOverHeated());
  EXPECT_EQ(reports(), (std::vector<std::string>{"28 Brake OverHeat"}));
  EXPECT_TRUE(lines.has("UMS_CBrakeObserver/Error/Default> Main Motor Blocked: Brake Overheat"));
  // The states 1 and 0 are both sent to show that the repetition does not depend on the value.
  onDrive([&] { driveState->send(1); });
  onDrive([&] { driveState->send(0); });
  EXPECT_EQ(reports(), (std::vector<std::string>{"28 Brake OverHeat", "28 Brake OverHeat"}));
}

TEST_F(BrakeObserver, TheWindowSlidesAndTheReportIsReArmedWhenTheSumFallsBack) {
  makeObserver();
  brakeFor(60);
  VirtualClock::advance(1000);
  brakeFor(50);
  VirtualClock::advance(1000);
  ASSERT_EQ(reports().size(), 1u);
  // The 60 ms leave the three-second window: 50 ms remain.
  VirtualClock::advance(2000);
  EXPECT_EQ(observer->getBrakeTime(), 50);
  EXPECT_FALSE(observer->isOverHeated());
  onDrive([&] { driveState->send(1); });
  EXPECT_TRUE(reports().empty());
  // The earlier 50 ms have left the window by the next tick, so 101 stands alone, just over the
  // limit. It is reported anew because the sum had fallen below the limit in between.
  brakeFor(101);
  VirtualClock::advance(1000);
  EXPECT_EQ(reports(), (std::vector<std::string>{"28 Brake OverHeat"}));
  onDrive([&] { driveState->send(0); });
}

// The reading itself succeeds with these values; it is checkConfiguration() that refuses them, so
// both results are checked.
TEST_F(BrakeObserver, AnObservingTimeOutsideTheRingFailsTheCheckWithALineNamingTheKey) {
  for (const char* value : {"0", "1001", "-5"}) {
    onDrive([&] {
      CBrakeObserver probe;
      const std::string text = std::string("<root>\n<UMS_CBrakeObserver ID=\"1\">\n<MaxBrakeTimeMs>100 </MaxBrakeTimeMs>\n"
                                           "<ObservingTimeS>") +
                               value + " </ObservingTimeS>\n<Log>0 </Log>\n</UMS_CBrakeObserver>\n</root>\n";
      ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, probe), SERI::eStateOk);
      EXPECT_FALSE(probe.checkConfiguration()) << value;
    });
    EXPECT_TRUE(lines.has(std::string("\"UMS_CBrakeObserver\" ObservingTimeS ") + value + " cannot be used"));
  }
}

}  // namespace
}  // namespace brake_pwm_test
