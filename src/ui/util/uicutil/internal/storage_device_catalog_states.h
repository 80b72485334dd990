// The state objects of the storage-device catalog, shared by its browsing
// and its storing halves: one small class per state, each handing its
// events, entry and exit to the catalog's reaction of that state.
#pragma once

#include "platform/oxf/om_state.h"
#include "ui/util/uicutil/storage_device_catalog.h"

namespace UICUtil {

namespace detail {
// Whether the node matches every parameter of the set by the entry rule.
bool matchesSet(const PCC::CCatalogNode* node, const PARI::IParameterSet& set);
}  // namespace detail

class CUIStorageDeviceCatalog::CStates {
 public:
  using THandler = TStatus (CUIStorageDeviceCatalog::*)(oxf::OMEvent&);
  using TAction = void (CUIStorageDeviceCatalog::*)();

  struct CReactions {
    THandler handler = nullptr;
    TAction onEntry = nullptr;
    TAction onExit = nullptr;
  };

  template <class TBase>
  class CState : public TBase {
   public:
    CState(const char* name, oxf::OMOrState& parent, CUIStorageDeviceCatalog& catalog,
           CReactions reactions)
        : TBase(name, parent), catalog_(catalog), reactions_(reactions) {}

   protected:
    void entry() override {
      if (reactions_.onEntry != nullptr) (catalog_.*reactions_.onEntry)();
    }
    void exit() override {
      if (reactions_.onExit != nullptr) (catalog_.*reactions_.onExit)();
    }
    TStatus handle(oxf::OMEvent& ev) override {
      return reactions_.handler != nullptr ? (catalog_.*reactions_.handler)(ev) : oxf::eEventNotConsumed;
    }

    CUIStorageDeviceCatalog& catalog_;

   private:
    const CReactions reactions_;
  };
  using CLeaf = CState<oxf::OMLeafState>;
  using COr = CState<oxf::OMOrState>;

  // Entering it asks the device for its root folder on the way to activated.
  class CStorageDeviceValid final : public COr {
   public:
    using COr::COr;
    oxf::OMState* activated = nullptr;

   protected:
    oxf::OMState& defaultTransition() override {
      catalog_.askForRoot();
      return *activated;
    }
  };

  explicit CStates(CUIStorageDeviceCatalog& c)
      : root(c, "CUIStorageDeviceCatalog"),
        storageDevice("StorageDevice", root, c, {&C::onStorageDevice}),
        uninitialized("uninitialized", storageDevice, c, {&C::onUninitialized}),
        initialized("initialized", storageDevice, c, {&C::onInitialized}),
        acquireDevice("acquireDevice", initialized, c, {&C::onAcquireDevice}),
        storageDeviceValid("storageDeviceValid", initialized, c, {&C::onStorageDeviceValid}),
        passivated("passivated", storageDeviceValid, c, {&C::onPassivated, &C::enterPassivated}),
        activated("activated", storageDeviceValid, c, {&C::onActivated}),
        idleCatalog("idleCatalog", activated, c, {&C::onIdleCatalog}),
        overwriteEntry("overwriteEntry", activated, c, {&C::onOverwriteEntry}),
        makeUniqueEntryName("makeUniqueEntryName", activated, c, {&C::onMakeUniqueEntryName}),
        emptyAllEntries("emptyAllEntries", activated, c,
                        {&C::onEmptyAllEntries, &C::enterEmptyAllEntries}),
        deleteEntry("deleteEntry", activated, c, {&C::onDeleteEntry}),
        deleteAllEntriesRecursively("deleteAllEntriesRecursively", activated, c,
                                    {&C::onDeleteAllEntriesRecursively,
                                     &C::enterDeleteAllEntriesRecursively,
                                     &C::exitDeleteAllEntriesRecursively}),
        deleteAllEntries("deleteAllEntries", activated, c,
                         {&C::onDeleteAllEntries, &C::enterDeleteAllEntries,
                          &C::exitDeleteAllEntries}),
        changeEntry("changeEntry", activated, c,
                    {&C::onChangeEntry, &C::enterChangeEntry, &C::exitChangeEntry}),
        createAndWriteEntry("createAndWriteEntry", activated, c, {&C::onCreateAndWriteEntry}),
        waitForEntry("waitForEntry", createAndWriteEntry, c, {&C::onWaitForEntry}),
        entryReceived("entryReceived", createAndWriteEntry, c, {&C::onEntryReceived}) {
    storageDeviceValid.activated = &activated;
  }

  using C = CUIStorageDeviceCatalog;
  oxf::OMComponentState root;
  COr storageDevice;
  CLeaf uninitialized;
  COr initialized;
  CLeaf acquireDevice;
  CStorageDeviceValid storageDeviceValid;
  CLeaf passivated;
  COr activated;
  CLeaf idleCatalog;
  CLeaf overwriteEntry;
  CLeaf makeUniqueEntryName;
  CLeaf emptyAllEntries;
  CLeaf deleteEntry;
  CLeaf deleteAllEntriesRecursively;
  CLeaf deleteAllEntries;
  CLeaf changeEntry;
  COr createAndWriteEntry;
  CLeaf waitForEntry;
  CLeaf entryReceived;
};

}  // namespace UICUtil
