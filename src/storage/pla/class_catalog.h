// The persistence manager's own read-only copy of the class catalog, read
// once at start: it takes the factory catalog of this software version into
// "ClassCatalog.oba" before the storage handler reads the catalog, so that
// the first start reads it as every later one does, and it answers which
// kind the stitch device "Practical" is.
//
// Import: the catalog's import file is named after the version record
// ("EmulatorOrvanelTavi_V33.20.31_1.xml" in the data root); loading sets the
// shared import name to the version text for the rest of the run. When the
// file is there it is read and merged into the stored catalog, never put in
// its place: a stored entry's free ids tell which ids stored objects hold, so
// every stored entry is kept whole (an imported entry of its name that
// describes the class otherwise is traced and dropped), a class new to the
// stored catalog is added with the free ids it brings, unless its class id
// is already used in its archive by a kept class (traced and refused), and
// nothing is removed. The catalog is stored when that changed it (or none was
// stored before), and only then is the file deleted; an import that adds
// nothing is deleted at once, so the same import taken in again changes
// nothing. Without the file the catalog is read from the archive; without
// either the class list stays empty. An import that cannot be read (cut,
// say) is left as it is, and why is traced and kept: the file and where its
// text breaks off.
//
// A damaged "ClassCatalog.oba" (anything under that name that holds no
// readable catalog: cut, changed, empty, a folder) is put aside as
// "ClassCatalog.oba.damaged" (or "...damaged-2" and on), which is reported
// naming both files; the catalog is then rebuilt from the import, keeping
// the entries of the damaged one that still read whole (an entry of a class
// that the import knows only when it describes the class alike), and stored
// into a new archive. Without an import only those entries are left.
// Whenever the catalog was not read from its archive (missing or put aside),
// each class's free ids are cleared of the ids its archive holds, so that a
// new object never takes the place of a stored one.
//
// It lives only through the manager's creation phase, on its thread.
#pragma once

#include <memory>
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
  // Why the catalog import could not be taken in, naming the file and where
  // its text breaks off; empty when it was taken in or there was none.
  const std::string& getImportFault() const noexcept { return importFault_; }

 private:
  // Merges the imported catalog (the class list) into the stored one, whose
  // entries it takes over (see above); the class list is the merged one.
  // Answers whether the import added a class.
  bool mergeInto(IClassClass::TCatalog& stored);

  // Made anew when a damaged archive was put aside.
  std::unique_ptr<CFlashFileArchive> archive_;
  VER::CVersionInfo version_;
  IClassClass::TCatalog classes_;
  std::string importFault_;
};

}  // namespace PLA
