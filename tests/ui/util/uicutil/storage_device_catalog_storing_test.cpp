// The storage-device catalog's storing requests, one table per operation:
// what the device is asked, what the client hears, and the failure report
// of each operation, against a device that answers, fails, answers late,
// stays silent or stalls; then requests that overlap, and a medium pulled
// during an operation. Time is virtual.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "support/exm_mgr_double.h"
#include "system/sym/manager_slot.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/util/uicutil/storage_device_catalog_fixture.h"

namespace storage_device_catalog_storing_test {
namespace {

using oxf::VirtualClock;
using vyxtest::nameOf;
using vyxtest::TLines;
using TScript = vyxtest::CScriptedDevice::CScript;
using EAnswer = vyxtest::CScriptedDevice::EAnswer;

// The second value is the delay of the answer in milliseconds; it has no use for a device that
// refuses at once or stays silent.
constexpr TScript kError{EAnswer::eError, 0};
constexpr TScript kSilent{EAnswer::eSilent, 0};

// Runs tables of requests against the scripted device. A case gives the folder to start in, the
// device's behaviour and the request; run() then compares the three sides of the outcome: what the
// device was asked, what the client heard, and whether a failure was reported.
class StorageDeviceCatalogStoring : public vyxtest::StorageDeviceCatalogTest {
 public:
  struct Case {
    const char* what;
    const char* folder;  // shown first; null: the root
    // Pairs of a request, named by the word that also opens its line in the device's log, and the
    // way the device treats it. An empty list leaves the device answering normally.
    std::vector<std::pair<const char*, TScript>> scripts;
    // Only has to send the request; run() drains the queue afterwards. A case that needs steps in
    // between advances the time itself.
    std::function<void(StorageDeviceCatalogStoring&)> request;
    std::uint32_t waitMs;  // virtual time after the request
    TLines asked;          // of the device
    TLines answered;       // to the client
    const char* failure;   // the failure report, or none
    // Further checks once the case ran.
    std::function<void(StorageDeviceCatalogStoring&)> check = [](StorageDeviceCatalogStoring&) {};
  };

  void SetUp() override {
    StorageDeviceCatalogTest::SetUp();
    // Puts the double in the manager's place, so that failure reports raised by the catalog land
    // in raised_.
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test");
  }
  void TearDown() override {
    // The slot must let go of exm_ before this object ends. The base then takes down the catalog,
    // whose reports no longer concern the test.
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_);
    StorageDeviceCatalogTest::TearDown();
  }

  void run(const std::vector<Case>& cases) {
    for (const Case& test : cases) {
      SCOPED_TRACE(test.what);
      // A fresh tree, default order and no scripts, so cases do not depend on the one before them.
      renew();
      if (test.folder != nullptr) showFolder(test.folder);
      // Set only now, because renew() clears the scripts, and showing the folder should still meet
      // a device that answers.
      for (const auto& [request, script] : test.scripts) device().script(request, script);
      // Forgets what the preparation left in the trace and the reports, so that the checks below
      // see the request alone.
      trace_.clear();
      raised_.take();
      test.request(*this);
      // Deals with what is due without any passing of time; a late answer or a timeout needs the
      // advance that follows.
      VirtualClock::drain();
      if (test.waitMs > 0) VirtualClock::advance(test.waitMs);
      EXPECT_EQ(device().log().take(), test.asked);
      EXPECT_EQ(client_.log.take(), test.answered);
      // Holds for failed cases too: an operation that ended badly must leave the catalog ready for
      // the next request.
      EXPECT_EQ(state(), "idleCatalog");
      if (test.failure != nullptr) {
        // A failure has to show up twice, as a trace line and as one raised error of severity 1.
        // Comparing the whole list also catches a second report.
        EXPECT_TRUE(trace_.has(std::string("CUIStorageDeviceCatalog error: ") + test.failure));
        EXPECT_EQ(raised_.take(), TLines{std::string(test.failure) + " severity 1"});
      } else {
        // The failure texts in these tables all contain this word, so its absence shows that no
        // such report was traced.
        EXPECT_FALSE(trace_.has("failed"));
        EXPECT_EQ(raised_.take(), TLines{});
      }
      // The logs have been emptied by now; a check looks at the catalog, the tree or the trace.
      test.check(*this);
    }
  }

  // Finds entries of the root only; "x" in "Three" would need entryNamed() with that folder.
  SDDI::TCatalogEntryPtr entry(const char* name) { return entryNamed(root_, name); }
  static SDDI::TPropertiesPtr properties(const PARI::TParameterPtr& parameter) {
    SDDI::TPropertiesPtr set(PARI::CSharedReadParamSet::initSharedParamSet());
    set->addParameterPtr(parameter);
    return set;
  }

  // Declared before exm_, whose callback writes into it, so it is made earlier and destroyed
  // later.
  vyxtest::CStringLog raised_;
  vyxtest::CExmMGRDouble exm_{[this](EXMI::IException& e) {
    // Other kinds of exceptions pass unrecorded, which keeps the lists to the catalog's data
    // errors.
    if (e.getTypeId() == EXMI::eVYX_DataError) {
      raised_.add(e.getText() + " severity " + std::to_string(e.getSeverity()));
    }
  }};
};

TEST_F(StorageDeviceCatalogStoring, CreatesAnEntryHandsItsWriterAndSelectsItAfterTheNotice) {
  // Creation takes two requests, the entry and then its writer. If the first is refused, the
  // second is not sent; if only the writer is refused, the client gets the same "error" and the
  // same report, without learning which step failed.
  const auto create = [](StorageDeviceCatalogStoring& t) {
    t.client_.createEntry("new", properties(vyxtest::longProperty(18, 5)));
  };
  run({
      {"answered", nullptr, {}, create, 0,
       {"createCatalogEntry new", "openCatalogEntryWriter new"}, {"writer new"}, nullptr,
       [](StorageDeviceCatalogStoring& t) {
         // The root lists six nodes at positions 0 to 5, so the new one follows at 6.
         EXPECT_EQ(t.catalog_->getValue(), 6.0f) << "the new entry is selected";
         EXPECT_EQ(nameOf(t.catalog_->getNodeAt(6).get()), "new");
         EXPECT_TRUE(t.catalog_->getNodeAt(6)->hasProperty(18));
       }},
      {"answered late", nullptr, {{"createCatalogEntry", {EAnswer::eAnswer, 300}}}, create, 300,
       {"createCatalogEntry new", "openCatalogEntryWriter new"}, {"writer new"}, nullptr},
      {"refused", nullptr, {{"createCatalogEntry", kError}}, create, 0, {"createCatalogEntry new"},
       {"error"}, "Create and Write Catalog Entry failed",
       [](StorageDeviceCatalogStoring& t) {
         EXPECT_TRUE(t.trace_.has("CUISDClientCB: logicDeviceError")) << "the device's answer, traced";
       }},
      {"writer refused", nullptr, {{"openCatalogEntryWriter", kError}}, create, 0,
       {"createCatalogEntry new", "openCatalogEntryWriter new"}, {"error"},
       "Create and Write Catalog Entry failed"},
  });
}

TEST_F(StorageDeviceCatalogStoring, OverwritesAnEntryAndHandsItsWriterWithTheGivenEntry) {
  // Unlike a plain change, this ends with a writer and not with "success". The entry handed over
  // is the one the client passed in, and after a refusal the writer is not requested.
  const auto overwrite = [](StorageDeviceCatalogStoring& t) {
    t.client_.overwriteEntry(t.entry("b"), properties(vyxtest::longProperty(18, 9)));
  };
  run({
      {"answered", nullptr, {}, overwrite, 0,
       {"changeCatalogEntry b", "openCatalogEntryWriter b"}, {"writer b"}, nullptr,
       [](StorageDeviceCatalogStoring& t) { EXPECT_TRUE(t.entry("b")->hasProperty(18)); }},
      {"refused", nullptr, {{"changeCatalogEntry", kError}}, overwrite, 0, {"changeCatalogEntry b"},
       {"error"}, "Overwrite Catalog Entry failed"},
  });
}

TEST_F(StorageDeviceCatalogStoring, ChangesAnEntryWithinTenSecondsOrReportsTheFailure) {
  const auto change = [](StorageDeviceCatalogStoring& t) {
    // The last argument appears as "removing" in the device's log; the tests that pass false see
    // the bare "changeCatalogEntry b".
    t.client_.changeEntry(t.entry("b"), properties(vyxtest::longProperty(18, 3)), true);
  };
  // The limit is ten seconds: an answer after 9000 ms still counts, while 10010 ms without one
  // goes just past it and ends like a refusal, with the same report.
  run({
      {"answered", nullptr, {}, change, 0, {"changeCatalogEntry b removing"}, {"success"}, nullptr},
      {"answered after 9 s", nullptr, {{"changeCatalogEntry", {EAnswer::eAnswer, 9000}}}, change,
       9000, {"changeCatalogEntry b removing"}, {"success"}, nullptr},
      {"refused", nullptr, {{"changeCatalogEntry", kError}}, change, 0,
       {"changeCatalogEntry b removing"}, {"error"}, "Change Catalog Entry failed"},
      {"never answered", nullptr, {{"changeCatalogEntry", kSilent}}, change, 10010,
       {"changeCatalogEntry b removing"}, {"error"}, "Change Catalog Entry failed"},
  });
}

TEST_F(StorageDeviceCatalogStoring, AnUnansweredChangeWaitsTheFullTenSeconds) {
  open();
  device().script("changeCatalogEntry", kSilent);
  client_.changeEntry(entry("b"), properties(vyxtest::longProperty(18, 3)), false);
  // 9990 ms is still inside the limit and the catalog waits in its state; 20 ms more make 10010
  // and the failure arrives. The pair would notice a limit that is too short as well as one that
  // is too long.
  VirtualClock::advance(9990);
  // entries() is compared here where other tests use take(), so the second check sees the whole
  // log since open(): exactly one "error" and nothing before it.
  EXPECT_EQ(client_.log.entries(), TLines{});
  EXPECT_EQ(state(), "changeEntry");
  VirtualClock::advance(20);
  EXPECT_EQ(client_.log.entries(), TLines{"error"});
  EXPECT_EQ(state(), "idleCatalog");
}

TEST_F(StorageDeviceCatalogStoring, GetsAUniqueEntryName) {
  // The catalog passes on the name the device made up; the scripted device calls it "unique1".
  const auto unique = [](StorageDeviceCatalogStoring& t) { t.client_.makeUniqueEntryName(); };
  run({
      {"answered", nullptr, {}, unique, 0, {"makeUniqueName"}, {"name unique1"}, nullptr},
      {"refused", nullptr, {{"makeUniqueName", kError}}, unique, 0, {"makeUniqueName"}, {"error"},
       "Generating unique Catalog Entry Name failed"},
  });
}

TEST_F(StorageDeviceCatalogStoring, DeletesOneEntryTakingItOutOfTheListingAtOnce) {
  run({
      {"answered", nullptr, {}, [](StorageDeviceCatalogStoring& t) { t.client_.deleteEntry("b"); },
       0, {"deleteCatalogEntry b"}, {"success"}, nullptr,
       [](StorageDeviceCatalogStoring& t) {
         // The nodes behind b have moved up by one place, without the folder being opened again.
         EXPECT_EQ(t.listed(), (TLines{"a", "c", "Sub", "Void", "Three"}));
       }},
      {"unknown name", nullptr, {},
       [](StorageDeviceCatalogStoring& t) { t.client_.deleteEntry("ghost"); }, 0,
       {"deleteCatalogEntry ghost"}, {"error"}, "Delete Catalog Entry failed"},
  });
}

TEST_F(StorageDeviceCatalogStoring, DeletesEveryListedEntryInListingOrder) {
  const auto deleteAll = [](StorageDeviceCatalogStoring& t) { t.client_.deleteAllEntries(); };
  // Checks both sides, the listing and the device's tree, since one could be emptied without the
  // other.
  const auto emptied = [](StorageDeviceCatalogStoring& t) {
    EXPECT_EQ(t.listed(), TLines{});
    EXPECT_EQ(t.folderNamed("Three")->getChildCount(), 0);
  };
  // The order is that of the listing, so sorting downwards turns x, y, z into z, y, x.
  // Placeholders are passed over and remain as two "Empty" lines. A folder without entries
  // succeeds without asking the device. The first refusal ends the run: after x, neither y nor z
  // is tried.
  run({
      {"three entries", "Three", {}, deleteAll, 0,
       {"deleteCatalogEntry x", "deleteCatalogEntry y", "deleteCatalogEntry z"}, {"success"},
       nullptr, emptied},
      {"three entries sorted downwards", "Three", {},
       [](StorageDeviceCatalogStoring& t) {
         // Both calls are made before the queue runs, so the deletion has to see the new order
         // without a drain in between.
         t.catalog_->setSortOrder(PCC::kPropertyName, false);
         t.client_.deleteAllEntries();
       },
       0, {"deleteCatalogEntry z", "deleteCatalogEntry y", "deleteCatalogEntry x"}, {"success"},
       nullptr, emptied},
      {"between placeholders", "Three", {},
       [](StorageDeviceCatalogStoring& t) {
         t.catalog_->setListingFlag(
             UICUtil::kListingPlaceholderFirst | UICUtil::kListingPlaceholderLast, true);
         t.client_.deleteAllEntries();
       },
       0, {"deleteCatalogEntry x", "deleteCatalogEntry y", "deleteCatalogEntry z"}, {"success"},
       nullptr, [](StorageDeviceCatalogStoring& t) {
         EXPECT_EQ(t.listed(), (TLines{"Empty", "Empty"}));
       }},
      {"no entry", "Void", {}, deleteAll, 0, {}, {"success"}, nullptr},
      {"a deletion refused", "Three", {{"deleteCatalogEntry", kError}}, deleteAll, 0,
       {"deleteCatalogEntry x"}, {"error"}, "Delete all Catalog Entries failed"},
      {"a stalled device", "Three", {{"deleteCatalogEntry", {EAnswer::eHang, 0}}},
       [](StorageDeviceCatalogStoring& t) {
         t.client_.deleteAllEntries();
         // Runs past the ten seconds, so the operation has failed before the device wakes up.
         VirtualClock::advance(10010);
         t.device().clearScripts();
         // The deletion of x is now carried out after all. The operation is over, so y is not
         // deleted next, but the notice still brings the listing up to date.
         t.device().releaseHang();
       },
       0, {"deleteCatalogEntry x"}, {"error"}, "Delete all Catalog Entries failed",
       [](StorageDeviceCatalogStoring& t) {
         EXPECT_EQ(t.listed(), (TLines{"y", "z"})) << "the late notice shows the device's state";
       }},
  });
}

TEST_F(StorageDeviceCatalogStoring, DeletesTheNextEntryOnlyAfterTheNoticeOfThePrevious) {
  open();
  showFolder("Three");
  // Stays in force after the first release, so y stalls in turn and the log can be read between
  // the two deletions.
  device().script("deleteCatalogEntry", {EAnswer::eHang, 0});
  client_.deleteAllEntries();
  // Half the limit: long enough to show that y is not sent ahead, short enough that the operation
  // does not time out.
  VirtualClock::advance(5000);
  EXPECT_EQ(device().log().take(), TLines{"deleteCatalogEntry x"});
  device().releaseHang();
  VirtualClock::drain();
  EXPECT_EQ(device().log().take(), TLines{"deleteCatalogEntry y"});
  // Cleared before y is let go, so that z is answered directly and the run can finish.
  device().clearScripts();
  device().releaseHang();
  VirtualClock::drain();
  EXPECT_EQ(device().log().take(), TLines{"deleteCatalogEntry z"});
  EXPECT_EQ(client_.log.take(), TLines{"success"});
}

TEST_F(StorageDeviceCatalogStoring, EmptiesTheThumbnailOfEveryListedEntry) {
  // Of the root's entries only b has a value in property 44: a has the property without a value
  // and c lacks it. So one change is enough, and a folder without thumbnails succeeds without a
  // request.
  const auto emptyAll = [](StorageDeviceCatalogStoring& t) { t.client_.emptyAllEntries(); };
  run({
      {"one thumbnail", nullptr, {}, emptyAll, 0, {"changeCatalogEntry b removing"}, {"success"},
       nullptr,
       [](StorageDeviceCatalogStoring& t) {
         // The property itself stays and loses its value, which leaves b in the state that a had
         // from the start.
         EXPECT_TRUE(t.entry("b")->hasProperty(44));
         EXPECT_TRUE(t.entry("b")->getProperty(44)->isValueNull(PARI::TEMP, true));
       }},
      {"no thumbnail", "Three", {}, emptyAll, 0, {}, {"success"}, nullptr},
      {"refused", nullptr, {{"changeCatalogEntry", kError}}, emptyAll, 0,
       {"changeCatalogEntry b removing"}, {"error"}, "Empty all Catalog Entries failed"},
  });
}

TEST_F(StorageDeviceCatalogStoring, DeletesEveryEntryBelowTheRootOneAtATime) {
  // The walk starts at the root whatever folder is shown, and takes a folder's own entries before
  // those of its subfolders: a, b, c, then deep in "Sub", deeper in "Inner", then x, y, z. Unlike
  // deleteAllEntries(), it goes on after a refused deletion and reports success.
  run({
      {"the whole tree", "Sub", {},
       [](StorageDeviceCatalogStoring& t) { t.catalog_->deleteAllEntriesRecursively(); }, 0,
       {"deleteCatalogEntry a", "deleteCatalogEntry b", "deleteCatalogEntry c",
        "deleteCatalogEntry deep", "deleteCatalogEntry deeper", "deleteCatalogEntry x",
        "deleteCatalogEntry y", "deleteCatalogEntry z"},
       {"success"}, nullptr,
       [](StorageDeviceCatalogStoring& t) {
         // Left are "Sub", "Void" and "Three"; the three entries of the root are gone.
         EXPECT_EQ(t.root_->getChildCount(), 3) << "the folders stay";
         EXPECT_EQ(nameOf(t.catalog_->getCurrentFolder().get()), "Three")
             << "each notice shows the folder it names, the last one Three";
         EXPECT_EQ(t.listed(), TLines{});
       }},
      {"failed deletions do not stop it", nullptr, {{"deleteCatalogEntry", kError}},
       [](StorageDeviceCatalogStoring& t) { t.catalog_->deleteAllEntriesRecursively(); }, 0,
       {"deleteCatalogEntry a", "deleteCatalogEntry b", "deleteCatalogEntry c",
        "deleteCatalogEntry deep", "deleteCatalogEntry deeper", "deleteCatalogEntry x",
        "deleteCatalogEntry y", "deleteCatalogEntry z"},
       {"success"}, nullptr},
      {"a device error between two deletions", nullptr, {{"deleteCatalogEntry", {EAnswer::eHang, 0}}},
       [](StorageDeviceCatalogStoring& t) {
         t.catalog_->deleteAllEntriesRecursively();
         // Lets the first deletion reach the device, where it stalls, so the error below arrives
         // while the catalog is waiting.
         VirtualClock::drain();
         // Queued while the catalog waits for the first deletion.
         t.catalog_->reportDeviceError();
         // From here the device would answer any deletion, so the single line in its log shows
         // that the catalog sent no second one.
         t.device().clearScripts();
         t.device().releaseHang();
       },
       0, {"deleteCatalogEntry a"}, {"error"}, "Delete all Catalog Entries recursively failed",
       [](StorageDeviceCatalogStoring& t) {
         EXPECT_EQ(t.listed(), (TLines{"b", "c", "Sub", "Void", "Three"}))
             << "the step still queued when the deletion ended deletes nothing";
       }},
  });
}

TEST_F(StorageDeviceCatalogStoring, ASecondRequestDuringAStoringOperationGetsNoAnswer) {
  open();
  device().script("changeCatalogEntry", kSilent);
  client_.changeEntry(entry("b"), properties(vyxtest::longProperty(18, 3)), false);
  VirtualClock::drain();
  // Four requests of different kinds while the change is pending. They are dropped and not put
  // off: the device sees none of them, now or after the change has ended, and the client gets
  // neither answer nor error for them.
  client_.deleteEntry("a");
  client_.makeUniqueEntryName();
  client_.openEntryWriter(entry("c"));
  catalog_->openFolder(folderNamed("Sub"));
  VirtualClock::drain();
  EXPECT_EQ(device().log().take(), TLines{"changeCatalogEntry b"});
  EXPECT_EQ(listed().size(), 6u) << "nothing was taken out, no folder opened";
  // Goes past the limit of the pending change, which is the one thing left that can answer.
  VirtualClock::advance(10010);
  EXPECT_EQ(client_.log.take(), TLines{"error"}) << "the change's failure only";
  EXPECT_EQ(device().log().take(), TLines{});
}

TEST_F(StorageDeviceCatalogStoring, PullingTheStickDuringAnOperationEndsItWithoutAnswer) {
  open();
  device().script("changeCatalogEntry", kSilent);
  client_.changeEntry(entry("b"), properties(vyxtest::longProperty(18, 3)), false);
  VirtualClock::drain();
  pullStick();
  EXPECT_EQ(state(), "passivated");
  // The time in which the change would have failed passes while the stick is out, which shows that
  // its timeout no longer reports anything.
  VirtualClock::advance(10010);
  EXPECT_EQ(client_.log.take(), TLines{}) << "neither onError nor onSuccess";
  EXPECT_EQ(raised_.take(), TLines{});
  // The returning device is taken up again without a new acquireDevice(), and the broken-off
  // change does not keep the catalog busy.
  insertStick();
  EXPECT_EQ(state(), "idleCatalog");
}

}  // namespace
}  // namespace storage_device_catalog_storing_test
