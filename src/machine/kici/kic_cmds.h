// The script commands on keys and LEDs: a script waits for a key or an LED to
// reach a state, or copies an LED's state into a session variable.
//
// - `CCmdKICCheckKeyState` ("TimeoutMs", "KeyCode", "KeyPressed"): succeeds
//   when the key is, or becomes, in the state.
// - `CCmdKICCheckLEDState` ("TimeoutMs", "LEDID", "Activated"): succeeds
//   when the LED is, or becomes, in the state; with LEDID -1 on the next LED
//   message of any LED, whatever its state.
// - `CCmdKICLEDStateToVariable` ("LEDID", "Variable", "UpdatePermanently"):
//   writes the LED's state (1 on, 0 off) into the variable and, with
//   UpdatePermanently, on every later message of that LED until it is
//   aborted or destroyed; it succeeds at once.
// A check whose state does not hold fails at once with "TimeoutMs" 0, waits
// without limit with a negative one, and fails when a positive one expires.
// A key never reported counts as released, an LED as off.
//
// Each command makes its receiver (a key receiver registered for its one
// code, or an LED receiver, which gets every LED) the first time it needs
// one, on the session's thread, where the receiver then hands it every
// message; the receiver goes with the command. A check that is aborted keeps
// its receiver (a key check stays registered for its code) and ignores what
// arrives while it is not executing. A check registers its receiver before
// it looks at the last state once more, so a state that arrives in between
// is not missed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "machine/kici/msg_kic_activate_led.h"
#include "machine/kici/msg_kic_key_state_changed.h"
#include "scripts/cmdi/cmd.h"

namespace KICI {

class CCmdKICCheckKeyState final : public CMDI::ICmd {
 public:
  class CKeyStateReceiver;

  CCmdKICCheckKeyState();
  ~CCmdKICCheckKeyState() override;
  const char* getClassName() const override { return "CCmdKICCheckKeyState"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  void onKeyState(std::int32_t keyCode, bool keyPressed);

  std::int32_t KeyCode = 0;
  bool KeyPressed = false;
  std::int32_t TimeoutMs = 0;

 private:
  void stopWaiting();

  std::unique_ptr<CKeyStateReceiver> receiver_;
  // The code the receiver is registered for while a wait runs.
  std::int32_t waitingFor_ = 0;
};

class CCmdKICCheckLEDState final : public CMDI::ICmd {
 public:
  class CLEDStateReceiver;

  CCmdKICCheckLEDState();
  ~CCmdKICCheckLEDState() override;
  const char* getClassName() const override { return "CCmdKICCheckLEDState"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  void onLEDState(std::int32_t ledId, bool activate);

  // Any LED, in `LEDID`.
  static constexpr std::int32_t kAnyLED = -1;

  bool Activated = false;
  std::int32_t LEDID = 0;
  std::int32_t TimeoutMs = 0;

 private:
  bool holdsNow() const;

  std::unique_ptr<CLEDStateReceiver> receiver_;
};

class CCmdKICLEDStateToVariable final : public CMDI::ICmd {
 public:
  class CLEDStateReceiver;

  CCmdKICLEDStateToVariable();
  ~CCmdKICLEDStateToVariable() override;
  const char* getClassName() const override { return "CCmdKICLEDStateToVariable"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onAbort() override;
  void onTimeout() override;
  void onLEDState(std::int32_t ledId, bool activate);

  std::int32_t LEDID = -1;
  bool UpdatePermanently = false;
  std::string Variable;

 private:
  void writeVariable(bool activate);

  std::unique_ptr<CLEDStateReceiver> receiver_;
};

// Enters the three commands in the command factory.
void registerCommands();

}  // namespace KICI
