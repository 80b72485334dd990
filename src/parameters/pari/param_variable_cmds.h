// The script commands that move values between parameters and the session
// variables of a script (named doubles), so that a script computes with
// parameter values and feeds its results back: copy a published value into
// a variable (once or for as long as the command lives), keep a variable at
// 1 or 0 as a parameter matches a value, copy every requested value into a
// variable, ask for or publish a variable's value, and publish a text with
// variable values in it.
//
// Conversions: a variable becomes a value of the parameter's catalogue type
// (bool: not 0; long: truncated toward zero; float: single precision); a
// string, vector or byte-array parameter is not numerical. A bool, long or
// float value becomes a variable's value exactly (a float keeps five
// decimals by truncation); other values never reach a variable.
//
// Commands that only read variables take the session's variables without
// making them (a session without variables has none); commands that write a
// variable make them when missing.
//
// The listening commands (`CCmdPARParameterToVariable` with
// "UpdatePermanently", `CCmdPARCheckParameterToVariable`,
// `CCmdPARChangeParameterRequestToVariable`) end at once but keep writing
// their variable from their receiver, on the session's thread between the
// session's other events, until they are aborted or destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "parameters/pari/param_cmd.h"

namespace PARI {

// Copies the published value of the parameter into "Variable". "ParamName"
// is a key, or a key, "::" and "DEFAULT", "USER" or "TEMP": the value is read
// at that layer with inheritance (`TEMP` for a key alone). A parameter
// without a numerical value there is reported at level Info ("Parameter: ",
// the name, " is NULL or not numerical!") and fails the command, unless
// "UpdatePermanently" is set and the variable exists. With
// "UpdatePermanently" every later notification of the id with a numerical
// value at the layer is copied as well, until the command is aborted.
class CCmdPARParameterToVariable final : public ACmdPAR {
 public:
  class CParamReceiver;

  CCmdPARParameterToVariable();
  ~CCmdPARParameterToVariable() override;
  const char* getClassName() const override { return "CCmdPARParameterToVariable"; }
  // "ParamName", "Variable", "UpdatePermanently".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // The updates end.
  void onAbort() override;

  std::int32_t getLayer() const noexcept { return layer_; }

  std::string variable;
  bool updatePermanently = false;

 protected:
  void resolveName() override;

 private:
  void onParameterChanged(const TParameterConstPtr& parameter);
  void listen();

  std::int32_t layer_ = TEMP;
  std::unique_ptr<CParamReceiver> receiver_;
};

// Sets "Variable" to 1.0 while the published value matches "ParamValue" and
// to 0.0 otherwise, now and at every later notification of the id, until it
// is aborted.
class CCmdPARCheckParameterToVariable final : public ACmdPAR {
 public:
  class CParamReceiver;

  CCmdPARCheckParameterToVariable();
  ~CCmdPARCheckParameterToVariable() override;
  const char* getClassName() const override { return "CCmdPARCheckParameterToVariable"; }
  // "ParamName", "ParamValue", "Variable".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // The updates end.
  void onAbort() override;

  TVariantPtr paramValue;
  std::string variable;

 private:
  void forgetValues() override;
  void onParameterChanged(const TParameterConstPtr& parameter);
  void writeMatch(const TParameterConstPtr& parameter);

  std::unique_ptr<CParamReceiver> receiver_;
};

// From its execution on, copies every value that somebody asks for the
// parameter into "Variable" (bool, long or float values only), until it is
// aborted. The name is looked up at every execution; a parameter that is
// not numerical fails ("Param: ", the name, " is not numerical!").
class CCmdPARChangeParameterRequestToVariable final : public ACmdPAR {
 public:
  class CParamReceiver;

  CCmdPARChangeParameterRequestToVariable();
  ~CCmdPARChangeParameterRequestToVariable() override;
  const char* getClassName() const override { return "CCmdPARChangeParameterRequestToVariable"; }
  // "ParamName", "Variable".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // The updates end.
  void onAbort() override;

  std::string variable;

 private:
  void onChangeRequest(const TParameterConstPtr& request);

  std::unique_ptr<CParamReceiver> receiver_;
};

// Asks the owner of the parameter for the value of "Variable", converted to
// the parameter's type; fails when the variable does not exist ("Invalid
// VariableName: "), the parameter is not numerical or no owner took the
// request.
class CCmdPARVariableToParameter final : public ACmdPAR,
                                         public CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  CCmdPARVariableToParameter() : ACmdPAR(eResolveWhenReadSilently) {}
  const char* getClassName() const override { return "CCmdPARVariableToParameter"; }
  // "ParamName", "Variable".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string variable;
};

// Asks like `CCmdPARVariableToParameter` (the variable's value rounded to
// single precision before it is converted), then waits until the value is
// published, as the waiting commands do. A missing variable fails without a
// report.
class CCmdPARVariableToParameterConfirmed final : public ACmdPARPublishedWait,
                                                  public CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  CCmdPARVariableToParameterConfirmed() : ACmdPARPublishedWait(eResolveWhenReadSilently) {}
  const char* getClassName() const override { return "CCmdPARVariableToParameterConfirmed"; }
  // "TimeoutMs", "ParamName", "Variable".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string variable;

 private:
  // Asks for the variable's value; answers whether an owner took it.
  bool request();
  bool isSatisfied(const TParameterConstPtr& parameter) override;
  void onWaitEnded(bool satisfied) override;

  // What was asked for, while the execution waits.
  TVariantPtr requested_;
};

// Publishes the variables "Variable", "VariableDefault" (optional),
// "VariableMin" and "VariableMax" as a parameter, without an owner: with a
// default, that is `DEFAULT` and "Variable" the `TEMP` value within the
// limits; without one, "Variable" is `DEFAULT`. Variables that do not exist
// give no value; succeeds also then. Fails without a report in a session
// without variables.
class CCmdPARVariableToParameterChanged final
    : public ACmdPAR,
      public CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  CCmdPARVariableToParameterChanged() : ACmdPAR(eResolveWhenReadSilently) {}
  const char* getClassName() const override { return "CCmdPARVariableToParameterChanged"; }
  // "ParamName", "Variable", "VariableDefault" (optional, empty by default),
  // "VariableMin", "VariableMax".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string variable;
  std::string variableDefault;
  std::string variableMin;
  std::string variableMax;
};

// Publishes "Text" as the value of a string parameter, without an owner.
// In a session with variables the text is rebuilt word by word (words
// separated by blanks): a word that names a variable becomes its value with
// four decimals, every word is followed by one blank. The name is looked up
// at every execution; a parameter that is not a string fails without a
// report.
class CCmdPARTextToParameterChanged final : public ACmdPAR,
                                            public CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  CCmdPARTextToParameterChanged() : ACmdPAR(eResolveAtExecution) {}
  const char* getClassName() const override { return "CCmdPARTextToParameterChanged"; }
  // "ParamName", "Text".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  // The text as published: with variable values in a session with
  // variables, else unchanged.
  static std::string expandText(const std::string& text, const CMDI::CVariableContext* variables);

  std::string text;
};

}  // namespace PARI
