/*
 * Lists, changes and stores the child lists that folders keep in the persistence store, and
 * answers device requests and space figures on top of them. createFolder and removeFolder reload
 * stored_ through loader_, edit it, hand the whole list to the store and wait; the dirty flag then
 * makes the next getChildren load again. listed_ is the filtered view of stored_ and holds
 * references of its own, so a bare node pointer from either list is good only until the next
 * reload. CInternalStorage reaches the lists through its top factory, which must be set before a
 * catalog is opened, and reports outcomes through the client's callback.
 */
#include "storage/pla/internal_storage.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/bti/mutex.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/utilities.h"
#include "storage/fsai/file_access.h"
#include "storage/pla/pla_trace.h"
#include "storage/pla/storage_handler.h"
#include "storage/plai/persistence_mgr.h"
#include "storage/sdd/catalog_visitors.h"
#include "storage/sddi/node_name.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace PLA {
namespace {

constexpr const char* kStorageSource = "pla/defaultconfig/cinternalstorage";
constexpr const char* kFactorySource = "pla/defaultconfig/cinternalcatalognodefactory";
constexpr const char* kLoaderSource = "pla/defaultconfig/cchildnodeloader";

}  // namespace

// ---- shared figures ----

bool publishedNumber(std::int32_t id, double& value) {
  // Three cases answer false: nothing published under the id, no effective value, or a value that
  // is not a number. The output is left untouched in each, so callers must look at the result
  // before they use it.
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(id);
  const PARI::CVariant* effective =
      parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
  if (effective == nullptr || !effective->isNumeric()) return false;
  value = effective->getDouble();
  return true;
}

double dataRootFreeBytes() {
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  TCSI::assertThat(files != nullptr, kStorageSource);
  return static_cast<double>(files->getFreeSpace(""));
}

double dataRootTotalBytes() {
  FSAI::IAbstractFactory* const files = FSAI::getFileAccessFactory();
  TCSI::assertThat(files != nullptr, kStorageSource);
  return static_cast<double>(files->getTotalSpace(""));
}

// A sign is taken only in first place, and reading stops at the first character that is no digit:
// "-12ab" gives -12, while "ab" and a lone "-" give 0.
std::int64_t leadingNumber(const std::string& text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Capping at every digit, not once at the end, keeps the product far inside 64 bits however
    // long the digit run is. "99999999999" stays at 2147483647 from the tenth digit on, and with a
    // minus sign in front it gives -2147483647.
    value = std::min<std::int64_t>(value * 10 + (text[at] - '0'),
                                   std::numeric_limits<std::int32_t>::max());
  }
  return negative ? -value : value;
}

std::vector<MMU::CRcPtr<PCC::CCatalogNode>> freshChildren(const SDDI::TCatalogFolderPtr& folder) {
  PCC::IChildNodeFactory* const factory = folder->getChildNodeFactory();
  // Held from the release of the old list until the copy is complete, because getChildren answers
  // a reference to the factory's own list, which another thread could otherwise empty during the
  // loop. The factory's methods take the same lock again, so it has to be re-entrant.
  const BTI::CMutexGuard guard(factory->getMutex());
  factory->unloadChildren();
  std::vector<MMU::CRcPtr<PCC::CCatalogNode>> children;
  // The returned pointers hold the nodes themselves, so the result outlives a later unloadChildren
  // of the factory.
  for (PCC::CCatalogNode* node : factory->getChildren()) children.emplace_back(node);
  return children;
}

// ---- CChildNodeLoader ----

CChildNodeLoader::CChildNodeLoader(const std::string& className, TChildren& children,
                                   SERI::IComplexTypeFactory* factory)
    : className_(className), children_(children), factory_(factory) {
  TCSI::assertThat(factory != nullptr, kLoaderSource);
}

void CChildNodeLoader::describe(SERI::ISerContext& context) {
  // The same description serves reading and writing. The collection works directly on the list
  // given to the constructor, which for a catalog factory is stored_, so a load fills that list
  // and a store writes whatever it holds at that moment.
  SERI::CComplexCollection<PCC::CCatalogNode> entries("FolderEntries", &children_, factory_);
  context.addCollection(entries);
}

// ---- CRootNodeSender ----

CRootNodeSender::CRootNodeSender(SDDI::ILogicDeviceClientCB* callback,
                                 const std::string& deviceName)
    : callback_(callback), upperName_(deviceName) {
  SERI::toUpperCase(upperName_);
}

void CRootNodeSender::visitEntry(const MMU::CRcPtr<PCC::CCatalogEntry>&) {}

void CRootNodeSender::visitFolder(const MMU::CRcPtr<PCC::CCatalogFolder>& folder) {
  // Keeps the client to one folder answer per sender, even if a second folder matches or the
  // caller goes on visiting.
  if (found_) return;
  // The copy is raised to upper case like the device's name in the constructor, so a folder
  // "Designs" matches a device "DESIGNS"; the folder itself keeps its spelling.
  std::string name = folder->getName();
  SERI::toUpperCase(name);
  if (name != upperName_) return;
  found_ = true;
  callback_->logicDeviceReceiveFolder(folder);
}

// ---- CInternalCatalogNodeFactory ----

CInternalCatalogNodeFactory::CInternalCatalogNodeFactory(const SDDI::TPropertiesPtr& filter,
                                                         CInternalStorage& storage)
    : filter_(filter), loader_(storage.getCatalogClassName(), stored_, this), storage_(storage) {}

// A listed node carries two references, one for each list, so both lists must be released for it
// to go.
CInternalCatalogNodeFactory::~CInternalCatalogNodeFactory() {
  releaseNodes(listed_);
  releaseNodes(stored_);
}

void CInternalCatalogNodeFactory::unloadChildren() {
  const BTI::CMutexGuard guard(getMutex());
  releaseNodes(listed_);
  releaseNodes(stored_);
  // Without this mark getChildren would take the emptied list for a valid listing of a folder
  // without children.
  dirty_ = true;
}

void CInternalCatalogNodeFactory::setOwnerFolder(PCC::CCatalogFolder* folder) {
  const BTI::CMutexGuard guard(getMutex());
  folder_ = folder;
}

bool CInternalCatalogNodeFactory::acceptName(const char* who, const std::string& name) const {
  return SDDI::acceptNodeName(traceSource(), who, name);
}

bool CInternalCatalogNodeFactory::loadCatalog() {
  const BTI::CMutexGuard guard(getMutex());
  // Empties both lists before the read, so nodes of an earlier load are not mixed with the new
  // ones. References that callers got from getChildren now show an empty list until it is called
  // again.
  unloadChildren();
  // A factory without an owner folder is the top one and uses the device's root folder id. An id
  // of 0 names no stored list, hence the assertion.
  const std::uint16_t id = folder_ != nullptr ? folder_->getObjectId() : storage_.getRootFolderId();
  TCSI::assertThat(id != 0, kFactorySource);
  loader_.setObjectId(id);
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  return persistence != nullptr && persistence->loadObject(loader_);
}

void CInternalCatalogNodeFactory::reportNotLoaded() const {
  const std::string text =
      folder_ != nullptr ? "Catalog " + folder_->getName() + " was not loaded"
                         : std::string("Catalog was not loaded");
  // Traced before the exception is raised, since control need not come back from there.
  traceLine(TCSI::eTraceError, text);
  EXMI::raise(new EXMI::CVYX_DataError(text, 1));
}

PCC::IChildNodeFactory::TChildren& CInternalCatalogNodeFactory::getChildren() {
  const BTI::CMutexGuard guard(getMutex());
  // A clean list is answered without touching the store; only a release, a reload or a store makes
  // the next call read again.
  if (!dirty_) return listed_;
  unloadChildren();
  if (loadCatalog()) {
    std::int32_t index = 0;
    for (PCC::CCatalogNode* node : stored_) {
      // Only entries are held against the filter. The skip comes before the counter moves, so the
      // numbers have no gaps: a hidden entry, a folder and a matching entry stored in that order
      // give the folder 1 and the entry 2.
      if (node->isEntry() && !filter_.isNull() && !node->matches(*filter_)) continue;
      node->setProperty(MMU::CRcPtrConst<PARI::CParameter>(
          new PARI::CParameter(PARI::VYX_CATALOG_NODE_INDEX, new PARI::CVariant(++index))));
      // The second reference belongs to listed_; unloadChildren releases the two lists separately.
      node->addRef();
      listed_.push_back(node);
    }
  } else {
    reportNotLoaded();
  }
  dirty_ = false;
  return listed_;
}

// Compares with case and across both kinds, so a folder cannot take the name of an entry. The
// reload is also a service to createFolder, which appends to the stored_ list this call leaves
// behind.
bool CInternalCatalogNodeFactory::containsName(const std::string& name) {
  const BTI::CMutexGuard guard(getMutex());
  (void)loadCatalog();
  return std::any_of(stored_.begin(), stored_.end(),
                     [&name](const PCC::CCatalogNode* node) { return node->getName() == name; });
}

// The kind is part of the search, so an entry is not found when a folder is asked for. The pointer
// carries no reference of its own and must not be used after the next load or release of the list.
PCC::CCatalogNode* CInternalCatalogNodeFactory::findStored(const std::string& name,
                                                           bool entry) const {
  const auto found = std::find_if(stored_.begin(), stored_.end(), [&](const PCC::CCatalogNode* n) {
    return n->isEntry() == entry && n->getName() == name;
  });
  return found != stored_.end() ? *found : nullptr;
}

void CInternalCatalogNodeFactory::appendStored(PCC::CCatalogNode* node) {
  node->addRef();
  stored_.push_back(node);
}

void CInternalCatalogNodeFactory::dropStored(PCC::CCatalogNode* node) {
  // A node that is not in the list is left alone, so no reference is given back that the list
  // never held. It is erased before the release, which may destroy it; the caller's bare pointer
  // is then no longer usable.
  const auto found = std::find(stored_.begin(), stored_.end(), node);
  if (found == stored_.end()) return;
  stored_.erase(found);
  node->release();
}

MMU::CRcPtr<PCC::CCatalogFolder> CInternalCatalogNodeFactory::createFolder(
    const std::string& name) {
  const BTI::CMutexGuard guard(getMutex());
  // The name is checked first, so a refused one costs no access to the store.
  if (!acceptName("CInternalCatalogNodeFactory", name) || containsName(name)) return {};
  CInternalCatalogNodeFactory* const childFactory = createChildFactory(filter_, storage_);
  const std::uint16_t id = storage_.assignNewFolderId();
  auto* folder = new PCC::CCatalogFolder(name, folder_, childFactory);
  // Must come before the child factory stores its list: its loader has no id yet and takes the one
  // of the owner folder.
  folder->setObjectId(id);
  // Taken before the node enters the list, so the caller's folder survives when the next listing
  // releases and reloads stored_.
  const MMU::CRcPtr<PCC::CCatalogFolder> made(folder);
  // What is stored does not decide: the folder exists in this list.
  (void)childFactory->storeCatalog();
  appendStored(folder);
  (void)storeCatalog();
  return made;
}

bool CInternalCatalogNodeFactory::removeFolder(const std::string& name) {
  const BTI::CMutexGuard guard(getMutex());
  if (!loadCatalog()) return false;
  // A folder that is not there is no error: the list is stored as it was loaded, and the result is
  // that of the store.
  if (PCC::CCatalogNode* folder = findStored(name, false)) {
    PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr) return false;
    PLAI::CAccessSynch synch;
    persistence->deleteObject(storage_.getCatalogClassName(), folder->getObjectId(), &synch);
    // The request refers to the synch object on this stack frame, so the method may not leave
    // before it is answered.
    synch.wait();
    dirty_ = true;
    // On failure the folder stays in the stored list, because nothing has been dropped or written
    // yet; the removal can be asked for again.
    if (!synch.isSuccessful()) return false;
    dropStored(folder);
  }
  return storeCatalog();
}

bool CInternalCatalogNodeFactory::storeCatalog() {
  const BTI::CMutexGuard guard(getMutex());
  // True for a factory that never loaded, as that of a folder just made. After loadCatalog the
  // loader already has its id.
  if (loader_.getObjectId() == 0) {
    loader_.setObjectId(folder_ != nullptr ? folder_->getObjectId() : storage_.getRootFolderId());
  }
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  bool stored = false;
  if (persistence != nullptr) {
    PLAI::CAccessSynch synch;
    persistence->storeObject(&loader_, &synch);
    synch.wait();
    stored = synch.isSuccessful();
  }
  // Set whether or not the store worked, so the next listing shows what the store really holds and
  // applies filter and numbering anew.
  dirty_ = true;
  return stored;
}

SERI::IComplexType* CInternalCatalogNodeFactory::create(const std::string& className) {
  PCC::CCatalogNode* node = nullptr;
  if (className == "CatalogFolder") {
    // A nested folder gets the same filter object as this one, so a later change of the filter's
    // content reaches it too.
    node = new PCC::CCatalogFolder(folder_, createChildFactory(filter_, storage_));
  } else if (className == "CatalogEntry") {
    node = new PCC::CCatalogEntry(folder_);
  } else {
    traceLine(TCSI::eTraceError,
              "CInternalCatalogNodeFactory failed to create Instance. Unknown calssName");
    return nullptr;
  }
  // This is the reference the child list owns, the counterpart of the one appendStored takes;
  // releaseNodes and dropStored give it back.
  node->addRef();
  return node;
}

// ---- CInternalStorage ----

CInternalStorage::CInternalStorage(const std::string& catalogClassName,
                                   const std::string& deviceName, std::uint16_t rootFolderId,
                                   CStorageHandler* storageHandler, const std::string& parentPath)
    : catalogClassName_(catalogClassName),
      rootFolderId_(rootFolderId),
      parentPath_(parentPath),
      deviceName_(deviceName),
      filter_(new PARI::CSharedReadParamSet),
      storageHandler_(storageHandler) {
  TCSI::assertThat(storageHandler != nullptr, kStorageSource);
}

CInternalStorage::~CInternalStorage() = default;

void CInternalStorage::setNodeFactory(CInternalCatalogNodeFactory* factory) {
  // Takes ownership; a factory set before is destroyed together with its lists.
  nodeFactory_.reset(factory);
}

const SDDI::TPropertiesPtr& CInternalStorage::getFilter() const {
  TCSI::assertThat(!filter_.isNull(), kStorageSource);
  return filter_;
}

std::uint16_t CInternalStorage::assignNewFolderId() {
  return storageHandler_->assignNewObjectId(catalogClassName_);
}

// ---- requests ----

bool CInternalStorage::changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry,
                                          const SDDI::TPropertiesPtr& properties,
                                          bool removeContent,
                                          SDDI::ILogicDeviceClientCB* callback) {
  // The change stands; content that cannot be removed stays as it was.
  return SDD::answerEntryChange(entry, properties, removeContent, callback,
                                [this](const SDDI::TCatalogEntryPtr& changed) {
                                  (void)removeEntryData(changed);
                                  return true;
                                });
}

// The result says only that the request was dealt with. Success or failure reaches the client
// through exactly one callback, and missing properties count as failure.
bool CInternalStorage::changeCatalogFolder(const SDDI::TCatalogFolderPtr& folder,
                                           const SDDI::TPropertiesPtr& properties,
                                           SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr && !folder.isNull(), kStorageSource);
  SDD::CFolderChange change;
  const SDDI::TCatalogFolderPtr changed =
      properties.isNull() ? SDDI::TCatalogFolderPtr() : change.change(folder, properties);
  if (changed.isNull()) {
    callback->logicDeviceError();
  } else {
    callback->logicDeviceReceiveFolder(changed);
  }
  return true;
}

bool CInternalStorage::createCatalogEntry(const char* name, const SDDI::TPropertiesPtr& properties,
                                          const SDDI::TCatalogFolderPtr& parent,
                                          SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr && !parent.isNull(), kStorageSource);
  PCC::IChildNodeFactory* const factory = parent->getChildNodeFactory();
  // A null name becomes an empty one here, because a std::string may not be built from a null
  // pointer; whether it is acceptable is left to the factory.
  const std::string entryName = name != nullptr ? name : "";
  const SDDI::TCatalogEntryPtr entry = properties.isNull()
                                           ? factory->createEntry(entryName)
                                           : factory->createEntry(entryName, *properties);
  if (entry.isNull()) {
    callback->logicDeviceError();
  } else {
    callback->logicDeviceReceiveEntry(entry);
  }
  return true;
}

bool CInternalStorage::deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                                          SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kStorageSource);
  SDDI::deleteEntryInFolder(name, parent, *callback);
  return true;
}

bool CInternalStorage::createCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                                           SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr && !parent.isNull(), kStorageSource);
  const SDDI::TCatalogFolderPtr folder =
      parent->getChildNodeFactory()->createFolder(name != nullptr ? name : "");
  // The class catalog is stored only for a folder that was really made; a refused or taken name
  // goes straight to the error answer.
  if (!folder.isNull() && storageHandler_->storeCatalog()) {
    callback->logicDeviceReceiveFolder(folder);
  } else {
    callback->logicDeviceError();
  }
  return true;
}

bool CInternalStorage::openCatalog(SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kStorageSource);
  // Emptied in place, not replaced: factories hold the pointer to this one object, and a new
  // object would leave them with the old filter.
  filter_->detachAll();
  return openRoot(callback);
}

bool CInternalStorage::openCatalogPF(const PARI::IParameterSet* filter,
                                     SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr && filter != nullptr, kStorageSource);
  // The qualified call assigns only the base part, the parameters, so the shared object that the
  // factories point to stays the same.
  filter_->CReadParamSet::operator=(*filter);
  return openRoot(callback);
}

bool CInternalStorage::openRoot(SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(nodeFactory_ != nullptr, kStorageSource);
  // The root's siblings go with the top factory's list; the client's
  // reference keeps the root.
  std::vector<MMU::CRcPtr<PCC::CCatalogNode>> children;
  {
    // The lock covers only the copying. The client's callback runs later, outside this block, so
    // this method does not hold the factory's lock while client code runs.
    const BTI::CMutexGuard guard(nodeFactory_->getMutex());
    for (PCC::CCatalogNode* node : nodeFactory_->getChildren()) children.emplace_back(node);
  }
  CRootNodeSender sender(callback, deviceName_);
  for (const MMU::CRcPtr<PCC::CCatalogNode>& node : children) {
    node->accept(&sender);
    if (sender.isFound()) break;
  }
  // Together with the sender's single folder answer this gives the client one answer for each
  // opening.
  if (!sender.isFound()) callback->logicDeviceError();
  nodeFactory_->unloadChildren();
  return true;
}

// ---- space ----

double CInternalStorage::getFreeMediumSpace() { return dataRootFreeBytes(); }

double CInternalStorage::getMediumSpace() { return dataRootTotalBytes(); }

double CInternalStorage::getTotalSpace() {
  double published = 0.0;
  return publishedNumber(PARI::VYX_FLASH_USER_SPACE, published) ? published : kDefaultUserSpace;
}

std::int32_t CInternalStorage::freeMediumBytes() {
  // A negative figure counts as 0. The upper bound is tested before the cast, since converting a
  // double beyond the integer's range is undefined: 3000000000 free bytes give 2147483647.
  const double free = std::max(getFreeMediumSpace(), 0.0);
  constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
  return free >= kLargest ? std::numeric_limits<std::int32_t>::max()
                          : static_cast<std::int32_t>(free);
}

std::int32_t CInternalStorage::getInitialFreeSpace() {
  const std::int32_t free = freeMediumBytes();
  double published = 0.0;
  // First sight of the medium: the present figure is published as the starting point and saved,
  // and nothing counts as used yet.
  if (!publishedNumber(PARI::VYX_FLASH_INITIAL_FREE_SPACE, published)) {
    publisher_.send(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::VYX_FLASH_INITIAL_FREE_SPACE, new PARI::CVariant(free))));
    saver_.send();
    traceLine(TCSI::eTraceWarning, "Parameter VYX_FLASH_INITIAL_FREE_SPACE not in Parameterset!");
    return free;
  }
  // A raise asked for and not yet published counts as the owner's figure.
  const auto initial =
      std::max(static_cast<std::int32_t>(published), storageHandler_->getInitialFreeSpaceAsked());
  // With 1000 published and 1500 asked for, 1200 free bytes answer 1500 and send nothing, while
  // 2000 free bytes go on to the claim and answer 2000.
  if (free <= initial) return initial;
  // Only the device whose claim is accepted sends the request; the others still answer the raised
  // figure.
  if (storageHandler_->claimInitialFreeSpace(free)) {
    requester_.sendLong(PARI::VYX_FLASH_INITIAL_FREE_SPACE, free);
    saver_.send();
  }
  return free;
}

// Not a plain query: through getInitialFreeSpace it may publish, raise and save the initial
// figure.
double CInternalStorage::getFreeSpace() {
  // Both figures in the parameter's range, so that a medium of more than
  // 2 GiB counts only what it used since it was first seen.
  const float used = static_cast<float>(getInitialFreeSpace()) -
                     static_cast<float>(freeMediumBytes());
  // With 4194304 offered, 2000000 free at first and 1500000 now, 500000 are used and 3694304
  // remain. While both readings sit at the cap, as with 8 GiB first and 5 GiB now, nothing counts
  // as used. Single precision rounds large figures, near 2 GiB to steps of 128 bytes.
  return static_cast<float>(getTotalSpace()) - used;
}

}  // namespace PLA
