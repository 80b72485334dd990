/*
 * Checks that a hoop cache loads a stored hoop on the first request for it, hands the same object
 * to later requests and does so when two threads ask at once. The fixtures put a store double and
 * an exception manager double into the manager slots, where the cache finds them, and the tests
 * compare returned pointers, load counts and reports. One store can hold a load open so that a
 * second request arrives during it; the other answers its loads from a fiber of its own. The slots
 * have to be filled before a request and emptied before the doubles are destroyed.
 */
#include "designs/hgd/get_hoop.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "designs/hgd/hoop_text.h"
#include "designs/hgd/vastrim.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "support/assertion_catcher.h"
#include "support/exm_mgr_double.h"
#include "support/persistence_double.h"
#include "system/exmi/exception.h"
#include "system/sym/manager_slot.h"

namespace get_hoop_test {
namespace {

using HGD::CHoop;
using HGD::CVastrim;
using HGD::THoopPtr;
using hgdtest::rectangle;
using hgdtest::SHoopValues;

// Stored hoops by class name and object id, in the stored form; counts the
// loads of each. A test may hold a load until it lets it go.
class CHoopStore final : public vyxtest::CPersistenceDoubleBase {
 public:
  using TKey = std::pair<std::string, std::uint16_t>;
  using CPersistenceDoubleBase::loadObject;

  // The object arrives with its class name and id already set, and these two pick the stored text:
  // a CHoop of type 5 is looked up as {"HoopData", 5}. A key without a text and a text that does
  // not read both answer false. The lookup runs outside the mutex, so a test has to fill objects
  // before it starts its threads.
  bool loadObject(SERI::IComplexType& object) override {
    const TKey key{object.getClassName(), object.getObjectId()};
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ++loads_[key];
      // Set by the first load and not reset, so waitUntilLoading tells that some load has begun,
      // not that one is still running.
      loading_ = true;
      changed_.notify_all();
      // The count and the flag are set before this wait, and the wait releases the mutex, so a
      // test can see the load and call letGo while the loading thread stands here. Without a hold
      // the condition is true at once.
      changed_.wait(lock, [this] { return !held_; });
    }
    const auto found = objects.find(key);
    return found != objects.end() &&
           vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, found->second, object) == SERI::eStateOk;
  }

  int loads(const std::string& className, std::uint16_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    // operator[] adds a zero entry for a key that was not loaded, which leaves the sum in allLoads
    // unchanged.
    return loads_[{className, id}];
  }
  int allLoads() {
    std::lock_guard<std::mutex> lock(mutex_);
    int all = 0;
    for (const auto& entry : loads_) all += entry.second;
    return all;
  }
  // Has to come before the request it is meant to stop; a load that has passed its wait runs on.
  void hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
  }
  void waitUntilLoading() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return loading_; });
  }
  void letGo() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }

  std::map<TKey, std::string> objects;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<TKey, int> loads_;
  bool loading_ = false;
  bool held_ = false;
};

const SHoopValues kMedium{{1000, 1300}, rectangle({0, 0}, {1000, 1300})};

// position(1250) has an outline from y 1250 to 2750, and its vertical offset moves the centre from
// 750 to 2000, the middle of that outline.
SHoopValues position(std::int32_t offset) {
  return SHoopValues{{1500, 1500}, rectangle({0, offset}, {1500, offset + 1500}), offset};
}

std::string vastrim(std::uint16_t type) {
  return hgdtest::vastrimText(type, SHoopValues{{1500, 4000}, rectangle({0, 0}, {1500, 4000})},
                              position(0), position(1250), position(2500));
}

// A fresh cache with the store and an exception manager that keeps what it
// is handed, both in their slots.
class GetHoop : public testing::Test {
 protected:
  // Types 4 and 14 get no stored text here; the tests of missing and unreadable data rely on that.
  void SetUp() override {
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store_, "test");
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test");
    for (const std::uint16_t type : {5, 105, 13}) {
      store_.objects[{"HoopData", type}] = hgdtest::hoopText(type, kMedium);
    }
    for (const std::uint16_t type : {6, 106, 206}) store_.objects[{"VastrimData", type}] = vastrim(type);
  }
  // The slots outlive the fixture, so they are emptied while the doubles they point to still
  // exist.
  void TearDown() override {
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_);
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store_);
  }

  struct SReport {
    std::int32_t type;
    std::string text;
    std::int32_t severity;
    std::int32_t value;
  };

  CHoopStore store_;
  std::vector<SReport> reports_;
  vyxtest::CExmMGRDouble exm_{[this](EXMI::IException& exception) {
    const auto* notFound = dynamic_cast<EXMI::CVYX_DataNotFound*>(&exception);
    // A value of -1 marks an exception of another class, so a test that expects 1 also checks the
    // class.
    reports_.push_back({exception.getTypeId(), exception.getText(), exception.getSeverity(),
                        notFound != nullptr ? notFound->getValue() : -1});
  }};
  // The exact load counts in the tests hold because GoogleTest builds a new fixture, and with it a
  // new cache and store, for each test.
  HGD::internal::CHoopCache cache_;
};

TEST_F(GetHoop, UnknownTypesGiveNoneAndLoadNothing) {
  // 65542 is 65536 + 6: cut to 16 bits it would become 6, a stored type, so the type has to be
  // checked before it is narrowed. 306 has the last digits of a multi-position hoop but belongs to
  // no family.
  for (const std::int32_t type : {3, 101, 102, 201, 0, -6, 8, 12, 16, 306, 65542}) {
    EXPECT_TRUE(cache_.getHoop(type).isNull()) << type;
  }
  EXPECT_EQ(store_.allLoads(), 0);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(GetHoop, ASingleHoopIsLoadedOnceWithItsEdgesAndSharedAfterwards) {
  const THoopPtr first = cache_.getHoop(5);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->getObjectId(), 5);
  EXPECT_STREQ(first->getClassName(), "HoopData");
  EXPECT_EQ(first->getEdges().size(), 4U);
  EXPECT_TRUE(first->contains(500, 650));
  EXPECT_EQ(cache_.getHoop(5).get(), first.get());
  EXPECT_EQ(store_.loads("HoopData", 5), 1);
  const THoopPtr other = cache_.getHoop(105);
  ASSERT_FALSE(other.isNull());
  EXPECT_NE(other.get(), first.get()) << "each family has its own hoop";
  EXPECT_EQ(other->getObjectId(), 105);
  EXPECT_TRUE(reports_.empty());
}

// A start that follows another one in the same process loads its own hoops.
TEST_F(GetHoop, ForgottenEntriesAreLoadedAgainAsNewHoops) {
  const THoopPtr first = cache_.getHoop(5);
  ASSERT_FALSE(first.isNull());
  const THoopPtr whole = cache_.getHoop(6);
  ASSERT_FALSE(whole.isNull());
  cache_.forgetEntries();
  const THoopPtr again = cache_.getHoop(5);
  ASSERT_FALSE(again.isNull());
  // first still owns the old hoop, so its memory cannot have been reused and a different address
  // does prove a new object.
  EXPECT_NE(again.get(), first.get());
  EXPECT_EQ(again->getObjectId(), 5);
  EXPECT_EQ(store_.loads("HoopData", 5), 2);
  // No text is stored for type 7 itself. The request goes through type 6, whose count rises from 1
  // to 2 although the earlier whole hoop is still held.
  ASSERT_FALSE(cache_.getHoop(7).isNull());
  EXPECT_EQ(store_.loads("VastrimData", 6), 2) << "the position asks for its whole hoop again";
  EXPECT_EQ(first->getObjectId(), 5) << "a hoop still held stays whole";
}

TEST_F(GetHoop, ThePositionTypesAreThePositionsOfTheCachedMultiPositionHoop) {
  const THoopPtr whole = cache_.getHoop(6);
  ASSERT_FALSE(whole.isNull());
  const auto* multi = dynamic_cast<const CVastrim*>(whole.get());
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->getObjectId(), 6);
  // The positions have the whole hoop's type plus 3, 1 and 5: 9 is the middle, 7 the lower and 11
  // the upper one of hoop 6.
  EXPECT_EQ(cache_.getHoop(9).get(), multi->getMiddleHoop().get());
  EXPECT_EQ(cache_.getHoop(7).get(), multi->getLowerHoop().get());
  EXPECT_EQ(cache_.getHoop(11).get(), multi->getUpperHoop().get());
  EXPECT_EQ(cache_.getHoop(6).get(), whole.get());
  EXPECT_EQ(cache_.getHoop(9)->getObjectId(), 9);
  EXPECT_EQ(store_.loads("VastrimData", 6), 1);
  // The total equals the count for VastrimData 6, so no position was looked up as a HoopData of
  // its own.
  EXPECT_EQ(store_.allLoads(), 1);
}

TEST_F(GetHoop, APositionAskedFirstLoadsItsWholeFamily) {
  // No whole hoop has been asked for yet: 209 has to lead the cache to 206, which is loaded with
  // its three positions.
  const THoopPtr middle = cache_.getHoop(209);
  ASSERT_FALSE(middle.isNull());
  EXPECT_EQ(middle->getObjectId(), 209);
  EXPECT_EQ(middle->getEdges().size(), 4U) << "the positions' edges are built after the load";
  const THoopPtr whole = cache_.getHoop(206);
  ASSERT_FALSE(whole.isNull());
  EXPECT_EQ(static_cast<const CVastrim&>(*whole).getMiddleHoop().get(), middle.get());
  EXPECT_TRUE(whole->getEdges().empty()) << "the multi-position hoop's own outline is not used";
  EXPECT_EQ(store_.loads("VastrimData", 206), 1);
}

TEST_F(GetHoop, TheLowerPositionsOfTheFamiliesAreTheirOwn) {
  const THoopPtr base = cache_.getHoop(7);
  const THoopPtr hundred = cache_.getHoop(107);
  const THoopPtr twoHundred = cache_.getHoop(207);
  ASSERT_FALSE(base.isNull() || hundred.isNull() || twoHundred.isNull());
  // The cast is unchecked and rests on the cache answering 106 and 206 with a CVastrim. The
  // temporary pointer lives until the end of the statement, long enough for the comparison.
  EXPECT_EQ(hundred.get(), static_cast<const CVastrim&>(*cache_.getHoop(106)).getLowerHoop().get());
  EXPECT_EQ(twoHundred.get(), static_cast<const CVastrim&>(*cache_.getHoop(206)).getLowerHoop().get());
  EXPECT_NE(hundred.get(), base.get());
  EXPECT_NE(twoHundred.get(), hundred.get());
  EXPECT_EQ(hundred->getObjectId(), 107);
  EXPECT_EQ(twoHundred->getObjectId(), 207);
}

TEST_F(GetHoop, EachFamilyOfTheMultiPositionHoopLoadsOnce) {
  for (const std::int32_t family : {0, 100, 200}) {
    // A position comes first, so it triggers the load; the whole hoop and the other positions
    // follow, and the second 9 is answered from the cache.
    for (const std::int32_t type : {9, 6, 7, 11, 9}) {
      EXPECT_FALSE(cache_.getHoop(family + type).isNull()) << family + type;
    }
  }
  for (const std::uint16_t type : {6, 106, 206}) EXPECT_EQ(store_.loads("VastrimData", type), 1) << type;
  EXPECT_EQ(store_.allLoads(), 3);
}

TEST_F(GetHoop, ThePointInTwoPositionsIsInTheLowerOneInEveryFamily) {
  for (const std::int32_t family : {0, 100, 200}) {
    const THoopPtr whole = cache_.getHoop(6 + family);
    ASSERT_FALSE(whole.isNull());
    EXPECT_TRUE(cache_.getHoop(7 + family)->contains(750, 1400));
    EXPECT_TRUE(cache_.getHoop(9 + family)->contains(750, 1400));
    // y 1400 lies both in 0 to 1500 and in 1250 to 2750, and the lower position wins. 2000 is in
    // the middle one alone, 3000 in the upper one alone, and x 1600 is past the width of 1500.
    EXPECT_EQ(whole->getHoopTypeAt(750, 1400), 7 + family);
    EXPECT_EQ(whole->getHoopTypeAt(750, 2000), 9 + family);
    EXPECT_EQ(whole->getHoopTypeAt(750, 3000), 11 + family);
    EXPECT_EQ(whole->getHoopTypeAt(1600, 2000), 1) << "outside every position";
  }
}

TEST_F(GetHoop, AMissingHoopIsReportedOnceAndLaterCallsAnswerTheUnloadedHoop) {
  // The null answer and the report belong to the call whose load failed. The hoop stays cached
  // with its id but without edges, so the next call returns it; it contains no point and therefore
  // answers type 1.
  EXPECT_TRUE(cache_.getHoop(4).isNull());
  ASSERT_EQ(reports_.size(), 1U);
  EXPECT_EQ(reports_[0].type, EXMI::eVYX_DataNotFound);
  EXPECT_EQ(reports_[0].text, "Unable to load Hoop Data. Data not found.");
  EXPECT_EQ(reports_[0].severity, 1);
  EXPECT_EQ(reports_[0].value, 1);
  const THoopPtr later = cache_.getHoop(4);
  ASSERT_FALSE(later.isNull());
  EXPECT_EQ(later->getObjectId(), 4);
  EXPECT_TRUE(later->getEdges().empty());
  EXPECT_FALSE(later->contains(0, 0));
  EXPECT_EQ(later->getHoopTypeAt(0, 0), 1);
  EXPECT_EQ(cache_.getHoop(4).get(), later.get());
  EXPECT_EQ(reports_.size(), 1U) << "only the first call reports";
  EXPECT_EQ(store_.loads("HoopData", 4), 1);
}

TEST_F(GetHoop, AMissingMultiPositionHoopFailsItsWholeFamilyOnce) {
  store_.objects.erase({"VastrimData", 106});
  // The load that fails is the one of 106. Afterwards 109 and 106 both answer with unloaded hoops,
  // without another load or report.
  EXPECT_TRUE(cache_.getHoop(109).isNull());
  const THoopPtr middle = cache_.getHoop(109);
  ASSERT_FALSE(middle.isNull());
  EXPECT_FALSE(middle->contains(750, 750));
  EXPECT_FALSE(cache_.getHoop(106).isNull());
  EXPECT_EQ(cache_.getHoop(106)->getHoopTypeAt(750, 750), 1);
  EXPECT_EQ(reports_.size(), 1U);
  EXPECT_EQ(store_.loads("VastrimData", 106), 1);
}

TEST_F(GetHoop, AStoredHoopWithALineOfAnUnknownClassFailsAsMissingData) {
  SHoopValues foreign = kMedium;
  // A hoop's factory makes no CCircle, so the text is found but its read fails. The cache reports
  // this just as it reports an absent text.
  foreign.lineClass = "CCircle";
  store_.objects[{"HoopData", 14}] = hgdtest::hoopText(14, foreign);
  EXPECT_TRUE(cache_.getHoop(14).isNull());
  ASSERT_EQ(reports_.size(), 1U);
  EXPECT_EQ(reports_[0].text, "Unable to load Hoop Data. Data not found.");
  EXPECT_EQ(reports_[0].value, 1);
  const THoopPtr later = cache_.getHoop(14);
  ASSERT_FALSE(later.isNull());
  EXPECT_FALSE(later->contains(500, 650)) << "an unloaded hoop contains no point";
}

TEST_F(GetHoop, WithoutAPersistenceManagerTheFirstRequestIsAnAssertionFailure) {
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store_);
  EXPECT_EQ(vyxtest::assertionSourceOf([this] { (void)cache_.getHoop(13); }), "hgd/defaultconfig/choop");
  // Puts the store back so that TearDown clears a slot that holds it, as in the other tests.
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store_, "test");
}

TEST_F(GetHoop, TwoThreadsAskingForOneTypeGetOneHoopLoadedOnce) {
  // The first request's load is held until the second request is seen
  // waiting for the cache, or has returned: a second request that does not
  // wait (the cache unlocked, or not locked over the load) comes back at
  // once with the hoop still unloaded.
  std::mutex mutex;
  std::condition_variable changed;
  bool waiting = false;
  bool returned = false;
  // The hook runs on the thread of the waiting request, hence the lock around the flag. It is set
  // before either thread starts.
  cache_.setWaitHook([&] {
    const std::lock_guard<std::mutex> lock(mutex);
    waiting = true;
    changed.notify_all();
  });
  store_.hold();
  THoopPtr first;
  THoopPtr second;
  std::size_t edgesOnReturn = 0;
  std::thread one([&] { first = cache_.getHoop(13); });
  // Makes sure that the first request is inside its load before the second one starts; otherwise
  // the second could become the loading one.
  store_.waitUntilLoading();
  std::thread two([&] {
    second = cache_.getHoop(13);
    // Counted as soon as getHoop returns. After the joins the hoop would be loaded in either case,
    // and an early return would go unnoticed.
    edgesOnReturn = second.isNull() ? 0 : second->getEdges().size();
    const std::lock_guard<std::mutex> lock(mutex);
    returned = true;
    changed.notify_all();
  });
  bool waitedWhileLoading = false;
  {
    std::unique_lock<std::mutex> lock(mutex);
    // Waiting for either flag keeps the test from hanging when the second request returns without
    // having waited.
    changed.wait(lock, [&] { return waiting || returned; });
    waitedWhileLoading = waiting && !returned;
  }
  // The outcome has been noted in waitedWhileLoading by now; letting go earlier would allow the
  // second request to return before it was seen waiting.
  store_.letGo();
  one.join();
  two.join();
  EXPECT_TRUE(waitedWhileLoading) << "the second request waits while the first one loads";
  EXPECT_EQ(edgesOnReturn, 4U) << "and comes back with the loaded hoop";
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(store_.loads("HoopData", 13), 1);
  EXPECT_EQ(first->getEdges().size(), 4U);
}

// The store as the persistence manager is: each load is a request that its
// own thread answers while the asking thread waits.
class CAnsweringStore final : public vyxtest::CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  // pending_ is set before the signal because serve reads it when it wakes and takes null as the
  // order to stop. The one slot holds one request, so loads must not overlap. The fields have no
  // mutex; they rely on fibers that switch only where they wait.
  bool loadObject(SERI::IComplexType& object) override {
    ++loads;
    pending_ = &object;
    asked_.signal();
    answered_.wait();
    return loaded_;
  }
  // The store's thread: answers the requests until told to stop.
  void serve() {
    for (;;) {
      asked_.wait();
      if (pending_ == nullptr) return;
      const auto found = objects.find({pending_->getClassName(), pending_->getObjectId()});
      loaded_ = found != objects.end() &&
                vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, found->second, *pending_) == SERI::eStateOk;
      // Cleared before the answer is signalled, so that clearing cannot wipe a request placed
      // after it.
      pending_ = nullptr;
      answered_.signal();
    }
  }
  // To be called once the asking fibers have ended: it overwrites pending_, and a request still
  // open there would be lost.
  void stop() {
    pending_ = nullptr;
    asked_.signal();
  }

  std::map<CHoopStore::TKey, std::string> objects;
  int loads = 0;

 private:
  oxf::OMOSEventFlag asked_;
  oxf::OMOSEventFlag answered_;
  SERI::IComplexType* pending_ = nullptr;
  bool loaded_ = false;
};

// The runtime's threads cooperative, as VYX_COOPERATIVE_THREADS=1 makes them:
// fibers that switch only where they wait.
class GetHoopOnFibers : public testing::Test {
 protected:
  void SetUp() override {
    // Cooperative mode is chosen before the clock and the runtime start; TearDown undoes the steps
    // in the opposite order.
    oxf::VirtualClock::setCooperativeThreads(true);
    oxf::VirtualClock::enable();
    ASSERT_TRUE(oxf::OXF::initialize());
    oxf::OXF::start();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store_, "test");
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test");
    store_.objects[{"HoopData", 13}] = hgdtest::hoopText(13, kMedium);
  }
  void TearDown() override {
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_);
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store_);
    oxf::OXF::end();
    oxf::VirtualClock::disable();
    oxf::VirtualClock::setCooperativeThreads(false);
  }

  CAnsweringStore store_;
  vyxtest::CExmMGRDouble exm_{[](EXMI::IException&) {}};
  HGD::internal::CHoopCache cache_;
};

TEST_F(GetHoopOnFibers, AFiberLoadsAnUncachedHoopWhileAnotherWaitsForItAndBothGetIt) {
  // Before its lock let waits pass, the first fiber's wait for the store
  // with the cache's lock held ended the process.
  oxf::OMOSThread persistence([this] { store_.serve(); }, "PLA");
  THoopPtr first;
  THoopPtr second;
  std::size_t secondEdges = 0;
  oxf::OMOSThread control([&] { first = cache_.getHoop(13); }, "UICEby");
  oxf::OMOSThread window([&] {
    second = cache_.getHoop(13);
    secondEdges = second.isNull() ? 0 : second->getEdges().size();
  }, "WinThread");
  // The store's fiber starts first and waits for requests. One of the other two then loads with
  // the cache locked, and the other has to wait for that lock in a way that still lets the store's
  // fiber run and answer.
  ASSERT_TRUE(persistence.start());
  ASSERT_TRUE(control.start());
  ASSERT_TRUE(window.start());
  control.join();
  window.join();
  // serve loops until it wakes without a request, so the join below would not return without this.
  store_.stop();
  persistence.join();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(secondEdges, 4U) << "the waiting fiber gets the loaded hoop";
  EXPECT_EQ(store_.loads, 1);
}

}  // namespace
}  // namespace get_hoop_test
