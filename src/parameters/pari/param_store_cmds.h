// The script commands that keep and bring back parameter values: save the
// published value of a parameter within the session and restore it later,
// publish a stored parameter set, and test a number against the ranges a
// vector parameter holds.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "parameters/pari/param_cmd.h"
#include "scripts/cmdi/cmd_session.h"

namespace PARI {

// "Push" true saves the published value of the parameter (also when none
// was published) in the session; "Push" false asks the owner to take back
// the earliest saved value of the id that is not restored yet, and fails
// when there is none. Values of one id come back first in, first out; the
// answer of the owner is not waited for.
class CCmdPARPushPopParameter final : public ACmdPAR {
 public:
  class CContext;

  CCmdPARPushPopParameter() : ACmdPAR(eResolveWhenRead) {}
  const char* getClassName() const override { return "CCmdPARPushPopParameter"; }
  // "ParamName", "Push".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  bool push = true;
};

// The values that the push-and-pop commands of one session saved, in the
// order they were saved, whatever their ids; lives as long as the session
// and is used on its thread only.
class CCmdPARPushPopParameter::CContext final : public CMDI::ICmdContext,
                                                public CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  // The session's context, made and added when it has none.
  static CContext& of(CMDI::CCmdSession& session);

  void save(const TParameterConstPtr& published) { saved_.push_back(published); }
  // Asks for the earliest saved value of the id and forgets it; false when
  // none of the id is saved (entries without a value are never taken).
  bool restore(std::int32_t id);
  std::size_t getSavedCount() const noexcept { return saved_.size(); }

 private:
  std::list<TParameterConstPtr> saved_;
};

// Loads the stored parameter set "Name" (the class under which the
// persistence manager keeps it) and publishes every member, in ascending id
// order, as if its owner had; the owners keep their own values. Fails,
// without a report, when the set cannot be loaded. Waits for the
// persistence manager's thread, so it is refused (with a report) on that
// thread itself.
class CCmdPARSendParamSet final : public CMDI::ICmd,
                                  public CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  const char* getClassName() const override { return "CCmdPARSendParamSet"; }
  // "Name".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string name;
};

// Succeeds when "Value" lies in one of the ranges of the published value of
// a vector parameter, read as boundaries in pairs (first opens a range,
// second closes it, without sorting; an odd last one opens a range without
// end), or within "Tolerance" of a boundary. A vector of longs tests the
// value truncated to a whole number, with a tolerance of 0.00001. A
// parameter without a published vector has no ranges: the test fails.
class CCmdPARInRangeVector final : public ACmdPAR {
 public:
  CCmdPARInRangeVector() : ACmdPAR(eResolveWhenReadSilently) {}
  const char* getClassName() const override { return "CCmdPARInRangeVector"; }
  // "Parameter" (a key, or a key with "::" and a layer), "Value",
  // "Tolerance".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onPrepare() override;

  double value = 0.0;
  double tolerance = 0.0;

 protected:
  void resolveName() override;
};

}  // namespace PARI
