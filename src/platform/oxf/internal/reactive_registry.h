// Which reactives are alive, so a queued event can find out, without a lock,
// whether the object it was sent to still exists, and so that destroying an
// object waits for a delivery to it that another thread has under way.
//
// Every reactive holds a ticket: an index into a table and the generation of
// that entry when it was handed out. Destroying the reactive moves the
// entry's generation on, so every ticket still carried by queued events goes
// stale; such events are thrown away when they come out of the queue. This is
// what lets a reactive be destroyed on any thread while events for it wait
// in a queue that another thread is working on.
//
// Asking and then delivering are two steps, and a deletion on another thread
// could fall between them. So a thread that delivers first marks the entry
// (a DeliveryMark, for as long as the delivery runs), then asks; `leave`
// first moves the generation on, then waits until no other thread marks the
// entry. Both sides use sequentially consistent order, so either the
// delivering thread sees the object gone, or the destroying one sees the mark
// and waits for it. Marks of the destroying thread itself (an object deleted
// by its own handler, or by another object of its thread) are not waited
// for. While the runtime's threads are fibers (see cooperative.h), a fiber
// that destroys does not wait for a mark of another fiber: only a fiber that
// stopped in the middle of its delivery can hold one then, and it cannot go
// on while the destroying fiber waits.
//
// A mark is one of two kinds. An OS thread's outermost mark is a word of the
// thread's own (its delivery slot) naming the entry: one sequentially
// consistent store to make it, a plain release store to end it, no
// read-modify-write, so a delivery costs one locked instruction for its mark.
// `leave` scans every thread's slot after it moved the generation on. Every
// other mark (a mark inside another one, a fiber's, any while the threads
// are cooperative) is counted on the entry itself, an atomic add in and out:
// nested marks are rare, and a fiber's mark must reach the host that waits
// for it, which the count's ending tells.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/oxf/internal/current_fiber.h"

namespace oxf::internal {

// A line of its own: the marks change at every delivery, on the threads of
// the reactives, which should not take lines from one another.
struct alignas(64) ReactiveEntry {
  std::atomic<std::uint32_t> generation{0};
  // The marks of the threads delivering to the entry's reactive now: one
  // for a fiber, kNativeMark for any other thread.
  mutable std::atomic<std::uint32_t> deliveries{0};
};

// The delivery slot of one OS thread: the entry its outermost mark names,
// null while it delivers nothing. Slots are made once and kept for the whole
// process (a thread that ends leaves its slot to the next one); a line of
// their own, since only their thread writes them.
struct alignas(64) DeliverySlot {
  std::atomic<const ReactiveEntry*> entry{nullptr};
  std::atomic<bool> taken{false};
  DeliverySlot* next = nullptr;  // set before the slot is linked, then fixed
};

struct ReactiveTicket {
  const ReactiveEntry* entry = nullptr;  // stays valid for the whole process
  std::uint32_t generation = 0;
  std::uint32_t index = 0;
};

class ReactiveRegistry {
 public:
  static ReactiveTicket enter();
  // The reactive is gone from now on; answers once no other thread
  // delivers to it any more.
  static void leave(const ReactiveTicket& t) noexcept;
  // Whether the reactive that held (entry, generation) still exists.
  static bool alive(const ReactiveEntry* entry, std::uint32_t generation) noexcept {
    return entry->generation.load(std::memory_order_acquire) == generation;
  }

  // How many times a destroying thread has found another thread's delivery
  // under way and waited a round for it, in the whole process.
  static std::uint64_t waitRounds() noexcept { return waitRounds_.load(std::memory_order_acquire); }

  // Held by a thread for as long as it delivers to a reactive: made before
  // it asks whether the reactive is alive, ended after the delivery. Marks
  // nest (a handler whose code takes queued events itself). Inline: every
  // delivery makes one, and its calls cost more than its atomics.
  class DeliveryMark {
   public:
    DeliveryMark(const ReactiveEntry* entry, std::uint32_t generation) noexcept
        : DeliveryMark(entry, generation, [] {}) {}
    // `between()` runs after the mark is made and before the object is
    // asked for: the place where a deletion on another thread falls between
    // the two steps (a test stops there).
    template <class Between>
    DeliveryMark(const ReactiveEntry* entry, std::uint32_t generation, Between&& between) noexcept
        : entry_(entry) {
      DeliverySlot* slot = nullptr;
      if (detail::tCurrentFiber == nullptr &&
          !detail::gCooperativeActive.load(std::memory_order_acquire)) {
        slot = ownSlot_ != nullptr ? ownSlot_ : takeOwnSlot();
        if (slot->entry.load(std::memory_order_relaxed) != nullptr) slot = nullptr;  // nested
      }
      slot_ = slot;
      if (slot != nullptr) {
        // Ordered before the generation's load below, as the destroying
        // thread's store of the generation is before its scan of the slots.
        slot->entry.store(entry, std::memory_order_seq_cst);
      } else {
        weight_ = detail::tCurrentFiber != nullptr ? 1 : kNativeMark;
        outer_ = innermost_;
        entry_->deliveries.fetch_add(weight_, std::memory_order_seq_cst);
        innermost_ = this;
      }
      between();
      alive_ = entry_->generation.load(std::memory_order_seq_cst) == generation;
    }
    ~DeliveryMark() {
      if (slot_ != nullptr) {
        // What the delivery did comes before a destroying thread's scan
        // that finds the slot free.
        slot_->entry.store(nullptr, std::memory_order_release);
        return;
      }
      innermost_ = outer_;
      entry_->deliveries.fetch_sub(weight_, std::memory_order_seq_cst);
      if (cooperativeWaiters_.load(std::memory_order_seq_cst) != 0) notifyCooperativeWaiters();
    }
    DeliveryMark(const DeliveryMark&) = delete;
    DeliveryMark& operator=(const DeliveryMark&) = delete;

    // Whether the reactive was alive when the mark was made; then it stays
    // so until the mark ends, unless this thread destroys it.
    bool alive() const noexcept { return alive_; }

   private:
    friend class ReactiveRegistry;
    const ReactiveEntry* entry_;
    // The slot that holds the mark; null when it is counted on the entry.
    DeliverySlot* slot_;
    // Of a counted mark only.
    std::uint32_t weight_ = 0;
    DeliveryMark* outer_ = nullptr;
    bool alive_ = false;
  };

 private:
  static constexpr std::uint32_t kNativeMark = 1u << 16;
  static constexpr std::uint32_t kChunkBits = 10;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
  static constexpr std::uint32_t kMaxChunks = 4096;
  static ReactiveEntry& entry(std::uint32_t index) noexcept {
    return chunks_[index >> kChunkBits].load(std::memory_order_acquire)[index & (kChunkSize - 1)];
  }
  // Waits until the marks on `e` are at most the caller's own.
  static void waitForOtherDeliveries(const ReactiveEntry& e) noexcept;
  // Whether another OS thread's slot names `e` now.
  static bool slotsName(const ReactiveEntry& e) noexcept;
  // The calling thread's slot, taken at its first delivery: a free one, or
  // a new one linked in front of the others.
  static DeliverySlot* takeOwnSlot() noexcept;
  // An ending mark may end the wait of a destroying thread that hosts the
  // fibers: tells the hosts.
  static void notifyCooperativeWaiters() noexcept;
  static std::atomic<ReactiveEntry*> chunks_[kMaxChunks];
  // The innermost counted delivery mark of the running code: a fiber has
  // its own.
  static constinit thread_local DeliveryMark* innermost_;
  // The OS thread's slot (a fiber never uses it).
  static constinit thread_local DeliverySlot* ownSlot_;
  static std::atomic<DeliverySlot*> slots_;
  static std::atomic<std::uint64_t> waitRounds_;
  static const bool innermostFollowsFibers_;
  // Destroying threads waiting for marks to end while the threads are
  // cooperative.
  static std::atomic<int> cooperativeWaiters_;
};

}  // namespace oxf::internal
