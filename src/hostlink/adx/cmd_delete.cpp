#include "hostlink/adx/cmd_delete.h"

#include "hostlink/adx/adx_trace.h"

namespace ADX {

// ---- DeleteFolder ----

CCmdDeleteFolder::CCmdDeleteFolder(BTI::ITypedReader& reader, std::int64_t remaining)
    : CStorageCommand("CCmdDeleteFolder") {
  (void)readPath(reader, remaining, [](const std::string& key) { return "Invalid ID-tag in DeleteFolder message: " + key; });
  if (pathGiven_) traceInfo("CCmdDeleteFolder - Path      >" + path_ + "<");
}

bool CCmdDeleteFolder::execute() {
  if (!pathGiven_) return false;
  splitPath(false);
  if (!hasDeviceName()) return false;
  if (deviceName_ != "EBY_PC_CARD") {
    traceInfo("Deleting a folder on device <" + deviceName_ + "> is not allowed!");
    setResultCode(eResultNotAllowed);
    return false;
  }
  if (!acceptNames()) return false;
  traceInfo("CCmdDeleteFolder::execute: Device <" + deviceName_ + "> <" + path_ + "> <" + leafName_ + ">");
  return lookUpDevice();
}

void CCmdDeleteFolder::onFolder(const SDDI::TCatalogFolderPtr& folder) {
  if (deleting_) {
    succeed();
    return;
  }
  CStorageCommand::onFolder(folder);
}

void CCmdDeleteFolder::onMissingFolder(const std::string& name) {
  traceError("CCmdDeleteFolder::visitFolder - no childs found for <" + name + ">");
}

void CCmdDeleteFolder::onVisitFolder(const SDDI::TCatalogFolderPtr& folder) {
  if (!isWalkVisit() || !arriveAt(folder, eResultFolderNotFound)) return;
  leafName_ = upperCase(leafName_);
  const SDDI::TCatalogFolderPtr parent = current_;
  PCC::CCatalogFolder::CCatalogConstIterator children = parent->getChildren(PCC::kPropertyName, false);
  while (!deleting_ && parent->hasNextChild(children)) {
    const MMU::CRcPtrConst<PCC::CCatalogNode> child = parent->nextChild(children);
    if (child.isNull()) continue;
    const std::string& name = child->getName();
    if (child->isEntry() || name != leafName_) {
      traceInfo("CCmdDeleteFolder::visitFolder - <" + name + "> ignoring");
      continue;
    }
    traceInfo("CCmdDeleteFolder::visitFolder - <" + name + "> check if empty");
    if (static_cast<const PCC::CCatalogFolder&>(*child).getChildCount() > 0) {
      traceError("CCmdDeleteFolder::visitFolder - <" + name + "> is NOT empty!");
      notifyDone(eResultFolderNotEmpty);
      return;
    }
    traceInfo("CCmdDeleteFolder::visitFolder - <" + name + "> deleting");
    deleting_ = true;
    if (!askDevice([&](SDDI::ILogicDevice& d) { return d.deleteCatalogFolder(name.c_str(), parent, this); })) {
      notifyDone(eResultPathError);
    }
  }
  if (!deleting_) {
    traceError("CCmdDeleteFolder::visitFolder - <" + parent->getName() + "> NOT found!");
    notifyDone(eResultFolderNotFound);
  }
}

// ---- DeleteFile ----

CCmdDeleteFile::CCmdDeleteFile(BTI::ITypedReader& reader, std::int64_t remaining) : CStorageCommand("CCmdDeleteFile") {
  (void)readPath(reader, remaining,
                [](const std::string& key) { return "CCmdDeleteFile: invalid ID-tag in DeleteFile message <" + key + ">"; });
  if (pathGiven_) traceInfo("CCmdDeleteFile - Path <" + path_ + ">");
}

bool CCmdDeleteFile::execute() {
  if (!pathGiven_) return false;
  return startWalk("CCmdDeleteFile::execute: ");
}

void CCmdDeleteFile::onVisitFolder(const SDDI::TCatalogFolderPtr& folder) {
  traceInfo("CCmdDeleteFile::visitFolder: <" + (folder.isNull() ? std::string() : folder->getName()) + ">");
  if (!isWalkVisit() || !arriveAt(folder, eResultNotFound)) return;
  const SDDI::TCatalogFolderPtr parent = current_;
  PCC::CCatalogFolder::CCatalogConstIterator children = parent->getChildren(PCC::kPropertyName, false);
  while (!deleting_ && parent->hasNextChild(children)) {
    const MMU::CRcPtrConst<PCC::CCatalogNode> child = parent->nextChild(children);
    if (!child.isNull()) child->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
  }
  if (!deleting_) {
    pathGiven_ = false;
    notifyDone(eResultNotFound);
  }
}

void CCmdDeleteFile::onVisitEntry(const SDDI::TCatalogEntryPtr& entry) {
  if (!pathGiven_ || !path_.empty() || deleting_) return;
  traceInfo("CCmdDeleteFile::visitEntry: <" + entry->getName() + ">");
  if (upperCase(entry->getName()) != leafName_) return;
  traceInfo("CCmdDeleteFile::visitEntry: delete file <" + leafName_ + ">");
  deleting_ = true;
  const std::string stored = entry->getName();
  if (!askDevice([&](SDDI::ILogicDevice& d) { return d.deleteCatalogEntry(stored.c_str(), current_, this); })) {
    notifyDone(eResultDeleteFailed);
  }
}

}  // namespace ADX
