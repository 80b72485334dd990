// Test support for the violated-conditions model and its window: condition
// checking's side on a thread of its own, which publishes item states and
// reports violated items as the machine control does. The caller lets the
// messages arrive.
#pragma once

#include <cstdint>
#include <memory>

#include "core/msgi/channel_fixture.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"

namespace uicutiltest {

class CConditionReports {
 public:
  // The senders live on the runner's thread.
  explicit CConditionReports(vyxtest::CRunner& machine) : machine_(machine) {
    machine_.run([&] {
      states_ = std::make_unique<CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender>();
      violations_ = std::make_unique<CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender>();
    });
  }
  ~CConditionReports() {
    machine_.run([&] {
      states_.reset();
      violations_.reset();
    });
  }
  CConditionReports(const CConditionReports&) = delete;
  CConditionReports& operator=(const CConditionReports&) = delete;

  void publish(std::int32_t id, bool fulfilled, bool needsConfirmation = false) {
    machine_.run([&] { (void)states_->send(id, fulfilled, needsConfirmation); });
  }
  void violate(std::int32_t id) {
    machine_.run([&] { (void)violations_->send(id); });
  }
  // An unfulfilled state, then the violated report.
  void list(std::int32_t id, bool needsConfirmation = false) {
    publish(id, false, needsConfirmation);
    violate(id);
  }

 private:
  vyxtest::CRunner& machine_;
  std::unique_ptr<CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender> states_;
  std::unique_ptr<CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender> violations_;
};

}  // namespace uicutiltest
