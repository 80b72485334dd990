// Class pools of the large widgets: a class whose objects come from a paged
// pool of its own, of exactly the class's size, instead of the small-object
// allocator.
//
// A class puts the template between itself and its base:
//   class CUIFPanel : public UIF::CUIFClassPooled<CUIFPanel, "CUIFPanel", CUIFClickable>
// and inherits the base's constructors through it. A request of any other
// size than the class's own (a derived class with further fields that brings
// no class allocation of its own) is an assertion failure. The pool is built
// on first use, like every class pool (core/mmu/pooled.h), and carries its
// own lock; every object must be gone before the program's statics are.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/mmu/paged_pool.h"
#include "core/mmu/pooled.h"
#include "system/tcsi/assertion.h"

namespace UIF {

template <class T, MMU::CPoolName Name, class Base>
class CUIFClassPooled : public Base {
 public:
  using Base::Base;

  static void* operator new(std::size_t size) {
    TCSI::assertThat(size == sizeof(T), "uif/cuifclasspooled");
    return getPool().allocate();
  }
  static void operator delete(void* p) noexcept { getPool().free(p); }

  static MMU::CPagedPool& getPool() {
    static MMU::CPagedPool pool(static_cast<std::uint32_t>(sizeof(T)), Name.chars);
    return pool;
  }
};

}  // namespace UIF
