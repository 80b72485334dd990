// The pointing-state message: deltas from the last delivered position, the
// pressed flag, moves merged into the pending move while a receiver has not
// processed it (and never a press or a release), a reader that always sees a
// whole state while moves merge into it from another thread, the click
// command that presses and releases at once, and a burst of touches that
// finds the pool's reserve: dropped in whole clicks, one line a burst.
#include "machine/pdci/msg_pdc_pointing_state_changed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "machine/pdci/pdc_cmds.h"
#include "machine/pdci/pdci_statics.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "support/factory_made.h"
#include "support/stream_forms.h"
#include "support/string_log.h"
#include "core/mmu/bad_alloc.h"

namespace pointing_state_test {
namespace {

using PDCI::CMsgPDCPointingStateChanged;
using Lines = std::vector<std::string>;
using oxf::VirtualClock;

// Notes every pointing state it processes as "<action> <button> <x> <y>
// <dx> <dy>", read as one state; any thread takes the notes.
class CPointingLog final : public CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver {
 public:
  // The state is taken in one call, so the six numbers belong together even if a move is merged
  // into the message meanwhile; separate reads could mix two moves.
  void onCMsgPDCPointingStateChanged(CMsgPDCPointingStateChanged& m) override {
    const CMsgPDCPointingStateChanged::SState s = m.getState();
    log_.add(std::to_string(s.action) + " " + std::to_string(s.button) + " " +
                     std::to_string(s.positionX) + " " + std::to_string(s.positionY) + " " +
                     std::to_string(s.deltaX) + " " + std::to_string(s.deltaY));
  }
  Lines take() { return log_.take(); }

 private:
  vyxtest::CStringLog log_;
};

class PointingStates : public vyxtest::ScriptRuns {
 protected:
  // Registration is done once for the whole suite rather than per test; the click tests need the
  // commands and the streaming test needs the factory's entries.
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    PDCI::registerCommands();
    PDCI::registerMessages();
  }
  void SetUp() override {
    ScriptRuns::SetUp();
    // The last position and the pressed flag are static. Without this the first state's deltas
    // would count from wherever an earlier test ended, not from 0, 0.
    PDCI::detail::forgetPointingState();
    MSGI::startMessageDelivery();
    screen_ = &thread("SCREEN", 15);
    ui_ = &thread("UI", 15);
    // Sender and receiver live on different threads. That is what lets a message wait in the
    // receiver's queue while the sender goes on, the condition for merging.
    sender_ = makeOn<CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender>(*screen_);
    log_ = makeOn<CPointingLog>(*ui_);
  }
  void TearDown() override {
    // A test that stops early may leave the receiver's thread waiting on the flag. It has to be
    // let go first, or the run on that thread below would be stuck behind it.
    letGo();
    screen_->run([this] { sender_.reset(); });
    ui_->run([this] { log_.reset(); });
    PDCI::detail::forgetPointingState();
    ScriptRuns::TearDown();
  }
  // Sends from the screen's thread; answers whether the channel took it.
  bool point(std::int32_t action, std::int32_t x, std::int32_t y) {
    bool taken = false;
    // The channel reports through the last argument whether it took the message; without such a
    // report the answer stays false.
    screen_->run([&] { (void)sender_->send(new CMsgPDCPointingStateChanged(action, 1, x, y), nullptr, &taken); });
    return taken;
  }
  // Keeps the receiver's thread busy: what it is sent waits in its queue.
  void hold() {
    busy_ = std::make_unique<oxf::OMOSEventFlag>();
    // The posted job gets the bare pointer, not the member. The flag must therefore live until the
    // wait is over, which letGo sees to.
    oxf::OMOSEventFlag* const busy = busy_.get();
    // Posted rather than run, since the caller must not wait for a job that ends only with letGo.
    ui_->post([busy] { busy->wait(); });
    // Once drained, the receiver's thread is in its wait, so nothing sent from here on is
    // processed before letGo.
    VirtualClock::drain();
  }
  // Lets the receiver's thread process its queue.
  void letGo() {
    // Makes a second call harmless, as TearDown calls this whether or not a test held the thread.
    if (busy_ == nullptr) return;
    busy_->signal();
    // The drain lets the job leave its wait and the queued messages be processed; only then may
    // the flag go.
    VirtualClock::drain();
    busy_.reset();
  }

  vyxtest::CRunner* screen_ = nullptr;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender> sender_;
  std::unique_ptr<CPointingLog> log_;
  std::unique_ptr<oxf::OMOSEventFlag> busy_;
};

// ---------------------------------------------------------------- sequences

enum EAct { eRelease = 0, ePress = 1, eMove = 2, eHold, eLetGo };

// The ends of the 32-bit range, at which the deltas are expected to stop instead of wrapping
// round.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The first three acts are sent with their own number as the message's action. Holding and letting
// go send nothing, and their position is ignored.
struct SAct {
  EAct act;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// One run from a forgotten state. The string "taken" has no digit for holding or letting go:
// press, hold, three moves and letting go give "1111".
struct SSequence {
  const char* what;
  std::vector<SAct> acts;
  // For example, a press at 4, 6 and then waiting moves to 10, 10, to 12, 15 and to 20, 30 have
  // deltas 6+2+8=16 and 4+5+15=24, so one line "2 1 20 30 16 24" replaces three.
  Lines processed;     // by the receiver, in order: "action button x y dx dy"
  std::string taken;   // per pointing state sent: 1 when the channel took it
  bool pressed;        // the class's flag at the end
};

TEST_F(PointingStates, EachSequenceReachesTheReceiverAsTheMergingRulesSay) {
  // Merging can reorder what the receiver sees. With a move to 10, 10, a press at 11, 11 and a
  // move to 20, 20 waiting, the last move joins the first: its deltas are 10+9=19, and it is
  // processed at 20, 20 ahead of the press. In the last row the x deltas 2147483647 and 6 would
  // sum to 2147483653 and stay at 2147483647.
  const std::vector<SSequence> sequences{
      {"the first state's deltas are its position",
       {{eMove, 30, 40}},
       {"2 1 30 40 30 40"},
       "1",
       false},
      {"press and release at one position: the release has no deltas",
       {{ePress, 100, 50}, {eRelease, 100, 50}},
       {"1 1 100 50 100 50", "0 1 100 50 0 0"},
       "11",
       false},
      {"a move leaves the pressed flag",
       {{ePress, 5, 5}, {eMove, 6, 8}},
       {"1 1 5 5 5 5", "2 1 6 8 1 3"},
       "11",
       true},
      {"a move processed before the next: both reach the receiver",
       {{eMove, 10, 10}, {eMove, 12, 15}},
       {"2 1 10 10 10 10", "2 1 12 15 2 5"},
       "11",
       false},
      {"three moves while the first waits: merged into it, position of the last, deltas summed",
       {{ePress, 4, 6}, {eHold}, {eMove, 10, 10}, {eMove, 12, 15}, {eMove, 20, 30}, {eLetGo}},
       {"1 1 4 6 4 6", "2 1 20 30 16 24"},
       "1111",
       true},
      {"a press while a move waits is never merged; the move after it is",
       {{eHold}, {eMove, 10, 10}, {ePress, 11, 11}, {eMove, 20, 20}, {eLetGo}},
       {"2 1 20 20 19 19", "1 1 11 11 1 1"},
       "111",
       true},
      {"a move after a release merges into the earlier move, processed before the release",
       {{eHold}, {eMove, 10, 10}, {eRelease, 10, 10}, {eMove, 30, 40}, {eLetGo}},
       {"2 1 30 40 30 40", "0 1 10 10 0 0"},
       "111",
       false},
      {"the second of two processed moves is the pending one: a third merges into it",
       {{eMove, 10, 10}, {eHold}, {eMove, 12, 15}, {eMove, 13, 17}, {eLetGo}},
       {"2 1 10 10 10 10", "2 1 13 17 3 7"},
       "111",
       false},
      {"a movement across the whole 32-bit range stays at its ends",
       {{eMove, kMax, kMin}, {eMove, kMin, kMax}},
       {"2 1 2147483647 -2147483648 2147483647 -2147483648",
        "2 1 -2147483648 2147483647 -2147483648 2147483647"},
       "11",
       false},
      {"merged movements summing beyond the 32-bit range stay at its ends",
       {{eMove, kMin, kMax}, {eHold}, {eMove, -1, 0}, {eMove, 5, -6}, {eLetGo}},
       {"2 1 -2147483648 2147483647 -2147483648 2147483647", "2 1 5 -6 2147483647 -2147483648"},
       "111",
       false},
  };
  for (const SSequence& s : sequences) {
    SCOPED_TRACE(s.what);
    // Rows are independent: the first state of each one counts its deltas from 0, 0 again.
    PDCI::detail::forgetPointingState();
    std::string taken;
    for (const SAct& a : s.acts) {
      if (a.act == eHold) {
        hold();
      } else if (a.act == eLetGo) {
        letGo();
      } else {
        taken += point(a.act, a.x, a.y) ? "1" : "0";
      }
    }
    EXPECT_EQ(log_->take(), s.processed);
    EXPECT_EQ(taken, s.taken);
    EXPECT_EQ(CMsgPDCPointingStateChanged::isPressed(), s.pressed);
    // Letting go has no position, so the state before it counts; the rows that end with it have a
    // move there. The last position follows the latest state sent, even when that was merged into
    // an earlier message and a press was processed after it.
    const SAct& last = s.acts.back().act == eLetGo ? s.acts[s.acts.size() - 2] : s.acts.back();
    EXPECT_EQ(CMsgPDCPointingStateChanged::getLastPositionX(), last.x);
    EXPECT_EQ(CMsgPDCPointingStateChanged::getLastPositionY(), last.y);
  }
}

TEST_F(PointingStates, WithoutReceiversAMoveIsNotTakenAndTheNextOneIsNotMergedIntoIt) {
  // Removes the fixture's only receiver, on its own thread, so the channel has nobody to deliver
  // to.
  ui_->run([this] { log_.reset(); });
  EXPECT_FALSE(point(eMove, 1, 2));
  EXPECT_FALSE(point(eMove, 3, 4)) << "nobody held the first one: the second goes its own way";
  // The last position moves on even though nobody took the message.
  EXPECT_EQ(CMsgPDCPointingStateChanged::getLastPositionX(), 3);
  EXPECT_EQ(CMsgPDCPointingStateChanged::getLastPositionY(), 4);
}

// A receiver that keeps the first move it gets, as a slow screen would.
class CKeepingReceiver final : public CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver {
 public:
  // Gives back the reference taken on delivery; without it the message would never return to its
  // pool.
  ~CKeepingReceiver() override {
    if (CMsgPDCPointingStateChanged* const kept = kept_.load()) kept->release();
  }
  void onCMsgPDCPointingStateChanged(CMsgPDCPointingStateChanged& m) override {
    // Later deliveries are ignored, so one message stays the kept one and a single reference is
    // owed.
    if (kept_ != nullptr) return;
    // The reference comes before the pointer is published: whoever reads the pointer finds a
    // message that is already held. Holding it is what keeps it open for merging after the
    // delivery.
    m.addRef();
    kept_.store(&m);
  }
  CMsgPDCPointingStateChanged* kept() const { return kept_.load(); }

 private:
  std::atomic<CMsgPDCPointingStateChanged*> kept_{nullptr};
};

TEST_F(PointingStates, AReaderSeesWholeStatesWhileMovesMergeIntoTheMessageFromAnotherThread) {
  // The log goes, so that the keeper alone decides how long the first move stays pending.
  ui_->run([this] { log_.reset(); });
  auto keeper = makeOn<CKeepingReceiver>(*ui_);
  (void)point(eMove, 1, 2);
  CMsgPDCPointingStateChanged* const kept = keeper->kept();
  ASSERT_NE(kept, nullptr);
  // Every move lies on y = 2x, so a whole state has y = 2x and dy = 2dx.
  constexpr std::int32_t kMoves = 300;
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    // Reads on until the moves are over, and at least 100 times, so a fast sender cannot finish
    // before the reader has tested anything.
    while (!done.load() || reads.load() < 100) {
      const CMsgPDCPointingStateChanged::SState s = kept->getState();
      // The deltas count from 0, 0 and merging sums them, so in a whole state they equal the
      // position too. After the move to 3, 6 the state is 3, 6 with deltas 3, 6.
      if (s.positionY != 2 * s.positionX || s.deltaY != 2 * s.deltaX || s.deltaX != s.positionX) ++torn;
      ++reads;
    }
  });
  screen_->run([&] {
    // The move to 1, 2 was the first, so 299 more follow, each adding 1 and 2 to the deltas: 300
    // and 600 at the end.
    for (std::int32_t i = 2; i <= kMoves; ++i) {
      (void)sender_->send(new CMsgPDCPointingStateChanged(eMove, 1, i, 2 * i));
    }
  });
  done.store(true);
  // The reader uses the bare pointer, so it has to end before the keeper gives the message back.
  reader.join();
  EXPECT_EQ(torn.load(), 0);
  const CMsgPDCPointingStateChanged::SState s = kept->getState();
  EXPECT_EQ(s.positionX, kMoves);
  EXPECT_EQ(s.positionY, 2 * kMoves);
  EXPECT_EQ(s.deltaX, kMoves) << "every move's deltas kept";
  EXPECT_EQ(s.deltaY, 2 * kMoves);
  ui_->run([&] { keeper.reset(); });
}

// ---------------------------------------------------------------- streaming

TEST_F(PointingStates, TheMessageStreamsActionButtonAndPositionButNoDeltas) {
  PDCI::detail::forgetPointingState();
  (void)point(ePress, 7, 9);
  // Made but not sent. Seen from the press at 7, 9 this move measures 13 and 21, yet neither the
  // text nor the message read back may carry that.
  CMsgPDCPointingStateChanged message(eMove, 1, 20, 30);
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, message);
  const std::vector<std::string> order{"<Action>", "<Button>", "<PositionX>", "<PositionY>"};
  for (std::size_t i = 1; i < order.size(); ++i) {
    ASSERT_NE(text.find(order[i]), std::string::npos) << text;
    EXPECT_LT(text.find(order[i - 1]), text.find(order[i])) << text;
  }
  EXPECT_EQ(text.find("Delta"), std::string::npos) << text;
  for (const auto form : {vyxtest::EStreamForm::eAttributeXml, vyxtest::EStreamForm::eByteStream}) {
    CMsgPDCPointingStateChanged back;
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, message), back), SERI::eStateOk);
    const CMsgPDCPointingStateChanged::SState s = back.getState();
    EXPECT_EQ(s.action, 2);
    EXPECT_EQ(s.button, 1);
    EXPECT_EQ(s.positionX, 20);
    EXPECT_EQ(s.positionY, 30);
    EXPECT_EQ(s.deltaX, 0) << "a new message has no deltas";
  }
  vyxtest::expectFactoryMakes({"CMsgPDCPointingStateChanged"});
}

// ---------------------------------------------------------------- click

TEST_F(PointingStates, TheClickCommandPressesAndReleasesAndSucceedsWithoutWaitingForAnyReceiver) {
  // With the receiver's thread blocked, the command can succeed at once only if it does not wait
  // for the processing.
  hold();
  vyxtest::CExecuterRecorder outcome;
  // Virtual time, so "@0" is exact: the outcome came without the clock advancing.
  const std::uint64_t began = VirtualClock::nowMs();
  (void)start(vyxtest::script({{"CCmdPDCClick", vyxtest::value("Button", "1") + vyxtest::value("PositionX", "100") +
                                                    vyxtest::value("PositionY", "50")}}),
              outcome);
  EXPECT_EQ(vyxtest::outcomeSince(outcome, began), "successful@0") << "while the receiver is still busy";
  EXPECT_EQ(log_->take(), Lines{});
  letGo();
  EXPECT_EQ(log_->take(), (Lines{"1 1 100 50 100 50", "0 1 100 50 0 0"}));
  EXPECT_FALSE(CMsgPDCPointingStateChanged::isPressed());
}


// ---------------------------------------------------------------- room

std::atomic<int> gEmptyPools{0};
void countEmptyPool(const char*, int) { ++gEmptyPools; }

TEST_F(PointingStates, ABurstOfClicksWhileTheScreenIsBusyKeepsThePoolsReserveAndDropsWholeClicksWithOneLine) {
  gEmptyPools = 0;
  // The callback is shared by the whole process; the one in place before is kept and set again at
  // the end.
  const MMU::CBadAlloc::TMemoryPoolEmptyCallback before = MMU::CBadAlloc::setMemoryPoolEmptyCallback(countEmptyPool);
  // 40 clicks make 80 messages. The test needs that to be more than the pool can give, as it
  // expects some clicks to be dropped.
  constexpr int kClicks = 40;
  std::vector<vyxtest::CXmlCommand> clicks;
  for (int i = 0; i < kClicks; ++i) {
    clicks.push_back({"CCmdPDCClick", vyxtest::value("Button", "1") + vyxtest::value("PositionX", std::to_string(i)) +
                                          vyxtest::value("PositionY", "50")});
  }
  // A reference to running totals, which is why the loop notes them before a burst and compares
  // differences.
  const MSGI::CInputDrops& drops = CMsgPDCPointingStateChanged::inputGate().getDrops();
  // The second round shows that the pool recovers once the screen has caught up, and that fresh
  // drops then count as a burst of their own.
  for (int burst = 1; burst <= 2; ++burst) {
    SCOPED_TRACE("burst " + std::to_string(burst));
    const std::uint64_t droppedBefore = drops.getDroppedCount();
    const std::uint64_t burstsBefore = drops.getBurstCount();
    hold();
    vyxtest::CExecuterRecorder outcome;
    const std::uint64_t began = VirtualClock::nowMs();
    (void)start(vyxtest::script(clicks), outcome);
    EXPECT_EQ(vyxtest::outcomeSince(outcome, began), "successful@0");
    // Checked while the receiver is still held, when the waiting messages occupy the pool.
    EXPECT_GE(CMsgPDCPointingStateChanged::getPool().getFreeCount(), CMsgPDCPointingStateChanged::kReservedMessages);
    letGo();
    const Lines processed = log_->take();
    ASSERT_EQ(processed.size() % 2, 0u);
    for (std::size_t i = 0; i < processed.size(); i += 2) {
      // The x starts after "1 1 ", at index 4, and ends at the next blank: "1 1 12 50 …" gives
      // "12".
      const std::string x = processed[i].substr(4, processed[i].find(' ', 4) - 4);
      // Only the start of the press is compared, since its deltas depend on which clicks before it
      // were dropped. The release stays in place, so its deltas are known to be 0.
      EXPECT_EQ(processed[i].rfind("1 1 " + x + " 50", 0), 0u) << "a press first: " << processed[i];
      EXPECT_EQ(processed[i + 1], "0 1 " + x + " 50 0 0") << "then its own release";
    }
    // A dropped click counts twice, once for its press and once for its release. Together with the
    // processed pairs the halves must add up to the 40 clicks.
    const std::uint64_t droppedClicks = (drops.getDroppedCount() - droppedBefore) / 2;
    EXPECT_GT(processed.size(), 0u);
    EXPECT_GT(droppedClicks, 0u);
    EXPECT_EQ(processed.size() / 2 + droppedClicks, static_cast<std::size_t>(kClicks));
    EXPECT_EQ(drops.getBurstCount() - burstsBefore, 1u) << "one line for the burst";
    EXPECT_TRUE(traced("touches dropped: they come faster than the machine takes them"));
    EXPECT_FALSE(CMsgPDCPointingStateChanged::isPressed());
  }
  EXPECT_EQ(gEmptyPools.load(), 0) << "no pool ran dry";
  (void)MMU::CBadAlloc::setMemoryPoolEmptyCallback(before);
}

TEST_F(PointingStates, APressIsTakenOnlyWithRoomForItsReleaseWhichMayUseTheReserve) {
  const std::int32_t reserve = CMsgPDCPointingStateChanged::kReservedMessages;
  std::vector<CMsgPDCPointingStateChanged*> taken;
  // Takes messages without sending them until just the given number is free; the added references
  // keep them out of the pool.
  const auto takeUntilFree = [&taken](std::int32_t free) {
    while (CMsgPDCPointingStateChanged::getPool().getFreeCount() > free) {
      taken.push_back(new CMsgPDCPointingStateChanged(eMove, 1, 0, 0));
      taken.back()->addRef();
    }
  };
  // Hands over plain values instead of a finished message, unlike point, so the test itself takes
  // nothing from the pool here. An answer of 0 means nothing was sent.
  const auto typed = [this](std::int32_t action, std::int32_t x) {
    std::uint32_t sent = 0;
    screen_->run([&] { sent = sender_->send(action, 1, x, 9); });
    return sent != 0;
  };
  // One message above the reserve is enough for a move, but a press also needs room for its
  // release.
  takeUntilFree(reserve + 1);
  EXPECT_FALSE(CMsgPDCPointingStateChanged::hasRoomFor(ePress));
  EXPECT_TRUE(CMsgPDCPointingStateChanged::hasRoomFor(eMove));
  EXPECT_FALSE(typed(ePress, 1)) << "no room for the press and its release";
  EXPECT_FALSE(typed(eRelease, 1)) << "the release of a dropped press goes with it";
  // Two above the reserve now, which is the least a press is taken with. The message leaves the
  // list as well, so the loop at the end does not release it again.
  taken.back()->release();
  taken.pop_back();
  EXPECT_TRUE(typed(ePress, 2));
  takeUntilFree(reserve);
  EXPECT_FALSE(CMsgPDCPointingStateChanged::hasRoomFor(eMove)) << "only the reserve is left";
  EXPECT_FALSE(typed(eMove, 5));
  EXPECT_TRUE(typed(eRelease, 2)) << "the release of a press taken uses the reserve";
  // The press has deltas 2 and 9, counted from 0, 0: the dropped press at 1, 9 did not touch the
  // last position, or they would be 1 and 0.
  EXPECT_EQ(log_->take(), (Lines{"1 1 2 9 2 9", "0 1 2 9 0 0"}));
  EXPECT_FALSE(CMsgPDCPointingStateChanged::isPressed());
  for (CMsgPDCPointingStateChanged* m : taken) m->release();
}

}  // namespace
}  // namespace pointing_state_test
