/*
 * Runs storage jobs as a chain of requests and queued events that ends in a report to the caller's
 * result. The start method asks for the device, the device callbacks wrap their answers in events,
 * and onRunning passes each event to a virtual step on the job's thread. The base steps for
 * folders, children and data assert, so a job overrides those its walk needs. The current folder,
 * its iterator and the folder stack hold the position between events.
 */
#include "update/auc/auc_device.h"

#include <algorithm>
#include <new>

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/sddi/device_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"
#include "update/auc/auc_collection.h"
#include "update/auc/auc_events.h"
#include "update/auc/auc_trace.h"

namespace AUC {

namespace {
constexpr const char* kAucDeviceSource = "auc/defaultconfig/caucdevice";
}  // namespace

CAUCDevice::CAUCDevice(oxf::OMThread* thread) : OMReactive(thread) {}

CAUCDevice::~CAUCDevice() { clearEntries(); }

void CAUCDevice::start(const char* deviceName, AUCI::IAUCTaskResult* result) {
  TCSI::assertThat(result != nullptr, kAucDeviceSource);
  // A job object can be started for several runs, but its state machine is started only once.
  if (!behaviourStarted_) {
    TCSI::assertThat(startBehavior(), kAucDeviceSource);
    behaviourStarted_ = true;
  }
  clearEntries();
  folderStack_.clear();
  currentFolder_ = {};
  currentEntryNode_ = {};
  // A std::string must not be assigned a null pointer, so a null name becomes an empty one.
  deviceName_ = deviceName != nullptr ? deviceName : "";
  // The match is exact: "MyDesign" sets only the first flag, "MyCombination" only the second, and
  // "PC_CARD" neither. The first flag picks the data class in createEntry.
  designFlag_ = deviceName_ == "MyDesign";
  combinationFlag_ = deviceName_ == "MyCombination";
  result_ = result;
  SDDI::IDeviceMGR* manager = SDDI::IDeviceMGR::getInstance();
  if (manager == nullptr || !manager->getDeviceByName(deviceName_.c_str(), this)) {
    trace(TCSI::eTraceError, TCSI::eKindDefault, "CAUCDevice: no storage device manager");
    // Queued instead of reported here, so the result is not called from inside start and the
    // failure takes the same path as a device error.
    queue(new evAUCTaskFailed(AUCI::eAUCOtherFailure));
  }
}

// ---- the record ----

void CAUCDevice::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint32_t> version("ImplementationVersion", &implementationVersion_);
  context.addSimple(version);
  SERI::CSimpleAttribute<std::string> name("DeviceName", &deviceName_);
  context.addSimple(name);
  // The job is its own factory: create makes the elements while the collection is read. The
  // collection asserts that entries_ is empty before a read, so clear the list first.
  TStrictCollection<CAUCEntry> entries("Entries", &entries_, this);
  context.addCollection(entries);
}

SERI::IComplexType* CAUCDevice::create(const std::string& className) {
  if (className == "AUCEntry") return createEntry();
  return nullptr;
}

CAUCEntry* CAUCDevice::createEntry() const {
  CAUCEntryData* data = nullptr;
  if (designFlag_) {
    // The nothrow form gives null when memory runs out, which the assertions below turn into a
    // failure reported under this class's source.
    data = new (std::nothrow) CAUCExpFileData();
  } else {
    data = new (std::nothrow) CAUCElementTreePackerData();
  }
  TCSI::assertThat(data != nullptr, kAucDeviceSource);
  CAUCEntry* entry = new (std::nothrow) CAUCEntry(data);
  TCSI::assertThat(entry != nullptr, kAucDeviceSource);
  return entry;
}

// The list owns its entries. The current entry may be one of those deleted, so its pointer is
// reset with them.
void CAUCDevice::clearEntries() {
  for (CAUCEntry* entry : entries_) {
    TCSI::assertThat(entry != nullptr, kAucDeviceSource);
    delete entry;
  }
  entries_.clear();
  currentEntry_ = nullptr;
}

// ---- answers ----

void CAUCDevice::trace(std::int32_t level, std::int32_t kind, const std::string& text) {
  if (!TCSI::isTraceEnabled(getTraceSource(), level)) return;
  TCSI::openTraceLine(getTraceSource(), level, kind)->writeString(text);
}

// Takes over the event. One that the thread refuses is deleted before the assertion, as nobody
// else would free it.
void CAUCDevice::queue(oxf::OMEvent* ev) {
  const bool taken = send(ev);
  if (!taken) delete ev;
  TCSI::assertThat(taken, kAucDeviceSource);
}

void CAUCDevice::deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) {
  // The enumerator belongs to the receiver, so it is freed even though this answer is not
  // expected.
  delete devices;
  TCSI::assertionFailed(kAucDeviceSource, __LINE__);
}
void CAUCDevice::deviceNotificationOnActivated(SDDI::ILogicDevice*) {
  TCSI::assertionFailed(kAucDeviceSource, __LINE__);
}
void CAUCDevice::deviceNotificationOnPassivated(SDDI::ILogicDevice*) {
  TCSI::assertionFailed(kAucDeviceSource, __LINE__);
}
void CAUCDevice::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) {
  trace(TCSI::eTraceInfo, TCSI::eKindIn, "deviceNotificationReiveDevice();");
  // A null device is passed on as it is; onReceiveDevice judges it on the job's thread.
  queue(new evAUCDeviceNotificationReiveDevice(device));
}

void CAUCDevice::logicDeviceCatalogChanged(const SDDI::TCatalogFolderPtr&) {
  TCSI::assertionFailed(kAucDeviceSource, __LINE__);
}
void CAUCDevice::logicDeviceError() {
  trace(TCSI::eTraceError, TCSI::eKindDefault, "Logic Device Error received!");
  // Ending the walk here would change the folder and iterator from the device's thread while the
  // job may be using them, so only the event is sent.
  queue(new evAUCTaskFailed(AUCI::eAUCOtherFailure));
}
void CAUCDevice::logicDeviceReceiveEntry(const SDDI::TCatalogEntryPtr& entry) {
  trace(TCSI::eTraceInfo, TCSI::eKindIn, "logicDeviceReceiveEntry();");
  queue(new evAUCLogicDeviceReceiveEntry(entry));
}
void CAUCDevice::logicDeviceReceiveEntryName(const std::string&) {
  TCSI::assertionFailed(kAucDeviceSource, __LINE__);
}
void CAUCDevice::logicDeviceReceiveFolder(const SDDI::TCatalogFolderPtr& folder) {
  trace(TCSI::eTraceInfo, TCSI::eKindIn, "logicDeviceReceiveFolder();");
  queue(new evAUCLogicDeviceReceiveFolder(folder));
}
void CAUCDevice::logicDeviceReceiveReader(const SDDI::TCatalogReaderPtr& reader) {
  trace(TCSI::eTraceInfo, TCSI::eKindIn, "logicDeviceReceiveReader();");
  queue(new evAUCLogicDeviceReceiveReader(reader));
}
void CAUCDevice::logicDeviceReceiveWriter(const SDDI::TCatalogWriterPtr& writer) {
  trace(TCSI::eTraceInfo, TCSI::eKindIn, "logicDeviceReceiveWriter();");
  queue(new evAUCLogicDeviceReceiveWriter(writer));
}
void CAUCDevice::logicDeviceSuccess() { TCSI::assertionFailed(kAucDeviceSource, __LINE__); }

// ---- the walk ----

void CAUCDevice::onReceiveEntry(const SDDI::TCatalogEntryPtr&) { TCSI::assertionFailed(kAucDeviceSource, __LINE__); }
void CAUCDevice::onReceiveDevice(SDDI::ILogicDevice* device) {
  device_ = device;
  if (device_ == nullptr) {
    trace(TCSI::eTraceError, TCSI::eKindDefault, "CAUCDevice: no device '" + deviceName_ + "'");
    // Uses the virtual error step, so a derived job's own clean-up also runs when the device does
    // not exist.
    onDeviceError();
    return;
  }
  // The jobs that walk go on in their onReceiveFolder; the base version asserts.
  device_->openCatalog(this);
}
void CAUCDevice::onGetNextChild() { TCSI::assertionFailed(kAucDeviceSource, __LINE__); }
void CAUCDevice::onReceiveFolder(const SDDI::TCatalogFolderPtr&) { TCSI::assertionFailed(kAucDeviceSource, __LINE__); }
void CAUCDevice::onReceiveReader(const SDDI::TCatalogReaderPtr&) { TCSI::assertionFailed(kAucDeviceSource, __LINE__); }
void CAUCDevice::onReceiveWriter(const SDDI::TCatalogWriterPtr&) { TCSI::assertionFailed(kAucDeviceSource, __LINE__); }

// The references to catalog nodes are dropped before the report, so the job holds nothing of the
// old walk when the result is called.
void CAUCDevice::onDeviceError() {
  folderStack_.clear();
  currentFolder_ = {};
  currentEntryNode_ = {};
  childIterator_ = {};
  if (result_ != nullptr) result_->taskFailed(AUCI::eAUCOtherFailure);
}

// The id settles the event's class, which is what makes each unchecked cast valid; a new event
// needs its own id and case. Events not listed are left unconsumed.
oxf::TakeEventStatus CAUCDevice::onRunning(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evAUCLogicDeviceReceiveFolder::kId:
      onReceiveFolder(static_cast<evAUCLogicDeviceReceiveFolder&>(ev).getArgument());
      return oxf::eEventConsumed;
    case evAUCLogicDeviceReceiveWriter::kId:
      onReceiveWriter(static_cast<evAUCLogicDeviceReceiveWriter&>(ev).getArgument());
      return oxf::eEventConsumed;
    case evAUCLogicDeviceReceiveReader::kId:
      onReceiveReader(static_cast<evAUCLogicDeviceReceiveReader&>(ev).getArgument());
      return oxf::eEventConsumed;
    case evAUCDeviceNotificationReiveDevice::kId:
      onReceiveDevice(static_cast<evAUCDeviceNotificationReiveDevice&>(ev).getArgument());
      return oxf::eEventConsumed;
    case evAUCGetNextChild::kId:
      onGetNextChild();
      return oxf::eEventConsumed;
    case evAUCLogicDeviceReceiveEntry::kId:
      onReceiveEntry(static_cast<evAUCLogicDeviceReceiveEntry&>(ev).getArgument());
      return oxf::eEventConsumed;
    case evAUCTaskFailed::kId:
      onDeviceError();
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

// The iterator is valid only for the folder that made it, so both are set together.
void CAUCDevice::enterFolder(const TFolderConstPtr& folder) {
  currentFolder_ = folder;
  childIterator_ = folder->getChildren(PCC::kAllProperties, false);
}

// Ask this before nextChild, which uses the current folder without a null check.
bool CAUCDevice::hasNextChild() const {
  return !currentFolder_.isNull() && currentFolder_->hasNextChild(childIterator_);
}

MMU::CRcPtrConst<PCC::CCatalogNode> CAUCDevice::nextChild() { return currentFolder_->nextChild(childIterator_); }

void CAUCDevice::pushFolder(const TFolderConstPtr& folder) { folderStack_.push_back(folder); }

// Sub-folders wait until the current folder is finished, and the last one found goes first. For a
// root with folder B, entry x and folder C, the walk pushes B, visits x, pushes C, then enters C
// and finally B.
void CAUCDevice::takeFolder(const TFolderConstPtr& folder) {
  if (currentFolder_.isNull()) {
    enterFolder(folder);
  } else {
    pushFolder(folder);
  }
  queue(new evAUCGetNextChild());
}

bool CAUCDevice::acceptNextChild(PCC::IConstCatalogVisitor* visitor) {
  if (!hasNextChild()) return false;
  nextChild()->accept(visitor);
  return true;
}

// Needs a stack that is not empty. Clearing the current folder is what makes takeFolder enter the
// popped folder instead of pushing it back.
CAUCDevice::TFolderConstPtr CAUCDevice::popFolder() {
  currentFolder_ = {};
  TFolderConstPtr folder = folderStack_.back();
  folderStack_.pop_back();
  return folder;
}

// Visitors receive const folders, while deleting an entry takes a writable one; the cast bridges
// the two for the same folder object.
SDDI::TCatalogFolderPtr CAUCDevice::writable(const TFolderConstPtr& folder) {
  return SDDI::TCatalogFolderPtr(const_cast<PCC::CCatalogFolder*>(folder.get()));
}

// ---- check for files ----

void CAUCDeviceCheckForFiles::addFileName(const char* name) { fileNames_.emplace_back(name != nullptr ? name : ""); }

void CAUCDeviceCheckForFiles::onReceiveFolder(const SDDI::TCatalogFolderPtr& folder) {
  TCSI::assertThat(!folder.isNull(), kAucDeviceSource);
  // Reset for each run, or the next root would be treated as a sub-folder and never entered.
  rootVisited_ = false;
  folder->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
}

// Only the first folder, the root, is entered. A sub-folder is stepped over by going straight to
// the root's next child, so a file inside it does not count as found.
void CAUCDeviceCheckForFiles::visitFolder(const TFolderConstPtr& folder) {
  trace(TCSI::eTraceInfo, TCSI::eKindIn, "visitFolder( '" + folder->getName() + "');");
  if (!rootVisited_) {
    rootVisited_ = true;
    enterFolder(folder);
  }
  if (hasNextChild()) {
    nextChild()->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
  } else {
    reportResult();
  }
}

void CAUCDeviceCheckForFiles::visitEntry(const TEntryConstPtr& entry) {
  trace(TCSI::eTraceInfo, TCSI::eKindIn, "visitEntry( '" + entry->getName() + "');");
  currentEntryNode_ = entry;
  const auto found = std::find(fileNames_.begin(), fileNames_.end(), entry->getName());
  // Names are crossed off as they turn up, so what remains at the end is missing. A name added
  // twice needs two entries to match.
  if (found != fileNames_.end()) fileNames_.erase(found);
  if (hasNextChild()) {
    // The next child goes through the event queue, so a long run of entries does not deepen the
    // call stack.
    queue(new evAUCVisitEntry(nextChild()));
  } else {
    reportResult();
  }
}

oxf::TakeEventStatus CAUCDeviceCheckForFiles::onRunning(oxf::OMEvent& ev) {
  if (ev.getId() == evAUCVisitEntry::kId) {
    const TCatalogNodeConstPtr node = static_cast<evAUCVisitEntry&>(ev).getArgument();
    // The lambda refers to the local node, so the transition has to run it before this method
    // returns.
    return transition(running_, [this, &node] { node->accept(static_cast<PCC::IConstCatalogVisitor*>(this)); });
  }
  return CAUCDevice::onRunning(ev);
}

void CAUCDeviceCheckForFiles::reportResult() {
  // Read before the list is emptied. With "a" and "b" wanted and only "a" in the root, "b" remains
  // and the check fails; with no names added it succeeds.
  const bool missing = !fileNames_.empty();
  fileNames_.clear();
  currentFolder_ = {};
  if (missing) {
    result_->taskFailed(AUCI::eAUCInvalidOrMissingFiles);
  } else {
    result_->taskSucceeded();
  }
}

void CAUCDeviceCheckForFiles::onDeviceError() {
  // Left in place, the names would be demanded again by the next check.
  fileNames_.clear();
  CAUCDevice::onDeviceError();
}

// ---- erase ----

void CAUCDeviceErase::onReceiveFolder(const SDDI::TCatalogFolderPtr& folder) {
  TCSI::assertThat(!folder.isNull(), kAucDeviceSource);
  folder->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
}

void CAUCDeviceErase::visitFolder(const TFolderConstPtr& folder) { takeFolder(folder); }

void CAUCDeviceErase::onGetNextChild() {
  // False means that the current folder has no children left, so the walk moves to a waiting
  // folder.
  if (!acceptNextChild(this)) continueWithNextFolder();
}

void CAUCDeviceErase::visitEntry(const TEntryConstPtr& entry) {
  trace(TCSI::eTraceInfo, TCSI::eKindIn, "visitEntry( '" + entry->getName() + "');");
  currentEntryNode_ = entry;
  // The next child is not asked for here but when logicDeviceSuccess arrives, so one deletion is
  // under way at a time.
  device_->deleteCatalogEntry(entry->getName().c_str(), writable(currentFolder_), this);
}

// Here success is an expected answer, so the base's assertion is replaced by the event that
// resumes the walk.
void CAUCDeviceErase::logicDeviceSuccess() { queue(new evAUCGetNextChild()); }

void CAUCDeviceErase::continueWithNextFolder() {
  currentEntryNode_ = {};
  // An empty stack with the current folder finished means that every folder found has been
  // handled, so this is where the job reports success.
  if (folderStack_.empty()) {
    currentFolder_ = {};
    result_->taskSucceeded();
    return;
  }
  visitFolder(popFolder());
}

// ---- free space ----

void CAUCDeviceGetFreeSpace::onReceiveDevice(SDDI::ILogicDevice* device) {
  device_ = device;
  // The catalog is not opened, so the run ends here. A missing device is reported as a success
  // with a negative value, not as a failure as in the base. A float holds whole numbers exactly
  // only up to 16777216, so larger amounts may be rounded.
  result_->taskSucceededWithValue(device == nullptr ? -1.0F : static_cast<float>(device->getFreeSpace()));
}

}  // namespace AUC
