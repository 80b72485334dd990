// The messages of condition checking: the item name on the wire, the
// optional Query, the item state table behind the state message, messages
// for no item, and the named limits of the limit manager.
#include "machine/ccvi/ccv_condition_msgs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "serialization/seri/streamer.h"
#include "support/stream_forms.h"
#include "support/string_log.h"
#include "support/trace_capture.h"

namespace ccv_condition_msgs_test {
namespace {

using CCVI::CMsgCCVConditionItemStateChanged;
using CCVI::CMsgCCVLimit;
using Lines = std::vector<std::string>;
using vyxtest::EStreamForm;

// The text with every `from` in it made `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The text without its Query elements.
std::string withoutQuery(std::string text) {
  const std::string open = "<Query>";
  const std::string close = "</Query>";
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    const std::size_t end = text.find(close, at + open.size());
    if (end == std::string::npos || text.find('<', at + open.size()) != end) {
      at += open.size();
      continue;
    }
    text.erase(at, end + close.size() - at);
  }
  return text;
}

// ---------------------------------------------------------------- wire form

TEST(ConditionMessagesXml, AStateTravelsByItemName) {
  CMsgCCVConditionItemStateChanged written(19, true, false);
  const std::string xml = vyxtest::writeInForm(EStreamForm::eAttributeXml, written);
  EXPECT_NE(xml.find("FeedDogRaised"), std::string::npos) << xml;

  CMsgCCVConditionItemStateChanged read;
  EXPECT_EQ(vyxtest::readInForm(EStreamForm::eAttributeXml, xml, read), SERI::eStateOk);
  EXPECT_EQ(read.getConditionItem(), 19);
  EXPECT_TRUE(read.isFulfilled());
  EXPECT_FALSE(read.isNeedsUserConfirmation());
  EXPECT_EQ(vyxtest::writeInForm(EStreamForm::eAttributeXml, read), xml) << "written back the same";

  const std::string stranger = replaced(xml, "FeedDogRaised", "FeedDogIsUp");
  CMsgCCVConditionItemStateChanged unknown;
  EXPECT_EQ(vyxtest::readInForm(EStreamForm::eAttributeXml, stranger, unknown), SERI::eStateOk);
  EXPECT_EQ(unknown.getConditionItem(), 0) << "a name not in the table is no item";
}

template <class T>
void expectItemByName() {
  T written(66);
  const std::string xml = vyxtest::writeInForm(EStreamForm::eAttributeXml, written);
  EXPECT_NE(xml.find("\"False\""), std::string::npos) << xml;
  T read;
  EXPECT_EQ(vyxtest::readInForm(EStreamForm::eAttributeXml, xml, read), SERI::eStateOk);
  EXPECT_EQ(read.getConditionItem(), 66) << written.getClassName();
}

TEST(ConditionMessagesXml, TheOtherItemMessagesTravelByItemNameToo) {
  expectItemByName<CCVI::CMsgCCVConditionItemViolated>();
  expectItemByName<CCVI::CMsgCCVConditionItemUserConfirmed>();
  expectItemByName<CCVI::CMsgCCVConditionItemUserCancelled>();
}

template <class T>
void expectQueryOptional() {
  T written("UMS", true);
  const std::string xml = vyxtest::writeInForm(EStreamForm::eAttributeXml, written);
  const std::string without = withoutQuery(xml);
  ASSERT_NE(without, xml) << xml;
  T read("old", true);
  EXPECT_EQ(vyxtest::readInForm(EStreamForm::eAttributeXml, without, read), SERI::eStateOk) << without;
  EXPECT_EQ(read.getConditionName(), "UMS");
  EXPECT_FALSE(read.isQuery()) << "a missing Query is false";
}

TEST(ConditionMessagesXml, RequestsWithoutQueryAreRead) {
  expectQueryOptional<CCVI::CMsgCCVCheckConditionSet>();
  expectQueryOptional<CCVI::CMsgCCVCheckAndAssertConditionSet>();
}

// ---------------------------------------------------------------- delivery

class CStateLog final : public CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
                        public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver {
 public:
  void onMessage(CMsgCCVConditionItemStateChanged& m) override {
    log.add(std::to_string(m.getConditionItem()) + (m.isFulfilled() ? " T" : " F") +
            (m.isNeedsUserConfirmation() ? "C" : ""));
  }
  void onCMsgCCVConditionItemViolated(CCVI::CMsgCCVConditionItemViolated& m) override {
    log.add("violated " + std::to_string(m.getConditionItem()));
  }
  vyxtest::CStringLog log;
};

class CPublisher final : public CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                         public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender {};

class ConditionItemStates : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    CCVI::detail::forgetItemStates();
    runner = &thread("PUBLISHER", 13);
    first = makeOn<CStateLog>(*runner);
    second = makeOn<CStateLog>(*runner);
    publisher = makeOn<CPublisher>(*runner);
  }
  void TearDown() override {
    runner->run([this] {
      first.reset();
      second.reset();
      publisher.reset();
    });
    CCVI::detail::forgetItemStates();
    ChannelRuntime::TearDown();
  }
  bool publish(std::int32_t item, bool fulfilled, bool confirm) {
    bool taken = false;
    runner->run([&] {
      publisher->CMsgCCVConditionItemStateChangedSender::send(
          new CMsgCCVConditionItemStateChanged(item, fulfilled, confirm), nullptr, &taken);
    });
    return taken;
  }

  vyxtest::CRunner* runner = nullptr;
  std::unique_ptr<CStateLog> first;
  std::unique_ptr<CStateLog> second;
  std::unique_ptr<CPublisher> publisher;
};

TEST_F(ConditionItemStates, AStateEqualToTheLastOneReachesNobodyButCountsAsTaken) {
  EXPECT_TRUE(publish(19, true, false));
  EXPECT_TRUE(publish(19, true, false));
  EXPECT_TRUE(publish(19, false, false));
  EXPECT_TRUE(publish(22, false, false)) << "another item has its own last state";
  EXPECT_EQ(first->log.take(), (Lines{"19 T", "19 F", "22 F"}));
  EXPECT_EQ(second->log.take(), (Lines{"19 T", "19 F", "22 F"}));
}

TEST_F(ConditionItemStates, TheLastStateIsReadableByItem) {
  EXPECT_TRUE(CMsgCCVConditionItemStateChanged::getLastState(35)) << "none published counts as fulfilled";
  EXPECT_FALSE(CMsgCCVConditionItemStateChanged::needsUserConfirmation(35));
  publish(35, false, true);
  EXPECT_FALSE(CMsgCCVConditionItemStateChanged::getLastState(35));
  EXPECT_TRUE(CMsgCCVConditionItemStateChanged::needsUserConfirmation(35));
  publish(35, true, true);
  EXPECT_TRUE(CMsgCCVConditionItemStateChanged::getLastState(35));
  EXPECT_TRUE(CMsgCCVConditionItemStateChanged::needsUserConfirmation(35));
}

TEST_F(ConditionItemStates, MessagesForNoItemAreDroppedWithAnErrorLine) {
  vyxtest::CTraceCapture trace;
  EXPECT_FALSE(publish(0, false, false));
  runner->run([this] { (void)publisher->CMsgCCVConditionItemViolatedSender::send(0); });
  runner->run([this] { (void)publisher->CMsgCCVConditionItemViolatedSender::send(4); });
  EXPECT_EQ(first->log.take(), Lines{"violated 4"});
  EXPECT_EQ(trace.count("CMsgCCVConditionItemStateChanged: no condition item"), 1u);
  EXPECT_EQ(trace.count("CMsgCCVConditionItemViolated: no condition item"), 1u);
  EXPECT_TRUE(CMsgCCVConditionItemStateChanged::getLastState(0));
}

TEST_F(ConditionItemStates, ObserverCountsAreKeptPerItem) {
  CMsgCCVConditionItemStateChanged::changeObserverCount(56, 1);
  CMsgCCVConditionItemStateChanged::changeObserverCount(56, 1);
  CMsgCCVConditionItemStateChanged::changeObserverCount(56, -1);
  EXPECT_TRUE(CMsgCCVConditionItemStateChanged::isObserved(56));
  EXPECT_FALSE(CMsgCCVConditionItemStateChanged::isObserved(57));
  CMsgCCVConditionItemStateChanged::changeObserverCount(56, -1);
  EXPECT_FALSE(CMsgCCVConditionItemStateChanged::isObserved(56));
}

// ---------------------------------------------------------------- limits

std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

class CLimitLog final : public CMsgCCVLimit::CMsgCCVLimitReceiver {
 public:
  void onCMsgCCVLimit(CMsgCCVLimit& message) override {
    log.add(message.getName() + (message.isMax() ? " max " : " min ") + number(message.getValue()));
  }
  vyxtest::CStringLog log;
};

// A sender that speaks for another object, as the host's injection does.
class CSpeakingSender final : public CMsgCCVLimit::CMsgCCVLimitSender {
 public:
  explicit CSpeakingSender(const void* identity) : identity_(identity) {}
  const void* getIdentity() const noexcept override { return identity_; }

 private:
  const void* identity_;
};

class NamedLimits : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    CCVI::detail::forgetLimits();
    runner = &thread("UMS", 13);
    receiver = makeOn<CLimitLog>(*runner);
    a = makeOn<CMsgCCVLimit::CMsgCCVLimitSender>(*runner);
    b = makeOn<CMsgCCVLimit::CMsgCCVLimitSender>(*runner);
  }
  void TearDown() override {
    runner->run([this] {
      receiver.reset();
      a.reset();
      b.reset();
    });
    CCVI::detail::forgetLimits();
    ChannelRuntime::TearDown();
  }
  bool send(CMsgCCVLimit::CMsgCCVLimitSender& source, const char* name, double value, bool set, bool max) {
    bool taken = false;
    runner->run([&] { source.send(new CMsgCCVLimit(name, value, set, max), nullptr, &taken); });
    return taken;
  }
  void listen(const char* name) { CMsgCCVLimit::CLimitManager::registerLimitReceiver(receiver.get(), name, true); }

  vyxtest::CRunner* runner = nullptr;
  std::unique_ptr<CLimitLog> receiver;
  std::unique_ptr<CMsgCCVLimit::CMsgCCVLimitSender> a;
  std::unique_ptr<CMsgCCVLimit::CMsgCCVLimitSender> b;
};

TEST_F(NamedLimits, TheSmallestUpperBoundOfAllSourcesHolds) {
  listen("Speed");
  send(*a, "Speed", 800, true, true);
  send(*b, "Speed", 500, true, true);
  send(*b, "Speed", 0, false, true);
  send(*a, "Speed", 0, false, true);
  EXPECT_EQ(receiver->log.take(),
            (Lines{"Speed max 800", "Speed max 500", "Speed max 800", "Speed max 1.7976931348623157e+308"}));
  EXPECT_TRUE(CMsgCCVLimit::CLimitManager::hasEntry("Speed")) << "a receiver is registered";
  CMsgCCVLimit::CLimitManager::registerLimitReceiver(receiver.get(), "Speed", false);
  EXPECT_FALSE(CMsgCCVLimit::CLimitManager::hasEntry("Speed"));
}

TEST_F(NamedLimits, AnEntryWithoutBoundsAndReceiversGoesAtOnce) {
  send(*a, "Speed", 800, true, true);
  EXPECT_TRUE(CMsgCCVLimit::CLimitManager::hasEntry("Speed"));
  EXPECT_EQ(CMsgCCVLimit::CLimitManager::getLimit("Speed", true), 800);
  send(*a, "Speed", 800, false, true);
  EXPECT_FALSE(CMsgCCVLimit::CLimitManager::hasEntry("Speed"));
  EXPECT_FALSE(send(*b, "Speed", 1, false, true)) << "a withdrawal without an entry changes nothing";
  EXPECT_FALSE(CMsgCCVLimit::CLimitManager::hasEntry("Speed"));
}

TEST_F(NamedLimits, ABoundThatChangesNothingReachesNobody) {
  listen("Speed");
  EXPECT_TRUE(send(*a, "Speed", 800, true, true));
  EXPECT_FALSE(send(*a, "Speed", 800, true, true));
  EXPECT_FALSE(send(*b, "Speed", 900, true, true)) << "above the smallest";
  EXPECT_FALSE(send(*b, "Speed", 900, false, true));
  EXPECT_EQ(receiver->log.take(), Lines{"Speed max 800"});
}

TEST_F(NamedLimits, UpperAndLowerBoundsAreApartAndOtherNamesUnheard) {
  listen("Speed");
  send(*a, "Speed", 100, true, false);
  send(*b, "Speed", 300, true, false);
  send(*a, "Acceleration", 10, true, true);
  EXPECT_EQ(CMsgCCVLimit::CLimitManager::getLimit("Speed", true), CMsgCCVLimit::kLargest);
  EXPECT_EQ(CMsgCCVLimit::CLimitManager::getLimit("Speed", false), 300);
  EXPECT_EQ(CMsgCCVLimit::CLimitManager::getLimit("Acceleration", true), 10);
  EXPECT_EQ(receiver->log.take(), (Lines{"Speed min 100", "Speed min 300"}));
}

TEST_F(NamedLimits, ASourceIsTheObjectItsSenderSpeaksFor) {
  int host = 0;
  auto first = makeOn<CSpeakingSender>(*runner, static_cast<const void*>(&host));
  auto later = makeOn<CSpeakingSender>(*runner, static_cast<const void*>(&host));
  listen("Speed");
  send(*first, "Speed", 400, true, true);
  send(*later, "Speed", 0, false, true);
  EXPECT_EQ(receiver->log.take(), (Lines{"Speed max 400", "Speed max 1.7976931348623157e+308"}))
      << "a later sender of the same host lifts the bound";
  runner->run([&] {
    first.reset();
    later.reset();
  });
}

TEST_F(NamedLimits, ALimitMessageNeverReachesTheChannelsReceivers) {
  listen("Speed");
  runner->run([this] { receiver->attachToChannel(); });
  send(*a, "Acceleration", 5, true, true);
  EXPECT_TRUE(receiver->log.take().empty());
}

TEST(NamedLimitRounding, AddsAHalfTruncatesAndSaturates) {
  struct SCase {
    double value;
    std::int32_t rounded;
  };
  for (const SCase& c : {SCase{799.5, 800}, SCase{799.4, 799}, SCase{-0.7, 0}, SCase{-1.7, -1},
                         SCase{2147483646.6, 2147483647}, SCase{2147483647.0, 2147483647}, SCase{1e300, 2147483647},
                         SCase{-2147483648.0, -2147483647 - 1}, SCase{-1e300, -2147483647 - 1},
                         SCase{CMsgCCVLimit::kLargest, 2147483647}, SCase{-CMsgCCVLimit::kLargest, -2147483647 - 1}}) {
    EXPECT_EQ(CMsgCCVLimit::roundLimit(c.value), c.rounded) << number(c.value);
  }
  CCVI::detail::forgetLimits();
  EXPECT_EQ(CMsgCCVLimit::CLimitManager::getLimitRounded("Nobody", true), 2147483647);
  EXPECT_EQ(CMsgCCVLimit::CLimitManager::getLimitRounded("Nobody", false), -2147483647 - 1);
}

}  // namespace
}  // namespace ccv_condition_msgs_test
