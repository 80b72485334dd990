// The storing states of the storage-device catalog: each request runs in a
// state of its own under `activated`, talks to the device through the
// catalog's client callback and ends with one answer to the client.
#include <string>

#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"
#include "ui/util/uicutil/internal/storage_device_catalog_states.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/util/uicutil/uicutil_events.h"
#include "ui/util/uicutil/uicutil_trace.h"

namespace UICUtil {

namespace {

using oxf::OMEvent;
using oxf::eEventConsumed;
using oxf::eEventNotConsumed;
using oxf::TakeEventStatus;

// These texts reach `reportError` through `endStoring`, so the one chosen by the failing state
// appears both in the trace line and in the raised data error.
constexpr const char* kOverwriteFailed = "Overwrite Catalog Entry failed";
constexpr const char* kUniqueNameFailed = "Generating unique Catalog Entry Name failed";
constexpr const char* kEmptyAllFailed = "Empty all Catalog Entries failed";
constexpr const char* kDeleteFailed = "Delete Catalog Entry failed";
constexpr const char* kDeleteRecursivelyFailed = "Delete all Catalog Entries recursively failed";
constexpr const char* kDeleteAllFailed = "Delete all Catalog Entries failed";
constexpr const char* kCreateFailed = "Create and Write Catalog Entry failed";
constexpr const char* kChangeFailed = "Change Catalog Entry failed";

// A missing property and a property without a value both count as no thumbnail.
// `onEmptyAllEntries` depends on this: an entry whose thumbnail was replaced by a valueless
// parameter is passed over in the next search.
bool holdsThumbnail(const PCC::CCatalogNode& node) {
  const PARI::TParameterConstPtr thumbnail = node.getProperty(kCatalogThumbnail);
  return !thumbnail.isNull() && !thumbnail->isValueNull(PARI::TEMP, true);
}

}  // namespace

// ---- the requests ----

void CUIStorageDeviceCatalog::createEntry(const std::string& name,
                                          const SDDI::TPropertiesPtr& properties) {
  // Like the other requests, this just posts an event. The outcome is not returned here but
  // reaches the client later through `client_`, once a state has dealt with the event.
  post(new evUICUtilSDCreateCatalogEntry(name, properties));
}

void CUIStorageDeviceCatalog::overwriteEntry(const SDDI::TCatalogEntryPtr& entry,
                                             const SDDI::TPropertiesPtr& properties) {
  post(new evUICUtilSDOverwriteCatalogEntry(entry, properties));
}

void CUIStorageDeviceCatalog::changeEntry(const SDDI::TCatalogEntryPtr& entry,
                                          const SDDI::TPropertiesPtr& properties, bool flag) {
  post(new evUICUtilSDChangeCatalogEntry(entry, properties, flag));
}

void CUIStorageDeviceCatalog::makeUniqueEntryName() { post(new evUICUtilSDMakeUniqueEntryName); }

void CUIStorageDeviceCatalog::deleteEntry(const std::string& name) {
  post(new evUICUtilSDDeleteCatalogEntry(name));
}

void CUIStorageDeviceCatalog::deleteAllEntries() { post(new evUICUtilSDDeleteAllCatalogEntries); }

void CUIStorageDeviceCatalog::deleteAllEntriesRecursively() {
  post(new evUICUtilSDDeleteAllCatalogEntriesRecursively);
}

void CUIStorageDeviceCatalog::emptyAllEntries() { post(new evUICUtilSDEmptyAllCatalogEntries); }

void CUIStorageDeviceCatalog::openEntryReader(const SDDI::TCatalogEntryPtr& entry) {
  post(new evUICUtilSDOpenCatalogEntryReader(entry));
}

void CUIStorageDeviceCatalog::openEntryWriter(const SDDI::TCatalogEntryPtr& entry) {
  post(new evUICUtilSDOpenCatalogEntryWriter(entry));
}

// ---- the answers ----

void CUIStorageDeviceCatalog::reportError(const char* text) {
  // The client is told and the trace written before the exception is raised, so both are done
  // whatever the raise does to the flow of control.
  if (client_ != nullptr) client_->onError();
  traceLine(TCSI::eTraceError, std::string("CUIStorageDeviceCatalog error: ") + text);
  EXMI::raise(new EXMI::CVYX_DataError(text, 1));
}

void CUIStorageDeviceCatalog::answerSuccess() {
  if (client_ != nullptr) client_->onSuccess();
}

// The error is reported as the action of the transition to `idleCatalog`. The lambda holds
// `errorText` by reference, so it must run before this method returns.
TakeEventStatus CUIStorageDeviceCatalog::endStoring(const char* errorText) {
  return transition(states_->idleCatalog, [&] { reportError(errorText); });
}

TakeEventStatus CUIStorageDeviceCatalog::endStoringWithSuccess() {
  return transition(states_->idleCatalog, [this] { answerSuccess(); });
}

TakeEventStatus CUIStorageDeviceCatalog::endStoringWithWriter(OMEvent& ev) {
  // `writer` refers to the value inside the event and is not a copy, so it may be used just while
  // the event lives. The client gets it together with its remembered entry, which `onWaitForEntry`
  // sets when an entry is created.
  const SDDI::TCatalogWriterPtr& writer = static_cast<evUICUtilSDReceiveWriter&>(ev).value;
  return transition(states_->idleCatalog, [&] {
    if (client_ != nullptr) client_->onReceiveWriter(writer, client_->getRememberedEntry());
  });
}

// ---- the states ----

TakeEventStatus CUIStorageDeviceCatalog::onOverwriteEntry(OMEvent& ev) {
  switch (ev.getId()) {
    case evUICUtilPCCReceiveEntryId:
      // Receiving the entry does not end the state. It asks the device for a writer and stays here
      // until the writer or an error arrives, so an overwrite takes two answers from the device.
      device_->openCatalogEntryWriter(static_cast<evUICUtilPCCReceiveEntry&>(ev).value,
                                      clientCB_.get());
      return eEventConsumed;
    case evUICUtilSDReceiveWriterId:
      return endStoringWithWriter(ev);
    case evUICUtilSDErrorId:
      return endStoring(kOverwriteFailed);
    default:
      return eEventNotConsumed;
  }
}

TakeEventStatus CUIStorageDeviceCatalog::onMakeUniqueEntryName(OMEvent& ev) {
  switch (ev.getId()) {
    case evUICUtilSDReceiveEntryNameId: {
      const std::string& name = static_cast<evUICUtilSDReceiveEntryName&>(ev).value;
      return transition(states_->idleCatalog, [&] {
        if (client_ != nullptr) client_->onReceiveEntryName(name);
      });
    }
    case evUICUtilSDErrorId:
      return endStoring(kUniqueNameFailed);
    default:
      return eEventNotConsumed;
  }
}

TakeEventStatus CUIStorageDeviceCatalog::onCreateAndWriteEntry(OMEvent& ev) {
  // The error is the one event taken here. The entry and the writer are taken by `onWaitForEntry`
  // and `onEntryReceived`, which both leave an error event unconsumed.
  return ev.getId() == evUICUtilSDErrorId ? endStoring(kCreateFailed) : eEventNotConsumed;
}

TakeEventStatus CUIStorageDeviceCatalog::onWaitForEntry(OMEvent& ev) {
  if (ev.getId() != evUICUtilPCCReceiveEntryId) return eEventNotConsumed;
  const SDDI::TCatalogEntryPtr& entry = static_cast<evUICUtilPCCReceiveEntry&>(ev).value;
  // A null entry is not dereferenced; it leaves the pending selection empty instead.
  return transition(states_->entryReceived, [&] {
    // The new entry is selected once the device reports the change.
    pendingSelection_ = entry.isNull() ? PARI::TParameterConstPtr()
                                       : entry->getProperty(PCC::kPropertyName);
    // The entry is remembered before the writer is requested, because `endStoringWithWriter` reads
    // it back from the client when the writer arrives.
    if (client_ != nullptr) client_->setRememberedEntry(entry);
    // The writer is requested by event, not by a direct device call, so the request is handled in
    // `onEntryReceived` after the transition.
    post(new evUICUtilSDOpenCatalogEntryWriter(entry));
  });
}

TakeEventStatus CUIStorageDeviceCatalog::onEntryReceived(OMEvent& ev) {
  switch (ev.getId()) {
    case evUICUtilSDOpenCatalogEntryWriterId:
      device_->openCatalogEntryWriter(static_cast<evUICUtilSDOpenCatalogEntryWriter&>(ev).value,
                                      clientCB_.get());
      return eEventConsumed;
    case evUICUtilSDReceiveWriterId:
      return endStoringWithWriter(ev);
    default:
      return eEventNotConsumed;
  }
}

void CUIStorageDeviceCatalog::enterChangeEntry() {
  // The timeout spans the stay in this state: it starts on entry and `exitChangeEntry` cancels it,
  // so it cannot run on into a later request.
  changeTimeout_ = scheduleTimeout(kChangeTimeoutMs, &states_->changeEntry);
}

void CUIStorageDeviceCatalog::exitChangeEntry() { cancelTimeout(changeTimeout_); }

TakeEventStatus CUIStorageDeviceCatalog::onChangeEntry(OMEvent& ev) {
  // A device that stays silent is treated like one that reports an error: the timeout becomes an
  // error event and ends with the same text. The handle is reset first, as this timeout has
  // already fired.
  if (isTimeout(ev, changeTimeout_)) {
    changeTimeout_.reset();
    post(new evUICUtilSDError);
    return eEventConsumed;
  }
  switch (ev.getId()) {
    case evUICUtilPCCReceiveEntryId:
      // The returned entry is taken as proof of the change. Posting success leads it through the
      // same case as a success reported directly.
      post(new evUICUtilSDSuccess);
      return eEventConsumed;
    case evUICUtilSDSuccessId:
      return endStoringWithSuccess();
    case evUICUtilSDErrorId:
      return endStoring(kChangeFailed);
    default:
      return eEventNotConsumed;
  }
}

TakeEventStatus CUIStorageDeviceCatalog::onDeleteEntry(OMEvent& ev) {
  switch (ev.getId()) {
    case evUICUtilSDSuccessId:
      return endStoringWithSuccess();
    case evUICUtilSDErrorId:
      return endStoring(kDeleteFailed);
    default:
      return eEventNotConsumed;
  }
}

// Deletes the first listed node and waits for the device's notice of the
// change before the next; placeholders are only taken out of the listing,
// they are stored nowhere.
void CUIStorageDeviceCatalog::deleteNextListed() {
  // The timeout of the previous deletion ends here, so the next one gets the full
  // `kChangeTimeoutMs` for itself.
  cancelTimeout(deletionTimeout_);
  while (!listing_.empty() && listing_.front()->hasFlag(kNodePlaceholder)) listing_.removeAt(0);
  // A listing that is empty, or held nothing but placeholders, finishes without a device call. The
  // end is posted because this method also runs as the entry action; `onDeleteAllEntries` then
  // makes the transition.
  if (listing_.empty()) {
    post(new evUICUtilFinished);
    return;
  }
  // The name is copied because the node leaves the listing before the device call that needs it.
  // With a placeholder, A and B listed, the first call drops the placeholder and deletes A, the
  // next notice deletes B, and the one after that finds nothing left and finishes.
  const std::string name = listing_.front()->getName();
  removeFromListing(name);
  device_->deleteCatalogEntry(name.c_str(), currentFolder_, clientCB_.get());
  deletionTimeout_ = scheduleTimeout(kChangeTimeoutMs, &states_->deleteAllEntries);
}

void CUIStorageDeviceCatalog::enterDeleteAllEntries() { deleteNextListed(); }

// This runs after success and failure alike. Nodes leave the listing before the device confirms
// their deletion, so the refresh is also needed when a deletion failed.
void CUIStorageDeviceCatalog::exitDeleteAllEntries() {
  cancelTimeout(deletionTimeout_);
  refresh();
  forgetFreeSpace();
}

TakeEventStatus CUIStorageDeviceCatalog::onDeleteAllEntries(OMEvent& ev) {
  if (isTimeout(ev, deletionTimeout_)) {
    deletionTimeout_.reset();
    post(new evUICUtilSDError);
    return eEventConsumed;
  }
  switch (ev.getId()) {
    // The change notice is what moves the deletion on; a success event is not consumed in this
    // state.
    case evUICUtilPCCCatalogChangedId: {
      const SDDI::TCatalogFolderPtr& folder = static_cast<evUICUtilPCCCatalogChanged&>(ev).value;
      // Another folder object is listed anew; the same one keeps the
      // listing from which the deleted nodes were taken.
      if (folder.get() != currentFolder_.get()) {
        // The changed folder is taken over first, since the listing is then set from
        // `currentFolder_`.
        takeChangedFolder(folder);
        listing_.setFolder(currentFolder_, this);
      }
      deleteNextListed();
      return eEventConsumed;
    }
    case evUICUtilFinishedId:
      return endStoringWithSuccess();
    case evUICUtilSDErrorId:
      return endStoring(kDeleteAllFailed);
    default:
      return eEventNotConsumed;
  }
}

void CUIStorageDeviceCatalog::enterDeleteAllEntriesRecursively() {
  // Without a root folder there is no deleter, and the first step then finishes with success.
  if (!rootFolder_.isNull()) {
    entryDeleter_ = std::make_unique<SDDI::CDeleteEntries>(device_, rootFolder_, true);
  }
  postDeletionStep();
}

void CUIStorageDeviceCatalog::postDeletionStep() {
  // A step uses the same event as a client's `deleteAllEntries`, so the steps posted here are
  // counted, and the handler checks `takingDeletionStep_` before it acts on one.
  ++queuedDeletionSteps_;
  post(new evUICUtilSDDeleteAllCatalogEntries);
}

void CUIStorageDeviceCatalog::exitDeleteAllEntriesRecursively() {
  entryDeleter_.reset();
  refresh();
  forgetFreeSpace();
}

TakeEventStatus CUIStorageDeviceCatalog::onDeleteAllEntriesRecursively(OMEvent& ev) {
  switch (ev.getId()) {
    case evUICUtilSDDeleteAllCatalogEntriesId:
      // A client's delete-all request meanwhile is dropped like any other.
      if (!takingDeletionStep_) return eEventNotConsumed;
      // Each deletion blocks this thread until the device has answered it;
      // notices and other events are taken between two of them.
      if (entryDeleter_ != nullptr && entryDeleter_->deleteNext()) {
        // One event performs one deletion step. If `deleteNext` returns true twice and then false,
        // three steps run before the finishing event is posted.
        postDeletionStep();
      } else {
        post(new evUICUtilFinished);
      }
      return eEventConsumed;
    case evUICUtilFinishedId:
      return endStoringWithSuccess();
    case evUICUtilSDErrorId:
      return endStoring(kDeleteRecursivelyFailed);
    default:
      return eEventNotConsumed;
  }
}

void CUIStorageDeviceCatalog::enterEmptyAllEntries() {
  // The state starts itself with a change notice for the current folder, so the first pass runs
  // through the same code as those set off by the device.
  post(new evUICUtilPCCCatalogChanged(currentFolder_));
}

TakeEventStatus CUIStorageDeviceCatalog::onEmptyAllEntries(OMEvent& ev) {
  switch (ev.getId()) {
    case evUICUtilPCCCatalogChangedId: {
      takeChangedFolder(static_cast<evUICUtilPCCCatalogChanged&>(ev).value);
      refresh();
      forgetFreeSpace();
      for (const TCatalogNodeConstPtr& node : listing_.nodes()) {
        // `isEntry` must be checked first, because the cast to `CCatalogEntry` below is valid for
        // entries alone.
        if (!node->isEntry() || !holdsThumbnail(*node)) continue;
        const SDDI::TPropertiesPtr noThumbnail(PARI::CSharedReadParamSet::initSharedParamSet());
        noThumbnail->addParameterPtr(PARI::TParameterPtr(new PARI::CParameter(kCatalogThumbnail)));
        // One entry is changed per notice, and the search then restarts from the top. With
        // thumbnails in A and B, the first notice changes A, the second B, and the third finds
        // none and posts the finishing event.
        device_->changeCatalogEntry(
            SDDI::TCatalogEntryPtr(
                const_cast<PCC::CCatalogEntry*>(static_cast<const PCC::CCatalogEntry*>(node.get()))),
            noThumbnail, true, clientCB_.get());
        return eEventConsumed;
      }
      post(new evUICUtilFinished);
      return eEventConsumed;
    }
    case evUICUtilFinishedId:
      return endStoringWithSuccess();
    case evUICUtilSDErrorId:
      return endStoring(kEmptyAllFailed);
    default:
      return eEventNotConsumed;
  }
}

}  // namespace UICUtil
