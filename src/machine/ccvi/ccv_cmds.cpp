/*
 * Implements the script commands that have condition sets checked, query single items, wait for
 * the user's answer, and hold or follow limits. Commands that wait own small receivers, which hand
 * each message back through `IConditionListener`; the handler there compares name or item number
 * before it acts. For condition sets and user answers, the receivers are detached before the
 * command reports its end. Since a receiver calls into the command that owns it, it is switched
 * off rather than destroyed inside its own callback.
 */
#include "machine/ccvi/ccv_cmds.h"

#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "scripts/cmdi/cmd_factory.h"
#include "system/tcsi/trace_source.h"

namespace CCVI {

// --- receivers: each hands its messages to the command ---

class CResultReceiver final : public CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver {
 public:
  explicit CResultReceiver(IConditionListener& listener) : listener_(listener) {}
  void onCMsgCCVConditionSetResult(CMsgCCVConditionSetResult& message) override { listener_.onResult(message); }

 private:
  // Not owned: the listener is the command whose member holds this receiver.
  IConditionListener& listener_;
};

class CSetCancelledReceiver final : public CMsgCCVConditionSetUserCancelled::CMsgCCVConditionSetUserCancelledReceiver {
 public:
  explicit CSetCancelledReceiver(IConditionListener& listener) : listener_(listener) {}
  void onCMsgCCVConditionSetUserCancelled(CMsgCCVConditionSetUserCancelled& message) override {
    listener_.onSetCancelled(message);
  }

 private:
  IConditionListener& listener_;
};

class CItemConfirmedReceiver final
    : public CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedReceiver {
 public:
  explicit CItemConfirmedReceiver(IConditionListener& listener) : listener_(listener) {}
  void onCMsgCCVConditionItemUserConfirmed(CMsgCCVConditionItemUserConfirmed& message) override {
    listener_.onItemConfirmed(message);
  }

 private:
  IConditionListener& listener_;
};

class CItemCancelledReceiver final
    : public CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver {
 public:
  explicit CItemCancelledReceiver(IConditionListener& listener) : listener_(listener) {}
  void onCMsgCCVConditionItemUserCancelled(CMsgCCVConditionItemUserCancelled& message) override {
    listener_.onItemCancelled(message);
  }

 private:
  IConditionListener& listener_;
};

class CLimitReceiver final : public CMsgCCVLimit::CMsgCCVLimitReceiver {
 public:
  explicit CLimitReceiver(IConditionListener& listener) : listener_(listener) {}
  void onCMsgCCVLimit(CMsgCCVLimit& message) override { listener_.onLimit(message); }

 private:
  IConditionListener& listener_;
};

namespace {

// Made on first use, on the calling (the session's) thread.
template <class TReceiver>
TReceiver& made(std::unique_ptr<TReceiver>& receiver, IConditionListener& listener) {
  // A receiver left from an earlier run is used again.
  if (receiver == nullptr) receiver = std::make_unique<TReceiver>(listener);
  return *receiver;
}

template <class TReceiver>
void switchReceiver(const std::unique_ptr<TReceiver>& receiver, bool on) {
  // A receiver that was never made cannot be attached, so there is nothing to switch.
  if (receiver == nullptr) return;
  if (on) {
    receiver->attachToChannel();
  } else {
    receiver->detachFromChannel();
  }
}

void describeQuery(SERI::ISerContext& context, bool& query) {
  // A stored command may leave out "Query"; it is then false.
  SERI::CSimpleOptionalAttribute<bool> attribute("Query", &query, false);
  context.addSimple(attribute);
}

}  // namespace

// --- check and assert ---

CCmdCCVCheckAndAssertConditionSet::CCmdCCVCheckAndAssertConditionSet() = default;
CCmdCCVCheckAndAssertConditionSet::~CCmdCCVCheckAndAssertConditionSet() = default;

void CCmdCCVCheckAndAssertConditionSet::describe(SERI::ISerContext& context) {
  describeValue(context, "ConditionSetName", ConditionSetName);
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeValue(context, "Result", Result);
  describeQuery(context, Query);
}

void CCmdCCVCheckAndAssertConditionSet::listen(bool on) {
  if (on) {
    (void)made(results_, *this);
    (void)made(cancels_, *this);
  }
  switchReceiver(results_, on);
  switchReceiver(cancels_, on);
}

void CCmdCCVCheckAndAssertConditionSet::doExecute() {
  // Listening must start before the request goes out, or a result sent straight back would be
  // missed.
  listen(true);
  (void)CMsgCCVCheckAndAssertConditionSetSender::send(ConditionSetName, Query);
  // A timeout of 0 fails the command right after the request, 500 starts a timeout of 500, and a
  // negative value starts none, so the wait has no time limit.
  if (TimeoutMs == 0) {
    finish(false);
  } else if (TimeoutMs > 0) {
    startTimeout(TimeoutMs);
  }
}

void CCmdCCVCheckAndAssertConditionSet::onTimeout() { finish(false); }

void CCmdCCVCheckAndAssertConditionSet::onResult(CMsgCCVConditionSetResult& message) {
  // `Result` is the outcome waited for. With `Result` true, a message that is not ok is passed
  // over and the wait goes on until an ok one arrives; with false it is the other way round.
  // Messages for other sets, or after the command has ended, are dropped.
  if (!isExecuting() || message.getConditionName() != ConditionSetName || message.isOk() != Result) return;
  finish(true);
}

void CCmdCCVCheckAndAssertConditionSet::onSetCancelled(CMsgCCVConditionSetUserCancelled& message) {
  if (!isExecuting() || message.getConditionName() != ConditionSetName) return;
  finish(false);
}

// The common end for a matching result, a cancelled set and a timeout. Detaching comes first so
// that no further message is taken while the end is reported. The ignore message follows success
// and failure alike, with the name the check was requested under.
void CCmdCCVCheckAndAssertConditionSet::finish(bool successful) {
  listen(false);
  if (successful) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
  (void)CMsgCCVIgnoreConditionSetSender::send(ConditionSetName);
}

// --- check ---

CCmdCCVCheckConditionSet::CCmdCCVCheckConditionSet() = default;
CCmdCCVCheckConditionSet::~CCmdCCVCheckConditionSet() = default;

void CCmdCCVCheckConditionSet::describe(SERI::ISerContext& context) {
  describeValue(context, "ConditionSetName", ConditionSetName);
  describeQuery(context, Query);
}

void CCmdCCVCheckConditionSet::doExecute() {
  made(results_, *this).attachToChannel();
  (void)CMsgCCVCheckConditionSetSender::send(ConditionSetName, Query);
}

// Unlike check-and-assert, the first result for this set ends the command whether it is ok or not.
// No timeout is started and no ignore message is sent.
void CCmdCCVCheckConditionSet::onResult(CMsgCCVConditionSetResult& message) {
  if (!isExecuting() || message.getConditionName() != ConditionSetName) return;
  // Only detached, because this call comes from the receiver's own callback; resetting `results_`
  // here would destroy the object while its method still runs.
  results_->detachFromChannel();
  if (message.isOk()) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// --- item queries ---

namespace {
constexpr const char* kInvalidItemName = "Invalid ConditionItemName!";
}  // namespace

template <bool Fulfilled>
void TCmdCCVItemQuery<Fulfilled>::describe(SERI::ISerContext& context) {
  describeValue(context, "ConditionItemName", ConditionItemName);
}

template <bool Fulfilled>
void TCmdCCVItemQuery<Fulfilled>::doExecute() {
  // Both queries answer within this call and need no receiver. Id 0 means an unknown name, which
  // is traced and fails before any state is read.
  const std::int32_t item = getConditionItemId(ConditionItemName);
  if (item == 0) {
    traceMessage(kInvalidItemName, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  // The template argument picks the question: true reads the item's last state, false asks whether
  // the item is observed.
  const bool holds = Fulfilled ? CMsgCCVConditionItemStateChanged::getLastState(item)
                               : CMsgCCVConditionItemStateChanged::isObserved(item);
  if (holds) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// The member bodies stand in this source file, so these two instantiations provide the code that
// other sources link against.
template class TCmdCCVItemQuery<false>;
template class TCmdCCVItemQuery<true>;

// --- user confirmation ---

CCmdCCVWaitOnUserConfirmation::CCmdCCVWaitOnUserConfirmation() = default;
CCmdCCVWaitOnUserConfirmation::~CCmdCCVWaitOnUserConfirmation() = default;

void CCmdCCVWaitOnUserConfirmation::describe(SERI::ISerContext& context) {
  describeValue(context, "ConditionItemName", ConditionItemName);
}

void CCmdCCVWaitOnUserConfirmation::listen(bool on) {
  if (on) {
    (void)made(confirms_, *this);
    (void)made(cancels_, *this);
  }
  switchReceiver(confirms_, on);
  switchReceiver(cancels_, on);
}

void CCmdCCVWaitOnUserConfirmation::doExecute() {
  // Kept in a member because both handlers compare incoming messages by number. An unknown name
  // has to end here: nothing is attached yet, so reporting the failure is enough.
  item_ = getConditionItemId(ConditionItemName);
  if (item_ == 0) {
    traceMessage(kInvalidItemName, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  listen(true);
}

void CCmdCCVWaitOnUserConfirmation::onItemConfirmed(CMsgCCVConditionItemUserConfirmed& message) {
  if (!isExecuting() || message.getConditionItem() != item_) return;
  // Switches off both receivers, not just the one that brought the answer, so a later cancel is
  // not delivered to a finished command.
  listen(false);
  notifySuccessful();
}

void CCmdCCVWaitOnUserConfirmation::onItemCancelled(CMsgCCVConditionItemUserCancelled& message) {
  if (!isExecuting() || message.getConditionItem() != item_) return;
  listen(false);
  notifyFailed();
}

// --- limit ---

CCmdCCVLimit::~CCmdCCVLimit() { deleteChildren(); }

void CCmdCCVLimit::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", Name);
  // Without a stored "Value" the limit is 1.0.
  SERI::CSimpleOptionalAttribute<double> value("Value", &Value, 1.0);
  context.addSimple(value);
  describeValue(context, "Max", Max);
  describeCommand(context, "CommandLimit", CommandLimit);
}

void CCmdCCVLimit::doExecute() {
  // The limit lasts as long as the inner command. With none there is nothing to hold it for, so no
  // limit is sent and the command succeeds.
  if (CommandLimit == nullptr) {
    notifySuccessful();
    return;
  }
  (void)CMsgCCVLimitSender::send(Name, Value, true, Max);
  // Must be set before the child runs: if `finish` were reached during `runChild`, `withdraw`
  // would otherwise return early and leave the limit in force.
  holding_ = true;
  runChild(*CommandLimit);
}

void CCmdCCVLimit::withdraw() {
  // Makes the release happen once per limit set. `finish` and `onAbort` both come here, and
  // whichever is second finds the flag cleared.
  if (!holding_) return;
  holding_ = false;
  (void)CMsgCCVLimitSender::send(Name, Value, false, Max);
}

void CCmdCCVLimit::finish(bool successful) {
  withdraw();
  if (successful) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

void CCmdCCVLimit::onAbort() {
  // The base class deals with the abort first, so the limit is still in force during that call and
  // is released after it.
  ACmdParent::onAbort();
  withdraw();
}

// --- limit to variable ---

CCmdCCVLimitToVariable::CCmdCCVLimitToVariable() = default;
CCmdCCVLimitToVariable::~CCmdCCVLimitToVariable() = default;

void CCmdCCVLimitToVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", Name);
  describeValue(context, "Variable", Variable);
  describeValue(context, "Max", Max);
  describeValue(context, "Permanent", Permanent);
}

void CCmdCCVLimitToVariable::setVariable(double value) {
  CMDI::CVariableContext* const variables = getVariableContext(true);
  // Without a variable context the value is dropped.
  if (variables != nullptr) variables->setValue(Variable, value);
}

void CCmdCCVLimitToVariable::doExecute() {
  setVariable(CMsgCCVLimit::CLimitManager::getLimit(Name, Max));
  // The current limit has been stored above; `Permanent` adds a receiver for later changes. A
  // non-null `limits_` shows that it is registered already, so a repeated run does not register
  // again. The command reports success all the same, and the receiver stays until `onAbort` or the
  // command's destruction.
  if (Permanent && limits_ == nullptr) {
    CMsgCCVLimit::CLimitManager::registerLimitReceiver(&made(limits_, *this), Name, true);
  }
  notifySuccessful();
}

void CCmdCCVLimitToVariable::onAbort() { limits_.reset(); }

void CCmdCCVLimitToVariable::onLimit(CMsgCCVLimit& message) {
  // There is no `isExecuting` test as in the other handlers, because updates arrive after the
  // command has reported success. The name is not compared either, since the receiver was
  // registered for it; only the kind of limit, maximum or not, has to match.
  if (message.isMax() == Max) setVariable(message.getValue());
}

void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  // The written return type gives all creators one signature; without it each lambda would return
  // a pointer to its own command class. The caller receives a newly allocated object.
  factory.registerCreator("CCmdCCVCheckAndAssertConditionSet",
                          []() -> CMDI::ICmd* { return new CCmdCCVCheckAndAssertConditionSet(); });
  factory.registerCreator("CCmdCCVCheckConditionSet", []() -> CMDI::ICmd* { return new CCmdCCVCheckConditionSet(); });
  factory.registerCreator("CCmdCCVIsConditionItemObserved",
                          []() -> CMDI::ICmd* { return new CCmdCCVIsConditionItemObserved(); });
  factory.registerCreator("CCmdCCVConditionItemIsFulfilled",
                          []() -> CMDI::ICmd* { return new CCmdCCVConditionItemIsFulfilled(); });
  factory.registerCreator("CCmdCCVWaitOnUserConfirmation",
                          []() -> CMDI::ICmd* { return new CCmdCCVWaitOnUserConfirmation(); });
  factory.registerCreator("CCmdCCVLimit", []() -> CMDI::ICmd* { return new CCmdCCVLimit(); });
  factory.registerCreator("CCmdCCVLimitToVariable", []() -> CMDI::ICmd* { return new CCmdCCVLimitToVariable(); });
}

}  // namespace CCVI
