// The embroidery design manager as other packages reach it: one per process.
// It owns the combined design that the user interface works on and makes
// further combined designs on request.
#pragma once

namespace oxf {
class OMThread;
}

namespace UEPI {

class ICombinedDesign;

class IUepMGR {
 public:
  virtual ~IUepMGR() = default;

  // The manager's own combined design, made on first use.
  virtual ICombinedDesign* getCombinedDesign() = 0;
  // A new combined design that the caller owns.
  virtual ICombinedDesign* createCombinedDesign() = 0;
  // The thread on which recalculated stitches are applied (none while no
  // user interface runs), passed on to the manager's combined design.
  virtual void setRecalculationThread(oxf::OMThread* thread) = 0;

  // Asserts when the argument is null or one is installed already.
  static void setInstance(IUepMGR* instance);
  // The installed one, or null.
  static IUepMGR* getInstance() noexcept;
  // Deletes the installed one, if any.
  static void destroyInstance();
};

}  // namespace UEPI
