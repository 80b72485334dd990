// Test support: the runtime on the virtual clock with the core services the
// system manager needs (OS services, thread manager, window-thread holder),
// and the trace lines of the process captured as text.
//
// Lines are read by installing a trace controller that is not in contact
// with a host (so lines become standard-output text) and a standard-output
// sink that keeps them.
//
// The members are compiled once, in system_runtime.cpp (the test-support
// library vyx_test_runtime), not in every test file that stands on them.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/trace_control_mgr.h"
#include "system/tcsi/trace_controller.h"
#include "system/thmi/win_thread.h"

namespace vyxtest {

// A trace controller that never reaches a host; it counts the drains asked
// of it. With `settleMs` set, a wait for it to settle takes that long (in
// virtual time) unless the wait is stopped.
class CDisconnectedController final : public TCSI::ITraceController {
 public:
  void drain() override;
  void waitUntilSettled() override;
  void stopWaitingToSettle() override;
  void logSnapshot(std::vector<TCSI::TraceLogEntry>&) override;
  TCSI::TWriterPtr openLogWriter() override;
  void assertionFailed(std::uint32_t, const char*, std::int32_t) override;
  TCSI::TWriterPtr openLogToFileWriter(const char*) override;
  TCSI::TWriterPtr openTracePortWriter() override;
  void getTime(std::int32_t& s, std::uint32_t& ms) override;
  bool isLogToFileEnabled() override;
  bool isConnected() override;

  std::atomic<int> drains{0};
  std::int32_t settleMs = 0;
  std::atomic<bool> settling{false};
  std::atomic<bool> settleWaitStopped{false};

 private:
  oxf::OMOSEventFlag settled_;
};

// A trace control whose controller takes its full time to settle, as one
// does when no host answers (2000 ms), installed while it lives.
class CSlowToSettleTraceControl final : public TCSI::ITraceControlMgr {
 public:
  explicit CSlowToSettleTraceControl(CDisconnectedController& controller)
      : controller_(controller), previous_(TCSI::ITraceControlMgr::peekInstance()) {
    controller_.settleMs = 2000;
    TCSI::ITraceControlMgr::setInstance(this);
  }
  ~CSlowToSettleTraceControl() override { TCSI::ITraceControlMgr::setInstance(previous_); }
  CSlowToSettleTraceControl(const CSlowToSettleTraceControl&) = delete;
  CSlowToSettleTraceControl& operator=(const CSlowToSettleTraceControl&) = delete;
  void create() override {}
  TCSI::ITraceController* getTraceController() override { return &controller_; }

 private:
  CDisconnectedController& controller_;
  TCSI::ITraceControlMgr* previous_;
};

// The trace lines written while it is installed, any thread.
class CLineCapture {
 public:
  CLineCapture();
  ~CLineCapture();
  CLineCapture(const CLineCapture&) = delete;
  CLineCapture& operator=(const CLineCapture&) = delete;

  std::vector<std::string> lines();
  // Forgets the lines written so far.
  void clear();
  // Whether a line ends with the text (the "SRC/Level/Kind> " head aside).
  bool has(const std::string& text);
  CDisconnectedController& controller() { return controller_; }
  // How often the trace was drained while it was installed.
  int drainCount() const { return controller_.drains.load(); }
  // The index of the first line that ends with the text, or -1.
  int indexOf(const std::string& text);

 private:
  CDisconnectedController controller_;
  std::mutex m_;
  std::vector<std::string> lines_;
};

// A window-thread holder for tests.
class CTestWinThread final : public THMI::IWinThread {
 public:
  CTestWinThread();
  oxf::OMThread* getThread() override;
  void shutdown() override;

 private:
  oxf::OMThread thread_{"WinThread"};
  bool down_ = false;
};

// Virtual clock, runtime, OS services, thread manager and window thread.
class SystemRuntime : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace vyxtest
