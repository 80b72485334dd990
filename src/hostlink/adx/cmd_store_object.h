// The host's store-object command: "StoreObject" writes back the catalog
// properties of the entries of one stored object, a folder in a device's
// root. The document after the fields has the form "LoadObject" sends: per
// entry a data item named after it that holds the entry's parameter set.
// Every entry of the folder for which the document holds a readable item
// gets those properties through a change request; an entry without one
// keeps its properties (traced). The answer, the "Status" reply, comes once
// the folder's entries were visited, while the change requests may still be
// out: each of them holds the command until the device has answered it,
// and no answer changes anything more.
#pragma once

#include <cstdint>
#include <string>

#include "hostlink/adx/storage_command.h"

namespace ADX {

class CCmdStoreObject final : public CStorageCommand {
 public:
  // Reads "ClassName" (the device) and "ObjectName" (the folder), then
  // every byte of the request after the fields: the document.
  CCmdStoreObject(BTI::ITypedReader& reader, std::int64_t remaining);

  bool execute() override;
  std::string getName() const override { return "StoreObject"; }
  std::string getReply() override { return statusReply(); }
  const std::string& getDocument() const noexcept { return data_; }

 protected:
  void onCatalogChanged(const SDDI::TCatalogFolderPtr& folder) override;
  void onDevice(SDDI::ILogicDevice& device) override;
  // A changed entry handed back: nothing more to do.
  void onEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void onError() override;
  void onFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void onReader(const SDDI::TCatalogReaderPtr& reader) override;
  void onVisitEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void onWriter(const SDDI::TCatalogWriterPtr& writer) override;

 private:
  // The entry's new properties from its item of the document; none (traced)
  // when the document holds no readable item for it.
  SDDI::TPropertiesPtr propertiesOf(const std::string& name) const;

  std::string objectClass_;
  std::string objectName_;
  std::string data_;
  bool parsed_ = false;
  bool folderFound_ = false;
  bool changing_ = false;
};

}  // namespace ADX
