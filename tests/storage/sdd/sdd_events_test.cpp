// The events of the storage device manager's thread: each from a pool of
// its own, named after its class and sized by the capacity table; the
// request events tell themselves from the others.
#include "storage/sdd/sdd_events.h"

#include <gtest/gtest.h>

#include "support/pooled_event.h"

namespace sdd_events_test {
namespace {

using vyxtest::expectEventFromItsPool;

// Builds the manager's events one by one with the arguments their constructors take and lets a
// shared helper compare each with the pool name and number given for it. A second test sorts the
// event ids from 201 to 228 by a static predicate, and a third reads back names that were passed
// as null. The tests share no state and send nothing to a device or thread, so they can run in any
// order.
TEST(SddEvents, ComeFromPoolsOfTheirOwn) {
  using namespace SDD;
  // Both stay null throughout: the events only have to be built, so no catalog is needed behind
  // them.
  const SDDI::TCatalogFolderPtr folder;
  const SDDI::TCatalogEntryPtr entry;
  expectEventFromItsPool<evSDDgetKnownDevices>("evSDDgetKnownDevices", 16, nullptr);
  expectEventFromItsPool<evSDDregisterNotificationCB>("evSDDregisterNotificationCB", 16, nullptr);
  expectEventFromItsPool<evSDDunregisterNotificationCB>("evSDDunregisterNotificationCB", 32,
                                                        nullptr);
  expectEventFromItsPool<evSDDActivate>("evSDDActivate", 16, nullptr);
  expectEventFromItsPool<evSDDCreateFolder>("evSDDCreateFolder", 8, "X", folder, nullptr);
  expectEventFromItsPool<evSDDOpenCatalog>("evSDDOpenCatalog", 16, nullptr);
  expectEventFromItsPool<evSDDOpenCatalogPF>("evSDDOpenCatalogPF", 16, nullptr, nullptr);
  expectEventFromItsPool<evSDDOpenReader>("evSDDOpenReader", 8, entry, nullptr);
  expectEventFromItsPool<evSDDOpenWriter>("evSDDOpenWriter", 8, entry, nullptr);
  expectEventFromItsPool<evSDDPassivate>("evSDDPassivate", 32, nullptr);
  expectEventFromItsPool<evSDDregisterObserver>("evSDDregisterObserver", 32, nullptr, true);
  expectEventFromItsPool<evSDDgetDeviceByName>("evSDDgetDeviceByName", 16, "PC_CARD", nullptr);
  expectEventFromItsPool<evSDDRegisterDevice>("evSDDRegisterDevice", 64, nullptr, true);
  expectEventFromItsPool<evSDDCreateEntry>("evSDDCreateEntry", 16, "a.xml", SDDI::TPropertiesPtr(),
                                           folder, nullptr);
  expectEventFromItsPool<evSDDdeleteFolder>("evSDDdeleteFolder", 8, "X", folder, nullptr);
  expectEventFromItsPool<evSDDdeleteEntry>("evSDDdeleteEntry", 8, "a.xml", folder, nullptr);
  expectEventFromItsPool<evSDDreceiveDevice>("evSDDreceiveDevice", 16, nullptr);
  expectEventFromItsPool<evSDDReceiveFolder>("evSDDReceiveFolder", 16, folder);
  expectEventFromItsPool<evSDDreceiveEntry>("evSDDreceiveEntry", 16, entry);
  expectEventFromItsPool<evSDDError>("evSDDError", 32);
  expectEventFromItsPool<evSDDreceiveReader>("evSDDreceiveReader", 8, SDDI::TCatalogReaderPtr());
  expectEventFromItsPool<evSDDreceiveWriter>("evSDDreceiveWriter", 8, SDDI::TCatalogWriterPtr());
  expectEventFromItsPool<evSDDSuccess>("evSDDSuccess", 8);
  expectEventFromItsPool<evSDDDisconnect>("evSDDDisconnect", 8);
  expectEventFromItsPool<evSDDChangeCatalogEntry>("evSDDChangeCatalogEntry", 16, entry,
                                                  SDDI::TPropertiesPtr(), false, nullptr);
  expectEventFromItsPool<evSDDMakeUniqueName>("evSDDMakeUniqueName", 8, folder, nullptr);
  expectEventFromItsPool<evSDDReceiveEntryName>("evSDDReceiveEntryName", 8, std::string("n"));
  expectEventFromItsPool<evSDDChangeCatalogFolder>("evSDDChangeCatalogFolder", 16, folder,
                                                   SDDI::TPropertiesPtr(), nullptr);
}

// The count and the list work together. 28 ids are tried and 11 must be requests; the list then
// names 11 different ids that are. So the other 17 cannot be, and an id that changes sides fails
// the test even when the total stays at 11. A new request event needs both places changed.
TEST(SddEvents, ElevenOfThemAreDeviceRequests) {
  int requests = 0;
  for (oxf::OMEventId id = 201; id <= 228; ++id) {
    if (SDD::CDeviceRequestEvent::isRequest(id)) ++requests;
  }
  EXPECT_EQ(requests, 11);
  // Each id is printed on failure, since the loop would otherwise not tell which one was wrong.
  for (oxf::OMEventId id : {205, 206, 207, 208, 209, 214, 215, 216, 225, 226, 228}) {
    EXPECT_TRUE(SDD::CDeviceRequestEvent::isRequest(id)) << id;
  }
}

// Covers one event that carries a parent folder beside the name and one that carries the name
// alone. They are plain local objects here, so only the constructor's handling of null is tried,
// not the pool.
TEST(SddEvents, ANullNameTravelsAsAnEmptyOne) {
  const SDD::evSDDdeleteEntry request(nullptr, {}, nullptr);
  EXPECT_EQ(request.getName(), "");
  const SDD::evSDDgetDeviceByName lookup(nullptr, nullptr);
  EXPECT_EQ(lookup.getName(), "");
}

}  // namespace
}  // namespace sdd_events_test
