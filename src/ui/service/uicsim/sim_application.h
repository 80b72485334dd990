// The simulation panel's UI application "CUISimulation": it keeps the
// simulations of the emulated machine, the bobbin winder from its creation
// and the fabric under the needle from the first request for it (the
// window's), to its termination. The fabric follows the needle and the feed
// dog at every step of the emulated shaft; made before anything shows it,
// it would only take the window thread's time (and its queue, when the
// emulated machine runs faster than real time).
//
// Its life cycle is a sub-application's: created by the simulation UI
// manager with no thread and started later on the screen window thread; its
// initialization and deinitialization are done at once; starting it does
// nothing. It handles no bus message of its own and hears the presser foot's
// name (parameter 350) without doing anything with it.
//
// Threads: `create` and everything after it on the screen window thread,
// whose receivers and timers the simulations' become.
#pragma once

#include "emulator/pfei/item_messages.h"
#include "parameters/pari/param_messages.h"
#include "ui/framework/uici/ui_main_app.h"

namespace UICSim {

class CSimFabricObserver;
class CUICSimBobbinWinder;

class CUISimulation : public UICI::IUISubApp,
                      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                      public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
 public:
  CUISimulation();
  ~CUISimulation() override;

  // Makes the bobbin winder; true.
  bool create() override;
  // Starts the contained things, hears parameter 350; done at once.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  // Done at once.
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  // Nothing to start.
  void startRunMode() override;
  // The fabric and the bobbin winder go (a second call finds none).
  void terminateChildren() override;
  const char* getHandlerName() const override { return "CUISimulation"; }

  void onMessage(PARI::CMsgPARParameterChanged& message) override;

  // The fabric, made on the first call after `create` (on the caller's
  // thread, the window thread); null before `create` and after
  // `terminateChildren`.
  CSimFabricObserver* getFabricObserver();
  // Null before `create` and after `terminateChildren`.
  CUICSimBobbinWinder* getBobbinWinder() const noexcept { return winder_; }

 private:
  bool created_ = false;
  CSimFabricObserver* fabric_ = nullptr;
  CUICSimBobbinWinder* winder_ = nullptr;
};

}  // namespace UICSim
