// The clock generator: turns the rotation of the upper shaft into the two
// processing instants of every stitch. It follows one position window of the
// shaft, the trigger window (configuration "TriggerPointForRelativeCoords
// Processing"): entering it in forward rotation is the relative-coordinates
// instant (the distributor fetches the next stitch and hands out its
// absolute coordinates), leaving it in forward rotation is the
// absolute-coordinates instant (the distributor hands out the feeds).
//
// States: ROOT -> working (default) with absoluteCoordsActive (default),
// relativeCoordsActive, EnterRelativeCoordsWindowAndWaitingForLmsValue and
// LmsValueReceivedAndWaiting; and silent, in which window edges and
// length-measurement values are dropped. With the wait for a
// length-measurement value on, the relative instant waits for the value, at
// most 30 ms (on the framework tick, so 30 to 40 ms); a value that comes
// before the window entry is remembered, so that entry proceeds at once.
//
// Threads: made, started and driven on the sewing controller's thread; the
// window receiver takes its messages on the same thread. Every operation
// takes its event inside the call (no queue), so the caller sees the new
// state on return.
#pragma once

#include <cstdint>

#include "core/ossi/os_service_mgr.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_timeout.h"
#include "sewing/execution/swc/swc_object.h"
#include "system/sym/state_table.h"

namespace oxf {
class OMThread;
}

namespace SWC {

class ISewingController;
class ISwcCoordDistributor;

class CSwcClockGenerator : public oxf::OMReactive, public ASwcObject {
 public:
  // The longest wait for a length-measurement value, ms.
  static constexpr std::uint32_t kLmsWaitMs = 30;

  // Receives the trigger window's edges and hands them to its clock
  // generator.
  class CSwcEnterRelativeCoordsWindow final
      : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
   public:
    // A missing clock generator is an assertion failure. Takes its messages
    // on the clock generator's thread.
    explicit CSwcEnterRelativeCoordsWindow(CSwcClockGenerator* clockGenerator);
    void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override;

   private:
    CSwcClockGenerator& itsCSwcClockGenerator;
  };

  // Neither is owned; a missing distributor, then a missing controller, is
  // an assertion failure.
  CSwcClockGenerator(ISewingController* controller, ISwcCoordDistributor* distributor,
                     oxf::OMThread* thread);
  // Leaves every window.
  ~CSwcClockGenerator() override;

  // A failure is traced and answered false.
  bool startBehavior() override;
  // Subscribes to (leaves) the trigger window named by the configuration;
  // nothing without a configuration.
  void registerTriggerWindow();
  void unregisterTriggerWindow();

  virtual void enterSilentMode();
  virtual void exitSilentMode();
  // Keeps the region and hands it to the distributor.
  virtual void setInWindow(bool inWindow);
  void valueFromLMSReceived();
  void setMyWaitForLMS(bool wait) noexcept { myWaitForLMS = wait; }
  void enterAbsoluteCoordsWindow();
  void enterRelativeCoordsWindow();

  // Diagnostics: the time between the two calls, traced at Info.
  void startStopWatch();
  void stopStopWatch();

  // Clears the wait's handle when it is the time-out thrown away.
  bool onTimeoutCancelled(oxf::OMTimeoutHandle handle) override;

  // ---- state, for the worker's and the tests' reading ----
  bool getMyInWindow() const noexcept { return myInWindow; }
  bool getMyWaitForLMS() const noexcept { return myWaitForLMS; }
  bool isWaitTimeoutArmed() const noexcept { return !myWaitTimeout.isNull(); }
  bool isInWorking() const noexcept { return isIn(myWorking); }
  bool isInSilent() const noexcept { return isIn(mySilent); }
  bool isInAbsoluteCoordsActive() const noexcept { return isIn(myAbsoluteCoordsActive); }
  bool isInRelativeCoordsActive() const noexcept { return isIn(myRelativeCoordsActive); }
  bool isInWaitingForLmsValue() const noexcept { return isIn(myWaitingForLmsValue); }
  bool isInLmsValueReceivedAndWaiting() const noexcept { return isIn(myLmsValueReceivedAndWaiting); }

 private:
  using TLeaf = SYM::TLeaf<CSwcClockGenerator>;
  using TComposite = SYM::TComposite<CSwcClockGenerator>;

  // Takes an internal event at once, inside the caller's call.
  void take(oxf::OMEventId id);

  // ---- statechart ----
  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSilent(oxf::OMEvent& ev);
  oxf::TakeEventStatus onAbsoluteCoordsActive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRelativeCoordsActive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitingForLmsValue(oxf::OMEvent& ev);
  oxf::TakeEventStatus onLmsValueReceivedAndWaiting(oxf::OMEvent& ev);
  void workingEnter();
  void absoluteCoordsActiveEnter();
  void absoluteCoordsActiveExit();
  void relativeCoordsActiveEnter();
  void relativeCoordsActiveExit();
  void waitingForLmsValueEnter();
  void waitingForLmsValueExit();
  void lmsValueReceivedAndWaitingEnter();
  void silentEnter();
  void silentExit();
  // The relative instant: on to relativeCoordsActive, the distributor told.
  oxf::TakeEventStatus proceedToRelative();

  ISewingController* itsISewingController;
  ISwcCoordDistributor* itsISwcCoordDistributor;
  CSwcEnterRelativeCoordsWindow* itsCSwcEnterRelativeCoordsWindow = nullptr;
  bool myInWindow = false;
  bool myWaitForLMS = false;
  oxf::OMTimeoutHandle myWaitTimeout;
  OSSI::TTimeStamp myStopWatchStart = 0;

  oxf::OMComponentState myRoot{*this, "CSwcClockGenerator"};
  TComposite myWorking{*this, "working", myRoot, &CSwcClockGenerator::onWorking,
                       &CSwcClockGenerator::workingEnter};
  TLeaf myAbsoluteCoordsActive{*this, "absoluteCoordsActive", myWorking,
                               &CSwcClockGenerator::onAbsoluteCoordsActive,
                               &CSwcClockGenerator::absoluteCoordsActiveEnter,
                               &CSwcClockGenerator::absoluteCoordsActiveExit};
  TLeaf myRelativeCoordsActive{*this, "relativeCoordsActive", myWorking,
                               &CSwcClockGenerator::onRelativeCoordsActive,
                               &CSwcClockGenerator::relativeCoordsActiveEnter,
                               &CSwcClockGenerator::relativeCoordsActiveExit};
  TLeaf myWaitingForLmsValue{*this, "EnterRelativeCoordsWindowAndWaitingForLmsValue", myWorking,
                             &CSwcClockGenerator::onWaitingForLmsValue,
                             &CSwcClockGenerator::waitingForLmsValueEnter,
                             &CSwcClockGenerator::waitingForLmsValueExit};
  TLeaf myLmsValueReceivedAndWaiting{*this, "LmsValueReceivedAndWaiting", myWorking,
                                     &CSwcClockGenerator::onLmsValueReceivedAndWaiting,
                                     &CSwcClockGenerator::lmsValueReceivedAndWaitingEnter};
  TLeaf mySilent{*this, "silent", myRoot, &CSwcClockGenerator::onSilent,
                 &CSwcClockGenerator::silentEnter, &CSwcClockGenerator::silentExit};
};

}  // namespace SWC
