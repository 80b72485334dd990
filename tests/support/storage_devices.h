// Test support: clients of storage devices that record what reaches them.
//
// `CDeviceClient` is an answer callback and observer of device requests
// (clients that share one log show the order of their calls);
// `CDeviceWatcher` a notification callback of the storage device manager.
// Both keep a log of one line per call ("error", "folder <name>", "changed
// <name>", "activated <device>" ...) and the last node, reader, writer and
// name they received. The calls come on the manager's thread: the records
// are guarded, and a test reads them after `VirtualClock::drain`. `CNote` is
// an object to store in an entry.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/sddi/logic_device.h"
#include "support/string_log.h"

namespace vyxtest {

// A stored object of one text attribute, for entries to hold.
class CNote final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "Note"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::string> text("Text", &text_);
    context.addSimple(text);
  }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t) override {}

  std::string text_;
};

class CDeviceClient : public SDDI::ILogicDeviceClientCB {
 public:
  // `who` prefixes the client's lines in a shared log ("" for none).
  explicit CDeviceClient(CStringLog* shared = nullptr, std::string who = "")
      : log_(shared != nullptr ? *shared : own_), who_(who.empty() ? "" : who + " ") {}

  void logicDeviceCatalogChanged(const SDDI::TCatalogFolderPtr& folder) override {
    add("changed " + nameOf(folder.get()));
  }
  void logicDeviceError() override { add("error"); }
  void logicDeviceReceiveEntry(const SDDI::TCatalogEntryPtr& entry) override {
    {
      std::lock_guard lock(m_);
      entry_ = entry;
    }
    add("entry " + nameOf(entry.get()));
  }
  void logicDeviceReceiveEntryName(const std::string& name) override {
    {
      std::lock_guard lock(m_);
      name_ = name;
    }
    add("name " + name);
  }
  void logicDeviceReceiveFolder(const SDDI::TCatalogFolderPtr& folder) override {
    {
      std::lock_guard lock(m_);
      folder_ = folder;
    }
    add("folder " + nameOf(folder.get()));
  }
  void logicDeviceReceiveReader(const SDDI::TCatalogReaderPtr& reader) override {
    {
      std::lock_guard lock(m_);
      reader_ = reader;
    }
    add("reader");
  }
  void logicDeviceReceiveWriter(const SDDI::TCatalogWriterPtr& writer) override {
    {
      std::lock_guard lock(m_);
      writer_ = writer;
    }
    add("writer");
  }
  void logicDeviceSuccess() override { add("success"); }

  std::vector<std::string> lines() const { return log_.entries(); }
  void clear() { (void)log_.take(); }
  SDDI::TCatalogFolderPtr folder() const {
    std::lock_guard lock(m_);
    return folder_;
  }
  SDDI::TCatalogEntryPtr entry() const {
    std::lock_guard lock(m_);
    return entry_;
  }
  SDDI::TCatalogReaderPtr reader() const {
    std::lock_guard lock(m_);
    return reader_;
  }
  SDDI::TCatalogWriterPtr writer() const {
    std::lock_guard lock(m_);
    return writer_;
  }
  std::string name() const {
    std::lock_guard lock(m_);
    return name_;
  }
  // Lets go of the nodes, readers and writers kept.
  void forget() {
    std::lock_guard lock(m_);
    folder_ = {};
    entry_ = {};
    reader_ = {};
    writer_ = {};
  }

 private:
  static std::string nameOf(const PCC::CCatalogNode* node) {
    return node != nullptr ? node->getName() : std::string("(none)");
  }
  void add(const std::string& line) { log_.add(who_ + line); }

  mutable CStringLog own_;
  CStringLog& log_;
  std::string who_;
  mutable std::mutex m_;
  SDDI::TCatalogFolderPtr folder_;
  SDDI::TCatalogEntryPtr entry_;
  SDDI::TCatalogReaderPtr reader_;
  SDDI::TCatalogWriterPtr writer_;
  std::string name_;
};

class CDeviceWatcher final : public SDDI::IDeviceNotificationCB {
 public:
  void deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) override {
    std::string line = "known";
    SDDI::CDeviceEnumerator::TIterator at = devices->getFirst();
    while (devices->hasNext(at)) line += " " + devices->getNext(at)->getName();
    delete devices;
    log_.add(line);
  }
  void deviceNotificationOnActivated(SDDI::ILogicDevice* device) override {
    remember(device);
    log_.add("activated " + device->getName());
  }
  void deviceNotificationOnPassivated(SDDI::ILogicDevice* device) override {
    remember(device);
    log_.add("passivated " + device->getName());
  }
  void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override {
    remember(device);
    log_.add(device != nullptr ? "device " + device->getName() : std::string("device (none)"));
  }

  std::vector<std::string> lines() const { return log_.entries(); }
  void clear() { (void)log_.take(); }
  // The device of the last call that named one (null for none).
  SDDI::ILogicDevice* device() const {
    std::lock_guard lock(m_);
    return device_;
  }

 private:
  void remember(SDDI::ILogicDevice* device) {
    std::lock_guard lock(m_);
    device_ = device;
  }

  mutable CStringLog log_;
  mutable std::mutex m_;
  SDDI::ILogicDevice* device_ = nullptr;
};

}  // namespace vyxtest
