// The upper shaft control while sewing (control type 0). It answers the foot
// control and the start/stop key: it runs the start script, checks the start
// condition set, lets the shaft run at the speed the pedal asks for within
// the speed limits, and on a stop positions the needle in the preselected
// stop window. For the sewing controller it fades (limits the shaft to a
// slow speed), stops at the top, the bottom or the preselected position, and
// kicks back (one positioning move asked for by a kick of the foot control).
//
// States: Init (the default), MSSFailed, active {stop {stopZero,
// stopNoZero}, moving {checkCondition {runScript, checkStartConditions},
// speed, posSWC, posMSS, posCondFailed, waitCond, posCond}, Kickback
// {waitPos, waitEnd, runkickback, kbConditions {kbConditions_runScript,
// checkKickbackConditions}}, controlLost}. A choice decides the sub-state of
// checkCondition and kbConditions: the script's state when the script runs,
// else the condition check.
//
// The variant has no soft stop: a stop asked for as soft is a plain one.
// Without a published needle stop position the toggle asks for the needle
// up. Until a speed limit is published (`SEW_SPEED_LIMIT` or
// `VYX_SPEED_LIMIT`) the shaft is not started: the run command is traced and
// not sent.
#pragma once

#include <cstdint>

#include "shaftcontrol/usc/upper_shaft_control.h"

namespace USC {

using toChangeMaxSpeed_CUpperShaftControlSWC_Event = TTriggeredEvent<31000>;
using toConditionsFailed_CUpperShaftControlSWC_Event = TTriggeredEvent<31001>;
using toConditionsOk_CUpperShaftControlSWC_Event = TTriggeredEvent<31002>;
using toDisableStart_CUpperShaftControlSWC_Event = TTriggeredEvent<31003>;
using toEnableStart_CUpperShaftControlSWC_Event = TTriggeredEvent<31004>;
using toKickBackNeedleDown_CUpperShaftControlSWC_Event = TTriggeredEvent<31005>;
using toKickBackNeedleUp_CUpperShaftControlSWC_Event = TTriggeredEvent<31006>;
using toMSSAbort_CUpperShaftControlSWC_Event = TTriggeredEvent<31007>;
using toMSSChange_CUpperShaftControlSWC_Event = TTriggeredEvent<31008>;
using toMSSKickback_CUpperShaftControlSWC_Event = TTriggeredEvent<31009>;
using toMSSKickbackEnd_CUpperShaftControlSWC_Event = TTriggeredEvent<31010>;
using toMSSStart_CUpperShaftControlSWC_Event = TTriggeredEvent<31011>;
using toMSSStop_CUpperShaftControlSWC_Event = TTriggeredEvent<31012>;
using toMSSStopNozero_CUpperShaftControlSWC_Event = TTriggeredEvent<31013>;
using toPresserFootIsDown_CUpperShaftControlSWC_Event = TTriggeredEvent<31014>;
using toPresserFootIsUp_CUpperShaftControlSWC_Event = TTriggeredEvent<31015>;
using toScriptFailed_CUpperShaftControlSWC_Event = TTriggeredEvent<31016>;
using toScriptOk_CUpperShaftControlSWC_Event = TTriggeredEvent<31017>;
using toStartAccept_CUpperShaftControlSWC_Event = TTriggeredEvent<31018>;
using toStartFading_CUpperShaftControlSWC_Event = TTriggeredEvent<31019>;
using toStop_CUpperShaftControlSWC_Event = TTriggeredEvent<31020>;
using toUMSControlLost_CUpperShaftControlSWC_Event = TTriggeredEvent<31021>;
using toUMSResultSoftStop_CUpperShaftControlSWC_Event = TTriggeredEvent<31022>;
using toUMSResultStart_CUpperShaftControlSWC_Event = TTriggeredEvent<31023>;
using toUMSResultStop_CUpperShaftControlSWC_Event = TTriggeredEvent<31024>;

// Chooses the speed limit while fading; each operation answers the limit in
// force.
class CFadingSpeedLimit {
 public:
  std::int32_t startFading(std::int32_t speed) noexcept {
    fadingSpeed_ = speed;
    fadingActive_ = 1;
    return speed;
  }
  std::int32_t endFading(std::int32_t limit) noexcept {
    fadingActive_ = 0;
    limit_ = limit;
    return limit;
  }
  std::int32_t setLimit(std::int32_t limit) noexcept {
    limit_ = limit;
    return fadingActive_ != 0 ? fadingSpeed_ : limit;
  }
  bool isFadingActive() const noexcept { return fadingActive_ != 0; }

 private:
  std::int32_t fadingSpeed_ = 2147483647;
  std::int32_t fadingActive_ = 0;
  std::int32_t limit_ = 2147483647;
};

class CUpperShaftControlSWC final : public oxf::OMReactive, public CUpperShaftControl {
 public:
  static constexpr std::uint32_t kWaitMs = 500;

  // On the thread given, never the framework's main thread: loads the start,
  // stop and kickback scripts, makes the companions and starts (the foot
  // control is told State 7).
  explicit CUpperShaftControlSWC(oxf::OMThread* thread);
  ~CUpperShaftControlSWC() override;

  // --- IUpperShaftControl ---
  void cancelFading() override;
  void startFading() override;
  void activateFading() override;
  void startKickback() override { onMSSKickback(); }
  void stopBottom(bool softStop) override;
  void stopPreselected(bool softStop) override;
  void stopTop(bool softStop) override;

  // --- the base's inputs, each the event of its name ---
  void onKickbackPosition(bool inWindow) override;
  void onChangeMaxSpeed() override;
  void onConditionsFailed() override;
  void onConditionsOk() override;
  void onDisableStart() override;
  void onEnableStart() override;
  void onMSSAbort() override;
  void onMSSChange() override;
  void onMSSKickback() override;
  void onMSSKickbackEnd() override;
  void onMSSStart() override;
  void onMSSStop() override;
  void onMSSStopNozero() override;
  void onPresserFootIsDown() override;
  void onPresserFootIsUp() override;
  void onScriptFailed() override;
  void onScriptOk() override;
  void onStartAccept() override;
  void onStop() override;
  void onUMSControlLost() override;
  void onUMSResultSoftStop() override;
  void onUMSResultStart() override;
  void onUMSResultStop() override;

  // The smaller of the published `SEW_SPEED_LIMIT` and `VYX_SPEED_LIMIT`; 0
  // while neither is published.
  std::uint32_t getMaxSpeed() override;
  // The base's speed, lowered to the published `SEW_MAX_SPEED` and
  // `VYX_PRESSER_FOOT_SPEED_MAX`.
  std::uint32_t getMSSSpeed() override;
  // The limit fading allows; the run command is sent again every time.
  void setSpeedLimit(std::uint32_t rpm) override;
  void sendReady() override;
  // Sends nothing while no speed limit is published.
  void runAtSpeed(std::uint32_t rotations) override;
  // Asks the parameter's owner for the other needle stop position.
  void onCMsgMSSToggleStopPosition(MSSI::CMsgMSSToggleStopPosition& message) override;

  bool startBehavior() override;

  // The innermost active state's full name ("CUpperShaftControlSWC_speed").
  const char* getActiveLeafName() const noexcept;
  const CFadingSpeedLimit& getFadingLimit() const noexcept { return fadingLimit_; }

 private:
  using TLeafState = SYM::TLeaf<CUpperShaftControlSWC>;
  using TOrState = SYM::TComposite<CUpperShaftControlSWC>;
  using TChoiceState = SYM::TChartComposite<CUpperShaftControlSWC>;
  using TCompletionLeaf = SYM::TChartLeaf<CUpperShaftControlSWC>;

  bool hasMaxSpeed() const;

  oxf::TakeEventStatus onInit(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStopState(oxf::OMEvent& ev);
  oxf::TakeEventStatus onMoving(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCheckCondition(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunScript(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSpeed(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPosSWC(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPosMSS(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPosCondFailed(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitCond(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKickback(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitPos(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKbConditions(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKbRunScript(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitEnd(oxf::OMEvent& ev);
  oxf::TakeEventStatus onControlLost(oxf::OMEvent& ev);
  oxf::TakeEventStatus completeRunKickback();
  // A failed run condition: leave at once or stop in the stop window.
  oxf::TakeEventStatus onRunConditionFailed();

  void enterInit();
  void exitActive() { ignoreRunCondition(); }
  void enterStop();
  void enterStopZero() { sendMSSResult(MSSI::eMSSResultStopped); }
  void enterRunning() { showLeds(eLedsRunning); }
  void exitMoving() { ignoreRunCondition(); }
  oxf::OMState& chooseCheckCondition();
  void enterCheckStartConditions() { checkStartCondition(); }
  void enterSpeed() { runAtSpeed(1); }
  void enterPosSWC() { moveToStopPosition(false); }
  void enterPosMSS() { moveToStopPosition(true); }
  void enterPosCondFailed() { moveToBigWindow(false); }
  void enterWaitCond();
  void enterPosCond() { moveToTopSlow(); }
  void exitKickback() { ignoreKickbackCondition(); }
  void enterWaitPos();
  void exitWaitPos();
  oxf::OMState& chooseKbConditions();
  void enterCheckKickbackConditions() { checkKickbackCondition(); }
  void enterWaitEnd();

  CFadingSpeedLimit fadingLimit_;

  using S = CUpperShaftControlSWC;
  oxf::OMComponentState root_{*this, "CUpperShaftControlSWC"};
  TLeafState init_{*this, "Init", root_, &S::onInit, &S::enterInit};
  TLeafState mssFailed_{*this, "MSSFailed", root_, nullptr};
  TOrState active_{*this, "active", root_, nullptr, nullptr, &S::exitActive};
  TOrState stop_{*this, "stop", active_, &S::onStopState, &S::enterStop};
  TLeafState stopZero_{*this, "stopZero", stop_, nullptr, &S::enterStopZero};
  TLeafState stopNoZero_{*this, "stopNoZero", stop_, nullptr};
  TOrState moving_{*this, "moving", active_, &S::onMoving, &S::enterRunning, &S::exitMoving};
  TChoiceState checkCondition_{*this, "checkCondition", moving_, &S::onCheckCondition, nullptr, nullptr,
                               &S::chooseCheckCondition};
  TLeafState runScript_{*this, "runScript", checkCondition_, &S::onRunScript};
  TLeafState checkStartConditions_{*this, "checkStartConditions", checkCondition_, nullptr,
                                   &S::enterCheckStartConditions};
  TLeafState speed_{*this, "speed", moving_, &S::onSpeed, &S::enterSpeed};
  TLeafState posSWC_{*this, "posSWC", moving_, &S::onPosSWC, &S::enterPosSWC};
  TLeafState posMSS_{*this, "posMSS", moving_, &S::onPosMSS, &S::enterPosMSS};
  TLeafState posCondFailed_{*this, "posCondFailed", moving_, &S::onPosCondFailed, &S::enterPosCondFailed};
  TLeafState waitCond_{*this, "waitCond", moving_, &S::onWaitCond, &S::enterWaitCond};
  TLeafState posCond_{*this, "posCond", moving_, nullptr, &S::enterPosCond};
  TOrState kickback_{*this, "Kickback", active_, &S::onKickback, &S::enterRunning, &S::exitKickback};
  TLeafState waitPos_{*this, "waitPos", kickback_, &S::onWaitPos, &S::enterWaitPos, &S::exitWaitPos};
  TLeafState waitEnd_{*this, "waitEnd", kickback_, &S::onWaitEnd, &S::enterWaitEnd};
  TCompletionLeaf runkickback_{*this, "runkickback", kickback_, nullptr, &S::enterRunning, nullptr,
                               &S::completeRunKickback};
  TChoiceState kbConditions_{*this, "kbConditions", kickback_, &S::onKbConditions, nullptr, nullptr,
                             &S::chooseKbConditions};
  TLeafState kbConditionsRunScript_{*this, "kbConditions_runScript", kbConditions_, &S::onKbRunScript};
  TLeafState checkKickbackConditions_{*this, "checkKickbackConditions", kbConditions_, nullptr,
                                      &S::enterCheckKickbackConditions};
  TLeafState controlLost_{*this, "controlLost", active_, &S::onControlLost};
};

}  // namespace USC
