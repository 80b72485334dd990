// Test support of the in-process runs: condition checking as a double that
// passes every condition set it is asked to check (or to check and assert).
#pragma once

#include "machine/ccvi/ccv_condition_msgs.h"

namespace apptest {

class CConditionsDouble final
    : public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver,
      public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetReceiver,
      public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender {
 public:
  void onCMsgCCVCheckConditionSet(CCVI::CMsgCCVCheckConditionSet& m) override {
    (void)send(m.getConditionName(), true);
  }
  void onCMsgCCVCheckAndAssertConditionSet(CCVI::CMsgCCVCheckAndAssertConditionSet& m) override {
    (void)send(m.getConditionName(), true);
  }
};

}  // namespace apptest
