// A piece of machine hardware that software touches directly (an input, an
// output, a motor, the EEPROM bus ...): an object registered under a unique
// name with the I/O point manager. Users find a point by name, convert it to
// the interface they need (`castTo...`), bring it up with `initialize` and
// `activate`, use its typed operations, and `deactivate` it when they stop.
// Points belong to their creator (the platform emulator); users never own
// them.
#pragma once

#include <string>

namespace IOPI {

class IIOPoint {
 public:
  virtual ~IIOPoint() = default;
  // Takes the point out of service.
  virtual bool deactivate() = 0;
  // Puts the point into service.
  virtual bool activate() = 0;
  // A descriptive text; empty by default.
  virtual std::string getInfo() { return {}; }
  // One-time preparation before the first `activate`; false when the point
  // cannot be used.
  virtual bool initialize() = 0;
};

}  // namespace IOPI
