// The persistence devices: the machine's stored stitch patterns and
// embroidery designs as logical storage devices over the internal storage
// (internal_storage.h).
//
// Archive-based devices (catalog class "INTERN_SEW_STITCHES"): an entry is
// one stored object. Its class is the entry's property 201 when it has one,
// else the name of its folder; its id is the entry's property 45, handed out
// by the store for that class when the entry is made. Entries cannot be
// renamed, and folders are not deleted through the device (such a request
// is answered with an error, so no client waits for an answer).
//
// File-based devices (catalog class "INTERN_EBY_DESIGNS"): an entry is a
// file in the byte-stream form. Each folder of the device has a directory of
// its own below the data root: the device's parent path, the folder names
// from the device's root down, then the entry's name (the design MyDesign1.exp
// of the device "MyDesign" is the file
// "EBY_DATA\INTERN_EBY_DESIGNS\EmbroideryUserDesigns\MyDesign\MyDesign1.exp"). A design
// is written, read, renamed and deleted there, so two folders may hold
// designs of the same name. Paths are only made from names a device accepts
// (sddi/node_name.h), so no catalog can name a file outside the data root.
//
// Readers and writers travel to clients and run on their threads; each
// transfer is one request to the persistence manager's thread that the
// client waits for (a design is read straight from its file, and data that
// is no stored object is written straight to it).
#pragma once

#include <cstdint>
#include <string>

#include "storage/pla/internal_storage.h"
#include "storage/sddi/device_catalog_io.h"

namespace PLA {

// ---- archive-based ----

class CArchiveBasedDeviceNodeFactory final : public CInternalCatalogNodeFactory {
 public:
  using CInternalCatalogNodeFactory::CInternalCatalogNodeFactory;

  // A new entry with a new object id of the folder's class (the class
  // catalog is stored with it) and the properties but 45; none when the
  // name is refused or taken, the folder names no stored class, or a store
  // fails. No object is written yet.
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string& name,
                                              const PARI::IParameterSet& properties) override;
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string& name) override;
  // Deletes the entry's object and drops the entry (also when the deletion
  // failed, with an error line); false for an entry without object id.
  bool removeEntry(const std::string& name) override;
  CInternalCatalogNodeFactory* createChildFactory(const SDDI::TPropertiesPtr& filter,
                                                  CInternalStorage& storage) override;
};

class CArchiveBasedDevice final : public CInternalStorage {
 public:
  CArchiveBasedDevice(const std::string& catalogClassName, const std::string& deviceName,
                      std::uint16_t rootFolderId, CStorageHandler* storageHandler,
                      const std::string& parentPath);

  // Answers logicDeviceError: the stored objects below a folder would stay
  // without a catalog.
  bool deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override;
  // One more than the largest number among the children's names.
  bool makeUniqueName(const SDDI::TCatalogFolderPtr& folder,
                      SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override;
  bool removeEntryData(const SDDI::TCatalogEntryPtr& entry) override;
};

// The class and object id of an archive-based entry: property 201, else the
// parent folder's name; property 45, or 0 without one.
std::string storedClassOf(const PCC::CCatalogEntry& entry);
std::uint16_t storedIdOf(const PCC::CCatalogEntry& entry);

class CArchiveBasedDeviceReader final : public SDDI::CDeviceCatalogReader {
 public:
  // The parent path is not needed: the class catalog knows the archive.
  CArchiveBasedDeviceReader(CStorageHandler* storageHandler, const PCC::CCatalogEntry& entry,
                            const std::string& parentPath);

  const char* getClassName() const override { return "ARCHIVE_BASESD_DEVICE_READER"; }
  // "FileName", "ClassName".
  void describe(SERI::ISerContext& context) override;
  using SDDI::CDeviceCatalogReader::read;
  // Loads the stored object of the entry into the object (a complex type),
  // with the entry's name as the import file's name.
  bool read(SERI::ISerializable& object) override;

 private:
  std::string fileName_;
  std::string className_;
  std::uint16_t objectId_;
  CStorageHandler* storageHandler_;
};

class CArchiveBasedDeviceWriter final : public SDDI::CDeviceCatalogWriter {
 public:
  CArchiveBasedDeviceWriter(CStorageHandler* storageHandler, const PCC::CCatalogEntry& entry);

  const char* getClassName() const override { return "ARCHIVE_BASESD_DEVICE_WRITER"; }
  // "ClassName".
  void describe(SERI::ISerContext& context) override;
  using SDDI::CDeviceCatalogWriter::write;
  // Stores the object (a complex type) as the entry's object; false for an
  // entry without object id.
  bool write(SERI::ISerializable& object) override;

 private:
  std::string className_;
  std::uint16_t objectId_;
  CStorageHandler* storageHandler_;
};

// ---- file-based ----

class CFileBasedDeviceNodeFactory final : public CInternalCatalogNodeFactory {
 public:
  using CInternalCatalogNodeFactory::CInternalCatalogNodeFactory;

  // A new entry with the properties (78 as its read-only flag); none when
  // the name is refused or taken, or the list cannot be stored. No file is
  // written yet.
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string& name,
                                              const PARI::IParameterSet& properties) override;
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string& name) override;
  // Deletes the entry's file and drops the entry (also when the file could
  // not be deleted, with an error line).
  bool removeEntry(const std::string& name) override;
  // Renames the entry's file; the caller stores the list.
  bool renameNode(PCC::CCatalogNode& node, const std::string& name) override;
  CInternalCatalogNodeFactory* createChildFactory(const SDDI::TPropertiesPtr& filter,
                                                  CInternalStorage& storage) override;
};

class CFileBasedDevice final : public CInternalStorage {
 public:
  CFileBasedDevice(const std::string& catalogClassName, const std::string& deviceName,
                   std::uint16_t rootFolderId, CStorageHandler* storageHandler,
                   const std::string& parentPath);

  // Removes the folder's stored list and stores the class catalog.
  bool deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override;
  // The folder's name and one more than the largest number that follows it
  // in a child's name; ".exp" behind it in the folder "MyDesign".
  bool makeUniqueName(const SDDI::TCatalogFolderPtr& folder,
                      SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override;
  bool removeEntryData(const SDDI::TCatalogEntryPtr& entry) override;
};

// The file of a file-based entry (see the header comment); empty when a
// name on the way is refused.
std::string designFileOf(const std::string& parentPath, const PCC::CCatalogNode& node);

class CFileBasedDeviceReader final : public SDDI::CDeviceCatalogReader {
 public:
  CFileBasedDeviceReader(CStorageHandler* storageHandler, const PCC::CCatalogEntry& entry,
                         const std::string& parentPath);

  const char* getClassName() const override { return "FILE_BASESD_DEVICE_READER"; }
  // "FileName", "PathName".
  void describe(SERI::ISerContext& context) override;
  using SDDI::CDeviceCatalogReader::read;
  // Reads the object from the entry's file.
  bool read(SERI::ISerializable& object) override;

 private:
  std::string fileName_;
  std::string pathName_;
  CStorageHandler* storageHandler_;
};

class CFileBasedDeviceWriter final : public SDDI::CDeviceCatalogWriter {
 public:
  CFileBasedDeviceWriter(CStorageHandler* storageHandler, const PCC::CCatalogEntry& entry,
                         const std::string& parentPath);

  const char* getClassName() const override { return "FILE_BASESD_DEVICE_WRITER"; }
  // "FileName", "PathName".
  void describe(SERI::ISerContext& context) override;
  using SDDI::CDeviceCatalogWriter::write;
  // Stores the object as the entry's file, making its folder's directory
  // when it is missing: a complex type through the store as an object in
  // the byte-stream form, any other serializable by its own write straight
  // into the file (so a design's bytes are the file). False, traced, when
  // the file cannot be written; the old file then stays as it was.
  bool write(SERI::ISerializable& object) override;

 private:
  std::string fileName_;
  std::string pathName_;
  CStorageHandler* storageHandler_;
};

}  // namespace PLA
