// The securing function chain: securing stitches on demand. A prime request
// (with an LED) arms the chain and lights the LED; a start request opens
// it: the pattern's control links make the processor sew securing
// stitches; once the processor reports that part finished, the stop
// position is reached and the machine has stopped, the chain asks the
// machine controller for the after-securing sub mode (cut the thread, raise
// the presser foot, or both), restores the securing link and has the
// processor carry on.
//
// States: ROOT -> main (idle | triggerPending | working (runningSWCPart |
// finishPending | stopPending)). Entering `idle` switches the LED off,
// leaving it switches the LED on. A start that neither `triggerPending`
// takes (not primed, or already working) is refused: `main` is left and
// entered again after the chain closed. Every other event is consumed
// without effect; nothing times out.
//
// Closing writes SEW_INSERT_SECURING_STITCHES back only into the pattern
// where this opening found and changed it; a refused start or an opening
// that found no such link writes nothing back.
//
// Requests: each `receive...` returns at once while an event of its class
// is still outstanding (its pool has one in use); otherwise it traces its
// name, keeps its argument and queues its event to the chain; a refused
// queue is an assertion failure.
//
// Threads: bound to the sewing controller's working thread, where every
// event is taken one at a time; no lock.
#pragma once

#include <cstdint>
#include <memory>

#include "machine/kici/msg_kic_activate_led.h"
#include "machine/maci/mode_msgs.h"
#include "sewing/execution/swc/swc_object.h"
#include "system/tcsi/observables_admin.h"

namespace oxf {
class OMEvent;
class OMThread;
}  // namespace oxf

namespace SWC {

class ISewingController;

class CSwcFunctionChainSecuring final : public ASwcObject,
                                        public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
                                        public TCSI::CObservableReactive,
                                        public KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender {
 public:
  // No controller is an assertion failure; the controller is not owned.
  CSwcFunctionChainSecuring(ISewingController* controller, oxf::OMThread* thread);
  ~CSwcFunctionChainSecuring() override;

  // Starts the statechart; traces and answers false when that fails.
  bool startBehavior() override;

  void receiveEvSWCPrimeFunctionChain(std::int32_t ledId);
  void receiveEvSwcStartFunctionChainSecuring(std::int32_t patternIndex);
  void receiveEvSwcCancelFunctionChainSecuring();
  void receiveEvSwcFunctionChainSecuringSWCPartFinished();
  void receiveEvSwcFunctionChainStopPositionReached();
  void receivEevSwcFunctionChainMachineStopped();

  bool getIsIdle() const noexcept { return isIdle; }
  bool getIsTriggerPending() const noexcept { return isTriggerPending; }
  std::int32_t getLedId() const noexcept { return ledId; }
  std::int32_t getStartPatternIndex() const noexcept { return startPatternIndex; }
  std::int32_t getSecuredPatternIndex() const noexcept { return securedPatternIndex; }
  bool getSavedInsertSecuringStitches() const noexcept { return savedInsertSecuringStitches; }
  ISewingController* getItsISewingController() const { return itsISewingController; }

  // Which state is active (for the monitor and the tests).
  bool isInIdle() const;
  bool isInTriggerPending() const;
  bool isInRunningSWCPart() const;
  bool isInFinishPending() const;
  bool isInStopPending() const;

 private:
  class CRoot;
  class CMain;
  class CIdle;
  class CTriggerPending;
  class CWorking;
  class CRunningSWCPart;
  class CFinishPending;
  class CStopPending;

  void switchLed(bool on);

  // Marks the pattern's control links so that the processor secures.
  void openFunctionChain(std::int32_t startArgument);
  void closeFunctionChain();
  void requestAfterActionMode();
  // The processor continues where the chain was started.
  void restartAfterFunctionChain();
  // The refused start: the chain cancels itself and closes.
  void refuseStart();

  std::int32_t startPatternIndex = -1;
  bool isIdle = false;
  bool isTriggerPending = false;
  std::int32_t ledId = 0;
  bool savedInsertSecuringStitches = false;
  std::int32_t securedPatternIndex = -1;
  // Set when this opening changed the securing link; closing restores it
  // only then.
  bool myLinkChanged = false;
  ISewingController* itsISewingController;

  std::unique_ptr<CRoot> itsRoot;
  std::unique_ptr<CMain> itsMain;
  std::unique_ptr<CIdle> itsIdle;
  std::unique_ptr<CTriggerPending> itsTriggerPending;
  std::unique_ptr<CWorking> itsWorking;
  std::unique_ptr<CRunningSWCPart> itsRunningSWCPart;
  std::unique_ptr<CFinishPending> itsFinishPending;
  std::unique_ptr<CStopPending> itsStopPending;
};

}  // namespace SWC
