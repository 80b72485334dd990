// The base of every script command: a class name, an execute operation, and
// an end by success or failure that the caller can read.
//
// So far a command is run directly: its session is given to it, `execute`
// runs on the caller's thread and the command ends with `notifySuccessful` or
// `notifyFailed`. Reading attributes from scripts, the asynchronous runner,
// time-outs and the completion callback come with the script interpreter.
#pragma once

#include <cstdint>
#include <string>

namespace CMDI {

class CCmdSession;

class ICmd {
 public:
  enum EResult { eNotEnded, eSucceeded, eFailed };

  virtual ~ICmd() = default;
  // The name under which the command is registered.
  virtual const char* getClassName() const = 0;
  virtual void execute() = 0;

  void setSession(CCmdSession* session) noexcept { session_ = session; }
  CCmdSession* getSession() const noexcept { return session_; }
  EResult getResult() const noexcept { return result_; }

  void notifySuccessful() noexcept { result_ = eSucceeded; }
  void notifyFailed() noexcept { result_ = eFailed; }
  // Writes "<class name>: <text>" to the session's trace source at the level
  // (kind Default) when it is enabled; nothing without a session.
  void traceMessage(const std::string& text, std::int32_t level) const;

 private:
  CCmdSession* session_ = nullptr;
  EResult result_ = eNotEnded;
};

}  // namespace CMDI
