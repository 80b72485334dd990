// The callback of one key function (virtual function): a key-code handler
// calls it when the function fires, and hands it the handle under which it
// keeps the callback.
#pragma once

#include <cstdint>

namespace VFM {

class IVirtualFunctionCB {
 public:
  virtual ~IVirtualFunctionCB() = default;
  // The function fired; what the callback answers is its own business.
  virtual bool onVirtualFunction() = 0;
  // The handle that a handler gave this callback; 0 when it was never
  // registered. A callback keeps its handle after removal.
  virtual std::int32_t getHandle() = 0;
  virtual void setHandle(std::int32_t handle) = 0;
};

}  // namespace VFM
