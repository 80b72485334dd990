// Message boxes that other subsystems ask for without knowing the UI's
// windows: the bus request `CMsgUIMessageBox`, answered on the bus with
// `CMsgUIMessageBoxResult`, and the channel requests to show and to close a
// box, answered on the channel with `CMsgUICMessageBoxResult` (the box id is
// the show message's sequence number).
//
// Polarity: the bus answers 0 for a confirmed box and 1 otherwise; the
// channel answers 1 for a confirmed box and 0 otherwise.
//
// Nesting: a box runs modally on the window thread, so further messages are
// handled while it is on screen, except those of the receiver whose handler
// opened it (the window thread hands a receiver one message at a time).
// Close requests therefore come through a receiver of their own and reach a
// box on screen at once; a show that arrives while a channel box is on
// screen is handled when that box has returned, one over a bus box at once.
// A show handled while no closed box is still pending opens its box at once;
// one handled while a closed box has not yet finished its modal run waits in
// the object's event queue until that run has returned (and is shown only
// while the object is started). A box closed by message is answered twice
// with 0: when it is closed and when its modal run returns.
//
// Threads: the screen window thread; bus requests through the base's
// dispatch, channel messages through the receivers.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "core/msbi/msg_types.h"
#include "platform/oxf/om_event.h"
#include "ui/framework/uici/msg_uic_message_box.h"
#include "ui/framework/uici/ui_reactive.h"
#include "ui/util/uicutil/uicutil_events.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICUtil {

class CUIMsgBusMsgBox : public UICI::IUIReactiveAndMsgHandler,
                        public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
                        public UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender {
 public:
  // The close requests arrive through a receiver with a thread part of its
  // own: the show receiver's part is busy for as long as a box it opened is
  // on screen, and a close must reach that box.
  class CCloseReceiver final : public UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseReceiver {
   public:
    explicit CCloseReceiver(CUIMsgBusMsgBox& owner) : owner_(owner) {}
    void onCMsgUICMessageBoxClose(UICI::CMsgUICMessageBoxClose& message) override {
      owner_.onCMsgUICMessageBoxClose(message);
    }

   private:
    CUIMsgBusMsgBox& owner_;
  };

  // A shown or waiting channel box.
  struct SPending {
    bool closed = false;
    std::uint32_t boxId = 0;
    IUIWinMsgBox* window = nullptr;
  };

  CUIMsgBusMsgBox();
  ~CUIMsgBusMsgBox() override;

  const char* getHandlerName() const override { return "CUIMsgBusMsgBox"; }
  void onMsgUIMessageBox(MSBI::CMsgUIMessageBox& request) override;
  void onCMsgUICMessageBoxShow(UICI::CMsgUICMessageBoxShow& message) override;
  void onCMsgUICMessageBoxClose(UICI::CMsgUICMessageBoxClose& message);
  // Runs the box of the show message, when its entry is still open, and
  // answers it.
  virtual void showBox(UICI::CMsgUICMessageBoxShow& message);

  // Closes every box on screen as a close of box id 0 does, the box of a
  // bus request too (answered as cancelled); its owner calls it before the
  // UI ends, so that no modal run is left on the window thread.
  void closeAll();

  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;

  // The box type a bus request's kind asks for, or -1 for a kind that names
  // none.
  static std::int32_t boxTypeOfKind(std::int32_t kind) noexcept;
  // The box type a channel request's "BoxType" asks for.
  static std::int32_t boxTypeOfRequest(std::int32_t boxType) noexcept;
  // The text of a bus box: a page reference when a page is named.
  static std::string boxTextOf(const MSBI::CMsgUIMessageBox& request);

  std::int32_t getClosedPendingCount() const noexcept { return closedPending_; }
  std::size_t getPendingCount() const noexcept { return pending_.size(); }

 protected:
  oxf::TakeEventStatus handleInReady(oxf::OMEvent& ev) override;

 private:
  std::int32_t closedPending_ = 0;
  std::list<std::unique_ptr<SPending>> pending_;
  // The box of the bus request on screen, or none.
  IUIWinMsgBox* busWindow_ = nullptr;
  CCloseReceiver closeReceiver_{*this};
};

}  // namespace UICUtil
