// The host's rename command: "RenameFile" gives a stored file, named by its
// path, a new name. The command finds the file's folder from the device's
// root (the folders of the path upper-cased, a first "MyDesign",
// "EbyAlphabets" or "Motifs" kept), each folder by its exact name as the
// directory walk does: a folder of another case, or one whose name begins
// with the given one, is another folder, answered 23. There it takes the
// file of exactly the given name, else the one file whose name matches
// without case (several such and none exact: 16, nothing renamed), and
// asks the device to change the entry's name; it answers with the
// "Status" reply.
//
// The new name is upper-cased and must be a name a device accepts
// (storage/sddi/node_name.h): a refused one ends the command with 15 before
// any request. A new name that exists is refused with 14 where the command
// can tell (the users' designs); elsewhere the device refuses the change,
// and no device replaces a file by a rename. Only entries are renamed: a
// folder of the file's name is no file.
#pragma once

#include <cstdint>
#include <string>

#include "hostlink/adx/storage_command.h"

namespace ADX {

class CCmdRenameFile final : public CStorageCommand {
 public:
  // Reads "SourcePath" and "DestinationName".
  CCmdRenameFile(BTI::ITypedReader& reader, std::int64_t remaining);

  bool execute() override;
  std::string getName() const override { return "RenameFile"; }
  std::string getReply() override { return statusReply(); }

 protected:
  void onCatalogChanged(const SDDI::TCatalogFolderPtr& folder) override;
  void onError() override { notifyDone(eResultRenameFailed); }
  void onSuccess() override { succeed(); }
  void onVisitEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;

 private:
  // The file to rename in the folder the walk found; none when no file, or
  // no one file, has the name.
  MMU::CRcPtrConst<PCC::CCatalogNode> fileToRename(const PCC::CCatalogFolder& folder) const;

  // The last name of the path as the host gave it, before upper-casing.
  std::string givenLeafName_;
  std::string destinationName_;
  bool renameRequested_ = false;
};

}  // namespace ADX
