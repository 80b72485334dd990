/*
 * The inherited answer of archives that cannot renumber: nothing is changed.
 */
#include "storage/fsai/archive_access.h"

namespace FSAI {

bool IArchiveAccess::patchObjectIds(std::uint16_t, const TObjectIdPairs&) { return false; }

}  // namespace FSAI
