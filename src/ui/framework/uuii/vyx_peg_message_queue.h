// The kit's message queue on the window thread: its four operations go to
// the window thread's waiting list and event loop, so that the kit's loop
// takes its messages in one order with the thread's framework events. The
// kit's timers stay in the base queue; their messages come through `fold`.
#pragma once

#include "platform/peg/peg_message.h"

namespace UUII {

class CUUIWinThread;

class CVyxPegMessageQueue final : public peg::PegMessageQueue {
 public:
  explicit CVyxPegMessageQueue(CUUIWinThread& thread) noexcept : thread_(thread) {}

  void push(const peg::PegMessage& m) override;
  // Runs the window thread's event loop until a kit message comes.
  bool pop(peg::PegMessage& out) override;
  void fold(const peg::PegMessage& m) override;
  void purge(peg::PegThing* thing) override;

 private:
  CUUIWinThread& thread_;
};

}  // namespace UUII
