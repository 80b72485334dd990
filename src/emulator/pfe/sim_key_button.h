// A key of the simulated panel: the key counts as pressed while its Input is
// nonzero. When it goes down the button sends `CMsgSimKeyPressed` on the
// message bus with its KeyCode (UnsignedInteger, 16 bits), when it comes up
// `CMsgSimKeyReleased`; key input control announces the key from there.
//
// The button's value is 1 while pressed and 0 while released, so an Input
// that changes from one nonzero value to another (1 to 2) is no new press.
// The first value, taken when the network starts, sends nothing. The bus
// message goes out on the thread that changed the Input (the emulator's, for
// the window's key items), under the network lock; the bus only queues it.
// Without a bus the message is dropped.
#pragma once

#include <cstdint>

#include "emulator/pfe/expression.h"

namespace PFE {

class CSimKeyButton final : public CExpression {
 public:
  static constexpr const char* kClassName = "SimKeyButton";
  const char* getClassName() const override { return kClassName; }

  // KeyCode (at most 65535, else a network fault), then the input "Input".
  void resolve() override;
  double evaluate() override;
  void onValueChanged(double value) override;

  std::uint16_t getKeyCode() const noexcept { return keyCode_; }

 private:
  CExpression* input_ = nullptr;
  std::uint16_t keyCode_ = 0;
};

}  // namespace PFE
