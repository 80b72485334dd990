// Test support: a UI confirmation callback that counts the phases
// confirmed done, and hands out tokens that report to it. The count may be
// read on any thread.
#pragma once

#include <atomic>

#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/framework/uici/ui_thing.h"

namespace vyxtest {

class CTokenWatch final : public UICI::IUIConfirmationCB {
 public:
  void onUIConfirmDone() override { ++done; }
  void onUIConfirmFailed() override {}
  UICI::CUIConfirmationTokenPtr token() {
    return UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(SYMI::TConfirmationTokenPtr(), this));
  }
  std::atomic<int> done{0};
};

}  // namespace vyxtest
