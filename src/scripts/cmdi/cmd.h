// Script commands: complex types that a script names by class and fills from
// its attributes, and that then run once inside a session and end by success
// or failure.
//
// A command runs on its session's thread. It ends exactly once, through
// `notifySuccessful` or `notifyFailed`; the session learns the outcome
// through the result callback it gave the command.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "scripts/cmdi/variable_context.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "system/tcsi/trace_source.h"

namespace CMDI {

// The session a command runs in: for now its trace source and its variables.
class CCmdSession {
 public:
  // The name is not copied and must outlive the session.
  explicit CCmdSession(const char* traceName) : traceSource_(traceName, TCSI::eTraceWarning) {}
  TCSI::CTraceSource& getTraceSource() noexcept { return traceSource_; }
  // The session's variables, made when `create` is set and there are none;
  // none when there are none.
  CVariableContext* getVariableContext(bool create) {
    if (!variables_ && create) variables_ = std::make_unique<CVariableContext>();
    return variables_.get();
  }

 private:
  TCSI::CTraceSource traceSource_;
  std::unique_ptr<CVariableContext> variables_;
};

enum ECmdResult : std::int32_t { eCmdRunning = 0, eCmdSucceeded = 1, eCmdFailed = 2 };

class ICmd : public SERI::IComplexType {
 public:
  using TResultCallback = std::function<void(ICmd& command, ECmdResult result)>;

  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Runs the command in the session; the command ends by one of the two
  // notifications below, reported to the callback.
  void start(CCmdSession* session, TResultCallback onResult);
  virtual void execute() = 0;

  CCmdSession* getSession() const noexcept { return session_; }
  ECmdResult getResult() const noexcept { return result_; }

  // End the command.
  void notifySuccessful();
  void notifyFailed();

  // "<class name>: <text>" on the session's trace source at the level (kind
  // Default); nothing without a session or when the level is not enabled.
  void traceMessage(const std::string& text, std::int32_t level);

 private:
  void finish(ECmdResult result);

  std::uint16_t objectId_ = 0;
  CCmdSession* session_ = nullptr;
  TResultCallback onResult_;
  ECmdResult result_ = eCmdRunning;
};

// Creates script commands by class name. Filled while the program starts;
// only read afterwards.
class ICmdFactory : public SERI::IComplexTypeFactory {
 public:
  using TCreator = ICmd* (*)();

  // A second registration of a class name is an assertion failure.
  void registerCreator(const std::string& className, TCreator creator);
  // A new command, or none for an unknown name.
  SERI::IComplexType* create(const std::string& className) override;

 private:
  std::map<std::string, TCreator> creators_;
};

// The command factory of the process, made on first use.
ICmdFactory& getCmdFactory();

}  // namespace CMDI
