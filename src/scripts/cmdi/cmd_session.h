// A script's session as its commands see it: the session variables (named
// doubles) and the trace source the commands write to.
//
// So far a session is only these two: its thread, id, contexts and
// functions come with the script interpreter.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace TCSI {
class CTraceSource;
}

namespace CMDI {

class CCmdSession;

// The session variables. Any thread may read and set them.
class CVariableContext {
 public:
  // Sets or creates the variable.
  void setValue(const std::string& name, double value);
  // False when the variable does not exist.
  bool getValue(const std::string& name, double& value) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, double> values_;
};

class CCmdSession {
 public:
  // Lines of the session's commands go to `traceSource` (none: "CMDI").
  explicit CCmdSession(TCSI::CTraceSource* traceSource = nullptr);
  ~CCmdSession();
  CCmdSession(const CCmdSession&) = delete;
  CCmdSession& operator=(const CCmdSession&) = delete;

  // The session's variables, made when `create` is set and there are none;
  // null when there are none.
  CVariableContext* getVariableContext(bool create);
  TCSI::CTraceSource& getTraceSource() const;

 private:
  TCSI::CTraceSource* traceSource_;
  std::unique_ptr<CVariableContext> variables_;
};

// The trace source of commands whose session has none.
TCSI::CTraceSource& getCmdiTraceSource();

}  // namespace CMDI
