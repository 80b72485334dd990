// Test support: the runtime on the virtual clock with the core services the
// system manager needs (OS services, thread manager, window-thread holder),
// and the trace lines of the process captured as text.
//
// Lines are read by installing a trace controller that is not in contact
// with a host (so lines become standard-output text) and a standard-output
// sink that keeps them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/osswin32/os_service_mgr.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "system/tcsi/trace_controller.h"
#include "system/tcsi/trace_source.h"
#include "system/tcsi/trace_writers.h"
#include "system/thm/thread_mgr.h"
#include "system/thmi/win_thread.h"

namespace vyxtest {

// A trace controller that never reaches a host; it counts the drains asked
// of it. With `settleMs` set, a wait for it to settle takes that long (in
// virtual time) unless the wait is stopped.
class CDisconnectedController final : public TCSI::ITraceController {
 public:
  void drain() override { ++drains; }
  void waitUntilSettled() override {
    if (settleMs <= 0 || settleWaitStopped.load()) return;
    settling = true;
    (void)settled_.wait(settleMs);
    settling = false;
  }
  void stopWaitingToSettle() override {
    settleWaitStopped = true;
    settled_.signal();
  }
  void logSnapshot(std::vector<TCSI::TraceLogEntry>&) override {}
  TCSI::TWriterPtr openLogWriter() override { return {}; }
  void assertionFailed(std::uint32_t, const char*, std::int32_t) override {}
  TCSI::TWriterPtr openLogToFileWriter(const char*) override {
    return TCSI::TWriterPtr(new TCSI::CNullWriter);
  }
  TCSI::TWriterPtr openTracePortWriter() override {
    return TCSI::TWriterPtr(new TCSI::CNullWriter);
  }
  void getTime(std::int32_t& s, std::uint32_t& ms) override {
    s = 0;
    ms = 0;
  }
  bool isLogToFileEnabled() override { return false; }
  bool isConnected() override { return false; }

  std::atomic<int> drains{0};
  std::int32_t settleMs = 0;
  std::atomic<bool> settling{false};
  std::atomic<bool> settleWaitStopped{false};

 private:
  oxf::OMOSEventFlag settled_;
};

// The trace lines written while it is installed, any thread.
class CLineCapture {
 public:
  CLineCapture() {
    TCSI::setCurrentTraceController(&controller_);
    TCSI::setStdOutLineSink([this](std::string_view line) {
      std::lock_guard lk(m_);
      std::string text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      lines_.push_back(std::move(text));
    });
  }
  ~CLineCapture() {
    TCSI::setStdOutLineSink(nullptr);
    TCSI::setCurrentTraceController(nullptr);
  }
  CLineCapture(const CLineCapture&) = delete;
  CLineCapture& operator=(const CLineCapture&) = delete;

  std::vector<std::string> lines() {
    std::lock_guard lk(m_);
    return lines_;
  }
  // Forgets the lines written so far.
  void clear() {
    std::lock_guard lk(m_);
    lines_.clear();
  }
  // Whether a line ends with the text (the "SRC/Level/Kind> " head aside).
  bool has(const std::string& text) {
    std::lock_guard lk(m_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) {
      return l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0;
    });
  }
  CDisconnectedController& controller() { return controller_; }
  // How often the trace was drained while it was installed.
  int drainCount() const { return controller_.drains.load(); }
  // The index of the first line that ends with the text, or -1.
  int indexOf(const std::string& text) {
    std::lock_guard lk(m_);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const std::string& l = lines_[i];
      if (l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

 private:
  CDisconnectedController controller_;
  std::mutex m_;
  std::vector<std::string> lines_;
};

// A window-thread holder for tests.
class CTestWinThread final : public THMI::IWinThread {
 public:
  CTestWinThread() { thread_.start(); }
  oxf::OMThread* getThread() override { return down_ ? nullptr : &thread_; }
  void shutdown() override {
    down_ = true;
    thread_.end();
  }

 private:
  oxf::OMThread thread_{"WinThread"};
  bool down_ = false;
};

// Virtual clock, runtime, OS services, thread manager and window thread.
class SystemRuntime : public ::testing::Test {
 protected:
  void SetUp() override {
    oxf::VirtualClock::enable();
    ASSERT_TRUE(oxf::OXF::initialize());
    OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
    THMI::IWinThread::setInstance(new CTestWinThread());
    THM::CThreadMgr::create();
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    if (THM::CThreadMgr::exists()) THM::CThreadMgr::destroyInstance();
    THMI::IWinThread::destroyInstance();
    OSSI::IOSServiceMGR::uninstall();
    oxf::OXF::end();
    oxf::VirtualClock::disable();
  }
};

}  // namespace vyxtest
