// Script commands: complex types that a script names by class and fills from
// its attributes, and that then run on their session's thread and end by
// success or failure.
//
// Life cycle (the executer and every parent command follow it): `prepare`
// once with the session, `initialize`, then `execute` with a callback; a
// command that has ended may be executed again without a new preparation.
// `abort` stops a command without telling its callback.
//
// Nothing is ever reported synchronously:
// - `execute` only records the callback, writes the start line and posts the
//   start event to the command's runner (a small statechart on the session's
//   thread); the runner binds the variables (`resolveVariables`) and calls
//   `doExecute`.
// - A command ends exactly once per execution, with `notifySuccessful` or
//   `notifyFailed`, called from `doExecute`, `onTimeout` or a later handler
//   of its own on the session thread. The outcome is posted to the
//   callback's notifier and reaches `ICmdCB::onCmdSuccessful` or
//   `onCmdFailed` on the callback's thread, never inside `execute`.
// - `startTimeout` posts a request to arm the command's one time-out;
//   `onTimeout` runs on the session thread when it expires, unless the
//   command ended first. A command decides there whether a time-out is
//   success (a plain wait) or failure (a wait for something).
//
// Variable bindings: the simple attributes that carried a variable alias in
// the script (also those of nested commands and messages) are kept when the
// command is read; each execution first copies the current session variables
// into them and fails, before its own work, when one cannot be bound.
//
// Misuse (preparing without a session, executing or ending a command that
// was never prepared, a time-out of 0 ms or less) is an assertion failure.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmd_session.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"
#include "system/tcsi/trace_source.h"

namespace oxf {
class OMThread;
}

namespace CMDI {

class ICmd;

// The completion callback of a command. Its notifier (a statechart made
// with it) carries every outcome onto the callback's thread, one event of
// each kind at a time: an outcome that finds its event still queued is
// counted and handed over with it, so none is lost and none is queued twice.
class ICmdCB {
 public:
  class CAsyncNotifier;

  ICmdCB();
  virtual ~ICmdCB();
  ICmdCB(const ICmdCB&) = delete;
  ICmdCB& operator=(const ICmdCB&) = delete;

  // The framework thread on which the callback wants its notifications.
  virtual oxf::OMThread* getCallbackThread() = 0;
  virtual void onCmdFailed() = 0;
  virtual void onCmdSuccessful() = 0;

  // Used by ICmd only: a command ended.
  void postCmdFailed();
  void postCmdSuccessful();
  // Outcomes on their way are dropped: for a parent that aborts its
  // children, or an executer that ends the run in another way.
  void discardPendingNotifications() noexcept;

 private:
  std::unique_ptr<CAsyncNotifier> notifier_;
};

class ICmd : public SERI::IComplexType {
 public:
  class CAsyncRunner;
  class CTracer;

  ICmd();
  // Deletes the runner, and with it a pending time-out.
  ~ICmd() override;
  ICmd(const ICmd&) = delete;
  ICmd& operator=(const ICmd&) = delete;

  // Reads the attributes and keeps every aliased simple attribute met while
  // reading this command (nested ones included) as a variable binding.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Whether the command's trace lines show its nested commands and messages.
  virtual bool traceComplexAttributes() const { return true; }
  // The command's work.
  virtual void doExecute() = 0;
  virtual void onInitialize() {}
  virtual void onAbort() {}
  virtual void onPrepare() {}
  virtual void onTimeout() {}
  // Copies the current session variables into the bound attributes; true
  // when there is nothing to bind. At the first binding that fails the error
  // is traced (level Error) and the answer is false.
  virtual bool resolveVariables();

  // Binds the command to the session (assertion without one); the first call
  // makes the runner on the session's thread. Then `onPrepare`.
  void prepare(CCmdSession* session);
  void initialize() { onInitialize(); }
  // Starts the command (see the header comment) and returns at once.
  void execute(ICmdCB* callback);
  // Stops the command without telling its callback, then `onAbort`.
  void abort();
  void notifySuccessful();
  void notifyFailed();
  // Arms the time-out (assertion for 0 or less, or before `prepare`); a
  // second request while one is armed has no effect.
  void startTimeout(std::int32_t milliseconds);
  // "<class name>: <text>" into the session's trace source (or "CMDI") at
  // the level, when enabled; nothing before `prepare`.
  void traceMessage(const std::string& text, std::int32_t level);

  CCmdSession* getSession() const noexcept { return session_; }
  bool isExecuting() const noexcept { return callback_ != nullptr; }
  const SERI::TAliasedAttributes& getVariableBindings() const noexcept { return bindings_; }

 protected:
  // Takes back an armed time-out (nothing when none is armed).
  void cancelTimeout();
  // The plain read, without keeping variable bindings.
  SERI::IInputStreamer& readWithoutBindings(SERI::IInputStreamer& streamer) {
    return IComplexType::read(streamer);
  }
  // Hands a nested command (the member, which may be null) to the context
  // as a complex attribute made through the command factory.
  static void describeCommand(SERI::ISerContext& context, const char* name, ICmd*& member);
  // Hands a member to the context as a mandatory simple attribute.
  template <class T>
  static void describeValue(SERI::ISerContext& context, const char* name, T& member) {
    SERI::CSimpleAttribute<T> attribute(name, &member);
    context.addSimple(attribute);
  }
  // The session's variables, made when missing and create is set; none
  // before `prepare`.
  CVariableContext* getVariableContext(bool create) const;

 private:
  friend class CAsyncRunner;

  // The runner's start event: binds, then works (only while an execution
  // is in progress).
  void runExecution();
  // The runner's time-out expiry.
  void expire();
  void end(bool successful);
  // Whether an execution is the one in progress.
  bool isExecution(std::uint32_t execution) const noexcept {
    return isExecuting() && execution == execution_;
  }

  SERI::TAliasedAttributes bindings_;
  std::uint16_t objectId_ = 0;
  std::unique_ptr<CAsyncRunner> runner_;
  CCmdSession* session_ = nullptr;
  ICmdCB* callback_ = nullptr;
  std::uint32_t execution_ = 0;
  // Whether this command's start raised the session's running count and
  // its end or abort has not lowered it yet.
  bool counted_ = false;
};

}  // namespace CMDI
