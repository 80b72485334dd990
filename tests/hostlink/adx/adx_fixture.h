// Test support of the host data exchange: the runtime on virtual time, the
// host double's port 4 (the test plays the host), a storage device manager
// that answers on a thread of its own (or holds its answers), and the
// service with its bus client on the "ADX" thread. Trace lines of "ADX" are
// kept, at every level.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_channel.h"
#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_msg_bus_client.h"
#include "hostlink/adx/adx_trace.h"
#include "hostlink/adx/service.h"
#include "storage/sddi/device_mgr.h"
#include "support/host_double.h"
#include "support/system_runtime.h"

namespace vyxtest {

// A device that answers its space queries with given values and refuses
// every request.
class CSpaceDevice final : public SDDI::ILogicDevice {
 public:
  CSpaceDevice(std::string name, double freeSpace, double totalSpace)
      : name_(std::move(name)), free_(freeSpace), total_(totalSpace) {}
  bool registerObserver(SDDI::ILogicDeviceClientCB*) override { return false; }
  bool unregisterObserver(SDDI::ILogicDeviceClientCB*) override { return false; }
  bool changeCatalogEntry(const SDDI::TCatalogEntryPtr&, const SDDI::TPropertiesPtr&, bool,
                          SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool createCatalogEntry(const char*, const SDDI::TPropertiesPtr&, const SDDI::TCatalogFolderPtr&,
                          SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool createCatalogFolder(const char*, const SDDI::TCatalogFolderPtr&, SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool deleteCatalogEntry(const char*, const SDDI::TCatalogFolderPtr&, SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool deleteCatalogFolder(const char*, const SDDI::TCatalogFolderPtr&, SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  double getFreeMediumSpace() override { return free_; }
  double getFreeSpace() override { return free_; }
  const std::string& getName() const override { return name_; }
  double getMediumSpace() override { return total_; }
  double getTotalSpace() override { return total_; }
  bool makeUniqueName(const SDDI::TCatalogFolderPtr&, SDDI::ILogicDeviceClientCB*) override { return false; }
  bool openCatalog(SDDI::ILogicDeviceClientCB*) override { return false; }
  bool openCatalogPF(const PARI::IParameterSet*, SDDI::ILogicDeviceClientCB*) override { return false; }
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr&, SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr&, SDDI::ILogicDeviceClientCB*) override {
    return false;
  }

 private:
  std::string name_;
  double free_;
  double total_;
};

// Answers the known devices on its runner's thread; with `hold` set it
// keeps the callbacks until `answerHeld`.
class CFakeDeviceMGR final : public SDDI::IDeviceMGR {
 public:
  explicit CFakeDeviceMGR(CRunner& runner) : runner_(runner) {}
  const char* getName() const override { return "SDD"; }
  unsigned getDefaultPriority() const override { return 10; }

  bool getKnownDevices(SDDI::IDeviceNotificationCB* callback) override {
    std::lock_guard lk(m_);
    if (hold) {
      held_.push_back(callback);
    } else {
      answer(callback);
    }
    return true;
  }
  void answerHeld() {
    std::lock_guard lk(m_);
    for (SDDI::IDeviceNotificationCB* callback : held_) answer(callback);
    held_.clear();
  }
  bool getDeviceByName(const char*, SDDI::IDeviceNotificationCB*) override { return false; }
  bool registerDevice(SDDI::ILogicDeviceProvider*) override { return false; }
  bool registerNotificationCB(SDDI::IDeviceNotificationCB*) override { return false; }
  bool unregisterDevice(SDDI::ILogicDeviceProvider*) override { return false; }
  bool unregisterNotificationCB(SDDI::IDeviceNotificationCB*) override { return false; }

  void add(std::string name, double freeSpace, double totalSpace) {
    devices_.push_back(std::make_unique<CSpaceDevice>(std::move(name), freeSpace, totalSpace));
  }
  bool hold = false;

 private:
  void answer(SDDI::IDeviceNotificationCB* callback) {
    auto* list = new SDDI::CDeviceEnumerator::TDeviceList;
    for (auto& d : devices_) list->push_back(d.get());
    runner_.post([callback, list] { callback->deviceNotificationReceiveKnownDevices(new SDDI::CDeviceEnumerator(list)); });
  }

  CRunner& runner_;
  std::mutex m_;
  std::vector<SDDI::IDeviceNotificationCB*> held_;
  std::vector<std::unique_ptr<CSpaceDevice>> devices_;
};

// A request's payload: the name, then the tags.
inline std::string request(std::string_view name, const std::vector<std::pair<std::string, std::string>>& tags = {}) {
  std::string block;
  for (const auto& [key, value] : tags) ADX::appendTag(block, key, value);
  std::string payload;
  ADX::appendText(payload, name);
  ADX::appendText(payload, block);
  return payload;
}
// A 4-byte little-endian value.
inline std::string u32(std::uint32_t value) {
  std::string bytes;
  ADX::appendUInt32(bytes, value);
  return bytes;
}
// A frame of port 4 around the payload.
inline std::string adxFrame(std::string_view payload) {
  std::string frame("\xAA\x77\x23\x55", 4);
  ADX::appendUInt32(frame, static_cast<std::uint32_t>(payload.size()));
  frame.append(payload);
  return frame;
}
inline const std::string kAck = request("Status", {{"Result", "true"}});

// A received message's name and its tags (a nested block stays as bytes).
struct CAdxMessage {
  std::string name;
  std::vector<std::pair<std::string, std::string>> tags;
  std::string tag(const std::string& key) const {
    for (const auto& [k, v] : tags) {
      if (k == key) return v;
    }
    return "<none>";
  }
};
inline std::vector<std::pair<std::string, std::string>> parseTags(std::string_view block) {
  std::vector<std::pair<std::string, std::string>> tags;
  while (block.size() >= 8) {
    const std::uint32_t k = ADX::decodeUInt32(block.data());
    const std::string key(block.substr(4, k));
    block.remove_prefix(4 + k);
    const std::uint32_t v = ADX::decodeUInt32(block.data());
    tags.emplace_back(key, std::string(block.substr(4, v)));
    block.remove_prefix(std::min<std::size_t>(block.size(), 4 + v));
  }
  return tags;
}
// The message of a frame the machine sent (checks the frame header).
inline CAdxMessage parseFrame(std::string_view frame) {
  EXPECT_EQ(frame.substr(0, 4), std::string_view("\xAA\x77\x23\x55", 4));
  EXPECT_EQ(ADX::decodeUInt32(frame.data() + 4), frame.size() - 8);
  std::string_view payload = frame.substr(8);
  CAdxMessage m;
  const std::uint32_t n = ADX::decodeUInt32(payload.data());
  m.name = std::string(payload.substr(4, n));
  const std::uint32_t b = ADX::decodeUInt32(payload.data() + 4 + n);
  m.tags = parseTags(payload.substr(8 + n, b));
  return m;
}

class AdxRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    capture_ = std::make_unique<CLineCapture>();
    ADX::getTraceSource().setLevel(TCSI::eTraceInfo);
    host_ = std::make_unique<CHostDouble>();
    MSGI::startMessageDelivery();
    adx_ = &thread("ADX", 20);
    installDevices();
  }
  // The storage device manager the commands find: a fake one by default.
  virtual void installDevices() {
    sdd_ = &thread("SDD", 10);
    devices_ = new CFakeDeviceMGR(*sdd_);
    SDDI::IDeviceMGR::install(devices_);
  }
  virtual void removeDevices() { SDDI::IDeviceMGR::uninstall(); }
  void TearDown() override {
    oxf::VirtualClock::drain();
    adx_->run([this] {
      service_.reset();
      client_.reset();
    });
    // A command may still wait for the device manager's answer.
    oxf::VirtualClock::drain();
    removeDevices();
    host_.reset();
    ADX::getTraceSource().resetLevel();
    capture_.reset();
    ChannelRuntime::TearDown();
  }

  // The bus client and the service on the "ADX" thread; sends are confirmed.
  void makeService() {
    adx_->run([this] {
      client_ = std::make_unique<ADX::CADXMsgBusClient>(adx_->getReactiveThread());
      (void)client_->startBehavior();
      service_ = std::make_unique<ADX::CService>(client_.get(), adx_->getReactiveThread());
    });
    port().confirmSends(true);
  }
  // Made and started (`evADXStart`), at rest in AcceptCommand with nothing sent.
  void startService() {
    makeService();
    service_->start();
    oxf::VirtualClock::drain();
  }
  CHostPort& port() { return *host_->port(ADX::kDataExchangePort); }
  // The host sends one frame.
  void hostSends(std::string_view payload) {
    port().receive(adxFrame(payload));
    oxf::VirtualClock::drain();
  }
  // What the machine sent on port 4, one message a frame, and forgets it.
  std::vector<CAdxMessage> takeSent() {
    std::vector<CAdxMessage> messages;
    for (const std::string& frame : port().sent()) messages.push_back(parseFrame(frame));
    port().clearSent();
    return messages;
  }
  std::vector<std::string> takeSentNames() {
    std::vector<std::string> names;
    for (const CAdxMessage& m : takeSent()) names.push_back(m.name);
    return names;
  }
  void advance(std::uint32_t ms) { oxf::VirtualClock::advance(ms); }
  bool logged(const std::string& text) { return capture_->has(text); }
  // The "ADX" lines, without the head ("ADX/Info/Default> ").
  std::vector<std::string> adxLines() {
    std::vector<std::string> out;
    for (const std::string& l : capture_->lines()) {
      if (l.rfind("ADX/", 0) == 0) out.push_back(l.substr(l.find("> ") + 2));
    }
    return out;
  }

  std::unique_ptr<CLineCapture> capture_;
  std::unique_ptr<CHostDouble> host_;
  CRunner* adx_ = nullptr;
  CRunner* sdd_ = nullptr;
  CFakeDeviceMGR* devices_ = nullptr;
  std::unique_ptr<ADX::CADXMsgBusClient> client_;
  std::unique_ptr<ADX::CService> service_;
};

}  // namespace vyxtest
