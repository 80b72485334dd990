// Test support: a key-state receiver that notes every state it gets as
// "<code> <0|1>", on its own thread; any thread takes the notes.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "machine/kici/msg_kic_key_state_changed.h"

namespace vyxtest {

class CKeyStateLog final : public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver {
 public:
  void onCMsgKICKeyStateChanged(KICI::CMsgKICKeyStateChanged& m) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::to_string(m.getKeyCode()) + " " + (m.isKeyPressed() ? "1" : "0"));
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
