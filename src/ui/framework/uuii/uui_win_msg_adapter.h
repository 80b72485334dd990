// The window loop as the window thread sees it: the object that opens the
// screen window, runs the kit's loop inside the thread's event loop and
// waits for input while the thread has nothing to do.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace oxf {
class OMThread;
}

namespace UUII {

class IUUIWinMsgAdapter {
 public:
  virtual ~IUUIWinMsgAdapter() = default;
  // Puts the machine's screen where the user can take it; none by default.
  virtual void copyScreenToClipboard() {}
  // The machine's end begins: the pictures of the screen that the user asked
  // for keep what was shown until now; none by default.
  virtual void keepLastScreen() {}
  // The prepare-terminate phase; by default the token goes at once (done).
  virtual void prepareTerminate(SYMI::TConfirmationTokenPtr token) { (void)token; }
  // Opens the window and runs the kit's loop until it ends.
  virtual void run(SYMI::TConfirmationTokenPtr token) = 0;
  // Ends a `waitForInput` under way (or the next one). Any thread.
  virtual void wake() {}
  // Flushes the drawing that was deferred while events were taken.
  virtual void flushRedraw() {}
  // Waits until input or a `wake` comes. The default waits for the thread's
  // own queue (an adapter without a window has no other input).
  virtual void waitForInput(oxf::OMThread& thread);
};

}  // namespace UUII
