#include "storage/pla/pla_statics.h"

#include "storage/pla/archive_creator_registry.h"
#include "storage/pla/flash_file_archive.h"
#include "storage/pla/pla_trace.h"
#include "storage/plai/pal_events.h"

namespace PLA {

void buildStatics() {
  (void)PLAI::evPALSelectObject::getPool();
  (void)PLAI::evPALDeleteObject::getPool();
  (void)PLAI::evPALStoreObject::getPool();
  (void)PLAI::evPALRegisterCreator::getPool();
  (void)PLAI::evPALShutDown::getPool();
  (void)PLAI::evPALLoadObject::getPool();
  (void)PLAI::evPALassignNewObjectId::getPool();
  (void)PLAI::evPALstoreSerializable::getPool();
  (void)PLAI::evPALloadSerializable::getPool();
  (void)PLAI::evPALStoreCatalog::getPool();
  (void)PLAI::evPALUpdateAllOfClass::getPool();
  (void)PLAI::evPALdeleteAllOfClass::getPool();
  (void)PLAI::evPALxchangeObject::getPool();
  (void)PLAI::evPALPatchObjectIds::getPool();
  (void)PLAI::evPALReplaceArchiveFile::getPool();
  (void)PLAI::evPALCheckArchiveFile::getPool();
  (void)traceSource();
  registerCreatorByIndex(kFlashFileArchiveIndex, &CFlashFileArchive::create);
}

}  // namespace PLA
