// Receivers entered under a key: for message classes that hand a message
// only to the receivers that asked for its key (a window name, an item id, a
// key code) instead of to every receiver of their channel.
//
// A key's list is made the first time the key is named and stays for the
// life of the table, also when it becomes empty, unless the receiver leaves
// through `removeDroppingEmpty`, which drops a list it leaves empty. Each
// list keeps the order and the once-only rule of a channel's receiver list
// (msg_channel.h). The table holds plain pointers: a receiver leaves every
// key it entered before it is destroyed.
//
// Threads: the lock of the class's channel guards the table. `add`, the
// removals and the counts take it (it is re-entrant, so a caller that holds
// it already may call them); `deliver` runs inside the class's `deliverTo`,
// where the channel already holds it. `hasReceivers` reads, without the lock,
// how many entries the table holds, as the last change under the lock left
// it, and takes the lock only when there are some.
//
// A sender that asks about the same key before every message it may make
// keeps a memo of the last answer (`CKeyedReceiversMemo`): the table counts
// its changes (a receiver entered or taken out), and the memo's answer holds
// for as long as that count has not moved, so the sender takes neither the
// lock nor the key's lookup again until a receiver came or went. The memo is
// its caller's: one thread at a time uses it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "core/msgi/msg_channel.h"
#include "serialization/bti/mutex.h"

namespace MSGI {

// The last answer of `hasReceivers` for one key, as of the table's change
// count then (0: never asked; the count starts at 1).
struct CKeyedReceiversMemo {
  std::uint64_t asOf = 0;
  bool receivers = false;
};

template <class Key>
class TKeyedReceiverLists {
 public:
  explicit TKeyedReceiverLists(IMsgChannel& channel) : channel_(channel) {}
  TKeyedReceiverLists(const TKeyedReceiverLists&) = delete;
  TKeyedReceiverLists& operator=(const TKeyedReceiverLists&) = delete;

  // Enters the receiver under the key (once, however often asked).
  void add(const Key& key, IMsgReceiver* receiver) {
    BTI::CMutexGuard guard(channel_.getLock());
    IMsgReceiverList& list = lists_[key];
    const std::size_t before = list.size();
    list.add(receiver);
    noteEntries(list.size() - before, 0);
  }
  // Takes the receiver out of the key's list; nothing when it is not there.
  void remove(const Key& key, IMsgReceiver* receiver) {
    BTI::CMutexGuard guard(channel_.getLock());
    if (lists_[key].remove(receiver)) noteEntries(0, 1);
  }
  // The same, and the key's list goes when it is empty then.
  void removeDroppingEmpty(const Key& key, IMsgReceiver* receiver) {
    BTI::CMutexGuard guard(channel_.getLock());
    const auto list = lists_.find(key);
    if (list == lists_.end()) return;
    if (list->second.remove(receiver)) noteEntries(0, 1);
    if (list->second.size() == 0) lists_.erase(list);
  }
  // Takes the receiver out of every list; the lists stay.
  void removeEverywhere(IMsgReceiver* receiver) {
    BTI::CMutexGuard guard(channel_.getLock());
    for (auto& [key, receivers] : lists_) {
      if (receivers.remove(receiver)) noteEntries(0, 1);
    }
  }
  // Offers the message to the key's receivers (or only to `receiver`, when
  // it is one of them); false when the key has no list or nobody took it.
  bool deliver(const Key& key, IMessage& message, IMsgReceiver* receiver) {
    const auto list = lists_.find(key);
    return list != lists_.end() && list->second.deliver(message, receiver);
  }
  // Whether the key has a list, empty or not.
  bool hasList(const Key& key) {
    BTI::CMutexGuard guard(channel_.getLock());
    return lists_.contains(key);
  }
  // The receivers under the key (0 without a list).
  std::size_t count(const Key& key) {
    BTI::CMutexGuard guard(channel_.getLock());
    const auto list = lists_.find(key);
    return list == lists_.end() ? 0 : list->second.size();
  }
  // Whether a receiver is entered under the key: for a sender that makes a
  // message only where it can arrive, asked before every one it may make.
  bool hasReceivers(const Key& key) {
    CKeyedReceiversMemo fresh;
    return hasReceivers(key, fresh);
  }
  // The same, answered from the memo while no receiver came or went since
  // the memo was filled (then filled again).
  bool hasReceivers(const Key& key, CKeyedReceiversMemo& memo) {
    if (entries_.load(std::memory_order_acquire) == 0) return false;
    if (memo.asOf == changes_.load(std::memory_order_acquire)) return memo.receivers;
    BTI::CMutexGuard guard(channel_.getLock());
    const auto list = lists_.find(key);
    memo.receivers = list != lists_.end() && list->second.size() != 0;
    memo.asOf = changes_.load(std::memory_order_relaxed);
    return memo.receivers;
  }

 private:
  // Under the lock.
  void noteEntries(std::size_t added, std::size_t removed) noexcept {
    if (added == removed) return;
    entries_.store(entries_.load(std::memory_order_relaxed) + added - removed,
                   std::memory_order_release);
    changes_.store(changes_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }

  IMsgChannel& channel_;
  std::map<Key, IMsgReceiverList> lists_;
  // The entries of every list together.
  std::atomic<std::size_t> entries_{0};
  // Moved by every entry made or taken out; memos compare it.
  std::atomic<std::uint64_t> changes_{1};
};

using CKeyedReceiverLists = TKeyedReceiverLists<std::string>;

}  // namespace MSGI
