// The upper shaft control's operations for its users (the sewing
// controller's main-drive composition and the script commands), and the
// callback through which it tells them that the shaft started or stopped.
//
// Every call comes from the control's own thread (see
// upper_shaft_control_mgr.h); the callbacks are called there too.
#pragma once

#include <cstdint>
#include <string>

namespace USCI {

class IUpperShaftControlCB {
 public:
  virtual ~IUpperShaftControlCB() = 0;
  // The shaft runs: the first running answer of the drive after a stop.
  virtual void onMachineStarted() = 0;
  // The shaft stands; softStop when the drive ended in its soft stop.
  virtual void onMachineStopped(bool softStop) = 0;
};

inline IUpperShaftControlCB::~IUpperShaftControlCB() = default;

class IUpperShaftControl {
 public:
  // No limit for `setMaxSpeed`.
  static constexpr std::uint32_t kNoSpeedLimit = 2147483647U;

  virtual ~IUpperShaftControl() = default;

  // Ends fading: the requested maximum speed limits the shaft again.
  virtual void cancelFading() {}
  // Inhibits (allows again) every start of the main drive.
  virtual void disableStart() = 0;
  virtual void enableStart() = 0;
  // One callback of each kind; a second registration replaces the first,
  // and only the registered one is forgotten.
  virtual void registerStartedCB(IUpperShaftControlCB* callback) = 0;
  virtual void registerStoppedCB(IUpperShaftControlCB* callback) = 0;
  virtual void unregisterStartedCB(IUpperShaftControlCB* callback) = 0;
  virtual void unregisterStoppedCB(IUpperShaftControlCB* callback) = 0;
  // Continues after a soft stop.
  virtual void resume() {}
  // The highest speed in rpm the user wants (`kNoSpeedLimit`: none).
  virtual void setMaxSpeed(std::uint32_t rpm) = 0;
  // The condition set asserted while the shaft runs / checked before a start.
  virtual void setRunCondition(const std::string& name) = 0;
  virtual void setStartCondition(const std::string& name) = 0;
  // Starts the shaft at the fading speed.
  virtual void startFading() {}
  // Limits the running shaft to the fading speed.
  virtual void activateFading() {}
  // A kickback move, as if the foot control had asked for it.
  virtual void startKickback() {}
  // Stops with the needle down, in the preselected position, or up.
  virtual void stopBottom(bool softStop) { (void)softStop; }
  virtual void stopPreselected(bool softStop) { (void)softStop; }
  virtual void stopTop(bool softStop) { (void)softStop; }
};

}  // namespace USCI
