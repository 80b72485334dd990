// Test support of the device jobs: directory devices under a temporary data
// root registered with a real storage device manager, a job thread, the
// results a job reports, and a device that fails a chosen request.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sdd/sdd_events.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/data_root.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "update/auc/auc_statics.h"
#include "update/auc/auc_version.h"
#include "update/auci/task_result.h"

namespace auctest {

using TLines = std::vector<std::string>;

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
  // The requests the devices were sent since the last look.
  TLines requests() { return requests_.take(); }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  oxf::OMThread thread_{"AUC"};
  CResults results_;
  vyxtest::CStringLog requests_;
  std::vector<SDD::TProviderPtr> devices_;
};

}  // namespace auctest
