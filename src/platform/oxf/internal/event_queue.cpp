#include "platform/oxf/internal/event_queue.h"

#include <linux/futex.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/os/os_thread.h"
#include "platform/oxf/internal/cooperative.h"
#include "platform/oxf/internal/quiescence.h"
#include "platform/oxf/internal/virtual_time.h"
#include "platform/oxf/internal/wake_batch.h"

namespace oxf::internal {
namespace {
// About ten microseconds of watching before the consumer sleeps.
constexpr int kSpinsBeforeSleep = 256;

// On virtual time the sleep and the wake-up go straight to the kernel. The
// library's atomic wait spins and yields the processor a few times first:
// the watching above has done its share of that already, and with the whole
// machine's threads stepping together on fewer cores than busy threads,
// each yield is a trip through the scheduler that the wake-up then pays for
// again. On real time the library's wait stays: its short yielding keeps a
// thread that is answered within microseconds (a request and its reply)
// from parking. Virtual time is switched only while no runtime runs, so a
// sleeper and its waker always use the same kind.
int* futexWord(std::atomic<std::uint32_t>& word) noexcept {
  static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(int));
  return reinterpret_cast<int*>(&word);
}

void sleepWhile(std::atomic<std::uint32_t>& word, std::uint32_t value) noexcept {
  while (word.load(std::memory_order_acquire) == value) {
    // Returns at once when the word has moved on meanwhile (EAGAIN), or on a
    // signal (EINTR); the loop looks again.
    (void)::syscall(SYS_futex, futexWord(word), FUTEX_WAIT_PRIVATE, static_cast<int>(value), nullptr,
                    nullptr, 0);
  }
}

void wakeOne(std::atomic<std::uint32_t>& word) noexcept {
  (void)::syscall(SYS_futex, futexWord(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// The calling thread's outermost wake batch.
thread_local WakeBatch* tWakeBatch = nullptr;
}  // namespace

WakeBatch::WakeBatch() noexcept : outer_(tWakeBatch) {
  if (outer_ == nullptr) tWakeBatch = this;
}

WakeBatch::~WakeBatch() {
  if (outer_ != nullptr) return;
  tWakeBatch = nullptr;
  for (std::size_t i = 0; i < count_; ++i) send(held_[i]);
}

WakeBatch* WakeBatch::current() noexcept { return tWakeBatch; }

bool WakeBatch::hold(const Held& wakeUp) noexcept {
  if (count_ == kHeld) return false;
  held_[count_++] = wakeUp;
  return true;
}

void WakeBatch::send(const Held& wakeUp) noexcept {
  wakeUp.sequence->fetch_add(1, std::memory_order_release);
  if (wakeUp.descriptor >= 0) {
    const std::uint64_t one = 1;
    (void)::write(wakeUp.descriptor, &one, sizeof one);
    return;
  }
  if (virtualActive()) {
    wakeOne(*wakeUp.sequence);
  } else {
    wakeUp.sequence->notify_one();
  }
}

EventQueue::EventQueue(std::string name, std::size_t capacity, std::size_t reserve)
    : name_(std::move(name)),
      capacity_(capacity == 0 ? 1 : capacity),
      slotCount_(capacity_ + reserve) {
  std::uint64_t ring = 1;
  while (ring < slotCount_) ring <<= 1;
  mask_ = ring - 1;
  slots_ = new Slot[ring];
  // Slot i is free for position i; a published slot holds position + 1.
  for (std::uint64_t i = 0; i < ring; ++i) {
    slots_[i].seq.store(i, std::memory_order_relaxed);
    slots_[i].ev = nullptr;
  }
  Quiescence::addQueue(this);
}

EventQueue::~EventQueue() {
  Quiescence::removeQueue(this);
  if (wakeFd_ >= 0) (void)::close(wakeFd_);
  delete[] slots_;
}

void EventQueue::waitNonEmpty() noexcept {
  const std::uint64_t h = head_.load(std::memory_order_relaxed);
  const Slot& next = slots_[h & mask_];
  // On virtual time the consumer sleeps at once. When no other counted
  // thread runs, a post comes mostly from the clock's thread, which waits
  // for this one to rest first: watching would only delay that. When others
  // run, the machine's threads step together, mostly on fewer cores than
  // there are threads: the watch takes a core from the thread about to post
  // and costs, a turn of the shaft on OS threads, about a third of the
  // processor time the whole system spends on it, for a wake-up the kernel
  // gives in a few microseconds. (A thread back from a wait outside the
  // runtime may post meanwhile; the sleep below takes that too.)
  // A fiber never watches its next slot: nothing else runs on its OS thread
  // meanwhile. A consumer that watches a descriptor sleeps at once as well:
  // what wakes it is mostly the descriptor, which the slot does not show.
  FiberThread* fiber = Cooperative::current();
  const bool watching = fiber == nullptr && watchedFd_.load(std::memory_order_relaxed) >= 0;
  const int spins = fiber != nullptr || watching || virtualActive() ? 0 : kSpinsBeforeSleep;
  for (int i = 0; i < spins; ++i) {
    if (next.seq.load(std::memory_order_acquire) == h + 1) return;
    osl::relaxWhileSpinning();
  }
  const std::uint32_t seq = wakeSeq_.load(std::memory_order_acquire);
  ThreadRecord* self = Quiescence::current();
  sleeper_ = self;
  sleeperFiber_ = fiber;
  sleepsWatching_ = watching;
  std::uint64_t expected = h << 1;
  if (!tail_.compare_exchange_strong(expected, (h << 1) | 1, std::memory_order_acq_rel,
                                     std::memory_order_acquire)) {
    // A post has claimed a position: its event is (about to be) there.
    if (slots_[h & mask_].seq.load(std::memory_order_acquire) != h + 1) ::sched_yield();
    return;
  }
  // A post after the bit was set has already counted us back in; the two
  // updates then cancel out and the wait below returns at once.
  Quiescence::noteBlocking(self, kWaitsOnItsQueue);
  if (fiber != nullptr) {
    while (wakeSeq_.load(std::memory_order_acquire) == seq) Cooperative::block(kWaitsOnItsQueue);
    return;
  }
  if (watching) {
    sleepWatching(h, seq, self);
    return;
  }
  if (virtualActive()) {
    sleepWhile(wakeSeq_, seq);
    return;
  }
  while (wakeSeq_.load(std::memory_order_acquire) == seq) {
    wakeSeq_.wait(seq, std::memory_order_acquire);
  }
}

void EventQueue::sleepWatching(std::uint64_t h, std::uint32_t seq, ThreadRecord* self) noexcept {
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {watchedFd_.load(std::memory_order_relaxed), POLLIN, 0}};
  nfds_t count = 2;
  while (wakeSeq_.load(std::memory_order_acquire) == seq) {
    fds[0].revents = 0;
    fds[1].revents = 0;
    if (::poll(fds, count, -1) < 0) continue;  // a signal: look again
    if (fds[0].revents != 0) {
      // Written by this wake-up, or late by one before: the sequence tells.
      std::uint64_t posts = 0;
      (void)::read(wakeFd_, &posts, sizeof posts);
    }
    if (count == 1 || fds[1].revents == 0 || wakeSeq_.load(std::memory_order_acquire) != seq) continue;
    std::uint64_t expected = (h << 1) | 1;
    if (!tail_.compare_exchange_strong(expected, h << 1, std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
      // A post has claimed a position and is waking us: that wake-up counts
      // us in. The descriptor stays watched for the next wait.
      count = 1;
      continue;
    }
    // Nobody posted, nobody wakes us: we count ourselves in, as a thread
    // back from a call outside the runtime does, and only then end the
    // watch, so that the rest test never finds us asleep without it. The
    // watcher may let the descriptor go once the watch has ended.
    Quiescence::noteWoken(self);
    const ReadyFn ready = ready_;
    void* const context = readyContext_;
    endWatch();
    ready(context);
    return;
  }
}

bool EventQueue::watchReadable(int fd, ReadyFn ready, void* context) noexcept {
  // A fiber's wait must not hold up the OS thread it shares with the others:
  // its descriptor is read elsewhere.
  if (Cooperative::current() != nullptr) return false;
  if (wakeFd_ < 0) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return false;
  }
  ready_ = ready;
  readyContext_ = context;
  watchedFd_.store(fd, std::memory_order_release);
  return true;
}

void EventQueue::stopWatching(const void* context) noexcept {
  if (readyContext_ == context) endWatch();
}

void EventQueue::endWatch() noexcept {
  watchedFd_.store(-1, std::memory_order_release);
  ready_ = nullptr;
  readyContext_ = nullptr;
}

bool EventQueue::watchedIsReadable() const noexcept {
  const int fd = watchedFd_.load(std::memory_order_acquire);
  if (fd < 0) return false;
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

void EventQueue::wakeConsumer() noexcept {
  Quiescence::noteWoken(sleeper_);
  if (FiberThread* fiber = sleeperFiber_) {
    Cooperative::wakeAfterAdding(fiber, wakeSeq_);
    return;
  }
  // Read before the sequence moves: the consumer may then sleep again. Until
  // then it sleeps, so a batch may send this later.
  const WakeBatch::Held wakeUp{&wakeSeq_, sleepsWatching_ ? wakeFd_ : -1};
  if (WakeBatch* batch = tWakeBatch; batch != nullptr && batch->hold(wakeUp)) return;
  WakeBatch::send(wakeUp);
}

}  // namespace oxf::internal
