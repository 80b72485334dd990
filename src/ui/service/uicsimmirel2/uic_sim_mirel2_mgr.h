// The simulation UI's manager ("CUICSimNG1MGR"), an owner of the screen
// window thread: it creates the simulation panel's application
// (`UICSim::CUISimulation`, which keeps the fabric and the bobbin winder
// running), starts its statechart on the window thread when the system
// initializes and takes it through the life cycle. Every run mode and every
// other phase is done at once for it. With the application it makes the
// front panel's window (`CUIWinSimulation`), which it installs as the window
// thread's window manager while it resolves its relations, before the
// window thread opens the screen window: the screen window becomes the
// front panel around the machine screen. VYX_SIMULATION=0 keeps the plain
// machine screen (the application runs all the same).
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

class CUIWinSimulation;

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
  // The window thread's manager is there and the application resolves;
  // then the panel becomes the window manager, unless it is switched off.
  bool doResolveRelations() override;
  // The application's statechart on the window thread, then its
  // initialization; a fatal error without a window thread.
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doStart() override;
  void doTerminate() override;

  // Null before the create phase.
  UICSim::CUISimulation* getApplication() const noexcept { return application_.get(); }
  CUIWinSimulation* getWindow() const noexcept { return window_.get(); }

  // The switch of the panel: "0" shows the plain machine screen.
  static constexpr const char* kSwitchVariable = "VYX_SIMULATION";
  static bool panelWanted();

 private:
  std::unique_ptr<UICSim::CUISimulation> application_;
  // After the application: it goes first.
  std::unique_ptr<CUIWinSimulation> window_;
};

}  // namespace UICSimMirel2
