// The observer registry: lists per id in registration order, the adapters'
// filters following the lists, change requests and notifications handed to
// the observers as values, a step request resolved once by the first
// observer that holds the parameter, the last values handed over when
// notifications are switched on, and increments from the owner.
#include "parameters/pari/param_observer_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pari_test_support.h"
#include "parameters/pari/param_ids.h"
#include "support/assertion_catcher.h"

namespace param_observer_registry_test {
namespace {

using PARI::CParameter;
using PARI::CParameterObserverRegistry;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using PARI::TParameterPtr;

using paritest::longParameter;

// Records what it is told, shared between observers so the order shows.
class CObserver final : public PARI::IParamObserver {
 public:
  // The log is borrowed, not owned, so it has to outlive the observer.
  CObserver(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void onParameterValue(const TParameterConstPtr& parameter) override { add("value", parameter); }
  void onParameterIncrement(const TParameterConstPtr& parameter) override { add("increment", parameter); }
  TParameterConstPtr getHeldParameter(std::int32_t id) override {
    // Matches by id, so a parameter held under another id counts as not held and the answer is a
    // null pointer, the same as for an observer that holds nothing.
    return !held.isNull() && held->getId() == id ? held : TParameterConstPtr();
  }

  // Called instead of recording, once.
  std::function<void()> onNext;
  // The parameter it holds, or none.
  TParameterConstPtr held;

 private:
  // Writes one entry such as "a value 59=3": the observer's name, which call it was, the id and
  // the value in effect.
  void add(const char* kind, const TParameterConstPtr& parameter) {
    log_->push_back(name_ + " " + kind + " " + std::to_string(parameter->getId()) + "=" +
                    std::to_string(parameter->getValue(PARI::TEMP, true)->getLong()));
    // The exchange empties onNext before the call, so the job runs once even if it sets off
    // another notification. The entry is already in the log by then.
    if (onNext) std::exchange(onNext, nullptr)();
  }
  std::vector<std::string>* log_;
  std::string name_;
};

TEST(ParameterObserverRegistry, ObserversOfAnIdAreToldOnceEachInRegistrationOrder) {
  std::vector<std::string> log;
  CObserver first(&log, "a");
  CObserver second(&log, "b");
  CParameterObserverRegistry registry;
  EXPECT_TRUE(registry.registerObserver(59, &first));
  EXPECT_TRUE(registry.registerObserver(59, &second));
  // The refused second registration must also leave no second node, or "a value 59=3" would show
  // up twice in the log.
  EXPECT_FALSE(registry.registerObserver(59, &first)) << "already there";
  EXPECT_TRUE(registry.registerObserver(60, &first));
  registry.notifyValue(longParameter(59, 3));
  registry.notifyIncrement(longParameter(60, 1));
  // Id 61 has no list and the next call passes a null parameter. Both must pass without an entry
  // or an assertion.
  registry.notifyValue(longParameter(61, 1));
  registry.notifyValue(TParameterConstPtr());
  EXPECT_EQ(log, (std::vector<std::string>{"a value 59=3", "b value 59=3", "a increment 60=1"}));
}

TEST(ParameterObserverRegistry, UnregisteringTakesOneObserverOutAndIdsWithoutAListAreRefused) {
  std::vector<std::string> log;
  CObserver first(&log, "a");
  CObserver second(&log, "b");
  CObserver third(&log, "c");
  CParameterObserverRegistry registry;
  for (CObserver* observer : {&first, &second, &third}) registry.registerObserver(5, observer);
  EXPECT_TRUE(registry.unregisterObserver(5, &second));
  EXPECT_FALSE(registry.unregisterObserver(5, &second));
  EXPECT_FALSE(registry.unregisterObserver(6, &first));
  // The head goes after the middle one has gone, so the list has to stay linked through both
  // removals for the third observer to be reached.
  EXPECT_TRUE(registry.unregisterObserver(5, &first));
  registry.notifyValue(longParameter(5, 1));
  EXPECT_EQ(log, (std::vector<std::string>{"c value 5=1"}));
  // Ids without a list are answered with false on both calls and raise no assertion, unlike the
  // null observer below.
  for (std::int32_t id : {-1, 641, 70000}) {
    EXPECT_FALSE(registry.registerObserver(id, &first)) << id;
    EXPECT_FALSE(registry.unregisterObserver(id, &first)) << id;
  }
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { registry.registerObserver(7, nullptr); }),
            "pari/defaultconfig/clinknode");
}

TEST(ParameterObserverRegistry, AnObserverTakenOutDuringARoundIsNotToldAndNodesGoBack) {
  std::vector<std::string> log;
  CObserver first(&log, "a");
  CObserver second(&log, "b");
  // The count covers nodes from outside this test as well, so the checks compare with this
  // starting value and not with zero.
  const std::int32_t nodes = PARI::CLinkNode::getUsedCount();
  {
    CParameterObserverRegistry registry;
    registry.registerObserver(9, &first);
    registry.registerObserver(9, &second);
    // Runs while the registry is walking the list of id 9. It removes the next node first and then
    // the current one, so the walk may neither tell the second observer nor go on from a node that
    // has been given back.
    first.onNext = [&] {
      registry.unregisterObserver(9, &second);
      registry.unregisterObserver(9, &first);
    };
    registry.notifyValue(longParameter(9, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"a value 9=2"}));
    registry.registerObserver(10, &first);
    registry.registerObserver(11, &second);
    // The round above emptied the list of id 9, so the two nodes counted are those of ids 10 and
    // 11.
    EXPECT_EQ(PARI::CLinkNode::getUsedCount(), nodes + 2);
    registry.unregisterAll();
    EXPECT_EQ(PARI::CLinkNode::getUsedCount(), nodes);
    // Left registered on purpose: the registry's destructor has to give this node back, which the
    // count after the block checks.
    registry.registerObserver(12, &first);
  }
  EXPECT_EQ(PARI::CLinkNode::getUsedCount(), nodes);
  EXPECT_EQ(PARI::IAppScope().getAppScope(), 12);
}

// ---- with the adapters, on an owner's thread ----

class ParameterObserverAdapters : public paritest::ParameterChannels {
 protected:
  // The senders are made on one thread and the registry on another, so what a test sends has to
  // cross over to the owner.
  void SetUp() override {
    ParameterChannels::SetUp();
    owner = &thread("OWN", 10);
    other = &thread("OTH", 10);
    requester = makeOn<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender>(*other);
    publisher = makeOn<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>(*other);
    registry = makeOn<CParameterObserverRegistry>(*owner);
  }
  // The registry goes on the thread it was made on, and everything goes before the base fixture
  // takes the channels down.
  void TearDown() override {
    owner->run([this] { registry.reset(); });
    requester.reset();
    publisher.reset();
    ParameterChannels::TearDown();
  }

  std::vector<std::string> log;
  // Both runners belong to the base fixture; these are only pointers to them.
  vyxtest::CRunner* owner = nullptr;
  vyxtest::CRunner* other = nullptr;
  std::unique_ptr<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender> requester;
  std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> publisher;
  std::unique_ptr<CParameterObserverRegistry> registry;
};

// Receiver counts per id stand in for the filters. An adapter switched on takes up the lists that
// exist already, then follows each list as it gains its first observer or loses its last.
TEST_F(ParameterObserverAdapters, FiltersFollowTheListsWhileTheAdaptersAreOn) {
  CObserver observer(&log, "o");
  owner->run([&] {
    registry->registerObserver(59, &observer);
    registry->enableChangeRequests(true);
    registry->enableChangeRequests(true);
    registry->enableChangedNotifications(true);
  });
  EXPECT_EQ(PARI::getChangeReceiverCount(59), 1u) << "one adapter, however often switched on";
  EXPECT_EQ(PARI::getChangedReceiverCount(59), 1u);
  EXPECT_EQ(PARI::getChangeReceiverCount(60), 0u);
  owner->run([&] { registry->registerObserver(60, &observer); });
  EXPECT_EQ(PARI::getChangeReceiverCount(60), 1u);
  EXPECT_EQ(PARI::getChangedReceiverCount(60), 1u);
  owner->run([&] { registry->unregisterObserver(60, &observer); });
  EXPECT_EQ(PARI::getChangeReceiverCount(60), 0u);
  EXPECT_EQ(PARI::getChangedReceiverCount(60), 0u);
  // Switching off twice must be as harmless as switching on twice, and it must leave the filter of
  // the other adapter alone.
  owner->run([&] {
    registry->enableChangeRequests(false);
    registry->enableChangeRequests(false);
  });
  EXPECT_EQ(PARI::getChangeReceiverCount(59), 0u);
  EXPECT_EQ(PARI::getChangedReceiverCount(59), 1u);
  owner->run([&] { registry->unregisterAll(); });
  EXPECT_EQ(PARI::getChangedReceiverCount(59), 0u);
}

TEST_F(ParameterObserverAdapters, RequestsAndNotificationsReachTheObserversAsValuesOnTheOwnersThread) {
  CObserver observer(&log, "o");
  oxf::OMThread* heardOn = nullptr;
  // onNext fires once, so this keeps the thread on which the first of the two values was heard.
  observer.onNext = [&] { heardOn = oxf::OMThread::getCurrentThread(); };
  owner->run([&] {
    registry->registerObserver(59, &observer);
    registry->enableChangeRequests(true);
    registry->enableChangedNotifications(true);
  });
  MSGI::startMessageDelivery();
  bool taken = false;
  other->run([&] {
    taken = requester->sendLong(59, 4);
    publisher->send(longParameter(59, 5));
    // Nobody is registered for id 58, so this one must leave no entry in the log.
    publisher->send(longParameter(58, 6));
  });
  oxf::OMThread* ownerThread = nullptr;
  owner->run([&] { ownerThread = oxf::OMThread::getCurrentThread(); });
  EXPECT_TRUE(taken);
  EXPECT_EQ(log, (std::vector<std::string>{"o value 59=4", "o value 59=5"}));
  EXPECT_EQ(heardOn, ownerThread);
}

// Two observers that hold the parameter would each add the step: the first
// holder resolves it, and every observer takes its value.
TEST_F(ParameterObserverAdapters, AStepIsResolvedOnceByTheFirstObserverThatHoldsTheParameter) {
  CObserver bystander(&log, "a");
  CObserver first(&log, "b");
  CObserver second(&log, "c");
  // The held values differ so that the result tells who resolved the step: from 4 to 6 is a step
  // of 2, giving 12 from this holder but 22 from the other.
  first.held = longParameter(59, 10);
  second.held = longParameter(59, 20);
  owner->run([&] {
    for (CObserver* o : {&bystander, &first, &second}) registry->registerObserver(59, o);
    registry->enableChangeRequests(true);
  });
  MSGI::startMessageDelivery();
  other->run([&] {
    requester->sendLongStep(59, 4, 6);
    // Observers here don't update what they hold, so the holder is still at 10 and the step from
    // 10 to 13 gives 13. The plain request after it carries no step and arrives as 7.
    requester->sendLongStep(59, 10, 13);
    requester->sendLong(59, 7);
  });
  EXPECT_EQ(log, (std::vector<std::string>{"a value 59=12", "b value 59=12", "c value 59=12",  // 10 + 2
                                           "a value 59=13", "b value 59=13", "c value 59=13",  // from what b holds
                                           "a value 59=7", "b value 59=7", "c value 59=7"}));
  log.clear();
  first.held = TParameterConstPtr();
  second.held = TParameterConstPtr();
  other->run([&] { requester->sendLongStep(59, 4, 6); });
  EXPECT_EQ(log, (std::vector<std::string>{"a value 59=6", "b value 59=6", "c value 59=6"}))
      << "nobody holds the parameter: the value asked for";
}

TEST_F(ParameterObserverAdapters, SwitchingNotificationsOnHandsOverTheLastValuesAtOnce) {
  MSGI::startMessageDelivery();
  other->run([&] {
    publisher->send(longParameter(12, 1));
    // Id 3 is published twice before anyone listens; only the later value, 7, may be handed over.
    publisher->send(longParameter(3, 2));
    publisher->send(longParameter(3, 7));
  });
  CObserver observer(&log, "o");
  owner->run([&] {
    for (std::int32_t id : {12, 3, 40}) registry->registerObserver(id, &observer);
    registry->enableChangedNotifications(true);
  });
  // The values come in ascending id order, not in the order of registration or publishing, where
  // 12 was first in both.
  EXPECT_EQ(log, (std::vector<std::string>{"o value 3=7", "o value 12=1"})) << "id 40 was never published";
  owner->run([&] {
    registry->enableChangedNotifications(false);
    registry->enableChangedNotifications(false);
  });
  other->run([&] { publisher->send(longParameter(12, 9)); });
  // The two entries are those from switching on; the 9 sent after switching off adds none.
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace param_observer_registry_test
