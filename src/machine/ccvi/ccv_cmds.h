// The script commands of condition checking: a script checks a condition
// set once, watches one until it reaches an expected result, asks whether
// an item is observed or fulfilled, waits for the user's answer on an item,
// holds a named limit while a nested command runs, and copies a limit into
// a session variable.
//
// - `CCmdCCVCheckAndAssertConditionSet` ("ConditionSetName", "TimeoutMs",
//   "Result", "Query" optional): watches the set until a result equal to
//   Result arrives (success) or the user cancels an item of the set or the
//   time-out expires (failure); "TimeoutMs" 0 fails at once, below 0 waits
//   without limit. Each end withdraws the watching (an ignore request); an
//   abort withdraws nothing.
// - `CCmdCCVCheckConditionSet` ("ConditionSetName", "Query" optional): the
//   next result of the set, from this request or any other check of it,
//   decides.
// - `CCmdCCVIsConditionItemObserved`, `CCmdCCVConditionItemIsFulfilled`
//   ("ConditionItemName"): at once, whether an active sensor observes the
//   item, whether its last published state is fulfilled (or none was
//   published).
// - `CCmdCCVWaitOnUserConfirmation` ("ConditionItemName"): the user's
//   confirmation of the item succeeds, his cancel fails.
// A name that is no item fails with the line "Invalid ConditionItemName!".
//
// - `CCmdCCVLimit` ("Name", "Value" optional 1.0, "Max", "CommandLimit"):
//   sets the command's bound on the limit, runs the nested command and
//   withdraws the bound when it ends, ending as it did; without a nested
//   command it succeeds and sets nothing. An abort aborts the nested
//   command and withdraws the bound too (a bound left set could never be
//   lifted).
// - `CCmdCCVLimitToVariable` ("Name", "Variable", "Max", "Permanent"): sets
//   the variable to the effective bound of the kind and succeeds; with
//   "Permanent" the variable follows every later change of that bound until
//   the command is aborted or goes.
//
// A command makes its receivers the first time it runs, on the session's
// thread, where they then hand it the messages; they are on their channels
// only while the command waits, and go with the command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "machine/ccvi/ccv_condition_msgs.h"
#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_control.h"

namespace CCVI {

// What a command hears from its receivers.
class IConditionListener {
 public:
  virtual ~IConditionListener() = default;
  virtual void onResult(CMsgCCVConditionSetResult& /*message*/) {}
  virtual void onSetCancelled(CMsgCCVConditionSetUserCancelled& /*message*/) {}
  virtual void onItemConfirmed(CMsgCCVConditionItemUserConfirmed& /*message*/) {}
  virtual void onItemCancelled(CMsgCCVConditionItemUserCancelled& /*message*/) {}
  virtual void onLimit(CMsgCCVLimit& /*message*/) {}
};

class CResultReceiver;
class CSetCancelledReceiver;
class CItemConfirmedReceiver;
class CItemCancelledReceiver;
class CLimitReceiver;

class CCmdCCVCheckAndAssertConditionSet final
    : public CMDI::ICmd,
      public CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender,
      public CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender,
      private IConditionListener {
 public:
  CCmdCCVCheckAndAssertConditionSet();
  ~CCmdCCVCheckAndAssertConditionSet() override;
  const char* getClassName() const override { return "CCmdCCVCheckAndAssertConditionSet"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;

  std::string ConditionSetName;
  std::int32_t TimeoutMs = 0;
  bool Result = false;
  bool Query = false;

 private:
  void onResult(CMsgCCVConditionSetResult& message) override;
  void onSetCancelled(CMsgCCVConditionSetUserCancelled& message) override;
  void finish(bool successful);
  void listen(bool on);

  std::unique_ptr<CResultReceiver> results_;
  std::unique_ptr<CSetCancelledReceiver> cancels_;
};

class CCmdCCVCheckConditionSet final : public CMDI::ICmd,
                                       public CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender,
                                       private IConditionListener {
 public:
  CCmdCCVCheckConditionSet();
  ~CCmdCCVCheckConditionSet() override;
  const char* getClassName() const override { return "CCmdCCVCheckConditionSet"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string ConditionSetName;
  bool Query = false;

 private:
  void onResult(CMsgCCVConditionSetResult& message) override;

  std::unique_ptr<CResultReceiver> results_;
};

// The two item queries; `Fulfilled` asks for the last state, else for an
// observer.
template <bool Fulfilled>
class TCmdCCVItemQuery : public CMDI::ICmd {
 public:
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string ConditionItemName;
};

extern template class TCmdCCVItemQuery<false>;
extern template class TCmdCCVItemQuery<true>;

class CCmdCCVIsConditionItemObserved final : public TCmdCCVItemQuery<false> {
 public:
  const char* getClassName() const override { return "CCmdCCVIsConditionItemObserved"; }
};

class CCmdCCVConditionItemIsFulfilled final : public TCmdCCVItemQuery<true> {
 public:
  const char* getClassName() const override { return "CCmdCCVConditionItemIsFulfilled"; }
};

class CCmdCCVWaitOnUserConfirmation final : public CMDI::ICmd, private IConditionListener {
 public:
  CCmdCCVWaitOnUserConfirmation();
  ~CCmdCCVWaitOnUserConfirmation() override;
  const char* getClassName() const override { return "CCmdCCVWaitOnUserConfirmation"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string ConditionItemName;

 private:
  void onItemConfirmed(CMsgCCVConditionItemUserConfirmed& message) override;
  void onItemCancelled(CMsgCCVConditionItemUserCancelled& message) override;
  void listen(bool on);

  std::int32_t item_ = 0;
  std::unique_ptr<CItemConfirmedReceiver> confirms_;
  std::unique_ptr<CItemCancelledReceiver> cancels_;
};

class CCmdCCVLimit final : public CMDI::ACmdParent, public CMsgCCVLimit::CMsgCCVLimitSender {
 public:
  ~CCmdCCVLimit() override;
  const char* getClassName() const override { return "CCmdCCVLimit"; }
  // The nested command stays out of the trace lines.
  bool traceComplexAttributes() const override { return false; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // Aborts the nested command and withdraws a bound still held.
  void onAbort() override;

  std::string Name;
  double Value = 1.0;
  bool Max = false;
  CMDI::ICmd* CommandLimit = nullptr;  // owned, may be absent

 protected:
  std::size_t getChildCount() const override { return 1; }
  CMDI::ICmd* getChild(std::size_t) const override { return CommandLimit; }
  void onChildSuccessful() override { finish(true); }
  void onChildFailed() override { finish(false); }

 private:
  void withdraw();
  void finish(bool successful);

  bool holding_ = false;
};

class CCmdCCVLimitToVariable final : public CMDI::ICmd, private IConditionListener {
 public:
  CCmdCCVLimitToVariable();
  ~CCmdCCVLimitToVariable() override;
  const char* getClassName() const override { return "CCmdCCVLimitToVariable"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // Ends the following of a permanent command.
  void onAbort() override;

  std::string Name;
  std::string Variable;
  bool Max = false;
  bool Permanent = false;

 private:
  void onLimit(CMsgCCVLimit& message) override;
  void setVariable(double value);

  std::unique_ptr<CLimitReceiver> limits_;
};

// Enters the seven commands in the command factory.
void registerCommands();

}  // namespace CCVI
