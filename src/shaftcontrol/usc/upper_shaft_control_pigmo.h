// The upper shaft control with the paint tool (control type 3). It never
// runs the shaft at a pedal speed: it only positions it, at 100 rpm, into
// the window "PG_NeedleDown" (the tool down) and into "PG_NeedleUp" (the
// tool up). The shaft in "PG_NeedleDown" is reported as the machine
// started, the shaft in "PG_NeedleUp" after `stopTop` (true) as a soft stop;
// `resume` lowers the tool again, and a stop request or `stopTop` (false)
// raises it and ends the use. Before it lowers the tool it checks the
// condition set "EBY_InitialCheckPigmotoolMode", then checks and asserts the
// start condition set, which must pass within 1000 ms.
//
// States: state_Init (the default), state_MMSFailed, state_Active
// {state_Stop, state_Moving {state_CheckConditions {state_InitialConditions,
// state_StartConditions}, state_WaitCondSoft, state_Run {state_PosNeedleDown,
// state_NeedleDown}, state_SoftStop {state_PosNeedleUp, state_NeedleUp},
// state_PosStop}}.
//
// It follows the two windows, not the drive's results: a refused or
// replaced move leaves it waiting in its positioning state until a window
// edge or a request moves it on. It has neither a machine-state observer
// nor a kickback check, and loads no action script. Inputs it has no state
// for (a stop without the zero position, the kickback window, the presser
// foot, the start accept) are traced at level 4 and ignored.
#pragma once

#include <cstdint>

#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "shaftcontrol/usc/upper_shaft_control.h"

namespace USC {

inline constexpr const char* kPaintToolDown = "PG_NeedleDown";
inline constexpr const char* kPaintToolUp = "PG_NeedleUp";

using toChangeMaxSpeed_CUpperShaftControlPigmo_Event = TTriggeredEvent<31000>;
using toConditionsFailed_CUpperShaftControlPigmo_Event = TTriggeredEvent<31001>;
using toConditionsOk_CUpperShaftControlPigmo_Event = TTriggeredEvent<31002>;
using toDisableStart_CUpperShaftControlPigmo_Event = TTriggeredEvent<31003>;
using toEnableStart_CUpperShaftControlPigmo_Event = TTriggeredEvent<31004>;
using toEnterNeedleDownWindow_CUpperShaftControlPigmo_Event = TTriggeredEvent<31005>;
using toEnterNeedleUpWindow_CUpperShaftControlPigmo_Event = TTriggeredEvent<31006>;
using toEnterSubmode_CUpperShaftControlPigmo_Event = TTriggeredEvent<31007>;
using toLeaveNeedleDownWindow_CUpperShaftControlPigmo_Event = TTriggeredEvent<31008>;
using toLeaveNeedleUpWindow_CUpperShaftControlPigmo_Event = TTriggeredEvent<31009>;
using toLeaveSubmode_CUpperShaftControlPigmo_Event = TTriggeredEvent<31010>;
using toMSSAbort_CUpperShaftControlPigmo_Event = TTriggeredEvent<31011>;
using toMSSChange_CUpperShaftControlPigmo_Event = TTriggeredEvent<31012>;
using toMSSStart_CUpperShaftControlPigmo_Event = TTriggeredEvent<31013>;
using toMSSStop_CUpperShaftControlPigmo_Event = TTriggeredEvent<31014>;
using toRecDisableStart_CUpperShaftControlPigmo_Event = TTriggeredEvent<31015>;
using toRecEnableStart_CUpperShaftControlPigmo_Event = TTriggeredEvent<31016>;
using toResumeSoftStop_CUpperShaftControlPigmo_Event = TTriggeredEvent<31017>;
using toScriptFailed_CUpperShaftControlPigmo_Event = TTriggeredEvent<31018>;
using toScriptOk_CUpperShaftControlPigmo_Event = TTriggeredEvent<31019>;
using toSoftStop_CUpperShaftControlPigmo_Event = TTriggeredEvent<31020>;
using toStop_CUpperShaftControlPigmo_Event = TTriggeredEvent<31021>;
using toTimerReceived_CUpperShaftControlPigmo_Event = TTriggeredEvent<31022>;

class CUpperShaftControlPigmo final : public oxf::OMReactive,
                                      public CUpperShaftControl,
                                      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                                      public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver {
 public:
  // Every move of the paint tool runs at this speed.
  static constexpr std::uint32_t kToolSpeed = 100;
  // The time the start condition set has to pass.
  static constexpr std::uint32_t kStartConditionMs = 1000;

  // On the thread given, never the framework's main thread: subscribes the
  // two windows and starts (the foot control is told State 7).
  explicit CUpperShaftControlPigmo(oxf::OMThread* thread);
  // Leaves the two windows.
  ~CUpperShaftControlPigmo() override;

  // --- IUpperShaftControl ---
  void resume() override;
  // Lifts the tool (soft) or ends the use.
  void stopTop(bool softStop) override;

  // --- the base's inputs, each the event of its name ---
  void onChangeMaxSpeed() override;
  void onConditionsFailed() override;
  void onConditionsOk() override;
  void onDisableStart() override;
  void onEnableStart() override;
  void onEnterSubmode() override;
  void onLeaveSubmode() override;
  void onMSSAbort() override;
  void onMSSChange() override;
  void onMSSStart() override;
  void onMSSStop() override;
  void onScriptFailed() override;
  void onScriptOk() override;
  void onStop() override;
  void onTimerReceived() override;
  // The drive's results are not followed.
  void onUMSControlLost() override {}
  void onUMSResultSoftStop() override {}
  void onUMSResultStart() override {}
  void onUMSResultStop() override {}
  // --- inputs without a state: traced and ignored ---
  void onKickbackPosition(bool inWindow) override;
  void onMSSStopNozero() override;
  void onPresserFootIsDown() override;
  void onPresserFootIsUp() override;
  void onStartAccept() override;

  std::uint32_t getMaxSpeed() override { return 1000; }
  void sendReady() override;

  void moveToNeedleDown();
  void moveToNeedleUp(bool softStop);
  void stopAtNeedleUp();

  // --- receivers ---
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override {
    onWindowReached(message);
  }
  void onCMsgUMSDisableStart(UMSI::CMsgUMSDisableStart& message) override { onUMSDisableStart(message); }
  // An edge of "PG_NeedleDown" or "PG_NeedleUp".
  void onWindowReached(UMSI::CMsgUMSPositionWindowReached& message);
  // Any change of the start inhibit, whoever sent it.
  void onUMSDisableStart(UMSI::CMsgUMSDisableStart& message);

  // The innermost active state's full name
  // ("CUpperShaftControlPigmo_state_NeedleDown").
  const char* getActiveLeafName() const noexcept;

 private:
  using TLeafState = SYM::TLeaf<CUpperShaftControlPigmo>;
  using TOrState = SYM::TComposite<CUpperShaftControlPigmo>;

  // Back to stop with the tool raised (no soft stop).
  oxf::TakeEventStatus stopRaising();

  oxf::TakeEventStatus onInit(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStopState(oxf::OMEvent& ev);
  oxf::TakeEventStatus onMoving(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCheckConditions(oxf::OMEvent& ev);
  oxf::TakeEventStatus onInitialConditions(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStartConditions(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitCondSoft(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRun(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPosNeedleDown(oxf::OMEvent& ev);
  oxf::TakeEventStatus onNeedleDown(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSoftStopState(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPosNeedleUp(oxf::OMEvent& ev);
  oxf::TakeEventStatus onNeedleUp(oxf::OMEvent& ev);

  void enterInit() { sendReady(); }
  void exitInit() { notifyStopped(false); }
  void enterStop();
  void enterMoving();
  void exitMoving();
  void enterCheckConditions();
  void enterInitialConditions();
  void enterStartConditions();
  void exitStartConditions();
  void enterRun();
  void enterPosNeedleDown();
  void enterNeedleDown();
  void enterPosNeedleUp();
  void enterNeedleUp();
  void enterPosStop();

  const std::string needleDownWindow_ = kPaintToolDown;
  const std::string needleUpWindow_ = kPaintToolUp;

  using S = CUpperShaftControlPigmo;
  oxf::OMComponentState root_{*this, "CUpperShaftControlPigmo"};
  TLeafState init_{*this, "state_Init", root_, &S::onInit, &S::enterInit, &S::exitInit};
  TLeafState mmsFailed_{*this, "state_MMSFailed", root_, nullptr};
  TOrState active_{*this, "state_Active", root_, nullptr};
  TLeafState stop_{*this, "state_Stop", active_, &S::onStopState, &S::enterStop};
  TOrState moving_{*this, "state_Moving", active_, &S::onMoving, &S::enterMoving, &S::exitMoving};
  TOrState checkConditions_{*this, "state_CheckConditions", moving_, &S::onCheckConditions,
                            &S::enterCheckConditions};
  TLeafState initialConditions_{*this, "state_InitialConditions", checkConditions_, &S::onInitialConditions,
                                &S::enterInitialConditions};
  TLeafState startConditions_{*this, "state_StartConditions", checkConditions_, &S::onStartConditions,
                              &S::enterStartConditions, &S::exitStartConditions};
  TLeafState waitCondSoft_{*this, "state_WaitCondSoft", moving_, &S::onWaitCondSoft};
  TOrState run_{*this, "state_Run", moving_, &S::onRun, &S::enterRun};
  TLeafState posNeedleDown_{*this, "state_PosNeedleDown", run_, &S::onPosNeedleDown, &S::enterPosNeedleDown};
  TLeafState needleDown_{*this, "state_NeedleDown", run_, &S::onNeedleDown, &S::enterNeedleDown};
  TOrState softStop_{*this, "state_SoftStop", moving_, &S::onSoftStopState};
  TLeafState posNeedleUp_{*this, "state_PosNeedleUp", softStop_, &S::onPosNeedleUp, &S::enterPosNeedleUp};
  TLeafState needleUp_{*this, "state_NeedleUp", softStop_, &S::onNeedleUp, &S::enterNeedleUp};
  TLeafState posStop_{*this, "state_PosStop", moving_, nullptr, &S::enterPosStop};
};

}  // namespace USC
