#include "scripts/cmdi/cmd_functions.h"

#include "platform/oxf/thread_word.h"
#include "scripts/cmdi/cmd_executer.h"
#include "scripts/cmdi/cmdi_trace.h"

namespace CMDI {
namespace {

// Files being loaded one inside the other on this thread (a file's commands
// are prepared while its own preparation runs).
thread_local std::int32_t tFileNesting = 0;
// The nesting belongs to the framework thread that runs the scripts.
const bool tFileNestingFollowsThreads = oxf::followsFrameworkThreads([]() -> auto& { return tFileNesting; });

}  // namespace

// --- define ---

CCmdFunctionDefine::~CCmdFunctionDefine() {
  // A define that was never aborted still leaves the table.
  if (registered_ && getSession() != nullptr) {
    CFunctionTable::undefineFunction(getSession()->getSessionId(), functionName, this);
  }
  deleteChildren();
}

void CCmdFunctionDefine::describe(SERI::ISerContext& context) {
  describeValue(context, "FunctionName", functionName);
  describeCommand(context, "Commands", commands);
}

void CCmdFunctionDefine::onPrepare() {
  // Prepared again for the next run while still entered: it stays entered.
  if (!registered_ && commands != nullptr) {
    registered_ = CFunctionTable::defineFunction(getSession()->getSessionId(), functionName, this,
                                                 commands);
  }
  ACmdParent::onPrepare();
}

void CCmdFunctionDefine::doExecute() {
  if (registered_) {
    notifySuccessful();
    return;
  }
  traceMessage(commands == nullptr ? "No Commands for Function: " + functionName
                                   : "Function defined twice: " + functionName,
               TCSI::eTraceError);
  notifyFailed();
}

void CCmdFunctionDefine::onAbort() {
  ACmdParent::onAbort();
  // Only the define that entered the name takes it out: a second define of
  // the same name leaves the first one's function alone.
  if (registered_) {
    CFunctionTable::undefineFunction(getSession()->getSessionId(), functionName, this);
    registered_ = false;
  }
}

// --- execute ---

void CCmdFunctionExecute::describe(SERI::ISerContext& context) {
  describeValue(context, "FunctionName", functionName);
}

void CCmdFunctionExecute::onInitialize() {
  body_ = CFunctionTable::lookUpFunction(getSession()->getSessionId(), functionName);
}

void CCmdFunctionExecute::doExecute() {
  running_ = false;
  if (body_ == nullptr) {
    traceMessage("No Function!", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  // One body object cannot run twice at once (recursion, or two parallel
  // branches calling the same function).
  if (body_->isExecuting()) {
    traceMessage("Function is running already: " + functionName, TCSI::eTraceError);
    notifyFailed();
    return;
  }
  running_ = true;
  runChild(*body_);
}

void CCmdFunctionExecute::onChildSuccessful() {
  running_ = false;
  notifySuccessful();
}

void CCmdFunctionExecute::onChildFailed() {
  running_ = false;
  notifyFailed();
}

void CCmdFunctionExecute::onAbort() {
  ACmdParent::onAbort();
  // The body stops with the call that runs it; its define aborts it anyway
  // when the script ends.
  if (running_ && body_ != nullptr) body_->abort();
  running_ = false;
}

// --- from file ---

void CCmdFromFile::describe(SERI::ISerContext& context) {
  describeValue(context, "FileName", fileName);
}

void CCmdFromFile::onPrepare() {
  if (!attempted_) {
    attempted_ = true;
    if (tFileNesting >= kMaxNesting) {
      traceLine(TCSI::eTraceError,
                "Failed to load: " + fileName + " (script files nested too deep)");
    } else {
      loaded_ = readScriptFile(fileName);
    }
  }
  ++tFileNesting;
  ACmdParent::onPrepare();
  --tFileNesting;
}

void CCmdFromFile::doExecute() {
  if (loaded_ == nullptr) {
    notifyFailed();
    return;
  }
  runChild(*loaded_);
}

// --- lock ---

CCmdLock::~CCmdLock() {
  releaseLock();
  item_.reset();
  deleteChildren();
}

void CCmdLock::describe(SERI::ISerContext& context) {
  describeValue(context, "Id", id);
  describeCommand(context, "NestedCommands", nestedCommands);
}

void CCmdLock::doExecute() {
  if (item_ == nullptr) {
    CCmdLockManager::ILockOwner& owner = *this;
    item_ = std::make_unique<CCmdLockManager::CCmdLockItem>(owner, getSession()->getThread());
  }
  // A lock still held from an execution that did not end here (an abort
  // releases it, so only a misuse) is given up first.
  releaseLock();
  waiting_ = true;
  CCmdLockManager::getManager(id).requestLock(item_.get());
}

void CCmdLock::onLockGranted() {
  if (!isExecuting() || !waiting_) return;
  waiting_ = false;
  if (nestedCommands == nullptr) {
    finish(true);
    return;
  }
  runChild(*nestedCommands);
}

void CCmdLock::finish(bool successful) {
  releaseLock();
  if (successful) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

void CCmdLock::releaseLock() {
  waiting_ = false;
  if (item_ == nullptr) return;
  if (CCmdLockManager* manager = item_->getManager()) manager->releaseLock(item_.get());
}

void CCmdLock::onAbort() {
  ACmdParent::onAbort();
  releaseLock();
}

}  // namespace CMDI
