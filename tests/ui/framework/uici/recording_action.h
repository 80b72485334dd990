// Test support: an action that records the value of each of its runs.
#pragma once

#include <vector>

#include "ui/framework/uici/ui_action.h"

namespace uicitest {

class CRecordingAction final : public UICI::IUIAction {
 public:
  using IUIAction::execute;
  void execute(float value) override { values.push_back(value); }
  std::vector<float> values;
};

}  // namespace uicitest
