// The return to Service::Idle after a confirmed test step: once the
// operator has confirmed a step (OK or Cancel, `CMsgSRCTestUserConfirmed`)
// and nobody asks for another system mode (`CMsgMACChangeSystemMode`, from
// any sender) within 150 ms, the handler asks for run mode Service, sub mode
// Idle itself. Neither message's content is read. A second confirmation
// within the 150 ms neither restarts nor adds a time-out; only the time-out
// whose handle it keeps counts. Its own request comes back to its receiver
// and is ignored there.
//
// States: waitingForUserConfirmation (initial), userConfirmed (holds the
// time-out) and systemModeNotReset (sends the request and goes back at
// once). The receivers take each message as an event (31000 a mode request,
// 31001 a confirmation) dispatched at once, inside the callback.
//
// Threads: made on the service sub-application's thread (the screen window
// thread), where its receivers deliver and its time-out arrives.
#pragma once

#include <cstdint>

#include "machine/maci/mode_msgs.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "scripts/srci/service_test_msgs.h"
#include "system/sym/state_table.h"
#include "ui/service/uicsrc/src_app.h"

namespace UICSrc {

class CUICSrcApp::CTestModeHandler final : public oxf::OMReactive,
                                           public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
                                           public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver,
                                           public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender {
 public:
  static constexpr std::uint32_t kReturnDelayMs = 150;
  static constexpr oxf::OMEventId kChangeSystemModeEvent = 31000;
  static constexpr oxf::OMEventId kUserConfirmedEvent = 31001;
  // Service, Idle.
  static constexpr std::int32_t kReturnRunMode = 2;
  static constexpr std::int32_t kReturnSubMode = 1;

  // Bound to `thread` (the calling thread's receivers deliver there); the
  // statechart starts at once.
  explicit CTestModeHandler(oxf::OMThread* thread);
  // Cancels a pending time-out.
  ~CTestModeHandler() override;

  void onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& message) override;
  void onMessage(SRCI::CMsgSRCTestUserConfirmed& message) override;

  bool isWaitingForUserConfirmation() const noexcept;
  bool isUserConfirmed() const noexcept;
  // Whether a time-out is pending.
  bool hasPendingTimeout() const noexcept { return !timeout_.isNull(); }

 private:
  using CState = SYM::TChartLeaf<CTestModeHandler>;

  oxf::TakeEventStatus onWaiting(oxf::OMEvent& ev);
  oxf::TakeEventStatus onConfirmed(oxf::OMEvent& ev);
  void enterConfirmed();
  void exitConfirmed();
  oxf::TakeEventStatus completeNotReset();

  oxf::OMTimeoutHandle timeout_;
  oxf::OMComponentState root_{*this, "CTestModeHandler"};
  CState waitingForUserConfirmation_{*this, "waitingForUserConfirmation", root_, &CTestModeHandler::onWaiting};
  CState userConfirmed_{*this,
                        "userConfirmed",
                        root_,
                        &CTestModeHandler::onConfirmed,
                        &CTestModeHandler::enterConfirmed,
                        &CTestModeHandler::exitConfirmed};
  CState systemModeNotReset_{
      *this, "systemModeNotReset", root_, nullptr, nullptr, nullptr, &CTestModeHandler::completeNotReset};
};

}  // namespace UICSrc
