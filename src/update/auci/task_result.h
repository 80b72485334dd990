// How the update package's statecharts and device jobs report the end of a
// piece of work to whoever started it. Every implementation only queues a
// result event to its own statechart, so the result is handled on the
// receiver's thread after the reporter's current step.
#pragma once

#include <cstdint>

namespace AUCI {

// The reasons a task fails with, as the tasks and message boxes read them.
enum EAUCFailure : std::int32_t {
  eAUCNotEnoughSpace = 0,
  eAUCNoMemoryStick = 1,
  eAUCInvalidOrMissingFiles = 2,
  eAUCOtherFailure = 3,
};

class IAUCTaskResult {
 public:
  virtual ~IAUCTaskResult() = default;
  // The task ended without success, for the reason (`EAUCFailure`).
  virtual void taskFailed(std::int32_t reason) = 0;
  // The task succeeded with a value (the free space of a storage device, -1
  // when no device answered).
  virtual void taskSucceededWithValue(float value) = 0;
  virtual void taskSucceeded() = 0;
};

}  // namespace AUCI
