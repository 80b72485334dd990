// The model of one lamp of the simulated front panel: selected while the
// machine has the LED switched on. Every LED message for its LED notifies,
// also one that repeats the state; messages for other LEDs are ignored.
//
// Threads: made and used on the screen window thread, whose receiver it is.
#pragma once

#include <cstdint>

#include "machine/kici/msg_kic_activate_led.h"
#include "ui/framework/uif/model.h"

namespace UICSim {

class CUISimModelKeyLED final : public UIF::CUIFPresentationModel,
                                public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver {
 public:
  // Off until a message for the LED arrives.
  explicit CUISimModelKeyLED(std::int32_t ledId) : ledId_(ledId) {}

  bool isSelected() override { return on_; }
  void onCMsgKICActivateLED(KICI::CMsgKICActivateLED& message) override;

 private:
  bool on_ = false;
  std::int32_t ledId_;
};

}  // namespace UICSim
