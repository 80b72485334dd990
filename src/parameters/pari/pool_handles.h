// Pool handles: 16-bit names for the objects of a pooled class, so that the
// objects that refer to many of them stay small (a parameter names its five
// values, its limits and its extra data by handle, a registry the heads of its
// observer lists).
//
// A pooled object's handle is its element index in the class pool. When the
// pool has run dry the object comes from the global allocation instead (see
// core/mmu/untyped_mem_pool.h) and has no index; such an object is given a
// handle above the pool's indexes, from an overflow table of the class, for
// as long as it lives. So a holder never has to know where an object came
// from, and an object made after the pool ran out still works. 0xFFFF names
// no object; an object not made with `new` (on the stack, a member) has no
// handle either.
//
// Threads: any thread. The overflow table has a lock of its own and exists
// only once a pool has run dry; pooled objects never touch it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/mmu/pooled.h"
#include "system/tcsi/assertion.h"

namespace PARI {

inline constexpr std::uint16_t kNoHandle = 0xFFFF;

namespace detail {

// The handles of one class's objects that live outside its pool: from the
// pool's capacity up to 0xFFFE.
class COverflowHandles {
 public:
  explicit COverflowHandles(std::uint16_t firstHandle);
  ~COverflowHandles() = delete;
  COverflowHandles(const COverflowHandles&) = delete;
  COverflowHandles& operator=(const COverflowHandles&) = delete;

  // Gives the block a free handle. No free handle left is an
  // assertion failure in the given source: the pool and 65535 − capacity
  // further objects are all in use.
  void enter(const void* block, const char* source);
  void leave(const void* block);
  std::uint16_t handleOf(const void* block) const;
  void* blockAt(std::uint16_t handle) const;

  struct CState;

 private:
  CState* state_;
};

}  // namespace detail

// Base of a pooled class whose objects are named by handle:
// `class CVariant : public CHandlePooled<CVariant, "CVariant">`. The class
// gives the assertion source of its allocation checks as `kAssertSource`.
template <class T, MMU::CPoolName Name>
class CHandlePooled : public MMU::CPooled<T, Name> {
  using Pooled = MMU::CPooled<T, Name>;

 public:
  // Allocating any size but the class's own is an assertion failure.
  static void* operator new(std::size_t size) {
    TCSI::assertThat(size == sizeof(T), T::kAssertSource);
    void* block = Pooled::getPool().allocate();
    if (Pooled::getPool().indexOf(block) == kNoHandle) overflow().enter(block, T::kAssertSource);
    return block;
  }
  static void operator delete(void* block) noexcept {
    if (block != nullptr && Pooled::getPool().indexOf(block) == kNoHandle) overflow().leave(block);
    Pooled::getPool().free(block);
  }

  // The object's handle; kNoHandle for none and for an object not made with
  // `new`.
  static std::uint16_t toHandle(const T* object) {
    if (object == nullptr) return kNoHandle;
    const std::uint16_t index = Pooled::getPool().indexOf(object);
    return index != kNoHandle ? index : overflow().handleOf(object);
  }
  // The object of a handle; none for kNoHandle and for a handle that names
  // no live object.
  static T* fromHandle(std::uint16_t handle) {
    if (handle == kNoHandle) return nullptr;
    // Values are read by handle at every turn: the index is checked here.
    if (handle < Pooled::kCapacity) return static_cast<T*>(Pooled::getPool().elementAt(handle));
    return static_cast<T*>(overflow().blockAt(handle));
  }

 private:
  // Made on first need, never destroyed: objects from the global allocation
  // may outlive every static.
  static detail::COverflowHandles& overflow() {
    static detail::COverflowHandles* const table = new detail::COverflowHandles(Pooled::kCapacity);
    return *table;
  }
};

}  // namespace PARI
