/*
 * Calls getPool() of the evSDD event classes one after another, then fetches the trace source. The
 * results are cast to void because only the calls themselves matter here.
 */
#include "storage/sdd/sdd_statics.h"

#include "storage/sdd/sdd_events.h"
#include "storage/sdd/sdd_trace.h"

namespace SDD {

// The sequence of statements is the construction order: traceSource() builds its static at its
// first call, so unless something traced earlier it is constructed after these pool calls have
// returned. A new event gets its line at the place of its id.
void buildStatics() {
  (void)evSDDgetKnownDevices::getPool();
  (void)evSDDregisterNotificationCB::getPool();
  (void)evSDDunregisterNotificationCB::getPool();
  (void)evSDDActivate::getPool();
  (void)evSDDCreateFolder::getPool();
  (void)evSDDOpenCatalog::getPool();
  (void)evSDDOpenCatalogPF::getPool();
  (void)evSDDOpenReader::getPool();
  (void)evSDDOpenWriter::getPool();
  (void)evSDDPassivate::getPool();
  (void)evSDDregisterObserver::getPool();
  (void)evSDDgetDeviceByName::getPool();
  (void)evSDDRegisterDevice::getPool();
  (void)evSDDCreateEntry::getPool();
  (void)evSDDdeleteFolder::getPool();
  (void)evSDDdeleteEntry::getPool();
  (void)evSDDreceiveDevice::getPool();
  (void)evSDDReceiveFolder::getPool();
  (void)evSDDreceiveEntry::getPool();
  (void)evSDDError::getPool();
  (void)evSDDreceiveReader::getPool();
  (void)evSDDreceiveWriter::getPool();
  (void)evSDDSuccess::getPool();
  (void)evSDDDisconnect::getPool();
  (void)evSDDChangeCatalogEntry::getPool();
  (void)evSDDMakeUniqueName::getPool();
  (void)evSDDReceiveEntryName::getPool();
  (void)evSDDChangeCatalogFolder::getPool();
  (void)traceSource();
}

}  // namespace SDD
