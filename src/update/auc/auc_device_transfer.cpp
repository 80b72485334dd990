#include "update/auc/auc_device_transfer.h"

#include <memory>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/xml_stream.h"
#include "storage/fsai/file_access.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"
#include "update/auc/auc_events.h"
#include "update/auc/auc_stop_point.h"
#include "update/auc/auc_version.h"

namespace AUC {

namespace {
constexpr const char* kBackupSource = "auc/defaultconfig/caucdevicebackup";
constexpr const char* kRestoreSource = "auc/defaultconfig/caucdevicerestore";

SDDI::TPropertiesPtr sharedCopy(const PARI::CReadParamSet& properties) {
  return SDDI::TPropertiesPtr(PARI::CSharedReadParamSet::initSharedParamSetCopy(properties));
}

// The text value of a property, empty when it has none.
std::string textOf(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return {};
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  return value != nullptr && value->getType() == PARI::eVariantString ? value->getString() : std::string();
}

std::int32_t idOf(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return 0;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  return value != nullptr && value->getType() == PARI::eVariantLong ? value->getLong() : 0;
}
}  // namespace

std::string folderBackupFile(const std::string& folderName) {
  return folderName + (CAUCVersion::usesBinaryFiles() ? ".bin" : ".xml");
}

// ---------------------------------------------------------------- backup

void CAUCDeviceBackup::onReceiveFolder(const SDDI::TCatalogFolderPtr& folder) {
  TCSI::assertThat(!folder.isNull(), kBackupSource);
  folder->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
}

void CAUCDeviceBackup::visitFolder(const TFolderConstPtr& folder) {
  trace(TCSI::eTraceInfo, TCSI::eKindIn, "visitFolder( '" + folder->getName() + "');");
  takeFolder(folder);
}

void CAUCDeviceBackup::onGetNextChild() {
  if (!acceptNextChild(this)) writeFolderBackup();
}

void CAUCDeviceBackup::visitEntry(const TEntryConstPtr& entry) {
  trace(TCSI::eTraceInfo, TCSI::eKindIn, "visitEntry( '" + entry->getName() + "');");
  currentEntryNode_ = entry;
  currentEntry_ = createEntry();
  entries_.push_back(currentEntry_);
  currentEntry_->setName(entry->getName());
  currentEntry_->setProperties(entry->getProperties());
  device_->openCatalogEntryReader(SDDI::TCatalogEntryPtr(const_cast<PCC::CCatalogEntry*>(entry.get())), this);
}

void CAUCDeviceBackup::onReceiveReader(const SDDI::TCatalogReaderPtr& reader) {
  TCSI::assertThat(currentEntry_ != nullptr && !reader.isNull(), kBackupSource);
  if (!currentEntry_->readFrom(reader)) {
    trace(TCSI::eTraceError, TCSI::eKindDefault,
          "CAUCDeviceBackup: the entry '" + currentEntry_->getName() + "' in the folder '" +
              currentFolder_->getName() + "' of " + deviceName_ + " could not be read; the backup is not saved");
    onDeviceError();
    return;
  }
  queue(new evAUCGetNextChild());
}

void CAUCDeviceBackup::onDeviceError() {
  clearEntries();
  CAUCDevice::onDeviceError();
}

void CAUCDeviceBackup::writeFolderBackup() {
  const std::string folderName = currentFolder_->getName();
  const std::string deviceName = deviceName_;
  if (currentFolder_->hasProperty(PARI::SEW_PATTERN_ID)) {
    deviceName_ += "::" + textOf(currentFolder_->getProperty(PARI::SEW_PATTERN_ID));
  }
  const bool binary = CAUCVersion::usesBinaryFiles();
  const std::string path = CAUCVersion::makePath(folderBackupFile(folderName), true);
  SERI::CBufferedFileWriter writer(0, path, binary);
  bool written = false;
  if (writer.isGood()) {
    if (binary) {
      SERI::CObj2ByteStream streamer(&writer);
      streamer.doWriteObject(*this);
      streamer.flush();
      written = streamer.getState() == SERI::eStateOk;
    } else {
      SERI::CObj2XMLStreamer streamer(&writer);
      streamer.doWriteObject(*this);
      streamer.flush();
      written = streamer.getState() == SERI::eStateOk;
    }
  }
  written = writer.commit() && written;
  deviceName_ = deviceName;
  clearEntries();
  currentEntryNode_ = {};
  if (!written) {
    trace(TCSI::eTraceError, TCSI::eKindDefault,
          "CAUCDeviceBackup: " + writer.describeFailure(path, "the record was not written whole") +
              "; the backup is not saved");
    onDeviceError();
    return;
  }
  passStopPoint(kStopInBackupJob);
  if (folderStack_.empty()) {
    currentFolder_ = {};
    result_->taskSucceeded();
    return;
  }
  visitFolder(popFolder());
}

// ---------------------------------------------------------------- restore

CAUCDeviceRestore::CDummyClientCB& CAUCDeviceRestore::CDummyClientCB::instance() {
  static CDummyClientCB dummy;
  return dummy;
}

void CAUCDeviceRestore::start(const char* deviceName, AUCI::IAUCTaskResult* result) {
  verifying_ = false;
  CAUCDevice::start(deviceName, result);
}

void CAUCDeviceRestore::startVerify(const char* deviceName, AUCI::IAUCTaskResult* result) {
  verifying_ = true;
  CAUCDevice::start(deviceName, result);
}

void CAUCDeviceRestore::patchPropertyStreamIds() {
  if (!idPairs_.empty()) {
    PLAI::IPersistenceMGR* manager = PLAI::IPersistenceMGR::getInstance();
    PLAI::IStorageHandler* handler = manager != nullptr ? manager->getStorageHandler() : nullptr;
    if (handler != nullptr) {
      handler->patchObjectIds("PropertyStream", idPairs_, this);
    } else {
      trace(TCSI::eTraceError, TCSI::eKindDefault, "CAUCDeviceRestore: no storage handler for the id patch");
    }
  }
  idPairs_.clear();
}

void CAUCDeviceRestore::onDataReceived(SERI::IComplexType* object) { delete object; }

bool CAUCDeviceRestore::readRecord(SERI::IInputStreamer& streamer, std::string& why) {
  streamer.doReadObject(*this);
  if (streamer.getState() != SERI::eStateOk) {
    why = streamer.getFailureText();
    return false;
  }
  // A value cut short at the end of the file leaves the state as it was.
  if (!streamer.isGood()) {
    why = "the file ends inside the record";
    return false;
  }
  return true;
}

bool CAUCDeviceRestore::loadFolderBackup(const std::string& folderName) {
  const bool binary = CAUCVersion::usesBinaryFiles();
  SERI::CBufferedFileReader reader(CAUCVersion::makePath(folderBackupFile(folderName), true), "",
                                   binary ? SERI::eFormatBinary : SERI::eFormatByName, false);
  bool loaded = false;
  std::string why;
  if (reader.isGood()) {
    if (binary) {
      SERI::CByteStream2Obj streamer(&reader);
      loaded = readRecord(streamer, why);
    } else {
      SERI::CXML2ObjStreamer streamer(&reader);
      loaded = readRecord(streamer, why);
    }
  }
  if (!loaded) {
    trace(TCSI::eTraceError, TCSI::eKindDefault,
          "CAUCDeviceRestore: could not load file: " + folderName + ".xml/.bin" + (why.empty() ? "" : " (" + why + ")"));
  }
  return loaded;
}

bool CAUCDeviceRestore::designFilesPresent() const {
  if (!designFlag_ || CAUCVersion::isBeforeVersion4()) return true;
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  TCSI::assertThat(files != nullptr, kRestoreSource);
  for (const CAUCEntry* entry : entries_) {
    const std::unique_ptr<FSAI::IReader> reader(files->createReader(false, CAUCVersion::makePath(entry->getName(), true)));
    if (reader == nullptr || !reader->isOk()) {
      trace(TCSI::eTraceError, TCSI::eKindDefault, "CAUCDeviceRestore: could not load file: " + entry->getName());
      return false;
    }
  }
  return true;
}

void CAUCDeviceRestore::onReceiveFolder(const SDDI::TCatalogFolderPtr& folder) {
  TCSI::assertThat(!folder.isNull(), kRestoreSource);
  currentFolder_ = folder;
  const std::string folderName = folder->getName();
  clearEntries();
  if (!loadFolderBackup(folderName) || (verifying_ && !designFilesPresent())) {
    fail(AUCI::eAUCInvalidOrMissingFiles);
    return;
  }
  const std::size_t separator = deviceName_.find("::");
  if (!verifying_ && separator != std::string::npos && separator + 2 < deviceName_.size()) {
    const std::string patternId = deviceName_.substr(separator + 2);
    folder->setProperty(PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_PATTERN_ID, new PARI::CVariant(patternId))));
    device_->changeCatalogFolder(folder, sharedCopy(folder->getProperties()), &CDummyClientCB::instance());
  }
  if (!verifying_) passStopPoint(kStopInRestoreJob);
  nextEntry_ = entries_.begin();
  PCC::CCatalogFolder::CCatalogConstIterator children = folder->getChildren(PCC::kAllProperties, false);
  while (folder->hasNextChild(children)) folder->nextChild(children)->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
  if (verifying_) {
    nextEntry_ = entries_.end();
  }
  restoreNextEntry();
}

void CAUCDeviceRestore::restoreNextEntry() {
  if (combinationFlag_) {
    while (nextEntry_ != entries_.end() && !(*nextEntry_)->hasData()) ++nextEntry_;
  }
  if (nextEntry_ == entries_.end()) {
    continueWithNextFolder();
    return;
  }
  currentEntry_ = *nextEntry_++;
  const SDDI::TCatalogFolderPtr folder = writable(currentFolder_);
  if (combinationFlag_) {
    const MMU::CRcPtr<PCC::CCatalogNode> existing = folder->findChild(currentEntry_->getName());
    if (!existing.isNull()) {
      TCSI::assertThat(existing->isEntry(), kRestoreSource);
      device_->changeCatalogEntry(SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(existing.get())),
                                  sharedCopy(currentEntry_->getProperties()), true, this);
      return;
    }
  }
  device_->createCatalogEntry(currentEntry_->getName().c_str(), sharedCopy(currentEntry_->getProperties()), folder,
                              this);
}

void CAUCDeviceRestore::continueWithNextFolder() {
  clearEntries();
  nextEntry_ = entries_.end();
  if (folderStack_.empty()) {
    currentFolder_ = {};
    verifying_ = false;
    result_->taskSucceeded();
    return;
  }
  onReceiveFolder(writable(popFolder()));
}

void CAUCDeviceRestore::onReceiveEntry(const SDDI::TCatalogEntryPtr& entry) {
  TCSI::assertThat(!entry.isNull() && currentEntry_ != nullptr, kRestoreSource);
  currentEntryNode_ = entry;
  device_->openCatalogEntryWriter(entry, this);
  if (deviceName_ == "Personal") {
    const std::int32_t oldId = idOf(currentEntry_->getProperties().getParameterById(PARI::VYX_PERSISTENT_OBJECT_ID));
    const std::int32_t newId = idOf(entry->getProperty(PARI::VYX_PERSISTENT_OBJECT_ID));
    if (oldId != newId) idPairs_.emplace_back(oldId, newId);
  }
}

void CAUCDeviceRestore::onReceiveWriter(const SDDI::TCatalogWriterPtr& writer) {
  TCSI::assertThat(currentEntry_ != nullptr && !writer.isNull(), kRestoreSource);
  if (!currentEntry_->writeTo(writer)) {
    // The entry is there without its data: the device failed the restore.
    trace(TCSI::eTraceError, TCSI::eKindDefault,
          "CAUCDeviceRestore: the device did not take the data of " + currentEntry_->getName());
    onDeviceError();
    return;
  }
  restoreNextEntry();
}

void CAUCDeviceRestore::fail(std::int32_t reason) {
  clearEntries();
  nextEntry_ = entries_.end();
  folderStack_.clear();
  currentFolder_ = {};
  verifying_ = false;
  result_->taskFailed(reason);
}

void CAUCDeviceRestore::onDeviceError() {
  clearEntries();
  nextEntry_ = entries_.end();
  verifying_ = false;
  CAUCDevice::onDeviceError();
}

}  // namespace AUC
