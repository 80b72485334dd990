#include "hostlink/adx/cmd_rename.h"

#include "hostlink/adx/adx_trace.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "storage/sdd/catalog_visitors.h"
#include "storage/sddi/node_name.h"

namespace ADX {

CCmdRenameFile::CCmdRenameFile(BTI::ITypedReader& reader, std::int64_t remaining) : CStorageCommand("CCmdRenameFile") {
  const bool read = readRequestFields(
      *this, reader, remaining,
      [this](const std::string& key, CRequestFields& fields, std::uint32_t length) {
        if (key == "SourcePath") {
          path_ = fields.readText(length);
          pathGiven_ = true;
        } else if (key == "DestinationName") {
          destinationName_ = fields.readText(length);
        } else {
          return EField::eUnknown;
        }
        return EField::eTaken;
      },
      [](const std::string& key) { traceWarning("Invalid ID-tag in RenameFile message: " + key); });
  if (!read) pathGiven_ = false;
}

bool CCmdRenameFile::execute() {
  if (!pathGiven_) return false;
  splitPath(false);
  givenLeafName_ = leafName_;
  leafName_ = upperCase(leafName_);
  destinationName_ = upperCase(destinationName_);
  traceInfo("CCmdRenameFile::execute: <" + deviceName_ + "> <" + path_ + "> <" + leafName_ + ">");
  if (!acceptNames()) return false;
  if (!SDDI::acceptNodeName(getTraceSource(), className_, destinationName_)) {
    setResultCode(eResultRenameFailed);
    return false;
  }
  return lookUpDevice();
}

void CCmdRenameFile::onVisitFolder(const SDDI::TCatalogFolderPtr& folder) {
  // Only the root the catalog was opened with comes here: children are
  // compared, not visited, unless they are the file.
  if (!pathGiven_ || folder.isNull() || renameRequested_ || isDone()) return;
  SDDI::TCatalogFolderPtr target = folder;
  if (!path_.empty()) {
    path_ = adjustPath(path_);
    target = SDD::CCatalogEntryFinder().findFolder(getFolder(), path_);
  }
  if (target.isNull()) {
    traceError("CCmdRenameFile::visitFolder: folder <" + path_ + "> not found!");
    notifyDone(eResultFolderNotFound);
    return;
  }
  traceInfo("CCmdRenameFile::visitFolder: found folder <" + target->getName() + ">.");
  if (entryExists(deviceName_, target.get(), destinationName_)) {
    traceInfo("CCmdRenameFile::visitFolder: file <" + destinationName_ + "> already exists.");
    notifyDone(eResultExists);
    return;
  }
  const MMU::CRcPtrConst<PCC::CCatalogNode> file = fileToRename(*target);
  if (!file.isNull()) file->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
  if (!renameRequested_) notifyDone(eResultNotFound);
}

MMU::CRcPtrConst<PCC::CCatalogNode> CCmdRenameFile::fileToRename(const PCC::CCatalogFolder& folder) const {
  // The file of exactly the name the host gave; else the one file whose
  // name matches it without case. Of several files that differ only in
  // case, none of which has the given name, the command cannot tell which
  // was meant: it renames none.
  MMU::CRcPtrConst<PCC::CCatalogNode> found;
  std::size_t withoutCase = 0;
  PCC::CCatalogFolder::CCatalogConstIterator children = folder.getChildren(PCC::kPropertyName, false);
  while (folder.hasNextChild(children)) {
    const MMU::CRcPtrConst<PCC::CCatalogNode> child = folder.nextChild(children);
    if (child.isNull() || !child->isEntry() || upperCase(child->getName()) != leafName_) continue;
    if (child->getName() == givenLeafName_) return child;
    if (withoutCase++ == 0) found = child;
  }
  if (withoutCase <= 1) return found;
  traceError("CCmdRenameFile::visitFolder: " + std::to_string(withoutCase) + " files are named <" + givenLeafName_ +
             "> without regard to case, none exactly; nothing renamed.");
  return {};
}

void CCmdRenameFile::onVisitEntry(const SDDI::TCatalogEntryPtr& entry) {
  if (!pathGiven_ || entry.isNull()) return;
  if (renameRequested_) {
    // The device's answer: the changed entry.
    succeed();
    return;
  }
  if (upperCase(entry->getName()) != leafName_) return;
  traceInfo("CCmdRenameFile::visitEntry: renaming from <" + leafName_ + "> to <" + destinationName_ + ">");
  renameRequested_ = true;
  const SDDI::TPropertiesPtr properties(PARI::CSharedReadParamSet::initSharedParamSet());
  properties->addParameterRc(
      PARI::TParameterConstPtr(new PARI::CParameter(PCC::kPropertyName, new PARI::CVariant(destinationName_))));
  if (!askDevice([&](SDDI::ILogicDevice& d) { return d.changeCatalogEntry(entry, properties, false, this); })) {
    notifyDone(eResultRenameFailed);
  }
}

void CCmdRenameFile::onCatalogChanged(const SDDI::TCatalogFolderPtr& folder) {
  traceInfo("CCmdRenameFile::logicDeviceCatalogChanged <" + (folder.isNull() ? std::string() : folder->getName()) + ">");
  succeed();
}

}  // namespace ADX
