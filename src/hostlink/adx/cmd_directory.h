// The host's looks at a device without a transfer: "DirectoryRequest" lists
// one folder (its sub-folders, then its entries with size, kind and
// read-only flag, in the folder's stored order), "FileExist" tells whether
// a file of a name exists in a folder of the users' designs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostlink/adx/storage_command.h"

namespace ADX {

class CCmdGetDirectory final : public CStorageCommand {
 public:
  struct SDirectoryRecord {
    std::string name;
    bool readOnly;
  };
  struct SFileRecord {
    std::string name;
    std::string kind;
    std::string size;
    bool readOnly;
  };

  // Reads "Path".
  CCmdGetDirectory(BTI::ITypedReader& reader, std::int64_t remaining);

  // The device is the path's first component, the folder to list all the
  // rest; false for a request that could not be read (5) and a refused
  // name (17).
  bool execute() override;
  std::string getName() const override { return "DirectoryRequest"; }
  // "DirectoryInfo" once the listing is complete, else the failed "Status".
  std::string getReply() override;

 protected:
  bool isQuiet() const override { return true; }
  void onError() override { notifyDone(eResultPathError); }
  void onVisitEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;

 private:
  void complete();

  bool parsed_ = false;
  bool listingComplete_ = false;
  std::vector<SDirectoryRecord> directories_;
  std::vector<SFileRecord> files_;
};

class CCmdFileExist final : public CStorageCommand {
 public:
  // Reads "Path" and "FileName".
  CCmdFileExist(BTI::ITypedReader& reader, std::int64_t remaining);

  bool execute() override;
  std::string getName() const override { return "FileExist"; }
  // "FileExistResult", whatever the outcome.
  std::string getReply() override;
  bool isFound() const noexcept { return found_; }

 protected:
  void onError() override { notifyDone(eResultPathError); }
  void onSuccess() override { notifyDone(eResultOk); }
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;

 private:
  bool found_ = false;
};

}  // namespace ADX
