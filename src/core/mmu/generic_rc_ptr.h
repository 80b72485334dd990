// The non-intrusive counted pointer: shares any object, also one that knows
// nothing of counting, and deletes it when the last pointer goes.
//
// The count lives in a `CCountHolder` from the pool "CCountHolder", shared by
// every pointer to the object. Every live pointer has a holder, an empty one
// too (an empty holder of its own, never shared). Hand an object to a
// constructor or `reset` once only; further owners copy the pointer, since two
// holders for one object would delete it twice. The last release deletes the
// object through a `T*` (so `T` needs a virtual destructor when the object is
// of a derived class) and gives the holder back to its pool.
//
// Threads: counts change only through the OS services' locked counters, so
// copies of one pointer may be made and dropped on any threads and exactly one
// thread deletes the object. One pointer variable itself must not be assigned
// on one thread while another reads or copies it.
#pragma once

#include <utility>

#include "core/mmu/count_holder.h"
#include "system/tcsi/assertion.h"

namespace MMU {

template <class T>
class CGenericRcPtr {
 public:
  static constexpr const char* kSource = "mmu/defaultconfig/cgenericrcptr";

  // A null pointer (with a fresh empty holder).
  CGenericRcPtr() : holder_(new CCountHolder) {}
  // Takes the object over (count 1).
  explicit CGenericRcPtr(T* object) : holder_(new CCountHolder(toVoid(object))) { addRef(); }
  CGenericRcPtr(const CGenericRcPtr& other)
      : holder_(other.isNull() ? new CCountHolder : other.holder_) {
    addRef();
  }
  ~CGenericRcPtr() { release(); }

  // Nothing when both hold the same object (two null pointers count as the
  // same); else drops the old object and shares the other's.
  CGenericRcPtr& operator=(const CGenericRcPtr& other) {
    if (this == &other || get() == other.get()) return *this;
    release();
    holder_ = other.isNull() ? new CCountHolder : other.holder_;
    addRef();
    return *this;
  }

  // Nothing when the object is the one held; else drops the old object and
  // takes this one over.
  void reset(T* object) {
    if (object == get()) return;
    release();
    holder_ = new CCountHolder(toVoid(object));
    addRef();
  }

  // The object; an assertion failure when there is none.
  T* operator->() const {
    TCSI::assertThat(holder_ != nullptr && holder_->getObject() != nullptr, kSource);
    return get();
  }
  T& operator*() const { return *operator->(); }

  // The object or none, without a check.
  T* get() const noexcept {
    return holder_ != nullptr ? static_cast<T*>(holder_->getObject()) : nullptr;
  }
  bool isNull() const noexcept { return get() == nullptr; }

  // The number of pointers sharing the object (0 when null).
  std::int16_t getCount() const noexcept { return holder_ != nullptr ? holder_->getCount() : 0; }

 private:
  static void* toVoid(T* object) noexcept {
    return const_cast<void*>(static_cast<const void*>(object));
  }

  void addRef() {
    if (holder_->getObject() == nullptr) return;
    void* const expected = holder_->getObject();
    const std::int16_t count = holder_->addRef();
    // A count that wrapped to 0 means 65536 pointers to one object.
    TCSI::assertThat(holder_->getObject() == expected && count != 0, kSource);
  }

  void release() {
    static_assert(sizeof(T) > 0, "the pointee must be complete where the pointer is released");
    CCountHolder* holder = std::exchange(holder_, nullptr);
    if (holder == nullptr) return;
    if (holder->release()) {
      delete static_cast<T*>(holder->getObject());
      delete holder;
    }
  }

  CCountHolder* holder_;
};

}  // namespace MMU
