// The manual speed sensor with its observers on virtual time: input
// sequences and the requests they bring, the pedal's ranges, the slider's
// calibration and the speed.
#include "sensors/mssom2/manual_speed_sensor.h"
#include "sensors/mssom2/manual_speed_sensor_mgr.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "sensors/sensor_fixture.h"
#include "system/thm/thread_mgr.h"

namespace manual_speed_sensor_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

class ManualSpeedSensor : public vyxtest::ManualSpeedSensorRuntime {
 protected:
  // One step of a sequence: "plug 1", "pedal 175", "slider 128", "uss 1",
  // "result 0" (answers the last request), "ahead 0" (answers a later
  // request), "enable 7" (a result for no request), "wait 500", "key 32",
  // "mode 1".
  void step(const std::string& text) {
    // A step is one word and one number, read apart here: "wait 520" gives "wait" and 520.
    std::istringstream in(text);
    std::string what;
    std::int64_t n = 0;
    in >> what >> n;
    if (what == "plug") {
      plug.value = static_cast<std::int32_t>(n);
      // The 20 ms give the observers time to read the new input before the next step. Steps such
      // as "pedal 45" therefore count 20 ms towards a delay that a "wait" after them is meant to
      // fill.
      VirtualClock::advance(20);
    } else if (what == "pedal") {
      pedal.value = static_cast<std::uint32_t>(n);
      VirtualClock::advance(20);
    } else if (what == "slider") {
      slider.value = static_cast<std::uint32_t>(n);
      VirtualClock::advance(20);
    } else if (what == "uss") {
      safetyCircuit(n != 0);
    } else if (what == "result") {
      answer(static_cast<std::int32_t>(n));
    } else if (what == "ahead") {
      // An id 1000 past the last serial cannot belong to a request already sent, so the sensor
      // sees a result that is ahead of it.
      result(output->lastSerial.load() + 1000, static_cast<std::int32_t>(n));
    } else if (what == "enable") {
      result(0, static_cast<std::int32_t>(n));
    } else if (what == "wait") {
      VirtualClock::advance(static_cast<std::uint32_t>(n));
    } else if (what == "key") {
      key(static_cast<std::uint16_t>(n));
    } else if (what == "mode") {
      runMode(static_cast<std::int32_t>(n));
    } else {
      // A misspelt step fails the test instead of being passed over, which could leave the
      // expected list matching by chance.
      ADD_FAILURE() << "unknown step " << text;
    }
  }
};

TEST_F(ManualSpeedSensor, InputSequencesBringTheirRequests) {
  struct SCase {
    const char* what;
    std::uint32_t keyCode;
    Texts steps;
    Texts sent;
    // The cases wait 2010 ms to get just past this delay and 1000 ms to stay below it. One case
    // sets 0, which turns the toggle off.
    std::uint32_t toggleMs = 2000;
  };
  // The way to a sensor ready to start: enabled, the pedal released long enough and the safety
  // circuit active. The third case shows that the released time matters: "wait 400" is still too
  // short and "wait 520" is enough.
  const Texts plugged{"enable 7", "wait 520", "uss 1"};
  const auto with = [&](Texts more) {
    Texts all = plugged;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // Each list begins with the stop sent at the start. In the requests 1 starts by pedal, 2 by
  // button, 3 changes the speed, 6 is the kickback and 0 stops. Keys 32 and 33 press and release
  // the start button, 30 and 31 the kickback button. "pedal 45" lies in the backward zone, and
  // "wait 160" takes it past the 150 ms in which the start key may still follow.
  const std::vector<SCase> cases{
      {"pedal forward starts, moves change the speed, release stops", 0,
       with({"pedal 175", "pedal 140", "pedal 0", "result 0", "pedal 175"}),
       {"set 0 0", "set 1 100", "set 3 49", "set 0 0", "set 1 100"}},
      {"a pressed pedal waits for the safety circuit", 0, {"enable 7", "wait 520", "pedal 175", "wait 100", "uss 1"},
       {"set 0 0", "set 1 100"}},
      {"pressed when plugged in, the pedal must stay released for the wait", 0,
       {"uss 1", "pedal 175", "enable 7", "wait 600", "pedal 0", "wait 200", "pedal 60", "pedal 0", "wait 400",
        "pedal 175", "pedal 0", "wait 520", "pedal 175"},
       {"set 0 0", "set 1 100"}},
      // The answer 7 carries the id of no request: until a stop is answered
      // the drive is not known to be stopped.
      {"unplugged, the button held for its delay starts with the slider", 0,
       {"plug 0", "enable 7", "result 0", "uss 1", "key 32", "wait 1000", "key 33", "key 32", "wait 2010", "key 33", "key 32",
        "result 0", "key 33"},
       {"set 0 0", "set 2 100", "set 0 0"}},
      {"in Embroidery the button's delay is shorter", 0,
       {"plug 0", "mode 1", "enable 7", "result 0", "uss 1", "key 32", "wait 220"}, {"set 0 0", "set 2 100"}},
      {"a backward kick requests a kickback, released it ends", 0, with({"pedal 45", "wait 160", "pedal 0"}),
       {"set 0 0", "set 6 1", "set 6 0"}},
      {"with a key code a backward kick announces the key instead", 77, with({"pedal 45", "wait 160", "pedal 0"}),
       {"set 0 0", "key 77 1", "key 77 0"}},
      {"the kickback button held toggles the needle stop position", 0, with({"key 30", "wait 2010", "key 31"}),
       {"set 0 0", "set 6 1", "set 6 0", "toggle"}},
      {"the kickback button let go early does not toggle", 0, with({"key 30", "wait 1000", "key 31", "wait 2000"}),
       {"set 0 0", "set 6 1", "set 6 0"}},
      {"a toggle delay of 0 never toggles", 0, with({"key 30", "wait 3000", "key 31"}),
       {"set 0 0", "set 6 1", "set 6 0"}, 0},
      {"after result 8 no release is needed", 0, with({"pedal 175", "result 8", "pedal 140"}),
       {"set 0 0", "set 1 100", "set 1 49"}},
      {"after result 0 the pedal must be released first", 0, with({"pedal 175", "result 0", "pedal 140"}),
       {"set 0 0", "set 1 100"}},
      {"result 5 disables, 4 enables again", 0, with({"enable 5", "pedal 175", "enable 4"}),
       {"set 0 0", "set 0 0"}},
      {"without the start key the button only shows a box", 0,
       {"enable 4", "wait 520", "uss 1", "key 32", "key 33"},
       {"set 0 0", "box show Footcontrol connected", "box close"}},
      {"a second 4 or 7 aborts with the current speed", 0, with({"pedal 175", "enable 7", "enable 4"}),
       {"set 0 0", "set 1 100", "set -1 100", "set -1 100"}},
      {"a result for a later request moves no state", 0, with({"pedal 175", "ahead 0", "pedal 140"}),
       {"set 0 0", "set 1 100", "set 3 49"}},
      {"with the start key the button starts, the pedal counted full", 0, with({"key 32", "wait 2010"}),
       {"set 0 0", "set 2 100"}},
      {"a backward kick then the start key within 150 ms", 0, with({"pedal 45", "key 32", "wait 2010"}),
       {"set 0 0", "set 2 100"}},
      {"a press held while the circuit is inactive passes as it activates", 0,
       {"plug 0", "enable 7", "result 0", "key 32", "uss 1", "wait 2010"}, {"set 0 0", "set 2 100"}},
      {"a press released while the circuit is inactive is not passed", 0,
       {"plug 0", "enable 7", "result 0", "key 32", "key 33", "uss 1", "wait 2100"}, {"set 0 0"}},
      {"unplugging while running stops and waits for the drive", 0,
       with({"pedal 175", "plug 0", "key 32", "wait 2010", "result 0", "key 33", "key 32", "wait 2010"}),
       {"set 0 0", "set 1 100", "set 0 0", "set 2 100"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh sensor within one test. The framework has called SetUp already, so
    // the loop first takes that runtime down; the one set up for the last case is left to the
    // framework's own TearDown.
    TearDown();
    SetUp();
    startSensor([&](MSSOM2::CManualSpeedSensor& s) {
      s.KickBackKeyCode = c.keyCode;
      s.WaitToggleStopMs = c.toggleMs;
    });
    for (const std::string& s : c.steps) step(s);
    // The whole list is compared in its order, so a request too many fails as well as one that is
    // absent.
    EXPECT_EQ(output->take(), c.sent);
  }
}

TEST_F(ManualSpeedSensor, PedalReadingsFallIntoTheirRanges) {
  struct SCase {
    std::uint32_t raw;
    std::int32_t range;
    std::uint32_t value;
  };
  startSensor();
  step("enable 7");
  // Readings up to 4 are released, 40 to 54 backward, and from 80 on forward; -1 marks the
  // undefined zones between. The forward value stays 0 up to 105 and is full at 175: a reading of
  // 140 gives (140 - 105) * 255 / 70 = 127, rounded down.
  for (const SCase& c : {SCase{0, 0, 0}, SCase{4, 0, 0}, SCase{5, -1, 5}, SCase{39, -1, 39}, SCase{40, 2, 0},
                         SCase{54, 2, 0}, SCase{55, -1, 0}, SCase{79, -1, 0}, SCase{80, 3, 0}, SCase{105, 3, 0},
                         SCase{140, 3, 127}, SCase{175, 3, 255}, SCase{255, 3, 255}}) {
    SCOPED_TRACE(c.raw);
    pedal.value = c.raw;
    VirtualClock::advance(20);
    EXPECT_EQ(sensor_->getPedalObserver()->getRange(), c.range);
    EXPECT_EQ(sensor_->getPedalObserver()->getValue(), c.value);
  }
}

TEST_F(ManualSpeedSensor, EveryPedalReadingInAZonePublishesThePosition) {
  startSensor();
  // The recorder now lists the published parameters too. The take() after "enable 7" drops those
  // of the start, so that the ones counted below come from the four pedal steps.
  output->parameters = true;
  step("enable 7");
  (void)output->take();
  for (const char* s : {"pedal 140", "pedal 45", "pedal 20", "pedal 0"}) step(s);
  Texts published;
  for (const std::string& line : output->take()) {
    // The prefix is ten characters long, so substr(10) leaves the value. Its closing space keeps a
    // longer id that begins with the same digits from matching.
    if (line.rfind("param 141 ", 0) == 0) published.push_back(line.substr(10));
  }
  EXPECT_EQ(published, (Texts{"49", "-1", "0"})) << "the undefined zone publishes nothing";
}

TEST_F(ManualSpeedSensor, TheSliderIsCalibratedAndPassedOnWhenItMovedByMoreThanThree) {
  startSensor();
  output->parameters = true;
  step("enable 7");
  (void)output->take();
  struct SCase {
    std::uint32_t raw;
    const char* published;
  };
  // The slider starts at 255. A reading of 252 is three away and is held back, while 251 is four
  // away and passes as 251 * 100 / 255 = 98. It is just one away from 252, so the measure is the
  // value last passed on, not the last reading.
  for (const SCase& c : {SCase{252, nullptr}, SCase{251, "98"}, SCase{128, "50"}, SCase{0, "0"}}) {
    SCOPED_TRACE(c.raw);
    step("slider " + std::to_string(c.raw));
    Texts slider;
    for (const std::string& line : output->take()) {
      if (line.rfind("param 156 ", 0) == 0) slider.push_back(line.substr(10));
    }
    EXPECT_EQ(slider, c.published == nullptr ? Texts{} : Texts{c.published});
  }
}

TEST_F(ManualSpeedSensor, SpeedIsTheProductOfSliderAndPedalInPercent) {
  struct SCase {
    std::uint32_t slider;
    std::uint32_t pedal;
    std::int32_t pedalMax;
    const char* sent;
  };
  // The speed is rounded down: slider 128 gives 50 percent and pedal 140 gives 49, together 24. At
  // 105 the pedal is already forward but counts 0, so the start goes out with speed 0. A pedal
  // maximum of 0 also gives 0, although the pedal is fully pressed.
  for (const SCase& c : {SCase{255, 175, 255, "set 1 100"}, SCase{128, 175, 255, "set 1 50"},
                         SCase{255, 105, 255, "set 1 0"}, SCase{128, 140, 255, "set 1 24"},
                         SCase{255, 175, 0, "set 1 0"}}) {
    SCOPED_TRACE(c.sent);
    TearDown();
    SetUp();
    // Slider and pedal maximum are in place before the sensor starts, so the start request already
    // carries the speed of this case.
    slider.value = c.slider;
    pedal.maximum = c.pedalMax;
    startSensor();
    for (const char* s : {"enable 7", "wait 520", "uss 1"}) step(s);
    step("pedal " + std::to_string(c.pedal));
    EXPECT_EQ(output->take(), (Texts{"set 0 0", c.sent}));
  }
}

TEST_F(ManualSpeedSensor, TheSensorsTimerIsDisarmedWhenItsStateIsLeft) {
  startSensor();
  // "pedal 45" takes 20 ms, less than the 150 ms of the wait for a kickback, so the sensor is
  // still in that state with its timer running.
  for (const char* s : {"enable 7", "wait 520", "uss 1", "pedal 45"}) step(s);
  EXPECT_EQ(state(), "CManualSpeedSensor_waitKickback");
  EXPECT_TRUE(sensor_->isTimerArmed());
  step("plug 0");
  // A timer left armed could fire its time-out into the state entered next. That state is waitStop
  // because no stop has been answered yet.
  EXPECT_FALSE(sensor_->isTimerArmed());
  EXPECT_EQ(state(), "CManualSpeedSensor_footControlDisconnected_waitStop");
}

}  // namespace

namespace {

TEST_F(ManualSpeedSensor, StoredValuesThatCannotBeUsedAreRefusedByName) {
  struct SCase {
    const char* what;
    std::uint16_t filterCount;
    std::uint32_t forwardMin, fullPosition;
    const char* traced;
  };
  // The last case has the forward zone begin where it is full, at 105, which would leave a span of
  // 0 to divide by.
  for (const SCase& c : {SCase{"usable", 10, 105, 175, nullptr},
                         SCase{"no samples", 0, 105, 175, "FilterCount 0 cannot be used, it must lie in 1 to 10"},
                         SCase{"too many samples", 11, 105, 175, "FilterCount 11 cannot be used"},
                         SCase{"no forward span", 5, 105, 105, "Range5ForwardPercentage 105 cannot be used"}}) {
    SCOPED_TRACE(c.what);
    MSSOM2::SFootControlSensorValues values;
    values.FilterCount = c.filterCount;
    values.Range4ForwardMin = c.forwardMin;
    values.Range5ForwardPercentage = c.fullPosition;
    // Each refusal is one line; values taken trace none.
    const std::size_t refusals = tracedParts("cannot be used");
    EXPECT_EQ(values.acceptValues(), c.traced == nullptr);
    // The trace goes on from case to case, so the lines are counted before and after: a refusal
    // adds exactly one.
    EXPECT_EQ(tracedParts("cannot be used"), refusals + (c.traced != nullptr ? 1 : 0));
    if (c.traced != nullptr) {
      EXPECT_TRUE(tracedPart(c.traced));
    }
    // These bounds hold for the refused values too: acceptValues returns false and also puts a
    // usable value in place of the one it refuses.
    EXPECT_GE(values.FilterCount, 1);
    EXPECT_LE(values.FilterCount, 10);
    EXPECT_GT(values.Range5ForwardPercentage, values.Range4ForwardMin);
  }
  MSSOM2::SManualSpeedSensorValues sensor;
  sensor.PollingRateMs = 0;
  EXPECT_FALSE(sensor.acceptValues());
  EXPECT_EQ(sensor.PollingRateMs, 200u);
}

TEST_F(ManualSpeedSensor, TheManagerTakesTheSensorThroughItsPhases) {
  MSSOM2::CManualSpeedSensorMGR manager;
  EXPECT_STREQ(manager.getName(), "MSS");
  EXPECT_EQ(manager.getDefaultPriority(), 13u);
  // The manager is registered before its thread is used and unregistered at the end of the test,
  // before this local object goes.
  THM::CThreadMgr::instance().registerThreadOwner(&manager);
  vyxtest::CRunner runner(manager.getThread());
  bool resolved = false;
  // The phases run on the manager's own thread and in this order: the sensor must exist before its
  // input names are set, and the names must be set before it is initialized. A failed read of the
  // configuration does not stop the phases after it.
  runner.run([&] {
    manager.doCreateSubSystem();
    resolved = manager.doResolveRelations();
    manager.getSensor()->IOPointFCConnect = "diFootControlConnected";
    manager.getSensor()->IOPointFootControl = "aiFootControl";
    EXPECT_FALSE(manager.doReadConfiguration()) << "no persistence: nothing loads";
    manager.doInitialize(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase)));
  });
  VirtualClock::drain();
  EXPECT_TRUE(resolved);
  EXPECT_EQ(phase.done.load(), 1);
  EXPECT_EQ(phase.fatal.load(), 0);
  EXPECT_STREQ(manager.getSensor()->getActiveLeafName(), "CManualSpeedSensor_inactive");
  // The sensor is destroyed on the thread it ran on, after which the manager returns null for it.
  runner.run([&] { manager.doTerminate(); });
  EXPECT_EQ(manager.getSensor(), nullptr);
  THM::CThreadMgr::instance().unregisterThreadOwner(&manager);
}

}  // namespace

namespace {

// Equal bounds leave the division out: every reading above them is full.
TEST_F(ManualSpeedSensor, TheSliderIsCalibratedByTheTwoCorrections) {
  struct SCase {
    std::uint32_t minCorrection, maxCorrection, raw, calibrated;
  };
  startSensor();
  // The corrections cut the range at both ends: 10 and 20 leave 10 to 235. A reading of 122
  // becomes (122 - 10) * 255 / 225 = 126, rounded down; 5 falls below the range and gives 0, 250
  // lies above it and gives 255. With 100 and 155 both bounds are 100.
  for (const SCase& c : {SCase{0, 0, 128, 128}, SCase{10, 20, 5, 0}, SCase{10, 20, 10, 0}, SCase{10, 20, 122, 126},
                         SCase{10, 20, 235, 255}, SCase{10, 20, 250, 255}, SCase{100, 155, 120, 255}}) {
    SCOPED_TRACE(std::to_string(c.minCorrection) + "/" + std::to_string(c.maxCorrection) + " " +
                 std::to_string(c.raw));
    std::uint32_t calibrated = 0;
    // The calibration set is exchanged on the sensor's own thread, so the observer cannot poll
    // with it halfway through.
    onMss([&] {
      PARI::CRwParamSet corrections;
      for (const auto& [id, v] : {std::pair{PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, c.minCorrection},
                                  std::pair{PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, c.maxCorrection}}) {
        corrections.add(PARI::TParameterPtr(
            new PARI::CParameter(id, new PARI::CVariant(static_cast<std::int32_t>(v)))));
      }
      PARI::CPublicParamSetPacker set(corrections);
      sensor_->getSliderObserver()->setCalibrationSet(&set);
      calibrated = sensor_->getSliderObserver()->calibrate(c.raw);
      // The observer was given the address of a local set, so its own set must be back in place
      // before the lambda ends. Otherwise the next poll would read through a dangling pointer.
      sensor_->getSliderObserver()->setCalibrationSet(&sensor_->getCalibrationSet());
    });
    EXPECT_EQ(calibrated, c.calibrated);
  }
}

}  // namespace
}  // namespace manual_speed_sensor_test
