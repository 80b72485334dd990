#include "ui/framework/uif/model.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/presentation_models.h"

namespace model_test {
namespace {

using UIF::CUIFDefaultPresentationModel;
using UIF::CUIFModel;
using UIF::CUIFModelCB;

// An observer that writes its name into a shared log when it is told, and
// then runs what the test gives it.
class CLoggingObserver : public CUIFModelCB {
 public:
  CLoggingObserver(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void onModelChanged() override {
    log_.push_back(name_);
    if (onChange) onChange();
  }
  std::function<void()> onChange;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(UIFModel, NotifiesObserversOnceEachInRegistrationOrder) {
  MMU::CRcPtr<CUIFModel> model(new CUIFModel);
  std::vector<std::string> log;
  CLoggingObserver first("first", log), second("second", log), third("third", log);
  model->addCallback(&second);
  model->addCallback(&first);
  model->addCallback(&third);
  model->notifyChanged();
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first", "third"}));
}

TEST(UIFModel, ASecondAddCallbackKeepsOneRegistration) {
  MMU::CRcPtr<CUIFModel> model(new CUIFModel);
  std::vector<std::string> log;
  CLoggingObserver observer("w", log);
  model->addCallback(&observer);
  model->addCallback(&observer);
  model->notifyChanged();
  EXPECT_EQ(log, std::vector<std::string>{"w"});
  // One removal takes the only registration out.
  model->removeCallback(&observer);
  model->notifyChanged();
  EXPECT_EQ(log, std::vector<std::string>{"w"});
}

TEST(UIFModel, RemovingAnUnregisteredObserverChangesNothing) {
  MMU::CRcPtr<CUIFModel> model(new CUIFModel);
  std::vector<std::string> log;
  CLoggingObserver registered("a", log), stranger("b", log);
  model->addCallback(&registered);
  model->removeCallback(&stranger);
  model->removeCallback(nullptr);
  model->notifyChanged();
  EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST(UIFModel, AChangeOfAReachesWidgetWThroughCompositeBWithinTheSameCall) {
  MMU::CRcPtr<CUIFDefaultPresentationModel> a(new CUIFDefaultPresentationModel);
  MMU::CRcPtr<UIF::CUIFMultipleSelectedPresentationModel> b(
      new UIF::CUIFMultipleSelectedPresentationModel(a.get(), nullptr));
  std::vector<std::string> log;
  CLoggingObserver w("W", log);
  bool selectedSeenByW = false;
  w.onChange = [&] { selectedSeenByW = b->isSelected(); };
  b->addCallback(&w);
  a->setSelected(true);
  // Before the setter returns, W has been told and sees the new state.
  EXPECT_EQ(log, std::vector<std::string>{"W"});
  EXPECT_TRUE(selectedSeenByW);
  b->removeCallback(&w);
}

// Observers 0, 1 and 2 are registered in that order; during the first
// notification the observer `actor` takes `leaver` out (itself or another).
TEST(UIFModel, AnObserverThatLeavesDuringANotificationIsNotCalledAfterItLeft) {
  struct SCase {
    int actor, leaver;
    std::vector<std::string> firstWalk, secondWalk;
  };
  const std::array<SCase, 4> cases{{
      {0, 0, {"0", "1", "2"}, {"1", "2"}},  // leaves itself
      {0, 1, {"0", "2"}, {"0", "2"}},       // takes out one not yet called
      {2, 0, {"0", "1", "2"}, {"1", "2"}},  // takes out one already called
      {1, 2, {"0", "1"}, {"0", "1"}},       // takes out the last one
  }};
  for (const SCase& c : cases) {
    MMU::CRcPtr<CUIFModel> model(new CUIFModel);
    std::vector<std::string> log;
    std::array<CLoggingObserver, 3> observers{CLoggingObserver("0", log), CLoggingObserver("1", log),
                                              CLoggingObserver("2", log)};
    for (CLoggingObserver& observer : observers) model->addCallback(&observer);
    observers[c.actor].onChange = [&] {
      model->removeCallback(&observers[c.leaver]);
      observers[c.actor].onChange = nullptr;
    };
    model->notifyChanged();
    EXPECT_EQ(log, c.firstWalk) << c.actor << " takes out " << c.leaver;
    log.clear();
    model->notifyChanged();
    EXPECT_EQ(log, c.secondWalk) << c.actor << " takes out " << c.leaver;
  }
}

TEST(UIFModel, AnObserverThatJoinsDuringANotificationIsCalledFromTheNextOne) {
  MMU::CRcPtr<CUIFModel> model(new CUIFModel);
  std::vector<std::string> log;
  CLoggingObserver host("host", log), guest("guest", log);
  model->addCallback(&host);
  host.onChange = [&] {
    model->addCallback(&guest);
    host.onChange = nullptr;
  };
  model->notifyChanged();
  EXPECT_EQ(log, std::vector<std::string>{"host"});
  log.clear();
  model->notifyChanged();
  EXPECT_EQ(log, (std::vector<std::string>{"host", "guest"}));
}

TEST(UIFModel, AnObserverThatLeavesDuringANestedNotificationStaysOutOfTheOuterWalk) {
  MMU::CRcPtr<CUIFModel> model(new CUIFModel);
  std::vector<std::string> log;
  CLoggingObserver first("first", log), second("second", log);
  model->addCallback(&first);
  model->addCallback(&second);
  // The first observer's call notifies again; in that inner walk the second
  // observer leaves.
  int depth = 0;
  first.onChange = [&] {
    if (depth++ == 0) model->notifyChanged();
  };
  second.onChange = [&] { model->removeCallback(&second); };
  model->notifyChanged();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "second"}));
  log.clear();
  first.onChange = nullptr;
  model->notifyChanged();
  EXPECT_EQ(log, std::vector<std::string>{"first"});
}

// A source that records, when an observer leaves it, how many references it
// still has.
class CRecordingSource : public CUIFDefaultPresentationModel {
 public:
  explicit CRecordingSource(std::vector<int>& countsAtRemoval) : countsAtRemoval_(countsAtRemoval) {}
  void removeCallback(CUIFModelCB* observer) override {
    countsAtRemoval_.push_back(getRefCount());
    CUIFDefaultPresentationModel::removeCallback(observer);
  }

 private:
  std::vector<int>& countsAtRemoval_;
};

TEST(UIFModel, ACompositeHoldsItsSourceAndLeavesItBeforeReleasingIt) {
  std::vector<int> countsAtRemoval;
  auto* source = new CRecordingSource(countsAtRemoval);
  source->addRef();
  auto* composite = new UIF::CUIFMultipleSelectedPresentationModel(source, nullptr);
  composite->addRef();
  EXPECT_EQ(source->getRefCount(), 2);
  // The source does not hold its observer.
  EXPECT_EQ(composite->getRefCount(), 1);
  composite->release();
  EXPECT_EQ(countsAtRemoval, std::vector<int>{2});
  EXPECT_EQ(source->getRefCount(), 1);
  // The source no longer calls the composite that is gone.
  source->setSelected(true);
  source->release();
}

}  // namespace
}  // namespace model_test
