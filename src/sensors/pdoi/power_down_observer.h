// The power-down observer as other packages reach it: parts that must act
// when the supply fails (the main drive takes its speed away) register a
// callback, and the observer calls the registered callbacks, by priority,
// when it detects a power-down.
#pragma once

#include <cstdint>

namespace oxf {
class OMThread;
}

namespace PDOI {

class IPowerDownCB {
 public:
  virtual ~IPowerDownCB() = default;
  // Lower numbers are called first.
  virtual std::int32_t getPriority() { return 4; }
  // The thread the callback belongs to.
  virtual oxf::OMThread* getThread() = 0;
  virtual void onPowerDown() = 0;
};

class IPowerDownObserver {
 public:
  virtual ~IPowerDownObserver() = default;
  // A null callback or one registered already is ignored.
  virtual void registerPowerDown(IPowerDownCB* callback) = 0;
  virtual void unregisterPowerDown(IPowerDownCB* callback) = 0;
};

}  // namespace PDOI
