// Test support for the axis families' script commands: the script runtime
// on virtual time with an "AXIS" thread that plays the axis (it publishes
// states and notes the requests it receives), the session's error lines, and
// the kept messages forgotten before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "axes/ffxi/ffx_messages.h"
#include "axes/ffyi/ffy_messages.h"
#include "axes/nbci/nbc_messages.h"
#include "axes/npxi/npx_messages.h"
#include "axes/pfpi/pfp_messages.h"
#include "axes/ttai/tta_messages.h"
#include "axes/ufyi/ufy_messages.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/cmdi/cmdi_trace.h"
#include "scripts/script_fixture.h"
#include "support/string_log.h"

namespace vyxtest {

// Notes every message of class T it receives, as `describe` gives it.
template <class T>
class TRequestLog final : public T::Receiver {
 public:
  explicit TRequestLog(std::function<std::string(const T&)> describe) : describe_(std::move(describe)) {}
  void onMessage(T& message) override { log.add(describe_(message)); }
  CStringLog log;

 private:
  std::function<std::string(const T&)> describe_;
};

// Forgets what every axis message class keeps.
inline void forgetKeptAxisMessages() {
  MSGI::TLastMessage<FFYI::CMsgFFYWorkFeedStateChanged>::forget();
  MSGI::TLastMessage<FFXI::CMsgFFXWorkFeedStateChanged>::forget();
  MSGI::TLastMessage<UFYI::CMsgUFYWorkFeedStateChanged>::forget();
  MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::forget();
  MSGI::TLastMessage<TTAI::CMsgTTAStepperStateChanged>::forget();
  MSGI::TLastMessage<NBCI::CMsgNBCStateChanged>::forget();
  MSGI::TLastMessage<NBCI::CMsgNBCSetNeedleBarClutch>::forget();
  NBCI::CMsgNBCSetBastingMagnet::forgetLast();
  MSGI::TLastMessage<PFPI::CMsgPFPStepperStateChanged>::forget();
  PFPI::CMsgPFPControlUnit::forgetLast();
  UFYI::CMsgUFYSetWorkFeedMm::forgetLast();
  UFYI::CMsgUFYSetMaxTraversingRangeMm::forgetLast();
}

class AxisScripts : public ScriptRuns {
 protected:
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  using ScriptRuns::start;
  using ScriptRuntime::start;
  void SetUp() override {
    ScriptRuns::SetUp();
    MSGI::startMessageDelivery();
    forgetKeptAxisMessages();
    axis_ = &thread("AXIS", 10);
    CMDI::getTraceSource().setLevel(TCSI::eTraceWarning);
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    axis_->run([this] { owned_.clear(); });
    forgetKeptAxisMessages();
    CMDI::getTraceSource().resetLevel();
    ScriptRuns::TearDown();
  }

  // Starts the command and answers how this run has ended so far
  // (eCmdRunning while it has not).
  ECmdOutcome run(CMDI::ICmd& command) {
    runOutcomes_ = recorder().outcomes().size();
    start(command);
    return outcome();
  }
  // How the last run has ended so far.
  ECmdOutcome outcome() { return recorder().outcomes().size() == runOutcomes_ ? eCmdRunning : recorder().last(); }

  // Runs the job on the axis thread and lets the process come to rest.
  void onAxis(const std::function<void()>& job) { axis_->run(job); }
  // A receiver or sender made on the axis thread, kept to the end of the
  // test.
  template <class T, class... Args>
  T& onAxisMake(Args&&... args) {
    T* made = nullptr;
    axis_->run([&] { made = new T(std::forward<Args>(args)...); });
    owned_.push_back(std::shared_ptr<void>(made, [](void* p) { delete static_cast<T*>(p); }));
    return *made;
  }
  // The session's error lines, without their head ("<Class>: <text>").
  std::vector<std::string> errorLines() {
    std::vector<std::string> out;
    for (const std::string& line : lines_->lines()) {
      if (line.rfind("CMDI/Error/", 0) == 0) out.push_back(line.substr(line.find("> ") + 2));
    }
    return out;
  }

 private:
  CRunner* axis_ = nullptr;
  std::size_t runOutcomes_ = 0;
  std::vector<std::shared_ptr<void>> owned_;
};

}  // namespace vyxtest
