// The request to switch one lamp of the panel on or off, by its LED number.
// No component drives a lamp: the simulated panel, the LED script commands
// and whoever waits for a lamp receive it; every receiver gets every LED.
//
// The class remembers the last state delivered for every LED (one never
// reported counts as off), recorded under the channel's lock before the
// message goes to its receivers. Messages are allocated one by one, not
// from a pool. The message streams "LEDID" before "Activate".
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"

namespace KICI {

class CMsgKICActivateLED final : public MSGI::TMessage<CMsgKICActivateLED, "CMsgKICActivateLED"> {
 public:
  CMsgKICActivateLED() = default;
  CMsgKICActivateLED(std::int32_t ledId, bool activate) : Activate(activate), LEDID(ledId) {}

  // "LEDID", then "Activate", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Records the LED's state, then offers the message to every receiver.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  std::int32_t getLEDID() const noexcept { return LEDID; }
  bool getActivate() const noexcept { return Activate; }

  // The last state delivered for the LED; false (off) when none was.
  static bool getLastLEDState(std::int32_t ledId);

  class CMsgKICActivateLEDSender : public MSGI::IMsgSender {
   public:
    CMsgKICActivateLEDSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t ledId, bool activate);
    using IMsgSender::send;
  };

  class CMsgKICActivateLEDReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgKICActivateLEDReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgKICActivateLED(CMsgKICActivateLED& message) = 0;
  };

  bool Activate = false;
  std::int32_t LEDID = 0;
};

// Builds the table of last LED states.
void buildLEDTable();

namespace detail {
// Forgets every last LED state (for tests).
void forgetLastLEDStates();
}  // namespace detail

}  // namespace KICI
