// The holder of the screen's window thread, installed by the program entry
// before the thread manager exists: the thread manager gives its thread to
// every owner that runs on the window thread. Shutting the holder down ends
// the thread's statechart; deleting it ends and joins the thread.
#pragma once

#include "system/thmi/win_thread.h"

namespace UUII {

class CUUIWinThreadHolder final : public THMI::IWinThread {
 public:
  CUUIWinThreadHolder() = default;
  ~CUUIWinThreadHolder() override;

  // The window thread (made on first use); null once shut down.
  oxf::OMThread* getThread() override;
  // Once: ends the window thread's statechart.
  void shutdown() override;

 private:
  bool stopped_ = false;
};

}  // namespace UUII
