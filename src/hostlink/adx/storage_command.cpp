#include "hostlink/adx/storage_command.h"

#include <array>
#include <string_view>

#include "hostlink/adx/adx_trace.h"
#include "serialization/seri/streamer.h"
#include "storage/sddi/node_name.h"

namespace ADX {
namespace {

template <class TNode>
MMU::CRcPtr<TNode> mutableOf(const MMU::CRcPtrConst<TNode>& node) {
  return MMU::CRcPtr<TNode>(const_cast<TNode*>(node.get()));
}

}  // namespace

// ---- the bytes of a file ----

SERI::IInputStreamer& CDesignBytes::read(SERI::IInputStreamer& streamer) {
  constexpr std::int32_t kChunk = 2048;
  data_.clear();
  std::array<char, kChunk> chunk{};
  for (;;) {
    const std::int32_t got = streamer.readBytes(chunk.data(), kChunk);
    if (got <= 0) break;
    data_.append(chunk.data(), static_cast<std::size_t>(got));
  }
  traceInfo(std::string(owner_) + "::CDesignData::deserialize: size  <" + std::to_string(data_.size()) + ">");
  traceInfo(std::string(owner_) + "::CDesignData::deserialize: value <" + shortBase64(data_) + ">");
  return streamer;
}

SERI::IOutputStreamer& CDesignBytes::write(SERI::IOutputStreamer& streamer) {
  streamer.writeBytes(data_.data(), static_cast<std::int32_t>(data_.size()));
  streamer.flush();
  if (!traceWrite_) return streamer;
  traceInfo(std::string(owner_) + "::CDesignData::serialize: size  <" + std::to_string(data_.size()) + ">");
  traceInfo(std::string(owner_) + "::CDesignData::serialize: value <" + shortBase64(data_) + ">");
  return streamer;
}

SStoragePath splitStoragePath(const std::string& path) {
  const std::string normal = CCmdBase::normalizePath(path);
  SStoragePath split;
  std::string rest = "/";
  const std::size_t first = normal.find('/');
  if (first == std::string::npos) {
    split.device = normal;
  } else {
    split.device = normal.substr(0, first);
    rest = normal.substr(first + 1);
  }
  const std::size_t last = rest.rfind('/');
  if (last == std::string::npos) {
    split.leaf = rest;
  } else {
    split.parent = rest.substr(0, last);
    split.leaf = rest.substr(last + 1);
  }
  return split;
}

bool acceptPathNames(const char* who, const std::string& names) {
  std::string_view rest(names);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    if (!name.empty() && !SDDI::acceptNodeName(getTraceSource(), who, name)) return false;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return true;
}

// ---- execute's part ----

void CStorageCommand::splitPath(bool upperLeaf) {
  SStoragePath split = splitStoragePath(path_);
  deviceName_ = std::move(split.device);
  path_ = std::move(split.parent);
  parentPath_ = path_;
  leafName_ = upperLeaf ? upperCase(std::move(split.leaf)) : std::move(split.leaf);
  atRoot_ = path_.empty();
}

bool CStorageCommand::startWalk(const std::string& trace) {
  splitPath(true);
  traceInfo(trace + "<" + deviceName_ + "> <" + path_ + "> <" + leafName_ + ">");
  if (!acceptNames()) return false;
  return lookUpDevice();
}

bool CStorageCommand::acceptNames() {
  if (acceptPathNames(className_, path_) && acceptPathNames(className_, leafName_)) return true;
  setResultCode(eResultPathError);
  return false;
}

bool CStorageCommand::hasDeviceName() {
  if (!deviceName_.empty()) return true;
  traceInfo("No device name given.");
  setResultCode(eResultNoDevice);
  return false;
}

bool CStorageCommand::lookUpDevice() {
  deviceManager_ = SDDI::IDeviceMGR::getInstance();
  if (deviceManager_ == nullptr) return false;
  expectAnswer();
  if (deviceManager_->getDeviceByName(deviceName_.c_str(), this)) return true;
  (void)answered();
  return false;
}

void CStorageCommand::expectAnswer() {
  if (outstanding_.fetch_add(1) == 0) holdUntilAnswered();
}

std::shared_ptr<CCmdBase> CStorageCommand::answered() {
  std::int32_t count = outstanding_.load();
  // An answer no request waits for (a device answering twice) holds nothing.
  while (count > 0 && !outstanding_.compare_exchange_weak(count, count - 1)) {
  }
  if (count != 1) return shared_from_this();
  return releaseHold();
}

// ---- the walk ----

CStorageCommand::EDescent CStorageCommand::descend(const SDDI::TCatalogFolderPtr& folder, std::string& missing) {
  current_ = folder;
  if (!atRoot_) {
    const std::size_t slash = path_.find('/');
    const std::string component = path_.substr(0, slash);
    path_ = slash == std::string::npos ? std::string() : path_.substr(slash + 1);
    if (!component.empty()) {
      const MMU::CRcPtr<PCC::CCatalogNode> child = folder->findChild(component);
      if (child.isNull() || child->isEntry()) {
        missing = component;
        return EDescent::eMissing;
      }
      current_ = SDDI::TCatalogFolderPtr(static_cast<PCC::CCatalogFolder*>(child.get()));
    }
  }
  atRoot_ = false;
  if (path_.empty()) return EDescent::eArrived;
  const SDDI::TCatalogFolderPtr next = current_;
  next->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
  return EDescent::eDeeper;
}

bool CStorageCommand::arriveAt(const SDDI::TCatalogFolderPtr& folder, std::uint32_t nullCode) {
  if (folder.isNull()) {
    notifyDone(nullCode);
    return false;
  }
  std::string missing;
  const EDescent step = descend(folder, missing);
  if (step == EDescent::eMissing) {
    onMissingFolder(missing);
    pathGiven_ = false;
    notifyDone(eResultPathError);
  }
  return step == EDescent::eArrived;
}

void CStorageCommand::visitChildren(const SDDI::TCatalogFolderPtr& folder, std::int32_t propertyId, bool ascending) {
  PCC::CCatalogFolder::CCatalogConstIterator children = folder->getChildren(propertyId, ascending);
  while (folder->hasNextChild(children)) {
    const MMU::CRcPtrConst<PCC::CCatalogNode> child = folder->nextChild(children);
    if (!child.isNull()) child->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
  }
}

void CStorageCommand::succeed() {
  // A second answer must not touch a reply the service may be sending.
  if (isDone()) return;
  buildStatusReply(reply_, true);
  notifyDone(eResultOk);
}

std::string CStorageCommand::statusReply() {
  if (reply_.empty()) buildStatusReply(reply_, false);
  return reply_;
}

// ---- answers ----

void CStorageCommand::onDataReceived(SERI::IComplexType* object) { delete object; }

void CStorageCommand::onRequestDone(int kind) {
  if (kind == 1) {
    succeed();
    return;
  }
  std::uint32_t code = eResultPersistenceOther;
  if (kind == 0) code = eResultPersistenceFailed;
  if (kind == 2) code = eResultObjectNotFound;
  if (kind == 3) code = eResultPersistenceCatalog;
  setResultCode(code);
  buildStatusReply(reply_, false);
  notifyDone(code);
}

void CStorageCommand::deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) { delete devices; }

void CStorageCommand::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) {
  const std::shared_ptr<CCmdBase> keep = answered();
  if (device == nullptr) {
    if (!isQuiet()) traceWarning(std::string(className_) + "::deviceNotificationReceiveDevice: device is null!");
    notifyDone(eResultUnknownDevice);
    return;
  }
  onDevice(*device);
}

void CStorageCommand::onDevice(SDDI::ILogicDevice& device) {
  if (!isQuiet()) traceInfo(std::string(className_) + ": found device <" + device.getName() + ">");
  device_ = &device;
  if (!askDevice([this](SDDI::ILogicDevice& d) { return d.openCatalog(this); })) notifyDone(eResultPathError);
}

void CStorageCommand::onFolder(const SDDI::TCatalogFolderPtr& folder) {
  rememberFolder(folder);
  visitFolder(folder);
}

void CStorageCommand::logicDeviceCatalogChanged(const SDDI::TCatalogFolderPtr& folder) {
  // A report, not an answer: whoever holds the command keeps it.
  onCatalogChanged(folder);
}

void CStorageCommand::logicDeviceError() {
  const std::shared_ptr<CCmdBase> keep = answered();
  onError();
}

void CStorageCommand::logicDeviceReceiveEntry(const SDDI::TCatalogEntryPtr& entry) {
  const std::shared_ptr<CCmdBase> keep = answered();
  onEntry(entry);
}

void CStorageCommand::logicDeviceReceiveEntryName(const std::string&) { const std::shared_ptr<CCmdBase> keep = answered(); }

void CStorageCommand::logicDeviceReceiveFolder(const SDDI::TCatalogFolderPtr& folder) {
  const std::shared_ptr<CCmdBase> keep = answered();
  onFolder(folder);
}

void CStorageCommand::logicDeviceReceiveReader(const SDDI::TCatalogReaderPtr& reader) {
  const std::shared_ptr<CCmdBase> keep = answered();
  onReader(reader);
}

void CStorageCommand::logicDeviceReceiveWriter(const SDDI::TCatalogWriterPtr& writer) {
  const std::shared_ptr<CCmdBase> keep = answered();
  onWriter(writer);
}

void CStorageCommand::logicDeviceSuccess() {
  const std::shared_ptr<CCmdBase> keep = answered();
  onSuccess();
}

// ---- visits ----

void CStorageCommand::visitEntry(const MMU::CRcPtr<PCC::CCatalogEntry>& entry) { onVisitEntry(entry); }
void CStorageCommand::visitFolder(const MMU::CRcPtr<PCC::CCatalogFolder>& folder) { onVisitFolder(folder); }
void CStorageCommand::visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) { onVisitEntry(mutableOf(entry)); }
void CStorageCommand::visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) {
  onVisitFolder(mutableOf(folder));
}

}  // namespace ADX
