// The I/O layer's fault hooks: the functions that report faults which the
// I/O layer detects but cannot handle itself (a serial receive buffer that
// overflows) to whoever raises exceptions for them.
//
// Two slots, index 0 and index 1, both empty at start. The first function
// registered under an index stays there; later registrations are ignored.
// Calling an index runs its function, or nothing when the slot is empty. An
// index above 1 is an impossible request and an assertion failure.
//
// One registry per process, made on first use (registrations happen during
// static construction, in any order) and destroyed at exit. Slots are
// atomic: the I/O layer calls from its own threads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace IOPI {

class CExceptionHandlerRegistry {
 public:
  using THandler = void (*)();
  static constexpr std::uint32_t kSlotCount = 2;

  // Both slots empty. The process uses `instance`; tests make their own.
  CExceptionHandlerRegistry() = default;
  CExceptionHandlerRegistry(const CExceptionHandlerRegistry&) = delete;
  CExceptionHandlerRegistry& operator=(const CExceptionHandlerRegistry&) = delete;

  static CExceptionHandlerRegistry& instance();

  // Keeps the handler unless the slot already has one.
  void registerHandler(std::uint32_t index, THandler handler);
  // Runs the slot's handler, if any.
  void trigger(std::uint32_t index);

 private:
  std::atomic<THandler>& slot(std::uint32_t index);

  std::array<std::atomic<THandler>, kSlotCount> handlers_{};
};

}  // namespace IOPI
