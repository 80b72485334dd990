// The fade-and-break controller: the small statechart that turns the sewing
// controller's per-stitch releases (fade, cancel the fading, stop at the
// bottom, at the top or at the preselected needle position, the stop
// position reached) into requests to the upper shaft control, and keeps
// them consistent.
//
// States: ROOT -> main (running (regularRunning | fading) | waitingForStopped).
// Fading counts only while the shaft runs regularly, a stop request only
// while it runs, and after a stop request nothing counts until the stop
// position is reported. Entering `running` through its default transition
// restores the normal speed; the stop position's own transition restores it
// first, so the shaft control is told twice.
//
// Posting: each `post...` queues its event only while no event of that class
// is pending (its pool has none in use), so at most one request of each kind
// waits; a post the queue refuses is an assertion failure. `toggleNeedle`
// and `startFadingNow` call the shaft control at once.
//
// Threads: bound to the sewing controller's working thread; the events are
// taken there one at a time. No lock is taken. Without a shaft control each
// action only traces that it is missing; the state change still happens.
#pragma once

#include "platform/oxf/om_state.h"
#include "sewing/execution/swc/swc_object.h"
#include "system/tcsi/observables_admin.h"

#include <memory>

namespace oxf {
class OMEvent;
class OMThread;
}  // namespace oxf
namespace USCI {
class IUpperShaftControl;
}

namespace SWC {

class CSwcFadeAndBreakController : public TCSI::CObservableReactive, public ASwcObject {
 public:
  explicit CSwcFadeAndBreakController(oxf::OMThread* thread);
  ~CSwcFadeAndBreakController() override;

  // ---- in slot order ----
  virtual void postStopBottom();
  virtual void postStopPreselected();
  virtual void postStopTop();
  virtual void postCancelFading();
  // The needle toggle movement, at once.
  virtual void toggleNeedle();
  // The shaft control starts fading, at once, without a state change.
  virtual void startFadingNow();
  virtual void postStartFading();
  virtual void postStopPositionReached();

  // Starts the statechart; traces and answers false when that fails.
  bool startBehavior() override;
  // Replaces the held control (null: none).
  void setUpperShaftControl(USCI::IUpperShaftControl* control) { itsIUpperShaftControl = control; }
  USCI::IUpperShaftControl* getUpperShaftControl() const { return itsIUpperShaftControl; }

  // Which state is active (for the monitor and the tests).
  bool isInRegularRunning() const;
  bool isInFading() const;
  bool isInWaitingForStopped() const;

 private:
  class CRoot;
  class CMain;
  class CRunning;
  class CRegularRunning;
  class CFading;
  class CWaitingForStopped;

  // The held control, or null after the missing-control trace.
  USCI::IUpperShaftControl* control() const;
  void applyFadingSpeed() const;
  void restoreNormalSpeed() const;
  void stopAtBottom() const;
  void stopAtPreselected() const;
  void stopAtTop() const;
  // Queues the event to this statechart; a refused post is an assertion
  // failure.
  void post(oxf::OMEvent* event);

  USCI::IUpperShaftControl* itsIUpperShaftControl = nullptr;
  std::unique_ptr<CRoot> itsRoot;
  std::unique_ptr<CMain> itsMain;
  std::unique_ptr<CRunning> itsRunning;
  std::unique_ptr<CRegularRunning> itsRegularRunning;
  std::unique_ptr<CFading> itsFading;
  std::unique_ptr<CWaitingForStopped> itsWaitingForStopped;
};

}  // namespace SWC
