// Test support of the device jobs: directory devices under a temporary data
// root registered with a real storage device manager, a job thread, the
// results a job reports, and a device that fails a chosen request or hands
// out a planted reader for an entry.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "parameters/pari/param_eeprom_archive.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/byte_stream.h"
#include "storage/sddi/device_catalog_io.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sdd/sdd_events.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddi/synchronous_catalog.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/data_root.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "update/auc/auc_device.h"
#include "update/auc/auc_entry.h"
#include "update/auc/auc_statics.h"
#include "update/auc/auc_version.h"
#include "update/auci/task_result.h"

namespace auctest {

using TLines = std::vector<std::string>;

// Bytes of the size that differ with the seed.
inline std::string pattern(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(seed)) & 0xff);
  return bytes;
}

// The settings files as the start reads them, differing with the seed:
// an object archive of the seed's records as the flash file archive writes
// them: a little-endian header (class id, object id, record length) and the
// object's bytes padded with zeros to a multiple of 16.
inline std::string archiveOf(int seed) {
  std::string bytes;
  for (std::uint16_t classId : {1606, 1703, 1704}) {
    const std::string object = pattern(40 + static_cast<std::size_t>(seed) * 7 + classId % 13, seed + classId);
    const std::uint32_t length = (static_cast<std::uint32_t>(object.size()) + 23) & ~std::uint32_t{15};
    const std::uint16_t objectId = 1;
    const auto put = [&bytes](std::uint32_t value, int count) {
      for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(classId, 2);
    put(objectId, 2);
    put(length, 4);
    bytes += object;
    bytes.append(length - 8 - object.size(), '\0');
  }
  return bytes;
}

// The parameter values of a backup file, one value of the seed.
inline std::string parameterValuesOf(int seed) {
  PARI::CRwParamSet set;
  set.addParameter(new PARI::CParameter(1000 + seed, new PARI::CVariant(std::int32_t{seed})));
  std::string bytes;
  PARI::CParameterEEPromArchive::writeValues(set, bytes);
  return bytes;
}

// Gives the entry these bytes as its data, in chunks of the largest size.
inline void appendBytes(AUC::CAUCEntry& entry, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += AUC::kRawChunkSize) {
    const std::size_t count = std::min<std::size_t>(AUC::kRawChunkSize, bytes.size() - at);
    entry.getData().append(bytes.data() + at, static_cast<std::int32_t>(count));
  }
}

// Every report, one line each: "succeeded", "failed <reason>", "value <v>".
class CResults final : public AUCI::IAUCTaskResult {
 public:
  void taskFailed(std::int32_t reason) override { log_.add("failed " + std::to_string(reason)); }
  void taskSucceededWithValue(float value) override { values_.push_back(value), log_.add("value"); }
  void taskSucceeded() override { log_.add("succeeded"); }
  TLines take() { return log_.take(); }
  std::vector<float> values_;

 private:
  vyxtest::CStringLog log_;
};

// How a planted reader reads an entry: not at all, from a stream that has
// failed, or whole (answering false, as a reader over a file does once the
// bytes ran to the file's end).
enum class EPlantedRead { eNothing, eFailedStream, eWholeAnsweringFalse };

// The reader a device hands out for an entry instead of its own: the bytes
// it holds, read as told.
class CPlantedReader final : public SDDI::CDeviceCatalogReader {
 public:
  CPlantedReader(EPlantedRead how, std::string bytes) : how_(how), bytes_(std::move(bytes)) {}
  using SDDI::CDeviceCatalogReader::read;
  bool read(SERI::ISerializable& object) override {
    if (how_ == EPlantedRead::eNothing) return false;
    SERI::CBinaryBufferReader buffer(reinterpret_cast<const std::uint8_t*>(bytes_.data()),
                                     static_cast<std::int32_t>(bytes_.size()));
    SERI::CByteStream2Obj stream(&buffer);
    if (how_ == EPlantedRead::eFailedStream) stream.refuseInput("the stored object is damaged");
    object.read(stream);
    return false;
  }

 private:
  EPlantedRead how_;
  std::string bytes_;
};

// A directory device that logs its deletions, creations and changes
// ("delete <name>" ...) and answers the chosen request with an error.
class CFailingDevice final : public SDDI::ILogicDeviceProvider {
 public:
  CFailingDevice(const std::string& name, vyxtest::CStringLog& log) : inner_(new SDDWin32::CWin32FsDevice(name, false)), log_(log) {
    inner_->addRef();
  }
  ~CFailingDevice() override { inner_->release(); }
  // The request of the kind ("open", "delete", "create", "change",
  // "reader", "writer") that fails: its `count`-th, counted from 1.
  void failAt(const std::string& kind, int count) {
    failKind_ = kind;
    failCount_ = count;
  }
  // The reader of the entry of the name is a planted one (see above).
  void plantReader(const std::string& entryName, EPlantedRead how) { planted_[entryName] = how; }
  // Runs with every request the device logs, before it is carried out.
  std::function<void(const std::string&)> onRequest;

  bool changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry, const SDDI::TPropertiesPtr& properties,
                          bool removeContent, SDDI::ILogicDeviceClientCB* callback) override {
    if (fails("change " + entry->getName(), callback)) return true;
    return inner_->changeCatalogEntry(entry, properties, removeContent, callback);
  }
  bool changeCatalogFolder(const SDDI::TCatalogFolderPtr& folder, const SDDI::TPropertiesPtr& properties,
                           SDDI::ILogicDeviceClientCB* callback) override {
    if (fails("folder " + folder->getName(), callback)) return true;
    return inner_->changeCatalogFolder(folder, properties, callback);
  }
  bool createCatalogEntry(const char* name, const SDDI::TPropertiesPtr& properties,
                          const SDDI::TCatalogFolderPtr& parent, SDDI::ILogicDeviceClientCB* callback) override {
    if (fails(std::string("create ") + name, callback)) return true;
    return inner_->createCatalogEntry(name, properties, parent, callback);
  }
  bool createCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override {
    return inner_->createCatalogFolder(name, parent, callback);
  }
  bool deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override {
    if (fails(std::string("delete ") + name, callback)) return true;
    return inner_->deleteCatalogEntry(name, parent, callback);
  }
  bool deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override {
    return inner_->deleteCatalogFolder(name, parent, callback);
  }
  double getFreeMediumSpace() override { return inner_->getFreeMediumSpace(); }
  double getFreeSpace() override { return inner_->getFreeSpace(); }
  const std::string& getName() const override { return inner_->getName(); }
  double getMediumSpace() override { return inner_->getMediumSpace(); }
  bool makeUniqueName(const SDDI::TCatalogFolderPtr& folder, SDDI::ILogicDeviceClientCB* callback) override {
    return inner_->makeUniqueName(folder, callback);
  }
  bool openCatalog(SDDI::ILogicDeviceClientCB* callback) override {
    if (fails("open", callback)) return true;
    return inner_->openCatalog(callback);
  }
  bool openCatalogPF(const PARI::IParameterSet* filter, SDDI::ILogicDeviceClientCB* callback) override {
    return inner_->openCatalogPF(filter, callback);
  }
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry, SDDI::ILogicDeviceClientCB* callback) override {
    if (fails("reader " + entry->getName(), callback)) return true;
    if (const auto planted = planted_.find(entry->getName()); planted != planted_.end()) {
      callback->logicDeviceReceiveReader(SDDI::TCatalogReaderPtr(new CPlantedReader(planted->second, pattern(3000, 9))));
      return true;
    }
    return inner_->openCatalogEntryReader(entry, callback);
  }
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry, SDDI::ILogicDeviceClientCB* callback) override {
    if (fails("writer " + entry->getName(), callback)) return true;
    return inner_->openCatalogEntryWriter(entry, callback);
  }
  bool isAvailable() override { return inner_->isAvailable(); }

 private:
  // Logs the request; true when it is the one to fail (answered with an error).
  bool fails(const std::string& request, SDDI::ILogicDeviceClientCB* callback) {
    log_.add(request);
    if (onRequest) onRequest(request);
    const std::string kind = request.substr(0, request.find(' '));
    if (kind != failKind_ || ++seen_ != failCount_) return false;
    log_.add("error");
    callback->logicDeviceError();
    return true;
  }

  SDDWin32::CWin32FsDevice* inner_;
  vyxtest::CStringLog& log_;
  std::string failKind_;
  int failCount_ = 0;
  int seen_ = 0;
  std::map<std::string, EPlantedRead> planted_;
};

class DeviceJobs : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    AUC::buildStatics();
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    ASSERT_TRUE(thread_.start());
    AUC::CAUCVersion::releaseThread();
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    for (const SDD::TProviderPtr& device : devices_) SDDI::IDeviceMGR::getInstance()->unregisterDevice(device.get());
    oxf::VirtualClock::drain();
    devices_.clear();
    SDDI::IDeviceMGR::uninstall();
    thread_.end();
    AUC::CAUCVersion::releaseThread();
    root_.reset();
    SystemRuntime::TearDown();
  }

  // A directory device over the data root's directory of the name (made).
  CFailingDevice& addDevice(const std::string& name) {
    std::filesystem::create_directories(root_->file(name));
    auto* device = new CFailingDevice(name, requests_);
    devices_.emplace_back(device);
    SDDI::IDeviceMGR::getInstance()->registerDevice(device);
    oxf::VirtualClock::drain();
    return *device;
  }
  void makeFile(const std::string& path, const std::string& bytes = "x") const {
    std::filesystem::create_directories(std::filesystem::path(root_->file(path)).parent_path());
    root_->write(path, bytes);
  }
  // Stores an entry of these bytes in the folder (a path below the device's
  // root, "" for the root) of the device, as a restore would.
  void store(const std::string& device, const std::string& folderPath, const std::string& name,
             const std::string& bytes) {
    std::filesystem::create_directories(root_->file(device + (folderPath.empty() ? "" : "/" + folderPath)));
    SDDI::CSynchronousStorageDeviceCatalog catalog(device);
    SDDI::TCatalogFolderPtr folder = catalog.getRootFolder();
    ASSERT_FALSE(folder.isNull());
    if (!folderPath.empty()) {
      folder = SDDI::TCatalogFolderPtr(static_cast<PCC::CCatalogFolder*>(folder->find(folderPath).get()));
      ASSERT_FALSE(folder.isNull()) << folderPath;
    }
    const SDDI::TCatalogEntryPtr entry =
        catalog.createCatalogEntry(folder, name, SDDI::TPropertiesPtr(PARI::CSharedReadParamSet::initSharedParamSet()));
    ASSERT_FALSE(entry.isNull()) << name;
    const SDDI::TCatalogWriterPtr writer = catalog.openCatalogEntryWriter(entry);
    ASSERT_FALSE(writer.isNull()) << name;
    // The entry's data may ask the package's values: from this thread for
    // the moment.
    AUC::CAUCVersion::releaseThread();
    AUC::CAUCDeviceGetFreeSpace maker(&thread_);
    std::unique_ptr<AUC::CAUCEntry> data(maker.createEntry());
    data->setName(name);
    appendBytes(*data, bytes);
    data->writeTo(writer);
    data.reset();
    AUC::CAUCVersion::releaseThread();
  }
  // The requests the devices were sent since the last look.
  TLines requests() { return requests_.take(); }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  oxf::OMThread thread_{"AUC"};
  CResults results_;
  vyxtest::CStringLog requests_;
  std::vector<SDD::TProviderPtr> devices_;
};

}  // namespace auctest
