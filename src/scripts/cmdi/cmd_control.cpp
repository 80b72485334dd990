#include "scripts/cmdi/cmd_control.h"

#include <algorithm>

#include "scripts/cmdi/cmd_factory.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace CMDI {
namespace {
constexpr const char* kCompositeSource = "cmdi/defaultconfig/ccmdcomposite";
constexpr const char* kParallelSource = "cmdi/defaultconfig/ccmdparallel";
}  // namespace

// --- parent ---

oxf::OMThread* ACmdParent::getCallbackThread() {
  return getSession() != nullptr ? getSession()->getThread() : nullptr;
}

void ACmdParent::onCmdSuccessful() {
  if (isExecuting()) onChildSuccessful();
}

void ACmdParent::onCmdFailed() {
  if (isExecuting()) onChildFailed();
}

void ACmdParent::onPrepare() {
  for (std::size_t i = 0; i < getChildCount(); ++i) {
    if (ICmd* child = getChild(i)) child->prepare(getSession());
  }
}

void ACmdParent::onInitialize() {
  for (std::size_t i = 0; i < getChildCount(); ++i) {
    if (ICmd* child = getChild(i)) child->initialize();
  }
}

void ACmdParent::onAbort() {
  discardPendingNotifications();
  for (std::size_t i = 0; i < getChildCount(); ++i) {
    if (ICmd* child = getChild(i)) child->abort();
  }
}

void ACmdParent::deleteChildren() {
  for (std::size_t i = 0; i < getChildCount(); ++i) delete getChild(i);
}

// --- composite ---

CCmdComposite::~CCmdComposite() { deleteChildren(); }

SERI::IInputStreamer& CCmdComposite::read(SERI::IInputStreamer& streamer) {
  return readWithoutBindings(streamer);
}

void CCmdComposite::describe(SERI::ISerContext& context) {
  SERI::CComplexCollection<ICmd> commands("Commands", &commands_, &getCmdFactory());
  context.addCollection(commands);
}

void CCmdComposite::addCommand(ICmd* command) {
  const bool known = std::find(commands_.begin(), commands_.end(), command) != commands_.end();
  TCSI::assertThat(command != nullptr && !known, kCompositeSource);
  commands_.push_back(command);
}

void CCmdComposite::doExecute() {
  running_ = 0;
  if (commands_.empty()) {
    notifySuccessful();
    return;
  }
  runChild(*commands_.front());
}

void CCmdComposite::onChildSuccessful() {
  TCSI::assertThat(running_ < commands_.size(), kCompositeSource);
  if (++running_ == commands_.size()) {
    notifySuccessful();
    return;
  }
  runChild(*commands_[running_]);
}

void CCmdComposite::onChildFailed() { notifyFailed(); }

// --- parallel ---

CCmdParallel::~CCmdParallel() { deleteChildren(); }

void CCmdParallel::describe(SERI::ISerContext& context) {
  describeCommand(context, "Command1", command1);
  describeCommand(context, "Command2", command2);
}

void CCmdParallel::doExecute() {
  pending_ = 0;
  allSucceeded_ = true;
  if (command1 == nullptr && command2 == nullptr) {
    notifySuccessful();
    return;
  }
  // Both are counted before either starts; neither can end before this
  // handler returns anyway.
  pending_ = (command1 != nullptr ? 1 : 0) + (command2 != nullptr ? 1 : 0);
  if (command1 != nullptr) runChild(*command1);
  if (command2 != nullptr) runChild(*command2);
}

void CCmdParallel::onChildSuccessful() { childEnded(); }

void CCmdParallel::onChildFailed() {
  allSucceeded_ = false;
  childEnded();
}

void CCmdParallel::childEnded() {
  --pending_;
  TCSI::assertThat(pending_ >= 0, kParallelSource);
  if (pending_ > 0) return;
  if (allSucceeded_) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// --- try / catch ---

CCmdTryCatch::~CCmdTryCatch() { deleteChildren(); }

void CCmdTryCatch::describe(SERI::ISerContext& context) {
  describeCommand(context, "CommandTry", commandTry);
  describeCommand(context, "CommandCatch", commandCatch);
}

void CCmdTryCatch::doExecute() {
  running_ = commandTry;
  if (commandTry == nullptr) {
    notifySuccessful();
    return;
  }
  runChild(*commandTry);
}

void CCmdTryCatch::onChildSuccessful() { notifySuccessful(); }

void CCmdTryCatch::onChildFailed() {
  if (running_ != commandTry) {
    notifyFailed();  // the catch command failed
    return;
  }
  running_ = commandCatch;
  if (commandCatch == nullptr) {
    notifySuccessful();
    return;
  }
  runChild(*commandCatch);
}

// --- repeat ---

CCmdRepeat::~CCmdRepeat() { deleteChildren(); }

void CCmdRepeat::describe(SERI::ISerContext& context) {
  describeValue(context, "RepeatCount", repeatCount);
  describeValue(context, "AbortOnFailure", abortOnFailure);
  describeCommand(context, "CommandRepeat", commandRepeat);
}

void CCmdRepeat::doExecute() {
  if (commandRepeat == nullptr) {
    notifySuccessful();
    return;
  }
  runsLeft_ = repeatCount;
  runChild(*commandRepeat);
}

void CCmdRepeat::runEnded(bool successful) {
  if (!successful && abortOnFailure) {
    notifyFailed();
    return;
  }
  if (repeatCount > 0 && --runsLeft_ <= 0) {
    if (successful) {
      notifySuccessful();
    } else {
      notifyFailed();
    }
    return;
  }
  runChild(*commandRepeat);
}

// --- conditional ---

CCmdConditional::~CCmdConditional() { deleteChildren(); }

ICmd* CCmdConditional::getChild(std::size_t index) const {
  switch (index) {
    case 0: return commandCheck;
    case 1: return commandSuccessful;
    default: return commandFailed;
  }
}

void CCmdConditional::describe(SERI::ISerContext& context) {
  describeCommand(context, "CommandCheck", commandCheck);
  describeCommand(context, "CommandSuccessful", commandSuccessful);
  describeCommand(context, "CommandFailed", commandFailed);
}

void CCmdConditional::doExecute() {
  running_ = commandCheck;
  if (commandCheck == nullptr) {
    notifySuccessful();
    return;
  }
  runChild(*commandCheck);
}

void CCmdConditional::childEnded(bool successful) {
  if (running_ == commandCheck) {
    // The check's failure is never the conditional's.
    running_ = successful ? commandSuccessful : commandFailed;
    if (running_ == nullptr) {
      notifySuccessful();
    } else {
      runChild(*running_);
    }
    return;
  }
  if (successful) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// --- simple commands ---

void CCmdWait::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", timeoutMs);
}

void CCmdWait::doExecute() {
  // A wait of no time is over at once: there is nothing to arm.
  if (timeoutMs <= 0) {
    notifySuccessful();
    return;
  }
  startTimeout(timeoutMs);
}

void CCmdAbortSession::doExecute() {
  if (CCmdSession* session = getSession()) session->abortSession();
  // Taken: the script was aborted, this command with it.
  if (isExecuting()) notifyFailed();
}

void CCmdXXXYYY::describe(SERI::ISerContext& context) {
  describeValue(context, "MyArgument", myArgument);
}

}  // namespace CMDI
