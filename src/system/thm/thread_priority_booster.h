// Bound to one framework thread around the system manager's phases; raising
// and restoring leave the thread's priority as it is.
#pragma once

#include <cstdint>

namespace oxf {
class OMThread;
}

namespace THM {

class CTHMThreadPriorityBooster {
 public:
  // Asserts that the thread is given and registered with the thread manager.
  void bind(oxf::OMThread* thread);
  void raise() {}
  void restore() {}
  std::int32_t getPriority() const noexcept { return priority_; }

 private:
  std::int32_t priority_ = 0;
  oxf::OMThread* thread_ = nullptr;
};

}  // namespace THM
