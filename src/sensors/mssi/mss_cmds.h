// The script commands on the foot control's requests: service and test
// scripts watch the requests, answer them in place of the upper shaft
// control and calibrate the speed slider.
//
// - `CCmdMSSCalibrationSlider` ("Upper"): one calibration point of the
//   slider from the published corrections and slider position.
// - `CCmdMSSGetStateChangeToVariable` ("State", "Id": variable names;
//   "TimeoutMs"): waits for a request whose State differs from the last one
//   and puts its State and sequence number into the variables.
// - `CCmdMSSTest` ("State", "Result", "TimeoutMs", "WaitMs", "WaitState"):
//   plays the shaft control for one request.
// - `CCmdMSSResult` ("State"): answers the session's last request.
// - `CCmdMSSWait` ("State", "Value", "InRange", "TimeoutMs"): checks that
//   the requests stay in (or out of) a State and Value for a time.
// - `CCmdMSSGet` ("State", "Value", "TimeoutMs"): waits until the requests
//   reach a State and Value (a negative Value matches every value).
// A "TimeoutMs" above 0 limits a wait; below 0 it waits without limit.
//
// The session's `CMSSCmdContext` receives every request on the session's
// thread, keeps its sequence number and tells the one command registered
// with it; of two waiting commands only the one registered last hears.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_session.h"
#include "parameters/pari/param_messages.h"
#include "sensors/mssi/mss_msgs.h"

namespace MSSI {

class IMSSCmdContextCB {
 public:
  virtual ~IMSSCmdContextCB() = default;
  virtual void onSet(std::int32_t state, std::uint32_t value, std::int32_t serial) = 0;
};

class CMSSCmdContext final : public CMDI::ICmdContext, public CMsgMSSResult::CMsgMSSResultSender {
 public:
  // On the session's thread.
  CMSSCmdContext();
  ~CMSSCmdContext() override;

  // The session's context, made and added when it has none.
  static CMSSCmdContext* find(CMDI::CCmdSession& session);
  // The one callback; a later one replaces it.
  void setCallback(IMSSCmdContextCB* callback) noexcept { callback_ = callback; }
  // Ends the registration when it is the one registered.
  void clearCallback(const IMSSCmdContextCB* callback) noexcept {
    if (callback_ == callback) callback_ = nullptr;
  }
  // Answers the last request received (Id 0 before any).
  void sendResult(std::int32_t state);
  std::int32_t getLastSerial() const noexcept { return lastSerial_; }

 private:
  class CReceiver;
  void onSetMessage(CMsgMSSSet& message);

  std::int32_t lastSerial_ = 0;
  IMSSCmdContextCB* callback_ = nullptr;
  std::unique_ptr<CReceiver> receiver_;
};

// The commands that listen to the session's context.
class ACmdMSSContextWait : public CMDI::ICmd, public IMSSCmdContextCB {
 public:
  ~ACmdMSSContextWait() override;
  void onTimeout() override;
  void onAbort() override;

 protected:
  // Registers with the session's context (false without a session) and
  // starts a positive time-out.
  bool listen(std::int32_t timeoutMs);
  void stopListening();
  // Ends the command, no longer listening.
  void succeed();
  void fail();
  // What the time-out means (failed unless said otherwise).
  virtual void onWaitTimedOut() { fail(); }

 private:
  CMSSCmdContext* context_ = nullptr;
};

class CCmdMSSCalibrationSlider final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdMSSCalibrationSlider"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  bool Upper = false;

 private:
  PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender* changes();
  std::unique_ptr<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender> changes_;
};

class CCmdMSSGetStateChangeToVariable final : public ACmdMSSContextWait {
 public:
  const char* getClassName() const override { return "CCmdMSSGetStateChangeToVariable"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onSet(std::int32_t state, std::uint32_t value, std::int32_t serial) override;

  std::string State;
  std::string Id;
  std::int32_t TimeoutMs = 0;

 private:
  std::int32_t remembered_ = 0;
};

class CCmdMSSTest final : public CMDI::ICmd {
 public:
  class CMSSSetReceiver;

  CCmdMSSTest();
  ~CCmdMSSTest() override;
  const char* getClassName() const override { return "CCmdMSSTest"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  void onSetMessage(CMsgMSSSet& message);

  std::int32_t State = 0;
  std::int32_t Result = 0;
  std::int32_t TimeoutMs = 0;
  std::int32_t WaitMs = 0;
  bool WaitState = false;

 private:
  bool waitingForRequest_ = false;
  std::int32_t serial_ = 0;
  std::unique_ptr<CMSSSetReceiver> receiver_;
  std::unique_ptr<CMsgMSSResult::CMsgMSSResultSender> results_;
};

class CCmdMSSResult final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdMSSResult"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t State = 0;
};

class CCmdMSSWait final : public ACmdMSSContextWait {
 public:
  const char* getClassName() const override { return "CCmdMSSWait"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onSet(std::int32_t state, std::uint32_t value, std::int32_t serial) override;

  std::int32_t State = 0;
  std::int32_t Value = 0;
  bool InRange = true;
  std::int32_t TimeoutMs = 0;

 private:
  bool holds(std::int32_t state, std::uint32_t value) const;
  void onWaitTimedOut() override { succeed(); }
};

class CCmdMSSGet final : public ACmdMSSContextWait {
 public:
  const char* getClassName() const override { return "CCmdMSSGet"; }
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onSet(std::int32_t state, std::uint32_t value, std::int32_t serial) override;

  std::int32_t State = 0;
  std::int32_t Value = 0;
  std::int32_t TimeoutMs = 0;

 private:
  bool matches(std::int32_t state, std::uint32_t value) const;
};

// Enter the six commands in the command factory.
void registerCommands();

}  // namespace MSSI
