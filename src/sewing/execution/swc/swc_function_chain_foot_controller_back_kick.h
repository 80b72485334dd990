// The function chain of the foot controller's back kick: securing when the
// sewer kicks the foot control backwards. A start inserts the securing
// stitches of the back kick's mode and fades the drive at once; after the
// stop the chain asks the machine controller for the after-back-kick sub
// mode (cut the thread, raise the presser foot, or both). Without a
// securing mode the sub mode is asked for at once.
//
// States: ROOT -> main (idle | working (runningSWCPart | finishPending |
// stopPending)). `runningSWCPart` reports its own part finished on entry,
// so the chain waits only for the stop position and the machine's stop. A
// start while working is refused: the chain cancels itself and closes.
// Every other event is consumed without effect; nothing times out. The
// chain neither rewinds the processor nor restarts processing.
//
// Closing writes SEW_INSERT_SECURING_STITCHES = false into the current
// element and publishes the link's value.
//
// Requests as for the securing chain: dropped while one of their class is
// outstanding, traced, queued to the chain (a refused queue is an assertion
// failure). Threads: bound to the sewing controller's working thread; no
// lock.
#pragma once

#include <cstdint>
#include <memory>

#include "machine/kici/msg_kic_activate_led.h"
#include "machine/maci/mode_msgs.h"
#include "sewing/execution/swc/swc_object.h"
#include "system/tcsi/observables_admin.h"

namespace oxf {
class OMThread;
}  // namespace oxf

namespace SWC {

class ISewingController;

class CSwcFunctionChainFootControllerBackKick final
    : public ASwcObject,
      public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
      public TCSI::CObservableReactive,
      public KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender {
 public:
  // No controller is an assertion failure; the controller is not owned.
  CSwcFunctionChainFootControllerBackKick(ISewingController* controller, oxf::OMThread* thread);
  ~CSwcFunctionChainFootControllerBackKick() override;

  // Starts the statechart; traces and answers false when that fails.
  bool startBehavior() override;
  // Nothing: the chain takes no part in stopping the sewing worker.
  void stopSewingWorkerAndChains() {}

  void receiveEvSwcStartFunctionChainFootControllerBackKick(std::int32_t patternIndex);
  void receiveEvSwcCancelFunctionChainFootControllerBackKick();
  void receiveEvSwcFunctionChainFootControllerBackKickSWCPartFinished();
  void receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached();
  void receivEevSwcFunctionChainMachineStopped();

  bool getIsIdle() const noexcept { return isIdle; }
  std::int32_t getStartPatternIndex() const noexcept { return startPatternIndex; }
  ISewingController* getItsISewingController() const { return itsISewingController; }

  // Which state is active (for the monitor and the tests).
  bool isInIdle() const;
  bool isInRunningSWCPart() const;
  bool isInFinishPending() const;
  bool isInStopPending() const;

 private:
  class CRoot;
  class CMain;
  class CIdle;
  class CWorking;
  class CWorkingChild;
  class CRunningSWCPart;
  class CFinishPending;
  class CStopPending;

  // Securing stitches of the back kick's mode; false when it has none.
  bool insertBackKickSecuring();
  void requestAfterActionMode();
  void closeFunctionChain();
  void refuseStart();

  std::int32_t startPatternIndex = -1;
  bool isIdle = false;
  ISewingController* itsISewingController;

  std::unique_ptr<CRoot> itsRoot;
  std::unique_ptr<CMain> itsMain;
  std::unique_ptr<CIdle> itsIdle;
  std::unique_ptr<CWorking> itsWorking;
  std::unique_ptr<CRunningSWCPart> itsRunningSWCPart;
  std::unique_ptr<CFinishPending> itsFinishPending;
  std::unique_ptr<CStopPending> itsStopPending;
};

}  // namespace SWC
