// The XML file device: one ZIP archive in the data root, named after the
// device ("Practical" lists "Practical.zip"), presented as a catalog to
// read from.
//
// Listing. The archive's members become entries, under the names the ZIP
// container gives them (lower case): an XML member is the entry
// "Practical.zip|case1.xml", whose properties are the parameter set of the
// member's "MetaParams" element (only the member's head is parsed, up to
// the end of that element); a design (".exp", ".dst", any case) is the entry
// "design.dst", with property 79 holding the bytes of the colour file of the
// same name with "inf" for its last three letters in the device's folder
// ("Practical\design.inf", found whatever the case of its name); a
// directory member becomes a folder of its own. Members whose names a device
// refuses (sddi/node_name.h: a folder part, "..") are not listed. A missing
// archive gives an empty catalog; a damaged member an entry without
// properties.
//
// The archive is read when a folder is first listed, and again after its
// children were released or an entry's file was deleted. Entries made by
// `createEntry` live only until the next listing; folders are never made,
// changed or removed.
//
// Readers open the member in place through the archive; a writer writes the
// file of the entry's name in the device's folder ("Practical\new.xml"),
// in the form its extension selects.
//
// Threads: requests run on the storage device manager's thread, listings
// also on the clients' threads; every factory operation holds the factory's
// re-entrant lock.
#pragma once

#include <string>

#include "serialization/seri/file_container.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/device_catalog_io.h"
#include "storage/sddi/logic_device.h"

namespace PLA {

class CXMLFileNodeFactory final : public PCC::IChildNodeFactory {
 public:
  // `path` is the device name for the root folder, the parent factory's
  // path, "\" and the folder's name below it.
  explicit CXMLFileNodeFactory(std::string path);
  // Releases its nodes.
  ~CXMLFileNodeFactory() override;

  // Traces that the properties are ignored, then as below.
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string& name,
                                              const PARI::IParameterSet& properties) override;
  // An entry until the next listing; none for a refused name.
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string& name) override;
  // None: the archive is read only.
  MMU::CRcPtr<PCC::CCatalogFolder> createFolder(const std::string& name) override;
  TChildren& getChildren() override;
  // Releases both lists; the next listing reads the archive again.
  void unloadChildren() override;
  // Deletes the file of that name in the factory's folder; the archive is
  // read again after a deletion that worked.
  bool removeEntry(const std::string& name) override;
  // False: the archive is read only.
  bool removeFolder(const std::string& name) override;
  void setOwnerFolder(PCC::CCatalogFolder* folder) override;
  // Nothing to store: true.
  bool storeCatalog() override { return true; }

  const std::string& getPath() const noexcept { return path_; }
  // The archive the factory lists: the path after its last "/", and ".zip".
  std::string getArchiveName() const;

 private:
  // The entry of an XML member, with the member's "MetaParams".
  PCC::CCatalogNode* makeXmlEntry(const std::string& archiveName, const std::string& member);

  const std::string path_;
  bool reload_ = true;
  SERI::IFileContainer::TContainerPtr container_;
  TChildren pending_;
  TChildren published_;
  PCC::CCatalogFolder* folder_ = nullptr;
};

class CXMLFileDevice final : public SDDI::ILogicDeviceProvider {
 public:
  // VYX_FLASH_INITIAL_FREE_SPACE unpublished: the medium's total, but at
  // most this.
  static constexpr double kLargestTotalSpace = 2400000.0;

  explicit CXMLFileDevice(std::string deviceName);

  // With removeContent also deletes the entry's file in the device's folder.
  bool changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry,
                          const SDDI::TPropertiesPtr& properties, bool removeContent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  // The next four: logicDeviceError, unless the factory makes or removes.
  bool changeCatalogFolder(const SDDI::TCatalogFolderPtr& folder,
                           const SDDI::TPropertiesPtr& properties,
                           SDDI::ILogicDeviceClientCB* callback) override;
  bool createCatalogEntry(const char* name, const SDDI::TPropertiesPtr& properties,
                          const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  bool createCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override;
  bool deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  bool deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override;
  double getFreeMediumSpace() override;
  // min(free bytes of the medium, getTotalSpace).
  double getFreeSpace() override;
  const std::string& getName() const override { return deviceName_; }
  double getMediumSpace() override;
  // A positive published VYX_FLASH_INITIAL_FREE_SPACE, else the medium's
  // total (limited to kLargestTotalSpace when nothing is published).
  double getTotalSpace() override;
  // One more than the largest number among the children's names.
  bool makeUniqueName(const SDDI::TCatalogFolderPtr& folder,
                      SDDI::ILogicDeviceClientCB* callback) override;
  // A fresh root folder named like the device, over a fresh factory.
  bool openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
  // As openCatalog: listings are not filtered.
  bool openCatalogPF(const PARI::IParameterSet* filter,
                     SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override;
  bool isAvailable() override { return true; }

 private:
  // The entry's file in the device's folder; empty when a name is refused.
  std::string entryFileOf(const PCC::CCatalogEntry& entry) const;

  const std::string deviceName_;
};

class CXMLFileDeviceReader final : public SDDI::CDeviceCatalogReader {
 public:
  explicit CXMLFileDeviceReader(std::string fileName) : fileName_(std::move(fileName)) {}

  const char* getClassName() const override { return "Win32DeviceReader"; }
  // "FileName", mandatory.
  void describe(SERI::ISerContext& context) override;
  using SDDI::CDeviceCatalogReader::read;
  // Reads the object in the XMLENV form from the file or archive member.
  bool read(SERI::ISerializable& object) override;

  const std::string& getFileName() const noexcept { return fileName_; }

 private:
  std::string fileName_;
};

class CXMLFileDeviceWriter final : public SDDI::CDeviceCatalogWriter {
 public:
  explicit CXMLFileDeviceWriter(std::string fileName) : fileName_(std::move(fileName)) {}

  const char* getClassName() const override { return "Win32DeviceWriter"; }
  // "FileName", mandatory.
  void describe(SERI::ISerContext& context) override;
  using SDDI::CDeviceCatalogWriter::write;
  // Writes the object to the file in the form its extension selects.
  bool write(SERI::ISerializable& object) override;

  const std::string& getFileName() const noexcept { return fileName_; }

 private:
  std::string fileName_;
};

}  // namespace PLA
