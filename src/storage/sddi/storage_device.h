// A storage device of the machine (a memory card, the embroidery card, the
// internal storage) as the device manager keeps it.
#pragma once

#include <string>

namespace SDDI {

class IStorageDevice {
 public:
  virtual ~IStorageDevice() = default;
  virtual std::string getName() const = 0;
};

}  // namespace SDDI
