// The shared record of a `CGenericRcPtr`: the held object and the number of
// pointers sharing it, taken from the pool "CCountHolder".
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/mmu/untyped_mem_pool.h"

namespace MMU {

class CCountHolder {
 public:
  static constexpr std::uint16_t kPoolCapacity = 5000;

  // Both start with count 0; the pointer that makes the holder adds the first
  // reference at once.
  CCountHolder() noexcept = default;
  explicit CCountHolder(void* object) noexcept : object_(object) {}
  CCountHolder(const CCountHolder&) = delete;
  CCountHolder& operator=(const CCountHolder&) = delete;

  // Adds one reference (under the OS services' lock); answers the new count.
  std::int16_t addRef();
  // Drops one reference; true when it was the last, and always for an empty
  // holder (whose count must be 0).
  bool release();

  void* getObject() const noexcept { return object_; }
  std::int16_t getCount() const noexcept { return count_; }

  // Holders come only from the pool "CCountHolder", built by the first
  // request. Any other size is an assertion failure.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;
  static CUntypedMemPool& getPool();

 private:
  void* object_ = nullptr;
  std::int16_t count_ = 0;
};

}  // namespace MMU
