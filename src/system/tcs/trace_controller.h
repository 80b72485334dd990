// The trace controller: the one statechart of the trace control. It connects
// trace lines to a host monitor over two protocol ports (port 80: trace
// records out; port 81: monitor commands in, replies and assertion reports
// out), owns the log controller, answers the monitor's commands, and is the
// end point of every assertion.
//
// States: Working { newStarting, Disconnected, Connected, AssertionFailed }.
// After start the controller waits 2000 ms in newStarting for the host; lines
// then go to the trace port (and are dropped when no host listens). Without
// an answer it becomes Disconnected: levels go back to their defaults and
// lines go to standard output. A monitor message makes it Connected; a
// connection failure makes it Disconnected again. Every line that passes its
// source's level also reaches the log file.
//
// Lines written before the controller was installed reach the log at once
// when it is installed (after the start's sync record); their texts are
// printed when the controller first settles without a host, before any later
// line, or ahead of a fatal line that comes first, unless they were printed
// already.
//
// Threads: the statechart runs on the trace control's working thread. Every
// `ITraceController` operation may be called from any thread: it only posts
// events, waits on flags (on the one clock, so tests run them on virtual
// time) or makes writers. A full queue never ends the process: a drain or a
// snapshot waits for room (a drain within its 2000 ms), the monitor's
// notifications wait in an inbox behind one wake-up. The port callbacks only
// post events, except the closing of a port: the serial protocol's manager
// closes the ports it still has as it goes, and the controller lets go of the
// port there and then. The ports are used under a lock of their own, so a
// port is never used once that has returned.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ossi/os_service_mgr.h"
#include "core/ver/version_info.h"
#include "hostlink/spdi/protokoll_port.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_inbox.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/tcs/log_controller.h"
#include "system/tcs/log_to_file.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/trace_level_control.h"
#include "system/tcsi/trace_controller.h"

namespace TCS {

class CTraceController;

inline constexpr std::uint32_t kSettleMs = 2000;
// The controller's own 2000 ms time-out fires on the first timer tick at or
// after its deadline; a waiter for the settled flag gives it that long more,
// so that it never gives up a moment before the controller settles.
inline constexpr std::uint32_t kSettleSlackMs = 50;
inline constexpr std::int32_t kMaxPendingConnectionFailures = 10;

class CTraceController_Working final : public oxf::OMOrState {
 public:
  CTraceController_Working(CTraceController& c, oxf::OMOrState& parent);
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CTraceController& c_;
};

class CTraceController_newStarting final : public oxf::OMLeafState {
 public:
  CTraceController_newStarting(CTraceController& c, oxf::OMOrState& parent);
  void entry() override;
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CTraceController& c_;
};

class CTraceController_Disconnected final : public oxf::OMLeafState {
 public:
  CTraceController_Disconnected(CTraceController& c, oxf::OMOrState& parent);
  void entry() override;
  void exit() override;
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CTraceController& c_;
};

class CTraceController_Connected final : public oxf::OMLeafState {
 public:
  CTraceController_Connected(CTraceController& c, oxf::OMOrState& parent);
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CTraceController& c_;
};

class CTraceController_AssertionFailed final : public oxf::OMLeafState {
 public:
  CTraceController_AssertionFailed(CTraceController& c, oxf::OMOrState& parent);
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CTraceController& c_;
};

class CTraceController final : public oxf::OMReactive, public TCSI::ITraceController {
 public:
  explicit CTraceController(oxf::OMThread* thread);
  ~CTraceController() override;

  // Starts the log controller's behaviour, then its own.
  bool startBehavior() override;

  // Targets of the port callbacks (any thread).
  virtual void onConnectionFailed();
  virtual void onMonitorReceived();
  virtual void onMonitorSent();
  // The port is closed under the controller: it lets go of it and goes on as
  // after a lost connection (lines to standard output).
  void onTracePortClosed();
  void onMonitorPortClosed();

  // ITraceController
  void drain() override;
  void logSnapshot(std::vector<TCSI::TraceLogEntry>& entries) override;
  TCSI::TWriterPtr openLogToFileWriter(const char* logName) override;
  TCSI::TWriterPtr openLogWriter() override;
  TCSI::TWriterPtr openTracePortWriter() override;
  void getTime(std::int32_t& seconds, std::uint32_t& milliseconds) override;
  bool isLogToFileEnabled() override;
  bool isConnected() override { return !isDisconnected_.load(std::memory_order_acquire); }
  void assertionFailed(std::uint32_t threadId, const char* sourcePath,
                       std::int32_t line) override;
  void waitUntilSettled() override;
  void stopWaitingToSettle() override;
  void takeEarlyTrace(TCSI::CEarlyTrace&& early) override;
  // The early texts are printed now, as settling without a host would.
  void printHeldEarlyTexts() override { releaseEarlyTexts(true); }
  bool holdsLineTexts() override;
  void holdLineText(std::string&& text) override;

  // The OS services' abort handler, installed by the constructor: a fault
  // the OS layer detects is reported as an assertion of no particular
  // thread (id 0xFFFF) and stops the process like any assertion.
  [[noreturn]] static void onOSAssertion(std::uint32_t line, const char* sourcePath);

  void setPorts(SPDI::IProtokollPort* tracePort, SPDI::IProtokollPort* monitorPort) {
    std::lock_guard lk(portsLock_);
    tracePort_ = tracePort;
    monitorPort_ = monitorPort;
  }
  CLogController& getLogController() noexcept { return *logController_; }
  CTraceLevelControl& getLevelControl() noexcept { return levelControl_; }
  // The named text logs' controller, or none before it was made.
  CLogToFileController* getLogToFileController() noexcept { return logToFile_.load(); }
  // Makes and starts it when there is none (on this controller's thread).
  void initLogToFileController();

  // Actions of the statechart.
  // How many monitor messages came since the last call.
  std::int32_t takeMonitorMessageCount() {
    return static_cast<std::int32_t>(monitorNotes_.take().items.size());
  }
  // Carries out the oldest monitor message, `count` times.
  void handleMonitorCommands(std::int32_t count);
  void handleMonitorCommand();
  void exportLog();
  void sendAssertionToMonitor(std::uint32_t threadId, const char* sourcePath, std::int32_t line);
  void traceThreadConfiguration();
  void signalSettled() { settledFlag_.signal(); }
  // Set on entering Disconnected before anyone is told, so that a thread
  // released by the settled flag already traces to standard output.
  void setDisconnected(bool d) noexcept { isDisconnected_.store(d, std::memory_order_release); }
  // Settling decides what becomes of the early lines' texts and of those of
  // the lines sent to the host before it: printed when no host answered (or
  // at the end, when that comes first), dropped when one did (the host has
  // them and the log).
  void releaseEarlyTexts(bool print);
  void signalAssertion() { assertionFlag_.signal(); }
  void signalSnapshot() { snapshotFlag_.signal(); }

  oxf::OMComponentState root{*this, "CTraceController"};
  CTraceController_Working working{*this, root};
  CTraceController_newStarting newStarting{*this, working};
  CTraceController_Disconnected disconnected{*this, working};
  CTraceController_Connected connected{*this, working};
  CTraceController_AssertionFailed assertionFailedState{*this, working};

 private:
  void writeBanner(const char* title);
  // A writer of the port, or an empty one once the port is gone.
  SPDI::TWriterPtr openPortWriter(SPDI::IProtokollPort* CTraceController::*port);
  void forgetPort(SPDI::IProtokollPort* CTraceController::*port);
  // Posts the event; while the queue is full it tries again every few
  // milliseconds, for at most `budgetMs` (negative: no limit). False when it
  // gave up (the event is deleted then).
  bool postWhenThereIsRoom(oxf::OMEvent* ev, std::int32_t budgetMs);

  // A monitor message came (one item each).
  struct CMonitorNote {};
  enum class EEarlyTexts { eHeld, ePrinted, eDropped };

  oxf::OMOSEventFlag assertionFlag_;
  OSSI::timeValue start_;
  oxf::OMOSEventFlag settledFlag_;
  std::atomic<bool> settleWaitStopped_{false};
  oxf::OMOSEventFlag snapshotFlag_;
  VER::CVersionInfo version_;
  CTraceLevelControl levelControl_;
  std::unique_ptr<CLogController> logController_;
  std::atomic<CLogToFileController*> logToFile_{nullptr};
  std::mutex portsLock_;
  SPDI::IProtokollPort* monitorPort_ = nullptr;
  SPDI::IProtokollPort* tracePort_ = nullptr;
  std::atomic<bool> isDisconnected_{false};
  oxf::OMInbox<CMonitorNote, evTCSMonitorReceived> monitorNotes_{*this};
  std::mutex earlyTextsLock_;
  // Changed under earlyTextsLock_; read without it by each line that opens,
  // which asks only whether texts are still held (holdLineText looks again
  // under the lock).
  std::atomic<EEarlyTexts> earlyTextsState_{EEarlyTexts::eHeld};
  std::string earlyTexts_;
  // The held lines' texts that did not fit under the bound.
  std::int32_t heldTextsLost_ = 0;
};

}  // namespace TCS
