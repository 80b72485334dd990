// The host's load commands: "LoadFile" sends a stored file whole after a
// header with its name, kind, read-only flag and colour information;
// "LoadIcon" sends an entry's thumbnail; "LoadObject" sends the catalog
// properties of every entry of one stored object as an XML text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hostlink/adx/storage_command.h"
#include "serialization/seri/complex_type.h"

namespace ADX {

class CCmdLoadFile final : public CStorageCommand {
 public:
  // The bytes of the file being loaded, read raw and written raw.
  class CDesignData final : public SERI::ISerializable {
   public:
    static constexpr const char* kClassName = "CDesignData";
    // Every byte the input still holds, in chunks of up to 2048.
    SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
    SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
    const std::string& getData() const noexcept { return data_; }

   private:
    std::string data_;
  };

  // Reads "Path".
  CCmdLoadFile(BTI::ITypedReader& reader, std::int64_t remaining);

  bool execute() override;
  std::string getName() const override { return "LoadFile"; }
  // Only for a failure: "Status" "false" with the code.
  std::string getReply() override { return statusReply(); }
  // The "LoadResult" header built when the file was read.
  std::string getResponseHeader() override { return header_; }
  bool hasResponseStream() const override { return true; }
  // The file's bytes, nothing else.
  void writeResponseStream(BTI::ITypedWriter& writer) override;

 protected:
  void onError() override { notifyDone(eResultPathError); }
  void onReader(const SDDI::TCatalogReaderPtr& reader) override;
  void onVisitEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;

 private:
  std::unique_ptr<CDesignData> designData_;
  std::string designInfo_;
  std::string kind_;
  bool readOnly_ = false;
  bool found_ = false;
  std::string header_;
};

class CCmdLoadIcon final : public CStorageCommand {
 public:
  // Reads "Path".
  CCmdLoadIcon(BTI::ITypedReader& reader, std::int64_t remaining);

  bool execute() override;
  std::string getName() const override { return "LoadIcon"; }
  // "LoadResult" with the thumbnail, or the failed "Status".
  std::string getReply() override { return statusReply(); }

 protected:
  void onError() override { notifyDone(eResultPathError); }
  void onVisitEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;

 private:
  std::string kind_;
  bool readOnly_ = false;
  bool found_ = false;
};

class CCmdLoadObject final : public CStorageCommand {
 public:
  // Reads "ClassName", "ObjectName" and "ObjectId" (4 bytes, else code 5).
  CCmdLoadObject(BTI::ITypedReader& reader, std::int64_t remaining);

  bool execute() override;
  std::string getName() const override { return "LoadObject"; }
  std::string getReply() override { return statusReply(); }
  // "LoadResult" with "Valid" "true".
  std::string getResponseHeader() override;
  bool hasResponseStream() const override { return true; }
  // The object text.
  void writeResponseStream(BTI::ITypedWriter& writer) override;
  const std::string& getObjectText() const noexcept { return objectText_; }

 protected:
  void onCatalogChanged(const SDDI::TCatalogFolderPtr& folder) override;
  void onDevice(SDDI::ILogicDevice& device) override;
  void onError() override;
  void onFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void onReader(const SDDI::TCatalogReaderPtr& reader) override;
  void onVisitEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;

 private:
  void writeObject(const SDDI::TCatalogFolderPtr& folder);

  std::string objectClass_;
  std::string objectName_;
  std::uint32_t objectId_ = 0;
  bool parsed_ = false;
  bool objectFolderFound_ = false;
  bool writing_ = false;
  std::string objectText_;
};

}  // namespace ADX
