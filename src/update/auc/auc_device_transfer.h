// The backup and restore jobs: they carry the catalog folders of an internal
// storage device ("Personal", "MyCombination", "MyDesign") to the stick's
// backup folder, one "AUCDevice" record per folder named after it, and back.
//
// Folder order, both ways: the root first, then the folders found, the one
// found last first; a folder's subfolders are worked on before the folders
// found before them. The restore walks the device's own folders and loads,
// for each, the file named after it.
//
// An entry whose data the device does not take ends a restore like a
// device error (reason 3); the entries made before it stay. An entry whose
// data cannot be read whole, or a record that is not written whole, ends a
// backup the same way, with a line naming it.
//
// A record on the stick is outside input: a file that is missing or does not
// read cleanly (a damaged record, an element of another class, a cut-off
// file) ends a restore with reason 2 before anything of it is created. A
// verify run reads a whole backup the same way and creates, changes and
// writes nothing, so that a restore can know its files are sound before the
// device is erased.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "serialization/seri/streamer.h"
#include "storage/plai/storage_handler.h"
#include "update/auc/auc_device.h"

namespace AUC {

// The name of a folder's backup file in the active data version's form.
std::string folderBackupFile(const std::string& folderName);

class CAUCDeviceBackup final : public CAUCDevice, public PCC::IConstCatalogVisitor {
 public:
  explicit CAUCDeviceBackup(oxf::OMThread* thread) : CAUCDevice(thread) {}

  void visitEntry(const TEntryConstPtr& entry) override;
  void visitFolder(const TFolderConstPtr& folder) override;

 protected:
  void onGetNextChild() override;
  void onReceiveFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void onReceiveReader(const SDDI::TCatalogReaderPtr& reader) override;
  void onDeviceError() override;

 private:
  void writeFolderBackup();
};

class CAUCDeviceRestore final : public CAUCDevice, public PCC::IConstCatalogVisitor, public PLAI::IReceiveDataCB {
 public:
  using TIdPairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

  // Answers every request of the folder property updates, and ignores it.
  class CDummyClientCB final : public SDDI::ILogicDeviceClientCB {
   public:
    void logicDeviceCatalogChanged(const SDDI::TCatalogFolderPtr&) override {}
    void logicDeviceError() override {}
    void logicDeviceReceiveEntry(const SDDI::TCatalogEntryPtr&) override {}
    void logicDeviceReceiveEntryName(const std::string&) override {}
    void logicDeviceReceiveFolder(const SDDI::TCatalogFolderPtr&) override {}
    void logicDeviceReceiveReader(const SDDI::TCatalogReaderPtr&) override {}
    void logicDeviceReceiveWriter(const SDDI::TCatalogWriterPtr&) override {}
    void logicDeviceSuccess() override {}

    // The one instance, made on first use.
    static CDummyClientCB& instance();
  };

  explicit CAUCDeviceRestore(oxf::OMThread* thread) : CAUCDevice(thread) {}

  // A restore run (see the header comment); the id pairs are kept. A run
  // started through the base is a restore as well: every run that reports
  // leaves the job in restore mode.
  void start(const char* deviceName, AUCI::IAUCTaskResult* result);
  // A run that reads every folder's file (and, from data version 4, every
  // design's own file) as the restore would, and reports success or
  // reason 2; it sends the device nothing but the catalog's opening.
  void startVerify(const char* deviceName, AUCI::IAUCTaskResult* result);

  // Renumbers the stored property streams from each old id to its new one
  // when any pair was collected; then the pairs are emptied.
  void patchPropertyStreamIds();
  const TIdPairs& getIdPairs() const noexcept { return idPairs_; }

  void visitEntry(const TEntryConstPtr&) override {}
  void visitFolder(const TFolderConstPtr& folder) override { pushFolder(folder); }

  // The storage handler's answer to the renumbering: ignored.
  void onDataReceived(SERI::IComplexType* object) override;
  void onRequestDone(int) override {}

 protected:
  void onReceiveEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void onReceiveFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void onReceiveWriter(const SDDI::TCatalogWriterPtr& writer) override;
  void onDeviceError() override;

 private:
  // Reads the folder's file into the record; false (traced) when it is
  // missing or does not read cleanly.
  bool loadFolderBackup(const std::string& folderName);
  // The record from the streamer; false, with the reason, unless it was
  // read whole and without failure.
  bool readRecord(SERI::IInputStreamer& streamer, std::string& why);
  // From data version 4, whether every design of the record has its file.
  bool designFilesPresent() const;
  void restoreNextEntry();
  // The entries of the folder are done: the next folder, or the report.
  void continueWithNextFolder();
  void fail(std::int32_t reason);

  std::vector<CAUCEntry*>::iterator nextEntry_;
  TIdPairs idPairs_;
  bool verifying_ = false;
};

}  // namespace AUC
