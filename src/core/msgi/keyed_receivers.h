// Receivers entered under a key: for message classes that hand a message
// only to the receivers that asked for its key (a window name, an item id)
// instead of to every receiver of their channel.
//
// A key's list is made the first time the key is named and stays for the
// life of the table, also when it becomes empty. Each list keeps the order
// and the once-only rule of a channel's receiver list (msg_channel.h). The
// table holds plain pointers: a receiver leaves every key it entered before
// it is destroyed.
//
// Threads: the lock of the class's channel guards the table. `add` and
// `remove` take it; `deliver` runs inside the class's `deliverTo`, where the
// channel already holds it.
#pragma once

#include <map>
#include <string>

#include "core/msgi/msg_channel.h"

namespace MSGI {

class CKeyedReceiverLists {
 public:
  explicit CKeyedReceiverLists(IMsgChannel& channel) : channel_(channel) {}
  CKeyedReceiverLists(const CKeyedReceiverLists&) = delete;
  CKeyedReceiverLists& operator=(const CKeyedReceiverLists&) = delete;

  // Enters the receiver under the key (once, however often asked).
  void add(const std::string& key, IMsgReceiver* receiver);
  // Takes the receiver out of the key's list; nothing when it is not there.
  void remove(const std::string& key, IMsgReceiver* receiver);
  // Takes the receiver out of every list.
  void removeEverywhere(IMsgReceiver* receiver);
  // Offers the message to the key's receivers (or only to `receiver`, when
  // it is one of them); false when the key has no list or nobody took it.
  bool deliver(const std::string& key, IMessage& message, IMsgReceiver* receiver);

 private:
  IMsgChannel& channel_;
  std::map<std::string, IMsgReceiverList> lists_;
};

}  // namespace MSGI
