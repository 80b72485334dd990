// The upper shaft control while sewing with the stitch-regulator foot
// (control type 2). It never runs the shaft itself: once a start request
// has passed the start script and the start condition set it asserts the
// run condition set and hands sewing to the stitch regulator (`CMsgASLSew`
// 1, or 2 for the second pedal step); a stop request, a stop of the
// interface or a failed run condition is passed on as a stop command, and
// the control waits for the regulator's `CMsgASLSewResult` with the Id of
// its last command. Its only move of its own is the kickback: outside the
// window "USC_Kickback" it moves the needle down at once, inside it checks
// the kickback condition set first and moves the needle up.
//
// States: Init (the default), MSSFailed, active {stop, moving
// {waitCondition {runScript, checkStartConditions}, speed, posSWC, posMSS},
// kickback {waitPos, waitEnd, kickback_runScript, runKickback,
// kbCondition}}. waitCondition and kickback choose their default by the
// start and kickback scripts: the script's state when it runs.
//
// Drive results, whoever moved, turn into the started and stopped notices
// (a replaced move counts as stopped); only the end of its own kickback
// move changes its state. Speed limits have no effect: the regulator runs
// the shaft.
#pragma once

#include <cstdint>

#include "regulator/asli/asl_sew_msgs.h"
#include "shaftcontrol/usc/upper_shaft_control.h"

namespace USC {

using toASLStop_CUpperShaftControlKLV_Event = TTriggeredEvent<31000>;
using toConditionsFailed_CUpperShaftControlKLV_Event = TTriggeredEvent<31001>;
using toConditionsOk_CUpperShaftControlKLV_Event = TTriggeredEvent<31002>;
using toKickBackNeedleDown_CUpperShaftControlKLV_Event = TTriggeredEvent<31003>;
using toKickBackNeedleUp_CUpperShaftControlKLV_Event = TTriggeredEvent<31004>;
using toMSSAbort_CUpperShaftControlKLV_Event = TTriggeredEvent<31005>;
using toMSSKickback_CUpperShaftControlKLV_Event = TTriggeredEvent<31006>;
using toMSSKickbackEnd_CUpperShaftControlKLV_Event = TTriggeredEvent<31007>;
using toMSSStart_CUpperShaftControlKLV_Event = TTriggeredEvent<31008>;
using toMSSStop_CUpperShaftControlKLV_Event = TTriggeredEvent<31009>;
using toScriptFailed_CUpperShaftControlKLV_Event = TTriggeredEvent<31010>;
using toScriptOk_CUpperShaftControlKLV_Event = TTriggeredEvent<31011>;
using toStop_CUpperShaftControlKLV_Event = TTriggeredEvent<31012>;
using toUMSResultStop_CUpperShaftControlKLV_Event = TTriggeredEvent<31013>;

class CUpperShaftControlKLV final : public oxf::OMReactive,
                                    public ASLI::CMsgASLSew::CMsgASLSewSender,
                                    public ASLI::CMsgASLSewResult::CMsgASLSewResultReceiver,
                                    public CUpperShaftControl {
 public:
  // The regulator's commands.
  static constexpr std::int32_t kSewStop = 0;
  static constexpr std::int32_t kSewStart = 1;
  static constexpr std::int32_t kSewStartFlagged = 2;
  static constexpr std::int32_t kSewStopFootUp = 3;
  static constexpr std::uint32_t kWaitMs = 500;

  // On the thread given, never the framework's main thread: makes the
  // companions, loads the start, stop and kickback scripts and starts (the
  // foot control is told State 7).
  explicit CUpperShaftControlKLV(oxf::OMThread* thread);
  ~CUpperShaftControlKLV() override;

  // --- IUpperShaftControl: every stop is a plain one; the regulator
  // chooses the needle position ---
  void stopBottom(bool softStop) override;
  void stopPreselected(bool softStop) override;
  void stopTop(bool softStop) override;

  // --- the base's inputs, each the event of its name ---
  void onKickbackPosition(bool inWindow) override;
  void onChangeMaxSpeed() override {}
  void onConditionsFailed() override;
  void onConditionsOk() override;
  void onMSSAbort() override;
  void onMSSKickback() override;
  void onMSSKickbackEnd() override;
  void onMSSStart() override;
  void onMSSStop() override;
  void onScriptFailed() override;
  void onScriptOk() override;
  void onStop() override;
  void onUMSResultStop() override;

  // 0: the control never runs the shaft at a speed of its own.
  std::uint32_t getMaxSpeed() override { return 0; }
  void sendReady() override;

  // The regulator's commands; each keeps its sequence number.
  void sendSewStart();
  void sendSewStop();
  void sendSewStopFootUp();

  // --- receivers ---
  void onCMsgMSSSet(MSSI::CMsgMSSSet& message) override;
  void onCMsgUMSResult(UMSI::CMsgUMSResult& message) override;
  // Asks the parameter's owner for the other needle stop position of the
  // regulator.
  void onCMsgMSSToggleStopPosition(MSSI::CMsgMSSToggleStopPosition& message) override;
  void onCMsgASLSewResult(ASLI::CMsgASLSewResult& message) override;

  bool startBehavior() override;

  // The innermost active state's full name ("CUpperShaftControlKLV_speed").
  const char* getActiveLeafName() const noexcept;
  std::int32_t getAslSewId() const noexcept { return aslSewId_; }
  bool isFirstSpeedStep() const noexcept { return firstSpeedStep_; }

 private:
  using TLeafState = SYM::TLeaf<CUpperShaftControlKLV>;
  using TOrState = SYM::TComposite<CUpperShaftControlKLV>;
  using TChoiceState = SYM::TChartComposite<CUpperShaftControlKLV>;

  void sendSew(std::int32_t command);
  // Back to stop, telling the foot control State 0.
  oxf::TakeEventStatus stopWithResult();

  oxf::TakeEventStatus onInit(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStopState(oxf::OMEvent& ev);
  oxf::TakeEventStatus onMoving(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitCondition(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunScript(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSpeed(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPosMSS(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKickback(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKbRunScript(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitPos(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKbCondition(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunKickback(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitEnd(oxf::OMEvent& ev);

  oxf::OMState& chooseActive();
  oxf::OMState& chooseWaitCondition();
  oxf::OMState& chooseKickback();
  void enterStop() { showLeds(eLedsReady); }
  void enterMoving() { showLeds(eLedsRunning); }
  void enterCheckStartConditions() { checkStartCondition(); }
  void enterKickback() { showLeds(eLedsInhibit); }
  void enterWaitPos();
  void exitWaitPos();
  void enterWaitEnd() { waitEnd_.scheduleTimeout(kWaitMs); }

  std::int32_t aslSewId_ = 0;
  bool firstSpeedStep_ = true;

  using S = CUpperShaftControlKLV;
  oxf::OMComponentState root_{*this, "CUpperShaftControlKLV"};
  TLeafState init_{*this, "Init", root_, &S::onInit};
  TLeafState mssFailed_{*this, "MSSFailed", root_, nullptr};
  TChoiceState active_{*this, "active", root_, nullptr, nullptr, nullptr, &S::chooseActive};
  TLeafState stop_{*this, "stop", active_, &S::onStopState, &S::enterStop};
  TOrState moving_{*this, "moving", active_, &S::onMoving, &S::enterMoving};
  TChoiceState waitCondition_{*this, "waitCondition", moving_, &S::onWaitCondition, nullptr, nullptr,
                              &S::chooseWaitCondition};
  TLeafState runScript_{*this, "runScript", waitCondition_, &S::onRunScript};
  TLeafState checkStartConditions_{*this, "checkStartConditions", waitCondition_, nullptr,
                                   &S::enterCheckStartConditions};
  TLeafState speed_{*this, "speed", moving_, &S::onSpeed};
  TLeafState posSWC_{*this, "posSWC", moving_, nullptr};
  TLeafState posMSS_{*this, "posMSS", moving_, &S::onPosMSS};
  TChoiceState kickback_{*this, "kickback", active_, &S::onKickback, &S::enterKickback, nullptr,
                         &S::chooseKickback};
  TLeafState waitPos_{*this, "waitPos", kickback_, &S::onWaitPos, &S::enterWaitPos, &S::exitWaitPos};
  TLeafState waitEnd_{*this, "waitEnd", kickback_, &S::onWaitEnd, &S::enterWaitEnd};
  TLeafState kickbackRunScript_{*this, "kickback_runScript", kickback_, &S::onKbRunScript};
  TLeafState runKickback_{*this, "runKickback", kickback_, &S::onRunKickback};
  TLeafState kbCondition_{*this, "kbCondition", kickback_, &S::onKbCondition};
};

}  // namespace USC
