// The race between a delivering thread and a deletion on another thread:
// the delivering thread is stopped between its steps (the mark made, the
// object asked, a mark inside another) while another thread deletes, and
// the deletion must not end while a mark that found the object alive, or
// that may still find it so, stands.
#include "platform/oxf/internal/reactive_registry.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

namespace reactive_registry_test {
namespace {

using oxf::internal::ReactiveRegistry;
using oxf::internal::ReactiveTicket;
using Mark = ReactiveRegistry::DeliveryMark;

// A deletion of `ticket`'s object on a thread of its own.
class Deletion {
 public:
  explicit Deletion(const ReactiveTicket& ticket) : ticket_(ticket) {
    thread_ = std::thread([this] {
      ReactiveRegistry::leave(ticket_);
      left_.store(true);
    });
  }
  ~Deletion() { end(); }
  Deletion(const Deletion&) = delete;
  Deletion& operator=(const Deletion&) = delete;

  // Waits until the deletion has moved the generation on and then has
  // either waited `rounds` more rounds for a delivery, counted from
  // `since`, or ended; answers whether it has ended.
  bool waitedOrLeft(std::uint64_t since, std::uint64_t rounds) const {
    while (ReactiveRegistry::alive(ticket_.entry, ticket_.generation)) std::this_thread::yield();
    while (!left_.load() && ReactiveRegistry::waitRounds() < since + rounds) std::this_thread::yield();
    return left_.load();
  }
  // Waits for the deletion's end; answers whether it ended.
  bool end() {
    if (thread_.joinable()) thread_.join();
    return left_.load();
  }

 private:
  const ReactiveTicket ticket_;
  std::atomic<bool> left_{false};
  std::thread thread_;
};

TEST(DeliveryMarks, ADeletionOnAnotherThreadWaitsForAMarkMadeBeforeItsGenerationMoved) {
  struct Case {
    const char* what;
    bool pauseBeforeTheAsk;  // stopped between the mark and the ask
    bool insideAnother;      // the mark nests in one of the same thread
  };
  constexpr std::array kCases{
      Case{"the mark made, the object not yet asked", true, false},
      Case{"the object asked and found alive", false, false},
      Case{"inside another mark of the thread, not yet asked", true, true},
      Case{"inside another mark of the thread, found alive", false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const ReactiveTicket other = ReactiveRegistry::enter();
    const ReactiveTicket ticket = ReactiveRegistry::enter();
    // The outer delivery, to another object, takes the thread's slot: the
    // mark under test is then one counted on its entry.
    std::optional<Mark> outer;
    if (c.insideAnother) outer.emplace(other.entry, other.generation);
    std::optional<Deletion> deletion;
    bool endedWhileMarked = false;
    const auto deleteNow = [&] {
      const std::uint64_t since = ReactiveRegistry::waitRounds();
      deletion.emplace(ticket);
      endedWhileMarked = deletion->waitedOrLeft(since, 1);
    };
    {
      const Mark mark =
          c.pauseBeforeTheAsk ? Mark(ticket.entry, ticket.generation, deleteNow) : Mark(ticket.entry, ticket.generation);
      if (!c.pauseBeforeTheAsk) {
        ASSERT_TRUE(mark.alive());
        deleteNow();
      } else {
        EXPECT_FALSE(mark.alive()) << "asked after the generation moved: the object is gone";
      }
      EXPECT_FALSE(endedWhileMarked) << "the deletion ended while the mark stood";
    }
    EXPECT_TRUE(deletion->end());
    EXPECT_FALSE(ReactiveRegistry::alive(ticket.entry, ticket.generation));
    outer.reset();
    ReactiveRegistry::leave(other);
  }
}

TEST(DeliveryMarks, AMarkInsideAnotherEndedLeavesTheOuterOneWaitedFor) {
  const ReactiveTicket ticket = ReactiveRegistry::enter();
  std::optional<Deletion> deletion;
  {
    const Mark outer(ticket.entry, ticket.generation);
    ASSERT_TRUE(outer.alive());
    {
      const Mark inner(ticket.entry, ticket.generation);
      ASSERT_TRUE(inner.alive());
      const std::uint64_t since = ReactiveRegistry::waitRounds();
      deletion.emplace(ticket);
      EXPECT_FALSE(deletion->waitedOrLeft(since, 1)) << "ended while both marks stood";
    }
    // Two rounds: at least one whole look at the marks after the inner one
    // ended.
    EXPECT_FALSE(deletion->waitedOrLeft(ReactiveRegistry::waitRounds(), 2))
        << "ended while the outer mark stood";
  }
  EXPECT_TRUE(deletion->end());
}

}  // namespace
}  // namespace reactive_registry_test
