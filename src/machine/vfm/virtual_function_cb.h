// The callback of one key function (virtual function): a key-code handler
// calls it when the function fires, and hands it the delegator index under
// which it keeps the callback.
#pragma once

#include <cstdint>

namespace VFM {

class IVirtualFunctionCB {
 public:
  virtual ~IVirtualFunctionCB() = default;
  // The function fired; what the callback answers is its own business.
  virtual bool onVirtualFunctionCalled() = 0;
  // The delegator index that a handler gave this callback; 0 when it was
  // never registered. A callback keeps its index after removal.
  virtual std::int32_t getDelegatorIndex() = 0;
  virtual void setDelegatorIndex(std::int32_t index) = 0;
};

}  // namespace VFM
