// The hardware points of the machine: every input, output, stepper, UART and
// bus that software touches directly is an I/O point, registered by name with
// the I/O point manager (io/iopi/io_point_mgr.h) and cast to its kind.
//
// How a point is used: look it up by name, cast it to its interface with the
// casts of io/iopi/io_point_casts.h (null: missing or of another kind),
// `initialize` and `activate` it, use its typed operations, `deactivate` it
// when done. Operations that can fail answer false; nothing here blocks: a
// request that takes time answers through a callback.
//
// Every typed interface reaches `IIOPoint` as a virtual base, so a point that
// implements several kinds has one `IIOPoint`, and a run-time cast leads from
// it to each kind and back. Points belong to whoever made them (the platform
// emulator, the host link); the manager and the users only hold pointers.
//
// Threads: the interfaces take no locks. Callbacks may come on the point's
// own thread; their implementers turn them into events of their own
// statecharts (io/iopi/iopi_events.h) and do the work there.
#pragma once

#include <cstdint>
#include <string>

namespace IOPI {

// The base of every point.
class IIOPoint {
 public:
  virtual ~IIOPoint() = default;
  // Takes the point out of service (a channel closes, a UART drops its
  // buffered bytes).
  virtual bool deactivate() = 0;
  // Puts the point into service.
  virtual bool activate() = 0;
  // A descriptive text; empty unless a point has something to say.
  virtual std::string getInfo() { return {}; }
  // One-time preparation before the first `activate`; false: the point
  // cannot be used.
  virtual bool initialize() = 0;
};

// A point whose values lie in a range.
class INumericIOPoint : public virtual IIOPoint {
 public:
  virtual std::int32_t getRangeMax() = 0;
  virtual std::int32_t getRangeMin() = 0;
};

// Told of input changes and shaft positions, on the point's thread.
class IInterruptCB {
 public:
  virtual ~IInterruptCB() = default;
  // The shaft passed an enabled position, forward or backward.
  virtual void onPositionInterrupt(std::uint32_t /*position*/, bool /*forward*/) {}
  // The input changed, or a stepper motion ended.
  virtual void onInterrupt() = 0;
};

}  // namespace IOPI
