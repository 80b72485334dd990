/*
 * Runs the message box service against a factory that plays scripts in place of a user, and
 * compares the answers it gives. Requests arrive over the message bus or over the UI channel, and
 * each answer goes back the way its request came. Opening a box takes the front script and runs it
 * inside the modal call, so a script can set the result or call back into the service while its
 * box counts as open. Scripts must therefore be queued before the request that needs them.
 */
#include "ui/util/uicutil/msg_bus_msg_box.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "core/msgi/channel_fixture.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"
#include "ui/util/uicutil/box_answers.h"

namespace msg_bus_msg_box_test {
namespace {

using UICI::CMsgUICMessageBoxShow;
using UICUtil::CUIMsgBusMsgBox;
using UICUtil::IUIWinMsgBox;

// A box without widgets: `show` answers at once with what it holds.
class CQuietBox final : public IUIWinMsgBox {
 public:
  using IUIWinMsgBox::IUIWinMsgBox;
  UIF::CUIFWidget* createWidgets() override { return nullptr; }
};

// Notes each box and runs the next script while the box is "on screen"; the
// script answers with `setResult`, and may let other messages arrive.
class CAnsweringFactory final : public IUIWinMsgBox::IFactory {
 public:
  using TScript = std::function<void(IUIWinMsgBox&)>;
  // The box lives on the stack of this call. boxOut points at it only while the script runs and is
  // null again before the return, so the caller keeps no dangling pointer. With no script queued,
  // the box returns the result it was built with.
  std::int32_t create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                      IUIWinMsgBox** boxOut) override {
    shown.emplace_back(type, text != nullptr ? text : "");
    CQuietBox box(type, text, parameter);
    if (boxOut != nullptr) *boxOut = &box;
    if (!scripts.empty()) {
      // The script is taken off the queue before it runs, because it may open another box and
      // enter create again. Left at the front, it would be run a second time by the nested call.
      TScript script = std::move(scripts.front());
      scripts.pop_front();
      script(box);
    }
    if (boxOut != nullptr) *boxOut = nullptr;
    return box.getResult();
  }
  std::deque<TScript> scripts;
  std::vector<std::pair<std::int32_t, std::string>> shown;
};

CAnsweringFactory::TScript answer(std::int32_t value) {
  return [value](IUIWinMsgBox& box) { box.setResult(value); };
}

using uicutiltest::CBusAnswers;

// Keeps the channel answers, on the screen thread.
class CChannelAnswers final : public UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver {
 public:
  void onCMsgUICMessageBoxResult(UICI::CMsgUICMessageBoxResult& message) override {
    answers.emplace_back(message.getBoxId(), message.getResult());
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> answers;
};

using Answers = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The service started on the screen thread, with the answering factory and
// both listeners.
class UIMsgBusMsgBox : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    busAnswers_.subscribe(1);
    ui_ = &thread("WinThread", 10);
    factory_ = new CAnsweringFactory;
    // The fixture never deletes factory_ itself; TearDown disposes of it through deleteFactory,
    // after the service that uses it is gone.
    IUIWinMsgBox::setFactory(factory_);
    // The service and the listener are built on the UI thread, where their messages are handled,
    // and TearDown destroys them there too.
    ui_->run([&] {
      box_ = std::make_unique<CUIMsgBusMsgBox>();
      channelAnswers_ = std::make_unique<CChannelAnswers>();
    });
    ASSERT_TRUE(box_->resolveRelations());
    ASSERT_TRUE(box_->startBehavior(ui_->getReactiveThread()));
    vyxtest::CPhaseRecorder init;
    // The initialization is confirmed through a token, so the clock is drained and the
    // confirmation checked before start() is called.
    box_->initialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(init.token(), nullptr)));
    oxf::VirtualClock::drain();
    ASSERT_EQ(init.done, 1);
    box_->start();
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    ui_->run([&] {
      // A service that is still subscribed is taken off before it is destroyed.
      if (box_->isSubscribed()) box_->unsubscribe();
      box_.reset();
      channelAnswers_.reset();
    });
    IUIWinMsgBox::deleteFactory();
    busAnswers_.unsubscribe();
    bus_.stop();
    ChannelRuntime::TearDown();
  }
  // A show message as the channel would hand it over; its sequence number is
  // the box id.
  static MMU::CRcPtr<CMsgUICMessageBoxShow> makeShow(std::int32_t boxType, const char* text) {
    return MMU::CRcPtr<CMsgUICMessageBoxShow>(new CMsgUICMessageBoxShow(boxType, text));
  }
  // Calls the receiver directly on the UI thread, with no trip through the channel. Tests look at
  // the opened boxes straight after it, without draining.
  void show(CMsgUICMessageBoxShow& message) {
    ui_->run([&] { box_->onCMsgUICMessageBoxShow(message); });
  }
  // Runs on the calling thread. Scripts are on the UI thread already; other callers wrap it in
  // ui_->run.
  void close(std::int32_t boxId) {
    UICI::CMsgUICMessageBoxClose message(boxId);
    box_->onCMsgUICMessageBoxClose(message);
  }
  // Drains first so that answers still under way are included, then empties the log on the thread
  // that fills it.
  Answers channelAnswers() {
    oxf::VirtualClock::drain();
    Answers taken;
    ui_->run([&] { taken = std::exchange(channelAnswers_->answers, {}); });
    return taken;
  }
  std::int32_t idOf(CMsgUICMessageBoxShow& message) { return static_cast<std::int32_t>(message.getSequenceNumber()); }

  vyxtest::CMsgBusRuntime bus_;
  CBusAnswers busAnswers_;
  vyxtest::CRunner* ui_ = nullptr;
  CAnsweringFactory* factory_ = nullptr;
  std::unique_ptr<CUIMsgBusMsgBox> box_;
  std::unique_ptr<CChannelAnswers> channelAnswers_;
};

TEST_F(UIMsgBusMsgBox, TheBusAndTheChannelAnswerWithOppositePolarity) {
  struct Case {
    bool overBus;
    std::int32_t answer;
    std::int32_t result;
  };
  // The bus passes 0 on as 0 and other answers as 1, while the channel turns 0 into 1 and others
  // into 0. The answer 5 shows that values are reduced to 0 or 1: it becomes 1 on the bus and 0 on
  // the channel.
  constexpr std::array<Case, 6> cases{{
      {true, 0, 0}, {true, 1, 1}, {true, 5, 1}, {false, 0, 1}, {false, 1, 0}, {false, 5, 0}}};
  for (const Case& c : cases) {
    factory_->scripts.push_back(answer(c.answer));
    if (c.overBus) {
      std::int32_t id = 0;
      (void)bus_.bus().send(new MSBI::CMsgUIMessageBox(0, "asked", id));
      oxf::VirtualClock::drain();
      EXPECT_EQ(busAnswers_.take(), (Answers{{id, c.result}})) << "bus answer " << c.answer;
    } else {
      auto message = makeShow(1, "asked");
      show(*message);
      EXPECT_EQ(channelAnswers(), (Answers{{idOf(*message), c.result}})) << "channel answer " << c.answer;
    }
  }
  EXPECT_TRUE(factory_->scripts.empty());
}

TEST_F(UIMsgBusMsgBox, TheRequestedBoxTypeOpensItsBoxType) {
  // The numbers of a request and of the box it opens differ: 3 opens type 2, for example. Values
  // outside the known ones, here 7 and -1, open type 0, just as 1 does.
  constexpr std::array<std::pair<std::int32_t, std::int32_t>, 7> cases{
      {{0, 8}, {1, 0}, {2, 1}, {3, 2}, {4, 9}, {7, 0}, {-1, 0}}};
  for (const auto& [requested, opened] : cases) {
    factory_->scripts.push_back(answer(0));
    auto message = makeShow(requested, "typed");
    show(*message);
    ASSERT_FALSE(factory_->shown.empty());
    EXPECT_EQ(factory_->shown.back().first, opened) << "BoxType " << requested;
  }
  EXPECT_EQ(box_->getPendingCount(), 0u);
}

TEST_F(UIMsgBusMsgBox, ABusRequestShowsTheNamedPageOrItsTextAndAnUnknownKindIsCancelled) {
  struct Case {
    std::int32_t kind;
    const char* text;
    const char* page;
    std::int32_t type;  // -1: no box
    const char* shown;
  };
  constexpr std::array<Case, 3> cases{{
      {0, "first text", "m2", 0, "htm://m2.htm"},
      {1, "first text", "", 2, "first text"},
      {7, "first text", "", -1, ""},
  }};
  for (const Case& c : cases) {
    factory_->shown.clear();
    factory_->scripts.push_back(answer(0));
    std::int32_t id = 0;
    (void)bus_.bus().send(new MSBI::CMsgUIMessageBox(c.kind, c.text, id, c.page));
    oxf::VirtualClock::drain();
    if (c.type < 0) {
      EXPECT_TRUE(factory_->shown.empty()) << "kind " << c.kind;
      EXPECT_EQ(busAnswers_.take(), (Answers{{id, 1}})) << "the bus is outside input: cancelled";
      // No box was opened, so the queued script is still there and would answer the box of the
      // next case.
      factory_->scripts.clear();
      continue;
    }
    ASSERT_EQ(factory_->shown.size(), 1u) << "kind " << c.kind;
    EXPECT_EQ(factory_->shown[0].first, c.type);
    EXPECT_EQ(factory_->shown[0].second, c.shown);
    EXPECT_EQ(busAnswers_.take(), (Answers{{id, 0}}));
  }
}

TEST_F(UIMsgBusMsgBox, ACloseOfBoxIdZeroClosesEveryBoxOnScreenAndEachIsAnsweredTwice) {
  auto first = makeShow(1, "first");
  auto second = makeShow(1, "second");
  // The second box opens inside the modal run of the first, so both are pending when its script
  // closes them.
  factory_->scripts.push_back([&](IUIWinMsgBox&) {
    // A further show while nothing closed is pending opens on top at once.
    box_->onCMsgUICMessageBoxShow(*second);
  });
  factory_->scripts.push_back([&](IUIWinMsgBox&) {
    EXPECT_EQ(box_->getPendingCount(), 2u);
    close(0);
    EXPECT_EQ(box_->getClosedPendingCount(), 2);
  });
  show(*first);
  const std::int32_t a = idOf(*first);
  const std::int32_t b = idOf(*second);
  // The close answers both boxes at once, in the order they were opened. Then the modal runs
  // unwind from the inside out, and each answers again: second, then first.
  EXPECT_EQ(channelAnswers(), (Answers{{a, 0}, {b, 0}, {b, 0}, {a, 0}}));
  EXPECT_EQ(box_->getClosedPendingCount(), 0);
  EXPECT_EQ(box_->getPendingCount(), 0u);
}

TEST_F(UIMsgBusMsgBox, AShowWhileAClosedBoxIsStillRunningWaitsUntilItsRunHasReturned) {
  auto first = makeShow(1, "first");
  auto later = makeShow(1, "later");
  std::vector<std::string> order;
  factory_->scripts.push_back([&](IUIWinMsgBox&) {
    // From here the first box is closed, but its modal run is still on the stack. The next show
    // has to wait for that run to return, so "first returns" is noted before "later shown".
    close(idOf(*first));
    box_->onCMsgUICMessageBoxShow(*later);
    order.emplace_back("first returns");
  });
  factory_->scripts.push_back([&](IUIWinMsgBox& box) {
    order.emplace_back("later shown");
    box.setResult(0);
  });
  show(*first);
  oxf::VirtualClock::drain();
  EXPECT_EQ(order, (std::vector<std::string>{"first returns", "later shown"}));
  EXPECT_EQ(channelAnswers(), (Answers{{idOf(*first), 0}, {idOf(*first), 0}, {idOf(*later), 1}}));
}

TEST_F(UIMsgBusMsgBox, ACloseForABoxNeverShownChangesNothing) {
  ui_->run([&] { close(4711); });
  EXPECT_TRUE(channelAnswers().empty());
  // The count must stay 0. A close counted for a box that has no modal run would make the next
  // show wait for a return that never comes.
  EXPECT_EQ(box_->getClosedPendingCount(), 0);
  factory_->scripts.push_back(answer(0));
  auto message = makeShow(1, "still served");
  show(*message);
  EXPECT_EQ(channelAnswers(), (Answers{{idOf(*message), 1}}));
}

TEST_F(UIMsgBusMsgBox, ClosingAllBeforeTheEndEndsEveryModalRunAsCancelled) {
  auto message = makeShow(1, "on screen");
  // Over the channel, closing from inside the run gives two cancelled answers, one from the close
  // and one when the run returns. The bus request further down gets just one, with 1 as its
  // cancelled value.
  factory_->scripts.push_back([&](IUIWinMsgBox&) { box_->closeAll(); });
  show(*message);
  EXPECT_EQ(channelAnswers(), (Answers{{idOf(*message), 0}, {idOf(*message), 0}}));
  factory_->scripts.push_back([&](IUIWinMsgBox&) { box_->closeAll(); });
  std::int32_t id = 0;
  (void)bus_.bus().send(new MSBI::CMsgUIMessageBox(0, "asked", id));
  oxf::VirtualClock::drain();
  EXPECT_EQ(busAnswers_.take(), (Answers{{id, 1}}));
  EXPECT_EQ(box_->getPendingCount(), 0u);
}

TEST_F(UIMsgBusMsgBox, AShowSentOnTheChannelIsShownAndAnswered) {
  factory_->scripts.push_back(answer(0));
  std::uint32_t id = 0;
  // Here the request really travels through the channel, and the number returned by the sender is
  // the box id expected in the answer.
  ui_->run([&] {
    UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender sender;
    id = sender.sendMsgUICMessageBoxShow(3, "over the channel");
  });
  EXPECT_EQ(channelAnswers(), (Answers{{static_cast<std::int32_t>(id), 1}}));
  ASSERT_EQ(factory_->shown.size(), 1u);
  EXPECT_EQ(factory_->shown[0], (std::pair<std::int32_t, std::string>{2, "over the channel"}));
}

}  // namespace
}  // namespace msg_bus_msg_box_test
