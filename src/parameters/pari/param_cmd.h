// What the parameter script commands share: the parameter named by its
// catalogue key, a value given in the script, how the published value of a
// parameter is read and matched, the waiting receivers, the conversions
// between session variables (doubles) and parameter values, and the texts.
//
// The commands hold no parameter store: they read the last published value
// of an id (`getLastParameterChanged`), ask owners for changes through
// `CMsgPARChangeParameter` and publish values themselves through
// `CMsgPARParameterChanged`.
//
// Naming a parameter. A command resolves its "ParamName" in one of three
// ways: when it is read, with a report (an unknown key then gives id -1 and
// "Invalid ParamName: "; the report is written only once the command belongs
// to a session, so a script with a mistyped key still loads); when it is
// read, silently; or at each execution. Every command that executes with id
// -1 reports "Invalid ParamName: " and fails: it has nothing to ask for, to
// wait for or to publish.
//
// Writing a command (into a script, a dictionary or a trace line) never
// changes it: a command carries its key as it was given. A trace at level 4
// writes each command before it executes, so a write that filled in a key
// would make the command act on a parameter the script never named.
//
// Threads: `doExecute`, `onTimeout` and the receivers' handlers all run on
// the session's thread. A receiver is made inside `doExecute`, so its thread
// is the session's; notifications for it are posted there and handled
// between the session's other events. The commands need no lock of their
// own; the cache of published values has its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmd.h"

namespace PARI {

// ---- texts ----
inline constexpr const char* kInvalidParamName = "Invalid ParamName: ";
inline constexpr const char* kNoReceiverForParamName = "No Receiver for ParamName: ";
// A change command that holds no value to ask for.
inline constexpr const char* kNoParamValueFor = "No ParamValue for ParamName: ";

// ---- reading and matching published values ----

// The value in effect of a parameter: `TEMP` with inheritance; none for no
// parameter.
const CVariant* effectiveValueOf(const TParameterConstPtr& parameter);

// Whether a published parameter (or none) matches an expected value (or
// none): no parameter matches only no value; a value must be equal in type
// and content (`CVariant::isEqual`); no value matches a parameter without an
// effective value, or with one of type 0.
bool matchesValue(const TParameterConstPtr& published, const CVariant* expected);

// The value of a parameter at the layer with inheritance when both the
// parameter's catalogue type and the value's own type are bool, long or
// float; else none. (A script may publish any value under any id, so the
// catalogue alone does not tell that a value is a number.)
const CVariant* numericalValueAt(const TParameterConstPtr& parameter, std::int32_t layer);

// Whether the catalogue type is one that a session variable can carry:
// bool, long or float.
bool isNumericType(std::int32_t type) noexcept;

// The variable's value as a value of the catalogue type (no reference):
// bool true when not 0, long truncated toward zero (saturated at the 32-bit
// range, 0 for NaN), float rounded to single precision. None for a type that
// is not numerical.
CVariant* variableToValue(double value, std::int32_t type);

// A parameter value as a variable's value: bool 0 or 1, long exactly, float
// kept to five decimals by truncation. False, and nothing written, for a
// value that is none or not bool, long or float.
bool valueToVariable(const CVariant* value, double& variable);

// A new parameter of the id with the value (taken over, none allowed) as
// its `DEFAULT`, and the limits when given.
TParameterPtr makeParameter(std::int32_t id, CVariant* value, CVariant* minimum = nullptr,
                            CVariant* maximum = nullptr);

// ---- the common base ----

// Base of every parameter command: the name as the script gives it, the id
// resolved from it, and the value attributes.
class ACmdPAR : public CMDI::ICmd {
 public:
  // When a command looks its name up.
  enum EResolve {
    // When read, reporting an unknown key (once the command has a session).
    eResolveWhenRead,
    // When read, without a report (the execution reports it).
    eResolveWhenReadSilently,
    // At every execution.
    eResolveAtExecution,
  };

  // Drops the values of an earlier read, reads the attributes, then resolves
  // the name when the command does so when read.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;

  const std::string& getParamName() const noexcept { return paramName_; }
  std::int32_t getParamId() const noexcept { return paramId_; }
  // Names the parameter and resolves it at once (for code that builds
  // commands without a script).
  void setParamName(const std::string& name);

 protected:
  explicit ACmdPAR(EResolve resolve) noexcept : resolve_(resolve) {}

  // Lets the value attributes go before a read fills them anew.
  virtual void forgetValues() {}
  // The catalogue lookup of the name into the id (-1 when unknown).
  virtual void resolveName();
  // "Invalid ParamName: " and the name, at level Error.
  void reportInvalidName();
  // Reports an unknown id and fails the execution; answers whether the id
  // is known.
  bool checkIdOrFail();
  // Asks the owner of the id for the value (shared as the `DEFAULT` of a new
  // parameter) and answers whether an owner took the request. Reports a
  // missing value ("No ParamValue for ParamName: ", and asks nothing), a
  // value the parameter system refuses (param_change_check.h: not of the
  // parameter's type or outside its published limits; asks nothing) and a
  // request nobody took ("No Receiver for ParamName: ").
  bool askOwner(CMsgPARChangeParameter::CMsgPARChangeParameterSender& sender, CVariant* value);

  // The name attribute, mandatory.
  void describeName(SERI::ISerContext& context, const char* attribute = "ParamName");
  // A value attribute around the variant streamer: left out in a script, it
  // leaves the command without a value. Reading makes a new value; the old
  // one must have been dropped first (see `forgetValues`).
  static void describeVariant(SERI::ISerContext& context, const char* attribute, TVariantPtr& value);

  std::string paramName_;
  std::int32_t paramId_ = -1;

 private:
  EResolve resolve_;
};

// A receiver of one of the two parameter messages that hands the parameter
// of each message to one handler of its command. Made on the session's
// thread; its id filter decides which notifications reach it.
template <class TCommand, class TMessage, class TReceiverBase>
class TParamReceiver : public TReceiverBase {
 public:
  using THandler = void (TCommand::*)(const TParameterConstPtr&);
  TParamReceiver(TCommand& command, THandler handler) : command_(command), handler_(handler) {}
  void onMessage(TMessage& message) override { (command_.*handler_)(message.getParameter()); }

 private:
  TCommand& command_;
  THandler handler_;
};

// Waits for notifications of one id.
template <class TCommand>
using TChangedReceiver =
    TParamReceiver<TCommand, CMsgPARParameterChanged, CMsgPARParameterChanged::CMsgPARParameterChangedReceiver>;
// Waits for change requests of one id.
template <class TCommand>
using TChangeRequestReceiver =
    TParamReceiver<TCommand, CMsgPARChangeParameter, CMsgPARChangeParameter::CMsgPARChangeParameterReceiver>;

// Base of the commands that wait until the published value of their id
// satisfies a condition ("TimeoutMs": 0 tests once, positive waits at most
// that long, negative without limit).
class ACmdPARPublishedWait : public ACmdPAR {
 public:
  class CParamReceiver;

  explicit ACmdPARPublishedWait(EResolve resolve);
  // The receiver goes, and its filter with it.
  ~ACmdPARPublishedWait() override;
  // Stops listening and ends the wait as not satisfied.
  void onTimeout() override;

  std::int32_t timeoutMs = 0;

 protected:
  // The condition, on the published parameter (none when nothing was
  // published) or on a notification's parameter.
  virtual bool isSatisfied(const TParameterConstPtr& parameter) = 0;
  // Called once when the wait ends by the condition (true) or the time-out
  // (false); ends the execution accordingly.
  virtual void onWaitEnded(bool satisfied);
  // The waiting protocol: listens for notifications of the id, then tests
  // the published value (so that no notification slips in between); ends
  // at once when it satisfies the condition, fails at once for a "TimeoutMs"
  // of 0, else waits.
  void waitForPublished();

 private:
  void onParameterChanged(const TParameterConstPtr& parameter);
  void listen(bool on);
  void endWait(bool satisfied);

  std::unique_ptr<CParamReceiver> receiver_;
};

// Sets or clears the filter of a receiver that may not exist yet; makes it
// (on this, the session's, thread) when it is missing and the filter is set.
template <class TReceiver, class TCommand>
void setReceiverFilter(std::unique_ptr<TReceiver>& receiver, TCommand& command,
                       typename TReceiver::THandler handler, std::int32_t id, bool on) {
  if (receiver == nullptr) {
    if (!on) return;
    receiver = std::make_unique<TReceiver>(command, handler);
  }
  receiver->setParamFilter(id, on);
}

}  // namespace PARI
