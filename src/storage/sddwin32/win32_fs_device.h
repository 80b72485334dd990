// The machine's PC cards as storage devices: a directory under the data root
// whose tree is the device's catalog (sub-directories are folders, files are
// entries), whose entries are read and written as serialized objects.
//
//   "PC_CARD"         PC_CARD          every file
//   "PC_CARD/Backup"  PC_CARD/Backup   every file
//   "EBY_PC_CARD"     EBY_PC_CARD      embroidery designs with their colours
//
// Whether the catalog can be opened is fixed when the device is made: a
// directory made later is not seen, one removed later gives an empty
// listing. Every `openCatalog` makes a new root folder (named "\") over a new
// factory (win32_fs_node_factory.h); catalogs opened earlier stay valid while
// held. A catalog opened with a filter keeps that filter for its life.
//
// Names from outside are checked (node_name.h) before anything reaches the
// disk; a refused one gets the request's failure answer.
//
// Threads: requests run on the manager's thread; the name and space queries
// may come from any thread (they read the name and ask the file access
// layer).
#pragma once

#include <string>

#include "storage/sddi/logic_device.h"

namespace SDDWin32 {

class CWin32FsDevice final : public SDDI::ILogicDeviceProvider {
 public:
  // The name is also the directory's path below the data root;
  // `embroideryDesigns` makes the device list only designs, with colours.
  CWin32FsDevice(std::string name, bool embroideryDesigns);

  bool changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry,
                          const SDDI::TPropertiesPtr& properties, bool removeContent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  bool createCatalogEntry(const char* name, const SDDI::TPropertiesPtr& properties,
                          const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  bool createCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override;
  bool deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  // Answers the parent folder.
  bool deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override;
  // The free bytes of the data root's volume.
  double getFreeMediumSpace() override;
  double getFreeSpace() override;
  const std::string& getName() const override { return name_; }
  // The size of the data root's volume.
  double getMediumSpace() override;
  double getTotalSpace() override;
  // A name no file of the folder's directory has yet; on the embroidery card
  // it ends in ".exp".
  bool makeUniqueName(const SDDI::TCatalogFolderPtr& folder,
                      SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalogPF(const PARI::IParameterSet* filter,
                     SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override;
  bool isAvailable() override { return true; }

  bool isEmbroideryCard() const noexcept { return embroideryDesigns_; }
  // Whether the directory existed when the device was made.
  bool hasDirectory() const noexcept { return directoryExisted_; }

 private:
  bool openRoot(const SDDI::TPropertiesPtr& filter, SDDI::ILogicDeviceClientCB* callback);

  bool directoryExisted_;
  const bool embroideryDesigns_;
  const std::string name_;
};

// Start-up: makes the three devices' directories when they are missing, then
// the devices, in the order of the table, each held and registered with the
// installed storage device manager.
void createStorageDevices();
// Shut-down: unregisters each (in the same order) and lets it go.
void destroyStorageDevices();

}  // namespace SDDWin32
