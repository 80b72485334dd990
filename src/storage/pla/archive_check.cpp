/*
 * Checks an archive in two stages: damage found on opening fails it at once, then each listed
 * object is matched to its catalog entry and test-read by it. The first failure ends the walk with
 * its reason in `why`.
 */
#include "storage/pla/archive_check.h"

#include <cstdint>

#include "storage/pla/flash_file_archive.h"

namespace PLA {
namespace {

// The entry that keeps its objects of the class id in the archive, or none.
const CClassClass* entryOf(const IClassClass::TCatalog& catalog, const std::string& archiveName,
                           std::uint16_t classId) {
  for (const IClassClass* entry : catalog) {
    // Catalog entries of other kinds are skipped. Class id and archive name must both match, so a
    // class kept in a different archive gives none.
    const auto* stored = dynamic_cast<const CClassClass*>(entry);
    if (stored != nullptr && stored->getObjectId() == classId && stored->getArchiveName() == archiveName) {
      return stored;
    }
  }
  return nullptr;
}

}  // namespace

bool checkArchiveFile(const std::string& file, const std::string& archiveName,
                      const IClassClass::TCatalog& catalog, std::string& why) {
  CFlashFileArchive archive(file, CFlashFileArchive::eReadOnly);
  why = archive.getDamage();
  if (!why.empty()) return false;
  std::uint16_t objectId = 0;
  std::uint16_t classId = 0;
  for (bool more = archive.getFirstObject(objectId, classId); more;
       more = archive.getNextObject(objectId, classId)) {
    const CClassClass* entry = entryOf(catalog, archiveName, classId);
    // An object without an entry here is passed over and cannot fail the check.
    if (entry != nullptr && !entry->checkStoredObject(archive, objectId, why)) return false;
  }
  return true;
}

}  // namespace PLA
