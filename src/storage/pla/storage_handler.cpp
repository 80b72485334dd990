#include "storage/pla/storage_handler.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <typeinfo>

#include "platform/oxf/om_thread.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/text_file.h"
#include "storage/pla/archive_check.h"
#include "storage/pla/archive_creator_registry.h"
#include "storage/fsai/file_access.h"
#include "storage/pla/pla_trace.h"
#include "storage/plai/pal_events.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace PLA {
namespace {

using namespace PLAI;

constexpr const char* kSource = "pla/defaultconfig/cstoragehandler";
constexpr const char* kCatalogExtension = ".xml";
constexpr std::int32_t kByteStream = 3;

// An error line; where the request must know its class, the exception
// manager learns of it too.
void report(const std::string& text) {
  traceLine(TCSI::eTraceError, text);
  EXMI::raise(new EXMI::CVYX_DataError(text, 1));
}

void trace(const std::string& text) { traceLine(TCSI::eTraceError, text); }

// The object's type as its class declares it.
std::string typeNameOf(const SERI::IComplexType& object) {
  const char* mangled = typeid(object).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
  std::free(demangled);
  return name;
}

// The catalog's import name, set once at start and read when a handler is
// made.
std::mutex gImportNameLock;
std::string gImportName;

std::string classNameOf(const SERI::IComplexType& object, const std::string& given) {
  return given.empty() ? std::string(object.getClassName()) : given;
}

}  // namespace

// ---- the catalog object ----

SERI::IInputStreamer& CStorageHandler::CCatalogLoader::read(SERI::IInputStreamer& streamer) {
  SERI::IComplexType::read(streamer);
  std::stable_sort(entries_.begin(), entries_.end(), &IClassClass::lessByName);
  return streamer;
}

void CStorageHandler::CCatalogLoader::describe(SERI::ISerContext& context) {
  SERI::CComplexCollection<IClassClass> entries(kCatalogName, &entries_, this);
  context.addCollection(entries);
}

SERI::IComplexType* CStorageHandler::CCatalogLoader::create(const std::string& className) {
  if (className == "CClassClass") return new CClassClass();
  if (className == "CZIPClassClass") return new CZIPClassClass();
  return nullptr;
}

void CStorageHandler::CCatalogLoader::setImportName(const std::string& name) {
  const std::lock_guard lock(gImportNameLock);
  gImportName = name + "_";
}

std::string CStorageHandler::CCatalogLoader::getImportName() {
  const std::lock_guard lock(gImportNameLock);
  return gImportName;
}

void CStorageHandler::CCatalogLoader::clearImportName() {
  const std::lock_guard lock(gImportNameLock);
  gImportName.clear();
}

// ---- life ----

CStorageHandler::CStorageHandler(oxf::OMThread* thread)
    : CStorageHandler(thread, CCatalogLoader::getImportName()) {}

CStorageHandler::CStorageHandler(oxf::OMThread* thread, const std::string& catalogImportName)
    : OMReactive(thread) {
  CAccessSynch::setServingThread(getReactiveThread());
  loadClassCatalog(catalogImportName);
}

CStorageHandler::~CStorageHandler() {
  CAccessSynch::setServingThread(nullptr);
  if (published_) IClassClass::clearCatalog();
  for (IClassClass* entry : catalog_) delete entry;
}

CClassClass CStorageHandler::catalogEntry(const std::string& importFileName) {
  CClassClass entry(nullptr, kCatalogClassId, kCatalogName, kCatalogArchive, importFileName,
                    kCatalogExtension);
  entry.setArchive(&catalogArchive_);
  return entry;
}

void CStorageHandler::loadClassCatalog(const std::string& importName) {
  CCatalogLoader loader(catalog_);
  CClassClass entry = catalogEntry(importName);
  SERI::IComplexType* object = &loader;
  if (!entry.loadObject(&object, 1, nullptr, nullptr)) {
    // Whatever a damaged catalog left behind is no catalog.
    for (IClassClass* partial : catalog_) delete partial;
    catalog_.clear();
    traceLine(TCSI::eTraceWarning, "CStorageHandler: no class catalog");
  }
  for (IClassClass* each : catalog_) {
    const std::string name = each->getArchiveName();
    auto found = archives_.find(name);
    if (found == archives_.end()) {
      const std::int32_t kind =
          name == CClassClass::kEepromArchive ? kEepromArchiveIndex : kFlashFileArchiveIndex;
      found = archives_.emplace(name, createArchiveByIndex(kind, name)).first;
    }
    each->setArchive(found->second.get());
  }
  IClassClass::setCatalog(&catalog_);
  published_ = true;
  IClassClass* properties = findClass("PropertyStream");
  for (const char* owner : {"Personal", "MyCombination"}) {
    if (IClassClass* entry = findClass(owner)) entry->setLinkedClass(properties);
  }
}

IClassClass* CStorageHandler::findClass(const std::string& className) const {
  return IClassClass::findIn(catalog_, className);
}

bool CStorageHandler::claimInitialFreeSpace(std::int32_t free) noexcept {
  std::int32_t asked = initialFreeSpaceAsked_.load();
  while (free > asked) {
    if (initialFreeSpaceAsked_.compare_exchange_weak(asked, free)) return true;
  }
  return false;
}

// ---- requests ----

void CStorageHandler::post(oxf::OMEvent* event, IReceiveDataCB* callback) {
  const oxf::OMEventId id = event->getId();
  if (send(event)) return;
  // A full queue ends the request in order: the requester hears that it
  // failed (on its own thread) rather than waiting for ever.
  delete event;
  trace("CStorageHandler: the request queue is full, request " + std::to_string(id) + " refused");
  if (callback != nullptr) callback->onRequestDone(eRequestFailed);
}

bool CStorageHandler::postAndWait(oxf::OMEvent* event, CAccessSynch& synch) {
  post(event, &synch);
  synch.wait();
  return synch.isSuccessful();
}

void CStorageHandler::deleteAllOfClass(const char* className, IReceiveDataCB* callback) {
  post(new evPALdeleteAllOfClass(copyOf(className), callback), callback);
}

void CStorageHandler::deleteObject(const std::string& className, std::uint16_t objectId,
                                   IReceiveDataCB* callback) {
  post(new evPALDeleteObject(className, objectId, callback), callback);
}

bool CStorageHandler::isClassInCatalog(const char* className) {
  return className != nullptr && findClass(className) != nullptr;
}

bool CStorageHandler::isClassKeptIn(const char* className, const std::string& archiveName) {
  const IClassClass* entry = className != nullptr ? findClass(className) : nullptr;
  return entry != nullptr && entry->getArchiveName() == archiveName;
}

bool CStorageHandler::loadObject(SERI::IComplexType& object, const char* className) {
  const TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "PLA::CStorageHandler::loadObject(SERI::SERIComplexType & "
                                "aComplexTypeObject, const char* aClassName)");
  CAccessSynch synch;
  return postAndWait(new evPALLoadObject(&object, &synch, copyOf(className), ""), synch);
}

bool CStorageHandler::loadObject(SERI::IComplexType& object) {
  const TCSI::CTraceTimer timer(
      traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
      "PLA::CStorageHandler::loadObject(SERI::SERIComplexType & aComplexTypeObject)");
  CAccessSynch synch;
  return postAndWait(new evPALLoadObject(&object, &synch, "", ""), synch);
}

bool CStorageHandler::loadObject(SERI::IComplexType& object, const std::string& importFileName,
                                 const std::string& className) {
  CAccessSynch synch;
  return postAndWait(new evPALLoadObject(&object, &synch, className, importFileName), synch);
}

void CStorageHandler::patchObjectIds(const std::string& className, const TObjectIdPairs& pairs,
                                     IReceiveDataCB* callback) {
  post(new evPALPatchObjectIds(className, pairs, callback), callback);
}

void CStorageHandler::registerCreator(const std::string& className,
                                      SERI::IComplexTypeFactory* creator) {
  post(new evPALRegisterCreator(className, creator), nullptr);
}

void CStorageHandler::selectObject(const std::string& className, std::uint16_t objectId,
                                   SERI::IComplexTypeFactory* factory, IReceiveDataCB* callback) {
  post(new evPALSelectObject(className, objectId, factory, callback), callback);
}

void CStorageHandler::shutDown() { post(new evPALShutDown, nullptr); }

void CStorageHandler::storeObject(SERI::IComplexType* object, IReceiveDataCB* callback,
                                  const char* className) {
  post(new evPALStoreObject(object, callback, copyOf(className)), callback);
}

void CStorageHandler::storeObject(SERI::IComplexType* object, IReceiveDataCB* callback) {
  storeObject(object, callback, nullptr);
}

void CStorageHandler::updateAllOfClass(const char* className, TUpdateOperatorPtr updateOperator,
                                       IReceiveDataCB* callback) {
  post(new evPALUpdateAllOfClass(copyOf(className), std::move(updateOperator), callback), callback);
}

void CStorageHandler::xchangeObject(SERI::IComplexType* object, IReceiveDataCB* callback,
                                    const char* className) {
  post(new evPALxchangeObject(object, callback, copyOf(className)), callback);
}

std::uint16_t CStorageHandler::assignNewObjectId(const std::string& className) {
  CAccessSynch synch;
  std::uint16_t id = 0;
  (void)postAndWait(new evPALassignNewObjectId(className, &id, &synch), synch);
  TCSI::assertThat(id != 0, kSource);
  return id;
}

bool CStorageHandler::loadSerializable(SERI::IComplexType& object, const std::string& folder,
                                       const std::string& fileName) {
  CAccessSynch synch;
  return postAndWait(new evPALloadSerializable(&object, fileName, folder, &synch), synch);
}

bool CStorageHandler::storeSerializable(SERI::IComplexType& object, const std::string& fileName) {
  CAccessSynch synch;
  return postAndWait(new evPALstoreSerializable(&object, fileName, &synch), synch);
}

bool CStorageHandler::storeCatalog() {
  CAccessSynch synch;
  return postAndWait(new evPALStoreCatalog(&synch), synch);
}

bool CStorageHandler::replaceArchiveFile(const std::string& replacement, const std::string& archiveName) {
  CAccessSynch synch;
  return postAndWait(new evPALReplaceArchiveFile(replacement, archiveName, &synch), synch);
}

bool CStorageHandler::checkArchiveFile(const std::string& file, const std::string& archiveName, std::string& why) {
  CAccessSynch synch;
  return postAndWait(new evPALCheckArchiveFile(file, archiveName, &why, &synch), synch);
}

// ---- serving ----

oxf::TakeEventStatus CStorageHandler::onWaiting(oxf::OMEvent& event) {
  switch (event.getId()) {
    case evPALassignNewObjectId_id: {
      auto& e = static_cast<evPALassignNewObjectId&>(event);
      doAssignNewObjectId(e.className, e.result, e.callback);
      break;
    }
    case evPALDeleteObject_id: {
      auto& e = static_cast<evPALDeleteObject&>(event);
      doDeleteObject(e.className, e.objectId, e.callback);
      break;
    }
    case evPALPatchObjectIds_id: {
      auto& e = static_cast<evPALPatchObjectIds&>(event);
      doPatchObjectIds(e.className, e.pairs, e.callback);
      break;
    }
    case evPALStoreCatalog_id: {
      auto& e = static_cast<evPALStoreCatalog&>(event);
      TCSI::assertThat(e.callback != nullptr, kSource);
      e.callback->onRequestDone(doStoreCatalog() ? eRequestDone : eStoreCatalogFailed);
      break;
    }
    case evPALReplaceArchiveFile_id: {
      auto& e = static_cast<evPALReplaceArchiveFile&>(event);
      TCSI::assertThat(e.callback != nullptr, kSource);
      e.callback->onRequestDone(doReplaceArchiveFile(e.replacement, e.archiveName) ? eRequestDone
                                                                                  : eRequestFailed);
      break;
    }
    case evPALCheckArchiveFile_id: {
      auto& e = static_cast<evPALCheckArchiveFile&>(event);
      TCSI::assertThat(e.callback != nullptr && e.why != nullptr, kSource);
      const bool whole = PLA::checkArchiveFile(e.file, e.archiveName, catalog_, *e.why);
      e.callback->onRequestDone(whole ? eRequestDone : eRequestFailed);
      break;
    }
    case evPALdeleteAllOfClass_id: {
      auto& e = static_cast<evPALdeleteAllOfClass&>(event);
      doDeleteAllOfClass(e.className, e.callback);
      break;
    }
    case evPALStoreObject_id: {
      auto& e = static_cast<evPALStoreObject&>(event);
      doStoreObject(e.object, e.callback, e.className, false);
      break;
    }
    case evPALShutDown_id:
      return transition(final_);
    case evPALUpdateAllOfClass_id: {
      auto& e = static_cast<evPALUpdateAllOfClass&>(event);
      doUpdateAllOfClass(e.className, e.updateOperator, e.callback);
      break;
    }
    case evPALRegisterCreator_id: {
      auto& e = static_cast<evPALRegisterCreator&>(event);
      if (IClassClass* entry = findClass(e.className)) entry->setCreator(e.creator);
      break;
    }
    case evPALloadSerializable_id: {
      auto& e = static_cast<evPALloadSerializable&>(event);
      doLoadSerializable(e.object, e.fileName, e.folder, e.callback);
      break;
    }
    case evPALxchangeObject_id: {
      auto& e = static_cast<evPALxchangeObject&>(event);
      doStoreObject(e.object, e.callback, e.className, true);
      break;
    }
    case evPALLoadObject_id: {
      auto& e = static_cast<evPALLoadObject&>(event);
      doLoadObject(e.object, e.callback, e.className, e.importFileName);
      break;
    }
    case evPALSelectObject_id: {
      auto& e = static_cast<evPALSelectObject&>(event);
      doSelectObject(e.className, e.objectId, e.factory, e.callback);
      break;
    }
    case evPALstoreSerializable_id: {
      auto& e = static_cast<evPALstoreSerializable&>(event);
      doStoreSerializable(e.object, e.fileName, e.callback);
      break;
    }
    default:
      return oxf::eEventNotConsumed;
  }
  return oxf::eEventConsumed;
}

void CStorageHandler::doSelectObject(const std::string& className, std::uint16_t objectId,
                                     SERI::IComplexTypeFactory* factory,
                                     IReceiveDataCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  IClassClass* entry = findClass(className);
  if (entry == nullptr) {
    report("doSelectObject: class " + className + " not in class catalog");
    callback->onRequestDone(eRequestFailed);
    return;
  }
  SERI::IComplexType* object = nullptr;
  if (entry->loadObject(&object, objectId, factory, nullptr)) {
    callback->onDataReceived(object);
    return;
  }
  delete object;
  trace("doSelectObject: class " + className + " could not be selected");
  callback->onRequestDone(eRequestFailed);
}

void CStorageHandler::doDeleteObject(const std::string& className, std::uint16_t objectId,
                                     IReceiveDataCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  IClassClass* entry = findClass(className);
  if (entry == nullptr) {
    report("doDeleteObject: class " + className + " not in class catalog");
    callback->onRequestDone(eRequestFailed);
  } else if (!entry->removeObject(objectId, true)) {
    trace("doDeleteObject: class " + className + " removing object failed");
    callback->onRequestDone(eRequestFailed);
  } else if (!doStoreCatalog()) {
    trace("doDeleteObject: class " + className + " storing catalog failed");
    callback->onRequestDone(eRequestFailed);
  } else {
    callback->onRequestDone(eRequestDone);
  }
}

void CStorageHandler::doStoreObject(SERI::IComplexType* object, IReceiveDataCB* callback,
                                    const std::string& className, bool exchange) {
  TCSI::assertThat(object != nullptr && callback != nullptr, kSource);
  const std::string name = classNameOf(*object, className);
  IClassClass* entry = findClass(name);
  bool stored = false;
  if (entry != nullptr) {
    const bool previous = entry->isExchange();
    if (exchange) entry->setExchange(true);
    const bool newId = object->getObjectId() == 0;
    stored = entry->storeObject(object);
    entry->setExchange(previous);
    // An id handed out must stay handed out after a restart.
    if (stored && newId && !doStoreCatalog()) {
      trace("doStoreObject: class " + name + " storing catalog failed");
    }
  }
  if (!stored) {
    trace(std::string(exchange ? "doXchangeObject" : "doStoreObject") + ": class " + name +
          " failed");
  }
  callback->onRequestDone(stored ? eRequestDone : eRequestFailed);
}

void CStorageHandler::doLoadObject(SERI::IComplexType* object, IReceiveDataCB* callback,
                                   const std::string& className,
                                   const std::string& importFileName) {
  TCSI::assertThat(object != nullptr && callback != nullptr, kSource);
  const std::string name = classNameOf(*object, className);
  IClassClass* entry = findClass(name);
  if (entry == nullptr) {
    const char* own = object->getClassName();
    report("doLoadObject: class " + typeNameOf(*object) + "(" +
           (own != nullptr && *own != '\0' ? own : "Unknown") + ") not in class catalog");
    callback->onRequestDone(eRequestFailed);
    return;
  }
  SERI::IComplexType* target = object;
  if (entry->loadObject(&target, object->getObjectId(), entry->getCreator(),
                        textOrNull(importFileName))) {
    callback->onDataReceived(object);
    return;
  }
  // A class whose object was never stored (the machine has no such
  // settings yet) is a normal case, noted only; an object that is there but
  // cannot be read is a fault.
  if (name != "PropertyStream") {
    const bool held = entry->holdsObject(object->getObjectId(), textOrNull(importFileName));
    traceLine(held ? TCSI::eTraceError : TCSI::eTraceInfo,
              "doLoadObject: PLA class " + name + " could not be selected");
  }
  callback->onRequestDone(eRequestFailed);
}

void CStorageHandler::doAssignNewObjectId(const std::string& className, std::uint16_t* result,
                                          IReceiveDataCB* callback) {
  TCSI::assertThat(callback != nullptr && result != nullptr, kSource);
  IClassClass* entry = findClass(className);
  if (entry == nullptr) {
    report("doAssignNewObjectId: class " + className + " not in class catalog");
    callback->onRequestDone(eRequestFailed);
    return;
  }
  *result = entry->allocateObjectId();
  if (*result != 0) (void)doStoreCatalog();
  callback->onRequestDone(*result != 0 ? eRequestDone : eRequestFailed);
}

void CStorageHandler::doStoreSerializable(SERI::IComplexType* object, const std::string& fileName,
                                          IReceiveDataCB* callback) {
  TCSI::assertThat(object != nullptr && callback != nullptr, kSource);
  std::string failure;
  bool stored = false;
  {
    SERI::CTextFileOutput output(fileName, kByteStream);
    if (output.isGood()) output.doWriteObject(*object);
    stored = output.complete(failure);
  }
  if (!stored) trace("doStoreSerializable: store to " + fileName + " failed: " + failure);
  callback->onRequestDone(stored ? eRequestDone : eRequestFailed);
}

void CStorageHandler::doLoadSerializable(SERI::IComplexType* object, const std::string& fileName,
                                         const std::string& folder, IReceiveDataCB* callback) {
  TCSI::assertThat(object != nullptr && callback != nullptr, kSource);
  const IClassClass* entry = findClass(object->getClassName());
  const std::string path = "v:\\" + (entry != nullptr ? entry->getImportFileName() : folder);
  const auto readFrom = [&](const std::string& name) {
    SERI::CTextFileInput input(name, path, kByteStream, true);
    if (!input.isGood()) return false;
    input.doReadObject(*object);
    return input.getState() == SERI::eStateOk;
  };
  const std::size_t slash = path.find_last_of('\\');
  const std::string component = slash == std::string::npos ? path : path.substr(slash + 1);
  const bool loaded = readFrom(fileName) || readFrom(component + ".zip|" + fileName);
  if (!loaded) trace("doLoadSerializable: from " + folder + " failed");
  callback->onRequestDone(loaded ? eRequestDone : eRequestFailed);
}

void CStorageHandler::doUpdateAllOfClass(const std::string& className,
                                         TUpdateOperatorPtr& updateOperator,
                                         IReceiveDataCB* callback) {
  TCSI::assertThat(!className.empty() && !updateOperator.isNull() && callback != nullptr, kSource);
  IClassClass* entry = findClass(className);
  const bool updated = entry != nullptr && entry->updateAllObjects(updateOperator);
  if (!updated) trace("doUpdateAllOfClass: class " + className + " failed");
  callback->onRequestDone(updated ? eRequestDone : eRequestFailed);
}

void CStorageHandler::doDeleteAllOfClass(const std::string& className, IReceiveDataCB* callback) {
  if (callback == nullptr) return;
  IClassClass* entry = findClass(className);
  if (entry == nullptr) {
    trace("doDeleteAllOfClass: class " + className + " not in class catalog");
    callback->onRequestDone(eRequestFailed);
    return;
  }
  callback->onRequestDone(entry->removeAllObjects() ? eRequestDone : eDeleteAllOfClassFailed);
}

void CStorageHandler::doPatchObjectIds(const std::string& className, const TObjectIdPairs& pairs,
                                       IReceiveDataCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  IClassClass* entry = findClass(className);
  if (entry == nullptr) {
    report("doPatchObjectIds: class " + className + " not in class catalog");
    callback->onRequestDone(eRequestFailed);
  } else if (!entry->patchObjectIds(pairs)) {
    trace("doPatchObjectIds: class " + className + " swapping objects failed");
    callback->onRequestDone(eRequestFailed);
  } else {
    callback->onRequestDone(eRequestDone);
  }
}

bool CStorageHandler::doReplaceArchiveFile(const std::string& replacement,
                                           const std::string& archiveName) {
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  if (files == nullptr || !files->replaceFile(replacement, archiveName)) {
    traceLine(TCSI::eTraceError,
              "CStorageHandler: '" + archiveName + "' could not be replaced by '" + replacement + "'");
    return false;
  }
  // Whatever the archive read of the old file (where its records lay) would
  // now point into the new one.
  const auto found = archives_.find(archiveName);
  if (found != archives_.end() && found->second != nullptr) found->second->reopen();
  if (archiveName == kCatalogArchive) catalogArchive_.reopen();
  return true;
}

bool CStorageHandler::doStoreCatalog() {
  CCatalogLoader loader(catalog_);
  CClassClass entry = catalogEntry(kCatalogName);
  return entry.storeObject(&loader);
}

}  // namespace PLA
