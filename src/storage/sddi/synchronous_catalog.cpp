/*
 * Turns the queued device requests into blocking calls: an operation passes the object itself as
 * callback, waits on waitFlag_ and returns what the answer left in a result field. The answer
 * methods run on the "SDD" thread and store their value before they signal. Construction fetches
 * the device, then its root folder; without a root, later operations return empty results.
 * Counting and finding walk the catalog on the caller's thread, while CDeleteEntries first
 * collects names and then sends one blocking deletion after another. Results and flag are shared,
 * so an object serves one operation at a time.
 */
#include "storage/sddi/synchronous_catalog.h"

#include "platform/oxf/om_thread.h"
#include "storage/pcc/catalog_walker.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddi/sddi_trace.h"
#include "system/tcsi/assertion.h"

namespace SDDI {
namespace {

constexpr const char* kCatalogSource = "sddi/defaultconfig/csynchronousstoragedevicecatalog";

// A wait for an answer on the thread that brings the answers never ends:
// that is refused before anything is asked.
void requireWaitingThread(const char* who) {
  const IDeviceMGR* const manager = IDeviceMGR::getInstance();
  // Passes when there is no manager, when it has no thread, or when the caller runs on a different
  // thread.
  if (manager == nullptr || manager->peekThread() == nullptr ||
      oxf::OMThread::getCurrentThread() != manager->peekThread()) {
    return;
  }
  traceLine(TCSI::eTraceError,
            std::string(who) +
                ": a blocking request on the storage thread \"SDD\", which would wait for ever "
                "for its own answer");
  TCSI::assertionFailed(kCatalogSource, __LINE__);
}

// Parents and visited nodes come as pointers to const, while requests and results need non-const
// ones; this makes a counted pointer to the same node, and null stays null.
template <class TNode>
MMU::CRcPtr<TNode> mutableOf(const MMU::CRcPtrConst<TNode>& node) {
  return MMU::CRcPtr<TNode>(const_cast<TNode*>(node.get()));
}

// Lists the folder's children in the factory's order and lets each accept
// the visitor.
void visitChildren(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder,
                   PCC::IConstCatalogVisitor& visitor) {
  // All children are gathered before the first is visited, and the vector's counted pointers hold
  // them until the loop is done.
  std::vector<MMU::CRcPtrConst<PCC::CCatalogNode>> children;
  folder->listChildren(PCC::kAllProperties, true, children);
  for (const MMU::CRcPtrConst<PCC::CCatalogNode>& child : children) child->accept(&visitor);
}

// A missing value and a null variant both count as no value.
bool holdsValue(const PARI::CParameter& parameter) {
  const PARI::CVariant* value = parameter.getValue(PARI::TEMP, true);
  return value != nullptr && !value->isNull();
}

}  // namespace

// ---- construction ----

CSynchronousStorageDeviceCatalog::CSynchronousStorageDeviceCatalog(const std::string& deviceName) {
  open(deviceName, nullptr);
}

CSynchronousStorageDeviceCatalog::CSynchronousStorageDeviceCatalog(
    const std::string& deviceName, const PARI::IParameterSet& filter) {
  open(deviceName, &filter);
}

// Takes device and root as given and asks nothing; with a null root, startOperation refuses every
// operation.
CSynchronousStorageDeviceCatalog::CSynchronousStorageDeviceCatalog(
    ILogicDevice* device, const TCatalogFolderPtr& rootFolder)
    : rootFolder_(rootFolder), device_(device) {
  TCSI::assertThat(device != nullptr, kCatalogSource);
}

void CSynchronousStorageDeviceCatalog::open(const std::string& deviceName,
                                            const PARI::IParameterSet* filter) {
  IDeviceMGR* const manager = IDeviceMGR::getInstance();
  if (manager == nullptr) {
    traceLine(TCSI::eTraceError, "CUIStorageDevice: no SDDI::IDeviceMGR available!");
    return;
  }
  requireWaitingThread("CSynchronousStorageDeviceCatalog");
  // The name and the filter belong to the constructor's caller; the waits keep the caller here,
  // and both alive, until the answers have come.
  manager->getDeviceByName(deviceName.c_str(), this);
  waitFlag_.wait();
  // Null is the answer for an unknown name. The root then stays null too, which later operations
  // test.
  if (device_ == nullptr) return;
  if (filter != nullptr) {
    device_->openCatalogPF(filter, this);
  } else {
    device_->openCatalog(this);
  }
  waitFlag_.wait();
  // An error answer ends the wait without setting the root, so null here means that the catalog
  // was not opened.
  if (rootFolder_.isNull()) {
    traceLine(TCSI::eTraceError, "StorageDevice: " + deviceName + " not available");
  }
}

// ---- answers ----

void CSynchronousStorageDeviceCatalog::deviceNotificationReceiveKnownDevices(
    CDeviceEnumerator* devices) {
  // The receiver owns the enumerator. No signal is given, because this class never waits for a
  // device list, and an extra signal could end a later wait too early.
  delete devices;
}

void CSynchronousStorageDeviceCatalog::deviceNotificationReceiveDevice(ILogicDevice* device) {
  device_ = device;
  waitFlag_.signal();
}

// Stores nothing: the result field that startOperation cleared stays null, and that is how the
// caller learns of the failure.
void CSynchronousStorageDeviceCatalog::logicDeviceError() { waitFlag_.signal(); }

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveEntry(const TCatalogEntryPtr& entry) {
  entryResult_ = entry;
  waitFlag_.signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveFolder(const TCatalogFolderPtr& folder) {
  // The first folder to arrive is the root that open waits for; once a root is set, folder answers
  // such as that of changeCatalogFolder go to folderResult_.
  if (rootFolder_.isNull()) {
    rootFolder_ = folder;
  } else {
    folderResult_ = folder;
  }
  waitFlag_.signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveReader(const TCatalogReaderPtr& reader) {
  readerResult_ = reader;
  waitFlag_.signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceReceiveWriter(const TCatalogWriterPtr& writer) {
  writerResult_ = writer;
  waitFlag_.signal();
}

void CSynchronousStorageDeviceCatalog::logicDeviceSuccess() { waitFlag_.signal(); }

// ---- operations ----

bool CSynchronousStorageDeviceCatalog::startOperation(bool hasSubject) {
  // Cleared even when the operation is then refused, so no result of an earlier operation can be
  // taken for a new one.
  entryResult_ = TCatalogEntryPtr();
  readerResult_ = TCatalogReaderPtr();
  writerResult_ = TCatalogWriterPtr();
  folderResult_ = TCatalogFolderPtr();
  // A root is present only together with a device, so callers may use device_ without a test of
  // their own once this returns true.
  return hasSubject && !rootFolder_.isNull();
}

TCatalogEntryPtr CSynchronousStorageDeviceCatalog::changeCatalogEntry(
    const TCatalogEntryPtr& entry, const TPropertiesPtr& properties, bool removeContent) {
  if (!startOperation(!entry.isNull())) return {};
  requireWaitingThread("CSynchronousStorageDeviceCatalog");
  device_->changeCatalogEntry(entry, properties, removeContent, this);
  waitFlag_.wait();
  return entryResult_;
}

TCatalogFolderPtr CSynchronousStorageDeviceCatalog::changeCatalogFolder(
    const TCatalogFolderPtr& folder, const TPropertiesPtr& properties) {
  if (!startOperation(!folder.isNull())) return {};
  requireWaitingThread("CSynchronousStorageDeviceCatalog");
  device_->changeCatalogFolder(folder, properties, this);
  waitFlag_.wait();
  return folderResult_;
}

TCatalogEntryPtr CSynchronousStorageDeviceCatalog::createCatalogEntry(
    const TCatalogFolderPtr& parent, const std::string& name, const TPropertiesPtr& properties) {
  if (!startOperation(!parent.isNull())) return {};
  requireWaitingThread("CSynchronousStorageDeviceCatalog");
  device_->createCatalogEntry(name.c_str(), properties, parent, this);
  waitFlag_.wait();
  return entryResult_;
}

bool CSynchronousStorageDeviceCatalog::deleteCatalogEntry(const TCatalogEntryPtr& entry) {
  // A null entry still goes through startOperation, which clears the old results and answers
  // false.
  if (entry.isNull()) return startOperation(false);
  return deleteCatalogEntry(mutableOf(entry->getParent()), entry->getName());
}

bool CSynchronousStorageDeviceCatalog::deleteCatalogEntry(const TCatalogFolderPtr& folder, const std::string& name) {
  if (!startOperation(!folder.isNull())) return false;
  requireWaitingThread("CSynchronousStorageDeviceCatalog");
  device_->deleteCatalogEntry(name.c_str(), folder, this);
  waitFlag_.wait();
  return true;
}

TCatalogReaderPtr CSynchronousStorageDeviceCatalog::openCatalogEntryReader(
    const TCatalogEntryPtr& entry) {
  if (!startOperation(!entry.isNull())) return {};
  requireWaitingThread("CSynchronousStorageDeviceCatalog");
  device_->openCatalogEntryReader(entry, this);
  waitFlag_.wait();
  return readerResult_;
}

TCatalogWriterPtr CSynchronousStorageDeviceCatalog::openCatalogEntryWriter(
    const TCatalogEntryPtr& entry) {
  if (!startOperation(!entry.isNull())) return {};
  requireWaitingThread("CSynchronousStorageDeviceCatalog");
  device_->openCatalogEntryWriter(entry, this);
  waitFlag_.wait();
  return writerResult_;
}

void CSynchronousStorageDeviceCatalog::deleteAllEntries(const TCatalogFolderPtr& folder,
                                                        bool recursive) {
  if (!startOperation(!folder.isNull())) return;
  // The helper is its own callback with its own flag, so these answers do not touch this object's
  // result fields.
  CDeleteEntries deletions(device_, folder, recursive);
  // The work is done in the condition: with three pending entries deleteNext deletes and answers
  // true, true, false, and the loop ends after the third deletion.
  while (deletions.deleteNext()) {
  }
}

int CSynchronousStorageDeviceCatalog::countEntries(const TCatalogFolderPtr& folder,
                                                   bool recursive) {
  if (!startOperation(!folder.isNull())) return 0;
  // The constructor does the whole walk, so the count is ready at once. No request is sent, hence
  // no thread check.
  return CCountEntries(folder, recursive).getCount();
}

TCatalogEntryPtr CSynchronousStorageDeviceCatalog::findEntryByProperty(
    const TCatalogFolderPtr& folder, const PARI::TParameterConstPtr& property) {
  if (!startOperation(!folder.isNull() && !property.isNull())) return {};
  PCC::CCatalogWalker walker;
  return walker.collect(folder, property);
}

TCatalogEntryPtr CSynchronousStorageDeviceCatalog::findEntryByProperties(
    const TCatalogFolderPtr& folder, const PARI::IParameterSet& properties) {
  if (!startOperation(!folder.isNull())) return {};
  PCC::CCatalogWalker walker;
  return walker.collect(folder, properties);
}

TCatalogFolderPtr CSynchronousStorageDeviceCatalog::findFolder(
    const TCatalogFolderPtr& folder, const PARI::TParameterConstPtr& property) {
  if (!startOperation(!folder.isNull() && !property.isNull())) return {};
  // The result is a counted pointer, so the folder outlives the temporary finder.
  return CFindFolder(folder, property).getResult();
}

// ---- counting ----

CCountEntries::CCountEntries(const TCatalogFolderPtr& folder, bool recursive)
    : recursive_(recursive) {
  folder->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
}

void CCountEntries::visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>&) { ++count_; }

void CCountEntries::visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) {
  if (!descend_) return;
  // Cleared before the children are visited, so each subfolder returns at the test above. A folder
  // with 2 entries and a subfolder holding 3 counts 2 this way, and 5 when recursive.
  if (!recursive_) descend_ = false;
  visitChildren(folder, *this);
}

// ---- deleting ----

CDeleteEntries::CDeleteEntries(ILogicDevice* device, const TCatalogFolderPtr& folder,
                               bool recursive)
    : recursive_(recursive), device_(device) {
  // Only collects; nothing is deleted until deleteNext is called, so the walk never meets a folder
  // that its own deletions are changing.
  folder->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
}

bool CDeleteEntries::deleteNext() {
  if (!hasNext()) return false;
  requireWaitingThread("CDeleteEntries");
  // The index moves on before the answer is known, so each entry is requested once, whatever the
  // device answers. The reference stays valid during the wait because pending_ grows only while
  // the walk runs.
  const CPending& deletion = pending_[next_++];
  device_->deleteCatalogEntry(deletion.name.c_str(), deletion.folder, this);
  waitFlag_.wait();
  return hasNext();
}

void CDeleteEntries::visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) {
  // Keeps what the delete request needs, the name and the parent folder, not the entry itself.
  pending_.push_back({entry->getName(), mutableOf(entry->getParent())});
}

void CDeleteEntries::visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) {
  if (!descend_) return;
  // As in counting, this limits the collection to the direct entries of the starting folder;
  // subfolders themselves are never listed for deletion.
  if (!recursive_) descend_ = false;
  visitChildren(folder, *this);
}

// ---- finding a folder ----

CFindFolder::CFindFolder(const TCatalogFolderPtr& folder, const PARI::TParameterConstPtr& property)
    : property_(property) {
  // A property without a value matches no folder: the walk is skipped and the result stays null.
  // visitFolder relies on this test when it dereferences property_.
  if (!property_.isNull() && holdsValue(*property_)) {
    folder->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
  }
}

void CFindFolder::visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) {
  const PARI::TParameterConstPtr mine = folder->getProperty(property_->getId());
  // The starting folder is compared as well, so it can itself be the result.
  if (!mine.isNull() && mine->isValueEqual(*property_)) result_ = mutableOf(folder);
  // Children are searched only while nothing has been found, so the walk does not go below a
  // matching folder.
  if (result_.isNull()) visitChildren(folder, *this);
}

}  // namespace SDDI
