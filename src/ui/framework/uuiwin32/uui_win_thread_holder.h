// The holder of the screen's window thread ("WinThread"), on which every
// user-interface owner runs. The thread starts with the holder; shutting the
// holder down ends and joins it. The window the thread will serve comes with
// the user interface.
#pragma once

#include <memory>

#include "system/thmi/win_thread.h"

namespace UUIWin32 {

class CUUIWinThreadHolder final : public THMI::IWinThread {
 public:
  CUUIWinThreadHolder();
  ~CUUIWinThreadHolder() override;

  // The window thread; null once it was shut down.
  oxf::OMThread* getThread() override;
  // Ends and joins the window thread (once).
  void shutdown() override;

 private:
  std::unique_ptr<oxf::OMThread> thread_;
  bool shutDown_ = false;
};

}  // namespace UUIWin32
