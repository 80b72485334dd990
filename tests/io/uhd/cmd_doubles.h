// Test support: a stepper command, an executor and a trigger of the tests'
// own. The executor notes what it is asked and answers only when the test
// tells it to (a preparation at once, unless told otherwise); the command
// has the expected time, target and merge rule the test gives it; the
// trigger notes its calls and fires when the test says so.
#pragma once

#include <cstdint>
#include <string>

#include "io/uhdi/stepper_cmd.h"
#include "support/string_log.h"

namespace vyxtest {

class CProbeExecutor final : public UHDI::IStepperCmdExecutor {
 public:
  // Reports the preparation before `prepare` returns unless told otherwise.
  void prepare(UHDI::IStepperCmd* cmd, UHDI::IStepperCmdExecutorCB* cb) override {
    log.add("prepare " + std::to_string(cmd->getTargetPosition()));
    preparing_ = cb;
    if (preparesAtOnce) preparedNow();
  }
  void execute(UHDI::IStepperCmdTriggerCB*, UHDI::IStepperCmdExecutorCB* cb) override {
    log.add("execute");
    setPendingCallback(cb);
  }

  void preparedNow() {
    if (preparing_ != nullptr) std::exchange(preparing_, nullptr)->onPrepared();
  }
  void failPreparation() {
    if (preparing_ != nullptr) std::exchange(preparing_, nullptr)->onFailed();
  }
  // The end of the running execution, as done or failed.
  void done() {
    if (auto* cb = getPendingCallback()) {
      setPendingCallback(nullptr);
      cb->onExecuted();
    }
  }
  void fail() {
    if (auto* cb = getPendingCallback()) {
      setPendingCallback(nullptr);
      cb->onFailed();
    }
  }
  bool isExecuting() const { return getPendingCallback() != nullptr; }

  bool preparesAtOnce = true;
  CStringLog log;

 private:
  UHDI::IStepperCmdExecutorCB* preparing_ = nullptr;
};

// Merges a later probe of the same kind (taking its target); notes its own
// deletion in the log given.
class CProbeCmd final : public UHDI::IStepperCmd {
 public:
  CProbeCmd(UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor, std::int32_t target,
            std::int32_t calculatedUs = 0, std::string kind = "probe", CStringLog* deletions = nullptr)
      : IStepperCmd(trigger, executor),
        target_(target),
        calculatedUs_(calculatedUs),
        kind_(std::move(kind)),
        deletions_(deletions) {}
  ~CProbeCmd() override {
    if (deletions_ != nullptr) deletions_->add("deleted " + std::to_string(target_));
  }

  bool merge(UHDI::IStepperCmd* other) override {
    auto* probe = dynamic_cast<CProbeCmd*>(other);
    if (probe == nullptr || probe->kind_ != kind_) return false;
    target_ = probe->target_;
    return true;
  }
  std::int32_t getTargetPosition() override { return target_; }
  std::int32_t calculateTimeUs() override { return calculatedUs_; }
  std::int32_t getSteps() override { return target_; }
  IOPI::TStepperRampStrategyPtr getStrategy() override { return {}; }

 private:
  std::int32_t target_;
  std::int32_t calculatedUs_;
  std::string kind_;
  CStringLog* deletions_;
};

class CTestTrigger final : public UHDI::IStepperCmdTrigger {
 public:
  void disarm() override {
    log.add("disarm");
    setPendingCallback(nullptr);
  }
  void onCmdFinished(UHDI::IStepperCmd*) override { log.add("finished"); }
  std::int32_t getAvailableTimeUs() override { return availableUs; }
  bool isReady() override { return ready; }
  void arm(UHDI::IStepperCmd*, UHDI::IStepperCmdTriggerCB* cb) override {
    log.add("arm");
    setPendingCallback(cb);
  }
  // Releases the armed command.
  void fire() {
    if (auto* cb = getPendingCallback()) {
      setPendingCallback(nullptr);
      cb->onTriggered();
    }
  }
  bool isArmed() const { return getPendingCallback() != nullptr; }

  std::int32_t availableUs = 0;
  bool ready = false;
  CStringLog log;
};

}  // namespace vyxtest
