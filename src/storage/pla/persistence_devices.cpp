#include "storage/pla/persistence_devices.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "serialization/bti/mutex.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/buffered_file.h"
#include "storage/fsai/file_access.h"
#include "storage/pla/pla_trace.h"
#include "storage/pla/storage_handler.h"
#include "storage/sddi/node_name.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace PLA {
namespace {

constexpr const char* kArchiveDeviceSource = "pla/defaultconfig/carchivebaseddevice";
constexpr const char* kFileDeviceSource = "pla/defaultconfig/cfilebaseddevice";
constexpr const char* kFileWho = "CFileBasedDevice";
constexpr const char* kArchiveWho = "CArchiveBasedDevice";

// Waits for the answer of a request posted with the synch.
template <class TPost>
bool postAndWait(TPost post) {
  PLAI::CAccessSynch synch;
  post(synch);
  synch.wait();
  return synch.isSuccessful();
}

// "FileName" and "PathName", mandatory texts.
void describeFile(SERI::ISerContext& context, std::string& fileName, std::string& pathName) {
  SERI::CSimpleAttribute<std::string> file("FileName", &fileName);
  context.addSimple(file);
  SERI::CSimpleAttribute<std::string> path("PathName", &pathName);
  context.addSimple(path);
}

// The directory of a file-based node's file: the parent path and the folder
// names from the device's root down (names already accepted).
std::string folderDirectoryOf(const std::string& parentPath, const PCC::CCatalogNode& node) {
  std::string folderPath;
  node.getFolderPath(folderPath);
  return folderPath.empty() ? parentPath : parentPath + "\\" + folderPath;
}

}  // namespace

// ---- entries of archive-based devices ----

std::string storedClassOf(const PCC::CCatalogEntry& entry) {
  const MMU::CRcPtrConst<PARI::CParameter> property =
      entry.getProperty(PARI::VYX_PERSISTENT_CLASS_NAME);
  const PARI::CVariant* value = property.isNull() ? nullptr : property->getValue(PARI::TEMP, true);
  if (value != nullptr && value->isString()) return value->getString();
  const MMU::CRcPtrConst<PCC::CCatalogFolder> parent = entry.getParent();
  return parent.isNull() ? std::string() : parent->getName();
}

std::uint16_t storedIdOf(const PCC::CCatalogEntry& entry) {
  const MMU::CRcPtrConst<PARI::CParameter> property =
      entry.getProperty(PARI::VYX_PERSISTENT_OBJECT_ID);
  const PARI::CVariant* value = property.isNull() ? nullptr : property->getValue(PARI::TEMP, true);
  if (value == nullptr || !value->isLong()) return 0;
  const std::int64_t id = static_cast<std::uint32_t>(value->getLong());
  return id <= std::numeric_limits<std::uint16_t>::max() ? static_cast<std::uint16_t>(id) : 0;
}

// ---- CArchiveBasedDeviceNodeFactory ----

MMU::CRcPtr<PCC::CCatalogEntry> CArchiveBasedDeviceNodeFactory::createEntry(
    const std::string& name, const PARI::IParameterSet& properties) {
  const BTI::CMutexGuard guard(getMutex());
  if (!acceptName("CArchiveBasedDeviceNodeFactory", name)) return {};
  if (!loadCatalog() || containsName(name) || getFolder() == nullptr) return {};
  const std::string className = getFolder()->getName();
  CStorageHandler* const handler = getStorage().getStorageHandler();
  // The folder's name comes from the catalog: a class the store does not
  // know has no ids to hand out.
  if (!handler->isClassInCatalog(className.c_str())) {
    traceLine(TCSI::eTraceError, "CArchiveBasedDeviceNodeFactory::createEntry: class " +
                                     className + " not in class catalog");
    return {};
  }
  const std::uint16_t id = handler->assignNewObjectId(className);
  if (!handler->storeCatalog()) return {};
  auto* entry = new PCC::CCatalogEntry(name, getFolder());
  const MMU::CRcPtr<PCC::CCatalogEntry> made(entry);
  entry->setProperty(MMU::CRcPtrConst<PARI::CParameter>(new PARI::CParameter(
      PARI::VYX_PERSISTENT_OBJECT_ID, new PARI::CVariant(static_cast<std::uint32_t>(id)))));
  for (PARI::IParameterSet::Iterator at = properties.begin(); properties.hasNext(at);) {
    const PARI::TParameterConstPtr property = properties.getNext(at);
    TCSI::assertThat(!property.isNull(), "pla/defaultconfig/carchivebaseddevicenodefactory");
    if (property->getId() != PARI::VYX_PERSISTENT_OBJECT_ID) entry->setProperty(property);
  }
  appendStored(entry);
  if (!storeCatalog()) return {};
  return made;
}

MMU::CRcPtr<PCC::CCatalogEntry> CArchiveBasedDeviceNodeFactory::createEntry(
    const std::string& name) {
  return createEntry(name, PARI::CReadParamSet());
}

bool CArchiveBasedDeviceNodeFactory::removeEntry(const std::string& name) {
  const BTI::CMutexGuard guard(getMutex());
  if (!acceptName("CArchiveBasedDeviceNodeFactory", name)) return false;
  (void)loadCatalog();
  if (PCC::CCatalogNode* node = findStored(name, true)) {
    const auto& entry = static_cast<const PCC::CCatalogEntry&>(*node);
    const std::uint16_t id = storedIdOf(entry);
    if (id == 0) return false;
    const std::string className = storedClassOf(entry);
    CStorageHandler* const handler = getStorage().getStorageHandler();
    if (!postAndWait([&](PLAI::CAccessSynch& synch) {
          handler->deleteObject(className, id, &synch);
        })) {
      traceLine(TCSI::eTraceError, "CArchiveBasedDeviceNodeFactory::removeEntry: " + name +
                                       " failed");
    }
    dropStored(node);
  }
  return storeCatalog();
}

CInternalCatalogNodeFactory* CArchiveBasedDeviceNodeFactory::createChildFactory(
    const SDDI::TPropertiesPtr& filter, CInternalStorage& storage) {
  return new CArchiveBasedDeviceNodeFactory(filter, storage);
}

// ---- CArchiveBasedDevice ----

CArchiveBasedDevice::CArchiveBasedDevice(const std::string& catalogClassName,
                                         const std::string& deviceName,
                                         std::uint16_t rootFolderId,
                                         CStorageHandler* storageHandler,
                                         const std::string& parentPath)
    : CInternalStorage(catalogClassName, deviceName, rootFolderId, storageHandler, parentPath) {
  // Stitch patterns are never filtered.
  setNodeFactory(new CArchiveBasedDeviceNodeFactory({}, *this));
}

bool CArchiveBasedDevice::deleteCatalogFolder(const char*, const SDDI::TCatalogFolderPtr&,
                                              SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kArchiveDeviceSource);
  callback->logicDeviceError();
  return true;
}

bool CArchiveBasedDevice::makeUniqueName(const SDDI::TCatalogFolderPtr& folder,
                                         SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr && !folder.isNull(), kArchiveDeviceSource);
  std::int64_t largest = 0;
  for (const MMU::CRcPtr<PCC::CCatalogNode>& child : freshChildren(folder)) {
    largest = std::max(largest, leadingNumber(child->getName()));
  }
  callback->logicDeviceReceiveEntryName(std::to_string(largest + 1));
  return true;
}

bool CArchiveBasedDevice::openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                                                 SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kArchiveDeviceSource);
  // The name also names the import file of the object.
  if (entry.isNull() || !SDDI::acceptNodeName(traceSource(), kArchiveWho, entry->getName())) {
    callback->logicDeviceError();
    return true;
  }
  callback->logicDeviceReceiveReader(SDDI::TCatalogReaderPtr(
      new CArchiveBasedDeviceReader(getStorageHandler(), *entry, getParentPath())));
  return true;
}

bool CArchiveBasedDevice::openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                                                 SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kArchiveDeviceSource);
  if (entry.isNull()) {
    callback->logicDeviceError();
    return true;
  }
  callback->logicDeviceReceiveWriter(
      SDDI::TCatalogWriterPtr(new CArchiveBasedDeviceWriter(getStorageHandler(), *entry)));
  return true;
}

bool CArchiveBasedDevice::removeEntryData(const SDDI::TCatalogEntryPtr& entry) {
  TCSI::assertThat(!entry.isNull(), kArchiveDeviceSource);
  const std::uint16_t id = storedIdOf(*entry);
  const std::string className = storedClassOf(*entry);
  // Catalogs are outside input: an entry without an object has nothing to
  // remove.
  if (id == 0 || className.empty()) {
    traceLine(TCSI::eTraceError, "CArchiveBasedDevice::removeEntryData: " + entry->getName() +
                                     " names no stored object");
    return false;
  }
  return postAndWait([&](PLAI::CAccessSynch& synch) {
    getStorageHandler()->deleteObject(className, id, &synch);
  });
}

// ---- archive-based readers and writers ----

CArchiveBasedDeviceReader::CArchiveBasedDeviceReader(CStorageHandler* storageHandler,
                                                     const PCC::CCatalogEntry& entry,
                                                     const std::string&)
    : fileName_(entry.getName()),
      className_(storedClassOf(entry)),
      objectId_(storedIdOf(entry)),
      storageHandler_(storageHandler) {}

void CArchiveBasedDeviceReader::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> fileName("FileName", &fileName_);
  context.addSimple(fileName);
  SERI::CSimpleAttribute<std::string> className("ClassName", &className_);
  context.addSimple(className);
}

bool CArchiveBasedDeviceReader::read(SERI::ISerializable& object) {
  TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                          "PLA::CArchiveBasedDeviceReader::read(SERI::SERISerializable & "
                          "aSerializable)");
  auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
  if (complex == nullptr || storageHandler_ == nullptr) return false;
  complex->setObjectId(objectId_);
  return storageHandler_->loadObject(*complex, fileName_, className_);
}

CArchiveBasedDeviceWriter::CArchiveBasedDeviceWriter(CStorageHandler* storageHandler,
                                                     const PCC::CCatalogEntry& entry)
    : className_(storedClassOf(entry)),
      objectId_(storedIdOf(entry)),
      storageHandler_(storageHandler) {}

void CArchiveBasedDeviceWriter::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> className("ClassName", &className_);
  context.addSimple(className);
}

bool CArchiveBasedDeviceWriter::write(SERI::ISerializable& object) {
  auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
  if (complex == nullptr || objectId_ == 0 || storageHandler_ == nullptr) return false;
  complex->setObjectId(objectId_);
  return postAndWait([&](PLAI::CAccessSynch& synch) {
    storageHandler_->storeObject(complex, &synch, className_.c_str());
  });
}

// ---- files of file-based devices ----

std::string designFileOf(const std::string& parentPath, const PCC::CCatalogNode& node) {
  return SDDI::nodeSystemPath(traceSource(), kFileWho, parentPath, node);
}

// ---- CFileBasedDeviceNodeFactory ----

MMU::CRcPtr<PCC::CCatalogEntry> CFileBasedDeviceNodeFactory::createEntry(
    const std::string& name, const PARI::IParameterSet& properties) {
  const BTI::CMutexGuard guard(getMutex());
  if (!acceptName("CFileBasedDeviceNodeFactory", name) || containsName(name)) return {};
  auto* entry = new PCC::CCatalogEntry(name, getFolder());
  const MMU::CRcPtr<PCC::CCatalogEntry> made(entry);
  for (PARI::IParameterSet::Iterator at = properties.begin(); properties.hasNext(at);) {
    const PARI::TParameterConstPtr property = properties.getNext(at);
    if (property.isNull()) continue;
    if (property->getId() == PARI::VYX_CATALOG_IS_READ_ONLY) {
      const PARI::CVariant* value = property->getValue(PARI::TEMP, true);
      entry->setReadOnly(value != nullptr && value->isBool() && value->getBool());
    } else {
      entry->setProperty(property);
    }
  }
  appendStored(entry);
  if (!storeCatalog()) return {};
  return made;
}

MMU::CRcPtr<PCC::CCatalogEntry> CFileBasedDeviceNodeFactory::createEntry(const std::string& name) {
  return createEntry(name, PARI::CReadParamSet());
}

bool CFileBasedDeviceNodeFactory::removeEntry(const std::string& name) {
  const BTI::CMutexGuard guard(getMutex());
  if (!acceptName("CFileBasedDeviceNodeFactory", name)) return false;
  (void)loadCatalog();
  if (PCC::CCatalogNode* entry = findStored(name, true)) {
    const std::string file = designFileOf(getStorage().getParentPath(), *entry);
    FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
    if (file.empty() || files == nullptr || !files->deleteFile(file)) {
      traceLine(TCSI::eTraceError, "CFileBasedDeviceNodeFactory::removeEntry: " + name +
                                       " failed");
    }
    dropStored(entry);
  }
  return storeCatalog();
}

bool CFileBasedDeviceNodeFactory::renameNode(PCC::CCatalogNode& node, const std::string& name) {
  const BTI::CMutexGuard guard(getMutex());
  if (!acceptName("CFileBasedDeviceNodeFactory", name)) return false;
  const std::string& parentPath = getStorage().getParentPath();
  const std::string file = designFileOf(parentPath, node);
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  if (file.empty() || files == nullptr ||
      !files->renameFile(file, folderDirectoryOf(parentPath, node) + "\\" + name)) {
    return false;
  }
  node.setName(name);
  return true;
}

CInternalCatalogNodeFactory* CFileBasedDeviceNodeFactory::createChildFactory(
    const SDDI::TPropertiesPtr& filter, CInternalStorage& storage) {
  return new CFileBasedDeviceNodeFactory(filter, storage);
}

// ---- CFileBasedDevice ----

CFileBasedDevice::CFileBasedDevice(const std::string& catalogClassName,
                                   const std::string& deviceName, std::uint16_t rootFolderId,
                                   CStorageHandler* storageHandler, const std::string& parentPath)
    : CInternalStorage(catalogClassName, deviceName, rootFolderId, storageHandler, parentPath) {
  setNodeFactory(new CFileBasedDeviceNodeFactory(getFilter(), *this));
}

bool CFileBasedDevice::deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                                           SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr && !parent.isNull(), kFileDeviceSource);
  if (parent->getChildNodeFactory()->removeFolder(name != nullptr ? name : "") &&
      getStorageHandler()->storeCatalog()) {
    callback->logicDeviceSuccess();
  } else {
    callback->logicDeviceError();
  }
  return true;
}

bool CFileBasedDevice::makeUniqueName(const SDDI::TCatalogFolderPtr& folder,
                                      SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr && !folder.isNull(), kFileDeviceSource);
  const std::string& base = folder->getName();
  std::int64_t largest = 0;
  for (const MMU::CRcPtr<PCC::CCatalogNode>& child : freshChildren(folder)) {
    const std::size_t at = child->getName().find(base);
    if (at == std::string::npos) continue;
    largest = std::max(largest, leadingNumber(child->getName().substr(at + base.size())));
  }
  callback->logicDeviceReceiveEntryName(base + std::to_string(largest + 1) +
                                        (base == "MyDesign" ? ".exp" : ""));
  return true;
}

bool CFileBasedDevice::openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                                              SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kFileDeviceSource);
  if (entry.isNull() || designFileOf(getParentPath(), *entry).empty()) {
    callback->logicDeviceError();
    return true;
  }
  callback->logicDeviceReceiveReader(SDDI::TCatalogReaderPtr(
      new CFileBasedDeviceReader(getStorageHandler(), *entry, getParentPath())));
  return true;
}

bool CFileBasedDevice::openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                                              SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kFileDeviceSource);
  if (entry.isNull() || designFileOf(getParentPath(), *entry).empty()) {
    callback->logicDeviceError();
    return true;
  }
  callback->logicDeviceReceiveWriter(SDDI::TCatalogWriterPtr(
      new CFileBasedDeviceWriter(getStorageHandler(), *entry, getParentPath())));
  return true;
}

bool CFileBasedDevice::removeEntryData(const SDDI::TCatalogEntryPtr& entry) {
  TCSI::assertThat(!entry.isNull(), kFileDeviceSource);
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  TCSI::assertThat(files != nullptr, kFileDeviceSource);
  const std::string file = designFileOf(getParentPath(), *entry);
  return !file.empty() && files->deleteFile(file);
}

// ---- file-based readers and writers ----

CFileBasedDeviceReader::CFileBasedDeviceReader(CStorageHandler* storageHandler,
                                               const PCC::CCatalogEntry& entry,
                                               const std::string& parentPath)
    : fileName_(entry.getName()),
      pathName_(designFileOf(parentPath, entry).empty() ? std::string()
                                                        : folderDirectoryOf(parentPath, entry)),
      storageHandler_(storageHandler) {}

void CFileBasedDeviceReader::describe(SERI::ISerContext& context) {
  describeFile(context, fileName_, pathName_);
}

bool CFileBasedDeviceReader::read(SERI::ISerializable& object) {
  // Straight from the file the writer wrote: a search of other places could
  // find another folder's design of the same name.
  if (pathName_.empty() || SDDI::checkNodeName(fileName_) != nullptr) return false;
  return readObjectFile(pathName_ + "\\" + fileName_, SERI::eFormatBinary, object);
}

CFileBasedDeviceWriter::CFileBasedDeviceWriter(CStorageHandler* storageHandler,
                                               const PCC::CCatalogEntry& entry,
                                               const std::string& parentPath)
    : fileName_(entry.getName()),
      pathName_(designFileOf(parentPath, entry).empty() ? std::string()
                                                        : folderDirectoryOf(parentPath, entry)),
      storageHandler_(storageHandler) {}

void CFileBasedDeviceWriter::describe(SERI::ISerContext& context) {
  describeFile(context, fileName_, pathName_);
}

bool CFileBasedDeviceWriter::write(SERI::ISerializable& object) {
  auto* complex = dynamic_cast<SERI::IComplexType*>(&object);
  if (pathName_.empty() || SDDI::checkNodeName(fileName_) != nullptr) return false;
  if (complex != nullptr && storageHandler_ == nullptr) return false;
  const osl::CHostPath directory = osl::toHostPath(pathName_);
  if (!directory.ok()) {
    traceLine(TCSI::eTraceError, "CFileBasedDeviceWriter: " + directory.reason(pathName_));
    return false;
  }
  if (const std::error_code error = osl::createDirectories(directory.path)) {
    traceLine(TCSI::eTraceError, "CFileBasedDeviceWriter: cannot make \"" + directory.path +
                                     "\": " + error.message());
    return false;
  }
  const std::string file = pathName_ + "\\" + fileName_;
  if (complex != nullptr) return storageHandler_->storeSerializable(*complex, file);
  // Data that is no stored object (a design's own bytes) is the file's whole
  // content, written straight to it as the reader reads it from there.
  return writeObjectFile(file, SERI::eFormatBinary, object);
}

}  // namespace PLA
