// The script commands that move single values between the machine's I/O
// points and the variables of a running script: set a digital or analog
// output from an attribute or from a variable, copy a digital input, an
// analog input or the upper-shaft position into a variable, copy a point's
// value range into two variables, and wait until a digital input shows a
// value.
//
// Binding. "Name" is the name under which the point is registered. A command
// binds its point when it is initialised (the script runner initialises the
// commands of a script before the first one runs), and tries again at every
// later initialisation while it has none; executing never binds. The name is
// asked for first, so a missing point costs no warning of the manager. Most
// commands then initialise and activate the point; the ranges command does
// neither, and `CCmdIOPDigitalInputToVariableEx` does each only when its
// "Startup" or "Enable" says so. A bound point stays bound and active for
// the life of the command; only `CCmdIOPDigitalInputToVariableEx` with
// "Disable" takes it out of service when it is aborted.
//
// Failures are traced through the session ("<class>: <text>") and end the
// command as failed: a missing point or one of another kind ("Invalid
// DigitalOutput <name>" and the like), a variable the session does not hold
// ("Context contains no variable: <name>"), an output that refused the value
// ("Value could not be set on DigitalOutput <name>"), a read that failed
// ("Cant read from DigitalInput <name>"). A failed command changes no
// variable. Reading commands make the session's variables when there are
// none yet; the variable-to-output commands do not.
//
// Waiting for a value (`CCmdIOPDigitalInputCheckValue`): the input is read at
// once and then every PollingTimeMs; TimeoutMs 0 checks once, a negative
// TimeoutMs waits until the value comes or the script aborts the command, a
// positive one gives up (without a message) at the first poll at which the
// polling periods add up to it. A wait needs a positive polling period: one
// without fails with "PollingTimeMs <n> is no polling period".
//
// Threads: everything runs on the session's thread; the commands take no
// locks.
#pragma once

#include <cstdint>
#include <string>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_kinds.h"
#include "scripts/cmdi/cmd.h"

namespace IOPI {

// The kinds a command binds: the cast to the kind, the kind's name in the
// messages and, for inputs, how a value is read.
template <class Kind>
struct SCmdPointKind;

// A command bound to one point of a kind by its "Name".
template <class Kind>
class TCmdIOPPoint : public CMDI::ICmd {
 public:
  Kind* getPoint() const noexcept { return point_; }

  std::string Name;

 protected:
  enum EBringUp { eBringUp, eLeaveAlone };

  TCmdIOPPoint() = default;
  explicit TCmdIOPPoint(std::string name) : Name(std::move(name)) {}

  // While unbound: finds the point and, with eBringUp, initialises and
  // activates it; answers the point found now, else none.
  IIOPoint* bindPoint(EBringUp bringUp);
  // True when bound; else "Invalid <kind> <name>" at the level and failure.
  bool checkBound(std::int32_t level = TCSI::eTraceError);
  // The text at the level, then failure.
  void failWith(const std::string& text, std::int32_t level = TCSI::eTraceError);

  Kind* point_ = nullptr;
};

// An output set from a number.
template <class Kind>
class TCmdIOPOutput : public TCmdIOPPoint<Kind> {
 protected:
  using TCmdIOPPoint<Kind>::TCmdIOPPoint;
  void onInitialize() override { (void)this->bindPoint(this->eBringUp); }
  // Sets the bound output: success, or "Value could not be set on <kind>
  // <name>" and failure.
  void setOutput(std::int32_t value);
};

// "Name", "Value": the output set to the value.
template <class Kind>
class TCmdIOPSetValue : public TCmdIOPOutput<Kind> {
 public:
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t Value = 0;

 protected:
  TCmdIOPSetValue() = default;
  TCmdIOPSetValue(std::string name, std::int32_t value)
      : TCmdIOPOutput<Kind>(std::move(name)), Value(value) {}
};

// "Name", "Variable": the output set to the session variable, truncated
// toward zero.
template <class Kind>
class TCmdIOPVariableToOutput : public TCmdIOPOutput<Kind> {
 public:
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string Variable;

 protected:
  TCmdIOPVariableToOutput() = default;
  TCmdIOPVariableToOutput(std::string name, std::string variable)
      : TCmdIOPOutput<Kind>(std::move(name)), Variable(std::move(variable)) {}
};

// "Name", "Variable": an input copied into the variable.
template <class Kind>
class TCmdIOPInputToVariable : public TCmdIOPPoint<Kind> {
 public:
  void describe(SERI::ISerContext& context) override;

  std::string Variable;

 protected:
  TCmdIOPInputToVariable() = default;
  TCmdIOPInputToVariable(std::string name, std::string variable)
      : TCmdIOPPoint<Kind>(std::move(name)), Variable(std::move(variable)) {}
  void onInitialize() override { (void)this->bindPoint(this->eBringUp); }
  void doExecute() override { copyToVariable(TCSI::eTraceError, TCSI::eTraceError); }
  // Reads the input into Variable and succeeds, or fails with the message of
  // a missing point or of a failed read at their levels.
  void copyToVariable(std::int32_t invalidLevel, std::int32_t readLevel);
};

class CCmdIOPDigitalOutputSetValue final : public TCmdIOPSetValue<IDigitalOutput> {
 public:
  CCmdIOPDigitalOutputSetValue() = default;
  CCmdIOPDigitalOutputSetValue(std::string name, std::int32_t value)
      : TCmdIOPSetValue(std::move(name), value) {}
  const char* getClassName() const override { return "CCmdIOPDigitalOutputSetValue"; }
};

class CCmdIOPAnalogOutputSetValue final : public TCmdIOPSetValue<IAnalogOutput> {
 public:
  CCmdIOPAnalogOutputSetValue() = default;
  CCmdIOPAnalogOutputSetValue(std::string name, std::int32_t value)
      : TCmdIOPSetValue(std::move(name), value) {}
  const char* getClassName() const override { return "CCmdIOPAnalogOutputSetValue"; }
};

class CCmdIOPVariableToDigitalOutput final : public TCmdIOPVariableToOutput<IDigitalOutput> {
 public:
  CCmdIOPVariableToDigitalOutput() = default;
  CCmdIOPVariableToDigitalOutput(std::string name, std::string variable)
      : TCmdIOPVariableToOutput(std::move(name), std::move(variable)) {}
  const char* getClassName() const override { return "CCmdIOPVariableToDigitalOutput"; }
};

class CCmdIOPVariableToAnalogOutput final : public TCmdIOPVariableToOutput<IAnalogOutput> {
 public:
  CCmdIOPVariableToAnalogOutput() = default;
  CCmdIOPVariableToAnalogOutput(std::string name, std::string variable)
      : TCmdIOPVariableToOutput(std::move(name), std::move(variable)) {}
  const char* getClassName() const override { return "CCmdIOPVariableToAnalogOutput"; }
};

// A failed read is a warning.
class CCmdIOPDigitalInputToVariable final : public TCmdIOPInputToVariable<IDigitalInput> {
 public:
  CCmdIOPDigitalInputToVariable() = default;
  CCmdIOPDigitalInputToVariable(std::string name, std::string variable)
      : TCmdIOPInputToVariable(std::move(name), std::move(variable)) {}
  const char* getClassName() const override { return "CCmdIOPDigitalInputToVariable"; }
  void doExecute() override { copyToVariable(TCSI::eTraceError, TCSI::eTraceWarning); }
};

// "Name", "Variable", "Enable", "Startup", "Disable": as the plain copy, but
// the point is initialised only with Startup, activated only with Enable,
// and taken out of service on an abort with Disable; a missing point is a
// warning.
class CCmdIOPDigitalInputToVariableEx final : public TCmdIOPInputToVariable<IDigitalInput> {
 public:
  CCmdIOPDigitalInputToVariableEx() = default;
  CCmdIOPDigitalInputToVariableEx(std::string name, std::string variable, bool enable, bool startup,
                                  bool disable)
      : TCmdIOPInputToVariable(std::move(name), std::move(variable)),
        Enable(enable),
        Startup(startup),
        Disable(disable) {}
  const char* getClassName() const override { return "CCmdIOPDigitalInputToVariableEx"; }
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override;
  void doExecute() override { copyToVariable(TCSI::eTraceWarning, TCSI::eTraceWarning); }
  void onAbort() override;

  bool Enable = false;
  bool Startup = false;
  bool Disable = false;
};

// The analog input's value (one sample, taken as signed).
class CCmdIOPAnalogInputToVariable final : public TCmdIOPInputToVariable<IAnalogInput> {
 public:
  CCmdIOPAnalogInputToVariable() = default;
  CCmdIOPAnalogInputToVariable(std::string name, std::string variable)
      : TCmdIOPInputToVariable(std::move(name), std::move(variable)) {}
  const char* getClassName() const override { return "CCmdIOPAnalogInputToVariable"; }
};

// The upper-shaft position.
class CCmdIOPMachinePositionToVariable final : public TCmdIOPInputToVariable<IMachinePosition> {
 public:
  CCmdIOPMachinePositionToVariable() = default;
  CCmdIOPMachinePositionToVariable(std::string name, std::string variable)
      : TCmdIOPInputToVariable(std::move(name), std::move(variable)) {}
  const char* getClassName() const override { return "CCmdIOPMachinePositionToVariable"; }
};

// "Name", "VariableMinRange", "VariableMaxRange": the point's range into the
// two variables; the point is neither initialised nor activated.
class CCmdIOPRangesToVariables final : public TCmdIOPPoint<INumericIOPoint> {
 public:
  CCmdIOPRangesToVariables() = default;
  CCmdIOPRangesToVariables(std::string name, std::string variableMinRange, std::string variableMaxRange)
      : TCmdIOPPoint(std::move(name)),
        VariableMinRange(std::move(variableMinRange)),
        VariableMaxRange(std::move(variableMaxRange)) {}
  const char* getClassName() const override { return "CCmdIOPRangesToVariables"; }
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override { (void)bindPoint(eLeaveAlone); }
  void doExecute() override;

  std::string VariableMinRange;
  std::string VariableMaxRange;
};

// "TimeoutMs", "Name", "Value", "PollingTimeMs": waits until the digital
// input shows the value.
class CCmdIOPDigitalInputCheckValue final : public TCmdIOPPoint<IDigitalInput> {
 public:
  CCmdIOPDigitalInputCheckValue() = default;
  CCmdIOPDigitalInputCheckValue(std::int32_t timeoutMs, std::string name, std::int32_t value,
                                std::int32_t pollingTimeMs)
      : TCmdIOPPoint(std::move(name)), TimeoutMs(timeoutMs), Value(value), PollingTimeMs(pollingTimeMs) {}
  const char* getClassName() const override { return "CCmdIOPDigitalInputCheckValue"; }
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override { (void)bindPoint(eBringUp); }
  void doExecute() override;
  // The polling tick.
  void onTimeout() override;

  std::int32_t TimeoutMs = 0;
  std::int32_t Value = 0;
  std::int32_t PollingTimeMs = 0;

 private:
  // Whether the input could be read and shows the value.
  bool check();

  std::int64_t elapsedMs_ = 0;
};

}  // namespace IOPI
