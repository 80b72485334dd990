#include "shaftcontrol/usci/usc_cmds.h"

#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmd_session.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"

namespace USCI {

namespace {
// The thread the command's session runs on; none without a session.
oxf::OMThread* sessionThread(const CMDI::ICmd& command) {
  const CMDI::CCmdSession* session = command.getSession();
  return session != nullptr ? session->getThread() : nullptr;
}

// The control made for the thread, or null when there is no manager, no
// thread or no control for it.
IUpperShaftControl* controlOf(oxf::OMThread* thread) {
  IUpperShaftControlMGR* manager = IUpperShaftControlMGR::getInstance();
  if (manager == nullptr || thread == nullptr) return nullptr;
  return manager->getControl(thread);
}

void endAs(CMDI::ICmd& command, bool successful) {
  if (successful) {
    command.notifySuccessful();
  } else {
    command.notifyFailed();
  }
}
}  // namespace

// ---------------------------------------------------------------- get control

void CCmdUSCGetControl::describe(SERI::ISerContext& context) { describeValue(context, "ControlType", ControlType); }

void CCmdUSCGetControl::doExecute() {
  IUpperShaftControlMGR* manager = IUpperShaftControlMGR::getInstance();
  oxf::OMThread* thread = sessionThread(*this);
  if (manager == nullptr || thread == nullptr) {
    notifyFailed();
    return;
  }
  endAs(*this,
        ControlType < 0 ? manager->releaseControl(thread) : manager->createControl(ControlType, thread) != nullptr);
}

// ---------------------------------------------------------------- start and run conditions

void CCmdUSCSetStartRunConditions::describe(SERI::ISerContext& context) {
  describeValue(context, "StartCondition", StartCondition);
  describeValue(context, "RunCondition", RunCondition);
}

void CCmdUSCSetStartRunConditions::doExecute() {
  IUpperShaftControl* control = controlOf(sessionThread(*this));
  if (control == nullptr) {
    notifyFailed();
    return;
  }
  control->setStartCondition(StartCondition);
  control->setRunCondition(RunCondition);
  notifySuccessful();
}

// ---------------------------------------------------------------- kickback

void CCmdUSCStartKickback::doExecute() {
  IUpperShaftControl* control = controlOf(sessionThread(*this));
  if (control == nullptr) {
    notifyFailed();
    return;
  }
  control->startKickback();
  notifySuccessful();
}

// ---------------------------------------------------------------- waiting for the machine

ACmdUSCMachineWait::~ACmdUSCMachineWait() { clearCallbacks(); }

void ACmdUSCMachineWait::occupyCallbacks(IUpperShaftControl& control, bool started, bool stopped) {
  callbackThread_ = sessionThread(*this);
  if (started) control.registerStartedCB(this);
  if (stopped) control.registerStoppedCB(this);
}

void ACmdUSCMachineWait::clearCallbacks() {
  if (callbackThread_ == nullptr) return;
  // A control released meanwhile took the registrations with it; a newer
  // one forgets only what is this command.
  if (IUpperShaftControl* control = controlOf(callbackThread_)) {
    control->unregisterStartedCB(this);
    control->unregisterStoppedCB(this);
  }
  callbackThread_ = nullptr;
}

void ACmdUSCMachineWait::waitAsAsked() {
  // The request may have been answered already, within the call.
  if (!isExecuting()) return;
  if (TimeoutMs == 0) {
    finish(false);
    return;
  }
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void ACmdUSCMachineWait::finish(bool successful) {
  clearCallbacks();
  endAs(*this, successful);
}

void ACmdUSCMachineWait::onTimeout() { finish(false); }

// ---------------------------------------------------------------- fading

void CCmdUSCStartFading::describe(SERI::ISerContext& context) { describeValue(context, "TimeoutMs", TimeoutMs); }

void CCmdUSCStartFading::doExecute() {
  IUpperShaftControl* control = controlOf(sessionThread(*this));
  if (control == nullptr) {
    notifyFailed();
    return;
  }
  // The stop is heard too: a start that ends in a stop fails the command
  // rather than leaving it to its time-out.
  occupyCallbacks(*control, true, true);
  control->startFading();
  waitAsAsked();
}

void CCmdUSCStartFading::onMachineStarted() {
  if (isExecuting()) finish(true);
}

void CCmdUSCStartFading::onMachineStopped(bool /*softStop*/) {
  if (isExecuting()) finish(false);
}

// ---------------------------------------------------------------- stop and resume

void CCmdUSCStopResume::describe(SERI::ISerContext& context) {
  describeValue(context, "SoftStop", SoftStop);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

void CCmdUSCStopResume::doExecute() {
  IUpperShaftControl* control = controlOf(sessionThread(*this));
  if (control == nullptr) {
    notifyFailed();
    return;
  }
  if (SoftStop < 0) {
    // As with fading, a stop instead of the start fails the resume.
    occupyCallbacks(*control, true, true);
    control->resume();
  } else {
    occupyCallbacks(*control, false, true);
    control->stopTop(SoftStop == kSoftStop);
  }
  waitAsAsked();
}

void CCmdUSCStopResume::onMachineStarted() {
  if (isExecuting() && SoftStop == kResume) finish(true);
}

void CCmdUSCStopResume::onMachineStopped(bool softStop) {
  if (!isExecuting()) return;
  switch (SoftStop) {
    case kSoftStop:
      finish(softStop);
      return;
    case kResume:
      finish(false);
      return;
    case kStop:
      // A soft stop on the way is not yet the stop asked for.
      if (!softStop) finish(true);
      return;
    default:
      // Neither stop is what such a value asks for: the command ends by its
      // time-out or an abort.
      return;
  }
}

// ---------------------------------------------------------------- factory

void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  factory.registerCreator("CCmdUSCGetControl", []() -> CMDI::ICmd* { return new CCmdUSCGetControl(); });
  factory.registerCreator("CCmdUSCSetStartRunConditions",
                          []() -> CMDI::ICmd* { return new CCmdUSCSetStartRunConditions(); });
  factory.registerCreator("CCmdUSCStartKickback", []() -> CMDI::ICmd* { return new CCmdUSCStartKickback(); });
  factory.registerCreator("CCmdUSCStartFading", []() -> CMDI::ICmd* { return new CCmdUSCStartFading(); });
  factory.registerCreator("CCmdUSCStopResume", []() -> CMDI::ICmd* { return new CCmdUSCStopResume(); });
}

}  // namespace USCI
