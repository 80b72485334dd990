// The command script interpreter: a host runs XML command scripts on the
// machine over port 2 of the host link and reads or sets the running
// script's session variables over port 22.
//
// Port 2, one command per stream (raw bytes): "<CSI_Command>", the script's
// length in ten characters (a decimal number, blanks around it allowed),
// exactly that many bytes of script, "</CSI_Command>". Bytes before the
// start tag and after the end tag are ignored. At most one script runs: a
// command that arrives while one runs aborts it and is not run itself. When
// a script ends, one response stream goes back: "<Response_CSI>", the length
// of the XML text right-aligned in ten characters, the XML text (a
// `CResult`: the outcome and every session variable), "</Response_CSI>".
//
// The stream is the host's input and is checked as such: a stream without
// the start tag, a length field that is no number, a length the stream does
// not hold or that does not end at the end tag, and a script that does not
// load are each traced and answered at once with a failed result without
// variables; the interpreter then waits for the next command. Nothing is
// allocated from a length before the stream is known to hold it.
//
// Port 22, one request per stream, a string (16-bit length, then the text):
// "?" asks for every variable, "<name> ?" for one, "<name> <number>" sets
// an existing one ("$abort" ends the script when it has no variable of that
// name). Answers are strings "<name> <value with six decimals>", or the name
// and " ---" for a variable the script does not hold.
//
// Threads: both statecharts, the script's executer and with it every
// command of the script run on the interpreter's thread (the manager's), one
// after the other. The port callbacks come on the host link's threads and
// only post events. The ports themselves are used under a lock, because the
// host link may close them from its own thread as it ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "hostlink/spdi/port_use.h"
#include "platform/oxf/om_state.h"
#include "scripts/cmdi/cmd_executer.h"
#include "scripts/cmdi/cmd_reactive.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "system/symi/sub_system_mgr.h"

namespace CSI {

class CCommandScriptInterpreter final : public CMDI::ACmdReactive,
                                        public CMDI::CCmdExecuter::ICmdExecuterCB,
                                        public SPDI::IProtokollCB {
 public:
  class CScriptVariableHandler;
  class CVariable;
  class CResult;

  static constexpr std::uint8_t kPortNumber = 2;
  static constexpr const char* kCommandStart = "<CSI_Command>";
  static constexpr const char* kCommandEnd = "</CSI_Command>";
  static constexpr const char* kResponseStart = "<Response_CSI>";
  static constexpr const char* kResponseEnd = "</Response_CSI>";
  static constexpr std::size_t kLengthWidth = 10;
  static constexpr const char* kSuccessful = "onCmdExecuterSuccessful";
  static constexpr const char* kFailed = "onCmdExecuterFailed";

  // Bound to the thread (assertion without one); makes the variable handler
  // on the same thread.
  explicit CCommandScriptInterpreter(oxf::OMThread* thread);
  // Closes both ports; a running script is ended without a response.
  ~CCommandScriptInterpreter() override;

  // Opens port 2, then the handler's port 22; true only when both opened.
  bool resolveRelations();
  // Starts both statecharts; one that cannot start confirms a fatal error.
  void initialize(SYMI::TConfirmationTokenPtr token);
  // Stops serving commands (posts evCSIdoPrepareTerminate).
  void prepareTerminate();

  // The running script's executer, or none.
  CMDI::CCmdExecuter* getRunningScript() const noexcept { return executer_; }
  CScriptVariableHandler& getVariableHandler() noexcept { return *handler_; }
  // Whether the statechart serves commands.
  bool isWorking() const noexcept { return isIn(working_); }

  // Port 2's callbacks (the host link's threads).
  void onConnectionFailed() override;
  void onConnectionLost() override;
  void onReceived() override;
  void onSent() override;
  void onPortClosed() override { port_.forget(); }

  // The executer's end of the running script.
  void onCmdExecuterFailed() override { onScriptFinished(false); }
  void onCmdExecuterSuccessful() override { onScriptFinished(true); }

  // The response stream for an outcome and the variables (none: without
  // variables).
  static std::string buildResponse(bool successful, const std::map<std::string, double>* variables);
  // Takes the script out of one command stream; false with the problem when
  // the stream is no command.
  static bool parseCommand(std::string_view stream, std::string& script, std::string& problem);

 private:
  class CWorking final : public oxf::OMLeafState {
   public:
    CWorking(CCommandScriptInterpreter& interpreter, oxf::OMOrState& parent);
    void entry() override;
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

   private:
    CCommandScriptInterpreter& interpreter_;
  };

  // Takes every stream that port 2 holds.
  void processCommandStreams();
  // One command stream; a stream that is no command is answered as failed.
  void processCommandStream(const std::string& stream);
  void startOrAbortScript(const std::string& script);
  void abortScript();
  void onScriptFinished(bool successful);
  // Traces the reason and answers the command as failed.
  void refuse(const std::string& reason);
  void sendResponse(const std::string& response);

  SPDI::CPortUse port_;
  std::unique_ptr<CScriptVariableHandler> handler_;
  CMDI::CCmdExecuter* executer_ = nullptr;
  // The last response until the port reports it sent.
  std::string lastResponse_;
  std::atomic<bool> receivedPosted_{false};
  std::atomic<bool> sentPosted_{false};
  std::atomic<bool> errorPosted_{false};
  oxf::OMComponentState root_{*this, "CCommandScriptInterpreter"};
  CWorking working_{*this, root_};
  oxf::OMLeafState deinitialized_{"deinitialized", root_};
};

// Serves port 22 for the interpreter's running script.
class CCommandScriptInterpreter::CScriptVariableHandler final : public CMDI::ACmdReactive,
                                                                 public SPDI::IProtokollCB {
 public:
  static constexpr std::uint8_t kPortNumber = 22;

  CScriptVariableHandler(CCommandScriptInterpreter& interpreter, oxf::OMThread* thread);
  ~CScriptVariableHandler() override;

  bool resolveRelations() { return port_.open(kPortNumber, this); }
  // Starts the statechart; one that cannot start confirms a fatal error.
  void initialize(SYMI::TConfirmationTokenPtr token);

  void onConnectionFailed() override;
  void onReceived() override;
  void onSent() override;
  void onPortClosed() override { port_.forget(); }

  // One request: all variables ("?"), one variable ("<name> ?") or a new
  // value for one ("<name> <number>"; a text that is no number is 0).
  struct CRequest {
    enum EKind { eAll, eQuery, eSet };
    EKind kind = eAll;
    std::string name;
    double value = 0.0;
  };
  static CRequest parseRequest(const std::string& text);
  // The answer text of one variable.
  static std::string formatVariable(const std::string& name, double value);

 private:
  class CIdle final : public oxf::OMLeafState {
   public:
    CIdle(CScriptVariableHandler& handler, oxf::OMOrState& parent);
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

   private:
    CScriptVariableHandler& handler_;
  };

  // Takes every stream that port 22 holds.
  void processVariableStreams();
  void processVariableStream(BTI::ITypedReader& stream);
  // Sends one stream holding the texts as strings.
  void answer(std::initializer_list<std::string> texts);

  CCommandScriptInterpreter& interpreter_;
  SPDI::CPortUse port_;
  std::atomic<bool> receivedPosted_{false};
  std::atomic<bool> sentPosted_{false};
  std::atomic<bool> errorPosted_{false};
  oxf::OMComponentState root_{*this, "CScriptVariableHandler"};
  CIdle idle_{*this, root_};
};

// One variable of a result.
class CCommandScriptInterpreter::CVariable final : public SERI::IComplexType {
 public:
  explicit CVariable(double value = 0.0) : value_(value) {}
  const char* getClassName() const override { return "CVariable"; }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}
  // "VariableValue" (mandatory).
  void describe(SERI::ISerContext& context) override;

 private:
  double value_;
};

// What a finished script answers; only ever written. It is the factory of
// its map's elements and makes none.
class CCommandScriptInterpreter::CResult final : public SERI::IComplexType,
                                                 public SERI::IComplexTypeFactory {
 public:
  CResult(bool successful, const std::map<std::string, double>* variables);
  ~CResult() override;
  const char* getClassName() const override { return "Result"; }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}
  // "Successful" (mandatory), "Variable" (name -> CVariable, ascending).
  void describe(SERI::ISerContext& context) override;
  SERI::IComplexType* create(const std::string&) override { return nullptr; }

 private:
  std::string successful_;
  std::map<std::string, CVariable*> variables_;
};

}  // namespace CSI
