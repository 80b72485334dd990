/*
 * Covers modal runs, closing, client areas and the message window. A modal run is started by
 * execute() on the window and takes messages from the same queue as the manager's own loop, so the
 * tests queue everything beforehand and then check who received what and what was left over.
 * Windows run modally here are local objects, while those added to pm and closed outside a run are
 * allocated with new, because closing them leads to deletion.
 */
#include "platform/peg/peg_window.h"

#include <gtest/gtest.h>

#include "peg_fixture.h"

namespace peg_window_test {
namespace {

using peg::PegMessage;
using peg::PegRect;
using pegtest::Probe;

class ModalRun : public pegtest::KitTest {};
class Windows : public pegtest::KitTest {};

// A window that records the messages of its modal run.
class RecordingWindow : public peg::PegWindow {
 public:
  using PegWindow::PegWindow;
  int message(const PegMessage& m) override {
    // Recorded before the base class acts, so the list has the order of arrival even when handling
    // a message brings on further ones.
    types.push_back(m.type);
    return PegWindow::message(m);
  }
  std::vector<std::uint16_t> types;
};

TEST_F(ModalRun, ItRunsUntilItsWindowIsClosedAndAnswersTheClose) {
  auto* below = new Probe(PegRect(0, 0, 479, 272));
  pm->add(below, false);
  // A local object: the close must end the run and take the window off the tree, not destroy it.
  RecordingWindow window(PegRect(100, 100, 199, 199));
  queue->push(PegMessage(peg::eMsgFirstUser, &window));
  PegMessage outside(peg::eMsgLButtonDown);
  outside.point = {10, 10};
  queue->push(outside);  // outside the modal window: nobody gets it
  PegMessage inside(peg::eMsgLButtonDown);
  inside.point = {150, 150};
  queue->push(inside);
  queue->push(PegMessage(peg::eMsgClose, &window));
  queue->push(PegMessage(peg::eMsgFirstUser + 1, &window));
  // Forgets the show message from add(), so that anything found later must have come during the
  // modal run.
  below->got.clear();
  EXPECT_EQ(window.execute(), peg::eMsgClose);
  EXPECT_EQ(window.types, (std::vector<std::uint16_t>{peg::eMsgShow, peg::eMsgFirstUser,
                                                      peg::eMsgLButtonDown, peg::eMsgClose,
                                                      peg::eMsgHide}));
  EXPECT_TRUE(below->got.empty());
  EXPECT_EQ(window.parent(), nullptr) << "taken off when the run ends";
  EXPECT_FALSE(window.isModal());
  EXPECT_EQ(queue->size(), 1u) << "what came after the close waits for the next loop";
}

TEST_F(ModalRun, TheExitMessageEndsTheRunAndIsLeftForTheOuterLoop) {
  RecordingWindow window(PegRect(0, 0, 9, 9));
  queue->push(PegMessage(peg::eMsgExit, pm.get()));
  EXPECT_EQ(window.execute(), peg::eMsgExit);
  // Nothing is pushed in between: the modal run has to leave the exit message in the queue, or
  // this loop would not return it.
  EXPECT_EQ(pm->execute(), peg::eMsgExit);
}

// A window whose modal run, at its first message, opens a second one.
class NestingWindow : public RecordingWindow {
 public:
  using RecordingWindow::RecordingWindow;
  int message(const PegMessage& m) override {
    // The inner run starts while the outer run is still dispatching this message, so the outer one
    // cannot go on until the inner one has returned.
    if (m.type == peg::eMsgFirstUser && inner != nullptr) innerResult = inner->execute();
    return RecordingWindow::message(m);
  }
  RecordingWindow* inner = nullptr;
  int innerResult = 0;
};

TEST_F(ModalRun, ClosingTheModalWindowsEndsNestedRunsInnermostFirst) {
  NestingWindow outer(PegRect(0, 0, 99, 99));
  RecordingWindow inner(PegRect(10, 10, 49, 49));
  outer.inner = &inner;
  // Inside the inner run the modal windows are asked to close; what is
  // queued behind the closes waits for the loop outside both runs.
  struct Closer : peg::PegThing {
    using PegThing::PegThing;
    int message(const PegMessage& m) override {
      if (m.type == peg::eMsgFirstUser + 2) {
        // The closes are queued, not carried out here, so the message pushed next stands behind
        // them.
        presentation()->closeModalWindows();
        messageQueue()->push(PegMessage(peg::eMsgFirstUser + 1, presentation()));
      }
      return 0;
    }
  } closer(PegRect(0, 0, 0, 0));
  queue->push(PegMessage(peg::eMsgFirstUser, &outer));
  // The outer run takes the first message and starts the inner run, which then takes this one. The
  // inner run ends at its own close, and the outer run at the one after it.
  queue->push(PegMessage(peg::eMsgFirstUser + 2, &closer));
  EXPECT_EQ(outer.execute(), peg::eMsgClose);
  EXPECT_EQ(outer.innerResult, peg::eMsgClose);
  EXPECT_FALSE(inner.isModal());
  EXPECT_EQ(pm->modalWindow(), nullptr);
  ASSERT_EQ(queue->size(), 1u) << "the message queued behind the closes comes after both runs";
  EXPECT_EQ(drainQueue()[0].type, peg::eMsgFirstUser + 1);
}

TEST_F(Windows, AClosedWindowThatDoesNotRunModallyIsDestroyed) {
  auto* window = new peg::PegWindow(PegRect(0, 0, 49, 49));
  pm->add(window, false);
  pm->dispatch(PegMessage(peg::eMsgClose, window));
  EXPECT_EQ(window->parent(), nullptr);
  const auto waiting = drainQueue();
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0].type, peg::eMsgDestroy);
  EXPECT_EQ(waiting[0].source, window);
  // Delivers the destroy message, which deletes the window; the pointer is dead afterwards.
  pm->dispatch(waiting[0]);
}

TEST_F(Windows, TheClientAreaLiesInsideTheFrameAndBelowTheTitle) {
  struct Case {
    std::uint32_t style;
    int inset;
  };
  constexpr std::array<Case, 5> cases{{{peg::eFrameNone, 0},
                                       {peg::eFrameThin, 1},
                                       {peg::eFrameRaised, 2},
                                       {peg::eFrameRecessed, 2},
                                       {peg::eFrameThick, 3}}};
  for (const auto& c : cases) {
    peg::PegWindow w(PegRect(10, 20, 109, 119), c.style);
    // Each edge moves inwards by the frame's width: the thick frame turns 10,20 to 109,119 into
    // 13,23 to 106,116.
    EXPECT_EQ(w.client(), PegRect(10 + c.inset, 20 + c.inset, 109 - c.inset, 119 - c.inset)) << c.style;
  }
  peg::PegDialog titled(PegRect(0, 0, 99, 99), "Title", nullptr, peg::eFrameThin);
  // A title moves the top from 1 to 21. Without one, as in the dialog below, only the frame counts
  // and the top is 3.
  EXPECT_EQ(titled.client().top, 1 + 16 + 4);
  peg::PegDialog plain(PegRect(0, 0, 99, 99), nullptr, nullptr, peg::eFrameThick);
  EXPECT_FALSE(plain.hasTitle());
  EXPECT_EQ(plain.client().top, 3);
}

TEST_F(Windows, TheMessageWindowsOkButtonClosesItAndCentringPlacesIt) {
  auto* box = new peg::PegMessageWindow("Error", "Something went wrong",
                                        peg::eMessageOkButton | peg::eMessageThickFrame);
  EXPECT_EQ(box->title(), "Error");
  EXPECT_EQ(box->style() & peg::eFrameMask, peg::eFrameThick);
  pm->center(box);
  const PegRect r = box->real();
  // For a centred box the left and right edges add up to the screen's 0 + 479, and top and bottom
  // to 0 + 272. An odd number of spare pixels cannot be split evenly, hence the tolerance of 1.
  EXPECT_LE(std::abs((r.left + r.right) - 479), 1);
  EXPECT_LE(std::abs((r.top + r.bottom) - 272), 1);
  pm->add(box, false);
  PegMessage up(peg::eMsgLButtonUp);
  up.point = {static_cast<std::int16_t>(box->okButton().left + 2),
              static_cast<std::int16_t>(box->okButton().top + 2)};
  pm->dispatch(up);
  // The button only queues the close. It is drained here and never dispatched, so the box is still
  // in place for the second click.
  auto waiting = drainQueue();
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0].type, peg::eMsgClose);
  EXPECT_EQ(waiting[0].target, box);
  // This point is inside the window but off the button, so letting go there must queue nothing.
  PegMessage miss(peg::eMsgLButtonUp);
  miss.point = {static_cast<std::int16_t>(r.left + 2), static_cast<std::int16_t>(r.top + 2)};
  pm->dispatch(miss);
  EXPECT_TRUE(queue->isEmpty());
}

}  // namespace
}  // namespace peg_window_test
