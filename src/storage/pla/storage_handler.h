// The storage handler: the one statechart through which stored objects are
// loaded, selected, stored, exchanged, deleted, renumbered and updated, by
// class name, on the persistence manager's thread ("PLA").
//
// Made with the thread it serves on, it loads the class catalog (object 1 of
// class 1 in the flash file archive "ClassCatalog.oba", or first its import
// file, the shared import name followed by "1.xml", in the data root), gives
// every entry the archive of its archive name (one archive object per name:
// "Eeprom" the EEPROM's, kind 2, any other a flash file archive, kind 1, from
// the archive creator registry), publishes the catalog for the class
// streamers, and links "Personal" and "MyCombination" to "PropertyStream",
// whose object of the same id goes with theirs. Without a catalog every
// request is answered as for a class that is not in it.
//
// Requests (plai/storage_handler.h) become events; the single state
// "waiting" serves them one at a time in their order and answers each before
// it takes the next. Failures are error lines on "PLA"; a class that is not
// in the catalog is also reported to the exception manager as a data error
// (severity 1) where the request is one that must know its class. Whenever
// object ids were handed out or freed the catalog is stored again, so that no
// id is handed out twice across a restart. After `shutDown` nothing more is
// served, and a caller that waits then waits for ever. A request that the
// full event queue refuses is answered 2 at once, on the requester's thread.
//
// The synchronous operations post and wait; on the handler's own thread they
// would wait for themselves, which is an assertion failure (`CAccessSynch`).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/oxf/om_reactive.h"
#include "serialization/seri/global_factory.h"
#include "storage/pla/class_class.h"
#include "storage/pla/flash_file_archive.h"
#include "storage/plai/storage_handler.h"
#include "system/sym/state_table.h"

namespace PLA {

class CStorageHandler final : public oxf::OMReactive, public PLAI::IStorageHandler {
 public:
  static constexpr const char* kCatalogArchive = "ClassCatalog.oba";
  static constexpr const char* kCatalogName = "CLASS_CATALOG";
  static constexpr std::uint16_t kCatalogClassId = 1;

  // The catalog object: one collection "CLASS_CATALOG" of entries, made by
  // their class names; sorted by name once read.
  class CCatalogLoader final : public SERI::IComplexType, public SERI::IComplexTypeFactory {
   public:
    explicit CCatalogLoader(IClassClass::TCatalog& entries) : entries_(entries) {}
    SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return kCatalogName; }
    void describe(SERI::ISerContext& context) override;
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}
    // "CClassClass" and "CZIPClassClass"; none for another name.
    SERI::IComplexType* create(const std::string& className) override;

    // The name from which the catalog's import file is named, one for the
    // process: the name and "_" ("EmulatorOrvanelTavi_V33.20.31_", whose
    // import file is "EmulatorOrvanelTavi_V33.20.31_1.xml"); empty until set.
    static void setImportName(const std::string& name);
    static std::string getImportName();
    // Empty again (tests run many start-ups in one process).
    static void clearImportName();

   private:
    IClassClass::TCatalog& entries_;
  };

  // Loads the catalog on the calling thread, or first its import file named
  // by the shared import name; the owner starts the behaviour.
  explicit CStorageHandler(oxf::OMThread* thread);
  // The same with the import name given instead of the shared one.
  CStorageHandler(oxf::OMThread* thread, const std::string& catalogImportName);
  // Withdraws the catalog from publication; deletes entries and archives.
  ~CStorageHandler() override;

  void deleteAllOfClass(const char* className, PLAI::IReceiveDataCB* callback) override;
  void deleteObject(const std::string& className, std::uint16_t objectId,
                    PLAI::IReceiveDataCB* callback) override;
  bool isClassInCatalog(const char* className) override;
  bool isClassKeptIn(const char* className, const std::string& archiveName) override;
  bool loadObject(SERI::IComplexType& object, const char* className) override;
  bool loadObject(SERI::IComplexType& object) override;
  void patchObjectIds(const std::string& className, const PLAI::TObjectIdPairs& pairs,
                      PLAI::IReceiveDataCB* callback) override;
  void registerCreator(const std::string& className, SERI::IComplexTypeFactory* creator) override;
  void selectObject(const std::string& className, std::uint16_t objectId,
                    SERI::IComplexTypeFactory* factory, PLAI::IReceiveDataCB* callback) override;
  void shutDown() override;
  void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback,
                   const char* className) override;
  void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override;
  void updateAllOfClass(const char* className, PLAI::TUpdateOperatorPtr updateOperator,
                        PLAI::IReceiveDataCB* callback) override;
  void xchangeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback,
                     const char* className) override;
  bool replaceArchiveFile(const std::string& replacement, const std::string& archiveName) override;
  bool checkArchiveFile(const std::string& file, const std::string& archiveName, std::string& why) override;

  // Waits: a new object id of the class; a class that is not in the catalog
  // is an assertion failure of the caller.
  std::uint16_t assignNewObjectId(const std::string& className);
  // Waits: the object from the named file of the class's import folder, else
  // from the archive.
  bool loadObject(SERI::IComplexType& object, const std::string& importFileName,
                  const std::string& className);
  // Waits: the object in the byte-stream form from the file in the class's
  // import folder (or the given folder), else from the ZIP archive named
  // after the folder.
  bool loadSerializable(SERI::IComplexType& object, const std::string& folder,
                        const std::string& fileName);
  // Waits: the object in the byte-stream form into the file.
  bool storeSerializable(SERI::IComplexType& object, const std::string& fileName);
  // Waits: the class catalog into "ClassCatalog.oba".
  bool storeCatalog();

  // The entry of the class (any case), or none.
  IClassClass* findClass(const std::string& className) const;
  const IClassClass::TCatalog& getCatalog() const noexcept { return catalog_; }

  // The internal devices over this handler share one medium, and so its
  // first-seen free space (VYX_FLASH_INITIAL_FREE_SPACE): the largest figure
  // one of them asked the parameter's owner for, so that the devices asked
  // before the owner's answer is published neither ask again nor count from
  // the old figure. Any thread.
  std::int32_t getInitialFreeSpaceAsked() const noexcept { return initialFreeSpaceAsked_.load(); }
  // Whether `free` is more than was asked for until now; it is then the
  // figure asked for, and the caller asks.
  bool claimInitialFreeSpace(std::int32_t free) noexcept;

 private:
  using TLeafState = SYM::TLeaf<CStorageHandler>;

  void loadClassCatalog(const std::string& importName);
  // Queues the request; one the queue refuses is answered 2 at once.
  void post(oxf::OMEvent* event, PLAI::IReceiveDataCB* callback);
  // Posts and waits with the synch as the event's callback.
  bool postAndWait(oxf::OMEvent* event, PLAI::CAccessSynch& synch);
  // The catalog's own entry over the catalog archive.
  CClassClass catalogEntry(const std::string& importFileName);

  oxf::TakeEventStatus onWaiting(oxf::OMEvent& event);
  void doSelectObject(const std::string& className, std::uint16_t objectId,
                      SERI::IComplexTypeFactory* factory, PLAI::IReceiveDataCB* callback);
  void doDeleteObject(const std::string& className, std::uint16_t objectId,
                      PLAI::IReceiveDataCB* callback);
  void doStoreObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback,
                     const std::string& className, bool exchange);
  void doLoadObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback,
                    const std::string& className, const std::string& importFileName);
  void doAssignNewObjectId(const std::string& className, std::uint16_t* result,
                           PLAI::IReceiveDataCB* callback);
  void doStoreSerializable(SERI::IComplexType* object, const std::string& fileName,
                           PLAI::IReceiveDataCB* callback);
  void doLoadSerializable(SERI::IComplexType* object, const std::string& fileName,
                          const std::string& folder, PLAI::IReceiveDataCB* callback);
  void doUpdateAllOfClass(const std::string& className, PLAI::TUpdateOperatorPtr& updateOperator,
                          PLAI::IReceiveDataCB* callback);
  void doDeleteAllOfClass(const std::string& className, PLAI::IReceiveDataCB* callback);
  void doPatchObjectIds(const std::string& className, const PLAI::TObjectIdPairs& pairs,
                        PLAI::IReceiveDataCB* callback);
  bool doStoreCatalog();
  bool doReplaceArchiveFile(const std::string& replacement, const std::string& archiveName);

  oxf::OMComponentState root_{*this, "CStorageHandler"};
  TLeafState waiting_{*this, "waiting", root_, &CStorageHandler::onWaiting};
  oxf::OMFinalState final_{"state_4", root_};

  IClassClass::TCatalog catalog_;
  CFlashFileArchive catalogArchive_{kCatalogArchive};
  std::map<std::string, std::unique_ptr<FSAI::IArchiveAccess>> archives_;
  bool published_ = false;
  std::atomic<std::int32_t> initialFreeSpaceAsked_{0};
};

}  // namespace PLA
