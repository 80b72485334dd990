// Regulated sewing with the stitch-regulator foot: the activity that owns
// the sewing from a start request of the upper shaft control until the
// shaft has been moved out of the safety circuit's way. It sews the start
// stitch (shot mode) or starts the drive, starts the foot's measurement,
// keeps the sensor-data regulation running frame after frame, notices a
// standing fabric, and stops on request, after the switch-off time, after a
// drive error or after a foot error: securing stitches when they are
// pending, the needle to its stop position, the measurement stopped, the
// move into "USCT_BigWindow"; then it reports to its owner and declares
// itself finished.
//
// Its foot commands (start measurement, sensor data, stop measurement) run
// on the second command runner with this activity as their owner; the drive
// is only asked through `CMsgUMSMoveToWindow` and heard through
// `CMsgUMSResult`, whose Id is not compared with the requests.
//
// Reports after the stop began: once the measurement stop is queued, only
// its own reports count as the stop's result; a report of the sensor data
// that arrives later is dropped with a trace line. The measurement stop
// therefore reports through a callback of its own (`stopReports`).
//
// Threads: everything runs on the regulator's thread; every input arrives
// as an event in that thread's queue.
#pragma once

#include <cstdint>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "regulator/asl/asl_stored.h"
#include "regulator/asl/klv_callbacks.h"
#include "regulator/asl/klv_command.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace ASL {

class CCommandRunner;
class CGetSensorData;
class CStartMeasurement;
class CStopMeasurement;

// The stored settings of regulated sewing ("ASL_CSewWithKlv"), embedded in
// the regulator's configuration as "SEW_WITH_KLV" and read in place.
class CSewWithKlvConfiguration : public CAslStored {
 public:
  static constexpr const char* kClassName = "ASL_CSewWithKlv";

  CSewWithKlvConfiguration() noexcept : CAslStored(kClassName) {}
  // "KLV_SWITCH_OFF_TIME", "KLV_NUMBER_OF_SECURING_STITCHES",
  // "KLV_SEW_SECURING_STITCH_SPEED", all mandatory.
  void describe(SERI::ISerContext& context) override;

  // Milliseconds without a regulated stitch before sewing is switched off.
  std::uint32_t KLV_SWITCH_OFF_TIME = 8000;
  std::uint32_t KLV_NUMBER_OF_SECURING_STITCHES = 4;
  // Revolutions per minute of start and securing stitches.
  std::uint32_t KLV_SEW_SECURING_STITCH_SPEED = 400;
};

class CSewWithKlv final : public oxf::OMReactive,
                          public CKlvCommand,
                          public IKLVFootCB,
                          public CSewWithKlvConfiguration,
                          public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                          public UMSI::CMsgUMSResult::CMsgUMSResultReceiver,
                          public MSGI::CMsgTimerReceiver,
                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  // What the measurement stop ended with.
  enum EStopResult : std::uint8_t { eNone = 0, eDone = 1, eFailed = 2, eTimedOut = 3 };

  // On the regulator's thread (the framework's main thread is an assertion
  // failure).
  CSewWithKlv(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread);
  CSewWithKlv(const CSewWithKlv&) = delete;
  CSewWithKlv& operator=(const CSewWithKlv&) = delete;

  // --- wiring (not owned) ---
  void setCommandRunner(CCommandRunner* runner) noexcept { runner_ = runner; }
  void setSensorData(CGetSensorData* sensorData) noexcept { sensorData_ = sensorData; }
  void setStartMeasurement(CStartMeasurement* command) noexcept { startMeasurement_ = command; }
  void setStopMeasurement(CStopMeasurement* command) noexcept { stopMeasurement_ = command; }

  // --- the owner and the bus client ---
  void start(SYMI::TConfirmationTokenPtr token);
  void prepareTerminate(SYMI::TConfirmationTokenPtr token);
  void stopSewing();
  void stopWithPresserFootUp();
  // True: the configured number of securing stitches is pending (and the
  // sewing is told); false only clears the count.
  void setSecuringStitches(bool on);
  bool getShotMode() const noexcept { return shotMode_; }
  void setShotMode(bool on) noexcept { shotMode_ = on; }

  // --- the command ---
  void execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) override;
  void onStreamRead() override;
  void onTimeout() override;

  // --- reports of its own foot commands ---
  void commandDone() override;
  void commandFailed() override;
  void commandTimeout() override;
  void fabricNotMoved() override;
  void modeIs(std::uint8_t mode) override;
  void applicationStarted() override;
  void pageSizeIs(std::uint8_t pageSize) override;

  void onCMsgUMSResult(UMSI::CMsgUMSResult& message) override;
  // Drops a late report of a cancelled command, then dispatches.
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;
  void onTimeout(MSGI::CMsgTimer& message) override;

  // The callback of the measurement stop.
  IKLVFootCB& stopReports() noexcept { return stopReports_; }

  // --- state, for the owner and tests ---
  std::uint32_t getRemainingSecuringStitches() const noexcept { return remainingSecuringStitches_; }
  std::uint8_t getStopResult() const noexcept { return stopResult_; }
  bool isMainDriveBlocked() const noexcept { return mainDriveBlocked_; }
  bool isNeedleStopDown() const noexcept { return needleStopDown_; }
  bool isIdle() const noexcept { return klvSewingIdle_.isActive(); }
  bool isSewingStartStitches() const noexcept { return sewingStartStitches_.isActive(); }
  bool isStartingMeasurement() const noexcept { return startingMeasurement_.isActive(); }
  bool isSewingActive() const noexcept { return sewingActive_.isActive(); }
  bool isSewingPassive() const noexcept { return sewingPassive_.isActive(); }
  bool isStopping() const noexcept { return stopping_.isActive(); }
  bool isCancelled() const noexcept { return klvSewingCancelled_.isActive(); }
  bool isStoppingSewing() const noexcept { return klvStoppingSewing_.isActive(); }
  bool isDisablingSecurityCircuit() const noexcept { return disablingSecurityCircuit_.isActive(); }
  bool isTerminationPrepared() const noexcept { return terminationPrepared_.isActive(); }

 private:
  using TLeaf = SYM::TChartLeaf<CSewWithKlv>;
  using TComposite = SYM::TChartComposite<CSewWithKlv>;

  // The measurement stop's reports, posted as every report is.
  class CStopReports final : public IKLVFootCB {
   public:
    explicit CStopReports(CSewWithKlv& owner) noexcept : owner_(owner) {}
    void commandDone() override;
    void commandFailed() override;
    void commandTimeout() override;

   private:
    CSewWithKlv& owner_;
  };

  void post(oxf::OMEvent* event);
  // A report of the start measurement or the sensor data.
  void postOwnReport(oxf::OMEvent* event);

  void sendMove(const char* window, bool softStop, std::uint32_t rotations, std::uint32_t speed);
  void doStop();
  void startStitch();
  bool checkRemainingSecuringStitches();
  void clearSecuringStitches();
  void stopMeasurement();
  void stoppedSewingWithKlv();
  void reportSewingDone();
  void queueSensorData();
  // stopResult from a report: 1, 2 or 3; 0 for another event.
  static std::uint8_t resultOf(const oxf::OMEvent& ev);
  bool isReport(const oxf::OMEvent& ev) const { return resultOf(ev) != eNone; }
  void traceStopReport(const char* state, std::uint8_t result);

  // Reactions.
  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKlvSewingIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSewingStartStitches(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSewingStartStitchStopping(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKlvSewing(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStartingMeasurement(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSewingActive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSewingPassive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStopping(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKlvStoppingSewing(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSewingSecuringStitches(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPositioningNeedle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitingForStopMeasurement(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDisablingSecurityCircuit(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKlvSewingCancelled(oxf::OMEvent& ev);
  // A stop request or the securing-stitch request while the fabric is
  // measured (active or passive).
  oxf::TakeEventStatus stopWhileMeasuring(oxf::OMEvent& ev);

  // Entries and defaults.
  void enterKlvSewingIdle();
  void enterSewingStartStitches();
  void enterSewingStartStitchStopping();
  void enterKlvSewing();
  oxf::OMState& chooseKlvSewing();
  void enterStartingMeasurement();
  void enterSewingActive();
  void enterSewingPassive();
  void exitSewingPassive();
  void enterStopping();
  void enterKlvSewingCancelled();
  void enterKlvStoppingSewing();
  oxf::OMState& chooseKlvStoppingSewing();
  void enterSewingSecuringStitches();
  void enterPositioningNeedle();
  void enterWaitingForStopMeasurement();
  void enterDisablingSecurityCircuit();

  CCommandRunner* runner_ = nullptr;
  CGetSensorData* sensorData_ = nullptr;
  CStartMeasurement* startMeasurement_ = nullptr;
  CStopMeasurement* stopMeasurement_ = nullptr;
  CStopReports stopReports_{*this};

  bool mainDriveBlocked_ = false;
  bool needleStopDown_ = true;
  bool presserFootUp_ = false;
  std::uint32_t remainingSecuringStitches_ = 0;
  std::uint8_t stopResult_ = eNone;
  bool shotMode_ = false;
  // The measurement stop is queued: later reports of the other commands are
  // not the stop's.
  bool stopBegun_ = false;
  // Reports of the other commands posted and not yet dispatched; they are
  // ahead in the queue of every report of the stop.
  std::uint32_t ownReportsQueued_ = 0;

  oxf::OMComponentState root_{*this, "CSewWithKlv"};
  TComposite working_{*this, "working", root_, &CSewWithKlv::onWorking};
  TComposite sewingStartStitch_{*this, "sewingStartStitch", working_, nullptr};
  TLeaf klvSewingIdle_{*this, "klvSewingIdle", sewingStartStitch_, &CSewWithKlv::onKlvSewingIdle,
                       &CSewWithKlv::enterKlvSewingIdle};
  TLeaf sewingStartStitches_{*this, "sewingStartStitches", sewingStartStitch_, &CSewWithKlv::onSewingStartStitches,
                             &CSewWithKlv::enterSewingStartStitches};
  TLeaf sewingStartStitchStopping_{*this, "sewingStartStitch_stopping", sewingStartStitch_,
                                   &CSewWithKlv::onSewingStartStitchStopping,
                                   &CSewWithKlv::enterSewingStartStitchStopping};
  TComposite klvSewing_{*this, "klvSewing", working_, &CSewWithKlv::onKlvSewing, &CSewWithKlv::enterKlvSewing,
                        nullptr, &CSewWithKlv::chooseKlvSewing};
  TLeaf startingMeasurement_{*this, "startingMeasurement", klvSewing_, &CSewWithKlv::onStartingMeasurement,
                             &CSewWithKlv::enterStartingMeasurement};
  TLeaf sewingActive_{*this, "sewingActive", klvSewing_, &CSewWithKlv::onSewingActive,
                      &CSewWithKlv::enterSewingActive};
  TLeaf sewingPassive_{*this, "sewingPassive", klvSewing_, &CSewWithKlv::onSewingPassive,
                       &CSewWithKlv::enterSewingPassive, &CSewWithKlv::exitSewingPassive};
  TLeaf stopping_{*this, "stopping", klvSewing_, &CSewWithKlv::onStopping, &CSewWithKlv::enterStopping};
  TComposite klvStoppingSewing_{*this,
                                "klvStoppingSewing",
                                working_,
                                &CSewWithKlv::onKlvStoppingSewing,
                                &CSewWithKlv::enterKlvStoppingSewing,
                                nullptr,
                                &CSewWithKlv::chooseKlvStoppingSewing};
  TLeaf sewingSecuringStitches_{*this, "sewingSecuringStitches", klvStoppingSewing_,
                                &CSewWithKlv::onSewingSecuringStitches, &CSewWithKlv::enterSewingSecuringStitches};
  TLeaf positioningNeedle_{*this, "positioningNeedle", klvStoppingSewing_, &CSewWithKlv::onPositioningNeedle,
                           &CSewWithKlv::enterPositioningNeedle};
  TLeaf waitingForStopMeasurementExecution_{*this, "waitingForStopMeasurementExecution", klvStoppingSewing_,
                                            &CSewWithKlv::onWaitingForStopMeasurement,
                                            &CSewWithKlv::enterWaitingForStopMeasurement};
  TLeaf disablingSecurityCircuit_{*this, "disablingSecurityCircuit", klvStoppingSewing_,
                                  &CSewWithKlv::onDisablingSecurityCircuit,
                                  &CSewWithKlv::enterDisablingSecurityCircuit};
  TLeaf klvSewingCancelled_{*this, "KLVSewingCancelled", working_, &CSewWithKlv::onKlvSewingCancelled,
                            &CSewWithKlv::enterKlvSewingCancelled};
  TLeaf terminationPrepared_{*this, "terminationPrepared", root_, nullptr};
};

}  // namespace ASL
