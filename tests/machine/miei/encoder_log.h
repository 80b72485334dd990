// Test support: a knob receiver that notes every movement it gets as
// "<code> <delta> <ticks per rotation>", on its own thread; any thread takes
// the notes.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "machine/miei/msg_mie_encoder_value_changed.h"

namespace vyxtest {

class CEncoderLog final : public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver {
 public:
  void onCMsgMIEEncoderValueChanged(MIEI::CMsgMIEEncoderValueChanged& m) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::to_string(m.getEncoderCode()) + " " + std::to_string(m.getDelta()) + " " +
                     std::to_string(m.getTicksPerRotation()));
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace vyxtest
