/*
 * Runs three script commands that test or copy the last known state of a key or an LED.
 * doExecute() first reads the state kept by the message class; if a check has to wait, a small
 * receiver forwards later messages to onKeyState() or onLEDState(), and onTimeout() ends the wait
 * as failed. A receiver holds a plain reference to its command, which is valid because the command
 * owns the receiver.
 */
#include "machine/kici/kic_cmds.h"

#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmd_session.h"

namespace KICI {

// ---------------------------------------------------------------- receivers

class CCmdKICCheckKeyState::CKeyStateReceiver final
    : public CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver {
 public:
  explicit CKeyStateReceiver(CCmdKICCheckKeyState& command) : command_(command) {}
  void onCMsgKICKeyStateChanged(CMsgKICKeyStateChanged& message) override {
    command_.onKeyState(message.getKeyCode(), message.isKeyPressed());
  }

 private:
  CCmdKICCheckKeyState& command_;
};

// Both LED commands' receivers: every LED message goes on to the command.
template <class Command>
class TLEDStateReceiver : public CMsgKICActivateLED::CMsgKICActivateLEDReceiver {
 public:
  explicit TLEDStateReceiver(Command& command) : command_(command) {}
  void onCMsgKICActivateLED(CMsgKICActivateLED& message) override {
    command_.onLEDState(message.getLEDID(), message.getActivate());
  }

 private:
  Command& command_;
};

// A real class and not an alias of the template, because the header declares it as a nested class.
class CCmdKICCheckLEDState::CLEDStateReceiver final : public TLEDStateReceiver<CCmdKICCheckLEDState> {
 public:
  using TLEDStateReceiver::TLEDStateReceiver;
};

class CCmdKICLEDStateToVariable::CLEDStateReceiver final : public TLEDStateReceiver<CCmdKICLEDStateToVariable> {
 public:
  using TLEDStateReceiver::TLEDStateReceiver;
};

// ---------------------------------------------------------------- key check

CCmdKICCheckKeyState::CCmdKICCheckKeyState() = default;
// Defined here, where the receiver class is complete: the unique_ptr could not delete a type that
// the header only declares. The other two commands do the same.
CCmdKICCheckKeyState::~CCmdKICCheckKeyState() = default;

void CCmdKICCheckKeyState::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeValue(context, "KeyCode", KeyCode);
  describeValue(context, "KeyPressed", KeyPressed);
}

void CCmdKICCheckKeyState::doExecute() {
  if (CMsgKICKeyStateChanged::getLastKeyState(KeyCode) == KeyPressed) {
    notifySuccessful();
    return;
  }
  // Comes after the state test, so a TimeoutMs of 0 means "look once" and can still succeed.
  if (TimeoutMs == 0) {
    notifyFailed();
    return;
  }
  if (receiver_ == nullptr) receiver_ = std::make_unique<CKeyStateReceiver>(*this);
  // Kept apart from the public KeyCode, so stopWaiting() withdraws the code that was registered
  // even if KeyCode has changed since.
  waitingFor_ = KeyCode;
  receiver_->registerKeyCode(waitingFor_, true, false);
  if (CMsgKICKeyStateChanged::getLastKeyState(KeyCode) == KeyPressed) {
    // As in onKeyState() and onTimeout(), the registration is withdrawn before the outcome is
    // reported.
    stopWaiting();
    notifySuccessful();
    return;
  }
  // 500 starts a timer; -1 starts none, and the command goes on executing until a matching message
  // or an abort.
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void CCmdKICCheckKeyState::onKeyState(std::int32_t keyCode, bool keyPressed) {
  // While waiting for key 7 pressed, a release of 7 or a press of 8 changes nothing and the wait
  // goes on.
  if (!isExecuting() || keyCode != KeyCode || keyPressed != KeyPressed) return;
  stopWaiting();
  notifySuccessful();
}

void CCmdKICCheckKeyState::onTimeout() {
  stopWaiting();
  notifyFailed();
}

// Needs receiver_ to exist, which doExecute() sees to before any wait starts. The receiver object
// itself is kept for the next run.
void CCmdKICCheckKeyState::stopWaiting() { receiver_->registerKeyCode(waitingFor_, false, false); }

// ---------------------------------------------------------------- LED check

CCmdKICCheckLEDState::CCmdKICCheckLEDState() = default;
CCmdKICCheckLEDState::~CCmdKICCheckLEDState() = default;

void CCmdKICCheckLEDState::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeValue(context, "LEDID", LEDID);
  describeValue(context, "Activated", Activated);
}

bool CCmdKICCheckLEDState::holdsNow() const {
  // "Any LED" has no single last state to compare, so it never holds at once; with TimeoutMs 0
  // such a check therefore fails.
  return LEDID != kAnyLED && CMsgKICActivateLED::getLastLEDState(LEDID) == Activated;
}

void CCmdKICCheckLEDState::doExecute() {
  if (holdsNow()) {
    notifySuccessful();
    return;
  }
  if (TimeoutMs == 0) {
    notifyFailed();
    return;
  }
  if (receiver_ == nullptr) {
    receiver_ = std::make_unique<CLEDStateReceiver>(*this);
    // Only a new receiver needs this second look. One kept from an earlier run was already
    // listening during the first.
    if (holdsNow()) {
      notifySuccessful();
      return;
    }
  }
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void CCmdKICCheckLEDState::onLEDState(std::int32_t ledId, bool activate) {
  // The receiver stays connected after a check has ended, so messages also arrive between runs.
  if (!isExecuting()) return;
  // For LEDID 4 and Activated true, "4 on" succeeds while "4 off" and "5 on" leave it waiting; for
  // -1, "5 off" is enough.
  if (LEDID == kAnyLED || (ledId == LEDID && activate == Activated)) notifySuccessful();
}

void CCmdKICCheckLEDState::onTimeout() { notifyFailed(); }

// ---------------------------------------------------------------- LED to variable

CCmdKICLEDStateToVariable::CCmdKICLEDStateToVariable() = default;
CCmdKICLEDStateToVariable::~CCmdKICLEDStateToVariable() = default;

void CCmdKICLEDStateToVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "LEDID", LEDID);
  describeValue(context, "Variable", Variable);
  describeValue(context, "UpdatePermanently", UpdatePermanently);
}

void CCmdKICLEDStateToVariable::doExecute() {
  // The receiver first: a message that comes while the state is read is
  // written after it, not lost.
  if (UpdatePermanently && receiver_ == nullptr) receiver_ = std::make_unique<CLEDStateReceiver>(*this);
  writeVariable(CMsgKICActivateLED::getLastLEDState(LEDID));
  notifySuccessful();
}

void CCmdKICLEDStateToVariable::onLEDState(std::int32_t ledId, bool activate) {
  // Does not test isExecuting(): doExecute() has already reported success by the time permanent
  // updates arrive.
  if (ledId == LEDID) writeVariable(activate);
}

// Dropping the receiver ends the permanent updates; a later run with UpdatePermanently makes a new
// one.
void CCmdKICLEDStateToVariable::onAbort() { receiver_.reset(); }

void CCmdKICLEDStateToVariable::onTimeout() { notifyFailed(); }

void CCmdKICLEDStateToVariable::writeVariable(bool activate) {
  // Without a variable context nothing is written, and doExecute() reports success all the same.
  if (CMDI::CVariableContext* variables = getVariableContext(true)) variables->setValue(Variable, activate ? 1.0 : 0.0);
}

// ---------------------------------------------------------------- factory

void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  // Each name registered here equals what the class returns from getClassName(); renaming a
  // command means changing both.
  factory.registerCreator("CCmdKICCheckKeyState", []() -> CMDI::ICmd* { return new CCmdKICCheckKeyState(); });
  factory.registerCreator("CCmdKICCheckLEDState", []() -> CMDI::ICmd* { return new CCmdKICCheckLEDState(); });
  factory.registerCreator("CCmdKICLEDStateToVariable",
                          []() -> CMDI::ICmd* { return new CCmdKICLEDStateToVariable(); });
}

}  // namespace KICI
