// The maintenance watchdog: which start warns of a due service or
// lubrication, by how many stitches, and what it stores of its warnings.
#include "machine/mac/maintenance_watchdog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/plai/storage_handler.h"
#include "support/factory_dir.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"
#include "system/sym/manager_slot.h"

namespace maintenance_watchdog_test {
namespace {

using MAC::CMaintenanceWatchDog;

// Loads by class name from the stored texts and stores into them.
class CStoreDouble final : public vyxtest::CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  // False comes back both when no text is kept under the class name and when the text cannot be
  // read to the end, so a test can bring about a failed load either way.
  bool loadObject(SERI::IComplexType& object) override {
    const auto found = objects.find(object.getClassName());
    return found != objects.end() &&
           vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, found->second, object) == SERI::eStateOk;
  }
  void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override {
    // A later store replaces the earlier text of the same class, so the map holds the latest state
    // and `stores` tells how often it was written.
    objects[object->getClassName()] = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, *object);
    ++stores;
    // The callback runs before storeObject returns, so no test has to wait for a store to finish.
    callback->onRequestDone(PLAI::eRequestDone);
  }
  std::map<std::string, std::string> objects;
  int stores = 0;
};

// The amounts last published (0 where nothing is due), and the counts the
// watchdog reads.
class CMaintenanceListener final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  CMaintenanceListener() {
    // These two filters are what onMessage relies on: it takes any id other than
    // VYX_STITCHES_OVER_MAINTENANCE for the lubrication amount. A third filter would need a branch
    // of its own there.
    setParamFilter(PARI::VYX_STITCHES_OVER_MAINTENANCE, true);
    setParamFilter(PARI::VYX_STITCHES_OVER_LUBRICATION, true);
  }
  ~CMaintenanceListener() override { setAllParamFilters(false); }
  void onMessage(PARI::CMsgPARParameterChanged& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    (parameter->getId() == PARI::VYX_STITCHES_OVER_MAINTENANCE ? overMaintenance : overLubrication) =
        parameter->getValue(PARI::TEMP, true)->getLong();
  }
  void publish(std::int32_t id, std::int32_t value) {
    (void)send(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
  }
  // Empty means that nothing was published since the last reset, which differs from a published 0.
  // The tables expect 0 where no warning is due, so a watchdog that stays silent fails them.
  std::optional<std::int32_t> overMaintenance;
  std::optional<std::int32_t> overLubrication;
};

class MaintenanceWatchDog : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    // The slot gets a bare pointer to the fixture's own store_, so TearDown clears it before the
    // fixture is destroyed.
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store_, "test");
    mac_ = &thread("MAC", 25);
    tester_ = &thread("TESTER", 15);
    // The listener is made on the tester thread and destroyed there too, while that thread still
    // runs; TearDown therefore resets it before ChannelRuntime::TearDown.
    tester_->run([this] { listener_ = std::make_unique<CMaintenanceListener>(); });
  }
  void TearDown() override {
    tester_->run([this] { listener_.reset(); });
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store_);
    ChannelRuntime::TearDown();
  }
  // The counts since the last service and lubrication, as last published.
  void counts(std::int32_t sinceService, std::int32_t sinceLubrication) {
    tester_->run([&] {
      listener_->publish(PARI::VYX_STITCHES_SINCE_LAST_MAINTENANCE, sinceService);
      listener_->publish(PARI::VYX_STITCHES_SINCE_LAST_LUBRICATION, sinceLubrication);
    });
  }
  // One start: the stored watchdog is loaded and checks the counts.
  void startOnce() {
    // Amounts of an earlier start are dropped first, as otherwise a start that publishes nothing
    // would pass with the old values.
    listener_->overMaintenance.reset();
    listener_->overLubrication.reset();
    mac_->run([] {
      // Each start gets a new object, so warning counts reach the next start through store_ alone.
      CMaintenanceWatchDog dog;
      // A failed ASSERT leaves just this lambda: checkCounters is skipped, but the calling test
      // goes on to its own expectations.
      ASSERT_TRUE(dog.load());
      dog.checkCounters();
    });
  }
  // The watchdog as the last start stored it.
  std::unique_ptr<CMaintenanceWatchDog> stored() {
    // This reads the kept text into a fresh object. If the start stored nothing, the text is still
    // the one that keep() put there.
    auto dog = std::make_unique<CMaintenanceWatchDog>();
    EXPECT_TRUE(store_.loadObject(*dog));
    return dog;
  }
  // Writing straight into the map leaves `stores` untouched, so that counter shows the watchdog's
  // own stores and not the test's preparation.
  void keep(CMaintenanceWatchDog& dog) {
    store_.objects[CMaintenanceWatchDog::kClassName] = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, dog);
  }

  CStoreDouble store_;
  vyxtest::CRunner* mac_ = nullptr;
  vyxtest::CRunner* tester_ = nullptr;
  std::unique_ptr<CMaintenanceListener> listener_;
};

TEST_F(MaintenanceWatchDog, WarnsAtMostOncePerStartServiceFirst) {
  struct SCase {
    const char* name;
    std::int32_t sinceService, sinceLubrication;
    std::uint32_t serviceCount, lubricationCount;
    std::uint32_t serviceLimit, lubricationLimit;
    std::optional<std::int32_t> overMaintenance, overLubrication;
    std::uint32_t serviceCountAfter, lubricationCountAfter;
  };
  // The expected amount is the count less its interval: 2,000,001 - 2,000,000 = 1 for the service,
  // 360,001 - 180,000 = 180,001 for the lubrication. Each warning raises its own count by one. At
  // the limit the warnings stop, but the rows beyond twice the interval warn again even with a
  // count of 100. A count below the interval sets the warning count back to 0, and while the
  // service warns, a due lubrication publishes 0 and keeps its count.
  const SCase cases[] = {
      {"S 2,000,001, first start", 2000001, 0, 0, 0, 3, 3, 1, 0, 1, 0},
      {"second start", 2000001, 0, 1, 0, 3, 3, 1, 0, 2, 0},
      {"third start", 2000001, 0, 2, 0, 3, 3, 1, 0, 3, 0},
      {"fourth start: no warning", 2000001, 0, 3, 0, 3, 3, 0, 0, 3, 0},
      {"above 4,000,000: three more", 4000001, 0, 3, 0, 3, 3, 2000001, 0, 4, 0},
      {"6,500,000 with a large count", 6500000, 0, 100, 0, 3, 3, 4500000, 0, 101, 0},
      {"both due: the service only", 2000001, 200000, 0, 0, 3, 3, 1, 0, 1, 0},
      {"lubrication due", 5, 180001, 0, 0, 3, 3, 0, 1, 0, 1},
      {"lubrication after three warnings", 5, 180001, 0, 3, 3, 3, 0, 0, 0, 3},
      {"counts reset below the interval", 1000, 1000, 5, 4, 3, 3, 0, 0, 0, 0},
      {"limits 0 are taken as 1", 5, 360001, 0, 1, 0, 0, 0, 180001, 0, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The intervals stay at their defaults here, and the expectations on `after` rely on that.
    CMaintenanceWatchDog before;
    before.ServiceWarningCount = c.serviceCount;
    before.LubricationWarningCount = c.lubricationCount;
    before.ServiceWarningLimit = c.serviceLimit;
    before.LubricationWarningLimit = c.lubricationLimit;
    keep(before);
    counts(c.sinceService, c.sinceLubrication);
    startOnce();
    EXPECT_EQ(listener_->overMaintenance, c.overMaintenance);
    EXPECT_EQ(listener_->overLubrication, c.overLubrication);
    const auto after = stored();
    EXPECT_EQ(after->ServiceWarningCount, c.serviceCountAfter);
    EXPECT_EQ(after->LubricationWarningCount, c.lubricationCountAfter);
    EXPECT_EQ(after->ServiceStitchInterval, 2000000u) << "the intervals are kept";
    EXPECT_EQ(after->LubricationStitchInterval, 180000u);
  }
}

TEST_F(MaintenanceWatchDog, OverSuccessiveStartsTheServiceWarnsThreeTimesPerInterval) {
  CMaintenanceWatchDog defaults;
  keep(defaults);
  std::vector<std::optional<std::int32_t>> warnings;
  // Nothing is kept anew inside the loop, so the warning count grows from start to start. The
  // fourth start finds it at 3 and is silent, and so is the one at 3,000,000; at 4,000,002 the
  // warnings resume with 4,000,002 - 2,000,000 = 2,000,002.
  for (const std::int32_t sinceService : {2000001, 2000001, 2000001, 2000001, 3000000, 4000002, 4000002}) {
    counts(sinceService, 0);
    startOnce();
    warnings.push_back(listener_->overMaintenance);
  }
  EXPECT_EQ(warnings, (std::vector<std::optional<std::int32_t>>{1, 1, 1, 0, 0, 2000002, 2000002}))
      << "a start without a warning publishes 0";
  // Three warnings in the first interval and two beyond 4,000,000 make 5: the count runs on and
  // does not restart with the second interval.
  EXPECT_EQ(stored()->ServiceWarningCount, 5u);
}

TEST_F(MaintenanceWatchDog, OnlyTheFirstCheckOfItsLifeActs) {
  CMaintenanceWatchDog defaults;
  keep(defaults);
  counts(2000001, 0);
  mac_->run([] {
    CMaintenanceWatchDog dog;
    ASSERT_TRUE(dog.load());
    dog.checkCounters();
    EXPECT_TRUE(dog.isChecked());
    // After the first check the count is 1 of 3, so the limit would still allow a warning. A
    // second check that acted would leave a count of 2 and a second store.
    dog.checkCounters();
  });
  EXPECT_EQ(stored()->ServiceWarningCount, 1u);
  EXPECT_EQ(store_.stores, 1);
}

TEST_F(MaintenanceWatchDog, AZeroLimitIsTracedOnce) {
  CMaintenanceWatchDog zero;
  zero.ServiceWarningLimit = 0;
  zero.LubricationWarningLimit = 0;
  keep(zero);
  // With both counts at 0 nothing is due, so the trace must come without any warning.
  counts(0, 0);
  vyxtest::CTraceCapture capture;
  startOnce();
  // Both limits are 0, yet one line is expected for the two together. The second count looks at
  // the error level alone; 1 in both means that this one line is an error.
  EXPECT_EQ(capture.count("a warning limit of 0 is taken as 1"), 1u);
  EXPECT_EQ(capture.count("a warning limit of 0 is taken as 1", TCSI::eTraceError), 1u) << "at level 2";
}

TEST_F(MaintenanceWatchDog, TheFactoryObjectHoldsTheDefaults) {
  std::ifstream in(vyxtest::factoryDir() + "/MAC/MAC_CMaintenanceWatchDog1.xml", std::ios::binary);
  // A file that cannot be opened gives an empty text here and no error; the checks after the load
  // have to catch it.
  store_.objects[CMaintenanceWatchDog::kClassName] = std::string(std::istreambuf_iterator<char>(in), {});
  const CMaintenanceWatchDog defaults;
  CMaintenanceWatchDog dog;
  // The value 7 differs from every default, so a member that the factory file leaves out would
  // keep it and fail its comparison.
  dog.LubricationStitchInterval = dog.LubricationWarningCount = dog.LubricationWarningLimit = 7;
  dog.ServiceStitchInterval = dog.ServiceWarningCount = dog.ServiceWarningLimit = 7;
  bool loaded = false;
  mac_->run([&] { loaded = dog.load(); });
  // The result is carried out of the lambda so that a failed ASSERT ends the test itself.
  ASSERT_TRUE(loaded);
  EXPECT_EQ(dog.LubricationStitchInterval, defaults.LubricationStitchInterval);
  EXPECT_EQ(dog.LubricationWarningCount, defaults.LubricationWarningCount);
  EXPECT_EQ(dog.LubricationWarningLimit, defaults.LubricationWarningLimit);
  EXPECT_EQ(dog.ServiceStitchInterval, defaults.ServiceStitchInterval);
  EXPECT_EQ(dog.ServiceWarningCount, defaults.ServiceWarningCount);
  EXPECT_EQ(dog.ServiceWarningLimit, defaults.ServiceWarningLimit);
}

TEST_F(MaintenanceWatchDog, AFailedLoadKeepsTheDefaults) {
  // The text breaks off after the opening tags, with no member and no closing tag, so an entry is
  // found but cannot be read whole.
  store_.objects[CMaintenanceWatchDog::kClassName] = "<root>\n<MAC_CMaintenanceWatchDog ID=\"1\">\n";
  // Starting from true, the flag can only turn false through load() itself.
  bool loaded = true;
  CMaintenanceWatchDog dog;
  mac_->run([&] { loaded = dog.load(); });
  EXPECT_FALSE(loaded);
  EXPECT_EQ(dog.LubricationStitchInterval, 180000u);
  EXPECT_EQ(dog.LubricationWarningLimit, 3u);
  EXPECT_EQ(dog.ServiceStitchInterval, 2000000u);
  EXPECT_EQ(dog.ServiceWarningLimit, 3u);
}

}  // namespace
}  // namespace maintenance_watchdog_test
