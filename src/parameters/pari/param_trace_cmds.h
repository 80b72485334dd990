// The script commands that show parameter values: one line with up to two
// values, and a recording of a session variable published as a vector
// parameter (for a curve of a value while a script runs).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "parameters/pari/param_cmd.h"
#include "scripts/cmdi/cmd_trace.h"

namespace PARI {

// Writes one line to the session's trace at "Level" ("Info", "Warning",
// "Error"; anything else is Info) and sends it as script output: "Text1"
// and the value of "ParamName1", then "Text2" and the value of
// "ParamName2", blank between them. A value is scaled by its factor: a long
// by the factor truncated to a whole number, a float with two decimals; a
// bool is "true" or "false"; other values in their text form. A text is
// shown only together with its value, except that "Text2" stands alone when
// the second value is empty. "UNDEF" names no parameter, silently; any
// other unknown name is reported ("Invalid Parameter: ") and gives an empty
// value. Never fails.
class CCmdPARTraceParameter final : public CMDI::ACmdOutputLine {
 public:
  const char* getClassName() const override { return "CCmdPARTraceParameter"; }
  // "Level", "Text1", "ParamName1", "Factor1", "Text2", "ParamName2",
  // "Factor2".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  // The text of a published value scaled by the factor ("" for none).
  static std::string formatValue(const CVariant& value, float factor);

  std::string text1;
  std::string paramName1;
  float factor1 = 1.0F;
  std::string text2;
  std::string paramName2;
  float factor2 = 1.0F;

 private:
  std::string valueText(const std::string& name, float factor);
};

// Records the values of "Variable" from the moment its script is
// initialised until the command is destroyed, and at each execution
// publishes the recording as the `DEFAULT` of a vector-of-double parameter.
// With "SampleTimeMs" 0 or less every change of the variable is a sample;
// with a positive period the variable's value at every tick is one (0.0
// while the variable does not exist). "Size" positive keeps the latest
// "Size" samples, 0 keeps all, negative publishes the samples taken since
// the previous execution.
//
// Threads: the samples, the variables and the executions all live on the
// session's thread. The sampling timer belongs to the thread that makes the
// command (the one that builds the script tree), which need not be the
// session's; the command hands its ticks over to the session's thread when
// it is prepared, so the recording is never touched from two threads.
// Being a timer receiver, the command can be made on a working thread only.
class CCmdPARVariableToTraceParameter final : public ACmdPAR,
                                              public CMDI::CVariableContext::IVariableChangedCB,
                                              public CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                              public MSGI::CMsgTimerReceiver {
 public:
  static constexpr const char* kClassName = "CCmdPARVariableToTraceParameter";

  CCmdPARVariableToTraceParameter() : ACmdPAR(eResolveWhenReadSilently) {}
  // Stops sampling.
  ~CCmdPARVariableToTraceParameter() override;
  const char* getClassName() const override { return kClassName; }
  // "ParamName", "Variable", "Size", "SampleTimeMs".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // Moves the ticks to the session's thread.
  void onPrepare() override;
  // Starts sampling (anew, when the script is initialised again).
  void onInitialize() override;
  void onVariableChanged(const std::string& name, double value) override;
  // The command's own time-out stays `ICmd::onTimeout`; this is a tick.
  using CMDI::ICmd::onTimeout;
  void onTimeout(MSGI::CMsgTimer& message) override;

  const std::deque<double>& getSamples() const noexcept { return samples_; }

  std::string variable;
  std::int32_t size = 0;
  std::int32_t sampleTimeMs = 0;

 private:
  void addSample(double value);
  void stopSampling();

  // The session's variables while the command listens to them or samples
  // them.
  CMDI::CVariableContext* variables_ = nullptr;
  std::deque<double> samples_;
};

}  // namespace PARI
