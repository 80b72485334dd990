// What an input poller (io/uhd/input_pollers.h) tells its owner: the value of
// the input it watches, once when polling starts and then on every change
// that counts.
#pragma once

#include <cstdint>

namespace UHDI {

class IInputPollerCB {
 public:
  virtual ~IInputPollerCB() = default;
  // On the poller's thread.
  virtual void onInputChanged(std::int32_t value) = 0;
};

}  // namespace UHDI
