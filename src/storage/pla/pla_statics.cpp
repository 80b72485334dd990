#include "storage/pla/pla_statics.h"

#include "storage/pla/archive_creator_registry.h"
#include "storage/pla/flash_file_archive.h"
#include "storage/pla/pla_trace.h"

namespace PLA {

void buildStatics() {
  (void)traceSource();
  registerCreatorByIndex(kFlashFileArchiveIndex, &CFlashFileArchive::create);
}

}  // namespace PLA
