// The service self-test of the stitch-regulator foot's optical sensor, run
// while the machine is in the service sub mode "SensorKLV". It switches the
// foot's LED on and proves that it is on, then reads the sensor's movement
// counts over and over, turns them into an accumulated fabric position (X
// and Y, in the unit of the sensor's resolution) and the direction of the
// last movement, and publishes them as "KLV_X_POSITION", "KLV_Y_POSITION"
// and "KLV_DIRECTION". Stopped, it switches the LED off and proves that it
// is off. Its stored settings ("ASL_CTestKlvSensor", read in place by the
// regulator's configuration as "KLVSensorTest") are the pause between two
// readings and the angle of the sensor to the machine's axes.
//
// It runs as one long command on the composite runner, which stays busy
// until the test reports done or failed; it starts only on `startTest`. An
// LED phase sends at most five switch commands. Whatever service-test
// command started it, the test answers the service application only with
// "Running" (a start restarts the accumulation; the first publication after
// it sends the position and direction 0).
//
// Threads: `startTest`, `stopTest`, `prepareTerminate`, `setPublishing` and
// the reports of its byte commands may come from any thread; the first
// three and the reports only post events, publication is one atomic flag.
#pragma once

#include <atomic>
#include <cstdint>

#include "parameters/pari/nullable_value.h"
#include "parameters/pari/param_messages.h"
#include "regulator/asl/asl_stored.h"
#include "regulator/asl/klv_activity.h"
#include "system/sym/state_table.h"

namespace ASL {

class CGetLed;
class CGetXYData;
class CKlvVersions;
class CSetLed;

// The stored settings of the self-test.
class CTestKlvSensorConfiguration : public CAslStored {
 public:
  static constexpr const char* kClassName = "ASL_CTestKlvSensor";

  CTestKlvSensorConfiguration() noexcept : CAslStored(kClassName) {}
  // "KLV_GETXYDATA_TIME", then "KLV_ANGLE", both mandatory.
  void describe(SERI::ISerContext& context) override;

  // Milliseconds between an answer and the next reading of the position.
  std::uint32_t getXYDataTime() const noexcept { return KLV_GETXYDATA_TIME; }
  // Degrees.
  double getAngle() const noexcept { return KLV_ANGLE; }

  std::uint32_t KLV_GETXYDATA_TIME = 0;
  double KLV_ANGLE = 0.0;
};

class CTestKlvSensor final : public CKlvActivity,
                             public CTestKlvSensorConfiguration,
                             public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  static constexpr std::uint32_t kLedRetryMax = 5;

  CTestKlvSensor(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread);

  // --- wiring, once after construction (none owned) ---
  void setVersions(CKlvVersions* versions) noexcept { versions_ = versions; }
  void setGetLed(CGetLed* command) noexcept { getLed_ = command; }
  void setGetXYData(CGetXYData* command) noexcept { getXYData_ = command; }
  void setSetLed(CSetLed* command) noexcept { setLed_ = command; }

  // --- the owner ---
  void setPublishing(bool on) noexcept { publishingEnabled_.store(on); }
  void startTest();
  void stopTest(SYMI::TConfirmationTokenPtr token);

  // Stores the caller; the test starts only with `startTest`.
  void execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) override;
  void ledIs(bool on) override;
  void xyDataIs(std::int32_t x, std::int32_t y) override;

  // --- state, for tests ---
  double getXSum() const noexcept { return xSum_; }
  double getYSum() const noexcept { return ySum_; }
  double getBeta() const noexcept { return beta_; }
  bool isRestartPending() const noexcept { return restartPending_.load(); }
  bool isIdle() const noexcept { return idle_.isActive(); }
  bool isSendingCommandFailed() const noexcept { return sendingCommandFailed_.isActive(); }
  bool isSwitchingLedOn() const noexcept { return switchingLedOn_.isActive(); }
  bool isTestRunning() const noexcept { return testRunning_.isActive(); }
  bool isWaiting() const noexcept { return waiting_.isActive(); }
  bool isSwitchingLedOff() const noexcept { return switchingLedOff_.isActive(); }
  bool isTerminationPrepared() const noexcept { return terminationPrepared_.isActive(); }

  // Rounds half away from zero to a 32-bit whole number; beyond that range
  // the nearest end of it, not a number 0.
  static std::int32_t round(double value) noexcept;

 private:
  using TLeaf = SYM::TChartLeaf<CTestKlvSensor>;
  using TComposite = SYM::TChartComposite<CTestKlvSensor>;

  void switchLed(bool on);
  void switchLedOn() { switchLed(true); }
  void switchLedOff() { switchLed(false); }
  void restartLed(bool on);
  void checkLed();
  void getXYData();
  void resetResults();
  void sendRunning();
  void sendCommandDone();
  void reportFailure();
  void computePosition(std::int32_t xIncrements, std::int32_t yIncrements);
  void publishResults();
  void publish(std::int32_t id, PARI::CVariant* value);
  static bool isFailure(const oxf::OMEvent& ev);
  static bool isLedOn(const oxf::OMEvent& ev);

  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTestKlvSensorIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSettingLed(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSettingLedRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSettingLedStopping(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCheckingLedOn(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStopping(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTestRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGettingXYData(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaiting(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitForCmdExecution(oxf::OMEvent& ev);
  oxf::TakeEventStatus onResettingLed(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCheckingLedOff(oxf::OMEvent& ev);
  // Completions of the exit points.
  oxf::TakeEventStatus toSwitchingLedOff();
  oxf::TakeEventStatus toTestRunning();
  oxf::TakeEventStatus toFailed();
  oxf::TakeEventStatus toIdle();

  void enterTestKlvSensorIdle();
  void enterSendingCommandFailed();
  void enterSwitchingLedOn();
  oxf::OMState& chooseSwitchingLedOn();
  void enterSettingLed();
  void enterCheckingLedOn();
  void enterTestRunning();
  oxf::OMState& chooseTestRunning();
  void enterGettingXYData();
  void enterWaiting();
  void enterWaitForCmdExecution();
  void enterSwitchingLedOff();
  void enterResettingLed();
  void enterCheckingLedOff();

  CKlvVersions* versions_ = nullptr;
  CGetLed* getLed_ = nullptr;
  CGetXYData* getXYData_ = nullptr;
  CSetLed* setLed_ = nullptr;

  double xSum_ = 0.0;
  double ySum_ = 0.0;
  double beta_ = 0.0;
  PARI::CNullableValue<std::int32_t> lastXPosition_;
  PARI::CNullableValue<std::int32_t> lastYPosition_;
  PARI::CNullableValue<double> lastDirection_;
  std::atomic<bool> publishingEnabled_{false};
  std::atomic<bool> restartPending_{false};
  std::uint32_t ledRetryCount_ = 0;

  oxf::OMComponentState root_{*this, "CTestKlvSensor"};
  TComposite working_{*this, "working", root_, &CTestKlvSensor::onWorking};
  TComposite testKlvSensorIdle_{*this, "testKlvSensorIdle", working_, &CTestKlvSensor::onTestKlvSensorIdle,
                                &CTestKlvSensor::enterTestKlvSensorIdle};
  TLeaf idle_{*this, "idle", testKlvSensorIdle_, nullptr};
  TLeaf sendingCommandFailed_{*this, "sendingCommandFailed", testKlvSensorIdle_, nullptr,
                              &CTestKlvSensor::enterSendingCommandFailed};
  TComposite switchingLedOn_{*this,
                             "switchingLedOn",
                             working_,
                             nullptr,
                             &CTestKlvSensor::enterSwitchingLedOn,
                             nullptr,
                             &CTestKlvSensor::chooseSwitchingLedOn};
  TComposite settingLed_{*this, "settingLed", switchingLedOn_, &CTestKlvSensor::onSettingLed,
                         &CTestKlvSensor::enterSettingLed};
  TLeaf settingLedRunning_{*this, "settingLed_running", settingLed_, &CTestKlvSensor::onSettingLedRunning};
  TLeaf settingLedStopping_{*this, "settingLed_stopping", settingLed_, &CTestKlvSensor::onSettingLedStopping};
  TComposite checkingLedOn_{*this, "checkingLedOn", switchingLedOn_, &CTestKlvSensor::onCheckingLedOn,
                            &CTestKlvSensor::enterCheckingLedOn};
  TLeaf running_{*this, "running", checkingLedOn_, &CTestKlvSensor::onRunning};
  TLeaf stopping_{*this, "stopping", checkingLedOn_, &CTestKlvSensor::onStopping};
  // Exit points: left at once by their completion.
  TLeaf stopped_{*this, "STOPPED", switchingLedOn_, nullptr, nullptr, nullptr, &CTestKlvSensor::toSwitchingLedOff};
  TLeaf ledOnExit_{*this, "LED_ON", switchingLedOn_, nullptr, nullptr, nullptr, &CTestKlvSensor::toTestRunning};
  TLeaf ledFailed_{*this, "LED_FAILED", switchingLedOn_, nullptr, nullptr, nullptr, &CTestKlvSensor::toFailed};
  TComposite testRunning_{*this,
                          "testRunning",
                          working_,
                          &CTestKlvSensor::onTestRunning,
                          &CTestKlvSensor::enterTestRunning,
                          nullptr,
                          &CTestKlvSensor::chooseTestRunning};
  TLeaf gettingXYData_{*this, "gettingXYData", testRunning_, &CTestKlvSensor::onGettingXYData,
                       &CTestKlvSensor::enterGettingXYData};
  TLeaf waiting_{*this, "waiting", testRunning_, &CTestKlvSensor::onWaiting, &CTestKlvSensor::enterWaiting};
  TLeaf waitForCmdExecution_{*this, "waitForCmdExecution", testRunning_, &CTestKlvSensor::onWaitForCmdExecution,
                             &CTestKlvSensor::enterWaitForCmdExecution};
  TLeaf stop_{*this, "STOP", testRunning_, nullptr, nullptr, nullptr, &CTestKlvSensor::toSwitchingLedOff};
  TLeaf failed_{*this, "FAILED", testRunning_, nullptr, nullptr, nullptr, &CTestKlvSensor::toFailed};
  TComposite switchingLedOff_{*this, "switchingLedOff", working_, nullptr, &CTestKlvSensor::enterSwitchingLedOff};
  TLeaf resettingLed_{*this, "resettingLed", switchingLedOff_, &CTestKlvSensor::onResettingLed,
                      &CTestKlvSensor::enterResettingLed};
  TLeaf checkingLedOff_{*this, "checkingLedOff", switchingLedOff_, &CTestKlvSensor::onCheckingLedOff,
                        &CTestKlvSensor::enterCheckingLedOff};
  TLeaf ledOff_{*this, "LED_OFF", switchingLedOff_, nullptr, nullptr, nullptr, &CTestKlvSensor::toIdle};
  TLeaf ledOffFailed_{*this, "LED_OFF_FAILED", switchingLedOff_, nullptr, nullptr, nullptr,
                      &CTestKlvSensor::toFailed};
  TLeaf terminationPrepared_{*this, "terminationPrepared", root_, nullptr};
};

}  // namespace ASL
