// The geometry of the shaft's windows for readers of other subsystems, by
// window name: bounds and width in shaft positions.
//
// One instance may be registered at a time (the window encoder's): it
// registers itself on construction and leaves on destruction. Readers use
// the static operations, which answer "unknown" while none is registered;
// the registration's lock keeps the instance while it answers.
#pragma once

#include <cstdint>
#include <string>

namespace UMSI {

class IWindowData {
 public:
  static constexpr std::uint16_t kUnknownSize = 0xFFFF;

  // Registers this instance (an assertion failure when one is registered).
  IWindowData();
  virtual ~IWindowData();
  IWindowData(const IWindowData&) = delete;
  IWindowData& operator=(const IWindowData&) = delete;

  // Start and Stop of the window; false when the window is unknown.
  virtual bool getBounds(const std::string& name, std::uint16_t& start, std::uint16_t& stop) = 0;
  // Its width (Stop - Start + 1, wrapping through 0); kUnknownSize when the
  // window is unknown.
  virtual std::uint16_t getSize(const std::string& name) = 0;

  // The registered instance's answers; false and kUnknownSize without one.
  static bool query(const std::string& name, std::uint16_t& start, std::uint16_t& stop);
  static std::uint16_t getWindowSize(const std::string& name);
};

}  // namespace UMSI
