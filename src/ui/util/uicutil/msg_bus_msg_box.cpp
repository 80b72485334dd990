/*
 * Opens modal message boxes for requests from the bus and the channel and sends the answers back
 * the way the requests came. A bus request is handled in one call, which blocks until the box
 * returns. A channel request gets an entry in the pending list, then runs through showBox() either
 * directly or by way of an event. Close requests work on the same entries while a box is still on
 * screen, so the window pointers and the count of closed entries have to stay in step with the
 * list.
 */
#include "ui/util/uicutil/msg_bus_msg_box.h"

#include <string>
#include <utility>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "ui/util/uicutil/uicutil_trace.h"

namespace UICUtil {

namespace {

constexpr const char* kSource = "uicutil/defaultconfig/cuimsgbusmsgbox";
constexpr std::int32_t kBusAnswerOther = 1;

}  // namespace

CUIMsgBusMsgBox::CUIMsgBusMsgBox() : UICI::IUIReactiveAndMsgHandler("CUIMsgBusMsgBox") {}

CUIMsgBusMsgBox::~CUIMsgBusMsgBox() = default;

std::int32_t CUIMsgBusMsgBox::boxTypeOfKind(std::int32_t kind) noexcept {
  switch (kind) {
    case 0:
      return 0;
    case 1:
      return 2;
    default:
      // No box type is negative, so the bus handler can tell this from a real type and answers
      // without opening a box.
      return -1;
  }
}

std::int32_t CUIMsgBusMsgBox::boxTypeOfRequest(std::int32_t boxType) noexcept {
  switch (boxType) {
    case 0:
      return 8;
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return 2;
    case 4:
      return 9;
    default:
      // Unlike an unknown bus kind, an unknown channel type still opens a box, of the same type as
      // request 1.
      return 0;
  }
}

std::string CUIMsgBusMsgBox::boxTextOf(const MSBI::CMsgUIMessageBox& request) {
  if (request.getTextId().empty()) return request.getText();
  return "htm://" + request.getTextId() + ".htm";
}

void CUIMsgBusMsgBox::onMsgUIMessageBox(MSBI::CMsgUIMessageBox& request) {
  std::int32_t answer = kBusAnswerOther;
  const std::int32_t type = boxTypeOfKind(request.getKind());
  if (type < 0) {
    // The bus is outside input: a kind that names no box is cancelled.
    traceLine(TCSI::eTraceError, "CUIMsgBusMsgBox: message box kind " + std::to_string(request.getKind()) +
                                     " unknown, answered as cancelled");
  } else {
    // A subsystem's box (an update's result) belongs to the mode it is
    // shown in, as a page's does; a host's boxes come by the channel.
    const std::string text = boxTextOf(request);
    // create() blocks here and keeps busWindow_ set meanwhile, which is how closeAll() reaches
    // this box. It returns 0 for a confirmed box, so the bus answer keeps that polarity.
    answer = IUIWinMsgBox::create(type, text.c_str(), PARI::TParameterPtr(), &busWindow_) != 0 ? 1 : 0;
  }
  MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::instance();
  MSBI::IMsgBus* bus = manager != nullptr ? manager->getBus() : nullptr;
  if (bus != nullptr) (void)bus->send(new MSBI::CMsgUIMessageBoxResult(request.getMessageBoxId(), answer));
}

void CUIMsgBusMsgBox::onCMsgUICMessageBoxShow(UICI::CMsgUICMessageBoxShow& message) {
  // Held across the modal run or the wait in the event queue; showBox() or the discarding branch
  // of handleInReady() gives it back.
  message.addRef();
  auto entry = std::make_unique<SPending>();
  entry->boxId = message.getSequenceNumber();
  pending_.push_back(std::move(entry));
  if (closedPending_ == 0) {
    showBox(message);
  } else {
    // The event carries the message; the reference taken above stays with
    // it until the box is handled.
    UICI::IUIReactive::post(new evUICUtilMessageBoxShow(&message), kSource);
  }
}

void CUIMsgBusMsgBox::showBox(UICI::CMsgUICMessageBoxShow& message) {
  const std::int32_t type = boxTypeOfRequest(message.getBoxType());
  auto found = pending_.begin();
  while (found != pending_.end() && (*found)->boxId != message.getSequenceNumber()) ++found;
  if (found != pending_.end()) {
    SPending* const entry = found->get();
    // A close may have arrived while the show was waiting in the queue; such a box is not opened
    // any more.
    if (!entry->closed) {
      const IUIWinMsgBox::CBoxOfNoMode hosts;
      const std::int32_t answer =
          IUIWinMsgBox::create(type, message.getText().c_str(), PARI::TParameterPtr(), &entry->window);
      (void)sendMsgUICMessageBoxResult(static_cast<std::int32_t>(entry->boxId), answer == 0 ? 1 : 0);
    }
    // Read again after the modal run, since a close handled during it sets the flag and raises the
    // count. Once the count is back at 0, new shows open directly again.
    if (entry->closed) --closedPending_;
    // The list may have changed during the modal run: find the entry anew.
    std::erase_if(pending_, [entry](const std::unique_ptr<SPending>& p) { return p.get() == entry; });
  }
  message.release();
}

void CUIMsgBusMsgBox::onCMsgUICMessageBoxClose(UICI::CMsgUICMessageBoxClose& message) {
  const std::int32_t boxId = message.getBoxId();
  for (const std::unique_ptr<SPending>& entry : pending_) {
    // Id 0 matches every entry; any other id stops the loop at its first match.
    if (boxId != 0 && static_cast<std::int32_t>(entry->boxId) != boxId) continue;
    // Counted once per entry, however many closes arrive, because showBox() takes it off just
    // once.
    if (!entry->closed) {
      entry->closed = true;
      ++closedPending_;
    }
    if (entry->window != nullptr) {
      IUIWinMsgBox* const window = entry->window;
      // Cleared before the result is set, so that a second close during the same run finds no
      // window and neither sets a result nor answers again.
      entry->window = nullptr;
      window->setResult(IUIWinMsgBox::kEscaped);
      (void)sendMsgUICMessageBoxResult(static_cast<std::int32_t>(entry->boxId), 0);
    }
    if (boxId != 0) break;
  }
}

void CUIMsgBusMsgBox::closeAll() {
  UICI::CMsgUICMessageBoxClose every(0);
  onCMsgUICMessageBoxClose(every);
  // The bus box has no pending entry, so the close of id 0 above does not reach it. Its answer is
  // sent by onMsgUIMessageBox() once the modal run returns.
  if (IUIWinMsgBox* const window = std::exchange(busWindow_, nullptr)) window->setResult(IUIWinMsgBox::kEscaped);
}

oxf::TakeEventStatus CUIMsgBusMsgBox::handleInReady(oxf::OMEvent& ev) {
  if (ev.getId() != evUICUtilMessageBoxShowId) return UICI::IUIReactiveAndMsgHandler::handleInReady(ev);
  UICI::CMsgUICMessageBoxShow* const message = static_cast<evUICUtilMessageBoxShow&>(ev).value;
  // The event may be taken after the object has left its started state; no box is opened then.
  if (std::string_view(getLifeStateName()).ends_with("started")) {
    showBox(*message);
  } else {
    // Discarded: the reference taken at its arrival goes with it.
    message->release();
  }
  return oxf::eEventConsumed;
}

void CUIMsgBusMsgBox::activate(UICI::CUIConfirmationTokenPtr token) {
  enableMsgType(MSBI::eMsgUIMessageBox, true);
  token = nullptr;
}

void CUIMsgBusMsgBox::deactivate(UICI::CUIConfirmationTokenPtr token) { token = nullptr; }

}  // namespace UICUtil
