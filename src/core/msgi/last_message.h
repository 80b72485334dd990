// The last message of a class delivered on its channel, for readers that ask
// for an actuator's latest state instead of following every message.
//
// A state message class calls `TLastMessage<T>::remember` from its
// `deliverTo` (the channel holds its lock there) and offers `getLastMessage`,
// which answers a counted reference under the same lock; a reader may keep
// it as long as it likes, the message is never changed after it was sent.
#pragma once

#include <utility>

#include "core/msgi/message.h"
#include "serialization/bti/mutex.h"

namespace MSGI {

// A counted reference to a message of class T (none: empty).
template <class T>
class TMessageRef {
 public:
  TMessageRef() noexcept = default;
  explicit TMessageRef(T* message) noexcept : message_(message) {
    if (message_ != nullptr) message_->addRef();
  }
  TMessageRef(const TMessageRef& other) noexcept : TMessageRef(other.message_) {}
  TMessageRef& operator=(const TMessageRef& other) {
    TMessageRef copy(other);
    std::swap(message_, copy.message_);
    return *this;
  }
  ~TMessageRef() {
    if (message_ != nullptr) message_->release();
  }

  bool isNull() const noexcept { return message_ == nullptr; }
  T* get() const noexcept { return message_; }
  T* operator->() const noexcept { return message_; }
  T& operator*() const noexcept { return *message_; }

 private:
  T* message_ = nullptr;
};

template <class T>
class TLastMessage {
 public:
  // Under the channel's lock (from `deliverTo`).
  static void remember(T& message) { slot() = TMessageRef<T>(&message); }
  static TMessageRef<T> get() {
    BTI::CMutexGuard guard(T::channel().getLock());
    return slot();
  }
  // Forgets the last message (for tests, which run many start-ups in one
  // process).
  static void forget() {
    BTI::CMutexGuard guard(T::channel().getLock());
    slot() = TMessageRef<T>();
  }

 private:
  static TMessageRef<T>& slot() {
    // A message still kept at exit goes back to its class's pool when the
    // slot dies; statics die in the reverse order of their making, so the
    // pool is made (once) while the slot is made.
    static TMessageRef<T> last = (makePool(), TMessageRef<T>());
    return last;
  }
  static void makePool() {
    if constexpr (requires { T::getPool(); }) static_cast<void>(T::getPool());
  }
};

}  // namespace MSGI
