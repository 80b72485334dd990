// The intrusive counted pointers: `CRcPtr<T>` and, for read-only access,
// `CRcPtrConst<T>`, over objects that keep their own 16-bit count.
//
// The pointee offers `addRef` and `release` (no common base class is
// required): `addRef` adds one to its count, `release` subtracts one and ends
// the object when the count reaches 0 (normally it deletes itself; a
// confirmation token completes instead). Counts change only through the OS
// services' `lockedIncrement16` and `lockedDecrement16`. The pointer only calls
// the two operations; a const pointee is counted too (counting is not a
// change of the object).
//
// Threads: as the pointee's counting allows; the pointer variable itself
// belongs to one thread at a time.
#pragma once

#include <concepts>
#include <utility>

#include "system/tcsi/assertion.h"

namespace MMU {

// What the intrusive pointers need of a pointee.
template <class T>
concept RefCountedObject = requires(T& object) {
  object.addRef();
  object.release();
};

namespace detail {

template <class Pointee, class Counted>
class CIntrusivePtr {
 public:
  CIntrusivePtr() noexcept = default;
  CIntrusivePtr(Pointee* object) : object_(object) { addRef(); }  // NOLINT: a pointer converts
  CIntrusivePtr(const CIntrusivePtr& other) : object_(other.object_) { addRef(); }
  CIntrusivePtr(CIntrusivePtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~CIntrusivePtr() { release(); }

  CIntrusivePtr& operator=(const CIntrusivePtr& other) {
    if (this != &other) *this = other.object_;
    return *this;
  }
  CIntrusivePtr& operator=(CIntrusivePtr&& other) noexcept {
    if (this != &other) {
      release();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  // Nothing when it is the object held; else the new object gains a
  // reference before the old one loses its own.
  CIntrusivePtr& operator=(Pointee* object) {
    if (object == object_) return *this;
    Pointee* const old = object_;
    object_ = object;
    addRef();
    if (old != nullptr) counted(old)->release();
    return *this;
  }

  // The object, or none without a check.
  Pointee* get() const noexcept { return object_; }
  bool isNull() const noexcept { return object_ == nullptr; }

  void addRef() {
    if (object_ != nullptr) counted(object_)->addRef();
  }
  // Drops the reference and empties the pointer.
  void release() {
    if (Pointee* const old = std::exchange(object_, nullptr)) counted(old)->release();
  }

 protected:
  Pointee* checked(const char* source) const {
    TCSI::assertThat(object_ != nullptr, source);
    return object_;
  }

 private:
  static Counted* counted(Pointee* object) {
    static_assert(RefCountedObject<Counted>, "the pointee must offer addRef() and release()");
    return const_cast<Counted*>(object);
  }

  Pointee* object_ = nullptr;
};

}  // namespace detail

template <class T>
class CRcPtr : public detail::CIntrusivePtr<T, T> {
  using Base = detail::CIntrusivePtr<T, T>;

 public:
  using Base::Base;
  using Base::operator=;

  // The object; an assertion failure when empty.
  T* operator->() const { return this->checked("mmu/defaultconfig/crcptr"); }
  T& operator*() const { return *operator->(); }
};

template <class T>
class CRcPtrConst : public detail::CIntrusivePtr<const T, T> {
  using Base = detail::CIntrusivePtr<const T, T>;

 public:
  using Base::Base;
  using Base::operator=;
  CRcPtrConst(const CRcPtr<T>& other) : Base(other.get()) {}  // NOLINT: read-only view of a shared object

  // The object, read-only; an assertion failure when empty.
  const T* operator->() const { return this->checked("mmu/defaultconfig/crcptrconst"); }
  const T& operator*() const { return *operator->(); }
};

}  // namespace MMU
