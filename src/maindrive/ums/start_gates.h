// Three companions of the position controller that take part in every start
// of the shaft: the start inhibit that other parts set, the before-start
// vote, and the request that keeps the safety circuit activated while the
// shaft may move.
//
// All three live as long as the position controller and run on its thread:
// their receivers post to it, and the controller calls them directly. The
// start-pending mark and the hold flag are their only memory between calls.
#pragma once

#include "maindrive/umsi/start_msgs.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "system/tcsi/trace_source.h"

namespace UMS {

class CPositionController;

// The start inhibit: whether starts are disabled, and whether a start is
// under way (it passed the inhibit gate and the controller has not come back
// to rest), which the answer to every inhibit tells its sender.
class CDisableStartManager final : public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver {
 public:
  CDisableStartManager();

  // Set true is answered with State 1 while a start is pending, else 0; a
  // release is not answered.
  void onDisableStart(UMSI::CMsgUMSDisableStart& message);
  void onCMsgUMSDisableStart(UMSI::CMsgUMSDisableStart& message) override { onDisableStart(message); }
  // The start gate's question: marks a start as pending unless starts are
  // disabled, and answers whether they are.
  bool isStartDisabled();
  void clearStartPending() noexcept { startPending_ = false; }
  bool isStartPending() const noexcept { return startPending_; }

 private:
  UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender result_;
  TCSI::CTraceSource traceSource_{"UMS_CDisableStart", TCSI::eTraceWarning};
  bool startDisabled_ = false;
  bool startPending_ = false;
};

// Opens the before-start vote and turns its outcome into the position
// controller's confirm and deny events. It does not time the vote.
class CImmediatelyBeforeStartControl final
    : public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver,
      public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender,
      public UMSI::CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedReceiver {
 public:
  explicit CImmediatelyBeforeStartControl(CPositionController& controller);

  void requestStart();
  void onStartOk(UMSI::CMsgUMSImmediatelyBeforeStartOk& message);
  void onStartFailed(UMSI::CMsgUMSImmediatelyBeforeStartFailed& message);
  void onCMsgUMSImmediatelyBeforeStartOk(UMSI::CMsgUMSImmediatelyBeforeStartOk& message) override {
    onStartOk(message);
  }
  void onCMsgUMSImmediatelyBeforeStartFailed(UMSI::CMsgUMSImmediatelyBeforeStartFailed& message) override {
    onStartFailed(message);
  }

 private:
  CPositionController& controller_;
  TCSI::CTraceSource traceSource_{"UMS_CImmBeforeStart", TCSI::eTraceWarning};
};

// Asks the safety circuit to stay activated while a move may run. With the
// hold flag (a move with SoftStop) a release leaves it activated.
class CUSSControl final : public USSI::CMsgUSSSet::CMsgUSSSetSender {
 public:
  // True when the safety circuit reports Active; else it is released and
  // the answer is false.
  bool request(bool hold);
  void release();
  bool isRequested() const noexcept { return requested_; }
  bool isHold() const noexcept { return hold_; }

 private:
  bool requested_ = false;
  bool hold_ = false;
};

}  // namespace UMS
