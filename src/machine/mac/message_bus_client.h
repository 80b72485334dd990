// The machine controller's bus client ("MAC"): turns the run-mode requests
// of the message bus into requests of the mode controller, hands the end of
// the welcome screen to the start-up mode investigation, and owns the
// machine controller's two parameter sets, "MACHistory" (saved at once after
// every change of one of its parameters) and "MAC". "MAC" is saved at once
// after a change of one of its service records (the parameters of the
// service scope: the dealer lines, the service records, the technical
// notes), which a technician types on the service pages and expects to
// find at the next start; its other members wait for a settings save.
//
// Threads: made on the machine controller's thread; every bus message is
// re-posted to the client's own queue and handled there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msbi/msg_bus_client.h"
#include "parameters/pari/param_set_packer.h"
#include "system/symi/sub_system_mgr.h"

namespace MACI {
class IMachineController;
}

namespace MAC {

class CStartupModeInvestigator;

class CMessageBusClient final : public MSBI::CMsgBusClient, public PARI::CPublicParamSetPacker::CPublicParamSetPackerCB {
 public:
  static constexpr std::int32_t kBusPriority = 1;
  // The bus message types it takes, in the order it enables them.
  static constexpr std::int32_t kMessageTypes[] = {23, 15, 13, 19, 20, 18, 17, 16, 14, 21, 22};

  // The mode controller must be given (assertion); made on its thread.
  CMessageBusClient(const std::string& name, MACI::IMachineController* modeController, oxf::OMThread* thread);
  ~CMessageBusClient() override;

  // "MACHistory", then, only when that loaded, "MAC"; true when both did.
  bool loadParameterSets();
  // True when the bus manager is registered.
  bool resolveRelations();
  // Subscribes, enables the message types and starts the statechart (a
  // failed start confirms a fatal error).
  void initialize(const SYMI::TConfirmationTokenPtr& token);
  void unsubscribeFromBus();
  void setInvestigator(CStartupModeInvestigator* investigator) noexcept { investigator_ = investigator; }
  PARI::CPublicParamSetPacker& getMacSet() noexcept { return *macSet_; }
  PARI::CPublicParamSetPacker& getHistorySet() noexcept { return *historySet_; }

  const char* getHandlerName() const override { return name_.c_str(); }
  void onMsgAllowChangeRunMode(MSBI::CMsgAllowChangeRunMode& msg) override;
  void onMsgEnterEmbroideryMode(MSBI::CMsgEnterEmbroideryMode& msg) override;
  void onMsgEnterInitialMode(MSBI::CMsgEnterInitialMode& msg) override;
  void onMsgEnterPreviousRunMode(MSBI::CMsgEnterPreviousRunMode& msg) override;
  void onMsgEnterProductionTestMode(MSBI::CMsgEnterProductionTestMode& msg) override;
  void onMsgEnterServiceMode(MSBI::CMsgEnterServiceMode& msg) override;
  void onMsgEnterSetupMode(MSBI::CMsgEnterSetupMode& msg) override;
  void onMsgEnterSewingMode(MSBI::CMsgEnterSewingMode& msg) override;
  void onMsgEnterStitchRegulatorMode(MSBI::CMsgEnterStitchRegulatorMode& msg) override;
  void onMsgTerminateSystem(MSBI::CMsgTerminateSystem& msg) override;

  // The history is saved after each change it answered.
  void onParameterChanged(const PARI::TParameterConstPtr& parameter) override;

 private:
  // Saves "MAC" after a change of a service record.
  class CServiceRecordSaver final : public PARI::CPublicParamSetPacker::CPublicParamSetPackerCB {
   public:
    explicit CServiceRecordSaver(PARI::CPublicParamSetPacker& set) : set_(set) {}
    void onParameterChanged(const PARI::TParameterConstPtr& parameter) override;

   private:
    PARI::CPublicParamSetPacker& set_;
  };

  const std::string name_;
  std::unique_ptr<PARI::CPublicParamSetPacker> historySet_;
  std::unique_ptr<PARI::CPublicParamSetPacker> macSet_;
  CServiceRecordSaver serviceRecords_;
  CStartupModeInvestigator* investigator_ = nullptr;
  MACI::IMachineController* const modeController_;
};

}  // namespace MAC
