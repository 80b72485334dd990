// The sewing processor's subsystem manager as other packages reach it: one
// per process, made and registered by the program entry at start-up, never
// deleted while the program runs.
#pragma once

namespace USPI {

class IUniversalSewingProcessor;

class IUniversalSewingProcessorMGR {
 public:
  virtual ~IUniversalSewingProcessorMGR() = default;

  // The facade through which the sewing controller reaches the stitch supply.
  virtual IUniversalSewingProcessor* getUniversalSewingProcessor() = 0;

  // Asserts when the argument is null or one is installed already.
  static void setInstance(IUniversalSewingProcessorMGR* instance);
  // The installed one, or null.
  static IUniversalSewingProcessorMGR* getInstance() noexcept;
  // Deletes the installed one, if any, at the end of the program.
  static void destroyInstance();
};

}  // namespace USPI
