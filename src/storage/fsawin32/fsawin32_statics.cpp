#include "storage/fsawin32/fsawin32_statics.h"

#include "storage/fsawin32/eeprom_archive_simulation.h"
#include "storage/fsawin32/fsawin32_trace.h"
#include "storage/pla/archive_creator_registry.h"

namespace FSAWin32 {

void buildStatics() {
  (void)traceSource();
  PLA::registerCreatorByIndex(PLA::kEepromArchiveIndex, &CEepRomArchiveSimulation::create);
}

}  // namespace FSAWin32
