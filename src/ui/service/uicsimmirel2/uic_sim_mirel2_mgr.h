// The simulation UI's manager ("CUICSimNG1MGR"), an owner of the screen
// window thread: it creates the simulation panel's application
// (`UICSim::CUISimulation`, which keeps the fabric and the bobbin winder
// running), starts its statechart on the window thread when the system
// initializes and takes it through the life cycle. Every run mode and every
// other phase is done at once for it. The panel's window around the machine
// screen is not built yet: the screen window stays the machine screen.
//
// Threads: the phases run on the screen window thread.
#pragma once

#include <memory>

#include "emulator/pfei/item_messages.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace UICSim {
class CUISimulation;
}

namespace UICSimMirel2 {

class CUICSimMirel2MGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CUICSimMirel2MGR>,
      public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
 public:
  CUICSimMirel2MGR();
  ~CUICSimMirel2MGR() override;
  // The thread owner's name, not the sender's.
  using TPassiveSubSystemMGR::getName;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CUICSimMirel2MGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CUICSimMirel2MGR* instance();

  // Creates the application (once).
  void doCreateSubSystem() override;
  // The window thread's manager is there and the application resolves.
  bool doResolveRelations() override;
  // The application's statechart on the window thread, then its
  // initialization; a fatal error without a window thread.
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doStart() override;
  void doTerminate() override;

  // Null before the create phase.
  UICSim::CUISimulation* getApplication() const noexcept { return application_.get(); }

 private:
  std::unique_ptr<UICSim::CUISimulation> application_;
};

}  // namespace UICSimMirel2
