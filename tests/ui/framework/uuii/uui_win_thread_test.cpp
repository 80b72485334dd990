// The window thread on virtual time: the kit's messages through the thread's
// own queue (dropped before a window loop exists, folded in place, purged),
// the start-up token held until the kit's loop first asks for a message,
// prepare-terminate and terminate with and without a window loop, and the
// holder's shutdown.
#include "ui/framework/uuii/uui_win_thread.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "platform/peg/peg_types.h"
#include "ui/framework/uuii/uui_win_thread_holder.h"

namespace uui_win_thread_test {
namespace {

using UUII::CUUIWinThread;
using Lines = std::vector<std::string>;

// The list of lines the tests compare with. The mutex guards it because scripts and adapters write
// from the window thread's work while the test body reads.
class CLog {
 public:
  void add(std::string s) {
    std::lock_guard lk(m_);
    lines_.push_back(std::move(s));
  }
  // Hands over the lines and leaves the list empty under the same lock, so each check sees what
  // was logged since the previous take.
  Lines take() {
    std::lock_guard lk(m_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex m_;
  Lines lines_;
};

// Turns a token's outcome into a line, so a test can tell "done" from "fatal" and also see that it
// came once. The token keeps a pointer to this object, which therefore has to outlive it.
class CPhase final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { log.add("done"); }
  void confirmFatalError() override { log.add("fatal"); }
  CLog log;
};

// Writes type, value and position, so a left button press with value 1 at (1, 2) becomes "10 1
// 1,2".
std::string describe(const peg::PegMessage& m) {
  return std::to_string(m.type) + " " + std::to_string(m.value()) + " " + std::to_string(m.point.x) +
         "," + std::to_string(m.point.y);
}

// A window loop without a window: runs a script on the window thread, then
// takes the kit's messages until the exit message.
class CScriptedLoop final : public UUII::IUUIWinMsgAdapter {
 public:
  CScriptedLoop(CLog& log, std::function<void(CUUIWinThread&)> script, CPhase* phase = nullptr)
      : log_(log), script_(std::move(script)), phase_(phase) {}
  // Shows the tests when the adapter is destroyed. The log is a fixture member, still there when
  // TearDown destroys the thread.
  ~CScriptedLoop() override { log_.add("gone"); }
  void copyScreenToClipboard() override { log_.add("copy"); }

  void run(SYMI::TConfirmationTokenPtr token) override {
    // The loop gives up its own reference at once. If the confirmation is still missing after the
    // script, it is the thread that holds the token back.
    token = nullptr;
    CUUIWinThread& thread = CUUIWinThread::getInstance();
    // The script runs before the first execute, so what it posts waits together and can still be
    // folded or purged before delivery begins.
    if (script_) script_(thread);
    // Counting with take also empties the phase's log, so a "done" found there later must have
    // come after this line.
    if (phase_ != nullptr) log_.add("before the first pop: " + std::to_string(phase_->log.take().size()));
    peg::PegMessage m;
    // The exit message is logged before the break, which is why expected lists end in "21 0 0,0"
    // ahead of "gone".
    while (thread.execute(&m)) {
      log_.add(describe(m));
      if (m.type == peg::eMsgExit) break;
    }
  }

 private:
  CLog& log_;
  std::function<void(CUUIWinThread&)> script_;
  CPhase* phase_;
};

class WindowThread : public ::testing::Test {
 protected:
  // Virtual time is switched on before the framework starts and before the thread is fetched;
  // TearDown undoes these steps in reverse order.
  void SetUp() override {
    oxf::VirtualClock::enable();
    ASSERT_TRUE(oxf::OXF::initialize());
    oxf::OXF::start();
    thread_ = &CUUIWinThread::getInstance();
  }
  void TearDown() override {
    CUUIWinThread::destroyInstance();
    oxf::OXF::end();
    oxf::VirtualClock::disable();
  }
  // Passes the adapter to the thread, which destroys it when the loop is over, and then drains. On
  // return the script has run and the loop is waiting for its next message.
  void startLoop(std::function<void(CUUIWinThread&)> script, CPhase* phase = nullptr) {
    SYMI::TConfirmationTokenPtr token;
    if (phase != nullptr) token = new SYMI::CConfirmationToken(phase);
    thread_->startWinLoop(new CScriptedLoop(log_, std::move(script), phase), token);
    // Dropped before the drain, so that this function's own reference cannot delay the
    // confirmation under test.
    token = nullptr;
    oxf::VirtualClock::drain();
  }
  // Terminating is a request; the drain carries it out. With a loop running, the exit message has
  // been logged and the adapter is gone on return.
  void endLoop() {
    thread_->terminateWinLoop();
    oxf::VirtualClock::drain();
  }

  CUUIWinThread* thread_ = nullptr;
  CLog log_;
};

// Coordinates are narrowed to 16 bits, so keep them in that range. A null target leaves the
// message untouched by a purge for kThing.
peg::PegMessage message(std::uint16_t type, std::int16_t data, int x, int y, peg::PegThing* to = nullptr) {
  peg::PegMessage m(type, to);
  m.setValue(data);
  m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  return m;
}

// An identity to match messages by, with no object behind it, so it must not be dereferenced.
auto* const kThing = reinterpret_cast<peg::PegThing*>(0x1000);

struct SListCase {
  const char* what;
  std::function<void(CUUIWinThread&)> script;
  Lines delivered;  // before the exit message
};

// The cases share one thread and start a new loop each. The checks for an empty waiting list and
// no adapter show that nothing is carried into the next case.
TEST_F(WindowThread, TheWaitingListDeliversFoldsAndPurgesAsTheTableSays) {
  const std::vector<SListCase> cases = {
      {"in order of posting",
       [](CUUIWinThread& t) {
         const auto a = message(peg::eMsgLButtonDown, 1, 1, 2);
         const auto b = message(peg::eMsgLButtonUp, 0, 3, 4);
         t.postPegMessage(&a);
         t.postPegMessage(&b);
       },
       {"10 1 1,2", "11 0 3,4"}},
      {"two moves fold into the first's place with the second's position",
       [](CUUIWinThread& t) {
         const auto m1 = message(peg::eMsgPointerMove, 0, 1, 1);
         const auto click = message(peg::eMsgLButtonDown, 1, 2, 2);
         const auto m2 = message(peg::eMsgPointerMove, 0, 9, 9);
         t.foldPegMessage(&m1);
         t.postPegMessage(&click);
         // m1 still waits ahead of the click, so m2 gives it the position (9, 9) and adds no
         // entry; the move is then delivered before the click.
         t.foldPegMessage(&m2);
       },
       {"9 0 9,9", "10 1 2,2"}},
      {"a move of another button state is not folded",
       [](CUUIWinThread& t) {
         const auto m1 = message(peg::eMsgPointerMove, 0, 1, 1);
         const auto m2 = message(peg::eMsgPointerMove, 1, 5, 5);
         t.foldPegMessage(&m1);
         // The values 0 and 1 differ, so both moves stay in the list with their own positions.
         t.foldPegMessage(&m2);
       },
       {"9 0 1,1", "9 1 5,5"}},
      {"purged messages are not delivered, nor a move folded into one",
       [](CUUIWinThread& t) {
         const auto mine = message(peg::eMsgPointerMove, 0, 1, 1, kThing);
         const auto other = message(peg::eMsgLButtonDown, 1, 7, 7);
         const auto later = message(peg::eMsgPointerMove, 0, 8, 8, kThing);
         t.postPegMessage(&mine);
         t.postPegMessage(&other);
         t.purgePegMessages(kThing);
         // The purged move still takes part in folding: this one matches it in type, value and
         // target, merges into it and is lost with it. Only the click at (7, 7) is left.
         t.foldPegMessage(&later);
       },
       {"10 1 7,7"}},
  };
  for (const SListCase& c : cases) {
    SCOPED_TRACE(c.what);
    startLoop(c.script);
    endLoop();
    Lines expected = c.delivered;
    expected.push_back("21 0 0,0");
    expected.push_back("gone");
    EXPECT_EQ(log_.take(), expected);
    EXPECT_EQ(thread_->getWaitingCount(), 0u);
    EXPECT_FALSE(thread_->hasAdapter());
  }
}

TEST_F(WindowThread, AMessagePushedBeforeTheLoopStartsIsDropped) {
  const auto early = message(peg::eMsgLButtonDown, 1, 1, 1);
  thread_->postPegMessage(&early);
  // Checked before any loop exists: the message is discarded when posted, not kept for a later
  // loop.
  EXPECT_EQ(thread_->getWaitingCount(), 0u);
  startLoop(nullptr);
  endLoop();
  EXPECT_EQ(log_.take(), (Lines{"21 0 0,0", "gone"}));
}

TEST_F(WindowThread, TheStartUpTokenIsHeldUntilTheFirstPop) {
  CPhase phase;
  startLoop(nullptr, &phase);
  // The loop logged a count of 0 just before its first execute, and "done" is there after the
  // drain, so the confirmation fell between the two.
  EXPECT_EQ(log_.take(), (Lines{"before the first pop: 0"}));
  EXPECT_EQ(phase.log.take(), (Lines{"done"}));
  endLoop();
}

TEST_F(WindowThread, PrepareTerminateWithoutALoopIsAFatalErrorWithOneDone) {
  CPhase without;
  // The token is passed as a temporary, so the test keeps no reference that could hold back the
  // outcome. The phase lives on the stack until after the drain.
  thread_->prepareTerminateWinLoop(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&without)));
  oxf::VirtualClock::drain();
  EXPECT_EQ(without.log.take(), (Lines{"fatal"}));

  startLoop(nullptr);
  CPhase with;
  thread_->prepareTerminateWinLoop(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&with)));
  oxf::VirtualClock::drain();
  EXPECT_EQ(with.log.take(), (Lines{"done"}));
  endLoop();
}

TEST_F(WindowThread, TerminateWithoutALoopDoesNothingWithOneEndsTheLoopAndTheAdapterGoes) {
  endLoop();
  EXPECT_TRUE(log_.take().empty());
  startLoop(nullptr);
  EXPECT_TRUE(thread_->hasAdapter());
  endLoop();
  EXPECT_EQ(log_.take(), (Lines{"21 0 0,0", "gone"}));
  EXPECT_FALSE(thread_->hasAdapter());
  // Later kit messages are dropped again.
  const auto late = message(peg::eMsgLButtonDown, 1, 1, 1);
  // Once the adapter is gone the thread is back in its state from before the first loop, and
  // posting leaves nothing waiting.
  thread_->postPegMessage(&late);
  EXPECT_EQ(thread_->getWaitingCount(), 0u);
}

TEST_F(WindowThread, TheScreenCopyGoesToTheWindowLoopWhenThereIsOne) {
  thread_->copyScreenToClipboard();
  EXPECT_TRUE(log_.take().empty());
  startLoop(nullptr);
  thread_->copyScreenToClipboard();
  // No drain comes between the call and this check, so the copy must reach the adapter before the
  // call returns.
  EXPECT_EQ(log_.take(), (Lines{"copy"}));
  endLoop();
}

TEST_F(WindowThread, TheEndOfTheThreadEndsTheKitsLoopAndThenTheThread) {
  startLoop(nullptr);
  // The end reaches the inner loop first, which gives the kit its exit
  // message; the outer loop then ends the thread.
  thread_->end();
  // There is no drain after end(), so by its return the inner loop has had its exit message, the
  // adapter is destroyed and the thread has stopped.
  EXPECT_FALSE(thread_->isRunning());
  EXPECT_EQ(log_.take(), (Lines{"21 0 0,0", "gone"}));
}

// A statechart on the window thread whose event kModal runs a modal kit
// loop (as a dialog's execution does) until message 0x4001 comes.
class CModalReactive final : public oxf::OMReactive {
 public:
  static constexpr oxf::OMEventId kModal = 9001;
  static constexpr oxf::OMEventId kLater = 9002;
  // Passing the thread to the base class has this object's events dispatched there, in the same
  // loop that delivers the kit's messages.
  CModalReactive(CUUIWinThread& thread, CLog& log) : OMReactive(&thread), log_(log) { (void)startBehavior(); }
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    if (ev.getId() == kLater) log_.add("later");
    if (ev.getId() != kModal) return oxf::eEventConsumed;
    log_.add("modal begins");
    peg::PegMessage m;
    // Calls execute again from inside a dispatch that an outer execute started. Both loops draw on
    // the same thread, so kLater can come up while this handler is still on the stack.
    while (CUUIWinThread::getInstance().execute(&m)) {
      log_.add("modal " + describe(m));
      if (m.type == 0x4001) break;
    }
    log_.add("modal ends");
    return oxf::eEventConsumed;
  }

 private:
  CLog& log_;
};

TEST_F(WindowThread, AnEventOfAStatechartInsideItsOwnDispatchWaitsUntilThatDispatchReturns) {
  CModalReactive reactive(*thread_, log_);
  startLoop([&](CUUIWinThread& t) {
    // A failed ASSERT in a lambda leaves just the lambda; the test body goes on to endLoop.
    ASSERT_TRUE(reactive.send(new oxf::OMEvent(CModalReactive::kModal)));
    ASSERT_TRUE(reactive.send(new oxf::OMEvent(CModalReactive::kLater)));
    const peg::PegMessage close = message(0x4001, 0, 0, 0, kThing);
    t.postPegMessage(&close);
  });
  endLoop();
  // Were kLater dispatched during the modal loop, "later" would stand between "modal begins" and
  // "modal ends". 16385 is 0x4001 in decimal.
  EXPECT_EQ(log_.take(), (Lines{"modal begins", "modal 16385 0 0,0", "modal ends", "later", "21 0 0,0", "gone"}));
  // Destroys the thread while the local reactive still exists; TearDown would do so only after it
  // is gone. The call there is then a harmless repeat.
  CUUIWinThread::destroyInstance();
}

TEST_F(WindowThread, TheHolderShutsDownOnceAndThenHasNoThread) {
  auto* holder = new UUII::CUUIWinThreadHolder();
  EXPECT_EQ(holder->getThread(), thread_);
  holder->shutdown();
  holder->shutdown();
  // The holder lets go of the thread at once, but the object lives on until the holder is deleted,
  // so thread_ may still be used after the drain.
  EXPECT_EQ(holder->getThread(), nullptr);
  oxf::VirtualClock::drain();
  EXPECT_TRUE(thread_->isBehaviorEnded());
  delete holder;
  // From here thread_ dangles. peekInstance is asked because getInstance would supply a thread
  // again.
  EXPECT_EQ(CUUIWinThread::peekInstance(), nullptr);
}

}  // namespace
}  // namespace uui_win_thread_test
