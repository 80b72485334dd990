// Test support of the trace control: the runtime on virtual time, a fresh
// data root, a host double on ports 80 and 81 and the trace control manager
// with its working thread; standard-output lines are kept.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "support/data_root.h"
#include "support/host_double.h"
#include "support/system_runtime.h"
#include "system/tcs/trace_control_mgr.h"
#include "system/tcsi/trace_source.h"

namespace vyxtest {

class TraceControlFixture : public SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    // Lines that earlier tests wrote without a trace controller would reach
    // this log otherwise.
    (void)TCSI::takeEarlyTrace();
    root_ = std::make_unique<CDataRoot>();
    host_ = std::make_unique<CHostDouble>();
    TCSI::setStdOutLineSink([this](std::string_view line) {
      std::lock_guard lk(m_);
      lines_.emplace_back(line);
    });
    mgr_ = new TCS::CTraceControlMGR();
    mgr_->registerWithThreadManager();
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    delete mgr_;
    TCSI::setStdOutLineSink(nullptr);
    host_.reset();
    root_.reset();
    SystemRuntime::TearDown();
  }

  // Brings the trace control up, as the system manager's start does.
  TCS::CTraceController& start() {
    mgr_->create();
    oxf::VirtualClock::drain();
    return *mgr_->getController();
  }
  CHostPort& tracePort() { return *host_->port(80); }
  CHostPort& monitorPort() { return *host_->port(81); }
  std::vector<std::string> lines() {
    std::lock_guard lk(m_);
    return lines_;
  }
  // Writes the pending log to the file.
  void flushLog() {
    mgr_->getController()->getLogController().flush();
  }

  std::unique_ptr<CDataRoot> root_;
  std::unique_ptr<CHostDouble> host_;
  TCS::CTraceControlMGR* mgr_ = nullptr;
  std::mutex m_;
  std::vector<std::string> lines_;
};

}  // namespace vyxtest
