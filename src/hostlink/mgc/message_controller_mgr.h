// The message controller's manager ("MGC"): takes the controller's two
// statecharts (message_controller.h) through the life cycle on its own
// working thread, the receiver always before the sender.
//
// Phases: create makes both on the manager's thread; resolve relations
// opens port 5 (receiver) and port 6 (sender), false unless both open;
// initialize starts both statecharts (a fatal error when one cannot start);
// terminate closes both ports and deletes both, the receiver with its
// forwarding receivers.
#pragma once

#include <memory>

#include "hostlink/mgc/message_controller.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace MGC {

class CMessageControllerMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CMessageControllerMGR> {
 public:
  CMessageControllerMGR() : TPassiveSubSystemMGR({"MGC", 13}) {}
  ~CMessageControllerMGR() override;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CMessageControllerMGR* manager);
  // The manager or null.
  static CMessageControllerMGR* instance();

  void doCreateSubSystem() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  // None before create and after terminate.
  CMessageReceiver* getReceiver() const noexcept { return receiver_.get(); }
  CMessageSender* getSender() const noexcept { return sender_.get(); }

 private:
  std::unique_ptr<CMessageReceiver> receiver_;
  std::unique_ptr<CMessageSender> sender_;
};

}  // namespace MGC
