// Test support of the in-process runs that reach the embroidery control: a
// job run on the control's thread, waited for in virtual time.
#pragma once

#include <atomic>
#include <functional>

#include "platform/oxf/virtual_clock.h"
#include "ui/embroidery/uiceby/eby_control.h"

namespace apptest {

// Runs the job on the control's thread and lets virtual time pass until it
// ran (at most a second); false when no control took it or it did not run.
inline bool onEbyControl(const std::function<void(UICEby::CUICEbyControl&)>& job) {
  std::atomic<bool> done{false};
  if (!UICEby::CUICEbyControl::post([&](UICEby::CUICEbyControl& control) {
        job(control);
        done = true;
      })) {
    return false;
  }
  for (int i = 0; i < 100 && !done; ++i) oxf::VirtualClock::advance(10);
  return done;
}

}  // namespace apptest
