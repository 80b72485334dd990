// The I/O point manager as other packages reach it: the registry of the machine's hardware points,
// one per process.
#pragma once

namespace IOPI {

class IIOPointMGR {
 public:
  virtual ~IIOPointMGR() = default;

  // Asserts when the argument is null or one is installed already.
  static void setInstance(IIOPointMGR* instance);
  // The installed one, or null.
  static IIOPointMGR* getInstance() noexcept;
};

}  // namespace IOPI
