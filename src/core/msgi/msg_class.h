// What every channel message class has in common, written once: its pool,
// its channel, its creator for the message factory and its receiver and
// sender counts.
//
// A message class derives from `TMessage<CMsgName, capacity, "CMsgName">`,
// adds its payload, `describe` and `dispatchTo`, and nests a sender (derived
// from `IMsgSender`, bound to `channel()`) and a receiver (derived from
// `IMsgReceiver`, bound to `channel()`, with the abstract `onMessage`). See
// msg_value.h for a whole class.
//
// The pool and the channel are function-local statics, built on first use
// (core/mmu/pooled.h). A message made with the pooled flag cleared lives in
// the global allocation and goes back there.
#pragma once

#include <cstdint>
#include <new>

#include "core/mmu/pooled.h"
#include "core/msgi/msg_channel.h"
#include "core/msgi/msg_factory.h"

namespace MSGI {

template <class T, std::uint16_t Capacity, MMU::CPoolName Name>
class TMessage : public IMessage, public MMU::CPooled<T, Capacity, Name> {
 public:
  using MMU::CPooled<T, Capacity, Name>::operator new;
  using MMU::CPooled<T, Capacity, Name>::operator delete;

  static constexpr const char* kClassName = Name.chars;

  const char* getClassName() const override { return Name.chars; }
  IMsgChannel& getChannel() override { return channel(); }

  // The class's one channel, named by the class.
  static IMsgChannel& channel() {
    static IMsgChannel theChannel(Name.chars);
    return theChannel;
  }
  // An empty message from the pool, or from the global allocation.
  static IMessage* createMessage(bool pooled) {
    if (pooled) return new T();
    T* message = ::new (::operator new(sizeof(T))) T();
    message->setPooled(false);
    return message;
  }
  static void registerCreator() { IMsgFactory::instance().registerCreator(Name.chars, &createMessage); }
  static std::uint32_t getReceiverCount() { return channel().getReceiverCount(); }
  static std::uint32_t getSenderCount() { return channel().getSenderCount(); }

  void deleteThis() override {
    T* self = static_cast<T*>(this);
    if (isPooled()) {
      delete self;
    } else {
      self->~T();
      ::operator delete(static_cast<void*>(self));
    }
  }
};

}  // namespace MSGI
