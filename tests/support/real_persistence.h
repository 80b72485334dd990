// Test support: the real persistence manager over the flash-file archives of
// the test's data root, with a class catalog of one class that the test
// names. Made after the data root; `start` makes the manager and keeps it in
// the manager slot; the end stops it while the runtime still runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "platform/oxf/virtual_clock.h"
#include "storage/pla/archive_creator_registry.h"
#include "storage/pla/class_class.h"
#include "storage/pla/flash_file_archive.h"
#include "storage/pla/persistence_mgr.h"
#include "storage/pla/storage_handler.h"
#include "system/sym/manager_slot.h"
#include "system/thm/thread_mgr.h"

namespace vyxtest {

class CRealPersistence {
 public:
  CRealPersistence() : savedFlash_(PLA::getCreatorByIndex(PLA::kFlashFileArchiveIndex)) {
    PLA::registerCreatorByIndex(PLA::kFlashFileArchiveIndex, &PLA::CFlashFileArchive::create);
  }
  ~CRealPersistence() {
    if (manager_ != nullptr) {
      TSlot::clear(manager_.get());
      manager_->doTerminate();
      oxf::VirtualClock::drain();
      THM::CThreadMgr::instance().unregisterThreadOwner(manager_.get());
      manager_.reset();
    }
    PLA::registerCreatorByIndex(PLA::kFlashFileArchiveIndex, savedFlash_);
  }
  CRealPersistence(const CRealPersistence&) = delete;
  CRealPersistence& operator=(const CRealPersistence&) = delete;

  // One class of a catalog, imported from "<importFileName><id>.xml".
  struct SCatalogClass {
    std::uint16_t classId;
    const char* className;
    const char* archiveName;
    const char* importFileName;
  };

  // The catalog of the one class; new objects get ids from 2 on.
  void writeCatalog(std::uint16_t classId, const char* className, const char* archiveName,
                    const char* importFileName) {
    writeCatalog({SCatalogClass{classId, className, archiveName, importFileName}});
  }
  // The catalog of these classes, each as the one above.
  void writeCatalog(std::initializer_list<SCatalogClass> classes) {
    PLA::CFlashFileArchive archive(PLA::CStorageHandler::kCatalogArchive);
    PLA::IClassClass::TCatalog entries;
    for (const SCatalogClass& c : classes) {
      auto* entry = new PLA::CClassClass(nullptr, c.classId, c.className, c.archiveName, c.importFileName, ".xml");
      entry->setNextObjectIds({2});
      entries.push_back(entry);
    }
    PLA::CStorageHandler::CCatalogLoader loader(entries);
    PLA::CClassClass entry(nullptr, 1, "CLASS_CATALOG", PLA::CStorageHandler::kCatalogArchive, "", ".xml");
    entry.setArchive(&archive);
    EXPECT_TRUE(entry.storeObject(&loader));
    for (PLA::IClassClass* e : entries) delete e;
  }
  void start() {
    manager_ = std::make_unique<PLA::CPersistenceMGR>();
    THM::CThreadMgr::instance().registerThreadOwner(manager_.get());
    manager_->doCreateSubSystem();
    TSlot::keep(manager_.get(), "test");
  }

 private:
  using TSlot = SYM::TManagerSlot<PLAI::IPersistenceMGR>;
  PLA::TArchiveCreator savedFlash_;
  std::unique_ptr<PLA::CPersistenceMGR> manager_;
};

}  // namespace vyxtest
