// The sewing controller's parameter-changed queue: the parameters that the
// controller publishes are collected and sent at a fixed period, only the
// latest of each parameter id, so that a burst of changes during sewing
// becomes at most one parameter-changed message per parameter and period.
//
// Threads: the queue is made on the sewing controller's thread; its timer's
// expiries arrive there too (the receiver-thread base moves them), and
// parameters are added there, so the queued set needs no lock.
#pragma once

#include <cstdint>

#include "core/msgi/timer_cb_mgr.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter_set.h"
#include "sewing/controller/swc/sewing_controller.h"

namespace SWC {

class CSewingController::CSwcMsgParameterChangedQueue final
    : public MSGI::CMsgTimerReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  // Starts the cyclic timer with the period.
  explicit CSwcMsgParameterChangedQueue(std::uint16_t periodMs);

  // Keeps the period and starts the cyclic timer anew with it.
  void setPeriod(std::uint16_t periodMs);
  // Starts the cyclic timer anew with the kept period.
  void restart();
  // Stops the timer; what is queued stays queued.
  void stop();
  // Queues the parameter itself, in place of a queued one of its id.
  void add(const PARI::TParameterConstPtr& parameter);

  // Sends one parameter-changed message per queued parameter, in ascending
  // id order, and empties the queue; nothing when it is empty.
  void publish();
  void onTimeout(MSGI::CMsgTimer& message) override;

  std::uint16_t getPeriod() const noexcept { return myPeriod; }
  std::int32_t getQueuedCount() const noexcept { return myParameters.size(); }

 private:
  PARI::CReadParamSet myParameters;
  std::uint16_t myPeriod = 100;
};

}  // namespace SWC
