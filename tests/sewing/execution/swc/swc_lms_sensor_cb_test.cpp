// The length-measurement sensor callback on the controller's thread, with a
// stand-in of the length measurement on a thread of its own (it notes the
// switching messages and sends count deltas), the real updater, and a
// controller mock that notes the clock's waiting and waking: the states as
// one table, the pending activation, counts to millimetres and back, every
// value a delta, values dropped while not active, the resolution.
#include "sewing/execution/swc/swc_lms_sensor_cb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sensors/lmsi/lms_msgs.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/in_operation.h"
#include "sewing/execution/swc/lms_fixture.h"
#include "sewing/execution/swc/swc_lms_updater.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/string_log.h"
#include "support/universal_sewing_processor_mock.h"

namespace swc_lms_sensor_cb_test {
namespace {

using TLines = std::vector<std::string>;

// Stores the resolution as the parameter's last known value without touching the sensor. The tests
// do this while the sensor already exists and expect the very next conversion to use the new
// number, so the value must not be fixed at start-up.
void publishResolution(std::int32_t micrometresPerCount) {
  PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::SEW_LMS_TOOL_RESOLUTION, new PARI::CVariant(micrometresPerCount))));
}

// An in-operation of SEW_LMS_CURRENT_LENGTH that notes the lengths it gets.
class CLengthProbe final : public SWC::CInOperation {
 public:
  // The log is borrowed from the fixture and has to outlive the probe.
  CLengthProbe(SWC::ISewingController* controller, vyxtest::CStringLog* log) : CInOperation(controller), log_(log) {}
  // An absolute value and a delta get different prefixes. The expected lines all begin with
  // "delta", so a length sent as a plain value fails the comparison.
  void notifyChange(const PARI::TParameterConstPtr& parameter) override { log_->add("value " + text(parameter)); }
  void notifyChangeRequest(const PARI::TParameterConstPtr& parameter) override {
    log_->add("delta " + text(parameter));
  }

 private:
  static std::string text(const PARI::TParameterConstPtr& parameter) {
    std::ostringstream out;
    // The stream's default precision of six digits shapes the expected texts: 9.99 stays "9.99",
    // while ten million millimetres prints as "1e+07".
    out << parameter->getId() << "=" << parameter->getValue(PARI::DEFAULT, false)->getFloat();
    return out.str();
  }
  vyxtest::CStringLog* log_;
};

enum class EState { inactive, active, waiting };

// The sensor and its helpers are built, driven and destroyed inside onSwc, on the controller's
// thread. The tests read states and logs after onSwc has returned.
class SwcLMSSensorCB : public swclmstest::LmsRuntime {
 protected:
  void SetUp() override {
    LmsRuntime::SetUp();
    using ::testing::_;
    // The lambda reads footMounted at the time of the question, so a test can change the answer
    // between two activations. "3A" lets an activation go straight to active, "1C" sends it to
    // waiting.
    ON_CALL(processor, getParameter(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, _, _, _, _))
        .WillByDefault([this](std::int32_t id, std::int32_t, std::int32_t, std::int32_t, bool) {
          return PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(footMounted ? "3A" : "1C")));
        });
    ON_CALL(controller, setMyWaitForLMS(_)).WillByDefault([this](bool wait) {
      calls.add(wait ? "wait" : "no wait");
      return true;
    });
    ON_CALL(controller, valueFromLMSReceived()).WillByDefault([this] {
      calls.add("woken");
      return true;
    });
    onSwc([&] {
      // The updater instance exists before the sensor is built and is deleted after it in
      // TearDown.
      SWC::CSwcLMSUpdater::createInstance(swcThread());
      sensor = std::make_unique<SWC::CSwcLMSSensorCB>(&controller, swcThread());
      operations = std::make_unique<SWC::CSwcOperations>(&controller);
      probe = std::make_unique<CLengthProbe>(&controller, &lengths);
      // Registration passes a raw pointer, so TearDown must unregister the probe before destroying
      // it.
      ASSERT_TRUE(operations->registerInOperation(PARI::SEW_LMS_CURRENT_LENGTH, probe.get()));
      sensor->setOperations(operations.get());
      ASSERT_TRUE(sensor->startBehavior());
    });
    // Drops whatever start-up logged, so each test sees only the lines it causes itself.
    forget();
  }
  void TearDown() override {
    onSwc([&] {
      (void)operations->unregisterInOperation(PARI::SEW_LMS_CURRENT_LENGTH, probe.get());
      // The sensor goes first because it was given a raw pointer to operations, which must not be
      // destroyed under it.
      sensor.reset();
      probe.reset();
      operations.reset();
      SWC::CSwcLMSUpdater::deleteInstance();
    });
    LmsRuntime::TearDown();
  }

  // Empties all four logs; taking a log's lines also clears it.
  void forget() {
    calls.take();
    messages.take();
    lengths.take();
    lines.clear();
  }
  // If neither active nor waiting holds, the sensor must report inactive, otherwise the
  // expectation fails even though a state is still returned.
  EState state() const {
    if (sensor->isInActive()) return EState::active;
    if (sensor->isInWaitForLmsPresserFootNotification()) return EState::waiting;
    EXPECT_TRUE(sensor->isInInactive());
    return EState::inactive;
  }
  void activate(bool foot) {
    // Set before the request is posted, since handling the request asks for the presser foot.
    footMounted = foot;
    onSwc([&] { sensor->receiveEvSwcActivateLmsSensor(); });
  }
  void deactivate() {
    onSwc([&] { sensor->receiveEvSwcDeActivateLmsSensor(); });
  }
  // Leaves footMounted as it was. After activate(false) the foot is still reported as "1C", yet
  // the signal alone takes the sensor from waiting to active.
  void signalFoot() {
    onSwc([&] { sensor->receiveEvSwcLmsPresserFootIsPossibleSignaled(); });
  }
  bool footMounted = true;
  vyxtest::CStringLog calls;
  vyxtest::CStringLog lengths;
  std::unique_ptr<SWC::CSwcLMSSensorCB> sensor;
  std::unique_ptr<SWC::CSwcOperations> operations;
  std::unique_ptr<CLengthProbe> probe;
};

TEST_F(SwcLMSSensorCB, SwitchesBetweenItsStatesAsTheTableSays) {
  enum class ERequest { activateWithFoot, activateWithoutFoot, deactivate, footSignal };
  struct SCase {
    EState from;
    ERequest request;
    EState to;
    TLines messages;
    TLines calls;
  };
  // Three states times four requests give twelve rows. Only entering active logs "lms on" and
  // "wait", and only leaving it logs "lms off" and "no wait"; entering or leaving waiting
  // otherwise stays silent.
  const SCase cases[] = {
      {EState::inactive, ERequest::activateWithFoot, EState::active, {"lms on"}, {"wait"}},
      {EState::inactive, ERequest::activateWithoutFoot, EState::waiting, {}, {}},
      {EState::inactive, ERequest::deactivate, EState::inactive, {}, {}},
      {EState::inactive, ERequest::footSignal, EState::inactive, {}, {}},
      {EState::waiting, ERequest::activateWithFoot, EState::active, {"lms on"}, {"wait"}},
      {EState::waiting, ERequest::activateWithoutFoot, EState::waiting, {}, {}},
      {EState::waiting, ERequest::deactivate, EState::inactive, {}, {}},
      {EState::waiting, ERequest::footSignal, EState::active, {"lms on"}, {"wait"}},
      {EState::active, ERequest::activateWithFoot, EState::active, {}, {}},
      {EState::active, ERequest::activateWithoutFoot, EState::active, {}, {}},
      {EState::active, ERequest::deactivate, EState::inactive, {"lms off"}, {"no wait"}},
      {EState::active, ERequest::footSignal, EState::active, {}, {}},
  };
  for (const SCase& c : cases) {
    // The distance from the start of the array is the row number, printed to identify a failing
    // row.
    const int row = static_cast<int>(&c - cases);
    // Activating with a foot leads to active, without one to waiting; inactive needs no step
    // because each row ends there.
    if (c.from != EState::inactive) activate(c.from == EState::active);
    ASSERT_EQ(state(), c.from) << row;
    // The steps that led to the starting state must not count as effects of the request.
    forget();
    switch (c.request) {
      case ERequest::activateWithFoot: activate(true); break;
      case ERequest::activateWithoutFoot: activate(false); break;
      case ERequest::deactivate: deactivate(); break;
      case ERequest::footSignal: signalFoot(); break;
    }
    EXPECT_EQ(state(), c.to) << row;
    EXPECT_EQ(messages.take(), c.messages) << row;
    EXPECT_EQ(calls.take(), c.calls) << row;
    // The updater has to be active exactly when the sensor is, so waiting counts as off.
    EXPECT_EQ(SWC::CSwcLMSUpdater::getInstance()->isInActiveLMS(), c.to == EState::active) << row;
    // Brings the shared sensor back for the next row; from inactive this does nothing, as the
    // third row shows.
    deactivate();
    ASSERT_EQ(state(), EState::inactive) << row;
  }
}

TEST_F(SwcLMSSensorCB, TheSwitchingIsTraced) {
  activate(true);
  deactivate();
  // The old state must be left before the new one is entered, so the position of the two lines
  // matters and not just their presence.
  EXPECT_EQ(lines.indexOf("EnterExitScope  CSwcLMSSensorCB  <<< on exit <<<  inactive") <
                lines.indexOf("EnterExitScope  CSwcLMSSensorCB  >>> on enter >>>  active"),
            true);
  EXPECT_TRUE(lines.has("SWC/Info/Default> EnterExitScope   CSwcLMSSensorCB::receiveEvSwcActivateLmsSensor()  ---> "
                        "toSwcLmsSensorOn()"));
  EXPECT_TRUE(lines.has("SWC/Info/Default> EnterExitScope   OnOffLmsSensor   "
                        "CSwcLMSSensorCB::receiveEvSwcDeActivateLmsSensor()  ---> toSwcLmsSensorOff()"));
  // Clears the lines of the first activation, so the following checks can only match the one
  // without a foot.
  lines.clear();
  activate(false);
  EXPECT_TRUE(lines.has("SWC/Info/Default> EnterExitScope   CSwcLMSSensorCB::receiveEvSwcActivateLmsSensor()  ---> "
                        "GEN(evSwcWaitForLmsPresserFootIsPossible())"));
  EXPECT_TRUE(lines.has("SWC/Info/Default> EnterExitScope  CSwcLMSSensorCB  >>> on enter >>>  "
                        "waitForLmsPresserFootNotification"));
}

TEST_F(SwcLMSSensorCB, ASecondRequestWhileItsEventIsPendingIsTracedAndNotQueued) {
  footMounted = false;
  // All four calls share one block, which keeps the controller's thread busy. The first event of
  // each kind is therefore still pending when its duplicate arrives.
  onSwc([&] {
    sensor->receiveEvSwcActivateLmsSensor();
    sensor->receiveEvSwcActivateLmsSensor();
    sensor->receiveEvSwcLmsPresserFootIsPossibleSignaled();
    sensor->receiveEvSwcLmsPresserFootIsPossibleSignaled();
  });
  EXPECT_TRUE(lines.has("EnterExitScope   CSwcLMSSensorCB::receiveEvSwcActivateLmsSensor()  ---> failed "
                        "GEN(evSwcWaitForLmsPresserFootIsPossible()) because "
                        "evSwcWaitForLmsPresserFootIsPossible::getNrOfInstances() = 1"));
  EXPECT_TRUE(lines.has("EnterExitScope   CSwcLMSSensorCB::receiveEvSwcLmsPresserFootIsPossibleSignaled()  ---> failed "
                        "GEN(evSwcLmsPresserFootIsPossibleSignaled()) because "
                        "evSwcLmsPresserFootIsPossibleSignaled::getNrOfInstances() = 1"));
  // The queue order matters: the wait event runs first, so the signal finds the sensor waiting.
  // Handled while inactive, a signal would change nothing.
  EXPECT_EQ(state(), EState::active) << "waiting, then the foot's signal";
  EXPECT_EQ(messages.take(), TLines{"lms on"});
}

TEST_F(SwcLMSSensorCB, EveryMeasuredCountBecomesADeltaInMillimetresAndWakesTheClock) {
  struct SCase {
    // Without a value the row keeps the resolution left by the rows before it, so the order of the
    // table matters.
    std::optional<std::int32_t> published;
    std::int32_t counts;
    std::string length;
  };
  // Length is counts times micrometres per count, divided by 1000. The first rows use the initial
  // 333: 30 * 333 = 9990 micrometres, or 9.99 mm. One million counts at 10000 give 10^10
  // micrometres, so the product needs more than 32 bits. The rejected 0 keeps 10000, hence 4
  // counts make 40 mm.
  const SCase cases[] = {
      {std::nullopt, 30, "delta 118=9.99"},
      {std::nullopt, 0, "delta 118=0"},
      {std::nullopt, -3, "delta 118=-0.999"},
      {100, 25, "delta 118=2.5"},
      {10000, 1000000, "delta 118=1e+07"},  // beyond 32 bits in micrometres
      {0, 4, "delta 118=40"},                // no usable resolution: the last one stays
  };
  activate(true);
  forget();
  for (const SCase& c : cases) {
    if (c.published) publishResolution(*c.published);
    sendDelta(c.counts);
    EXPECT_EQ(lengths.take(), TLines{c.length}) << c.counts;
    // The clock is woken once per message, even for a count of zero.
    EXPECT_EQ(calls.take(), TLines{"woken"}) << c.counts;
  }
  EXPECT_TRUE(lines.has("SWC/Error/Default> CSwcLMSSensorCB::refreshResolution()  SEW_LMS_TOOL_RESOLUTION = 0 "
                        "ignored, kept 10000"));
  lines.clear();
  // Enters through the direct call instead of a message from the measurement's thread: -1 * 10000
  // / 1000 = -10 mm.
  onSwc([&] { sensor->reportLMSValue(-1); });
  EXPECT_EQ(lengths.take(), TLines{"delta 118=-10"}) << "the controller's reports are deltas as well";
}

TEST_F(SwcLMSSensorCB, ValuesAreDroppedUnlessTheSensorIsActive) {
  // The sensor is still inactive here; the next two values arrive while it is waiting, one by
  // message and one by direct call.
  sendDelta(30);
  activate(false);
  sendDelta(30);
  onSwc([&] { sensor->reportLMSValue(30); });
  EXPECT_TRUE(lengths.take().empty());
  EXPECT_TRUE(calls.take().empty()) << "the clock is not woken";
}

TEST_F(SwcLMSSensorCB, ConvertsMillimetresToWholeCountsOfThePublishedResolution) {
  struct SCase {
    std::optional<std::int32_t> published;
    float mm;
    std::int32_t counts;
  };
  // Counts are millimetres times 1000 divided by the resolution, cut towards zero: 900 / 333 = 2.7
  // gives 2, and -10000 / 333 gives -30. The negative resolution is ignored, so 100 stays in
  // force. Infinity is limited to the largest count whose micrometres still fit 32 bits,
  // 2147483647 / 250 = 8589934, and NaN becomes 0.
  const SCase cases[] = {
      {std::nullopt, 10.0F, 30},
      {std::nullopt, 0.9F, 2},  // truncated
      {std::nullopt, -10.0F, -30},
      {100, 10.0F, 100},
      {-5, 10.0F, 100},
      {250, std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max() / 250},
      {std::nullopt, std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const SCase& c : cases) {
    if (c.published) publishResolution(*c.published);
    std::int32_t counts = 0;
    // The sensor was never activated in this test, so converting does not depend on its state.
    onSwc([&] { counts = sensor->convertMmToCounts(c.mm); });
    EXPECT_EQ(counts, c.counts) << c.mm;
  }
  // The last accepted resolution stays in force after the infinite and NaN inputs.
  EXPECT_EQ(sensor->getResolution(), 250);
}

TEST_F(SwcLMSSensorCB, TheReservedOperationAndANullControllerAreAssertionFailures) {
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { sensor->reservedOperation(); }), "swc/defaultconfig/cswclmssensorcb");
  std::unique_ptr<SWC::CSwcLMSSensorCB> none;
  onSwc([&] {
    // Built on the controller's thread as in SetUp, so the null controller is what differs.
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { none = std::make_unique<SWC::CSwcLMSSensorCB>(nullptr, nullptr); }),
              "swc/defaultconfig/cswclmssensorcb");
  });
}

}  // namespace
}  // namespace swc_lms_sensor_cb_test
