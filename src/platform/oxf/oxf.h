// The statechart runtime as a whole: initialise it (tick, time-out
// capacity), start its main thread, end it.
//
// `initialize` prepares the time-out table and starts the tick (through the
// installed IOxfTickTimerFactory, if any). `start` runs the main thread on a
// thread of its own. `end` stops the tick, ends every framework thread and
// joins it (a thread that takes long is reported on stderr, never killed).
// After `end` the runtime may be initialised again. Tests that want a failing
// initialisation call `failNextInitialize` first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/oxf/tick_timer.h"

namespace oxf {

class OXF {
 public:
  static constexpr std::uint32_t kDefaultTickMs = 10;
  static constexpr std::size_t kDefaultTimerCapacity = 100;

  // Answers whether the runtime is ready; false when it is initialised
  // already or the tick cannot be made.
  static bool initialize(std::uint32_t tickMs = kDefaultTickMs,
                         std::size_t timerCapacity = kDefaultTimerCapacity,
                         bool realTimeModel = true);
  // Starts the main thread on a thread of its own.
  static void start();
  static void end();
  static bool isInitialized() noexcept;
  static std::uint32_t getTickPeriodMs() noexcept;

  // The program's tick-timer factory (null: none); used by `initialize`.
  static void setTickTimerFactory(IOxfTickTimerFactory* factory) noexcept;
  static IOxfTickTimerFactory* getTickTimerFactory() noexcept;

  // Makes the next `initialize` fail (for tests of the start-up path).
  static void failNextInitialize() noexcept;

  // Time-outs scheduled and not yet delivered, cancelled or dropped.
  static std::size_t getOutstandingTimeouts() noexcept;

 private:
  static void tick(void* arg);
};

}  // namespace oxf
