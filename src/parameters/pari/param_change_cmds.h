// The script commands that change one parameter and synchronise with its
// owner: ask for a value, ask and wait until it is published, wait until a
// published value equals a value or satisfies a comparison, wait until
// somebody asks for a value, and publish a value without an owner.
//
// All of them resolve "ParamName" when they are read, reporting an unknown
// key once they belong to a session, and fail with "Invalid ParamName: " when
// they execute without a known id.
//
// Waiting ("TimeoutMs"): a command that waits for a published value first
// listens for notifications of its id, then looks at the published value;
// when that already satisfies it, it succeeds at once. Otherwise 0 fails at
// once, a positive time-out fails when it expires, a negative one waits
// without limit. Each notification of the id that arrives while the command
// executes is tested; notifications at other times are ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "parameters/pari/param_cmd.h"

namespace PARI {

// Asks the owner of the parameter for "ParamValue"; succeeds when an owner
// took the request, else fails with "No Receiver for ParamName: ". Without a
// value it fails with "No ParamValue for ParamName: " and asks nothing: an
// empty request would only look like a change to the script.
class CCmdPARChangeParameter final : public ACmdPAR, public CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  CCmdPARChangeParameter() : ACmdPAR(eResolveWhenRead) {}
  const char* getClassName() const override { return "CCmdPARChangeParameter"; }
  // "ParamName", "ParamValue".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  TVariantPtr paramValue;

 private:
  void forgetValues() override;
};

// Asks like `CCmdPARChangeParameter`, then waits until the published value
// matches "ParamValue" (a value published before counts at once). The value
// is let go when the command ends by a match or by its time-out, so the same
// command executed again has no value and fails with "No ParamValue for
// ParamName: " (it then asks for nothing).
class CCmdPARChangeParameterConfirmed final : public ACmdPARPublishedWait,
                                              public CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  CCmdPARChangeParameterConfirmed() : ACmdPARPublishedWait(eResolveWhenRead) {}
  const char* getClassName() const override { return "CCmdPARChangeParameterConfirmed"; }
  // "TimeoutMs", "ParamName", "ParamValue".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  TVariantPtr paramValue;

 private:
  void forgetValues() override;
  bool isSatisfied(const TParameterConstPtr& parameter) override;
  void onWaitEnded(bool satisfied) override;
};

// Waits until the published value matches "ParamValue"; without a value,
// until the parameter has none (never published, or empty).
class CCmdPARCheckParameter final : public ACmdPARPublishedWait {
 public:
  CCmdPARCheckParameter() : ACmdPARPublishedWait(eResolveWhenRead) {}
  const char* getClassName() const override { return "CCmdPARCheckParameter"; }
  // "TimeoutMs", "ParamName", "ParamValue".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  TVariantPtr paramValue;

 private:
  void forgetValues() override;
  bool isSatisfied(const TParameterConstPtr& parameter) override;
};

// Waits until the published value satisfies "Comparison" ("<", "<=", "==",
// ">", ">=", "!=", exactly so) with "TargetValue", both in single precision.
// A parameter that is not published, has no value or holds a value that is
// not a number satisfies only "!=". Any other comparison text is reported
// ("Invalid Comparison: ") at every evaluation on a number and is never
// satisfied.
class CCmdPARCompareParameter final : public ACmdPARPublishedWait {
 public:
  CCmdPARCompareParameter() : ACmdPARPublishedWait(eResolveWhenRead) {}
  const char* getClassName() const override { return "CCmdPARCompareParameter"; }
  // "TimeoutMs", "ParamName", "Comparison", "TargetValue".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string comparison;
  float targetValue = 0.0F;

 private:
  bool isSatisfied(const TParameterConstPtr& parameter) override;
};

// Waits until somebody asks for "ParamValue" (same type and content) for the
// parameter; requests made before it executes do not count. "TimeoutMs"
// positive fails when it expires; 0 and negative wait without limit. While
// it waits it is one of the receivers of the id's change requests, so a
// request for a parameter without an owner counts as taken.
class CCmdPARCheckChangeParameter final : public ACmdPAR {
 public:
  class CParamReceiver;

  CCmdPARCheckChangeParameter();
  ~CCmdPARCheckChangeParameter() override;
  const char* getClassName() const override { return "CCmdPARCheckChangeParameter"; }
  // "TimeoutMs", "ParamName", "ParamValue".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;

  std::int32_t timeoutMs = 0;
  TVariantPtr paramValue;

 private:
  void forgetValues() override;
  void onChangeRequest(const TParameterConstPtr& request);
  void listen(bool on);

  std::unique_ptr<CParamReceiver> receiver_;
};

// Publishes a copy of "ParamValue" as the parameter's `DEFAULT`, with
// "ParamMinValue" and "ParamMaxValue" as its limits (each left out when not
// given), as if its owner had published it; the owner's value is not
// touched. Succeeds.
class CCmdPARParameterChanged final : public ACmdPAR,
                                      public CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  CCmdPARParameterChanged() : ACmdPAR(eResolveWhenRead) {}
  const char* getClassName() const override { return "CCmdPARParameterChanged"; }
  // "ParamName", "ParamValue", "ParamMinValue", "ParamMaxValue".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  TVariantPtr paramValue;
  TVariantPtr paramMinValue;
  TVariantPtr paramMaxValue;

 private:
  void forgetValues() override;
};

}  // namespace PARI
