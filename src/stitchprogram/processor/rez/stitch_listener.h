// `IStitchListener`: a listener of the processor's command stream and of its
// life cycle (set up, processed, rewound, reset).
//
// Called synchronously on the processor's thread, in registration order.
// Listeners are not owned and may be registered more than once (each
// registration is called).
#pragma once

#include "stitchprogram/processor/rez/command.h"

namespace REZ {

class IStitchListener {
 public:
  virtual ~IStitchListener() = default;

  // ---- in slot order ----
  // Each command produced in forward sewing; none at the end of the stream.
  virtual void onCommand(const RcCommandPtr& command) = 0;
  virtual void onProcessed(bool* result) = 0;
  virtual void onReset() = 0;
  virtual void onRewound(bool* result) = 0;
  virtual void onSetUp() = 0;
};

}  // namespace REZ
