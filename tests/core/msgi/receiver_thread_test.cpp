#include "core/msgi/receiver_thread.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "channel_fixture.h"

namespace receiver_thread_test {
namespace {

using vyxtest::ChannelRuntime;

// The thread side of a receiver alone: bound to the thread it is built on,
// or to the one it is given.
class CThreadSide final : public MSGI::IMsgReceiverThread {
 public:
  CThreadSide() = default;
  explicit CThreadSide(oxf::OMThread* thread) : IMsgReceiverThread(thread) {}
};

std::uintptr_t offsetInLine(const void* address) { return reinterpret_cast<std::uintptr_t>(address) % 64; }

// What a post reads of the automaton (the reactive's first 32 bytes) has a
// cache line to itself, apart from what the receiver's thread writes with
// every message: for a receiver built on its thread, one built for another
// thread and one moved to another thread, whose automaton is made anew.
TEST_F(ChannelRuntime, AReceiversAutomatonStartsPartWayIntoALineOfItsOwn) {
  vyxtest::CRunner& first = thread("First", 10);
  vyxtest::CRunner& second = thread("Second", 11);
  oxf::OMThread* const firstThread = first.getReactiveThread();
  oxf::OMThread* const secondThread = second.getReactiveThread();
  std::unique_ptr<CThreadSide> builtThere = makeOn<CThreadSide>(first);
  std::unique_ptr<CThreadSide> builtFor;
  first.run([&] { builtFor = std::make_unique<CThreadSide>(secondThread); });
  std::unique_ptr<CThreadSide> moved = makeOn<CThreadSide>(first);
  moved->setThread(secondThread);
  struct CCase {
    const char* what;
    const CThreadSide* side;
    oxf::OMThread* thread;
  };
  const std::array<CCase, 3> cases{{{"built on its thread", builtThere.get(), firstThread},
                                    {"built for another thread", builtFor.get(), secondThread},
                                    {"moved to another thread", moved.get(), secondThread}}};
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    const MSGI::IMsgReceiverThread::CAutomaton& automaton = c.side->getAutomaton();
    EXPECT_EQ(offsetInLine(&automaton), MSGI::IMsgReceiverThread::kAutomatonLead);
    EXPECT_EQ(automaton.getReactiveThread(), c.thread);
    EXPECT_EQ(c.side->getThread(), c.thread);
  }
}

}  // namespace
}  // namespace receiver_thread_test
