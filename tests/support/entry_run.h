// Test support: the program entry's wait, on a framework thread of its own:
// the system manager runs until it has terminated, and the test sees when
// that happened.
#pragma once

#include <atomic>

#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "system/sym/system_mgr.h"

namespace vyxtest {

class CEntryRun {
 public:
  // Starts the wait and lets the process come to rest.
  CEntryRun() {
    thread_.start();
    oxf::VirtualClock::drain();
  }
  ~CEntryRun() { join(); }
  CEntryRun(const CEntryRun&) = delete;
  CEntryRun& operator=(const CEntryRun&) = delete;

  bool ended() const { return ended_; }
  void join() { thread_.join(); }

 private:
  std::atomic<bool> ended_{false};
  oxf::OMOSThread thread_{[this] {
                            SYM::CSystemMGR::runUntilTerminated();
                            ended_ = true;
                          },
                          "entry"};
};

}  // namespace vyxtest
