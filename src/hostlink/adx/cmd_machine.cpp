#include "hostlink/adx/cmd_machine.h"

#include <cstdio>
#include <memory>

#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_trace.h"
#include "hostlink/adx/proxy_command.h"
#include "hostlink/adx/service.h"
#include "storage/sddi/device_mgr.h"

namespace ADX {
namespace {

// Requests of these commands carry no fields of their own: every field is
// skipped with a warning. False, with result code 5, when a field runs past
// the request.
bool skipUnknownFields(CCmdBase& command, BTI::ITypedReader& reader, std::int64_t remaining) {
  CRequestFields fields(reader, remaining);
  std::string key;
  std::uint32_t length = 0;
  while (fields.next(key, length)) {
    traceWarning("Unknown tag in " + command.getName() + " message: " + key);
    fields.skip(length);
  }
  if (!fields.isMalformed()) return true;
  traceError(command.getName() + ": a field runs past the end of the request.");
  command.setResultCode(eResultBadIntegerField);
  return false;
}

}  // namespace

CCmdGetMachineMode::CCmdGetMachineMode(BTI::ITypedReader& reader, std::int64_t remaining) {
  parsed_ = skipUnknownFields(*this, reader, remaining);
}

std::string CCmdGetMachineMode::getReply() {
  if (!parsed_) buildStatusReply(reply_, false);
  return reply_;
}

bool CCmdGetMachineMode::execute() {
  if (!parsed_) return false;
  CService* service = getService();
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
  bool allowed = false;
  if (service != nullptr) {
    runMode = service->getRunMode();
    subMode = service->getSubMode();
    allowed = service->isEbyRunningAllowed();
  }
  reply_.clear();
  CMachineMode(runMode, subMode, allowed, false).serialize(reply_);
  notifyDone(eResultOk);
  return true;
}

CCmdGetDeviceList::CCmdGetDeviceList(BTI::ITypedReader& reader, std::int64_t remaining) {
  parsed_ = skipUnknownFields(*this, reader, remaining);
}

bool CCmdGetDeviceList::execute() {
  if (!parsed_) return false;
  SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance();
  if (manager == nullptr) return false;
  holdUntilAnswered();
  if (!manager->getKnownDevices(this)) {
    (void)releaseHold();
    return false;
  }
  return true;
}

std::string CCmdGetDeviceList::spaceText(double value, bool& available) {
  auto space = static_cast<float>(value);
  if (space < 0.0f) {
    available = false;
    space = 0.0f;
  }
  char text[64];
  (void)std::snprintf(text, sizeof text, "%.0f", static_cast<double>(space));
  return text;
}

void CCmdGetDeviceList::deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) {
  // Keeps this command alive to the end of the call.
  const std::shared_ptr<CCmdBase> hold = releaseHold();
  std::unique_ptr<SDDI::CDeviceEnumerator> owned(devices);
  {
    std::lock_guard lk(lock_);
    if (owned != nullptr) {
      for (auto it = owned->getFirst(); owned->hasNext(it);) {
        SDDI::ILogicDevice* device = owned->getNext(it);
        if (device == nullptr) continue;
        SDevice record{device->getName(), true, {}, {}};
        record.freeSpace = spaceText(device->getFreeSpace(), record.available);
        record.totalSpace = spaceText(device->getTotalSpace(), record.available);
        devices_.push_back(std::move(record));
      }
    }
  }
  notifyDone(eResultOk);
}

std::string CCmdGetDeviceList::getReply() {
  if (!parsed_) {
    buildStatusReply(reply_, false);
    return reply_;
  }
  reply_.clear();
  appendText(reply_, "DeviceList");
  const std::size_t block = reply_.size();
  appendUInt32(reply_, 0);
  std::lock_guard lk(lock_);
  for (const SDevice& d : devices_) {
    appendText(reply_, "Device");
    const std::size_t nested = reply_.size();
    appendUInt32(reply_, 0);
    appendTag(reply_, "Name", d.name);
    appendTag(reply_, "Available", d.available ? "true" : "false");
    appendTag(reply_, "FreeSpace", d.freeSpace);
    appendTag(reply_, "TotalSpace", d.totalSpace);
    patchBlockLength(reply_, nested);
  }
  patchBlockLength(reply_, block);
  return reply_;
}

}  // namespace ADX
