// The process-wide table of time-outs behind OMReactive::scheduleTimeout.
// One mutex guards it; it is never held while user code runs (posts of due
// time-outs, which may reach an overridden OMThread::queueEvent, happen after
// it is released).
//
// The pending time-outs form a binary heap ordered by due time, then by the
// order of scheduling, so a tick takes the due ones out in the order they are
// to arrive, and scheduling and cancelling cost a logarithm of the number
// pending (each time-out knows its place in the heap).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/oxf/om_timeout.h"

namespace oxf {
class OMReactive;
}

namespace oxf::internal {

class TimeoutTable {
 public:
  static constexpr std::size_t kDefaultCapacity = 100;

  static TimeoutTable& instance();

  // Makes sure at least `capacity` time-outs can be outstanding without growth.
  void reserve(std::size_t capacity);

  OMTimeoutHandle schedule(OMReactive& owner, const OMState* state, std::uint32_t ms);
  // Takes an outstanding time-out back; true when it was outstanding (then it
  // will never be delivered).
  bool cancel(OMReactive& owner, OMTimeoutHandle h) noexcept;
  // Takes back up to `n` outstanding time-outs of `owner` (only those of
  // `state` unless `all`), writes their handles to `out`, answers how many.
  // An owner with none outstanding answers 0 without taking the lock.
  std::size_t cancelSome(OMReactive& owner, const OMState* state, bool all, OMTimeoutHandle* out,
                         std::size_t n) noexcept;

  // One tick: posts every pending time-out due at `nowUs` to its owner's
  // thread, earliest due first, equal ones in the order scheduled. A
  // time-out whose queue is full stays pending for the next tick, and so do
  // the later ones for the same thread, so they still arrive in order.
  void tick(std::uint64_t nowUs) noexcept;

  // A time-out came out of a queue: answers the reactive to deliver it to,
  // or null when it was cancelled meanwhile (it is then free again).
  OMReactive* beginDelivery(OMTimeout& t) noexcept;
  // Frees a time-out after delivery, or one thrown away with a queue.
  void release(OMTimeout& t) noexcept;

  std::size_t outstanding() const noexcept;

 private:
  TimeoutTable() = default;
  OMTimeout* slot(std::uint32_t index) const noexcept;
  void growLocked();
  void freeLocked(OMTimeout* t) noexcept;
  void unlinkOwnerLocked(OMTimeout* t) noexcept;
  static bool arrivesBefore(const OMTimeout& a, const OMTimeout& b) noexcept;
  void addActiveLocked(OMTimeout* t) noexcept;
  void removeActiveLocked(OMTimeout* t) noexcept;
  void siftUpLocked(std::size_t i) noexcept;
  void siftDownLocked(std::size_t i) noexcept;

  mutable std::mutex m_;
  std::size_t chunkSize_ = 0;
  std::vector<std::unique_ptr<OMTimeout[]>> chunks_;
  OMTimeout* free_ = nullptr;
  std::vector<OMTimeout*> active_;  // pending, not yet posted: the heap
  std::size_t inUse_ = 0;
  std::uint32_t nextSerial_ = 1;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace oxf::internal
