// The host's load commands: "LoadFile" sends a stored file, in pieces, after a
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

// What "LoadFile" and "LoadIcon" share: the walk to the folder of the path,
// and there the first entry whose name, upper-cased, is the last name.
class CEntryLoadCommand : public CStorageCommand {
 public:
  bool execute() override;

 protected:
  // `startTrace` heads the trace of the path when the command starts.
  CEntryLoadCommand(const char* className, const char* startTrace)
      : CStorageCommand(className), startTrace_(startTrace) {}

  void onError() override { notifyDone(eResultPathError); }
  // In the folder of the path: every child in descending name order, then
  // 16 unless the entry was found.
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;
  // Told of each child of that folder before its visit.
  virtual void onChild(const PCC::CCatalogFolder&, const PCC::CCatalogNode&) {}
  // Whether this is the entry: the first one of the name, met in the
  // folder of the path. Its stored name then becomes the last name, and
  // its kind and read-only flag are kept. Only the first counts: a second
  // would change what is being sent.
  bool takeEntry(const SDDI::TCatalogEntryPtr& entry);

  std::string kind_;
  bool readOnly_ = false;
  bool found_ = false;

 private:
  const char* startTrace_;
};

// "LoadFile" sends the file in bounded pieces whatever its size: it is read
// once to measure it and again as the reply goes out, piece by piece, so
// that neither the command nor the link holds more than a piece of it. A
// file whose reply would not fit the frame's length (2 GiB or more; the
// device lists sizes in 31 bits) is refused with code 6.
class CCmdLoadFile final : public CEntryLoadCommand {
 public:
  // The largest file sent.
  static constexpr std::int64_t kLargestFile = 0x7FFFFFFF - 0x10000;

  // Reads "Path".
  CCmdLoadFile(BTI::ITypedReader& reader, std::int64_t remaining);

  std::string getName() const override { return "LoadFile"; }
  // Only for a failure: "Status" "false" with the code.
  std::string getReply() override { return statusReply(); }
  // The "LoadResult" header built when the file was measured.
  std::string getResponseHeader() override { return header_; }
  bool hasResponseStream() const override { return true; }
  std::int64_t getResponseStreamSize() override { return size_; }
  // The file's bytes, nothing else: exactly as many as were measured.
  void writeResponseStream(BTI::ITypedWriter& writer) override;

 protected:
  void onReader(const SDDI::TCatalogReaderPtr& reader) override;
  void onVisitEntry(const SDDI::TCatalogEntryPtr& entry) override;

 private:
  SDDI::TCatalogReaderPtr reader_;
  std::int64_t size_ = 0;
  std::int32_t listedSize_ = 0;
  std::string designInfo_;
  std::string header_;
};

class CCmdLoadIcon final : public CEntryLoadCommand {
 public:
  // Reads "Path".
  CCmdLoadIcon(BTI::ITypedReader& reader, std::int64_t remaining);

  std::string getName() const override { return "LoadIcon"; }
  // "LoadResult" with the thumbnail, or the failed "Status".
  std::string getReply() override { return statusReply(); }

 protected:
  void onChild(const PCC::CCatalogFolder& folder, const PCC::CCatalogNode& child) override;
  void onVisitEntry(const SDDI::TCatalogEntryPtr& entry) override;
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
