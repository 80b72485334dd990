#include "storage/pla/xml_file_device.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter_set.h"
#include "serialization/bti/mutex.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/utilities.h"
#include "serialization/seri/xmlenv_parser.h"
#include "serialization/seri/xmlenv_stream.h"
#include "storage/fsai/file_access.h"
#include "storage/pla/internal_storage.h"
#include "storage/pla/pla_trace.h"
#include "storage/sdd/catalog_visitors.h"
#include "storage/sddi/node_name.h"
#include "storage/sddwin32/win32_fs_node_factory.h"
#include "system/tcsi/assertion.h"

namespace PLA {
namespace {

constexpr const char* kDeviceSource = "pla/defaultconfig/cxmlfiledevice";
constexpr const char* kWho = "CXMLFileDevice";

bool isDesign(const std::string& name) {
  return SERI::endsWithNoCase(name, ".exp") || SERI::endsWithNoCase(name, ".dst");
}

// Whether a reader's file name stays inside the data root: a name a device
// accepts, or an archive and a member joined by "|", each acceptable.
bool acceptReaderName(const std::string& name) {
  const std::size_t bar = name.find('|');
  if (bar == std::string::npos) return SDDI::acceptNodeName(traceSource(), kWho, name);
  return SDDI::acceptNodeName(traceSource(), kWho, name.substr(0, bar)) &&
         SDDI::acceptNodeName(traceSource(), kWho, name.substr(bar + 1));
}

}  // namespace

// ---- CXMLFileNodeFactory ----

CXMLFileNodeFactory::CXMLFileNodeFactory(std::string path) : path_(std::move(path)) {}

CXMLFileNodeFactory::~CXMLFileNodeFactory() {
  releaseNodes(pending_);
  releaseNodes(published_);
}

std::string CXMLFileNodeFactory::getArchiveName() const {
  const std::size_t slash = path_.rfind('/');
  return (slash == std::string::npos ? path_ : path_.substr(slash + 1)) + ".zip";
}

MMU::CRcPtr<PCC::CCatalogEntry> CXMLFileNodeFactory::createEntry(const std::string& name,
                                                                 const PARI::IParameterSet&) {
  traceLine(TCSI::eTraceInfo, "properties are ignored");
  return createEntry(name);
}

MMU::CRcPtr<PCC::CCatalogEntry> CXMLFileNodeFactory::createEntry(const std::string& name) {
  const BTI::CMutexGuard guard(getMutex());
  if (!SDDI::acceptNodeName(traceSource(), "CXMLFileNodeFactory", name)) return {};
  auto* entry = new PCC::CCatalogEntry(name, folder_);
  entry->addRef();
  pending_.push_back(entry);
  return MMU::CRcPtr<PCC::CCatalogEntry>(entry);
}

MMU::CRcPtr<PCC::CCatalogFolder> CXMLFileNodeFactory::createFolder(const std::string&) {
  return {};
}

void CXMLFileNodeFactory::unloadChildren() {
  const BTI::CMutexGuard guard(getMutex());
  releaseNodes(pending_);
  releaseNodes(published_);
  // A folder let go and held again, or a search that released what it
  // walked through, must find the members again.
  reload_ = true;
}

bool CXMLFileNodeFactory::removeEntry(const std::string& name) {
  const BTI::CMutexGuard guard(getMutex());
  if (!SDDI::acceptNodeName(traceSource(), "CXMLFileNodeFactory", name)) return false;
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  TCSI::assertThat(files != nullptr, "pla/defaultconfig/cxmlfilenodefactory");
  reload_ = files->deleteFile(path_ + "\\" + name);
  return reload_;
}

bool CXMLFileNodeFactory::removeFolder(const std::string&) {
  const BTI::CMutexGuard guard(getMutex());
  reload_ = false;
  return false;
}

void CXMLFileNodeFactory::setOwnerFolder(PCC::CCatalogFolder* folder) {
  const BTI::CMutexGuard guard(getMutex());
  folder_ = folder;
}

PCC::CCatalogNode* CXMLFileNodeFactory::makeXmlEntry(const std::string& archiveName,
                                                     const std::string& member) {
  auto* entry = new PCC::CCatalogEntry(archiveName + "|" + member, folder_);
  const SERI::IFileContainer::TReaderPtr reader = container_->openFile(member);
  if (reader.isNull()) return entry;
  // Only the head: the rest of a member can be large.
  SERI::CXMLENVParser parser;
  parser.setStopElement("MetaParams");
  SERI::CXMLENVNode* const top = parser.parse(reader);
  if (top == nullptr) return entry;
  SERI::CXMLENV2ObjStreamer streamer(top);
  auto* properties = new PARI::CRwParamSet;
  SERI::CComplexAttribute metaParams("MetaParams", properties);
  streamer.doReadComplexAttribute(metaParams);
  if (streamer.isGood()) {
    entry->setProperties(properties);
  } else {
    delete properties;
  }
  return entry;
}

PCC::IChildNodeFactory::TChildren& CXMLFileNodeFactory::getChildren() {
  const BTI::CMutexGuard guard(getMutex());
  if (!reload_ && !container_.isNull()) return published_;
  const std::string archiveName = getArchiveName();
  container_ = SERI::IFileContainer::CFactory::getInstance().openContainer(archiveName);
  if (container_.isNull()) return published_;
  // An archive without members has no enumerator: an empty listing.
  const FSAI::TFileEnumeratorPtr members = container_->getEnumerator("*");
  releaseNodes(pending_);
  releaseNodes(published_);
  while (!members.isNull() && members->hasNext()) {
    const FSAI::CFileEnumEntry item = members->getNext();
    if (item.fileName == "." || item.fileName == "..") continue;
    // A member in a folder of the archive, or one named to climb out of the
    // device's folder, cannot be named back.
    if (!SDDI::acceptNodeName(traceSource(), "CXMLFileNodeFactory", item.fileName)) continue;
    PCC::CCatalogNode* node = nullptr;
    if (item.isDirectory()) {
      node = new PCC::CCatalogFolder(item.fileName, folder_,
                                     new CXMLFileNodeFactory(path_ + "\\" + item.fileName));
    } else if (!isDesign(item.fileName)) {
      node = makeXmlEntry(archiveName, item.fileName);
    } else {
      auto* entry = new PCC::CCatalogEntry(item.fileName, folder_);
      SDDWin32::attachColourInformation(
          *entry, path_ + "\\" + item.fileName.substr(0, item.fileName.size() - 3) + "inf");
      node = entry;
    }
    node->addRef();
    pending_.push_back(node);
  }
  published_.swap(pending_);
  reload_ = false;
  return published_;
}

// ---- CXMLFileDevice ----

CXMLFileDevice::CXMLFileDevice(std::string deviceName) : deviceName_(std::move(deviceName)) {}

std::string CXMLFileDevice::entryFileOf(const PCC::CCatalogEntry& entry) const {
  // The root folder is named like the device and stands for its folder.
  return SDDI::nodeSystemPath(traceSource(), kWho, "", entry);
}

bool CXMLFileDevice::openCatalog(SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kDeviceSource);
  callback->logicDeviceReceiveFolder(SDDI::TCatalogFolderPtr(
      new PCC::CCatalogFolder(deviceName_, nullptr, new CXMLFileNodeFactory(deviceName_))));
  return true;
}

bool CXMLFileDevice::openCatalogPF(const PARI::IParameterSet*,
                                   SDDI::ILogicDeviceClientCB* callback) {
  return openCatalog(callback);
}

bool CXMLFileDevice::createCatalogEntry(const char* name, const SDDI::TPropertiesPtr&,
                                        const SDDI::TCatalogFolderPtr& parent,
                                        SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kDeviceSource);
  SDDI::createEntryInFolder(name, parent, *callback);
  return true;
}

bool CXMLFileDevice::createCatalogFolder(const char*, const SDDI::TCatalogFolderPtr&,
                                         SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kDeviceSource);
  callback->logicDeviceError();
  return true;
}

bool CXMLFileDevice::deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                                        SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kDeviceSource);
  SDDI::deleteEntryInFolder(name, parent, *callback);
  return true;
}

bool CXMLFileDevice::deleteCatalogFolder(const char*, const SDDI::TCatalogFolderPtr&,
                                         SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kDeviceSource);
  callback->logicDeviceError();
  return true;
}

bool CXMLFileDevice::changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry,
                                        const SDDI::TPropertiesPtr& properties, bool removeContent,
                                        SDDI::ILogicDeviceClientCB* callback) {
  return SDD::answerEntryChange(entry, properties, removeContent, callback,
                                [this](const SDDI::TCatalogEntryPtr& changed) {
                                  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
                                  TCSI::assertThat(files != nullptr, kDeviceSource);
                                  const std::string file = entryFileOf(*changed);
                                  return !file.empty() && files->deleteFile(file);
                                });
}

bool CXMLFileDevice::changeCatalogFolder(const SDDI::TCatalogFolderPtr&,
                                         const SDDI::TPropertiesPtr&,
                                         SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kDeviceSource);
  callback->logicDeviceError();
  return true;
}

bool CXMLFileDevice::makeUniqueName(const SDDI::TCatalogFolderPtr& folder,
                                    SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr && !folder.isNull(), kDeviceSource);
  std::int64_t largest = 0;
  for (const MMU::CRcPtr<PCC::CCatalogNode>& child : freshChildren(folder)) {
    largest = std::max(largest, leadingNumber(child->getName()));
  }
  callback->logicDeviceReceiveEntryName(std::to_string(largest + 1));
  return true;
}

bool CXMLFileDevice::openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                                            SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kDeviceSource);
  if (entry.isNull() || !acceptReaderName(entry->getName())) {
    callback->logicDeviceError();
    return true;
  }
  callback->logicDeviceReceiveReader(
      SDDI::TCatalogReaderPtr(new CXMLFileDeviceReader(entry->getName())));
  return true;
}

bool CXMLFileDevice::openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                                            SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kDeviceSource);
  const std::string file = entry.isNull() ? std::string() : entryFileOf(*entry);
  if (file.empty()) {
    callback->logicDeviceError();
    return true;
  }
  callback->logicDeviceReceiveWriter(SDDI::TCatalogWriterPtr(new CXMLFileDeviceWriter(file)));
  return true;
}

double CXMLFileDevice::getFreeMediumSpace() { return dataRootFreeBytes(); }

double CXMLFileDevice::getMediumSpace() { return dataRootTotalBytes(); }

double CXMLFileDevice::getTotalSpace() {
  double published = 0.0;
  if (publishedNumber(PARI::VYX_FLASH_INITIAL_FREE_SPACE, published)) {
    return published > 0.0 ? published : getMediumSpace();
  }
  return std::min(getMediumSpace(), kLargestTotalSpace);
}

double CXMLFileDevice::getFreeSpace() {
  return static_cast<float>(std::min(std::max(getFreeMediumSpace(), 0.0), getTotalSpace()));
}

// ---- reader and writer ----

void CXMLFileDeviceReader::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> fileName("FileName", &fileName_);
  context.addSimple(fileName);
}

bool CXMLFileDeviceReader::read(SERI::ISerializable& object) {
  return readObjectFile(fileName_, SERI::eFormatXmlenv, object);
}

void CXMLFileDeviceWriter::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> fileName("FileName", &fileName_);
  context.addSimple(fileName);
}

bool CXMLFileDeviceWriter::write(SERI::ISerializable& object) {
  return writeObjectFile(fileName_, SERI::eFormatByName, object);
}

}  // namespace PLA
