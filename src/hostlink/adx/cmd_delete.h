// The host's delete commands: "DeleteFolder" removes an empty folder on the
// embroidery card, "DeleteFile" a catalog entry on any device. Both walk to
// the parent folder of their target (storage_command.h) and answer with the
// "Status" reply.
#pragma once

#include <cstdint>
#include <string>

#include "hostlink/adx/storage_command.h"

namespace ADX {

class CCmdDeleteFolder final : public CStorageCommand {
 public:
  // Reads "Path".
  CCmdDeleteFolder(BTI::ITypedReader& reader, std::int64_t remaining);

  // Refuses a path without a device (21), a device other than
  // "EBY_PC_CARD" (25) and a refused name (17) before any request.
  bool execute() override;
  std::string getName() const override { return "DeleteFolder"; }
  std::string getReply() override { return statusReply(); }

 protected:
  void onError() override { notifyDone(eResultPathError); }
  // The parent folder handed back after the delete request is the device's
  // way of saying it deleted the folder.
  void onFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void onMissingFolder(const std::string& name) override;
  void onSuccess() override { succeed(); }
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;

 private:
  bool deleting_ = false;
};

class CCmdDeleteFile final : public CStorageCommand {
 public:
  // Reads "Path".
  CCmdDeleteFile(BTI::ITypedReader& reader, std::int64_t remaining);

  bool execute() override;
  std::string getName() const override { return "DeleteFile"; }
  std::string getReply() override { return statusReply(); }

 protected:
  void onCatalogChanged(const SDDI::TCatalogFolderPtr&) override { succeed(); }
  void onError() override { notifyDone(eResultDeleteFailed); }
  void onSuccess() override { succeed(); }
  void onVisitEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;

 private:
  bool deleting_ = false;
};

}  // namespace ADX
