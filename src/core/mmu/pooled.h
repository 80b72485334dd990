// Class pools: how a class takes its objects from a pool of its own, and the
// rules by which pools (and, built the same way, channels and trace sources)
// exist before their first use and go after their last.
//
// Capacity. A class pool's capacity comes from the one capacity table
// (pool_capacities.h), looked up by the class name at compile time; no class
// states its own.
//
// Built on first use. A class's pool is a function-local static of its
// accessor `getPool`. The first call builds it, whichever thread or
// whichever translation unit's static initialiser makes that call, and the
// language makes the first call thread-safe; so no order of static
// initialisation can find a pool missing. The count-holder pool of the
// counted pointers is built the same way, by the first holder request.
//
// Built in a fixed order before `main`. The program does not leave the order
// to chance: its start-up series (app/static_series.h) calls the accessors
// of every package's pools, channels and trace sources in a fixed order
// before any other static initialiser runs. The accessors stay the only way
// to a pool; the series only decides who calls them first.
//
// Destroyed after the last user. Building a function-local static enters its
// destructor in the exit list, so pools are destroyed after `main` returns,
// in the reverse order of their construction. What makes that safe:
//  1. The statechart framework ends and joins every thread it started before
//     `main` returns: static destructors run with no framework thread alive.
//  2. A static object that may still hold pooled objects when it is destroyed
//     (a last-message holder, a registry of messages) calls the accessor of
//     each pool it may hold blocks of in its own constructor. That pool is
//     then built before it and destroyed after it.
//  3. The ring and counter services that pools and counted pointers stand on,
//     and the counters' lock, exist for the whole life of the process (see
//     core/ossi/os_service_mgr.h), and a pool's own lock lives as long as the
//     pool, so pools work during static construction and destruction too. An empty pool still needs somebody to report to:
//     before the exception manager installs its callbacks, running a pool dry
//     is an assertion failure.
//  4. Objects served by a paged pool must all be deleted before `main`
//     returns: a paged pool asserts at its destruction that every block came
//     back. Fixed pools make no such check.
//  5. Channels and trace sources are function-local statics of their
//     accessors too, and follow rules 1 and 2.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/mmu/paged_pool.h"
#include "core/mmu/pool_capacities.h"
#include "core/mmu/untyped_mem_pool.h"
#include "system/tcsi/assertion.h"

namespace MMU {

// A pool name given as a template argument: `CPooled<CMsgFoo, "CMsgFoo">`.
template <std::size_t N>
struct CPoolName {
  constexpr CPoolName(const char (&text)[N]) { std::copy_n(text, N, chars); }  // NOLINT: implicit by design
  constexpr std::string_view view() const noexcept { return std::string_view(chars, N - 1); }
  char chars[N];
};

// Base of a class that allocates its objects from its own fixed pool, named
// after the class and as large as the capacity table says for that name:
// `class CMsgFoo : public MMU::CPooled<CMsgFoo, "CMsgFoo">`. Allocating any
// other size than the class's own (a derived class without a pool of its
// own) is an assertion failure.
template <class T, CPoolName Name>
class CPooled {
 public:
  static constexpr std::uint16_t kCapacity = poolCapacity(Name.view());

  static void* operator new(std::size_t size) {
    TCSI::assertThat(size == sizeof(T), "mmu/defaultconfig/cpooled");
    return getPool().allocate();
  }
  static void operator delete(void* block) noexcept { getPool().free(block); }

  static CUntypedMemPool& getPool() {
    static CUntypedMemPool pool(kCapacity, static_cast<std::uint32_t>(sizeof(T)), Name.chars);
    return pool;
  }
  static std::int32_t getUsedCount() { return getPool().getUsedCount(); }
};

// Base of a class that allocates its objects from its own paged pool, named
// after the class for the construction record:
// `class CCatalogEntry : public MMU::CPagePooled<CCatalogEntry, "CCatalogEntry">`.
template <class T, CPoolName Name>
class CPagePooled {
 public:
  static void* operator new(std::size_t size) {
    TCSI::assertThat(size == sizeof(T), "mmu/defaultconfig/cpagedpool");
    return getPool().allocate();
  }
  static void operator delete(void* block) noexcept { getPool().free(block); }

  static CPagedPool& getPool() {
    static CPagedPool pool(static_cast<std::uint32_t>(sizeof(T)), Name.chars);
    return pool;
  }
};

}  // namespace MMU
