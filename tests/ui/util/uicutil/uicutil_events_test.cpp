/*
 * Checks the package's events by id, by field and by pool, and then the package objects. A helper
 * template takes an event with the id it should carry and puts the type test to it for the whole
 * id range, so two classes sharing an id would show up at once. The remaining tests stand alone:
 * the error and success events told apart, constructor arguments read back, knob events counted
 * against their pool, and the statics read once they are built.
 */
#include "ui/util/uicutil/uicutil_events.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "ui/util/uicutil/uicutil_statics.h"
#include "ui/util/uicutil/uicutil_trace.h"

namespace uicutil_events_test {
namespace {

using namespace UICUtil;

// Every event class answers the type test for its own id and for none of the
// package's other ids.
template <class E>
void expectOwnIdOnly(const E& event, oxf::OMEventId expected) {
  // Pins the number itself. The loop below would also hold for an event whose id and type test
  // were wrong in the same way.
  EXPECT_EQ(event.getId(), expected);
  // Relies on the two named ids being the ends of one unbroken range. An event added after the
  // last one is not covered until this bound moves.
  for (oxf::OMEventId id = evUICUtilInitializeId; id <= evUICUtilSDDeleteAllCatalogEntriesRecursivelyId; ++id) {
    EXPECT_EQ(event.isTypeOf(id), id == expected) << "event " << expected << " asked for " << id;
  }
}

// The ids are written out as numbers on purpose: 31 events, 13001 to 13031, so renumbering a
// constant fails here even if the class follows it.
TEST(UICUtilEvents, EachEventTakesItsOwnIdOnly) {
  // Empty pointers will do, because the helper reads nothing but the id.
  SDDI::TCatalogEntryPtr entry;
  SDDI::TCatalogFolderPtr folder;
  SDDI::TPropertiesPtr properties;
  expectOwnIdOnly(evUICUtilInitialize(UICI::CUIConfirmationTokenPtr()), 13001);
  expectOwnIdOnly(evUICUtilDeinitialize(UICI::CUIConfirmationTokenPtr()), 13002);
  expectOwnIdOnly(evUICUtilTerminate(), 13003);
  expectOwnIdOnly(evUICUtilSDAcquire("USB", PARI::TParameterConstPtr(), true), 13004);
  expectOwnIdOnly(evUICUtilSDReceiveDevice(nullptr), 13005);
  expectOwnIdOnly(evUICUtilDevicePassivated(), 13006);
  expectOwnIdOnly(evUICUtilDeviceActivated(), 13007);
  expectOwnIdOnly(evUICUtilPCCReceiveFolder(folder), 13008);
  expectOwnIdOnly(evUICUtilSDOpenCatalogEntryReader(entry), 13009);
  expectOwnIdOnly(evUICUtilSDReceiveReader(SDDI::TCatalogReaderPtr()), 13010);
  expectOwnIdOnly(evUICUtilPCCOpenFolder(folder), 13011);
  expectOwnIdOnly(evUICUtilMIEValueChanged(3), 13012);
  expectOwnIdOnly(evUICUtilPCCCatalogChanged(folder), 13013);
  expectOwnIdOnly(evUICUtilSDCreateCatalogEntry("name", properties), 13014);
  expectOwnIdOnly(evUICUtilSDError(), 13015);
  expectOwnIdOnly(evUICUtilPCCReceiveEntry(entry), 13016);
  expectOwnIdOnly(evUICUtilSDOpenCatalogEntryWriter(entry), 13017);
  expectOwnIdOnly(evUICUtilSDReceiveWriter(SDDI::TCatalogWriterPtr()), 13018);
  expectOwnIdOnly(evUICUtilSDDeleteCatalogEntry("name"), 13019);
  expectOwnIdOnly(evUICUtilSDSuccess(), 13020);
  expectOwnIdOnly(evUICUtilSDChangeCatalogEntry(entry, properties, false), 13021);
  expectOwnIdOnly(evUICUtilSDReceiveEntryName("name"), 13022);
  expectOwnIdOnly(evUICUtilSDMakeUniqueEntryName(), 13023);
  expectOwnIdOnly(evUICUtilSDOverwriteCatalogEntry(entry, properties), 13024);
  expectOwnIdOnly(evUICUtilSDDeleteAllCatalogEntries(), 13025);
  expectOwnIdOnly(evUICUtilFinished(), 13026);
  expectOwnIdOnly(evUICUtilSDEmptyAllCatalogEntries(), 13027);
  expectOwnIdOnly(evUICUtilTestSoundOn(), 13028);
  expectOwnIdOnly(evUICUtilTestSoundOff(), 13029);
  expectOwnIdOnly(evUICUtilMessageBoxShow(nullptr), 13030);
  expectOwnIdOnly(evUICUtilSDDeleteAllCatalogEntriesRecursively(), 13031);
}

TEST(UICUtilEvents, SuccessIsNotTakenForError) {
  const evUICUtilSDSuccess success;
  // The static test takes an event of another class, here a success event with id 13020 against
  // the error's 13015.
  EXPECT_FALSE(evUICUtilSDError::isTypeOf(success));
  EXPECT_TRUE(evUICUtilSDSuccess::isTypeOf(success));
}

TEST(UICUtilEvents, FieldsAreKeptAsGiven) {
  const evUICUtilSDAcquire acquire("USB1", PARI::TParameterConstPtr(), true);
  EXPECT_STREQ(acquire.deviceName, "USB1");
  EXPECT_TRUE(acquire.notify);
  const evUICUtilSDChangeCatalogEntry change(SDDI::TCatalogEntryPtr(), SDDI::TPropertiesPtr(), true);
  EXPECT_TRUE(change.flag);
  EXPECT_EQ(evUICUtilSDCreateCatalogEntry("entry", SDDI::TPropertiesPtr()).entry, "entry");
  EXPECT_EQ(evUICUtilMIEValueChanged(-7).delta, -7);
}

// The knob events come from their own pool, which counts them while they
// live and takes them back when they are deleted.
TEST(UICUtilEvents, KnobEventsAreCountedWhileTheyLive) {
  // The pool is shared by the class, so the test compares with the count found here instead of
  // assuming zero.
  const std::int32_t before = evUICUtilMIEValueChanged::getAllocatedCount();
  std::vector<std::unique_ptr<evUICUtilMIEValueChanged>> events;
  // Twelve stays below the pool's capacity of 30, so the pool is not exhausted here.
  for (int i = 0; i < 12; ++i) events.push_back(std::make_unique<evUICUtilMIEValueChanged>(i));
  EXPECT_EQ(evUICUtilMIEValueChanged::getAllocatedCount(), before + 12);
  events.clear();
  EXPECT_EQ(evUICUtilMIEValueChanged::getAllocatedCount(), before);
  EXPECT_EQ(evUICUtilMIEValueChanged::getPool().getCapacity(), 30);
}

TEST(UICUtilStatics, PackageObjectsAreThere) {
  // Comes first, as the lines below read the package objects.
  buildStatics();
  EXPECT_EQ(wallpaperArchiveName(), "ui_wallpapers.zip");
  EXPECT_TRUE(thumbnailCache().empty());
  EXPECT_STREQ(traceSource().getName(), "UICUtil");
  EXPECT_EQ(traceSource().getLevel(), TCSI::eTraceWarning);
}

}  // namespace
}  // namespace uicutil_events_test
