// What every channel message class has in common, written once: its pool,
// its channel, its creator for the message factory and its receiver and
// sender counts.
//
// A message class derives from `TMessage<CMsgName, "CMsgName">`,
// adds its payload, `describe` and `dispatchTo`, and nests a sender (derived
// from `IMsgSender`, bound to `channel()`) and a receiver (derived from
// `IMsgReceiver`, bound to `channel()`, with the abstract `onMessage`). See
// msg_value.h for a whole class.
//
// The pool and the channel are function-local statics, built on first use
// or by the start-up series (core/mmu/pooled.h); the pool's capacity comes
// from the capacity table by the class name. A message made with the pooled
// flag cleared lives in the global allocation and goes back there.
#pragma once

#include <cstdint>
#include <new>

#include "core/mmu/pooled.h"
#include "core/msgi/msg_channel.h"
#include "core/msgi/msg_factory.h"

namespace MSGI {

template <class T, MMU::CPoolName Name>
class TMessage : public IMessage, public MMU::CPooled<T, Name> {
 public:
  using MMU::CPooled<T, Name>::operator new;
  using MMU::CPooled<T, Name>::operator delete;

  static constexpr const char* kClassName = Name.chars;

  const char* getClassName() const override { return Name.chars; }
  IMsgChannel& getChannel() override { return channel(); }

  // The class's one channel, named by the class.
  static IMsgChannel& channel() {
    static IMsgChannel theChannel(Name.chars);
    return theChannel;
  }
  // Builds the class's pool and then its channel, unless they exist: a
  // message class's place in its package's start-up series.
  static void buildPoolAndChannel() {
    (void)MMU::CPooled<T, Name>::getPool();
    (void)channel();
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

  // The message's counts and, for a pooled one, its pool's lock (the pool's
  // first line; a message from the global allocation must not build a pool
  // that was never used).
  void prepareRelease() noexcept override {
    __builtin_prefetch(static_cast<IMessage*>(this), 1, 3);
    if (isPooled()) __builtin_prefetch(&MMU::CPooled<T, Name>::getPool(), 1, 3);
  }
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
