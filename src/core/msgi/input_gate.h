// The way in for input from outside the machine (touches, knob steps, keys,
// window events): it takes what there is room for, and what finds none is
// dropped with one line a burst.
//
// Input comes as fast as a user, a script or a window feeds it, and the
// machine takes it as fast as its threads get round to it. An empty pool is
// the machine's fatal state, and a message pool also bounds how many of its
// messages the receivers' queues can hold. So outside input takes a message
// only while its pool keeps a reserve (`CInputGate`): the pool stays above
// its low-water mark, so that a burst of input writes the gate's line and
// no report of a pool running low. A reader that
// holds input back while there is no room holds a bounded amount
// (`CInputDrops` counts what it drops). The first drop of a burst writes one
// warning line on "MSGI" naming what was dropped; the drops after it are
// only counted, and the burst ends with the next input taken. Internal
// messages never pass a gate: running out of them stays the fault it is.
//
// Threads: any thread may ask; the counts are atomic, so two senders never
// write two lines for one burst. Between the question and the allocation
// another sender may take a block: the reserve is chosen larger than the
// number of threads that send the input.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/mmu/untyped_mem_pool.h"

namespace MSGI {

// The drops of one kind of input and the line of each burst.
class CInputDrops {
 public:
  // `what` names the input ("touches"), `where` what had no room; neither
  // is copied: both outlive the object.
  CInputDrops(const char* what, const char* where) noexcept : what_(what), where_(where) {}
  CInputDrops(const CInputDrops&) = delete;
  CInputDrops& operator=(const CInputDrops&) = delete;

  // One input dropped: the first of a burst writes the line.
  void drop();
  // An input was taken: the burst, if any, is over.
  void taken() noexcept { dropping_.store(false); }

  // Inputs dropped, and the lines written for their bursts, since the start.
  std::uint64_t getDroppedCount() const noexcept { return dropped_.load(); }
  std::uint64_t getBurstCount() const noexcept { return bursts_.load(); }

 private:
  const char* const what_;
  const char* const where_;
  std::atomic<bool> dropping_{false};
  std::atomic<std::uint64_t> dropped_{0};
  std::atomic<std::uint64_t> bursts_{0};
};

// Outside input into a message pool that keeps a reserve.
class CInputGate {
 public:
  enum EUse {
    // The input leaves the reserve untouched.
    eKeepReserve,
    // The input may take the reserve: it ends what input taken before has
    // begun (the release of a press), and leaving it out would hurt more.
    eUseReserve,
  };

  // The blocks a pool of the capacity keeps from outside input: one more
  // than its low-water mark (see core/mmu/untyped_mem_pool.h).
  static constexpr std::int32_t reserveFor(std::int32_t capacity) noexcept {
    return capacity - (capacity * 4) / 5 + 1;
  }

  // The pool is not copied: it outlives the gate.
  CInputGate(const char* what, MMU::CUntypedMemPool& pool) noexcept
      : pool_(pool), reserve_(reserveFor(pool.getCapacity())), drops_(what, pool.getName()) {}
  CInputGate(const CInputGate&) = delete;
  CInputGate& operator=(const CInputGate&) = delete;

  // Whether `count` more messages fit, the reserve kept (or not).
  bool hasRoom(std::int32_t count = 1, EUse use = eKeepReserve) const noexcept;
  // True when they fit (ending a burst of drops); else the input is dropped
  // and counted.
  bool admit(std::int32_t count = 1, EUse use = eKeepReserve);
  // Counts input that its sender drops by its own rule (the release of a
  // press that was dropped), as one more drop of the burst.
  void drop() { drops_.drop(); }

  std::int32_t getReserve() const noexcept { return reserve_; }
  const CInputDrops& getDrops() const noexcept { return drops_; }

 private:
  MMU::CUntypedMemPool& pool_;
  const std::int32_t reserve_;
  CInputDrops drops_;
};

}  // namespace MSGI
