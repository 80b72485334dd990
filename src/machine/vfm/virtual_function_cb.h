// The callback of a virtual function, and the key click that a firing asks
// for.
//
// A key-code handler gives each callback it registers a handle: the position,
// counted from 1, of the function's delegator in that handler; 0 until it is
// registered. The callback keeps it after removal, so it serves one function
// of one handler for its whole life.
//
// A callback that is destroyed while it still sits on a delegator's stack
// takes itself off that stack first (on the handler's thread), so a handler
// never calls a callback that is gone.
#pragma once

#include <cstdint>

namespace VFM {

class CVirtualFunctionDelegator;

class IVirtualFunctionCB {
 public:
  IVirtualFunctionCB() = default;
  virtual ~IVirtualFunctionCB();
  IVirtualFunctionCB(const IVirtualFunctionCB&) = delete;
  IVirtualFunctionCB& operator=(const IVirtualFunctionCB&) = delete;

  // The function fired; the answer is the callback's own business.
  virtual bool onVirtualFunction() = 0;
  virtual std::int32_t getHandle() = 0;
  virtual void setHandle(std::int32_t handle) = 0;

 private:
  friend class CVirtualFunctionDelegator;
  // The delegator on whose stack the callback sits, or null.
  CVirtualFunctionDelegator* stackedOn_ = nullptr;
};

// The key click of the user interface: sounds the function beep for a press.
class IAudioFeedback {
 public:
  virtual ~IAudioFeedback() = default;
  virtual void onKeyFeedback(bool pressed) = 0;
};

}  // namespace VFM
