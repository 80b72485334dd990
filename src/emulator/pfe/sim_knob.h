// A knob of the simulated panel: its Input is the knob's position in ticks.
// Whenever the position changes, the knob sends `CMsgSimEncoderValueChanged`
// on the message bus with its EncoderCode (UnsignedInteger, 16 bits) and the
// change (new minus old position, rounded to whole ticks); the knobs'
// encoders announce the movement from there.
//
// The knob's value is its Input's. The first value, taken when the network
// starts, sends nothing; a change that rounds to no tick sends nothing and is
// not carried over. A change beyond the 32-bit range is sent as the largest
// one of its sign. An input that is not a number turns nothing and leaves the
// position where it was. The bus message goes out on the thread that changed
// the Input (the emulator's, for the window's knob items), under the network
// lock; the bus only queues it. Without a bus the message is dropped.
#pragma once

#include <cstdint>

#include "emulator/pfe/expression.h"

namespace PFE {

class CSimKnob final : public CExpression {
 public:
  static constexpr const char* kClassName = "SimKnob";
  const char* getClassName() const override { return kClassName; }

  // EncoderCode (at most 65535, else a network fault), then the input
  // "Input".
  void resolve() override;
  double evaluate() override;
  void onFirstValue(double value) override;
  void onValueChanged(double value) override;

  std::uint16_t getEncoderCode() const noexcept { return encoderCode_; }

 private:
  CExpression* input_ = nullptr;
  std::uint16_t encoderCode_ = 0;
  // The position the last change was measured from.
  double position_ = 0.0;
};

}  // namespace PFE
