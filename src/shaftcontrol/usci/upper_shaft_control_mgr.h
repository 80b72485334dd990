// The upper shaft control as other packages reach it: the one factory and
// registry of a run of the machine (the entry installs it before the
// subsystems and takes it back after they ended), which makes the one control
// of a control type for a thread, hands it to callers on that thread and
// takes it back.
//
// The control is bound to the thread it was made for: its statechart and its
// receivers run there, and only callers on that thread get it. Making a
// control is serialised; getting and releasing it happen on its thread.
#pragma once

#include <cstdint>

namespace oxf {
class OMThread;
}

namespace USCI {

class IUpperShaftControl;

// The control types: sewing, embroidery module, stitch-regulator foot, paint
// tool.
enum EControlType : std::int32_t {
  eControlSewing = 0,
  eControlEmbroideryModule = 1,
  eControlStitchRegulatorFoot = 2,
  eControlPaintTool = 3,
};

class IUpperShaftControlMGR {
 public:
  virtual ~IUpperShaftControlMGR() = default;

  // The control of the type for the thread, called on that thread; null
  // while a control exists or for a type that is not made.
  virtual IUpperShaftControl* createControl(std::int32_t controlType, oxf::OMThread* thread) = 0;
  // The control when it was made for the thread, else null.
  virtual IUpperShaftControl* getControl(oxf::OMThread* thread) = 0;
  // Deletes the control made for the thread; false when there is none or it
  // belongs to another thread (which keeps it).
  virtual bool releaseControl(oxf::OMThread* thread) = 0;

  // Asserts when the argument is null or one is installed already.
  static void setInstance(IUpperShaftControlMGR* instance);
  // Deletes the installed one, with the control it still holds, so that the
  // next start of the machine installs its own; none installed is no fault.
  static void uninstall() noexcept;
  // The installed one, or null.
  static IUpperShaftControlMGR* getInstance() noexcept;
};

}  // namespace USCI
