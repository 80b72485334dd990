// The commands that give a script its structure: a sequence, two branches
// at once, error recovery, a loop, a branch on the outcome of a command, a
// fixed pause, an explicit failure, the abort of the whole script, and a
// command without effect.
//
// Every command that runs nested commands is its children's callback: it
// starts a child with `execute(this)` and learns its outcome later, on the
// session's thread. It hands prepare, initialize and abort on to its
// children in the order of its attributes (absent ones skipped), owns them
// and deletes them with itself. A missing nested command never fails a
// control command: the command then ends successfully at once. A parent
// other than the composite binds the variables of everything inside it when
// it starts (see ICmd::read); the composite binds none of its own, so each
// of its children binds when it starts.
//
// Per-run state is set afresh by every execution, so a command may run
// again inside a loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scripts/cmdi/cmd.h"

namespace CMDI {

// Base of the commands that run nested commands.
class ACmdParent : public ICmd, public ICmdCB {
 public:
  // The session's thread; none before `prepare`.
  oxf::OMThread* getCallbackThread() override;
  // A child's outcome, passed on to `onChildSuccessful` / `onChildFailed`
  // while this command executes; any other is left over from a run that
  // was aborted and is dropped.
  void onCmdSuccessful() final;
  void onCmdFailed() final;

  void onPrepare() override;
  void onInitialize() override;
  // Drops the outcomes on their way and aborts every child.
  void onAbort() override;

 protected:
  // The nested commands in the order of the attributes; absent ones null.
  virtual std::size_t getChildCount() const = 0;
  virtual ICmd* getChild(std::size_t index) const = 0;
  virtual void onChildSuccessful() = 0;
  virtual void onChildFailed() = 0;
  // Starts the child with this command as its callback.
  void runChild(ICmd& child) { child.execute(this); }
  void deleteChildren();
};

// Runs its list one command after the other; stops at the first failure.
class CCmdComposite final : public ACmdParent {
 public:
  ~CCmdComposite() override;
  const char* getClassName() const override { return "CCmdComposite"; }
  // Reads without keeping variable bindings.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // "Commands": the list.
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  // Appends a command (owned from now on); a null command or one already in
  // the list is an assertion failure.
  void addCommand(ICmd* command);
  const std::vector<ICmd*>& getCommands() const noexcept { return commands_; }

 protected:
  std::size_t getChildCount() const override { return commands_.size(); }
  ICmd* getChild(std::size_t index) const override { return commands_[index]; }
  void onChildSuccessful() override;
  void onChildFailed() override;

 private:
  std::vector<ICmd*> commands_;
  std::size_t running_ = 0;
};

// Runs both commands at once and ends when both have ended: successfully
// only when both succeeded.
class CCmdParallel final : public ACmdParent {
 public:
  ~CCmdParallel() override;
  const char* getClassName() const override { return "CCmdParallel"; }
  // "Command1", "Command2".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  ICmd* command1 = nullptr;  // owned
  ICmd* command2 = nullptr;  // owned

 protected:
  std::size_t getChildCount() const override { return 2; }
  ICmd* getChild(std::size_t index) const override { return index == 0 ? command1 : command2; }
  void onChildSuccessful() override;
  void onChildFailed() override;

 private:
  void childEnded();

  std::int32_t pending_ = 0;
  bool allSucceeded_ = true;
};

// Runs "CommandTry"; when it fails, "CommandCatch" instead, whose outcome
// is then the command's. Without a catch command a failure is swallowed.
class CCmdTryCatch final : public ACmdParent {
 public:
  ~CCmdTryCatch() override;
  const char* getClassName() const override { return "CCmdTryCatch"; }
  bool traceComplexAttributes() const override { return false; }
  // "CommandTry", "CommandCatch".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  ICmd* commandTry = nullptr;    // owned
  ICmd* commandCatch = nullptr;  // owned

 protected:
  std::size_t getChildCount() const override { return 2; }
  ICmd* getChild(std::size_t index) const override { return index == 0 ? commandTry : commandCatch; }
  void onChildSuccessful() override;
  void onChildFailed() override;

 private:
  ICmd* running_ = nullptr;
};

// Runs "CommandRepeat" "RepeatCount" times (the last run decides), or, for a
// count of 0 or less, until a failure with "AbortOnFailure" set or an abort.
// With "AbortOnFailure" set the first failure ends it as failed.
class CCmdRepeat final : public ACmdParent {
 public:
  ~CCmdRepeat() override;
  const char* getClassName() const override { return "CCmdRepeat"; }
  bool traceComplexAttributes() const override { return false; }
  // "RepeatCount" (mandatory), "AbortOnFailure" (mandatory), "CommandRepeat".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t repeatCount = 0;
  bool abortOnFailure = false;
  ICmd* commandRepeat = nullptr;  // owned

 protected:
  std::size_t getChildCount() const override { return 1; }
  ICmd* getChild(std::size_t) const override { return commandRepeat; }
  void onChildSuccessful() override { runEnded(true); }
  void onChildFailed() override { runEnded(false); }

 private:
  void runEnded(bool successful);

  std::int32_t runsLeft_ = 0;
};

// Runs "CommandCheck", then "CommandSuccessful" or "CommandFailed" by its
// outcome; ends with the branch's outcome (a missing branch: successfully).
class CCmdConditional final : public ACmdParent {
 public:
  ~CCmdConditional() override;
  const char* getClassName() const override { return "CCmdConditional"; }
  bool traceComplexAttributes() const override { return false; }
  // "CommandCheck", "CommandSuccessful", "CommandFailed".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  ICmd* commandCheck = nullptr;       // owned
  ICmd* commandSuccessful = nullptr;  // owned
  ICmd* commandFailed = nullptr;      // owned

 protected:
  std::size_t getChildCount() const override { return 3; }
  ICmd* getChild(std::size_t index) const override;
  void onChildSuccessful() override { childEnded(true); }
  void onChildFailed() override { childEnded(false); }

 private:
  void childEnded(bool successful);

  ICmd* running_ = nullptr;
};

// Waits "TimeoutMs" milliseconds and succeeds; 0 or less succeeds at once.
class CCmdWait final : public ICmd {
 public:
  const char* getClassName() const override { return "CCmdWait"; }
  // "TimeoutMs" (mandatory).
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override { notifySuccessful(); }

  std::int32_t timeoutMs = 1;
};

// Fails.
class CCmdFail final : public ICmd {
 public:
  const char* getClassName() const override { return "CCmdFail"; }
  void describe(SERI::ISerContext&) override {}
  void doExecute() override { notifyFailed(); }
};

// Asks the session to end the whole script as failed; the session's
// callback aborts every running command, this one included, so it sends no
// outcome. Where nobody takes the request it fails.
class CCmdAbortSession final : public ICmd {
 public:
  const char* getClassName() const override { return "CCmdAbortSession"; }
  void describe(SERI::ISerContext&) override {}
  void doExecute() override;
};

// Succeeds; "MyArgument" is read and written and does nothing.
class CCmdXXXYYY final : public ICmd {
 public:
  const char* getClassName() const override { return "CCmdXXXYYY"; }
  // "MyArgument" (mandatory).
  void describe(SERI::ISerContext& context) override;
  void doExecute() override { notifySuccessful(); }

  std::int32_t myArgument = 1;
};

}  // namespace CMDI
