// The storage-device catalog as a browser: its listing (sorted, filtered,
// with placeholders), acquiring a device with a selection, folders, the
// memory stick going and coming, and its callbacks' thread-safe look at the
// device name. Everything runs on virtual time against the scripted device.
#include "ui/util/uicutil/storage_device_catalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "ui/util/uicutil/storage_device_catalog_fixture.h"

namespace storage_device_catalog_test {
namespace {

using oxf::VirtualClock;
using vyxtest::TLines;
using vyxtest::nameOf;
using Catalog = UICUtil::CUIStorageDeviceCatalog;

// The empty subclass only gives these tests their suite name; the catalog, the scripted device,
// the recording client and helpers such as open() and showFolder() come from the base fixture.
class StorageDeviceCatalog : public vyxtest::StorageDeviceCatalogTest {};

// ---- life cycle ----

TEST_F(StorageDeviceCatalog, ANewCatalogShowsNothingAndTakesNoValue) {
  Catalog* fresh = makeCatalog();
  // The maximum is the last position, so a listing of n nodes gives n - 1 and an empty one gives
  // -1. The value uses the same -1 for "nothing selected", which is why setValue(0) on an empty
  // listing leaves it at -1.
  EXPECT_EQ(fresh->getMax(), -1.0f);
  EXPECT_EQ(fresh->getValue(), -1.0f);
  EXPECT_EQ(fresh->getMin(), 0.0f);
  EXPECT_FALSE(fresh->isEnabled());
  fresh->setValue(0.0f);
  EXPECT_EQ(fresh->getValue(), -1.0f);
  EXPECT_EQ(fresh->getDeviceName(), nullptr);
  initialize(*fresh);
  dispose(fresh);
}

TEST_F(StorageDeviceCatalog, InitializationIsConfirmedOnceTheStatechartTookIt) {
  EXPECT_EQ(tokens_.done.load(), 1) << "the fixture's initialization";
  // state() gives the bare state name, while getStateName(), used for the catalogs made inside a
  // test, puts "CUIStorageDeviceCatalog_" in front of it.
  EXPECT_EQ(state(), "acquireDevice");
}

TEST_F(StorageDeviceCatalog, WithoutDeviceManagerItSaysSoAndNeverAsksForADevice) {
  dispose(catalog_);
  SDDI::IDeviceMGR::uninstall();
  Catalog* lonely = makeCatalog();
  // The trace is already there before initialize() runs, so the catalog looks for the manager
  // while it is being made.
  EXPECT_TRUE(trace_.has("CUIStorageDevice: no SDDI::IDeviceMGR available!"));
  initialize(*lonely);
  lonely->acquireDevice("Personal", {}, false);
  VirtualClock::drain();
  // The lack of a manager does not stop the statechart: it reaches acquireDevice and stays there,
  // and the device name stays null although "Personal" was asked for.
  EXPECT_STREQ(lonely->getStateName(), "CUIStorageDeviceCatalog_acquireDevice");
  EXPECT_EQ(lonely->getDeviceName(), nullptr);
  dispose(lonely);
  // A manager is put back because the test took away the installed one, which is shared state
  // outside this catalog.
  SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
}

TEST_F(StorageDeviceCatalog, AnAcquisitionBeforeInitializationClearsTheViewAndIsDropped) {
  Catalog* early = makeCatalog();
  vyxtest::CRecordingClient client;
  early->setCatalogCB(&client);
  early->acquireDevice("Personal", {}, false);
  VirtualClock::drain();
  EXPECT_STREQ(early->getStateName(), "CUIStorageDeviceCatalog_uninitialized");
  EXPECT_EQ(early->getMax(), -1.0f);
  EXPECT_EQ(early->getDeviceName(), nullptr);
  EXPECT_EQ(device().log().entries(), TLines{}) << "no device was asked";
  // Initialization leads to acquireDevice with no request pending. Had the early one been kept,
  // draining would have gone on to open "Personal".
  initialize(*early);
  EXPECT_STREQ(early->getStateName(), "CUIStorageDeviceCatalog_acquireDevice")
      << "the dropped request is not replayed";
  dispose(early);
}

// ---- the listing ----

struct ListingCase {
  const char* what;
  // Changes the catalog or the client before the listing is checked. The catalog serves all rows
  // in turn, so whatever is set here has to be undone at the end of the loop.
  std::function<void(Catalog&, vyxtest::CRecordingClient&)> setUp;
  const char* folder;  // null: the root
  TLines listed;
  // Which of a, b, c a selection by name reaches.
  TLines selectable;
};

// Builds a property holding just a name. The tests use it in three roles: as a selection, as a
// listing filter and as the pattern for counting.
PARI::TParameterConstPtr named(const char* name) {
  return PARI::TParameterConstPtr(vyxtest::textProperty(PCC::kPropertyName, name));
}

TEST_F(StorageDeviceCatalog, ListsTheFolderSortedFilteredAndWithPlaceholders) {
  // This is the stored order, at positions 0 to 5, so Sub is at 3. Ascending order by 195 gives
  // the same sequence, and descending order gives its exact reverse. With sort key -1 the
  // direction has no effect: the row passes false, the reset below passes true, and both list the
  // stored order.
  const TLines all{"a", "b", "c", "Sub", "Void", "Three"};
  const TLines abc{"a", "b", "c"};
  const std::vector<ListingCase> cases = {
      {"stored order", [](Catalog&, vyxtest::CRecordingClient&) {}, nullptr, all, abc},
      {"sort by -1", [](Catalog& c, vyxtest::CRecordingClient&) { c.setSortOrder(-1, false); },
       nullptr, all, abc},
      {"195 ascending", [](Catalog& c, vyxtest::CRecordingClient&) { c.setSortOrder(195, true); },
       nullptr, all, abc},
      {"195 descending",
       [](Catalog& c, vyxtest::CRecordingClient&) { c.setSortOrder(195, false); }, nullptr,
       {"Three", "Void", "Sub", "c", "b", "a"}, abc},
      {"placeholders around an empty folder",
       [](Catalog& c, vyxtest::CRecordingClient&) {
         // Both flags go in as one mask. Each adds its own placeholder, so an empty folder shows
         // "Empty" twice and not once.
         c.setListingFlag(UICUtil::kListingPlaceholderFirst | UICUtil::kListingPlaceholderLast, true);
       },
       "Void", {"Empty", "Empty"}, {}},
      {"placeholders around the root",
       [](Catalog& c, vyxtest::CRecordingClient&) {
         c.setListingFlag(UICUtil::kListingPlaceholderFirst | UICUtil::kListingPlaceholderLast, true);
       },
       nullptr, {"Empty", "a", "b", "c", "Sub", "Void", "Three", "Empty"}, abc},
      {"thumbnail with value",
       [](Catalog& c, vyxtest::CRecordingClient&) {
         // A filter property with a value keeps the nodes that carry the property with a value,
         // here b. The next row passes the same property without a value and gets a instead.
         // Folders drop out of the listing in both rows.
         c.setFilterProperty(PARI::TParameterConstPtr(vyxtest::bytesProperty(44)));
       },
       nullptr, {"b"}, {"b"}},
      {"thumbnail without value",
       [](Catalog& c, vyxtest::CRecordingClient&) {
         c.setFilterProperty(PARI::TParameterConstPtr(vyxtest::emptyProperty(44)));
       },
       nullptr, {"a"}, {"a"}},
      {"enable set {120 = false}",
       [](Catalog& c, vyxtest::CRecordingClient&) {
         // Unlike the filter property above, the property filter leaves the listing whole and
         // narrows what can be selected: with 120 = false that is b and c, with 120 = true it is
         // a.
         c.setPropertyFilter(PARI::TParameterConstPtr(vyxtest::boolProperty(120, false)));
       },
       nullptr, all, {"b", "c"}},
      {"enable set {120 = true}",
       [](Catalog& c, vyxtest::CRecordingClient&) {
         c.setPropertyFilter(PARI::TParameterConstPtr(vyxtest::boolProperty(120, true)));
       },
       nullptr, all, {"a"}},
      {"entries the client hides",
       [](Catalog&, vyxtest::CRecordingClient& client) { client.hidden = {"b"}; }, nullptr,
       {"a", "c", "Sub", "Void", "Three"}, {"a", "c"}},
  };
  for (const ListingCase& test : cases) {
    SCOPED_TRACE(test.what);
    open();
    test.setUp(*catalog_, client_);
    if (test.folder != nullptr) showFolder(test.folder);
    // The client's hidden names are a plain field that the catalog is not told about, so the row
    // that hides b needs the refresh below. Passing 0 as the mask changes no flag.
    catalog_->setEnabled(true);
    // A refresh lists anew with what the client accepts now.
    catalog_->setListingFlag(0, false);
    EXPECT_EQ(listed(), test.listed);
    TLines selectable;
    for (const char* name : {"a", "b", "c"}) {
      if (!catalog_->selectEntryInFolder(named(name), false).isNull()) selectable.push_back(name);
    }
    EXPECT_EQ(selectable, test.selectable);
    // This comes out true for every row: each root row can select at least one name, and the Void
    // row names a folder. A folder showing nothing but placeholders is therefore expected to
    // report entries too.
    EXPECT_EQ(catalog_->hasEntries(), !test.selectable.empty() || test.folder != nullptr);
    // Back to the plain listing of the root for the next case.
    client_.hidden.clear();
    catalog_->setSortOrder(-1, true);
    catalog_->setFilterProperty({});
    catalog_->setPropertyFilter({});
    catalog_->setListingFlag(UICUtil::kListingPlaceholderFirst | UICUtil::kListingPlaceholderLast, false);
    // The Void row leaves the catalog below the root, and the rows without a folder expect to
    // begin at the root.
    catalog_->openFolder(root_);
    VirtualClock::drain();
  }
}

TEST_F(StorageDeviceCatalog, CountsMatchingEntriesWhateverTheListingKeepsOut) {
  open();
  client_.hidden = {"b"};
  catalog_->setFilterProperty(named("a"));
  EXPECT_EQ(listed(), TLines{"a"});
  // Counting works on the folder's own entries and not on the listing. Only a is listed here, yet
  // b matches property 44 and gives 1, and an empty pattern gives 3 for a, b and c.
  EXPECT_EQ(catalog_->countMatchingEntries(PARI::TParameterConstPtr(vyxtest::bytesProperty(44))), 1)
      << "b is hidden and filtered out, and still counted";
  EXPECT_EQ(catalog_->countMatchingEntries({}), 3) << "every entry, no folder";
  EXPECT_EQ(catalog_->countMatchingEntries(named("Sub")), 0) << "folders never count";
}

TEST_F(StorageDeviceCatalog, TheSameSortOrderAgainDoesNotRefresh) {
  open();
  catalog_->setSortOrder(195, false);
  // Key and direction both equal the order already set. The client is told the folder on a
  // refresh, so a second refresh would show as a second "\\" in its list.
  catalog_->setSortOrder(195, false);
  EXPECT_EQ(client_.folders.take(), TLines{"\\"}) << "one refresh for two calls";
}

// ---- acquiring ----

TEST_F(StorageDeviceCatalog, AcquiringTheDeviceShownAtItsRootDoesNothing) {
  open();
  catalog_->setValue(1.0f);
  VirtualClock::drain();
  forget();
  // The name matches the device already shown and the catalog is at its root, so the request ends
  // without an "openCatalog" and without touching the selection at position 1.
  catalog_->acquireDevice("Personal", {}, false);
  VirtualClock::drain();
  EXPECT_EQ(device().log().entries(), TLines{});
  EXPECT_EQ(client_.folders.entries(), TLines{});
  EXPECT_EQ(catalog_->getValue(), 1.0f) << "the selection stays";
}

TEST_F(StorageDeviceCatalog, AcquiringTheDeviceShownBelowItsRootGoesBackToTheRoot) {
  open();
  showFolder("Sub");
  catalog_->acquireDevice("Personal", {}, false);
  VirtualClock::drain();
  // Below the root the same request is not a no-op: the device is asked for its root once more,
  // and its answer replaces the folder shown.
  EXPECT_EQ(device().log().entries(), TLines{"openCatalog"});
  EXPECT_EQ(nameOf(catalog_->getCurrentFolder().get()), "\\");
  EXPECT_TRUE(catalog_->getParentFolder().isNull());
  EXPECT_EQ(state(), "idleCatalog");
}

// One acquisition with a selection, and what it leaves behind: the value and folder reached, and
// the calls the client got. A value of -1 means nothing was selected.
struct SelectionCase {
  const char* what;
  PARI::TParameterPtr selection;
  bool notify;
  bool withClient;
  float value;
  const char* folder;
  TLines handed;
};

TEST_F(StorageDeviceCatalog, AppliesTheSelectionOfAnAcquisitionWhenTheRootArrives) {
  // Property 195 counts from one: 3 selects position 2 (c), 4 selects position 3 (Sub), and 40
  // lies past the last position, 5. It reaches the client even with notify false. Other properties
  // are searched for down through the folders; the folder holding the match is opened, and the
  // client hears of the entry only with notify true.
  const std::vector<SelectionCase> cases = {
      {"195 = 3 hands position 2 to the client", vyxtest::longProperty(195, 3), false, true, 2.0f,
       "\\", {"entry c"}},
      {"195 = 4 hands the folder to the client", vyxtest::longProperty(195, 4), true, true, 3.0f,
       "\\", {"folder Sub"}},
      {"195 = 4 without a client opens the folder", vyxtest::longProperty(195, 4), true, false,
       -1.0f, "Sub", {}},
      {"195 beyond the listing selects nothing", vyxtest::longProperty(195, 40), true, true, -1.0f,
       "\\", {}},
      {"by name, depth first, with notify", vyxtest::textProperty(76, "deeper"), true, true, 0.0f,
       "Inner", {"entry deeper"}},
      {"by name without notify", vyxtest::textProperty(76, "deep"), false, true, 0.0f, "Sub", {}},
      {"by another property", vyxtest::longProperty(18, 7), true, true, 0.0f, "Sub", {"entry deep"}},
      {"by name, none found", vyxtest::textProperty(76, "nowhere"), true, true, -1.0f, "\\", {}},
  };
  for (const SelectionCase& test : cases) {
    SCOPED_TRACE(test.what);
    catalog_->setCatalogCB(test.withClient ? &client_ : nullptr);
    // Another device first, so that every acquisition asks anew.
    catalog_->acquireDevice("Nowhere", {}, false);
    VirtualClock::drain();
    // Clears what the detour over the other device recorded, so that the calls compared below
    // belong to this acquisition alone.
    forget();
    catalog_->acquireDevice("Personal", PARI::TParameterConstPtr(test.selection), test.notify);
    VirtualClock::drain();
    EXPECT_EQ(nameOf(catalog_->getCurrentFolder().get()), test.folder);
    EXPECT_EQ(catalog_->getValue(), test.value);
    EXPECT_EQ(client_.log.take(), test.handed);
  }
  catalog_->setCatalogCB(&client_);
}

TEST_F(StorageDeviceCatalog, AnUnknownNameWaitsUntilADeviceOfThatNameComes) {
  std::string name = "Later";
  catalog_->acquireDevice(name.c_str(), {}, false);
  VirtualClock::drain();
  name = "Other";  // the catalog keeps its own copy once it took the request
  // No device of that name is registered yet, so the catalog waits in acquireDevice and already
  // reports the requested name. Registering the device is enough to go on; the request is not
  // repeated.
  EXPECT_EQ(state(), "acquireDevice");
  EXPECT_STREQ(catalog_->getDeviceName(), "Later");
  const SDD::TProviderPtr later(new vyxtest::CScriptedDevice("Later", root_));
  manager_->registerDevice(later.get());
  VirtualClock::drain();
  EXPECT_EQ(state(), "idleCatalog");
  EXPECT_EQ(listed().size(), 6u);
  EXPECT_EQ(static_cast<vyxtest::CScriptedDevice&>(*later).log().entries(), TLines{"openCatalog"});
  // The device belongs to this test and ends with it, so the catalog is disposed first, while the
  // device still exists and is registered.
  dispose(catalog_);
  manager_->unregisterDevice(later.get());
  VirtualClock::drain();
}

// ---- folders ----

TEST_F(StorageDeviceCatalog, GoingUpSelectsTheFolderJustLeft) {
  open();
  showFolder("Sub");
  EXPECT_EQ(listed(), (TLines{"deep", "Inner"}));
  EXPECT_EQ(nameOf(catalog_->getParentFolder().get()), "\\");
  // Going down selects nothing in the folder entered. Going up does select: Sub, the folder just
  // left, is found again at position 3 of the root.
  EXPECT_EQ(catalog_->getValue(), -1.0f);
  catalog_->openFolder(catalog_->getParentFolder());
  VirtualClock::drain();
  EXPECT_EQ(nameOf(catalog_->getCurrentFolder().get()), "\\");
  EXPECT_EQ(catalog_->getValue(), 3.0f) << "Sub is at position 3";
  EXPECT_EQ(client_.folders.take(), TLines{"\\"});
}

TEST_F(StorageDeviceCatalog, ASelectedFolderGoesToTheClientOrIsOpened) {
  open();
  // With a client, selecting a folder only reports it and the catalog stays where it is. Without
  // one the catalog opens the folder itself.
  catalog_->setValue(3.0f);
  VirtualClock::drain();
  EXPECT_EQ(client_.log.take(), TLines{"folder Sub"});
  EXPECT_EQ(nameOf(catalog_->getCurrentFolder().get()), "\\") << "the client decides";
  catalog_->setCatalogCB(nullptr);
  // Positions are truncated, so 3.7 means 3, which is Sub again.
  catalog_->setValue(3.7f);
  VirtualClock::drain();
  EXPECT_EQ(nameOf(catalog_->getCurrentFolder().get()), "Sub");
  // Sub has just two nodes, at positions 0 and 1. A position past them clears the selection at
  // once, without waiting for the clock to be drained.
  catalog_->setValue(9.0f);
  EXPECT_EQ(catalog_->getValue(), -1.0f) << "no node there";
  catalog_->setCatalogCB(&client_);
}

TEST_F(StorageDeviceCatalog, PullingTheStickEmptiesTheViewAndInsertingItRebuildsItFromTheRoot) {
  open();
  showFolder("Sub");
  catalog_->setValue(0.0f);
  VirtualClock::drain();
  forget();
  pullStick();
  EXPECT_EQ(state(), "passivated");
  EXPECT_EQ(catalog_->getMax(), -1.0f);
  EXPECT_EQ(catalog_->getValue(), -1.0f);
  EXPECT_TRUE(catalog_->getCurrentFolder().isNull());
  // The client is told of the emptied view as "none", and the lost selection is not reported to it
  // as an entry.
  EXPECT_EQ(client_.folders.take(), TLines{"none"});
  EXPECT_EQ(client_.log.take(), TLines{});
  // What is asked meanwhile is dropped without an answer.
  catalog_->openFolder(folderNamed("Sub"));
  client_.openEntryReader(entryNamed(root_, "a"));
  client_.deleteEntry("a");
  VirtualClock::drain();
  EXPECT_EQ(client_.log.take(), TLines{});
  EXPECT_EQ(device().log().entries(), TLines{});
  EXPECT_TRUE(catalog_->getCurrentFolder().isNull());
  insertStick();
  EXPECT_EQ(state(), "idleCatalog");
  // A lone "openCatalog" shows that the three requests made while passivated were dropped and not
  // queued. The view also starts at the root, not at Sub, where it was when the stick went.
  EXPECT_EQ(device().log().take(), TLines{"openCatalog"});
  EXPECT_EQ(nameOf(catalog_->getCurrentFolder().get()), "\\");
  EXPECT_EQ(listed().size(), 6u);
}

TEST_F(StorageDeviceCatalog, ARootAnswerWithoutFolderPassivatesTheCatalog) {
  // The device answers but has no root to give. The catalog treats this like a pulled stick, and
  // once the root is back, a pull and an insertion lead it to idle again.
  device().setRoot({});
  catalog_->acquireDevice("Personal", {}, false);
  VirtualClock::drain();
  EXPECT_EQ(state(), "passivated");
  device().setRoot(root_);
  pullStick();
  insertStick();
  EXPECT_EQ(state(), "idleCatalog");
  EXPECT_EQ(listed().size(), 6u);
}

TEST_F(StorageDeviceCatalog, ADeviceThatReportsItselfActivatedWhileIdleIsAskedForItsRootAgain) {
  open();
  // The catalog does not rely on the view it has: the report alone makes it ask for the root
  // again, and the answer brings it back to idle.
  catalog_->deviceActivated();
  VirtualClock::drain();
  EXPECT_EQ(device().log().entries(), TLines{"openCatalog"});
  EXPECT_EQ(state(), "idleCatalog");
}

TEST_F(StorageDeviceCatalog, ReadersComeBackWithTheRememberedEntry) {
  open();
  // The client's request passes through the catalog to the device. The answer reaches the client
  // together with the entry it was asked for, so the client can tell whose reader it got.
  client_.openEntryReader(entryNamed(root_, "a"));
  VirtualClock::drain();
  EXPECT_EQ(device().log().entries(), TLines{"openCatalogEntryReader a"});
  EXPECT_EQ(client_.log.entries(), TLines{"reader a"});
}

TEST_F(StorageDeviceCatalog, ADeviceErrorWhileIdleIsConsumedSilently) {
  open();
  // In the idle state no request is open that the error could belong to, so the client hears
  // nothing, the state stays and no failure is traced.
  catalog_->reportDeviceError();
  VirtualClock::drain();
  EXPECT_EQ(client_.log.entries(), TLines{});
  EXPECT_EQ(state(), "idleCatalog");
  EXPECT_FALSE(trace_.has("failed"));
}

}  // namespace
}  // namespace storage_device_catalog_test
