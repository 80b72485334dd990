// The upper shaft control as other packages reach it: one per process.
#pragma once

namespace USCI {

class IUpperShaftControlMGR {
 public:
  virtual ~IUpperShaftControlMGR() = default;

  // Asserts when the argument is null or one is installed already.
  static void setInstance(IUpperShaftControlMGR* instance);
  // The installed one, or null.
  static IUpperShaftControlMGR* getInstance() noexcept;
};

}  // namespace USCI
