// The commands that work on session variables: set, increment, calculate
// (once or whenever an operand changes), compare and check (at once or
// waiting), map through a value table, wait as long as a variable says,
// show a variable to the observers, measure the time since the script
// started, and send a variable as a message.
//
// Every failure writes its text (prefixed by the class name, level Error)
// and ends the command as failed. A command marked "creates" makes the
// session's variables when there are none; the others fail without them.
// Operands of the calculating commands follow `getOperandValue`: a variable
// of that name, else a number written there ("5", "-0.5"). The operator of
// "Calculation" / "Comparison" is looked up when the command is read.
//
// Commands that listen to variable changes get every change of every
// variable of the session and pick theirs by name; each removes its
// registration at the latest when it is destroyed (the session must outlive
// its commands).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msgi/msg_value.h"
#include "core/ossi/os_service_mgr.h"
#include "scripts/cmdi/calculation.h"
#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_value_mapping.h"
#include "system/tcsi/observables_admin.h"

namespace CMDI {

// Base of the commands that listen to variable changes.
class ACmdVariableListener : public ICmd, public CVariableContext::IVariableChangedCB {
 public:
  // Unregisters.
  ~ACmdVariableListener() override;

 protected:
  void listen(CVariableContext& variables) { variables.addChangedCB(this); }
  void stopListening();
  // The wait of a test that did not hold at once: with 0 ms it fails now;
  // otherwise it listens, with a time-out for more than 0 ms, without limit
  // for less.
  void waitForChange(CVariableContext& variables, std::int32_t timeoutMs);
  // Ends the wait.
  void endWait(bool successful);
};

// "Name" := "Value" (creates).
class CCmdSetVariable final : public ICmd {
 public:
  const char* getClassName() const override { return "CCmdSetVariable"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string name;
  double value = 0.0;
};

// "Name" += "Value".
class CCmdIncrementVariable final : public ICmd {
 public:
  const char* getClassName() const override { return "CCmdIncrementVariable"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string name;
  double value = 0.0;
};

// What both calculating commands share: "NameResult" and the term, the
// operator looked up when read, and one calculation into the result.
template <class TBase>
class TCmdCalculation : public TBase {
 public:
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override {
    TBase::read(streamer);
    term.lookUp();
    return streamer;
  }
  // "NameResult", then the term.
  void describe(SERI::ISerContext& context) override {
    ICmd::describeValue(context, "NameResult", nameResult);
    term.describe(context);
  }
  // Computes and stores the result (the variables are made when missing);
  // false with the failure text when an operand is missing or the operator
  // gives none.
  bool calculate(std::string& failure) {
    CVariableContext* variables = this->getVariableContext(true);
    double result = 0;
    if (!term.evaluate(variables, result, failure)) return false;
    variables->setValue(nameResult, result);
    return true;
  }

  std::string nameResult;
  CCalculationTerm term{"Calculation"};
};

// "NameResult" := "Name1" "Calculation" "Name2", once (creates).
class CCmdCalculateVariable final : public TCmdCalculation<ICmd> {
 public:
  const char* getClassName() const override { return "CCmdCalculateVariable"; }
  void doExecute() override;
};

// "NameResult" := "Name1" "Calculation" "Name2", now and again whenever an
// operand variable changes, for as long as the command exists (creates).
// Calculations that feed each other stop at a fixed depth with an error.
class CCmdCalculateVariablePermanent final : public TCmdCalculation<ACmdVariableListener> {
 public:
  // How many recalculations may run one inside the other.
  static constexpr std::int32_t kMaxChainDepth = 32;

  const char* getClassName() const override { return "CCmdCalculateVariablePermanent"; }
  void onInitialize() override;
  void doExecute() override;
  void onVariableChanged(const std::string& name, double value) override;

  // Computes and stores the result; false when an operand is missing or the
  // operator gives none.
  bool recalculate();

 private:
  bool tracksOperand1_ = false;
  bool tracksOperand2_ = false;
};

// Succeeds when "Name1" "Comparison" "Name2" holds (a result other than 0):
// at once, or, with "TimeoutMs" other than 0, when a change of an operand
// makes it hold; fails after "TimeoutMs" (positive) without.
class CCmdCompareVariable final : public ACmdVariableListener {
 public:
  const char* getClassName() const override { return "CCmdCompareVariable"; }
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // "TimeoutMs", then the term.
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  void onAbort() override { stopListening(); }
  void onVariableChanged(const std::string& name, double value) override;

  // Whether the comparison holds now (errors traced).
  bool compare();

  std::int32_t timeoutMs = 0;
  CCalculationTerm term{"Comparison"};
};

// Succeeds when "Name" holds exactly "Value": at once, or, with "TimeoutMs"
// other than 0, when it changes to it; fails after "TimeoutMs" (positive).
class CCmdCheckVariable final : public ACmdVariableListener {
 public:
  const char* getClassName() const override { return "CCmdCheckVariable"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  void onAbort() override { stopListening(); }
  void onVariableChanged(const std::string& name, double value) override;

  std::int32_t timeoutMs = 0;
  std::string name;
  double value = 0.0;
};

// "Variable2" := the value of "Variable1" in the table "MappingName"
// (creates). The table found at the first execution is kept.
class CCmdMapVariableValues final : public ICmd {
 public:
  const char* getClassName() const override { return "CCmdMapVariableValues"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // The session's registry of tables, or none.
  CCmdValueMapping::CValueMappingContext* getMappingContext() const;

  std::string mappingName;
  std::string variable1;
  std::string variable2;

 private:
  CCmdValueMapping* mapping_ = nullptr;
};

// Waits as many milliseconds as "Variable" holds (the fraction dropped) and
// succeeds; a change of the variable starts the wait anew from the change,
// and a value below 1 ms ends it at once.
class CCmdWaitVariable final : public ACmdVariableListener {
 public:
  const char* getClassName() const override { return "CCmdWaitVariable"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  void onAbort() override { stopListening(); }
  void onVariableChanged(const std::string& name, double value) override;

  std::string variable;

 private:
  // Waits the value's whole milliseconds, or succeeds when there are none.
  void waitFor(double value);
};

// Shows "Variable" to the observers as a float named after it, from its
// execution until it is aborted.
class CCmdObserveVariable final : public ACmdVariableListener {
 public:
  const char* getClassName() const override { return "CCmdObserveVariable"; }
  void describe(SERI::ISerContext& context) override;
  // Makes the observable (value 0).
  void onInitialize() override;
  void doExecute() override;
  // Deletes the observable.
  void onAbort() override { observable_.reset(); }
  void onVariableChanged(const std::string& name, double value) override;

  const TCSI::CObservableFloat* getObservable() const noexcept { return observable_.get(); }

  std::string variable;

 private:
  std::unique_ptr<TCSI::CObservableFloat> observable_;
};

// "Name" := milliseconds since the command was initialized (creates).
class CCmdTimeToVariable final : public ICmd {
 public:
  const char* getClassName() const override { return "CCmdTimeToVariable"; }
  void describe(SERI::ISerContext& context) override;
  void onInitialize() override;
  void doExecute() override;

  std::string name;

 private:
  OSSI::timeValue start_;
};

// Sends "Name" and its value as a CMsgValue; succeeds whether or not
// anybody took it.
class CCmdSendVariable final : public ICmd {
 public:
  const char* getClassName() const override { return "CCmdSendVariable"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string name;

 private:
  class CSender final : public MSGI::CMsgValue::CMsgValueSender {};
  // Made on the session's thread at the first execution.
  std::unique_ptr<CSender> sender_;
};

}  // namespace CMDI
