// Wake-ups held back while one thread posts a burst: the clock's tick posts
// the due time-outs and then the message timers' expiries, often two or more
// events for one framework thread. Woken at the first, that thread takes it
// on another core, sleeps again and is woken again for the next, a trip
// through the scheduler for each. While a batch lives, a post from its
// thread into the queue of a sleeping OS thread counts that consumer in for
// the rest test at once (the post is made) but sends the wake-up when the
// batch ends, once for all the events queued to it meanwhile.
//
// Rules:
// - A batch belongs to the thread that made it and lives on its stack; the
//   batches of one thread nest, the outermost sends.
// - The thread must not wait, inside the batch, for a thread it posted to:
//   that thread sleeps until the batch ends.
// - A queue is held at most once a batch: its sleeping bit is cleared by the
//   first post, so the later ones send nothing. When `kHeld` queues are held
//   the next wake-up is sent at once.
// - A fiber (cooperative threads) is woken at once as before: the fibers
//   run one at a time in the order they became ready, and that order stays.
// - Events keep their order in every queue; only the moment the consumer
//   starts moves, to the end of the burst. A queue held must outlive the
//   batch (no thread ends inside one).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace oxf::internal {

class EventQueue;

class WakeBatch {
 public:
  static constexpr std::size_t kHeld = 64;

  WakeBatch() noexcept;
  // Sends the wake-ups held (the outermost batch).
  ~WakeBatch();
  WakeBatch(const WakeBatch&) = delete;
  WakeBatch& operator=(const WakeBatch&) = delete;

  // How many wake-ups this batch holds now.
  std::size_t held() const noexcept { return count_; }
  // The batch the calling thread's posts go to, or null.
  static WakeBatch* current() noexcept;

 private:
  friend class EventQueue;
  // A sleeping consumer's wake-up: its queue's wake sequence, and the
  // descriptor its watching sleep polls (-1: it sleeps on the sequence).
  struct Held {
    std::atomic<std::uint32_t>* sequence;
    int descriptor;
  };
  // False when the batch is full: the caller sends the wake-up itself.
  bool hold(const Held& wakeUp) noexcept;
  static void send(const Held& wakeUp) noexcept;

  WakeBatch* outer_;
  Held held_[kHeld];
  std::size_t count_ = 0;
};

}  // namespace oxf::internal
