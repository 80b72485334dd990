#include "core/msgi/keyed_receivers.h"

#include "serialization/bti/mutex.h"

namespace MSGI {

void CKeyedReceiverLists::add(const std::string& key, IMsgReceiver* receiver) {
  BTI::CMutexGuard guard(channel_.getLock());
  lists_[key].add(receiver);
}

void CKeyedReceiverLists::remove(const std::string& key, IMsgReceiver* receiver) {
  BTI::CMutexGuard guard(channel_.getLock());
  lists_[key].remove(receiver);
}

void CKeyedReceiverLists::removeEverywhere(IMsgReceiver* receiver) {
  BTI::CMutexGuard guard(channel_.getLock());
  for (auto& [key, receivers] : lists_) receivers.remove(receiver);
}

bool CKeyedReceiverLists::deliver(const std::string& key, IMessage& message, IMsgReceiver* receiver) {
  const auto list = lists_.find(key);
  return list != lists_.end() && list->second.deliver(message, receiver);
}

}  // namespace MSGI
