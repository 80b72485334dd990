// Parameter messages: change requests and notifications reach only the
// receivers of their id; the last published value of every id; requests from
// plain values, sets and increments; step requests as their holder takes
// them; the send trace lines; messages held
// until start-up; refusal of ids without a table entry; and the three orders
// that go to every receiver of their channel.
#include "parameters/pari/param_messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/msgi/msg_factory.h"
#include "pari_test_support.h"
#include "parameters/pari/param_ids.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/xml_stream.h"
#include "support/assertion_catcher.h"
#include "support/string_log.h"

namespace param_messages_test {
namespace {

using PARI::CMsgPARChangeParameter;
using PARI::CMsgPARParameterChanged;
using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using PARI::TParameterPtr;

// The id is 59, which is how it appears in the expected log lines. The tests use kId + 1 and kId +
// 2 as ids that differ from it.
constexpr std::int32_t kId = PARI::SEW_PATTERN_TYPE;

using CLog = vyxtest::CStringLog;

// Writes label, id and value in effect, as in "a:59=5 ". The blank at the end comes from the text
// of a number and belongs in the expected lines. A null parameter or one without a value reads as
// NULL.
std::string describe(const std::string& label, const TParameterConstPtr& parameter) {
  const CVariant* value = parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
  std::string text = "NULL";
  if (value != nullptr) value->toString(text);
  return label + ":" + std::to_string(PARI::getParameterId(parameter)) + "=" + text;
}

class CRequestReceiver final : public CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CRequestReceiver(CLog* log, std::string label) : log_(log), label_(std::move(label)) {
    setSynchronous(true);
  }
  void onMessage(CMsgPARChangeParameter& message) override {
    log_->add(describe(label_, message.getParameter()));
  }

 private:
  // The log is borrowed and has to outlive the receiver. In these tests it is a member of the
  // fixture while the receivers are locals of the test body, so they go first.
  CLog* log_;
  std::string label_;
};

class CNotificationReceiver final : public CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // Unlike the request receiver this one leaves the delivery mode at its default, so its log is
  // read after onOwner has brought everything to rest.
  CNotificationReceiver(CLog* log, std::string label) : log_(log), label_(std::move(label)) {}
  void onMessage(CMsgPARParameterChanged& message) override {
    log_->add(describe(label_, message.getParameter()));
  }

 private:
  CLog* log_;
  std::string label_;
};

// The senders add nothing of their own; they make the inherited send functions available on an
// object that makeOn can build.
class CRequester final : public CMsgPARChangeParameter::CMsgPARChangeParameterSender {};
class CPublisher final : public CMsgPARParameterChanged::CMsgPARParameterChangedSender {};

using paritest::longParameter;

class ParameterMessages : public paritest::ParameterChannels {
 protected:
  // The base fixture comes first, then the thread, then the senders that are built on it. The
  // thread is held by a plain pointer and is not deleted here.
  void SetUp() override {
    ParameterChannels::SetUp();
    owner = &thread("OWN", 10);
    requester = makeOn<CRequester>(*owner);
    publisher = makeOn<CPublisher>(*owner);
  }
  // The reverse of SetUp: the senders go while the thread and the channels they were built on are
  // still there.
  void TearDown() override {
    requester.reset();
    publisher.reset();
    ParameterChannels::TearDown();
  }

  // Runs the job on the owner's thread and waits until all is at rest.
  void onOwner(std::function<void()> job) { owner->run(std::move(job)); }

  CLog log;
  vyxtest::CRunner* owner = nullptr;
  std::unique_ptr<CRequester> requester;
  std::unique_ptr<CPublisher> publisher;
};

// ---- change requests ----

TEST_F(ParameterMessages, ARequestReachesOnlyTheReceiversOfItsIdInListOrder) {
  auto first = makeOn<CRequestReceiver>(*owner, &log, std::string("a"));
  auto second = makeOn<CRequestReceiver>(*owner, &log, std::string("b"));
  auto elsewhere = makeOn<CRequestReceiver>(*owner, &log, std::string("x"));
  first->setParamFilter(kId, true);
  second->setParamFilter(kId, true);
  // This receiver is registered for 60, so a request for 59 must pass it by, and 61 is left
  // without a receiver.
  elsewhere->setParamFilter(kId + 1, true);
  MSGI::startMessageDelivery();
  // Both flags start with the opposite of what is expected, so a job that never ran could not
  // pass.
  bool taken = false;
  bool untaken = true;
  onOwner([&] {
    taken = requester->sendLong(kId, 5);
    untaken = requester->sendLong(kId + 2, 5);
  });
  EXPECT_TRUE(taken);
  EXPECT_FALSE(untaken) << "an id nobody registered for";
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"a:59=5 ", "b:59=5 "}));
  EXPECT_EQ(CMsgPARChangeParameter::getReceiverCount(), 3u) << "all are in the channel's own list";
}

TEST_F(ParameterMessages, ARequestTakenByNobodyButItsOwnSenderIsNotTaken) {
  auto self = makeOn<CRequestReceiver>(*owner, &log, std::string("self"));
  self->setParamFilter(kId, true);
  // A receiver leaves out the messages of the sender set as its own. As it is the one receiver
  // registered for the id, the request finds no taker and the result is false.
  self->setOwnSender(requester.get());
  MSGI::startMessageDelivery();
  bool taken = true;
  onOwner([&] { taken = requester->sendBool(kId, true); });
  EXPECT_FALSE(taken);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(ParameterMessages, FiltersAreKeptOncePerReceiverAndGoWithTheReceiver) {
  auto receiver = makeOn<CRequestReceiver>(*owner, &log, std::string("r"));
  receiver->setParamFilter(kId, true);
  // Registering again must not add a second entry; otherwise each request would arrive twice and
  // one removal would not be enough.
  receiver->setParamFilter(kId, true);
  EXPECT_EQ(PARI::getChangeReceiverCount(kId), 1u);
  receiver->setParamFilter(kId, false);
  EXPECT_EQ(PARI::getChangeReceiverCount(kId), 0u);
  receiver->setAllParamFilters(true);
  // The ids 0 and 640 are the two ends of the tables, so the switch for all filters has to take in
  // both.
  for (std::int32_t id : {0, 1, 320, 640}) EXPECT_EQ(PARI::getChangeReceiverCount(id), 1u) << id;
  receiver->setAllParamFilters(false);
  EXPECT_EQ(PARI::getChangeReceiverCount(1), 0u);
  auto notified = makeOn<CNotificationReceiver>(*owner, &log, std::string("n"));
  notified->setAllParamFilters(true);
  // The receiver now has all its filters in the request channel too, yet the notification channel
  // counts one receiver, since each channel keeps its own lists.
  receiver->setAllParamFilters(true);
  EXPECT_EQ(PARI::getChangedReceiverCount(640), 1u);
  // The receivers are destroyed on the thread they were built on. Their entries in the lists by id
  // and in the channel's own list must go with them, or a later message would reach a dead object.
  owner->run([&] {
    receiver.reset();
    notified.reset();
  });
  EXPECT_EQ(PARI::getChangeReceiverCount(640), 0u);
  EXPECT_EQ(PARI::getChangedReceiverCount(640), 0u);
  EXPECT_EQ(CMsgPARChangeParameter::getReceiverCount(), 0u);
}

TEST_F(ParameterMessages, AMessageKeepsItsOwnCopyOfTheParameter) {
  auto receiver = makeOn<CRequestReceiver>(*owner, &log, std::string("r"));
  receiver->setParamFilter(kId, true);
  MSGI::startMessageDelivery();
  const TParameterPtr mine = longParameter(kId, 1);
  onOwner([&] {
    requester->send(mine);
    // The temp layer lies above the default, so the same parameter now reads as 2. The first
    // message was built before this and must still show 1.
    mine->setTemp(new CVariant(std::int32_t{2}));
    requester->send(mine);
  });
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"r:59=1 ", "r:59=2 "}));
  // A request built around a null parameter raises an assertion, and its source string tells which
  // check fired.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CMsgPARChangeParameter message{TParameterConstPtr()}; }),
            "pari/defaultconfig/cparameter");
}

TEST_F(ParameterMessages, ASetIsSentMemberByMemberAndTakenOnlyWhenEveryRequestWas) {
  auto receiver = makeOn<CRequestReceiver>(*owner, &log, std::string("r"));
  receiver->setParamFilter(3, true);
  receiver->setParamFilter(5, true);
  MSGI::startMessageDelivery();
  PARI::CReadParamSet set;
  // The members are added as 5, 4, 3 but go out in ascending order of id, as the log shows.
  for (std::int32_t id : {5, 4, 3}) set.add(longParameter(id, id));
  bool all = true;
  bool owned = false;
  bool none = false;
  PARI::CRwParamSet ownedOnly;
  ownedOnly.add(longParameter(3, 30));
  onOwner([&] {
    // The refusal for id 4 does not end the sending: 5 comes after it and still arrives. A false
    // result therefore means that some request was not taken, not that none was.
    all = requester->sendSet(set);
    owned = requester->sendSetValues(ownedOnly);
    // With no members there is no request that could fail, so the result is true.
    none = requester->sendSet(PARI::CReadParamSet());
  });
  EXPECT_FALSE(all) << "id 4 has no receiver";
  EXPECT_TRUE(owned);
  EXPECT_TRUE(none);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"r:3=3 ", "r:5=5 ", "r:3=30 "}));
}

// ---- notifications and the last values ----

TEST_F(ParameterMessages, ANotificationIsTheIdsLastValueEvenWithoutReceivers) {
  auto receiver = makeOn<CNotificationReceiver>(*owner, &log, std::string("n"));
  receiver->setParamFilter(kId, true);
  MSGI::startMessageDelivery();
  EXPECT_TRUE(PARI::getLastParameterChanged(kId).isNull());
  const TParameterPtr announced = longParameter(kId, 7);
  std::uint32_t sequence = 0;
  onOwner([&] {
    sequence = publisher->send(announced);
    // No receiver is registered for 60, yet the value has to be kept as the last one of its id.
    publisher->send(longParameter(kId + 1, 8));
  });
  EXPECT_GT(sequence, 0u);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"n:59=7 "}));
  // Keeping this pointer lets the test check below that the next notification puts a new parameter
  // in the table and does not write into the old one: last stays at 7 while the table moves on to
  // 9.
  const TParameterConstPtr last = PARI::getLastParameterChanged(kId);
  ASSERT_FALSE(last.isNull());
  EXPECT_NE(last.get(), announced.get()) << "the message's copy";
  EXPECT_EQ(last->getValue(PARI::TEMP, true)->getLong(), 7);
  EXPECT_EQ(PARI::getLastParameterChanged(kId + 1)->getValue(PARI::TEMP, true)->getLong(), 8);
  // A later notification replaces the entry; a value kept stays as it was.
  onOwner([&] { publisher->send(longParameter(kId, 9)); });
  EXPECT_EQ(last->getValue(PARI::TEMP, true)->getLong(), 7);
  EXPECT_EQ(PARI::getLastParameterChanged(kId)->getValue(PARI::TEMP, true)->getLong(), 9);
}

// The readers of the last published value: the value in effect (filled in
// from the lower layers), read as a long or a bool only when it is a number
// or a bool; none before the first publication and for a parameter without
// a value.
TEST_F(ParameterMessages, TheLastPublishedValueIsReadAsALongOrABoolOnlyWhenItIsOne) {
  struct SCase {
    const char* what;
    CVariant* value;  // the published parameter's default; none: no value
    // An empty optional means that there is no number to read, which is not the same as 0 or
    // false. The row for zero needs exactly this difference.
    std::optional<std::int32_t> asLong;
    std::optional<bool> asBool;
  };
  // The float is cut and not rounded, so -2.75 reads as -2, and since it is not zero it reads as
  // true. The text 12 is not parsed, although it looks like a number.
  const SCase cases[] = {
      {"a long", new CVariant(std::int32_t{7}), 7, true},
      {"zero", new CVariant(std::int32_t{0}), 0, false},
      {"a bool", new CVariant(true), 1, true},
      {"a float, cut toward zero", new CVariant(-2.75F), -2, true},
      {"a text", new CVariant(std::string("12")), std::nullopt, std::nullopt},
      {"a list", new CVariant(std::vector<std::int32_t>{1, 2}), std::nullopt, std::nullopt},
      {"no value", nullptr, std::nullopt, std::nullopt},
  };
  MSGI::startMessageDelivery();
  std::int32_t id = kId;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets an id of its own, 60 to 66, so nothing has been published for it and no value
    // of an earlier case can be mistaken for its own.
    ++id;
    EXPECT_FALSE(PARI::getLastPublishedLong(id)) << "nothing published yet";
    const TParameterPtr published(new CParameter(id, c.value));
    onOwner([&] { publisher->send(published); });
    EXPECT_EQ(PARI::getLastPublishedLong(id), c.asLong);
    EXPECT_EQ(PARI::getLastPublishedBool(id), c.asBool);
    // held takes the parameter that value points into, so it has to live as long as value is used.
    TParameterConstPtr held;
    const CVariant* value = PARI::getLastPublishedValue(id, held);
    EXPECT_EQ(value != nullptr, c.value != nullptr) << "the variant whatever its type";
    if (value != nullptr) {
      std::string text;
      value->toString(text);
      std::string expected;
      // The texts are compared and not the pointers, since the table holds the message's own copy
      // of the parameter.
      c.value->toString(expected);
      EXPECT_EQ(text, expected);
    }
  }
  EXPECT_FALSE(PARI::getLastPublishedLong(-1)) << "an id outside the tables";
}

TEST_F(ParameterMessages, WholeSetsAreAnnouncedInIdOrder) {
  auto receiver = makeOn<CNotificationReceiver>(*owner, &log, std::string("n"));
  receiver->setAllParamFilters(true);
  MSGI::startMessageDelivery();
  PARI::CRwParamSet set;
  // 9 is added before 2, so the expected order shows that the set decides it and not the order of
  // adding.
  for (std::int32_t id : {9, 2}) set.add(longParameter(id, id));
  PARI::CReadParamSet changed;
  changed.add(longParameter(4, 4));
  onOwner([&] {
    publisher->sendSet(set);
    publisher->sendSetChanged(changed);
  });
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"n:2=2 ", "n:9=9 ", "n:4=4 "}));
}

TEST_F(ParameterMessages, TheLastValuesAreReadWhileNotificationsArrive) {
  MSGI::startMessageDelivery();
  // The flag is written on the owner's thread and read on this one, hence the atomic.
  std::atomic<bool> done{false};
  // post returns at once where run would wait, so the loop below really reads while the
  // notifications arrive.
  owner->post([&] {
    for (std::int32_t i = 0; i < 300; ++i) publisher->send(longParameter(kId, i));
    done = true;
  });
  std::int32_t lastSeen = -1;
  while (!done) {
    const TParameterConstPtr last = PARI::getLastParameterChanged(kId);
    // Before the first delivery there is no entry, and the loop simply tries again.
    if (last.isNull()) continue;
    const std::int32_t value = last->getValue(PARI::TEMP, true)->getLong();
    // The values rise from 0 to 299 and may be read several times or be skipped, but a smaller one
    // after a larger one would mean that an older message had replaced a newer one.
    EXPECT_GE(value, lastSeen);
    lastSeen = value;
  }
  // done is set when the last send has returned. Waiting for rest makes sure that its delivery is
  // over as well before 299 is expected.
  oxf::VirtualClock::drain();
  EXPECT_EQ(PARI::getLastParameterChanged(kId)->getValue(PARI::TEMP, true)->getLong(), 299);
}

// ---- increments ----

TEST_F(ParameterMessages, IncrementsStartFromTheLastValueAndKeepWithinItsLimits) {
  auto receiver = makeOn<CRequestReceiver>(*owner, &log, std::string("r"));
  receiver->setAllParamFilters(true);
  MSGI::startMessageDelivery();
  // The variants are the default 5, the minimum 0 and the maximum 10.
  const TParameterPtr speed(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(std::int32_t{5}),
                                           new CVariant(std::int32_t{0}), new CVariant(std::int32_t{10})));
  const TParameterPtr text(new CParameter(PARI::TW_FLEECE_HELP, new CVariant("t")));
  onOwner([&] {
    // Without a published value there is nothing to start from, so no request goes out and the log
    // has no line for it.
    requester->sendIncrementLong(PARI::SEW_MAX_SPEED, 1);  // nothing published yet
    publisher->send(speed);
    publisher->send(text);
    // All three steps start from the published 5, because a request does not change the last
    // value. 5 + 3 gives 8, 5 + 30 is held at 10, and 5 - 7.5 is held at 0.
    requester->sendIncrementLong(PARI::SEW_MAX_SPEED, 3);
    requester->sendIncrementLong(PARI::SEW_MAX_SPEED, 30);
    requester->sendIncrementFloat(PARI::SEW_MAX_SPEED, -7.5F);
    // The last value is a text and cannot be counted up, so no request is sent. The id 700 below
    // lies outside the tables and has no last value either.
    requester->sendIncrementLong(PARI::TW_FLEECE_HELP, 1);
    requester->sendIncrementFloat(700, 1.0F);
  });
  // The third line is in exponent form because a float increment sends a float, even though the
  // parameter holds longs.
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"r:1=8 ", "r:1=10 ", "r:1=0.000000e+000 "}));
}

// ---- steps ----

// Takes every request as the holder of `held` does, and keeps what it took.
class CStepHolder final : public CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CStepHolder() { setSynchronous(true); }
  // Lets the message work out what a holder of held would take. The identity of the pointers then
  // tells whether that is the parameter of the request or a newly made one, which equal values
  // alone would not show.
  void onMessage(CMsgPARChangeParameter& message) override {
    const TParameterConstPtr taken = message.resolveFor(held);
    asIs = taken.get() == message.getParameter().get();
    const CVariant* value = taken.isNull() ? nullptr : taken->getValue(PARI::TEMP, true);
    isLong = value != nullptr && value->isLong();
    // -1.0 stands for a value that is not a number. A long is read as a long, since a float could
    // not hold the largest one exactly.
    number = !isLong ? (value != nullptr && value->isNumeric() ? value->getFloat() : -1.0) : value->getLong();
    // A plain request has no step base and is noted as -1.0, which none of the cases uses as a
    // real base.
    base = message.getStepBase() != nullptr ? message.getStepBase()->getFloat() : -1.0;
  }
  // The test changes this between the rounds, when the owner's thread is at rest.
  TParameterConstPtr held;
  bool asIs = false;
  bool isLong = false;
  double number = 0.0;
  double base = 0.0;
};

TEST_F(ParameterMessages, AStepGoesOntoTheValueItsHolderHoldsWithinItsLimits) {
  constexpr std::int32_t kWidth = PARI::SEW_SCALE_X;
  constexpr std::int32_t kBig = std::numeric_limits<std::int32_t>::max();
  const auto floats = [](float value, float low, float high) {
    return TParameterConstPtr(new CParameter(kWidth, new CVariant(value), new CVariant(low), new CVariant(high)));
  };
  const auto longs = [](std::int32_t value) { return TParameterConstPtr(longParameter(kId, value)); };
  struct SCase {
    const char* what;
    TParameterConstPtr held;
    std::function<void(CRequester&)> send;
    bool asIs;
    bool isLong;
    double taken;
    double base;
  };
  // The step is the value asked for minus the base, added to what is held. 1.0 + (0.4 - 0.5) gives
  // 0.9. 0.15 + (0.3 - 0.5) gives -0.05, which is raised to the limit of 0.1. 50 + (65 - 60) gives
  // 55. The largest long less one, plus 10, stays at the largest long instead of overflowing.
  const std::vector<SCase> cases = {
      {"the holder holds the base: the request itself", floats(0.5f, 0.1f, 1.0f),
       [](CRequester& r) { r.sendFloatStep(kWidth, 0.5f, 0.4f); }, true, false, 0.4f, 0.5f},
      {"another value: the step onto it", floats(1.0f, 0.1f, 1.0f),
       [](CRequester& r) { r.sendFloatStep(kWidth, 0.5f, 0.4f); }, false, false, 1.0f + (0.4f - 0.5f), 0.5f},
      {"kept within the holder's limits", floats(0.15f, 0.1f, 1.0f),
       [](CRequester& r) { r.sendFloatStep(kWidth, 0.5f, 0.3f); }, false, false, 0.1f, 0.5f},
      {"a long step adds as a long", longs(50), [](CRequester& r) { r.sendLongStep(kId, 60, 65); }, false, true,
       55.0, 60.0},
      {"and saturates", longs(kBig - 1), [](CRequester& r) { r.sendLongStep(kId, 0, 10); }, false, true, kBig, 0.0},
      {"a holder without a number takes the value asked for",
       TParameterConstPtr(new CParameter(kWidth, new CVariant("wide"))),
       [](CRequester& r) { r.sendFloatStep(kWidth, 0.5f, 0.4f); }, true, false, 0.4f, 0.5f},
      {"and so does one that holds nothing", TParameterConstPtr(),
       [](CRequester& r) { r.sendFloatStep(kWidth, 0.5f, 0.4f); }, true, false, 0.4f, 0.5f},
      {"a plain request is never a step", floats(1.0f, 0.1f, 1.0f),
       [](CRequester& r) { r.sendFloat(kWidth, 0.4f); }, true, false, 0.4f, -1.0},
  };
  auto holder = makeOn<CStepHolder>(*owner);
  // The cases use two ids, so the one holder listens to all of them.
  holder->setAllParamFilters(true);
  MSGI::startMessageDelivery();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    holder->held = c.held;
    onOwner([&] { c.send(*requester); });
    EXPECT_EQ(holder->asIs, c.asIs);
    EXPECT_EQ(holder->isLong, c.isLong);
    // The expected doubles come from float arithmetic, so the comparison allows a small
    // difference. The largest long is exact in a double.
    EXPECT_NEAR(holder->number, c.taken, 1e-5);
    EXPECT_NEAR(holder->base, c.base, 1e-5);
  }
  bool taken = true;
  // The refusal comes back as false, as it does for a plain request to an id outside the tables.
  onOwner([&] { taken = requester->sendFloatStep(700, 0.0f, 1.0f); });
  EXPECT_FALSE(taken) << "an id outside the tables";
}

// ---- send traces ----

// The lines that begin with the head and end with the tail.
int countLines(vyxtest::CLineCapture& lines, const std::string& head, const std::string& tail) {
  int count = 0;
  for (const std::string& line : lines.lines()) {
    // The length is checked first. Without it the start of the tail could wrap below zero, and a
    // short line could match with head and tail overlapping.
    if (line.size() >= head.size() + tail.size() && line.compare(0, head.size(), head) == 0 &&
        line.compare(line.size() - tail.size(), tail.size(), tail) == 0) {
      ++count;
    }
  }
  return count;
}

class ParameterMessageTraces : public ParameterMessages {
 protected:
  void SetUp() override {
    ParameterMessages::SetUp();
    // The level is raised after the base has set up the channels, so that the Info lines of both
    // are written.
    CMsgPARChangeParameter::channel().getTraceSource().setLevel(TCSI::eTraceInfo);
    CMsgPARParameterChanged::channel().getTraceSource().setLevel(TCSI::eTraceInfo);
  }
  void TearDown() override {
    // The trace source belongs to the channel and not to the test, so a level left behind would
    // carry over into the tests that run later.
    CMsgPARChangeParameter::channel().getTraceSource().resetLevel();
    CMsgPARParameterChanged::channel().getTraceSource().resetLevel();
    ParameterMessages::TearDown();
  }
};

TEST_F(ParameterMessageTraces, RequestsNameTheParameterAndItsEffectiveValue) {
  MSGI::startMessageDelivery();
  vyxtest::CLineCapture lines;
  TParameterPtr empty(new CParameter(kId));
  // The default is taken away as well, so no layer has a value and the trace has to write NULL.
  empty->setDefault(nullptr);
  std::uint32_t sequence = 0;
  onOwner([&] {
    requester->sendLong(kId, 5);
    // The call is qualified to reach the send of the base class, which takes a finished message
    // and returns its sequence number. The trace line is then looked up by that number.
    sequence = requester->IMsgSender::send(new CMsgPARChangeParameter(empty));
  });
  const std::string head = "CMsgPARChangeParameter/Info/Processing> ";
  const std::string sender = requester->getName();
  // The line has to end with the value. The 5 brings its blank along, NULL has none, so the two
  // tails differ in that.
  EXPECT_EQ(countLines(lines, head, " >>> " + sender + ": SEW_PATTERN_TYPE=5 "), 1);
  EXPECT_EQ(countLines(lines, head + std::to_string(sequence) + " >>> ",
                       sender + ": SEW_PATTERN_TYPE=NULL"),
            1);
}

TEST_F(ParameterMessageTraces, NotificationsAddTheDefaultAndTheLimits) {
  MSGI::startMessageDelivery();
  vyxtest::CLineCapture lines;
  const TParameterPtr speed(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(std::int32_t{5}),
                                           new CVariant(std::int32_t{0}), new CVariant(std::int32_t{10})));
  // The temp value 6 covers the default, so the line starts with 6 while Default still shows 5.
  speed->setTemp(new CVariant(std::int32_t{6}));
  // This parameter has no limits. As the tail has to close the line, the second check also shows
  // that Min and Max are left out and not written as empty.
  const TParameterPtr plain = longParameter(kId, 2);
  std::uint32_t sequence = 0;
  onOwner([&] {
    sequence = publisher->send(speed);
    publisher->send(plain);
  });
  const std::string sender = publisher->getName();
  const std::string head = "CMsgPARParameterChanged/Info/Manual> ";
  EXPECT_EQ(countLines(lines, head + std::to_string(sequence) + " >>> ",
                       sender + ": SEW_MAX_SPEED=6  Default=5  Min=0  Max=10 "),
            1);
  EXPECT_EQ(countLines(lines, head, ": SEW_PATTERN_TYPE=2  Default=2 "), 1);
}

// ---- held until start-up ----

TEST_F(ParameterMessages, MessagesSentBeforeStartUpAreDeliveredInOrderAfterIt) {
  auto receiver = makeOn<CRequestReceiver>(*owner, &log, std::string("r"));
  receiver->setParamFilter(kId, true);
  bool taken = false;
  bool takenForOtherId = false;
  onOwner([&] {
    // Delivery has not been started here, so the messages are held and the result cannot come from
    // a receiver of the id.
    taken = requester->sendLong(kId, 1);
    // This request counts as taken and is still delivered to nobody, since 60 has no receiver when
    // the held messages go out. A sender cannot rely on the result before start-up.
    takenForOtherId = requester->sendLong(kId + 1, 2);
    publisher->send(longParameter(kId, 3));
    requester->sendLong(kId, 4);
  });
  EXPECT_TRUE(taken);
  EXPECT_TRUE(takenForOtherId) << "before start-up: whether the channel has receivers at all";
  EXPECT_TRUE(log.entries().empty());
  EXPECT_TRUE(PARI::getLastParameterChanged(kId).isNull()) << "not delivered yet";
  // Starting through run waits until the held messages are delivered, so the log can be read right
  // after it.
  owner->run([] { MSGI::startMessageDelivery(); });
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"r:59=1 ", "r:59=4 "}));
  EXPECT_EQ(PARI::getLastParameterChanged(kId)->getValue(PARI::TEMP, true)->getLong(), 3);
}

// ---- ids without a table entry ----

TEST_F(ParameterMessages, AnIdOutsideTheTablesIsRefusedWithATraceAndNeverUsedAsAnIndex) {
  auto receiver = makeOn<CRequestReceiver>(*owner, &log, std::string("r"));
  auto notified = makeOn<CNotificationReceiver>(*owner, &log, std::string("n"));
  receiver->setAllParamFilters(true);
  notified->setAllParamFilters(true);
  MSGI::startMessageDelivery();
  vyxtest::CLineCapture lines;
  bool plain = true;
  bool built = true;
  onOwner([&] {
    // 641 is the first id past the tables. A request from a plain value is refused as a request,
    // while one from a finished parameter is refused as a message, hence the two wordings below.
    plain = requester->sendFloat(641, 1.0F);
    built = requester->send(longParameter(700, 1));
    publisher->send(longParameter(65534, 1));
  });
  EXPECT_FALSE(plain);
  EXPECT_FALSE(built);
  // The receivers have all their filters set, so an empty log means that the messages were stopped
  // and not merely left without a receiver.
  EXPECT_TRUE(log.entries().empty());
  EXPECT_TRUE(lines.has("CMsgPARChangeParameter: refused a request for the parameter id outside 0-640: 641"));
  EXPECT_TRUE(lines.has("CMsgPARChangeParameter: refused a message for the parameter id outside 0-640: 700"));
  EXPECT_TRUE(lines.has("CMsgPARParameterChanged: refused a message for the parameter id outside 0-640: 65534"));
  // Setting a filter goes through the same check of the range. The negative id matters as much as
  // the large one, since both would reach outside the lists.
  receiver->setParamFilter(641, true);
  receiver->setParamFilter(-1, true);
  EXPECT_TRUE(lines.has("CMsgPARChangeParameter: no receiver list for the parameter id 641"));
  EXPECT_TRUE(lines.has("CMsgPARChangeParameter: no receiver list for the parameter id -1"));
  // The readers answer for such ids too, with a count of 0 or a null pointer.
  EXPECT_EQ(PARI::getChangeReceiverCount(641), 0u);
  EXPECT_EQ(PARI::getChangedReceiverCount(-1), 0u);
  EXPECT_TRUE(PARI::getLastParameterChanged(641).isNull());
}

TEST_F(ParameterMessages, AMessageWithoutAParameterIsRefusedWithATrace) {
  auto receiver = makeOn<CRequestReceiver>(*owner, &log, std::string("r"));
  receiver->setAllParamFilters(true);
  MSGI::startMessageDelivery();
  vyxtest::CLineCapture lines;
  bool taken = true;
  onOwner([&] {
    // A message made by createMessage has no parameter yet, so there is no id to find receivers
    // by. taken starts as true to show that the false was written by the sending.
    requester->IMsgSender::send(CMsgPARChangeParameter::createMessage(true), nullptr, &taken);
    publisher->IMsgSender::send(CMsgPARParameterChanged::createMessage(false));
  });
  EXPECT_FALSE(taken);
  EXPECT_TRUE(log.entries().empty());
  EXPECT_TRUE(lines.has("CMsgPARChangeParameter: refused a message that carries no parameter"));
  EXPECT_TRUE(lines.has("CMsgPARParameterChanged: refused a message that carries no parameter"));
}

// ---- orders to every owner ----

template <class TMessage, class TBase>
class COrderReceiver final : public TBase {
 public:
  // The base is a template parameter, so its members are found through this and not by the bare
  // name.
  explicit COrderReceiver(CLog* log) : log_(log) { this->setSynchronous(true); }
  // The class name is all that is logged, which is enough to see which channel delivered and how
  // often.
  void onMessage(TMessage& message) override { log_->add(message.getClassName()); }

 private:
  CLog* log_;
};

TEST_F(ParameterMessages, OrdersGoToEveryReceiverOfTheirChannel) {
  using CSave = COrderReceiver<PARI::CMsgPARSaveParameterSettings,
                               PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver>;
  using CClear = COrderReceiver<PARI::CMsgPARClearParameterLayer,
                                PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver>;
  using CReset =
      COrderReceiver<PARI::CMsgPARResetParameterToFactory,
                     PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver>;
  // Two receivers for the same order show that it goes to both. Neither they nor the others set a
  // filter, because these orders are not sorted by id.
  auto save1 = makeOn<CSave>(*owner, &log);
  auto save2 = makeOn<CSave>(*owner, &log);
  auto clear = makeOn<CClear>(*owner, &log);
  auto reset = makeOn<CReset>(*owner, &log);
  auto saver = makeOn<PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender>(*owner);
  auto clearer = makeOn<PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender>(*owner);
  auto resetter = makeOn<PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender>(*owner);
  MSGI::startMessageDelivery();
  onOwner([&] {
    EXPECT_GT(saver->send(), 0u);
    EXPECT_GT(clearer->send(PARI::USER), 0u);
    EXPECT_GT(resetter->send(0x0C), 0u);
  });
  // The lines follow the order of the three sends, with the save order twice for its two
  // receivers.
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"CMsgPARSaveParameterSettings", "CMsgPARSaveParameterSettings",
                                                 "CMsgPARClearParameterLayer", "CMsgPARResetParameterToFactory"}));
  EXPECT_EQ(PARI::CMsgPARClearParameterLayer(2).getLayer(), 2);
  EXPECT_EQ(PARI::CMsgPARResetParameterToFactory(12).getAppScope(), 12);
}

TEST_F(ParameterMessages, TheFactoryMakesEmptyMessagesThatReadTheirAttributes) {
  // The creators are looked up by class name, so the five registrations have to come before the
  // search and before create.
  PARI::registerCMsgPARChangeParameter();
  PARI::registerCMsgPARParameterChanged();
  PARI::registerCMsgPARSaveParameterSettings();
  PARI::registerCMsgPARClearParameterLayer();
  PARI::registerCMsgPARResetParameterToFactory();
  for (const char* name : {"CMsgPARChangeParameter", "CMsgPARParameterChanged", "CMsgPARSaveParameterSettings",
                           "CMsgPARClearParameterLayer", "CMsgPARResetParameterToFactory"}) {
    EXPECT_NE(MSGI::IMsgFactory::instance().findCreator(name), nullptr) << name;
  }
  MSGI::IMessage* pooled = MSGI::IMsgFactory::instance().create("CMsgPARResetParameterToFactory");
  EXPECT_TRUE(pooled->isPooled());
  // The test holds a reference while it reads into the message and gives it back with release at
  // the end. Without it the message would be used with no one holding it.
  pooled->addRef();
  const std::string text = "<CMsgPARResetParameterToFactory ID=\"0 \" VERSION=\"0 \">\r\n"
                           "  <AppScope>12 </AppScope>\r\n</CMsgPARResetParameterToFactory>\r\n";
  // The reader works on the characters of text, so text has to outlive it and the streamer that
  // reads through it.
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXML2ObjStreamer streamer(&reader);
  // Fills the existing message from the XML and does not make a new one. The state has to be
  // checked afterwards, because the call itself gives no result here.
  streamer.doReadObject(*pooled);
  EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  // The cast is not checked at run time; it holds because the message was created under exactly
  // this class name.
  EXPECT_EQ(static_cast<PARI::CMsgPARResetParameterToFactory*>(pooled)->getAppScope(), 12);
  pooled->release();
  MSGI::IMessage* request = MSGI::IMsgFactory::notPooledInstance().create("CMsgPARChangeParameter");
  request->addRef();
  EXPECT_FALSE(request->isPooled());
  // A request fresh from the factory has a null parameter until one is read into it, so code that
  // handles it has to test for that first.
  EXPECT_TRUE(static_cast<CMsgPARChangeParameter*>(request)->getParameter().isNull());
  request->release();
}

}  // namespace
}  // namespace param_messages_test
