// The host's store commands: "StoreFolder" creates a folder on the
// embroidery card, "StoreFile" uploads a file into a device folder with its
// thumbnail and colour information, or hands a design to the embroidery
// side to be stitched out. Both walk to the folder of their target
// (storage_command.h) and answer with the "Status" reply.
//
// New names are upper-cased on the way in; the folders of the path keep the
// case they are stored in and are matched exactly. Nothing that exists is
// overwritten: an entry of the same name, found without case, ends
// "StoreFile" with 14 before any creation. A "Bitmap" or "DesignInfo" field
// longer than a byte array holds (65535 bytes) ends either command with 4
// before any device request; nothing is cut.
//
// "StoreFile" reads the file's bytes from the request after its fields, on
// the storage layer's thread (the writer's answer), or lets the embroidery
// side read them through a `CAdxEmmReader`; the service's time-out cuts the
// request (request_body.h), after which nothing is written and the command
// reports no success.
#pragma once

#include <cstdint>
#include <string>

#include "hostlink/adx/adx_emm_reader.h"
#include "hostlink/adx/storage_command.h"

namespace ADX {

class CADXMsgBusClient;

// The longest "Bitmap" or "DesignInfo" a catalog property holds.
inline constexpr std::size_t kMaxPropertyBytes = 65535;

// What the input's state after reading an upload means: the result code
// (0: the bytes may be written) and, for a failure, its error trace.
struct SUploadVerdict {
  std::uint32_t code;
  std::string trace;
};
SUploadVerdict judgeUploadInput(int inputState);

class CCmdStoreFolder final : public CStorageCommand, public IAdxEmmReaderDoneCallback {
 public:
  // Reads "Path" and "Bitmap".
  CCmdStoreFolder(BTI::ITypedReader& reader, std::int64_t remaining);

  // Refuses a path without a device (21), a device other than
  // "EBY_PC_CARD" (25), an oversized bitmap (4) and a refused name (17)
  // before any request.
  bool execute() override;
  std::string getName() const override { return "StoreFolder"; }
  std::string getReply() override { return statusReply(); }

  void onRequestDone(int kind) override;
  void onCancel() override {}
  void onReadDone(const std::string& refusal) override;

 protected:
  void onCatalogChanged(const SDDI::TCatalogFolderPtr& folder) override;
  void onError() override { notifyDone(eResultPathError); }
  void onFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void onWriter(const SDDI::TCatalogWriterPtr& writer) override;

 private:
  // A folder met once the walk stood in the parent: the folder of the name
  // (one of the parent's, or the one created) gets its properties and ends
  // the command.
  void visitCandidate(const SDDI::TCatalogFolderPtr& folder);

  std::string bitmap_;
  std::string oversized_;
  bool creating_ = false;
};

class CCmdStoreFile final : public CStorageCommand, public IAdxEmmReaderDoneCallback {
 public:
  // The uploaded file's bytes, read from the request and written raw.
  class CDesignData final : public CDesignBytes {
   public:
    CDesignData() : CDesignBytes("CCmdStoreFile", false) {}
  };

  // Reads "Path", "DesignInfo", "Bitmap" and "Action", and keeps the
  // request's reader for the file's bytes.
  CCmdStoreFile(BTI::ITypedReader& reader, std::int64_t remaining, CADXMsgBusClient* busClient);

  bool execute() override;
  std::string getName() const override { return "StoreFile"; }
  std::string getReply() override { return statusReply(); }

  // Stitch-out: the design was read ("true"), refused as damaged ("false"
  // with 4, and an error line naming it and why), or the reader was
  // released unread ("false" with 25).
  void onCancel() override;
  void onReadDone(const std::string& refusal) override;

 protected:
  void onCatalogChanged(const SDDI::TCatalogFolderPtr& folder) override;
  void onError() override { notifyDone(eResultPathError); }
  void onVisitEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void onVisitFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void onWriter(const SDDI::TCatalogWriterPtr& writer) override;

 private:
  // Hands the request's reader to the embroidery side.
  bool stitchOut();
  // The properties the new entry is created with.
  SDDI::TPropertiesPtr newProperties() const;
  // Writes what the input read, by the input's state.
  void store(const SDDI::TCatalogWriterPtr& writer, CDesignData& data, int inputState);

  CADXMsgBusClient* busClient_;
  std::string action_;
  std::string bitmap_;
  std::string designInfo_;
  std::string oversized_;
  bool expectingNewEntry_ = false;
  bool writerRequested_ = false;
};

}  // namespace ADX
