// The script commands through which service, test and action scripts make
// the upper shaft control for their own thread and operate it:
//
// - `CCmdUSCGetControl` ("ControlType"): makes the control of the type for
//   the session's thread, or, with a negative type, releases it.
// - `CCmdUSCSetStartRunConditions` ("StartCondition", "RunCondition"): the
//   condition sets checked before a start and asserted while running.
// - `CCmdUSCStartKickback`: starts a kickback move and does not wait for it.
// - `CCmdUSCStartFading` ("TimeoutMs"): starts the shaft at the fading speed
//   and waits until it runs.
// - `CCmdUSCStopResume` ("SoftStop", "TimeoutMs"): stops the shaft (1 soft,
//   0 plain) or resumes it (-1), and waits until it stands or runs. A stop
//   asked for as soft ends successfully only on a soft stop; a control that
//   has no soft stop stops plainly, and the command then fails.
//
// A "TimeoutMs" above 0 limits the wait, below 0 waits without limit, and 0
// makes the request and fails at once without waiting.
//
// The control is found through the manager with the session's thread: a
// script operates the control only from the thread the control was made
// for, and every command but `CCmdUSCGetControl` fails at once, requesting
// nothing, when there is no control for that thread. The two waiting
// commands occupy the control's started and stopped callbacks while they
// wait and give them up when they end, are aborted or are deleted; the
// control calls them on its (their session's) thread, so nothing is locked.
#pragma once

#include <cstdint>
#include <string>

#include "scripts/cmdi/cmd.h"
#include "shaftcontrol/usci/upper_shaft_control.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"

namespace oxf {
class OMThread;
}

namespace USCI {

class CCmdUSCGetControl final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdUSCGetControl"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  // 0 sewing, 1 embroidery module, 2 stitch-regulator foot, 3 paint tool;
  // negative: release.
  std::int32_t ControlType = eControlEmbroideryModule;
};

class CCmdUSCSetStartRunConditions final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdUSCSetStartRunConditions"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string StartCondition;
  std::string RunCondition;
};

class CCmdUSCStartKickback final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdUSCStartKickback"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
};

// What the two waiting commands share: the callbacks they occupy while they
// wait, the wait itself and its end by time-out or abort.
class ACmdUSCMachineWait : public CMDI::ICmd, public IUpperShaftControlCB {
 public:
  // Gives the callbacks up when it still holds them.
  ~ACmdUSCMachineWait() override;
  void onAbort() override { clearCallbacks(); }
  void onTimeout() override;

  std::int32_t TimeoutMs = 1;

 protected:
  // Takes the started callback, and the stopped one when `stopped`.
  void occupyCallbacks(IUpperShaftControl& control, bool started, bool stopped);
  // Gives both callbacks up, when the control of the thread they were
  // taken on still exists.
  void clearCallbacks();
  // After the request: waits as "TimeoutMs" says, or fails at once for 0.
  void waitAsAsked();
  // Clears the callbacks and ends as successful or failed.
  void finish(bool successful);

 private:
  oxf::OMThread* callbackThread_ = nullptr;
};

class CCmdUSCStartFading final : public ACmdUSCMachineWait {
 public:
  const char* getClassName() const override { return "CCmdUSCStartFading"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  void onMachineStarted() override;
  void onMachineStopped(bool softStop) override;
};

class CCmdUSCStopResume final : public ACmdUSCMachineWait {
 public:
  static constexpr std::int32_t kResume = -1;
  static constexpr std::int32_t kStop = 0;
  static constexpr std::int32_t kSoftStop = 1;

  const char* getClassName() const override { return "CCmdUSCStopResume"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  void onMachineStarted() override;
  void onMachineStopped(bool softStop) override;

  std::int32_t SoftStop = kSoftStop;
};

// Enter the commands in the command factory.
void registerCommands();

}  // namespace USCI
