/*
 * Runs a browser over one storage device's catalogue: it finds the device by name, opens its root
 * folder, and offers the current folder's nodes as positions of a value model. Device answers and
 * requests such as acquiring a device or opening a folder are posted as events, and the state
 * handlers further down act on them. Folder changes pass through refresh, which drops the cached
 * node models, marks the listing stale and notifies client and widgets; the listing is then
 * rebuilt at its next read. The device pointer and name are also read by the device manager's
 * notifications, so setDevice writes them under a lock.
 */
#include "ui/util/uicutil/storage_device_catalog.h"

#include <cmath>
#include <utility>

#include "parameters/pari/variant.h"
#include "storage/pcc/catalog_walker.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"
#include "ui/util/uicutil/internal/storage_device_catalog_states.h"
#include "ui/util/uicutil/uicutil_events.h"
#include "ui/util/uicutil/uicutil_trace.h"

namespace UICUtil {

namespace {

constexpr const char* kSource = "uicutil/cuistoragedevicecatalog";
constexpr const char* kPlaceholderName = "Empty";

using oxf::OMEvent;
using oxf::eEventConsumed;
using oxf::eEventNotConsumed;
using oxf::TakeEventStatus;

// Parents and listed nodes come back as const pointers, while the folder members are not const.
// This gives a counted, mutable pointer to the same node, and a null one stays null.
template <class TNode>
MMU::CRcPtr<TNode> mutableOf(const MMU::CRcPtrConst<TNode>& node) {
  return MMU::CRcPtr<TNode>(const_cast<TNode*>(node.get()));
}

bool holdsValue(const PARI::CParameter& parameter) { return !parameter.isValueNull(PARI::TEMP, true); }

// A parameter without a value counts as false, so "none" covers both an unset and a false
// parameter.
bool boolValue(const PARI::CParameter& parameter) {
  return holdsValue(parameter) && parameter.getValue(PARI::TEMP, true)->getBool();
}

// One node against one property parameter. The node rule (listing filter,
// counting): a node without the property never matches, and for thumbnails
// only whether both have a value counts. The entry rule (selection, the
// enable filter set) also lets an entry without the sideways-motion
// property match a parameter that says "none".
bool matchesProperty(const PCC::CCatalogNode* node, const PARI::TParameterConstPtr& parameter,
                     bool entryRule) {
  // No parameter means no restriction, so this comes before the node check and even a null node
  // passes.
  if (parameter.isNull()) return true;
  if (node == nullptr) return false;
  const std::int32_t id = parameter->getId();
  const PARI::TParameterConstPtr property = node->getProperty(id);
  // For example, an entry without the sideways-motion property passes a false parameter under the
  // entry rule, but fails the same parameter under the node rule.
  if (property.isNull()) return entryRule && id == kCatalogSidewayMotion && !boolValue(*parameter);
  // Only presence is compared: a parameter with a value matches each node that has a thumbnail
  // value, whatever the two contain.
  if (id == kCatalogThumbnail) return holdsValue(*parameter) == holdsValue(*property);
  return property->isValueEqual(*parameter);
}

void traceInfo(const char* who, const char* operation) {
  traceLine(TCSI::eTraceInfo, std::string(who) + operation);
}

}  // namespace

// The parameters are joined by "and", and the first mismatch ends the search. An empty set matches
// everything.
bool detail::matchesSet(const PCC::CCatalogNode* node, const PARI::IParameterSet& set) {
  PARI::IParameterSet::Iterator it = set.begin();
  while (set.hasNext(it)) {
    if (!matchesProperty(node, set.getNext(it), true)) return false;
  }
  return true;
}

using detail::matchesSet;

// ---- the listing ----

void CCatalogListing::setFolder(const SDDI::TCatalogFolderPtr& folder, CUIStorageDeviceCatalog* owner) {
  // The owner is needed because update reads its sort order, filter, flags and client. Those are
  // read at rebuild time, so a change to one of them shows only after this method has marked the
  // listing stale again.
  TCSI::assertThat(owner != nullptr, kSource);
  owner_ = owner;
  folder_ = folder;
  nodes_.clear();
  stale_ = true;
}

std::size_t CCatalogListing::size() {
  update();
  return nodes_.size();
}

bool CCatalogListing::empty() {
  update();
  return nodes_.empty();
}

TCatalogNodeConstPtr CCatalogListing::at(std::int32_t position) {
  update();
  // The signed check comes first, since a position of -1 cast to an unsigned size would become a
  // huge number. A position outside the list gives a null node, which also makes front() work on
  // an empty list.
  if (position < 0 || static_cast<std::size_t>(position) >= nodes_.size()) return {};
  return nodes_[static_cast<std::size_t>(position)];
}

TCatalogNodeConstPtr CCatalogListing::front() { return at(0); }

const CCatalogListing::TNodes& CCatalogListing::nodes() {
  update();
  return nodes_;
}

void CCatalogListing::removeAt(std::size_t position) {
  // The rebuild must come first, or a stale listing would later bring the erased node back. Only
  // this cached list loses the node; the folder itself is untouched, and the next rebuild reads it
  // again.
  update();
  if (position < nodes_.size()) nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(position));
}

void CCatalogListing::update() {
  if (!stale_) return;
  // Cleared before the build, because the client is called during it. If the client reads the
  // listing from there, it gets the part built so far instead of starting a second build.
  stale_ = false;
  nodes_.clear();
  if (folder_.isNull()) return;
  const auto placeholder = [this] {
    auto* entry = new PCC::CCatalogEntry(kPlaceholderName, folder_.get());
    entry->setFlag(kNodePlaceholder);
    nodes_.emplace_back(entry);
  };
  // Placeholders are added outside the loop, so neither the filter nor the client can reject them.
  // With both flags set, a folder with 3 accepted children lists 5 nodes.
  if (owner_->hasListingFlag(kListingPlaceholderFirst)) placeholder();
  std::vector<TCatalogNodeConstPtr> children;
  folder_->listChildren(owner_->sortProperty_, owner_->sortAscending_, children);
  CUIStorageDeviceCatalog::ICatalogCB* const client = owner_->client_;
  for (const TCatalogNodeConstPtr& child : children) {
    // The property filter runs before the client, which is therefore asked only about nodes that
    // passed it. Without a client, the filter alone decides.
    if (!matchesProperty(child.get(), owner_->listingFilter_, false)) continue;
    if (client != nullptr) {
      const bool accepted =
          child->isEntry()
              ? client->acceptEntry(MMU::CRcPtrConst<PCC::CCatalogEntry>(
                    static_cast<const PCC::CCatalogEntry*>(child.get())))
              : client->acceptFolder(MMU::CRcPtrConst<PCC::CCatalogFolder>(
                    static_cast<const PCC::CCatalogFolder*>(child.get())));
      if (!accepted) continue;
    }
    nodes_.push_back(child);
  }
  if (owner_->hasListingFlag(kListingPlaceholderLast)) placeholder();
}

// ---- the device's callbacks ----

void CUISDClientCB::logicDeviceCatalogChanged(const SDDI::TCatalogFolderPtr& folder) {
  traceInfo("CUISDClientCB: ", "logicDeviceCatalogChanged");
  catalog_.catalogChanged(folder);
}

void CUISDClientCB::logicDeviceError() {
  traceLine(TCSI::eTraceError, "CUISDClientCB: logicDeviceError");
  catalog_.reportDeviceError();
}

void CUISDClientCB::logicDeviceReceiveEntry(const SDDI::TCatalogEntryPtr& entry) {
  traceInfo("CUISDClientCB: ", "logicDeviceReceiveEntry");
  catalog_.receiveEntry(entry);
}

void CUISDClientCB::logicDeviceReceiveEntryName(const std::string& name) {
  traceInfo("CUISDClientCB: ", "logicDeviceReceiveEntryName");
  catalog_.receiveEntryName(name);
}

void CUISDClientCB::logicDeviceReceiveFolder(const SDDI::TCatalogFolderPtr& folder) {
  traceInfo("CUISDClientCB: ", "logicDeviceReceiveFolder");
  catalog_.receiveFolder(folder);
}

void CUISDClientCB::logicDeviceReceiveReader(const SDDI::TCatalogReaderPtr& reader) {
  traceInfo("CUISDClientCB: ", "logicDeviceReceiveReader");
  catalog_.receiveReader(reader);
}

void CUISDClientCB::logicDeviceReceiveWriter(const SDDI::TCatalogWriterPtr& writer) {
  traceInfo("CUISDClientCB: ", "logicDeviceReceiveWriter");
  catalog_.receiveWriter(writer);
}

void CUISDClientCB::logicDeviceSuccess() {
  traceInfo("CUISDClientCB: ", "logicDeviceSuccess");
  catalog_.reportDeviceSuccess();
}

void CUISDNotificationCB::deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) {
  // The enumerator is handed over with the call, so it must be deleted here although its devices
  // are not used.
  delete devices;
}

void CUISDNotificationCB::deviceNotificationOnActivated(SDDI::ILogicDevice* device) {
  bool ours = false;
  bool awaited = false;
  {
    // The lock covers only the comparison with the fields that setDevice writes. The event is
    // posted after it is released, so no queue work happens under the lock.
    const std::lock_guard lock(catalog_.deviceLock_);
    ours = device != nullptr && device == catalog_.device_;
    // A device also counts when none is held yet and its name is the requested one. This lets a
    // device that becomes active later answer a request that is still open.
    awaited = !ours && catalog_.device_ == nullptr && catalog_.hasDeviceName_ && device != nullptr &&
              device->getName() == catalog_.deviceName_;
  }
  if (ours) traceInfo("CUISDNotificationCB: ", "deviceNotificationOnActivated");
  if (ours || awaited) catalog_.deviceActivated();
}

void CUISDNotificationCB::deviceNotificationOnPassivated(SDDI::ILogicDevice* device) {
  bool ours = false;
  {
    const std::lock_guard lock(catalog_.deviceLock_);
    ours = device != nullptr && device == catalog_.device_;
  }
  // Only the held device matters here. Once requestDevice has cleared the pointer, news about the
  // former device ends at this line.
  if (!ours) return;
  traceInfo("CUISDNotificationCB: ", "deviceNotificationOnPassivated");
  catalog_.devicePassivated();
}

void CUISDNotificationCB::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) {
  traceInfo("CUISDNotificationCB: ", "deviceNotificationReceiveDevice");
  catalog_.receiveDevice(device);
}

// ---- the client's requests ----

void CUIStorageDeviceCatalog::ICatalogCB::openEntryReader(const SDDI::TCatalogEntryPtr& entry) {
  if (catalog_ == nullptr) return;
  // The entry is kept before the request goes out, because the reader arrives later without it;
  // the idle state then passes the remembered entry to the client together with the reader.
  entry_ = entry;
  catalog_->openEntryReader(entry);
}

void CUIStorageDeviceCatalog::ICatalogCB::openEntryWriter(const SDDI::TCatalogEntryPtr& entry) {
  if (catalog_ == nullptr) return;
  entry_ = entry;
  catalog_->openEntryWriter(entry);
}

void CUIStorageDeviceCatalog::ICatalogCB::makeUniqueEntryName() {
  if (catalog_ != nullptr) catalog_->makeUniqueEntryName();
}

void CUIStorageDeviceCatalog::ICatalogCB::changeEntry(const SDDI::TCatalogEntryPtr& entry,
                                                      const SDDI::TPropertiesPtr& properties,
                                                      bool flag) {
  if (catalog_ == nullptr) return;
  entry_ = entry;
  catalog_->changeEntry(entry, properties, flag);
}

void CUIStorageDeviceCatalog::ICatalogCB::createEntry(const std::string& name,
                                                      const SDDI::TPropertiesPtr& properties) {
  if (catalog_ == nullptr) return;
  // This request has only a name and no entry object, so an entry remembered from an earlier
  // request is cleared and cannot be paired with this one.
  entry_ = {};
  catalog_->createEntry(name, properties);
}

void CUIStorageDeviceCatalog::ICatalogCB::deleteEntry(const std::string& name) {
  if (catalog_ == nullptr) return;
  entry_ = {};
  catalog_->deleteEntry(name);
}

void CUIStorageDeviceCatalog::ICatalogCB::deleteAllEntries() {
  if (catalog_ == nullptr) return;
  entry_ = {};
  catalog_->deleteAllEntries();
}

void CUIStorageDeviceCatalog::ICatalogCB::emptyAllEntries() {
  if (catalog_ == nullptr) return;
  entry_ = {};
  catalog_->emptyAllEntries();
}

void CUIStorageDeviceCatalog::ICatalogCB::overwriteEntry(const SDDI::TCatalogEntryPtr& entry,
                                                         const SDDI::TPropertiesPtr& properties) {
  if (catalog_ == nullptr) return;
  entry_ = entry;
  catalog_->overwriteEntry(entry, properties);
}

// ---- the states ----

// ---- construction and life cycle ----

CUIStorageDeviceCatalog::CUIStorageDeviceCatalog(oxf::OMThread* thread)
    : OMReactive(thread), states_(std::make_unique<CStates>(*this)) {}

CUIStorageDeviceCatalog::~CUIStorageDeviceCatalog() {
  // The models were made with a pointer to this catalogue, so they are released first. The
  // timeouts are cancelled as well, so that none can fire for a destroyed object.
  releaseModels();
  cancelTimeout(changeTimeout_);
  cancelTimeout(deletionTimeout_);
}

bool CUIStorageDeviceCatalog::create() {
  // Both callback objects must exist before initialize and acquireDevice take effect, because
  // their raw pointers are handed to the device manager and the device.
  notificationCB_ = std::make_unique<CUISDNotificationCB>(*this);
  clientCB_ = std::make_unique<CUISDClientCB>(*this);
  goToParent_ = new CGoToParentFolderModel(this);
  selectedNode_ = new CSelectedNodePresentationModel(this);
  freeSpace_ = new CModelDeviceFreeSpacePercentage(this);
  hasEntries_ = new CModelHasEntries(this);
  goToParent_->addRef();
  selectedNode_->addRef();
  freeSpace_->addRef();
  hasEntries_->addRef();
  // The catalogue's own reference for its life in the UI tree; terminate gives it back.
  addRef();
  return true;
}

bool CUIStorageDeviceCatalog::resolveRelations() {
  deviceManager_ = SDDI::IDeviceMGR::getInstance();
  if (deviceManager_ == nullptr) {
    // A missing manager is only reported. Start-up goes on, and the places that use the manager
    // check it for null.
    traceLine(TCSI::eTraceError, "CUIStorageDevice: no SDDI::IDeviceMGR available!");
  }
  return true;
}

void CUIStorageDeviceCatalog::initialize(UICI::CUIConfirmationTokenPtr token) {
  post(new evUICUtilInitialize(std::move(token)));
}

void CUIStorageDeviceCatalog::deinitialize(UICI::CUIConfirmationTokenPtr token) {
  post(new evUICUtilDeinitialize(std::move(token)));
}

bool CUIStorageDeviceCatalog::startBehavior(oxf::OMThread* thread) {
  setReactiveThread(thread);
  return OMReactive::startBehavior();
}

void CUIStorageDeviceCatalog::terminate() { release(); }

// The end goes through the event queue, so events already waiting are handled first.
// onStorageDevice then answers the event with the terminate status.
void CUIStorageDeviceCatalog::destroy() { post(new evUICUtilTerminate); }

bool CUIStorageDeviceCatalog::onTimeoutCancelled(oxf::OMTimeoutHandle handle) {
  // An unset timeout has a null handle too, so without the null check a null argument would match
  // it and be reported as known.
  if (!handle.isNull() && handle == changeTimeout_) {
    changeTimeout_.reset();
    return true;
  }
  if (!handle.isNull() && handle == deletionTimeout_) {
    deletionTimeout_.reset();
    return true;
  }
  return false;
}

void CUIStorageDeviceCatalog::post(OMEvent* event, std::source_location where) {
  // An accepted event belongs to the receiver. A refused one is still ours: it is deleted here,
  // and the failure is reported with the line held in the given source location.
  if (send(event)) return;
  delete event;
  TCSI::assertionFailed(kSource, static_cast<std::int32_t>(where.line()));
}

TakeEventStatus CUIStorageDeviceCatalog::handleEvent(OMEvent& ev) {
  // A deletion step and a client's "delete all" request share one event id, and this counter tells
  // them apart. With one step queued, the next such event is taken as the step and the count drops
  // to 0; another one after it is a request. The flag is worked out anew for each event, before a
  // state handler can read it.
  takingDeletionStep_ = ev.getId() == evUICUtilSDDeleteAllCatalogEntriesId && queuedDeletionSteps_ > 0;
  if (takingDeletionStep_) --queuedDeletionSteps_;
  return OMReactive::handleEvent(ev);
}

const char* CUIStorageDeviceCatalog::getStateName() const noexcept {
  const oxf::OMState* state = getRootState();
  // Goes down through the active substates to the innermost one. If only the root is reached, no
  // state is active yet and the name is empty.
  while (state != nullptr && state->isComposite()) {
    const oxf::OMState* const inner = static_cast<const oxf::OMOrState*>(state)->getActiveSubstate();
    if (inner == nullptr) break;
    state = inner;
  }
  return state != nullptr && state != getRootState() ? state->getName() : "";
}

// ---- the device's answers become events ----

void CUIStorageDeviceCatalog::receiveDevice(SDDI::ILogicDevice* device) {
  // A null device posts nothing, so the machine stays in its acquiring state. An activation of the
  // requested device can still repeat the request from there.
  if (device != nullptr) post(new evUICUtilSDReceiveDevice(device));
}
void CUIStorageDeviceCatalog::deviceActivated() { post(new evUICUtilDeviceActivated); }
void CUIStorageDeviceCatalog::devicePassivated() { post(new evUICUtilDevicePassivated); }
void CUIStorageDeviceCatalog::catalogChanged(const SDDI::TCatalogFolderPtr& folder) {
  post(new evUICUtilPCCCatalogChanged(folder));
}
void CUIStorageDeviceCatalog::receiveFolder(const SDDI::TCatalogFolderPtr& folder) {
  post(new evUICUtilPCCReceiveFolder(folder));
}
void CUIStorageDeviceCatalog::receiveEntry(const SDDI::TCatalogEntryPtr& entry) {
  post(new evUICUtilPCCReceiveEntry(entry));
}
void CUIStorageDeviceCatalog::receiveEntryName(const std::string& name) {
  post(new evUICUtilSDReceiveEntryName(name));
}
void CUIStorageDeviceCatalog::receiveReader(const SDDI::TCatalogReaderPtr& reader) {
  post(new evUICUtilSDReceiveReader(reader));
}
void CUIStorageDeviceCatalog::receiveWriter(const SDDI::TCatalogWriterPtr& writer) {
  post(new evUICUtilSDReceiveWriter(writer));
}
void CUIStorageDeviceCatalog::reportDeviceError() { post(new evUICUtilSDError); }
void CUIStorageDeviceCatalog::reportDeviceSuccess() { post(new evUICUtilSDSuccess); }

// ---- configuration ----

void CUIStorageDeviceCatalog::setCatalogCB(ICatalogCB* client) {
  // The old client is detached before the new one is stored, so it can no longer send requests
  // here. The new one learns the current folder at once, which may be null.
  if (client_ != nullptr) client_->setCatalog(nullptr);
  client_ = client;
  if (client_ == nullptr) return;
  client_->setCatalog(this);
  client_->onFolderChanged(currentFolder_);
}

void CUIStorageDeviceCatalog::setSortOrder(std::int32_t propertyId, bool ascending) {
  if (propertyId == sortProperty_ && ascending == sortAscending_) return;
  sortProperty_ = propertyId;
  sortAscending_ = ascending;
  // The index is set directly because refresh notifies anyway; setSelectedIndex would add a second
  // notification. The old position means nothing in the new order.
  selectedIndex_ = -1;
  refresh();
}

void CUIStorageDeviceCatalog::setPropertyFilter(const PARI::TParameterConstPtr& parameter) {
  // A null parameter clears the whole set, one with a value joins the set, and one without a value
  // removes the parameter of the same id. This set does not take nodes out of the listing: it is
  // handed to the node models and limits which entries can be selected.
  if (parameter.isNull()) {
    enableFilter_.detachAll();
  } else if (holdsValue(*parameter)) {
    enableFilter_.addSharedParameterPtr(parameter);
  } else {
    enableFilter_.removeParameter(parameter->getId());
  }
  refresh();
}

void CUIStorageDeviceCatalog::setFilterProperty(const PARI::TParameterConstPtr& parameter) {
  // Only null after null is skipped. Setting the same parameter again rebuilds the listing, so a
  // changed value inside it takes effect.
  if (listingFilter_.isNull() && parameter.isNull()) return;
  listingFilter_ = parameter;
  selectedIndex_ = -1;
  refresh();
}

void CUIStorageDeviceCatalog::setListingFlag(std::uint32_t mask, bool on) {
  // With flags 1 and mask 2, switching on gives 3 and switching off again gives 1; bits outside
  // the mask keep their state.
  listingFlags_ = on ? (listingFlags_ | mask) : (listingFlags_ & ~mask);
  refresh();
}

// ---- browsing ----

void CUIStorageDeviceCatalog::acquireDevice(const char* name, const PARI::TParameterConstPtr& selection,
                                            bool notify) {
  // True when the named device already shows its root folder and nothing is to be selected.
  // Repeating the request would empty the view and load the same folder again.
  const bool showing = selection.isNull() && device_ != nullptr && parentFolder_.isNull() &&
                       !rootFolder_.isNull() && name != nullptr && hasDeviceName_ &&
                       deviceName_ == name;
  if (showing) return;
  TCSI::assertThat(name != nullptr, kSource);
  // The view is emptied right away, before the posted event is handled, so widgets stop showing
  // the old folder. The device itself is exchanged later, in requestDevice.
  rootFolder_ = {};
  setCurrentFolder({});
  post(new evUICUtilSDAcquire(name, selection, notify));
}

void CUIStorageDeviceCatalog::openFolder(const SDDI::TCatalogFolderPtr& folder) {
  post(new evUICUtilPCCOpenFolder(folder));
}

const char* CUIStorageDeviceCatalog::getDeviceName() const noexcept {
  // Null means that no name was requested, which differs from an empty name. The pointer is valid
  // only until the name changes.
  return hasDeviceName_ ? deviceName_.c_str() : nullptr;
}

TCatalogNodeConstPtr CUIStorageDeviceCatalog::getNodeAt(std::int32_t index) {
  return listing_.at(index);
}

TCatalogNodeConstPtr CUIStorageDeviceCatalog::findNodeByName(const std::string& name) {
  const std::int32_t index = indexOfName(name);
  return index < 0 ? TCatalogNodeConstPtr() : listing_.at(index);
}

std::int32_t CUIStorageDeviceCatalog::indexOfNode(const PCC::CCatalogNode* node) {
  if (currentFolder_.isNull()) return -1;
  const CCatalogListing::TNodes& nodes = listing_.nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // Nodes are compared by identity, so an equal node from another listing of the folder is not
    // found.
    if (nodes[i].get() == node) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t CUIStorageDeviceCatalog::indexOfName(const std::string& name) {
  if (currentFolder_.isNull()) return -1;
  const CCatalogListing::TNodes& nodes = listing_.nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // The first node with the name wins, whether it is an entry or a folder.
    if (nodes[i]->getName() == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t CUIStorageDeviceCatalog::countMatchingEntries(
    const PARI::TParameterConstPtr& parameter) const {
  if (currentFolder_.isNull()) return 0;
  std::vector<TCatalogNodeConstPtr> children;
  // The children come straight from the folder, so the listing filter, the client's choice and the
  // placeholders have no influence on the count. A null parameter counts all entries.
  currentFolder_->listChildren(PCC::kAllProperties, true, children);
  std::int32_t count = 0;
  for (const TCatalogNodeConstPtr& child : children) {
    if (child->isEntry() && matchesProperty(child.get(), parameter, false)) ++count;
  }
  return count;
}

bool CUIStorageDeviceCatalog::hasEntries() {
  for (const TCatalogNodeConstPtr& node : listing_.nodes()) {
    if (node->isEntry()) return true;
  }
  return false;
}

bool CUIStorageDeviceCatalog::removeFromListing(const std::string& name) {
  const std::int32_t index = indexOfName(name);
  if (index < 0) return false;
  listing_.removeAt(static_cast<std::size_t>(index));
  // Node models are cached by position, and removing position 2 turns the former 3 into 2. All of
  // them are dropped so that no position shows its former node.
  releaseNodeModels();
  selectedIndex_ = -1;
  notifyChanged();
  notifyListingModels();
  return true;
}

SDDI::TCatalogEntryPtr CUIStorageDeviceCatalog::selectEntryUnderRoot(
    const PARI::TParameterConstPtr& parameter, bool notify) {
  SDDI::TCatalogEntryPtr result;
  if (!rootFolder_.isNull() && !parameter.isNull()) {
    PCC::CCatalogWalker walker;
    SDDI::TCatalogEntryPtr found = walker.collect(rootFolder_, parameter);
    // The listing filter is checked here as well, because the walker searches the folders and not
    // the filtered listing. An entry that fails either filter is treated as not found and clears
    // the selection.
    if (!found.isNull() && matchesProperty(found.get(), listingFilter_, true) &&
        matchesSet(found.get(), enableFilter_)) {
      result = found;
    }
  }
  if (result.isNull()) {
    setSelectedIndex(-1);
    return result;
  }
  const SDDI::TCatalogFolderPtr parent = mutableOf(result->getParent());
  if (!parent.isNull()) {
    // The folder must change first, since the position looked up below belongs to the listing of
    // the new folder. If that folder is already shown, nothing is rebuilt.
    setCurrentFolder(parent);
    // A disabled catalogue changes folder but selects nothing and tells the client nothing,
    // although the entry is still returned.
    if (isEnabled()) {
      setSelectedIndex(indexOfName(result->getName()));
      if (notify && client_ != nullptr) handToClient(TCatalogNodeConstPtr(result.get()));
    }
  }
  return result;
}

SDDI::TCatalogEntryPtr CUIStorageDeviceCatalog::selectEntryInFolder(
    const PARI::TParameterConstPtr& parameter, bool notify) {
  TCatalogNodeConstPtr result;
  if (!currentFolder_.isNull() && !parameter.isNull() && isEnabled()) {
    for (const TCatalogNodeConstPtr& node : listing_.nodes()) {
      const PARI::TParameterConstPtr property = node->getProperty(parameter->getId());
      // Takes the first match in listing order. The listing filter has already been applied to
      // these nodes, so only the enable filter is left to check. A node without the property never
      // matches here.
      if (!property.isNull() && property->isValueEqual(*parameter) && node->isEntry() &&
          matchesSet(node.get(), enableFilter_)) {
        result = node;
        break;
      }
    }
  }
  if (result.isNull()) {
    setSelectedIndex(-1);
    return {};
  }
  setSelectedIndex(indexOfNode(result.get()));
  if (notify && client_ != nullptr) handToClient(result);
  return SDDI::TCatalogEntryPtr(
      const_cast<PCC::CCatalogEntry*>(static_cast<const PCC::CCatalogEntry*>(result.get())));
}

void CUIStorageDeviceCatalog::setCurrentFolder(const SDDI::TCatalogFolderPtr& folder) {
  // Two null folders or the same folder object count as no change, and then neither refresh nor a
  // notification follows. Code that must rebuild for an unchanged folder calls refresh itself.
  const bool changes = currentFolder_.isNull() != folder.isNull() ||
                       (!folder.isNull() && currentFolder_.get() != folder.get());
  if (!changes) return;
  // This counted copy keeps the left folder alive, so its name can still be read after the member
  // has changed.
  const SDDI::TCatalogFolderPtr left = currentFolder_;
  currentFolder_ = folder;
  selectedIndex_ = -1;
  refresh();
  if (left.isNull()) return;
  // Going up one level selects the folder just left.
  const CCatalogListing::TNodes& nodes = listing_.nodes();
  // For example, going from "B" up to its parent "A" finds the folder "B" in the new listing and
  // selects it. This needs a second notification, because refresh has already announced the folder
  // with no selection.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i]->isEntry() && nodes[i]->getName() == left->getName()) {
      selectedIndex_ = static_cast<std::int32_t>(i);
      notifyChanged();
      return;
    }
  }
}

void CUIStorageDeviceCatalog::refresh() {
  parentFolder_ = currentFolder_.isNull() ? SDDI::TCatalogFolderPtr()
                                          : mutableOf(currentFolder_->getParent());
  // The cached models belong to positions of the old listing, so they go before the listing is
  // reset. The client hears of the folder before the widgets do, so it is up to date when they ask
  // again.
  releaseNodeModels();
  listing_.setFolder(currentFolder_, this);
  if (client_ != nullptr) client_->onFolderChanged(currentFolder_);
  notifyChanged();
  notifyListingModels();
}

void CUIStorageDeviceCatalog::setSelectedIndex(std::int32_t index) {
  if (index == selectedIndex_) return;
  selectedIndex_ = index;
  notifyChanged();
}

void CUIStorageDeviceCatalog::handToClient(const TCatalogNodeConstPtr& node) {
  // The node calls back the visitor method for its own kind, so the client receives an entry or a
  // folder without a check here. Callers make sure that a client is set.
  node->accept(static_cast<PCC::IConstCatalogVisitor*>(client_));
}

// ---- value model ----

void CUIStorageDeviceCatalog::notifyChanged() {
  CUIFValueModel::notifyChanged();
  // The selected-node model follows each change from here. It is null until create has run, and a
  // notification before that must not use it.
  if (selectedNode_ != nullptr) selectedNode_->update();
}

// An empty listing has a maximum of -1 and so disables the model; a single node gives 0 and
// enables it.
bool CUIStorageDeviceCatalog::isEnabled() { return enabled_ && getMax() >= 0.0f; }

void CUIStorageDeviceCatalog::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  notifyChanged();
}

float CUIStorageDeviceCatalog::getMax() {
  if (currentFolder_.isNull()) return -1.0f;
  // The size becomes signed before 1 is taken off; in unsigned arithmetic an empty listing would
  // wrap to a huge maximum instead of -1.
  return static_cast<float>(static_cast<std::int32_t>(listing_.size()) - 1);
}

UIF::CUIFPresentationModel* CUIStorageDeviceCatalog::getModelForValue(float value) {
  // The fraction is cut off, so 2.9 asks for position 2. The model made for a position is returned
  // again until the cache is dropped.
  const auto position = static_cast<std::int32_t>(std::trunc(value));
  const auto found = nodeModels_.find(position);
  if (found != nodeModels_.end()) return found->second;
  const TCatalogNodeConstPtr node = getNodeAt(position);
  auto* model = new CNodePresentationModel(this, node, position);
  model->setFilterSet(&enableFilter_);
  model->setShowNameIfNoThumbnail(showNameIfNoThumbnail_);
  const bool folder = !node.isNull() && !node->isEntry();
  model->setLabelPropertyId(folder ? folderLabelProperty_ : entryLabelProperty_);
  // This reference belongs to the cache, so the caller gets a pointer without a reference of its
  // own. A position without a node also gets a cached model.
  model->addRef();
  nodeModels_.emplace(position, model);
  return model;
}

void CUIStorageDeviceCatalog::setValue(float value) {
  if (!isEnabled()) return;
  const auto position = static_cast<std::int32_t>(std::trunc(value));
  const TCatalogNodeConstPtr node = getNodeAt(position);
  if (node.isNull()) {
    setSelectedIndex(-1);
    return;
  }
  // Choosing the selected position again notifies nobody, but the node still goes to the client
  // below.
  setSelectedIndex(position);
  // With a client, what happens to the node is the client's decision, for folders too. Without
  // one, a folder is opened through the event queue and an entry is just selected.
  if (client_ != nullptr) {
    handToClient(node);
  } else if (!node->isEntry()) {
    post(new evUICUtilPCCOpenFolder(SDDI::TCatalogFolderPtr(
        const_cast<PCC::CCatalogFolder*>(static_cast<const PCC::CCatalogFolder*>(node.get())))));
  }
}

// ---- the browsing states ----

TakeEventStatus CUIStorageDeviceCatalog::onStorageDevice(OMEvent& ev) {
  return ev.getId() == evUICUtilTerminateId ? oxf::eEventReachedTerminate : eEventNotConsumed;
}

TakeEventStatus CUIStorageDeviceCatalog::onUninitialized(OMEvent& ev) {
  if (ev.getId() != evUICUtilInitializeId) return eEventNotConsumed;
  return transition(states_->initialized, [this] {
    if (deviceManager_ != nullptr) deviceManager_->registerNotificationCB(notificationCB_.get());
    // Clears the device but keeps a name that may already be set.
    setDevice(nullptr, nullptr, true);
  });
}

TakeEventStatus CUIStorageDeviceCatalog::onInitialized(OMEvent& ev) {
  if (ev.getId() != evUICUtilDeinitializeId) return eEventNotConsumed;
  return transition(states_->uninitialized, [this] { releaseDevice(); });
}

TakeEventStatus CUIStorageDeviceCatalog::onAcquireDevice(OMEvent& ev) {
  switch (ev.getId()) {
    case evUICUtilSDAcquireId: {
      auto& acquire = static_cast<evUICUtilSDAcquire&>(ev);
      // A new request replaces the one still waiting. The action uses the event by reference, so
      // it has to run before the transition call returns.
      return transition(states_->acquireDevice, [&] {
        requestDevice(acquire.deviceName, acquire.selection, acquire.notify);
      });
    }
    case evUICUtilSDReceiveDeviceId: {
      SDDI::ILogicDevice* const device = static_cast<evUICUtilSDReceiveDevice&>(ev).value;
      return transition(states_->storageDeviceValid, [&] { takeDevice(device); });
    }
    case evUICUtilDeviceActivatedId:
      if (hasDeviceName_) {
        // The copies are needed because requestDevice clears the stored name and overwrites the
        // pending selection before it uses its arguments. Passing the members themselves would
        // hand it a name that is already empty.
        const std::string name = deviceName_;
        const PARI::TParameterConstPtr selection = pendingSelection_;
        requestDevice(name.c_str(), selection, notifyPendingSelection_);
      }
      return eEventConsumed;
    default:
      return eEventNotConsumed;
  }
}

TakeEventStatus CUIStorageDeviceCatalog::onStorageDeviceValid(OMEvent& ev) {
  if (ev.getId() != evUICUtilSDAcquireId) return eEventNotConsumed;
  auto& acquire = static_cast<evUICUtilSDAcquire&>(ev);
  return transition(states_->acquireDevice, [&] {
    requestDevice(acquire.deviceName, acquire.selection, acquire.notify);
  });
}

void CUIStorageDeviceCatalog::enterPassivated() { notifyDeviceStateModels(); }

TakeEventStatus CUIStorageDeviceCatalog::onPassivated(OMEvent& ev) {
  if (ev.getId() != evUICUtilDeviceActivatedId) return eEventNotConsumed;
  return transition(states_->activated, [this] {
    // The medium may differ after an activation, so the known free space is dropped and the root
    // is requested again.
    forgetFreeSpace();
    askForRoot();
  });
}

TakeEventStatus CUIStorageDeviceCatalog::onActivated(OMEvent& ev) {
  switch (ev.getId()) {
    case evUICUtilPCCCatalogChangedId:
      takeChangedFolder(static_cast<evUICUtilPCCCatalogChanged&>(ev).value);
      // Called directly because the device may report the same folder object with new content,
      // which setCurrentFolder would treat as no change.
      refresh();
      forgetFreeSpace();
      if (!pendingSelection_.isNull()) {
        const PARI::TParameterConstPtr pending = pendingSelection_;
        // The pending selection is tried once in the changed folder, without telling the client,
        // and is then dropped even if nothing matched.
        selectEntryInFolder(pending, false);
        pendingSelection_ = {};
      }
      return eEventConsumed;
    case evUICUtilDevicePassivatedId:
      return transition(states_->passivated, [this] {
        // All folders of the device are let go, so the listing is empty and the model disabled
        // while the device is passive.
        rootFolder_ = {};
        setCurrentFolder({});
        selectedIndex_ = -1;
        forgetFreeSpace();
      });
    default:
      return eEventNotConsumed;
  }
}

TakeEventStatus CUIStorageDeviceCatalog::onIdleCatalog(OMEvent& ev) {
  switch (ev.getId()) {
    case evUICUtilPCCReceiveFolderId:
      receiveRoot(static_cast<evUICUtilPCCReceiveFolder&>(ev).value);
      return eEventConsumed;
    case evUICUtilPCCOpenFolderId:
      setCurrentFolder(static_cast<evUICUtilPCCOpenFolder&>(ev).value);
      return eEventConsumed;
    case evUICUtilDeviceActivatedId:
      forgetFreeSpace();
      askForRoot();
      return eEventConsumed;
    case evUICUtilSDErrorId:
      // An error while no operation runs has nothing to end, so the event is consumed and browsing
      // goes on.
      return eEventConsumed;
    case evUICUtilSDOpenCatalogEntryReaderId:
      device_->openCatalogEntryReader(static_cast<evUICUtilSDOpenCatalogEntryReader&>(ev).value,
                                      clientCB_.get());
      return eEventConsumed;
    case evUICUtilSDOpenCatalogEntryWriterId:
      device_->openCatalogEntryWriter(static_cast<evUICUtilSDOpenCatalogEntryWriter&>(ev).value,
                                      clientCB_.get());
      return eEventConsumed;
    case evUICUtilSDReceiveReaderId:
      // The client may have been removed between request and answer; the reader is then not passed
      // on.
      if (client_ != nullptr) {
        client_->onReceiveReader(static_cast<evUICUtilSDReceiveReader&>(ev).value,
                                 client_->getRememberedEntry());
      }
      return eEventConsumed;
    case evUICUtilSDReceiveWriterId:
      if (client_ != nullptr) {
        client_->onReceiveWriter(static_cast<evUICUtilSDReceiveWriter&>(ev).value,
                                 client_->getRememberedEntry());
      }
      return eEventConsumed;
    case evUICUtilSDCreateCatalogEntryId: {
      auto& create = static_cast<evUICUtilSDCreateCatalogEntry&>(ev);
      // The operation gets its own state, and the device is called as part of the change into it.
      // The other operations below follow the same pattern, with answers coming back through the
      // client callback object.
      return transition(states_->createAndWriteEntry, [&] {
        device_->createCatalogEntry(create.entry.c_str(), create.properties, currentFolder_,
                                    clientCB_.get());
      });
    }
    case evUICUtilSDOverwriteCatalogEntryId: {
      auto& overwrite = static_cast<evUICUtilSDOverwriteCatalogEntry&>(ev);
      return transition(states_->overwriteEntry, [&] {
        // Overwriting and changing use the same device call. They differ in the state entered and
        // in the flag, which is fixed to false here.
        device_->changeCatalogEntry(overwrite.entry, overwrite.properties, false, clientCB_.get());
      });
    }
    case evUICUtilSDChangeCatalogEntryId: {
      auto& change = static_cast<evUICUtilSDChangeCatalogEntry&>(ev);
      return transition(states_->changeEntry, [&] {
        device_->changeCatalogEntry(change.entry, change.properties, change.flag, clientCB_.get());
      });
    }
    case evUICUtilSDMakeUniqueEntryNameId:
      return transition(states_->makeUniqueEntryName,
                        [this] { device_->makeUniqueName(currentFolder_, clientCB_.get()); });
    case evUICUtilSDDeleteCatalogEntryId: {
      const std::string& name = static_cast<evUICUtilSDDeleteCatalogEntry&>(ev).value;
      return transition(states_->deleteEntry, [&] {
        // The name leaves the listing before the device is asked, so widgets stop showing the
        // entry at once. A name that is not listed is still sent to the device.
        removeFromListing(name);
        device_->deleteCatalogEntry(name.c_str(), currentFolder_, clientCB_.get());
      });
    }
    case evUICUtilSDDeleteAllCatalogEntriesId:
      // A step left over from a recursive deletion that ended is dropped.
      if (takingDeletionStep_) return eEventConsumed;
      return transition(states_->deleteAllEntries);
    case evUICUtilSDDeleteAllCatalogEntriesRecursivelyId:
      return transition(states_->deleteAllEntriesRecursively);
    case evUICUtilSDEmptyAllCatalogEntriesId:
      return transition(states_->emptyAllEntries);
    default:
      return eEventNotConsumed;
  }
}

// ---- browsing steps ----

void CUIStorageDeviceCatalog::setDevice(SDDI::ILogicDevice* device, const char* name, bool keepName) {
  // The notification callbacks compare these fields under the same lock, so pointer and name must
  // change together within it. With keepName, the name argument is ignored.
  const std::lock_guard lock(deviceLock_);
  device_ = device;
  if (keepName) return;
  hasDeviceName_ = name != nullptr;
  deviceName_ = name != nullptr ? name : "";
}

void CUIStorageDeviceCatalog::requestDevice(const char* name, const PARI::TParameterConstPtr& selection,
                                            bool notify) {
  // The observer is removed while the old device is still known. Clearing pointer and name next
  // makes notifications about that device match nothing.
  if (device_ != nullptr) device_->unregisterObserver(clientCB_.get());
  setDevice(nullptr, nullptr, false);
  rootFolder_ = {};
  setCurrentFolder({});
  selectedIndex_ = -1;
  pendingSelection_ = selection;
  notifyPendingSelection_ = notify;
  forgetFreeSpace();
  if (deviceManager_ != nullptr) {
    TCSI::assertThat(name != nullptr, kSource);
    // The name is stored before the manager is asked, because an activation notification is
    // matched against it and may arrive as soon as the request is out.
    setDevice(nullptr, name, false);
    deviceManager_->getDeviceByName(name, notificationCB_.get());
  }
  notifyDeviceStateModels();
}

void CUIStorageDeviceCatalog::takeDevice(SDDI::ILogicDevice* device) {
  TCSI::assertThat(device != nullptr, kSource);
  // The name stays, since it was stored with the request that this device answers. The pointer
  // must be set before the observer is registered through it.
  setDevice(device, nullptr, true);
  device_->registerObserver(clientCB_.get());
  forgetFreeSpace();
}

void CUIStorageDeviceCatalog::releaseDevice() {
  // Both registrations end before the fields are cleared, because the device pointer is needed for
  // the first. Afterwards neither callback object is known to the device or the manager.
  if (device_ != nullptr) device_->unregisterObserver(clientCB_.get());
  if (deviceManager_ != nullptr) deviceManager_->unregisterNotificationCB(notificationCB_.get());
  releaseNodeModels();
  listing_.setFolder({}, this);
  selectedIndex_ = -1;
  setCurrentFolder({});
  currentFolder_ = {};
  parentFolder_ = {};
  rootFolder_ = {};
  setDevice(nullptr, nullptr, false);
}

// Needs a held device. The root comes back as a folder event, which the idle state passes to
// receiveRoot.
void CUIStorageDeviceCatalog::askForRoot() { device_->openCatalog(clientCB_.get()); }

void CUIStorageDeviceCatalog::receiveRoot(const SDDI::TCatalogFolderPtr& folder) {
  rootFolder_ = folder;
  const PARI::TParameterConstPtr pending = pendingSelection_;
  if (pending.isNull()) {
    // Without a pending selection the root is simply shown. The other branches place a selection
    // as well.
    setCurrentFolder(rootFolder_);
  } else if (!holdsValue(*pending) || pending->getId() != PCC::kPropertyIndex) {
    // The search may end in a subfolder, which then becomes the current one. If nothing suitable
    // is found, the root is shown.
    if (selectEntryUnderRoot(pending, notifyPendingSelection_).isNull()) setCurrentFolder(rootFolder_);
  } else {
    setCurrentFolder(rootFolder_);
    // The index property counts from 1 and positions from 0, so 3 selects position 2, while 0
    // becomes -1 and clears the selection. Going through setValue treats the node like a user's
    // choice, so a set client receives it.
    setValue(static_cast<float>(pending->getValue(PARI::TEMP, true)->getLong() - 1));
  }
  pendingSelection_ = {};
  notifyPendingSelection_ = false;
  // A device that delivers no root is handled like one that became passive, and a later activation
  // asks for the root again.
  if (rootFolder_.isNull()) post(new evUICUtilDevicePassivated);
}

void CUIStorageDeviceCatalog::takeChangedFolder(const SDDI::TCatalogFolderPtr& folder) {
  // Sets the member without any notification, so the caller must refresh afterwards. A folder
  // without a parent is the root and replaces the stored one, which would otherwise keep the old
  // content.
  currentFolder_ = folder;
  if (!folder.isNull() && folder->getParent().isNull()) rootFolder_ = folder;
}

}  // namespace UICUtil
