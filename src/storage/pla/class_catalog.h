// The persistence manager's own read-only copy of the class catalog, read
// once at start: it takes the factory catalog of this software version into
// "ClassCatalog.oba" before the storage handler reads the catalog, so that
// the first start reads it as every later one does, and it answers which
// kind the stitch device "Practical" is.
//
// Import: the catalog's import file is named after the version record
// ("EmulatorOrvanelTavi_V33.20.31_1.xml" in the data root); loading sets the
// shared import name to the version text for the rest of the run. When the
// file is there it is read, written into "ClassCatalog.oba" and deleted.
// With a catalog stored before, the import is merged into it, never put in
// its place: a stored entry's free ids tell which ids stored objects hold, so
// every stored entry is kept whole (an imported entry of its name that
// describes the class otherwise is traced and dropped), a class new to the
// stored catalog is added with the free ids it brings, unless its class id
// is already used in its archive by a kept class (traced and refused), and
// nothing is removed. The merged catalog is stored at once. Without the file
// the catalog is read from the archive; without either the class list stays
// empty.
//
// It lives only through the manager's creation phase, on its thread.
#pragma once

#include <string>

#include "core/ver/version_info.h"
#include "storage/pla/class_class.h"
#include "storage/pla/flash_file_archive.h"

namespace PLA {

class CClassCatalog {
 public:
  // Makes the version record and the catalog archive, then loads.
  CClassCatalog();
  // Deletes the class list.
  virtual ~CClassCatalog();
  CClassCatalog(const CClassCatalog&) = delete;
  CClassCatalog& operator=(const CClassCatalog&) = delete;

  // Sets the shared import name, then imports or loads the catalog (see
  // above); answers whether a catalog was read.
  virtual bool load();
  // The first entry whose name is the upper-cased name, or none.
  IClassClass* findClass(const std::string& name) const;
  const IClassClass::TCatalog& getClasses() const noexcept { return classes_; }
  const VER::CVersionInfo& getVersion() const noexcept { return version_; }

 private:
  // Merges the imported catalog (the class list) into the stored one, whose
  // entries it takes over (see above); the class list is the merged one.
  void mergeInto(IClassClass::TCatalog& stored);

  CFlashFileArchive archive_;
  VER::CVersionInfo version_;
  IClassClass::TCatalog classes_;
};

}  // namespace PLA
