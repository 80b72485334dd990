// The upper shaft control of the embroidery module (control type 1). Like
// the sewing control it runs the start script, checks the start condition
// set, asserts the run condition set and lets the shaft run at the pedal
// speed within the embroidery speed limits, and positions it on a stop. What
// sets it apart is the soft stop: `stopTop` (true) ends the current movement
// softly in "EMC_NeedleStopTop" and holds the shaft there, the machine
// soft-stopped, until `resume` runs the resume script and lets it run on.
// While soft-stopped the system may enter a sub mode and leave it again; a
// stop request meanwhile becomes an ordinary stop in the stop window. It has
// no kickback (a kick is answered with State 0) and no fading.
//
// States: init (the default), MSSFailed, active {stop, moving
// {waitCondition {runScript, checkStartConditions}, run, posMSS, posEMC,
// soft {posSoft, softstop, submode, stoppedInSubmode, resumeToStop},
// waitCondSoft, resumeScript, waitScriptSoft, waitStopScript,
// scriptStopped}}. The default of waitCondition is the script's state when
// the start script runs, else the condition check.
//
// Its own start-disable receiver sees every delivered change of the start
// inhibit, its own `disableStart` and `enableStart` included; only `stop`
// shows it on the lamps.
//
// Inputs it has no state for (a stop without the zero position, the
// kickback window, the presser foot, the start accept, a timer) are traced
// at level 4 and ignored: scripts and the host can send them. Until one of
// its speed limits (`EBY_SPEED_LIMIT`, `VYX_SPEED_LIMIT`,
// `VYX_PRESSER_FOOT_SPEED_MAX`) is published the shaft is not started: the
// run command is traced and not sent.
#pragma once

#include <cstdint>

#include "maindrive/umsi/start_msgs.h"
#include "shaftcontrol/usc/upper_shaft_control.h"

namespace USC {

inline constexpr const char* kEmbroideryTop = "EMC_NeedleStopTop";

using toChangeMaxSpeed_CUpperShaftControlEMC_Event = TTriggeredEvent<31000>;
using toConditionsFailed_CUpperShaftControlEMC_Event = TTriggeredEvent<31001>;
using toConditionsOk_CUpperShaftControlEMC_Event = TTriggeredEvent<31002>;
using toDisableStart_CUpperShaftControlEMC_Event = TTriggeredEvent<31003>;
using toEnableStart_CUpperShaftControlEMC_Event = TTriggeredEvent<31004>;
using toEnterSubmode_CUpperShaftControlEMC_Event = TTriggeredEvent<31005>;
using toLeaveSubmode_CUpperShaftControlEMC_Event = TTriggeredEvent<31006>;
using toMSSAbort_CUpperShaftControlEMC_Event = TTriggeredEvent<31007>;
using toMSSChange_CUpperShaftControlEMC_Event = TTriggeredEvent<31008>;
using toMSSStart_CUpperShaftControlEMC_Event = TTriggeredEvent<31009>;
using toMSSStop_CUpperShaftControlEMC_Event = TTriggeredEvent<31010>;
using toRecDisableStart_CUpperShaftControlEMC_Event = TTriggeredEvent<31011>;
using toRecEnableStart_CUpperShaftControlEMC_Event = TTriggeredEvent<31012>;
using toResumeSoftStop_CUpperShaftControlEMC_Event = TTriggeredEvent<31013>;
using toScriptFailed_CUpperShaftControlEMC_Event = TTriggeredEvent<31014>;
using toScriptOk_CUpperShaftControlEMC_Event = TTriggeredEvent<31015>;
using toSoftStop_CUpperShaftControlEMC_Event = TTriggeredEvent<31016>;
using toStop_CUpperShaftControlEMC_Event = TTriggeredEvent<31017>;
using toUMSResultSoftStop_CUpperShaftControlEMC_Event = TTriggeredEvent<31018>;
using toUMSResultStart_CUpperShaftControlEMC_Event = TTriggeredEvent<31019>;
using toUMSResultStop_CUpperShaftControlEMC_Event = TTriggeredEvent<31020>;

class CUpperShaftControlEMC final : public oxf::OMReactive,
                                    public CUpperShaftControl,
                                    public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver {
 public:
  // On the thread given, never the framework's main thread: makes the
  // companions, loads the start and resume scripts and starts (the foot
  // control is told State 7).
  explicit CUpperShaftControlEMC(oxf::OMThread* thread);
  ~CUpperShaftControlEMC() override;

  // --- IUpperShaftControl ---
  // Records "EMC_NeedleStopTop" as the stop window, then stops softly or
  // plainly.
  void stopTop(bool softStop) override;
  // Allows starts again, then continues after the soft stop.
  void resume() override;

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
  void onUMSResultSoftStop() override;
  void onUMSResultStart() override;
  void onUMSResultStop() override;
  // --- inputs without a state: traced and ignored ---
  void onKickbackPosition(bool inWindow) override;
  void onMSSStopNozero() override;
  void onPresserFootIsDown() override;
  void onPresserFootIsUp() override;
  void onStartAccept() override;
  void onTimerReceived() override;

  // The smallest of the published embroidery limits (2147483647 while none
  // is published).
  std::uint32_t getMaxSpeed() override;
  void sendReady() override;
  // Sends nothing while no limit is published.
  void runAtSpeed(std::uint32_t rotations) override;
  // The soft move to the stop window at the positioning speed.
  void moveToStopPositionSoft();
  // One move to "EMC_NeedleStopTop" at the current speed, not recorded as
  // the last move: its end comes in as the stop of a later move.
  void moveToEmbroideryTop(std::uint32_t rotations);

  // Any change of the start inhibit, whoever sent it.
  void onCMsgUMSDisableStart(UMSI::CMsgUMSDisableStart& message) override;

  bool startBehavior() override;

  // The innermost active state's full name ("CUpperShaftControlEMC_run").
  const char* getActiveLeafName() const noexcept;

 private:
  using TLeafState = SYM::TLeaf<CUpperShaftControlEMC>;
  using TOrState = SYM::TComposite<CUpperShaftControlEMC>;
  using TChoiceState = SYM::TChartComposite<CUpperShaftControlEMC>;

  bool hasMaxSpeed() const;
  // A stop from inside moving: the foot control is told State 0, the run
  // condition set is ignored.
  oxf::TakeEventStatus stopFromMoving();

  oxf::TakeEventStatus onInit(oxf::OMEvent& ev);
  oxf::TakeEventStatus onActive(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStopState(oxf::OMEvent& ev);
  oxf::TakeEventStatus onMoving(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitCondition(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunScript(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRun(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPosMSS(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSoft(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPosSoft(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSoftstop(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSubmode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStoppedInSubmode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onResumeToStop(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitCondSoft(oxf::OMEvent& ev);
  oxf::TakeEventStatus onResumeScript(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitScriptSoft(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitStopScript(oxf::OMEvent& ev);

  oxf::OMState& chooseActive();
  oxf::OMState& chooseWaitCondition();
  void enterStop();
  void enterMoving() { showLeds(eLedsRunning); }
  void exitRunScript();
  void enterCheckStartConditions() { checkStartCondition(); }
  void enterRun() { runAtSpeed(1); }
  void enterPosEMC() { moveToEmbroideryTop(1); }
  void enterSoft() { ignoreRunCondition(); }
  void enterSubmode();
  void exitSubmode();
  void enterResumeToStop();
  void enterResumeScript();
  void exitWaitStopScript() { moveToEmbroideryTop(0); }
  void enterScriptStopped() { moveToEmbroideryTop(0); }

  using S = CUpperShaftControlEMC;
  oxf::OMComponentState root_{*this, "CUpperShaftControlEMC"};
  TLeafState init_{*this, "init", root_, &S::onInit};
  TLeafState mssFailed_{*this, "MSSFailed", root_, nullptr};
  TChoiceState active_{*this, "active", root_, &S::onActive, nullptr, nullptr, &S::chooseActive};
  TLeafState stop_{*this, "stop", active_, &S::onStopState, &S::enterStop};
  TOrState moving_{*this, "moving", active_, &S::onMoving, &S::enterMoving};
  TChoiceState waitCondition_{*this, "waitCondition", moving_, &S::onWaitCondition, nullptr, nullptr,
                              &S::chooseWaitCondition};
  TLeafState runScript_{*this, "runScript", waitCondition_, &S::onRunScript, nullptr, &S::exitRunScript};
  TLeafState checkStartConditions_{*this, "checkStartConditions", waitCondition_, nullptr,
                                   &S::enterCheckStartConditions};
  TLeafState run_{*this, "run", moving_, &S::onRun, &S::enterRun};
  TLeafState posMSS_{*this, "posMSS", moving_, &S::onPosMSS};
  TLeafState posEMC_{*this, "posEMC", moving_, nullptr, &S::enterPosEMC};
  TOrState soft_{*this, "soft", moving_, &S::onSoft, &S::enterSoft};
  TLeafState posSoft_{*this, "posSoft", soft_, &S::onPosSoft};
  TLeafState softstop_{*this, "softstop", soft_, &S::onSoftstop};
  TLeafState submode_{*this, "submode", soft_, &S::onSubmode, &S::enterSubmode, &S::exitSubmode};
  TLeafState stoppedInSubmode_{*this, "stoppedInSubmode", soft_, &S::onStoppedInSubmode};
  TLeafState resumeToStop_{*this, "resumeToStop", soft_, &S::onResumeToStop, &S::enterResumeToStop};
  TLeafState waitCondSoft_{*this, "waitCondSoft", moving_, &S::onWaitCondSoft};
  TLeafState resumeScriptState_{*this, "resumeScript", moving_, &S::onResumeScript, &S::enterResumeScript};
  TLeafState waitScriptSoft_{*this, "waitScriptSoft", moving_, &S::onWaitScriptSoft};
  TLeafState waitStopScript_{*this, "waitStopScript", moving_, &S::onWaitStopScript, nullptr,
                             &S::exitWaitStopScript};
  TLeafState scriptStopped_{*this, "scriptStopped", moving_, nullptr, &S::enterScriptStopped};
};

}  // namespace USC
