// The speed measuring: publishes the measured shaft speed as a parameter.
//
// So far it is only created, started and deleted by the manager, and
// publishes nothing.
#pragma once

#include "platform/oxf/om_thread.h"

namespace UMS {

class CSpeedMsgHandler final {
 public:
  explicit CSpeedMsgHandler(oxf::OMThread* thread) : thread_(thread) {}

  void start() noexcept { started_ = true; }
  bool isStarted() const noexcept { return started_; }
  oxf::OMThread* getThread() const noexcept { return thread_; }

 private:
  oxf::OMThread* thread_;
  bool started_ = false;
};

}  // namespace UMS
