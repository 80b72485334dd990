// A working thread as the thread watchdog and the monitor see it: its name,
// OS id, priority and framework thread.
#pragma once

#include <cstdint>
#include <string>

namespace oxf {
class OMThread;
}

namespace THMI {

class IWorkingThread {
 public:
  virtual ~IWorkingThread() = default;
  virtual std::string getName() const = 0;
  virtual std::uint32_t getOSThreadId() const = 0;
  // The thread's priority level (2 highest ... -15 idle).
  virtual std::int32_t getPriority() const = 0;
  virtual oxf::OMThread* getThread() const = 0;
};

}  // namespace THMI
