// The base of the I/O package's script commands that keep a message timer
// of their own beside the command's one time-out (a polling tie, a transfer
// with a time-out per byte): the timer's expiries come on the session's
// thread, where the command does all its work.
//
// Such a command is made on a working thread (its timer's receiver needs
// one); its class names itself with `kClassName`, so that it can be entered
// with the command factory without being made.
#pragma once

#include "core/msgi/timer_cb_mgr.h"
#include "scripts/cmdi/cmd.h"

namespace IOPI {

class ACmdIOPTimed : public CMDI::ICmd, public MSGI::CMsgTimerReceiver {
 public:
  // The command's own time-out stays `ICmd::onTimeout`; the timer's expiry
  // is `onTimerExpired`.
  using CMDI::ICmd::onTimeout;
  void onTimeout(MSGI::CMsgTimer& /*message*/) final { onTimerExpired(); }

 protected:
  // Moves the timer's expiries to the session's thread.
  void onPrepare() override { setThread(getSession()->getThread()); }
  virtual void onTimerExpired() = 0;
};

}  // namespace IOPI
