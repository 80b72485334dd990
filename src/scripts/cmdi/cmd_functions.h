// The commands that let a script reuse and share command trees: a named
// function of the session, its call, a command list loaded from a script
// file, and a command tree run only while it holds a numbered lock that all
// sessions of the process share.
//
// Functions: every `CCmdFunctionDefine` enters its body in the session's
// function table when it is prepared, and every `CCmdFunctionExecute` looks
// the body up when it is initialized. The executer prepares the whole tree
// before it initializes it, so a function may be called before the define
// that names it, and the define need not have run. A function has no
// parameters and no scope of its own; its body is one command object, so it
// cannot run twice at once (a call that finds it running fails). When the
// script ends the root is aborted, and every define takes its function out
// of the table again.
//
// The calling commands (function call, file, lock) run their nested command
// with themselves as its callback and end with its outcome.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmd_lock_manager.h"

namespace CMDI {

// Enters "Commands" under "FunctionName" in the session's functions; when
// executed, succeeds when the name was entered by it, fails when another
// define of the session holds the name (or it has no body). Never runs the
// body itself.
class CCmdFunctionDefine final : public ACmdParent {
 public:
  ~CCmdFunctionDefine() override;
  const char* getClassName() const override { return "CCmdFunctionDefine"; }
  // "FunctionName" (mandatory), "Commands" (the body).
  void describe(SERI::ISerContext& context) override;
  // Enters the function, then prepares the body.
  void onPrepare() override;
  void doExecute() override;
  // Aborts the body, then takes the function out of the table.
  void onAbort() override;

  std::string functionName;
  ICmd* commands = nullptr;  // owned

 protected:
  std::size_t getChildCount() const override { return 1; }
  ICmd* getChild(std::size_t) const override { return commands; }
  // The body never runs on behalf of its define.
  void onChildSuccessful() override {}
  void onChildFailed() override {}

 private:
  bool registered_ = false;
};

// Runs the body entered under "FunctionName" in the session; fails with
// "No Function!" when there is none, and when the body is running already.
class CCmdFunctionExecute final : public ACmdParent {
 public:
  const char* getClassName() const override { return "CCmdFunctionExecute"; }
  // "FunctionName" (mandatory).
  void describe(SERI::ISerContext& context) override;
  // Looks the body up.
  void onInitialize() override;
  void doExecute() override;
  // Aborts the body when this call runs it.
  void onAbort() override;

  std::string functionName;

 protected:
  // The body is its define's, not this command's.
  std::size_t getChildCount() const override { return 0; }
  ICmd* getChild(std::size_t) const override { return nullptr; }
  void onChildSuccessful() override;
  void onChildFailed() override;

 private:
  ICmd* body_ = nullptr;  // not owned
  bool running_ = false;
};

// Loads the command list of the script file "FileName" at its first
// preparation (read as the executer reads a script: "folder\file", or a file
// of the data root) and runs it in place; fails when the file did not load.
class CCmdFromFile final : public ACmdParent {
 public:
  // How many files may load one another while one of them is prepared: a
  // file that includes itself stops there instead of loading without end.
  static constexpr std::int32_t kMaxNesting = 16;

  const char* getClassName() const override { return "CCmdFromFile"; }
  // "FileName" (mandatory).
  void describe(SERI::ISerContext& context) override;
  // Loads the file once, then prepares what was loaded.
  void onPrepare() override;
  void doExecute() override;

  std::string fileName;

 protected:
  std::size_t getChildCount() const override { return 1; }
  ICmd* getChild(std::size_t) const override { return loaded_.get(); }
  void onChildSuccessful() override { notifySuccessful(); }
  void onChildFailed() override { notifyFailed(); }

 private:
  std::unique_ptr<CCmdComposite> loaded_;
  bool attempted_ = false;
};

// Runs "NestedCommands" only while it holds the process-wide lock "Id":
// commands with the same Id run one after the other in the order they asked,
// across all sessions; different Ids do not wait for each other. Without a
// nested command it succeeds once it has been granted the lock. Waiting has
// no time-out; an abort gives the place in the queue up.
class CCmdLock final : public ACmdParent, private CCmdLockManager::ILockOwner {
 public:
  // Releases the lock when still queued, deletes the lock item.
  ~CCmdLock() override;
  const char* getClassName() const override { return "CCmdLock"; }
  // "Id" (mandatory), "NestedCommands".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // Aborts the nested command and gives the lock (or the place) up.
  void onAbort() override;
  // The lock item tells of the grant (the session's thread).
  void onLockGranted() override;
  void releaseLock();

  std::int32_t id = 0;
  ICmd* nestedCommands = nullptr;  // owned

 protected:
  std::size_t getChildCount() const override { return 1; }
  ICmd* getChild(std::size_t) const override { return nestedCommands; }
  void onChildSuccessful() override { finish(true); }
  void onChildFailed() override { finish(false); }

 private:
  void finish(bool successful);

  std::unique_ptr<CCmdLockManager::CCmdLockItem> item_;
  bool waiting_ = false;
};

}  // namespace CMDI
