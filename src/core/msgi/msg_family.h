// What a family of plain message classes shares, written once: the nested
// receiver with its one handler `onMessage`, the dispatch to it, the hook
// that keeps what a class keeps on delivery, the mandatory simple attribute,
// and the start-up step and factory registration of a package's classes.
//
// Kept messages: a class that others read after the fact stores what it
// keeps in its `keepOnDelivery`, which runs when a message is delivered on
// its channel (the channel holds its lock there), before any receiver gets
// it; readers ask under the same lock from any thread. `TKeptOnDelivery`
// keeps the whole last message.
#pragma once

#include <cstdint>

#include "core/msgi/last_message.h"
#include "core/msgi/msg_class.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace MSGI {

// The start-up step (pools and channels) and the factory registration of a
// package's message classes.
template <class... T>
struct TMessageClasses {
  static void buildPoolsAndChannels() { (T::buildPoolAndChannel(), ...); }
  static void registerCreators() { (T::registerCreator(), ...); }
};

// A mandatory simple attribute.
template <class V>
void describeSimple(SERI::ISerContext& context, const char* name, V& member) {
  SERI::CSimpleAttribute<V> attribute(name, &member);
  context.addSimple(attribute);
}

// The nested receiver and the dispatch to it.
template <class T, MMU::CPoolName Name>
class TFamilyMessage : public TMessage<T, Name> {
 public:
  class Receiver : public IMsgReceiver {
   public:
    Receiver() : IMsgReceiver(&T::channel()) {}
    virtual void onMessage(T& message) = 0;
  };

  void dispatchTo(IMsgReceiver& receiver) override {
    static_cast<Receiver&>(receiver).onMessage(static_cast<T&>(*this));
  }
  // T's `keepOnDelivery` runs under the channel's lock before the
  // receivers get the message.
  bool deliverTo(IMsgReceiverList& receivers, IMsgReceiver* receiver) override {
    static_cast<T&>(*this).keepOnDelivery();
    return IMessage::deliverTo(receivers, receiver);
  }
  // Keeps nothing.
  void keepOnDelivery() {}
};

// A sender whose send takes the attribute values in the order of T's
// constructor, makes the message from T's pool and sends it.
template <class T, class... A>
class TSenderOf : public IMsgSender {
 public:
  TSenderOf() : IMsgSender(&T::channel()) {}
  std::uint32_t send(A... values) { return IMsgSender::send(new T(values...)); }
  using IMsgSender::send;
};

// A message class that keeps its last message delivered.
template <class T, MMU::CPoolName Name>
class TKeptOnDelivery : public TFamilyMessage<T, Name> {
 public:
  void keepOnDelivery() { TLastMessage<T>::remember(static_cast<T&>(*this)); }

  // The last message delivered; empty before any.
  static TMessageRef<T> getLastMessage() { return TLastMessage<T>::get(); }
};

}  // namespace MSGI
