// The children of one folder of a directory device: the files and
// sub-directories of its directory under the data root.
//
// Listing. Every listing reads the directory anew (through the file access
// layer, sorted by name, so the order does not depend on the host's file
// system): sub-directories become folders with a factory of their own, files
// become entries. On the embroidery card only designs (".exp", ".dst", any
// case) are listed, each with the bytes of its companion file (the name with
// "inf" for its last three characters) as property 79, when that file can be
// read whole; nothing else is listed there, the companions included. A
// property filter keeps only the entries that match it; folders always stay.
// Host names that a device refuses (node_name.h) are never listed: they
// could not be named back.
//
// After a deletion that failed the folder keeps its listing, without reading
// the directory, until a deletion in it succeeds.
//
// Entries made by `createEntry` exist only in the catalog until a writer has
// written their file: they are dropped when the folder is listed again.
//
// Threads: every operation holds the factory's (re-entrant) lock.
#pragma once

#include <string>

#include "storage/fsai/file_access.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/logic_device.h"

namespace SDDWin32 {

// Gives the design entry property 79 (its colour information) with the
// bytes of its companion file, when that file can be read whole; a file
// longer than the property can hold is left out with a warning.
void attachColourInformation(PCC::CCatalogEntry& entry, const std::string& companionPath);

class CWin32FsNodeFactory final : public PCC::IChildNodeFactory {
 public:
  // `path` is the directory as a system path below the data root ("PC_CARD",
  // "PC_CARD\X"); `filter` may be empty.
  CWin32FsNodeFactory(bool embroideryDesigns, std::string path, const SDDI::TPropertiesPtr& filter);
  // Releases its nodes.
  ~CWin32FsNodeFactory() override;

  // Traces that the properties are ignored, then as below.
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string& name,
                                              const PARI::IParameterSet& properties) override;
  // An entry of the catalog only; none for a refused name.
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string& name) override;
  // Makes the directory; none when the name is refused or it cannot be made.
  MMU::CRcPtr<PCC::CCatalogFolder> createFolder(const std::string& name) override;
  TChildren& getChildren() override;
  void unloadChildren() override;
  // Deletes the file; false for a refused name or when it cannot be deleted.
  bool removeEntry(const std::string& name) override;
  // Removes the (empty) directory; false likewise.
  bool removeFolder(const std::string& name) override;
  // Renames the child's file or directory in this directory; false for a
  // refused name, or when the host does not rename it: a child of the new
  // name is never replaced. The listing is read again after a rename.
  bool renameNode(PCC::CCatalogNode& node, const std::string& name) override;
  void setOwnerFolder(PCC::CCatalogFolder* folder) override { owner_ = folder; }
  // Nothing to store: answers true.
  bool storeCatalog() override { return true; }

  const std::string& getPath() const noexcept { return path_; }
  bool isReloading() const noexcept { return reload_; }

 private:
  // The path of a child of that name.
  std::string childPath(const std::string& name) const { return path_ + "\\" + name; }
  // Deletes the file or directory of the child; the listing is read again
  // only after a deletion that worked.
  bool removeChild(const std::string& name,
                   bool (FSAI::IAbstractFactory::*remove)(const std::string&));

  const bool embroideryDesigns_;
  const std::string path_;
  bool reload_ = true;
  TChildren created_;
  TChildren children_;
  SDDI::TPropertiesPtr filter_;
  PCC::CCatalogFolder* owner_ = nullptr;
};

}  // namespace SDDWin32
