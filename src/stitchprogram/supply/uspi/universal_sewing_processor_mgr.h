// The sewing processor as other packages reach it: one per process.
#pragma once

namespace USPI {

class IUniversalSewingProcessorMGR {
 public:
  virtual ~IUniversalSewingProcessorMGR() = default;

  // Asserts when the argument is null or one is installed already.
  static void setInstance(IUniversalSewingProcessorMGR* instance);
  // The installed one, or null.
  static IUniversalSewingProcessorMGR* getInstance() noexcept;
};

}  // namespace USPI
