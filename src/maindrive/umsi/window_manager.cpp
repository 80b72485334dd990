#include "maindrive/umsi/window_manager.h"

#include <vector>

#include "maindrive/umsi/umsi_statics.h"
#include "serialization/bti/mutex.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace UMSI {
namespace {

constexpr const char* kSourceFile = "umsi/defaultconfig/cwindowmanager";

}  // namespace

void CWindow2ReceiverList::setLastState(std::int32_t direction, bool inWindow, std::int32_t windowTimeUs) {
  lastDirection_ = direction;
  lastInWindow_ = inWindow;
  lastWindowTimeUs_ = windowTimeUs;
  stateKnown_ = true;
}

void CWindow2ReceiverList::sendLastStateTo(MSGI::IMsgReceiver* receiver) {
  if (!stateKnown_) return;
  send(windowName_, lastInWindow_, lastDirection_, lastWindowTimeUs_, receiver);
}

CWindowManager& CWindowManager::instance() {
  // The window message's channel is made first, so that it goes after the
  // manager at the end of the process: the manager's lists hold senders on it.
  (void)CMsgUMSPositionWindowReached::channel();
  static CWindowManager manager;
  return manager;
}

void CWindowManager::registerReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver,
                                      MSGI::EReceiverRank rank) {
  CWindow2ReceiverList* list = nullptr;
  bool first = false;
  {
    BTI::CMutexGuard guard(CMsgUMSPositionWindowReached::channel().getLock());
    std::unique_ptr<CWindow2ReceiverList>& entry = lists_[windowName];
    if (!entry) entry = std::make_unique<CWindow2ReceiverList>(windowName);
    list = entry.get();
    list->getReceivers().add(receiver, rank);
    first = list->getReceivers().size() == 1;
  }
  if (first) {
    send(windowName, true, list);
  } else {
    list->sendLastStateTo(receiver);
  }
}

void CWindowManager::unregisterReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver) {
  std::vector<CWindow2ReceiverList*> emptied;
  {
    BTI::CMutexGuard guard(CMsgUMSPositionWindowReached::channel().getLock());
    const auto found = lists_.find(windowName);
    if (found != lists_.end()) {
      found->second->getReceivers().remove(receiver);
      if (found->second->getReceivers().size() == 0) emptied.push_back(found->second.get());
    } else if (windowName.empty()) {
      // Only the windows the receiver leaves now: a window that was empty
      // already has been unregistered, and a receiver that goes (each one
      // leaves this way) would otherwise unregister every empty window the
      // process has known, a burst the encoder's queue cannot take when a
      // few go together.
      for (auto& [name, list] : lists_) {
        const bool left = list->getReceivers().remove(receiver);
        if (left && list->getReceivers().size() == 0) emptied.push_back(list.get());
      }
    }
  }
  for (CWindow2ReceiverList* list : emptied) send(list->getWindowName(), false, list);
}

bool CWindowManager::deliver(CMsgUMSPositionWindowReached& message, MSGI::IMsgReceiver* only) {
  // The channel holds its lock while it delivers.
  MSGI::IMsgChannel& channel = CMsgUMSPositionWindowReached::channel();
  CWindow2ReceiverList* list = message.getReceiverList();
  if (list == nullptr) {
    const auto found = lists_.find(message.getWindowName());
    if (found == lists_.end()) return false;
    list = found->second.get();
  }
  // A window that nobody holds any more queues nothing: an edge that the
  // encoder reported before it learnt so is no overload.
  if (list->getReceivers().size() == 0) return false;
  if (CMsgUMSPositionWindowReached::getUsedCount() > static_cast<std::int32_t>(channel.getReceiverCount())) {
    TCSI::CTraceSource& source = getTraceSource();
    if (TCSI::isTraceEnabled(source, TCSI::eTraceError)) {
      TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindDefault)
          ->writeCString("There are more Messages Pending than Receivers registered on ")
          .writeString(message.getWindowName());
    }
    source.setLevel(TCSI::eTraceError);
    CMsgUMSPositionWindowReached::tracePendingMessages(source);
    TCSI::assertionFailed(kSourceFile, __LINE__);
  }
  list->setLastState(message.getDirection(), message.isInWindow(), message.getWindowTimeUs());
  return list->getReceivers().deliver(message, only);
}

void CWindowManager::forgetLastStates() {
  BTI::CMutexGuard guard(CMsgUMSPositionWindowReached::channel().getLock());
  for (auto& [name, list] : lists_) list->forgetLastState();
}

}  // namespace UMSI
