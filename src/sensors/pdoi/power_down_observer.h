// The power-down observer as other packages reach it: parts that must act
// when the supply fails (the main drive takes its speed away, a script runs
// its commands) register a callback, and the observer calls the registered
// callbacks, by priority, when it detects a power-down.
//
// A callback runs on the observer's thread, after its own thread has been
// raised to the callback's priority. Once `unregisterPowerDown` has
// returned, the observer does not call that callback any more, nor is it in
// the middle of calling it: its owner may go.
#pragma once

#include <cstdint>

namespace oxf {
class OMThread;
}

namespace PDOI {

class IPowerDownCB {
 public:
  virtual ~IPowerDownCB() = default;
  // The order of the calls (lower first) and the priority the callback's
  // thread is given before its call.
  virtual std::uint32_t getPriority() { return 4; }
  // The thread raised before the call; none: no thread is raised.
  virtual oxf::OMThread* getThread() = 0;
  virtual void onPowerDown() = 0;
};

class IPowerDownObserver {
 public:
  virtual ~IPowerDownObserver() = default;
  // Any thread; both answer true. A callback registered twice is called
  // twice.
  virtual bool registerPowerDown(IPowerDownCB* callback) = 0;
  virtual bool unregisterPowerDown(IPowerDownCB* callback) = 0;
};

}  // namespace PDOI
