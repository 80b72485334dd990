// The script executer: how the rest of the system runs a script. A user
// makes an executer on its working thread, loads a script (a file, an
// archive member "archive.zip|member.xml" or an XML text) into the root
// composite, executes it with a callback and later learns, on the same
// thread, whether the whole script succeeded or failed.
//
// Rules:
// - The executer, its session and all its commands live on one framework
//   thread: the one given, or the working thread of the thread that makes
//   it (never the framework's main thread). Loading and executing run on
//   the caller's thread; every command, time-out, variable change and the
//   callback run on the executer's thread.
// - After every run, successful or not, the root is aborted: whatever still
//   runs below it stops, and per-run registrations (functions, locks,
//   listeners) are undone. Then the session's contexts are told the outcome,
//   then the callback.
// - Other threads talk to a running script by events: `setSessionVariable`
//   changes a variable the script has made ("$abort", when no variable of
//   that name exists, ends the script as failed) and `terminate` ends the
//   executer, which deletes itself on its own thread. Users never delete an
//   executer themselves; after `terminate` no callback is called.
// - The executer reports the command that runs now to the observers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/oxf/om_state.h"
#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_reactive.h"
#include "scripts/cmdi/cmdi_events.h"
#include "system/tcsi/observables_admin.h"
#include "system/tcsi/trace_source.h"

namespace CMDI {

class CCmdComposite;

class CCmdExecuter final : public ACmdReactive,
                           public ICmdCB,
                           public TCSI::IObservable,
                           public ICmdSessionCB {
 public:
  class ICmdExecuterCB {
   public:
    virtual ~ICmdExecuterCB() = default;
    virtual void onCmdExecuterFailed() = 0;
    virtual void onCmdExecuterSuccessful() = 0;
  };

  // Made with `new` only (it deletes itself). Without a thread, the
  // framework thread of the calling thread; none, or the main thread, is an
  // assertion failure.
  explicit CCmdExecuter(oxf::OMThread* thread = nullptr);

  // Reads the script "folder\file" (the folder up to the first backslash;
  // without one, the file in the data root) or "archive|member" into a new
  // root composite, which replaces the old one only when the script was
  // read whole. Otherwise traces "Failed to load: <name>" and answers false.
  // The first script loaded names the executer's trace source.
  bool loadScript(const std::string& scriptName);
  // What a load of a script that may not exist found.
  enum class ELoad { eLoaded, eMissing, eBroken };
  // As `loadScript`, for a caller to whom a script that is not there at all
  // (no such file, archive or member) is no fault: that one is answered
  // `eMissing` with nothing traced. One that is there and does not read
  // whole is traced as `loadScript` traces it and answered `eBroken`.
  ELoad loadScriptIfThere(const std::string& scriptName);
  // The same for a script given as XML text ("Failed to load in
  // ScriptString").
  bool loadScriptString(const std::string& script);
  // Prepares, initializes and starts the root with the session; answers the
  // session id at once. A run already in progress is left alone.
  std::int32_t execute(ICmdExecuterCB* callback, bool deleteWhenDone);
  // Posts the request to set the variable (see the header comment).
  void setSessionVariable(const std::string& name, double value);
  // Forgets the callback and posts the end; the executer is deleted on its
  // thread.
  void terminate();

  CCmdSession* getSession() noexcept { return session_.get(); }
  // Appends a command to the root composite (a script built in code).
  void addCommand(ICmd* command);
  CCmdComposite* getRootCommand() noexcept { return root_.get(); }
  const std::string& getScriptName() const noexcept { return scriptName_; }
  bool isRunning() const noexcept { return running_; }

  // The session's thread.
  oxf::OMThread* getCallbackThread() override;
  // The end of a run (on the executer's thread).
  void onCmdFailed() override;
  void onCmdSuccessful() override;
  void onSessionAbort() override { onCmdFailed(); }

  // "<script name>: <text of the command that runs now>".
  std::string report();
  void writeTo(BTI::ITypedWriter& writer) override;

 private:
  class CRunning final : public oxf::OMLeafState {
   public:
    CRunning(CCmdExecuter& executer, oxf::OMOrState& parent);
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

   private:
    CCmdExecuter& executer_;
  };

  // Deleted through `terminate` only.
  ~CCmdExecuter() override;

  // Stops the old root and puts the loaded one in its place.
  void replaceRoot(std::unique_ptr<CCmdComposite> loaded);
  // The read script (none: not read) in place of the root, under its name.
  bool loadFound(const std::string& scriptName, std::unique_ptr<CCmdComposite> loaded);
  void endRun(bool successful);
  void onSetSessionVariable(const std::string& name, double value);

  std::string scriptName_;
  bool deleteWhenDone_ = false;
  bool running_ = false;
  ICmdExecuterCB* callback_ = nullptr;
  std::unique_ptr<CCmdSession> session_;
  std::unique_ptr<CCmdComposite> root_;
  // The trace source's name must outlive it.
  std::string traceName_;
  std::unique_ptr<TCSI::CTraceSource> traceSource_;
  oxf::OMKeptEvent<evCMDITerminate> end_;
  oxf::OMComponentState rootState_{*this, "CCmdExecuter"};
  CRunning runningState_{*this, rootState_};
  oxf::OMFinalState terminated_{"terminated", rootState_};
};

// The framework thread of the calling thread that an executer made without
// a thread runs on; none for the main thread or a thread the framework does
// not know, where no executer can be made.
oxf::OMThread* findCallingThread();

// Reads the script "folder\file" (the folder up to the first backslash;
// without one, the file in the data root) or "archive|member" into a new
// root composite, the way every script file is read. None, after the line
// "Failed to load: <name>" on "CMDI", when it was not read whole.
std::unique_ptr<CCmdComposite> readScriptFile(const std::string& scriptName);
// The same; `found` tells whether the file or member was there at all, and
// with `traceMissing` off one that was not is not traced.
std::unique_ptr<CCmdComposite> readScriptFile(const std::string& scriptName, bool& found, bool traceMissing);

// Runs every script "*.xml" of the archive whose name is not empty and does
// not begin with "_", each in an executer of its own on the calling thread,
// all at once; each deletes itself when done (one that does not load, at
// once). An archive that does not open runs nothing.
void runScriptsInArchive(const std::string& archiveName);
// The same, but the executers stay when their scripts end: the caller keeps
// the ones answered (those that loaded) and ends each with `terminate`,
// which also stops a script that still runs.
std::vector<CCmdExecuter*> startScriptsInArchive(const std::string& archiveName);

}  // namespace CMDI
