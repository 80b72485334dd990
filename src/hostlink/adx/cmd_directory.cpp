#include "hostlink/adx/cmd_directory.h"

#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_trace.h"

namespace ADX {
namespace {

const char* flag(bool value) { return value ? "true" : "false"; }

}  // namespace

// ---- DirectoryRequest ----

CCmdGetDirectory::CCmdGetDirectory(BTI::ITypedReader& reader, std::int64_t remaining)
    : CStorageCommand("CCmdGetDirectory") {
  parsed_ = readPath(reader, remaining, [](const std::string& key) { return "Unknown tag in DirectoryRequest message: " + key; });
}

bool CCmdGetDirectory::execute() {
  // A request that could not be read names no folder to list.
  if (!parsed_) return false;
  const std::string normal = normalizePath(path_);
  const std::size_t slash = normal.find('/');
  deviceName_ = normal.substr(0, slash);
  path_ = slash == std::string::npos ? std::string("/") : normal.substr(slash + 1);
  atRoot_ = false;
  if (!acceptPathNames(className_, path_)) {
    pathGiven_ = false;
    setResultCode(eResultPathError);
    return false;
  }
  return lookUpDevice();
}

void CCmdGetDirectory::complete() {
  listingComplete_ = true;
  notifyDone(eResultOk);
}

void CCmdGetDirectory::onVisitFolder(const SDDI::TCatalogFolderPtr& folder) {
  if (!pathGiven_) return;
  if (path_.empty()) {
    // A sub-folder of the folder being listed.
    if (!folder.isNull()) directories_.push_back({folder->getName(), folder->isReadOnly()});
    return;
  }
  if (folder.isNull()) {
    path_.clear();
    complete();
    return;
  }
  if (!arriveAt(folder, eResultOk)) return;
  const SDDI::TCatalogFolderPtr listed = current_;
  directories_.push_back({".", listed->isReadOnly()});
  visitChildren(listed, PCC::kPropertyIndex, true);
  if (pathGiven_) complete();
}

void CCmdGetDirectory::onVisitEntry(const SDDI::TCatalogEntryPtr& entry) {
  if (!pathGiven_ || !path_.empty()) return;
  std::string size = "0";
  const auto property = entry->getProperty(PCC::kPropertySize);
  const PARI::CVariant* value = property.isNull() ? nullptr : property->getValue(PARI::TEMP, true);
  if (value != nullptr && value->isNumeric()) size = std::to_string(static_cast<std::uint32_t>(value->getLong()));
  files_.push_back({entry->getName(), getEntryKind(*entry), size, entry->isReadOnly()});
}

std::string CCmdGetDirectory::getReply() {
  if (!listingComplete_) return statusReply();
  reply_.clear();
  appendText(reply_, "DirectoryInfo");
  const std::size_t block = reply_.size();
  appendUInt32(reply_, 0);
  for (const SDirectoryRecord& d : directories_) {
    appendText(reply_, "Directory");
    const std::size_t nested = reply_.size();
    appendUInt32(reply_, 0);
    appendTag(reply_, "Name", d.name);
    appendTag(reply_, "ReadOnly", flag(d.readOnly));
    patchBlockLength(reply_, nested);
  }
  for (const SFileRecord& f : files_) {
    appendText(reply_, "File");
    const std::size_t nested = reply_.size();
    appendUInt32(reply_, 0);
    appendTag(reply_, "Name", f.name);
    appendTag(reply_, "Size", f.size);
    appendTag(reply_, "Type", f.kind);
    appendTag(reply_, "ReadOnly", flag(f.readOnly));
    patchBlockLength(reply_, nested);
  }
  patchBlockLength(reply_, block);
  return reply_;
}

// ---- FileExist ----

CCmdFileExist::CCmdFileExist(BTI::ITypedReader& reader, std::int64_t remaining) : CStorageCommand("CCmdFileExist") {
  const bool read = readRequestFields(
      *this, reader, remaining,
      [this](const std::string& key, CRequestFields& fields, std::uint32_t length) {
        if (key == "Path") {
          path_ = fields.readText(length);
        } else if (key == "FileName") {
          leafName_ = fields.readText(length);
        } else {
          return EField::eUnknown;
        }
        pathGiven_ = true;
        return EField::eTaken;
      },
      [](const std::string& key) { traceWarning("CCmdFileExisst: invalid ID-tag in message <" + key + ">"); });
  if (!read) {
    pathGiven_ = false;
    leafName_.clear();
  }
  traceInfo("CCmdFileExist - FileName <" + leafName_ + ">");
}

bool CCmdFileExist::execute() {
  if (!pathGiven_) return false;
  return startWalk("CCmdFileExist::execute: ");
}

void CCmdFileExist::onVisitFolder(const SDDI::TCatalogFolderPtr& folder) {
  if (!isWalkVisit()) return;
  // Without a folder there is nothing to look in: entryExists says so.
  if (!folder.isNull() && !arriveAt(folder, eResultOk)) return;
  const PCC::CCatalogFolder* reached = folder.isNull() ? nullptr : current_.get();
  found_ = entryExists(deviceName_, reached, leafName_);
  traceInfo("CCmdFileExist::visitFolder: <" + (reached != nullptr ? reached->getName() : std::string()) + "> <" +
            leafName_ + "> - found: " + flag(found_));
  notifyDone(eResultOk);
}

std::string CCmdFileExist::getReply() {
  reply_.clear();
  appendText(reply_, "FileExistResult");
  const std::size_t block = reply_.size();
  appendUInt32(reply_, 0);
  appendTag(reply_, "FileName", deviceName_ + "/" + (parentPath_.empty() ? "" : parentPath_ + "/") + leafName_);
  appendTag(reply_, "FileFound", flag(found_ && getResultCode() == eResultOk));
  patchBlockLength(reply_, block);
  return reply_;
}

}  // namespace ADX
