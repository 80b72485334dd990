// Test support: a knob receiver that notes every movement it gets as
// "<code> <delta> <ticks per rotation>", on its own thread; any thread takes
// the notes.
#pragma once

#include <string>
#include <vector>

#include "machine/miei/msg_mie_encoder_value_changed.h"
#include "support/string_log.h"

namespace vyxtest {

class CEncoderLog final : public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver {
 public:
  void onCMsgMIEEncoderValueChanged(MIEI::CMsgMIEEncoderValueChanged& m) override {
    log_.add(std::to_string(m.getEncoderCode()) + " " + std::to_string(m.getDelta()) + " " +
                     std::to_string(m.getTicksPerRotation()));
  }
  std::vector<std::string> take() { return log_.take(); }

 private:
  CStringLog log_;
};

}  // namespace vyxtest
