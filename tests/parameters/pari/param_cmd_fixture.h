// Test support of the parameter script commands: a session on virtual time
// with message delivery started, the cache of published values emptied, the
// trace lines captured at level Info, stand-in owners of single parameters,
// a publisher, and commands read from script text.
#pragma once

#include <gtest/gtest.h>

#include <atomic>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/msg_channel.h"
#include "parameters/pari/param_cmd.h"
#include "parameters/pari/param_cmd_registration.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/cmdi/cmdi_trace.h"
#include "scripts/script_fixture.h"
#include "support/string_log.h"

namespace paritest {

// The effective value of a parameter as text ("NULL" for none).
inline std::string valueText(const PARI::TParameterConstPtr& parameter) {
  const PARI::CVariant* value = PARI::effectiveValueOf(parameter);
  std::string text = "NULL";
  if (value != nullptr) value->toString(text);
  return text;
}

// The parameters the tests use, one of each kind.
namespace ids {
inline constexpr std::int32_t kLong = PARI::VYX_ACTUAL_MAX_SPEED;
inline constexpr const char* kLongKey = "VYX_ACTUAL_MAX_SPEED";
inline constexpr std::int32_t kFloat = PARI::EBY_FABRIC_THICKNESS;
inline constexpr std::int32_t kBool = PARI::EBY_ENABLE_DRAFT_MODE;
inline constexpr std::int32_t kString = PARI::EBY_CRYSTAL_STONE_TYPE;
inline constexpr std::int32_t kDoubles = PARI::TR_UMS_SPEED;
inline constexpr std::int32_t kLongs = PARI::SEW_ELEMENT_POINTER_INDEX;
}  // namespace ids

// A new long value, for the parameters made in one line.
inline PARI::CVariant* longOf(std::int32_t value) { return new PARI::CVariant(value); }

// A stand-in owner of one parameter, on its own thread: notes every change
// request of its id, sets the request's effective value as `TEMP` of its
// parameter (within its limits) and publishes the result, as the owner of a
// parameter set does. A request without a value is noted and not applied.
class CTestOwner final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  CTestOwner(std::int32_t id, PARI::CVariant* value, PARI::CVariant* minimum, PARI::CVariant* maximum)
      : parameter_(new PARI::CParameter(id, value, minimum, maximum)) {
    setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    requests.add(valueText(message.getParameter()));
    const PARI::CVariant* value = PARI::effectiveValueOf(message.getParameter());
    if (value == nullptr || value->isNull()) return;
    parameter_->setTemp(value->clone());
    send(parameter_);
  }
  // Publishes the parameter as it stands.
  void publish() { send(parameter_); }

  vyxtest::CStringLog requests;

 private:
  PARI::TParameterPtr parameter_;
};

// Publishes parameters as an owner would, and asks for changes as another
// subsystem would, from its own thread.
class CTestPublisher final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {};
class CTestRequester final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {};

// While it lives: right after the next read of the published value of the
// id, on the reading thread, a value of the id is published (once) - the
// moment a reader that listened only after its look would miss.
class CPublishAfterNextRead {
 public:
  CPublishAfterNextRead(std::int32_t id, PARI::CVariant* value) {
    id_ = id;
    parameter_ = PARI::TParameterPtr(new PARI::CParameter(id, value));
    done_ = false;
    PARI::detail::setAfterLastValueReadHook(&onRead);
  }
  ~CPublishAfterNextRead() {
    PARI::detail::setAfterLastValueReadHook(nullptr);
    parameter_ = {};
  }
  CPublishAfterNextRead(const CPublishAfterNextRead&) = delete;
  CPublishAfterNextRead& operator=(const CPublishAfterNextRead&) = delete;

 private:
  static void onRead(std::int32_t id) {
    if (id != id_ || done_.exchange(true)) return;
    CTestPublisher().send(parameter_);
  }
  static inline std::int32_t id_ = 0;
  static inline PARI::TParameterPtr parameter_;
  static inline std::atomic<bool> done_{false};
};

class ParamCmdRuntime : public vyxtest::ScriptRuntime {
 protected:
  void SetUp() override {
    ScriptRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    CMDI::registerCommands();
    PARI::registerCommands();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    CMDI::getTraceSource().setLevel(TCSI::eTraceInfo);
    MSGI::startMessageDelivery();
    ownerThread_ = &thread("OWN", 10);
    publisher_ = makeOn<CTestPublisher>(*ownerThread_);
    requester_ = makeOn<CTestRequester>(*ownerThread_);
  }
  void TearDown() override {
    for (CMDI::CCmdExecuter* executer : executers_) executer->terminate();
    oxf::VirtualClock::drain();
    ownerThread_->run([this] {
      owners_.clear();
      publisher_.reset();
      requester_.reset();
    });
    sessionRunner().run([this] { sessionOwners_.clear(); });
    ScriptRuntime::TearDown();
    CMDI::getTraceSource().resetLevel();
    lines_.reset();
    PARI::detail::forgetLastParameterValues();
  }

  // A command of the class on the key, kept until the end of the test.
  template <class T>
  T& make(const std::string& key) {
    T& command = keep(new T());
    command.setParamName(key);
    return command;
  }

  // An owner of the id holding the value (and limits), made on the owner
  // thread; it publishes nothing until asked.
  CTestOwner& own(std::int32_t id, PARI::CVariant* value, PARI::CVariant* minimum = nullptr,
                  PARI::CVariant* maximum = nullptr) {
    owners_.push_back(makeOn<CTestOwner>(*ownerThread_, id, value, minimum, maximum));
    return *owners_.back();
  }
  // The same, made on the session's thread: it answers a request only after
  // the command that sent it has ended its step, so a command that looks at
  // what was published before sees that and not the owner's answer.
  CTestOwner& ownOnSession(std::int32_t id, PARI::CVariant* value, PARI::CVariant* minimum = nullptr,
                           PARI::CVariant* maximum = nullptr) {
    sessionOwners_.push_back(makeOn<CTestOwner>(sessionRunner(), id, value, minimum, maximum));
    return *sessionOwners_.back();
  }
  void publishOwned(CTestOwner& owner) {
    ownerThread_->run([&owner] { owner.publish(); });
  }
  // Publishes a parameter of the id with the value as its `DEFAULT`.
  void publish(std::int32_t id, PARI::CVariant* value) {
    publishParameter(PARI::TParameterPtr(new PARI::CParameter(id, value)));
  }
  void publishParameter(const PARI::TParameterPtr& parameter) {
    ownerThread_->run([&] { publisher_->send(parameter); });
  }
  // Asks for a change of the id to the value (its `DEFAULT`); answers
  // whether a receiver took the request.
  bool request(std::int32_t id, PARI::CVariant* value) {
    const PARI::TParameterPtr parameter(new PARI::CParameter(id, value));
    bool taken = false;
    ownerThread_->run([&] { taken = requester_->send(parameter); });
    return taken;
  }
  // The effective value published last for the id, as text.
  static std::string published(std::int32_t id) { return valueText(PARI::getLastParameterChanged(id)); }

  // Whether a captured line ends with the text.
  bool traced(const std::string& text) { return lines_->has(text); }
  std::vector<std::string> lines() { return lines_->lines(); }

  // The first command of a script made of the one element, read as the
  // script reader reads it (on the session's thread), kept until the end of
  // the test; none when the script did not load.
  template <class T>
  T* read(const vyxtest::CXmlCommand& command) {
    CMDI::CCmdExecuter* executer = loadExecuter(vyxtest::script({command}));
    if (executer == nullptr) return nullptr;
    executers_.push_back(executer);
    const auto& commands = executer->getRootCommand()->getCommands();
    return commands.empty() ? nullptr : dynamic_cast<T*>(commands.front());
  }
  // Runs a whole script and answers "successful@<ms>" or "failed@<ms>" once
  // it has ended after the time given ("" while it runs).
  std::string runScript(const std::vector<vyxtest::CXmlCommand>& commands, std::uint32_t ms = 0) {
    CMDI::CCmdExecuter* executer = loadExecuter(vyxtest::script(commands));
    if (executer == nullptr) return "not loaded";
    executers_.push_back(executer);
    auto outcome = std::make_unique<vyxtest::CExecuterRecorder>();
    execute(*executer, outcome.get());
    if (ms > 0) oxf::VirtualClock::advance(ms);
    const std::vector<std::string> ended = outcome->outcomes();
    outcomes_.push_back(std::move(outcome));
    lastExecuter_ = executer;
    return ended.empty() ? "" : ended.back();
  }
  CMDI::CCmdExecuter* lastExecuter() { return lastExecuter_; }

  vyxtest::CRunner& ownerThread() { return *ownerThread_; }

 private:
  std::unique_ptr<vyxtest::CLineCapture> lines_;
  vyxtest::CRunner* ownerThread_ = nullptr;
  std::unique_ptr<CTestPublisher> publisher_;
  std::unique_ptr<CTestRequester> requester_;
  std::vector<std::unique_ptr<CTestOwner>> owners_;
  std::vector<std::unique_ptr<CTestOwner>> sessionOwners_;
  std::vector<CMDI::CCmdExecuter*> executers_;
  std::vector<std::unique_ptr<vyxtest::CExecuterRecorder>> outcomes_;
  CMDI::CCmdExecuter* lastExecuter_ = nullptr;
};

// Script texts of the parameter commands' attributes.
inline std::string name(const char* attribute, const std::string& key) {
  return vyxtest::value(attribute, vyxtest::quoted(key));
}
inline std::string paramName(const std::string& key) { return name("ParamName", key); }
// A variant attribute in the script form: type code and value text.
inline std::string variant(const char* attribute, int type, const std::string& text) {
  return std::string("<") + attribute + " TYPE=\"VARIANT\"><VARIANT_TYPE>" + std::to_string(type) +
         "</VARIANT_TYPE><VARIANT_VALUE>" + text + "</VARIANT_VALUE></" + attribute + ">";
}
inline std::string longValue(std::int32_t value) { return variant("ParamValue", 2, std::to_string(value)); }

}  // namespace paritest
