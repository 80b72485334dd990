// Finds out which presser foot is attached. While the foot is up it reads an
// eight-bit code from the length sensor's signal input "diLmsAbSignal" in
// four readings of two bits, one per timer period, with the selection
// outputs "doLmsCdSignalSelect" (Cd) and "doLmsLed2Select" (Led2) switched
// between them: code = r(0,0) + 4 r(0,1) + 16 r(1,0) + 64 r(1,1), r(X,Y)
// read with Cd = X and Led2 = Y. The code is looked up in "Sensor2Id" (the
// last row of the code wins) and its optic id published as
// `VYX_PRESSER_FOOT_OPTIC_RECOGNIZED`; an unchanged code is not published
// again, a code without a row publishes nothing. Without both outputs the
// code is the first reading alone.
//
// Two feet need no code: the length-measurement foot (state LMS, while
// `VYX_LMS_REQUIRED` is true: once the recommended foot is "3A", a change of
// the signal publishes code 256) and the stitch-regulator foot (state KLV,
// while `KLV_PRESSER_FOOT_INSTALLED` is true: code 257). Both are entered
// only on a change of their parameter. While the foot is down nothing is
// read.
//
// States: PresserfootDown {DriveStopped, DriveRunning}, LMS {startLMS,
// runLMS {polling, isLMS}}, Detection {Init, get00, get01, get10, get11}
// (the default), KLV. The statechart has no thread of its own: its events
// are taken inside the handlers, on the thread that constructs it
// ("PFRSorel2"), where its receivers and timer are bound too.
//
// The object is its own stored configuration ("PFRSorel2_CPresserFootIdDetection").
#pragma once

#include <cstdint>
#include <vector>

#include "core/msgi/timer_cb_mgr.h"
#include "io/iopi/io_point_kinds.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "sensors/pfrsorel2/sensor2id.h"
#include "serialization/seri/complex_type.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace PFRSorel2 {

using toEnterKLV_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31000>;
using toEnterLMS_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31001>;
using toEnterLMSDetection_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31002>;
using toLeaveKLV_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31003>;
using toLeaveIsLMS_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31004>;
using toLeaveLMS_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31005>;
using toLeaveLMSDetection_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31006>;
using toPresserfootDown_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31007>;
using toPresserfootUp_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31008>;
using toStartMainDrive_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31009>;
using toStopMainDrive_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31010>;
using toTimer_CPresserFootIdDetection_Event = SYM::TTriggeredEvent<31011>;

// The detection's stored values, in describe order: "TimeoutMs" (the
// reading period) and the table "Sensor2Id" (owned rows).
struct SPresserFootIdDetectionValues {
  SPresserFootIdDetectionValues() = default;
  ~SPresserFootIdDetectionValues();
  SPresserFootIdDetectionValues(const SPresserFootIdDetectionValues&) = delete;
  SPresserFootIdDetectionValues& operator=(const SPresserFootIdDetectionValues&) = delete;
  void describeValues(SERI::ISerContext& context);
  // Lets the rows go.
  void clearTable();

  std::int32_t TimeoutMs = 100;
  std::vector<CSensor2Id*> Sensor2Id;
};

class CPresserFootIdDetection : public SPresserFootIdDetectionValues,
                                public oxf::OMReactive,
                                public MSGI::CMsgTimerReceiver,
                                public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                public SERI::IComplexType,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  static constexpr const char* kClassName = "PFRSorel2_CPresserFootIdDetection";
  static constexpr const char* kSignalName = "diLmsAbSignal";
  static constexpr const char* kCdName = "doLmsCdSignalSelect";
  static constexpr const char* kLed2Name = "doLmsLed2Select";
  static constexpr std::int32_t kLmsFootCode = 256;
  static constexpr std::int32_t kKlvFootCode = 257;

  // On the "PFRSorel2" thread.
  explicit CPresserFootIdDetection(oxf::OMThread* thread);
  ~CPresserFootIdDetection() override;

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Loads the configuration; false when it cannot be loaded.
  bool readConfiguration();
  // Finds the points (the signal input is required), listens to the
  // parameters and, with the input, starts the reading timer.
  bool resolveRelations();
  // Prepares the points, zeroes the outputs and starts the statechart; any
  // failure confirms a fatal error.
  virtual void initialize(const SYMI::TConfirmationTokenPtr& token);

  void lookUpAndPublish();
  bool hasSensorChanged();

  // Handlers (the "PFRSorel2" thread).
  void onParameterChanged(PARI::CMsgPARParameterChanged& message);
  void onDriveState(UMSI::CMsgUMSDriveState& message);
  void onTimer();
  void onChangeParameter(PARI::CMsgPARChangeParameter& message);

  // Triggered operations.
  void toEnterKLV();
  void toEnterLMS();
  void toEnterLMSDetection();
  void toLeaveKLV();
  void toLeaveIsLMS();
  void toLeaveLMS();
  void toLeaveLMSDetection();
  void toPresserfootDown();
  void toPresserfootUp();
  void toStartMainDrive();
  void toStopMainDrive();
  void toTimer();

  // The receivers' callbacks.
  void onMessage(PARI::CMsgPARParameterChanged& message) override { onParameterChanged(message); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override { onChangeParameter(message); }
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) override { onDriveState(message); }
  void onTimeout(MSGI::CMsgTimer& /*message*/) override { onTimer(); }

  // The innermost active state's full name ("CPresserFootIdDetection_get00").
  const char* getActiveLeafName() const noexcept;
  std::int32_t getPresserfootId() const noexcept { return presserfootId_; }
  bool isFootUp() const noexcept { return footIsUp_; }

 private:
  using TLeafState = SYM::TChartLeaf<CPresserFootIdDetection>;
  using TOrState = SYM::TChartComposite<CPresserFootIdDetection>;

  void startPeriod();
  std::int32_t reading();
  void setOutput(IOPI::IDigitalOutput* output, std::uint32_t value);
  void outputsOff();
  bool bothOutputs() const noexcept { return cd_ != nullptr && led2_ != nullptr; }

  oxf::TakeEventStatus onPresserfootDown(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDriveStopped(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDriveRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus onLms(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStartLms(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunLms(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPolling(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIsLms(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDetection(oxf::OMEvent& ev);
  oxf::TakeEventStatus onInit(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGet00(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGet01(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGet10(oxf::OMEvent& ev);
  oxf::TakeEventStatus onGet11(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKlv(oxf::OMEvent& ev);
  void enterPolling();
  void enterIsLms();
  void exitIsLms();
  void enterGet00();
  void enterGet01();
  void enterGet10();
  void enterGet11();
  void enterKlv();

  std::int32_t presserfootId_ = -1;
  std::int32_t accumulator_ = -1;
  std::int32_t lastReading_ = -1;
  bool footIsUp_ = true;
  std::uint16_t objectId_ = 1;
  IOPI::IDigitalInput* signal_ = nullptr;
  IOPI::IDigitalOutput* cd_ = nullptr;
  IOPI::IDigitalOutput* led2_ = nullptr;

  oxf::OMComponentState root_{*this, "CPresserFootIdDetection"};
  TOrState detection_{*this, "Detection", root_, &CPresserFootIdDetection::onDetection};
  TLeafState init_{*this, "Init", detection_, &CPresserFootIdDetection::onInit, &CPresserFootIdDetection::outputsOff};
  TLeafState get00_{*this, "get00", detection_, &CPresserFootIdDetection::onGet00, &CPresserFootIdDetection::enterGet00};
  TLeafState get01_{*this, "get01", detection_, &CPresserFootIdDetection::onGet01, &CPresserFootIdDetection::enterGet01};
  TLeafState get10_{*this, "get10", detection_, &CPresserFootIdDetection::onGet10, &CPresserFootIdDetection::enterGet10};
  TLeafState get11_{*this, "get11", detection_, &CPresserFootIdDetection::onGet11, &CPresserFootIdDetection::enterGet11};
  TOrState presserfootDown_{*this, "PresserfootDown", root_, &CPresserFootIdDetection::onPresserfootDown,
                            &CPresserFootIdDetection::outputsOff};
  TLeafState driveStopped_{*this, "DriveStopped", presserfootDown_, &CPresserFootIdDetection::onDriveStopped};
  TLeafState driveRunning_{*this, "DriveRunning", presserfootDown_, &CPresserFootIdDetection::onDriveRunning};
  TOrState lms_{*this, "LMS", root_, &CPresserFootIdDetection::onLms, &CPresserFootIdDetection::outputsOff};
  TLeafState startLms_{*this, "startLMS", lms_, &CPresserFootIdDetection::onStartLms};
  TOrState runLms_{*this, "runLMS", lms_, &CPresserFootIdDetection::onRunLms};
  TLeafState polling_{*this, "polling", runLms_, &CPresserFootIdDetection::onPolling,
                      &CPresserFootIdDetection::enterPolling};
  TLeafState isLms_{*this, "isLMS", runLms_, &CPresserFootIdDetection::onIsLms, &CPresserFootIdDetection::enterIsLms,
                    &CPresserFootIdDetection::exitIsLms};
  TLeafState klv_{*this, "KLV", root_, &CPresserFootIdDetection::onKlv, &CPresserFootIdDetection::enterKlv};
};

}  // namespace PFRSorel2
