// The session of a script run: the framework thread on which its commands
// execute, its id, its trace source and the per-session objects (contexts)
// that its commands share, above all the session variables.
//
// Rules:
// - A session belongs to one executer (or test) and lives as long as it; it
//   owns its contexts and deletes them with itself. Its commands must not
//   outlive it (they unregister from its contexts when they go).
// - Everything but the current-command text is used on the session's
//   thread only: commands run there, variable listeners are called there,
//   the executer handles its requests there.
// - The text of the command that runs now may be asked from any thread (the
//   observables report asks for it): the session's command lock guards the
//   current command, and a command holds it while it writes variables into
//   its attributes (see ICmd::resolveVariables).
// - Contexts are found by their exact dynamic class; each user adds its
//   context class once per session.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace oxf {
class OMThread;
}
namespace TCSI {
class CTraceSource;
}

namespace CMDI {

class ICmd;

// A per-session object that commands share; told when the script ended.
class ICmdContext {
 public:
  virtual ~ICmdContext() = default;
  // After the script ended as failed; nothing by default.
  virtual void onSessionFailed() {}
  // After the script ended successfully; nothing by default.
  virtual void onSessionSuccessful() {}
};

// Who aborts the whole script when a command asks for it (the executer).
class ICmdSessionCB {
 public:
  virtual ~ICmdSessionCB() = default;
  virtual void onSessionAbort() = 0;
};

class CCmdSession {
 public:
  class CVariableContext;

  // A null thread or the framework's main thread is an assertion failure.
  // The id is the next value of the process-wide session counter.
  CCmdSession(oxf::OMThread* thread, ICmdSessionCB* callback);
  ~CCmdSession();
  CCmdSession(const CCmdSession&) = delete;
  CCmdSession& operator=(const CCmdSession&) = delete;

  std::int32_t getSessionId() const noexcept { return sessionId_; }
  oxf::OMThread* getThread() const noexcept { return thread_; }
  // None until the executer names one; commands then trace on "CMDI".
  TCSI::CTraceSource* getTraceSource() const noexcept { return traceSource_; }
  void setTraceSource(TCSI::CTraceSource* source) noexcept { traceSource_ = source; }

  // Takes ownership; a null context or one already added is an assertion
  // failure.
  void addContext(ICmdContext* context);
  // The first context of exactly that dynamic class, or none.
  ICmdContext* findContext(const std::type_info& type) const;
  template <class T>
  T* findContext() const {
    return static_cast<T*>(findContext(typeid(T)));
  }
  // The variables; made and added when missing and create is set, else none.
  CVariableContext* getVariableContext(bool create);

  // Commands started and not yet ended: the indentation of trace lines.
  std::int32_t getRunningCount() const noexcept { return runningCount_; }
  // By +1 or -1; never below 0.
  void changeRunningCount(std::int32_t delta) noexcept;

  void setCurrentCommand(ICmd* command);
  // Forgets the current command only when it is that command.
  void clearCurrentCommand(const ICmd* command);
  // The current command's trace text (nested objects always shown) with
  // every "_" turned into a blank; "not running" without one or when empty.
  std::string getCurrentCommandText();
  // Held by the current-command text and by a command that writes into its
  // attributes.
  std::recursive_mutex& getCommandLock() noexcept { return commandLock_; }

  // Every context's hook, in the order the contexts were added.
  void notifyContextsFailed();
  void notifyContextsSuccessful();

  // Asks the session callback to abort the script; nothing without one.
  void abortSession();

 private:
  const std::int32_t sessionId_;
  oxf::OMThread* const thread_;
  ICmdSessionCB* const callback_;
  TCSI::CTraceSource* traceSource_ = nullptr;
  std::vector<std::unique_ptr<ICmdContext>> contexts_;
  CVariableContext* variables_ = nullptr;  // one of the contexts
  std::int32_t runningCount_ = 0;
  std::recursive_mutex commandLock_;
  ICmd* currentCommand_ = nullptr;
};

// The session variables: named doubles, and listeners told of every change.
class CCmdSession::CVariableContext final : public ICmdContext {
 public:
  using TVariables = std::map<std::string, double>;

  // A listener gets every change of every variable and filters by name.
  class IVariableChangedCB {
   public:
    virtual ~IVariableChangedCB() = default;
    virtual void onVariableChanged(const std::string& name, double value) = 0;
  };

  // False when there is no such variable.
  bool getValue(const std::string& name, double& value) const;
  // The value truncated toward zero to 32 bits, saturated at that range.
  bool getIntValue(const std::string& name, std::int32_t& value) const;
  // The variable exists and holds exactly that value.
  bool equals(const std::string& name, double value) const;
  // Creates or changes the variable. A change (or a new variable) is told to
  // every listener, in the order they were added, on the calling thread; a
  // value equal to the one held changes nothing and tells nobody. A listener
  // may add and remove listeners; one removed before its turn is not called.
  void setValue(const std::string& name, double value);

  // A listener is added once; removing one that is not there does nothing.
  void addChangedCB(IVariableChangedCB* listener);
  void removeChangedCB(IVariableChangedCB* listener);
  bool hasChangedCB(const IVariableChangedCB* listener) const;

  const TVariables& getVariables() const noexcept { return variables_; }

  // How many changes are being told at this moment, one inside the other
  // (a listener that sets a variable tells of that change inside its own
  // call): 0 outside setValue.
  std::int32_t getNotificationDepth() const noexcept { return depth_; }

 private:
  TVariables variables_;
  std::vector<IVariableChangedCB*> listeners_;
  std::int32_t depth_ = 0;
};

using CVariableContext = CCmdSession::CVariableContext;

// The script functions of one session: function name -> the command that
// defined it and the body it runs. The tables of all sessions sit in one
// process-wide map by session id; a table exists while at least one
// function of its session is defined.
//
// Threads: the map is reached from the threads of all sessions under its
// lock, and every table operation holds the table's own lock. The commands
// use the three session-id forms (`defineFunction`, `lookUpFunction`,
// `undefineFunction`), which look the table up and work on it under the
// map's lock in one step, so no table is deleted while another thread uses
// it; a table found with `find` or `acquire` stays valid only while its own
// session does not remove its last function.
class CFunctionTable {
 public:
  explicit CFunctionTable(std::int32_t sessionId) : sessionId_(sessionId) {}
  CFunctionTable(const CFunctionTable&) = delete;
  CFunctionTable& operator=(const CFunctionTable&) = delete;

  // The session's table, made and entered in the map when missing.
  static CFunctionTable& acquire(std::int32_t sessionId);
  // The session's table, or none.
  static CFunctionTable* find(std::int32_t sessionId);
  // Deletes the session's table and takes it out of the map when it holds
  // no function any more.
  static void releaseIfEmpty(std::int32_t sessionId);

  // Enters the function in the session's table (made when missing); false
  // and no change when the name is entered already.
  static bool defineFunction(std::int32_t sessionId, const std::string& name, ICmd* define,
                             ICmd* body);
  // The body entered under the name in the session's table, or none.
  static ICmd* lookUpFunction(std::int32_t sessionId, const std::string& name);
  // Removes the name when that define entered it (another define's entry of
  // the same name stays), and the table when it is then empty.
  static void undefineFunction(std::int32_t sessionId, const std::string& name, const ICmd* define);

  // False and no change when the name is entered already.
  bool addFunction(const std::string& name, ICmd* define, ICmd* body);
  // The body entered under the name, or none.
  ICmd* findFunction(const std::string& name) const;
  void removeFunction(const std::string& name);
  bool isEmpty() const;
  std::int32_t getSessionId() const noexcept { return sessionId_; }

 private:
  struct CEntry {
    ICmd* define;
    ICmd* body;
  };
  std::int32_t sessionId_;
  mutable std::mutex m_;
  std::map<std::string, CEntry> functions_;
};

}  // namespace CMDI
