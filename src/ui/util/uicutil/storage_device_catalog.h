// The storage-device catalog: the screen's window onto one logical storage
// device. It shows one folder of the device's catalog tree at a time as a
// sorted, filtered listing, keeps a selected position in it, and hands
// nodes, readers and writers to one client; it also carries out the
// client's storing requests (create and write, overwrite, change, unique
// names, delete one, all or recursively, empty all).
//
// The catalog is at once a statechart, a UI behaviour and a value model
// whose value is the selected listing position:
//
//   ROOT
//     StorageDevice             evUICUtilTerminate ends the statechart
//       uninitialized           evUICUtilInitialize -> initialized
//       initialized             evUICUtilDeinitialize / release -> uninitialized
//         acquireDevice         waits for the device of the acquired name
//         storageDeviceValid    default: ask for the root folder, -> activated
//           passivated          the medium is gone; its return -> activated
//           activated           catalog changes; medium gone -> passivated
//             idleCatalog       browsing, readers, writers, storing requests
//             overwriteEntry, makeUniqueEntryName, emptyAllEntries,
//             deleteEntry, deleteAllEntriesRecursively, deleteAllEntries,
//             changeEntry, createAndWriteEntry (waitForEntry, entryReceived)
//
// A state passes what it does not take to its parent; what no state takes
// is dropped, so a request made while a storing operation runs, or while
// the device is missing, gets no answer at all.
//
// Threads. The catalog, its client and its listing live on the thread given
// to `startBehavior` (the screen window thread), where every public
// operation is called. The device answers on the storage thread through two
// small callback objects that only post events; every change of the
// catalog happens in a run-to-completion step on its own thread. The one
// exception is what the notification callback must test on the storage
// thread, the held device and its name: both are written under a mutex of
// their own. Recursive deletion blocks the catalog's thread for each entry
// until the device has answered.
//
// Life: reference counted like every UI model. `create` takes a reference
// on the catalog, `terminate` gives it back; the last release deletes it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <source_location>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_timeout.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddi/logic_device.h"
#include "storage/sddi/synchronous_catalog.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

class CUIStorageDeviceCatalog;

// Property ids the catalog gives a meaning of its own.
inline constexpr std::int32_t kCatalogThumbnail = 44;
inline constexpr std::int32_t kCatalogSidewayMotion = 120;

// Listing flags: a placeholder entry "Empty" before and after the nodes.
inline constexpr std::uint32_t kListingPlaceholderFirst = 1;
inline constexpr std::uint32_t kListingPlaceholderLast = 2;
// The node flag of a placeholder; placeholders exist only in a listing.
inline constexpr std::uint32_t kNodePlaceholder = 1;

using TCatalogNodeConstPtr = MMU::CRcPtrConst<PCC::CCatalogNode>;

// The filtered and sorted children of the folder a catalog shows, rebuilt
// lazily: changing the folder only marks it stale, and the first read
// rebuilds it once. Removing a node does not mark it stale.
class CCatalogListing {
 public:
  using TNodes = std::vector<TCatalogNodeConstPtr>;

  // A missing owner is an assertion failure. Empties the list and marks it
  // stale.
  void setFolder(const SDDI::TCatalogFolderPtr& folder, CUIStorageDeviceCatalog* owner);
  void markStale() noexcept { stale_ = true; }
  const SDDI::TCatalogFolderPtr& getFolder() const noexcept { return folder_; }

  // Every read rebuilds a stale list first.
  std::size_t size();
  bool empty();
  // None outside the list.
  TCatalogNodeConstPtr at(std::int32_t position);
  TCatalogNodeConstPtr front();
  const TNodes& nodes();
  // Takes the node at the position out, without rebuilding.
  void removeAt(std::size_t position);

 private:
  void update();

  TNodes nodes_;
  SDDI::TCatalogFolderPtr folder_;
  bool stale_ = true;
  CUIStorageDeviceCatalog* owner_ = nullptr;
};

// The answers of the device, on the storage thread: each writes a trace
// line and posts one event to the catalog.
class CUISDClientCB final : public SDDI::ILogicDeviceClientCB {
 public:
  explicit CUISDClientCB(CUIStorageDeviceCatalog& catalog) : catalog_(catalog) {}

  void logicDeviceCatalogChanged(const SDDI::TCatalogFolderPtr& folder) override;
  void logicDeviceError() override;
  void logicDeviceReceiveEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void logicDeviceReceiveEntryName(const std::string& name) override;
  void logicDeviceReceiveFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void logicDeviceReceiveReader(const SDDI::TCatalogReaderPtr& reader) override;
  void logicDeviceReceiveWriter(const SDDI::TCatalogWriterPtr& writer) override;
  void logicDeviceSuccess() override;

 private:
  CUIStorageDeviceCatalog& catalog_;
};

// What the device manager tells the catalog, on the storage thread: the
// catalog's device found, gone or back.
class CUISDNotificationCB final : public SDDI::IDeviceNotificationCB {
 public:
  explicit CUISDNotificationCB(CUIStorageDeviceCatalog& catalog) : catalog_(catalog) {}
  virtual ~CUISDNotificationCB() = default;

  // Deletes the list; nothing else.
  void deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) override;
  // The catalog's device, or, while it has none, a device of the name it
  // waits for.
  void deviceNotificationOnActivated(SDDI::ILogicDevice* device) override;
  // The catalog's device only.
  void deviceNotificationOnPassivated(SDDI::ILogicDevice* device) override;
  void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override;

 private:
  CUIStorageDeviceCatalog& catalog_;
};

class CUIStorageDeviceCatalog : public oxf::OMReactive,
                                public UICI::IUIBehavior,
                                public UIF::CUIFValueModel {
 public:
  // The one client of a catalog. Its request operations remember the entry
  // that comes back with a reader or writer and do nothing while no catalog
  // is set; its callbacks do nothing (or accept everything) by default. A
  // node is handed to it through `CCatalogNode::accept`, which calls
  // `visitEntry` or `visitFolder`.
  class ICatalogCB : public PCC::IConstCatalogVisitor {
   public:
    void openEntryReader(const SDDI::TCatalogEntryPtr& entry);
    void openEntryWriter(const SDDI::TCatalogEntryPtr& entry);
    void makeUniqueEntryName();
    void changeEntry(const SDDI::TCatalogEntryPtr& entry, const SDDI::TPropertiesPtr& properties,
                     bool flag);
    void createEntry(const std::string& name, const SDDI::TPropertiesPtr& properties);
    void deleteEntry(const std::string& name);
    void deleteAllEntries();
    void emptyAllEntries();
    void overwriteEntry(const SDDI::TCatalogEntryPtr& entry, const SDDI::TPropertiesPtr& properties);
    CUIStorageDeviceCatalog* getCatalog() const noexcept { return catalog_; }

    // A storing request failed, or completed.
    virtual void onError() {}
    virtual void onSuccess() {}
    // The entry is the one remembered by the request.
    virtual void onReceiveReader(const SDDI::TCatalogReaderPtr& /*reader*/,
                                 const SDDI::TCatalogEntryPtr& /*entry*/) {}
    virtual void onReceiveWriter(const SDDI::TCatalogWriterPtr& /*writer*/,
                                 const SDDI::TCatalogEntryPtr& /*entry*/) {}
    // Asked while the listing is rebuilt: false keeps the node out.
    virtual bool acceptEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& /*entry*/) { return true; }
    virtual bool acceptFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& /*folder*/) { return true; }
    // When the client is set, and after every refresh, with the folder shown.
    virtual void onFolderChanged(const SDDI::TCatalogFolderPtr& /*folder*/) {}
    // A thumbnail for an entry that has none of its own; none by default.
    virtual PARI::TParameterConstPtr getThumbnail(SDDI::ILogicDevice* /*device*/,
                                                  const SDDI::TCatalogFolderPtr& /*folder*/,
                                                  const SDDI::TCatalogEntryPtr& /*entry*/) {
      return {};
    }
    virtual void onReceiveEntryName(const std::string& /*name*/) {}

    // Set by `setCatalogCB`.
    void setCatalog(CUIStorageDeviceCatalog* catalog) noexcept { catalog_ = catalog; }
    const SDDI::TCatalogEntryPtr& getRememberedEntry() const noexcept { return entry_; }
    void setRememberedEntry(const SDDI::TCatalogEntryPtr& entry) { entry_ = entry; }

   private:
    SDDI::TCatalogEntryPtr entry_;
    CUIStorageDeviceCatalog* catalog_ = nullptr;
  };

  // ---- the catalog's presentation models and actions ----
  // Each keeps a pointer to its catalog, which outlives it; a missing
  // catalog is an assertion failure. The models the catalog keeps hold one
  // reference from it; those its create operations make are the caller's.

  // One node of the listing as a list widget draws it: its thumbnail, its
  // label and its help page. Thumbnails are decoded once per model into a
  // cache shared by every catalog, which keeps the newest 45.
  class CNodePresentationModel : public UIF::CUIFDefaultPresentationModel {
   public:
    static constexpr std::size_t kThumbnailCacheSize = 45;
    static constexpr std::size_t kMaxTextLength = 99;

    CNodePresentationModel(CUIStorageDeviceCatalog* catalog, const TCatalogNodeConstPtr& node,
                           std::int32_t index);
    // Releases the text provider and the model's cached thumbnail.
    ~CNodePresentationModel() override;

    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    const char* getHelpPage() override;
    bool isPressed() override;
    bool isEnabled() override;

    const TCatalogNodeConstPtr& getNode() const noexcept { return node_; }
    std::int32_t getIndex() const noexcept { return index_; }
    void setFilterSet(const PARI::CReadParamSet* set) noexcept { filterSet_ = set; }
    // -1 shows no text.
    void setLabelPropertyId(std::int32_t id) noexcept { labelProperty_ = id; }
    void setShowNameIfNoThumbnail(bool flag) noexcept { showNameIfNoThumbnail_ = flag; }
    // A name of five or more characters with a dot fourth from its end
    // loses that dot and what follows it.
    static std::string getNameWithoutExtension(const std::string& name);
    // A node's name as its entry shows it: without its extension and in the
    // machine's text (the device's names are UTF-8, peg::fromUtf8).
    static std::string shownName(const std::string& name);
    // The decoded thumbnails held now, over every catalog.
    static std::size_t getCachedThumbnailCount();

   private:
    std::string labelText();

    TCatalogNodeConstPtr node_;
    const PARI::CReadParamSet* filterSet_ = nullptr;
    std::int32_t index_;
    std::int32_t labelProperty_ = PCC::kPropertyName;
    bool showNameIfNoThumbnail_ = false;
    // The catalog's callback made no thumbnail of the entry (a design that
    // cannot be read): it is not asked again at every redraw.
    bool noThumbnailMade_ = false;
    UIF::CUIFSimpleTextProvider* textProvider_ = nullptr;
    std::string helpPage_;
    CUIStorageDeviceCatalog* catalog_;
  };

  // The node at the catalog's selected position, asked anew at every query.
  class CSelectedNodePresentationModel : public UIF::CUIFDefaultPresentationModel {
   public:
    explicit CSelectedNodePresentationModel(CUIStorageDeviceCatalog* catalog);
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    const char* getHelpPage() override;
    void update() { notifyChanged(); }

   private:
    CUIFPresentationModel* selected();
    CUIStorageDeviceCatalog* catalog_;
  };

  // The folder the catalog shows, labelled by one of its properties, and
  // the editing of a property of that folder.
  class CSelectedFolderPresentationModel : public UIF::CUIFDefaultPresentationModel {
   public:
    // Edits the folder's property in the text-entry box and stores it.
    class CActionChangeFolderProperty : public UICI::IUIAction {
     public:
      CActionChangeFolderProperty(std::int32_t propertyId, CSelectedFolderPresentationModel* model);
      using UICI::IUIAction::execute;
      void execute(float value) override;

     private:
      std::int32_t propertyId_;
      CSelectedFolderPresentationModel* model_;
    };

    explicit CSelectedFolderPresentationModel(CUIStorageDeviceCatalog* catalog);
    ~CSelectedFolderPresentationModel() override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    const char* getHelpPage() override;
    // A new node model of the folder shown now, labelled by the property;
    // notifies.
    void setLabelPropertyId(std::int32_t id);
    // Nothing without a folder or when the folder lacks the property;
    // otherwise the box edits a copy, and a confirmed value is stored on
    // the device, which blocks until the device has answered.
    void changeFolderProperty(std::int32_t id);
    CActionChangeFolderProperty* createActionChangeFolderProperty(std::int32_t id);

   private:
    CNodePresentationModel* inner_ = nullptr;
    CUIStorageDeviceCatalog* catalog_;
  };

  // Visible while the shown folder has a parent; its value is the folder's
  // depth, and any value set goes up one level.
  class CGoToParentFolderModel : public UIF::CUIFValueModel {
   public:
    explicit CGoToParentFolderModel(CUIStorageDeviceCatalog* catalog);
    bool isVisible() override;
    float getValue() override;
    void setValue(float value) override;
    void update() { notifyChanged(); }

   private:
    CUIStorageDeviceCatalog* catalog_;
  };

  // Selected while the catalog shows the device of its name.
  class CModelDeviceState : public UIF::CUIFSimpleTextPresentationModel {
   public:
    // The name stays the caller's; a missing one is an assertion failure.
    CModelDeviceState(CUIStorageDeviceCatalog* catalog, const char* deviceName);
    bool isEnabled() override { return true; }
    bool isSelected() override;
    const char* getDeviceName() const noexcept { return deviceName_; }
    void update() { notifyChanged(); }

   private:
    const char* deviceName_;
    CUIStorageDeviceCatalog* catalog_;
  };

  // The device's free space in percent of its capacity, 0 to 100, computed
  // once after each invalidation.
  class CModelDeviceFreeSpacePercentage : public UIF::CUIFValueModel {
   public:
    explicit CModelDeviceFreeSpacePercentage(CUIStorageDeviceCatalog* catalog);
    bool isPressed() override;
    bool isEnabled() override { return !isPressed(); }
    float getMax() override { return 100.0f; }
    float getMin() override { return 0.0f; }
    float getValue() override;
    void invalidate();

   private:
    float percentage_ = -1.0f;
    CUIStorageDeviceCatalog* catalog_;
  };

  // Enabled and visible while the listing holds an entry.
  class CModelHasEntries : public UIF::CUIFDefaultPresentationModel {
   public:
    explicit CModelHasEntries(CUIStorageDeviceCatalog* catalog);
    bool isEnabled() override;
    bool isVisible() override;
    void update() { notifyChanged(); }

   private:
    CUIStorageDeviceCatalog* catalog_;
  };

  // How many entries of the shown folder match one parameter, counted once
  // after each invalidation.
  class CModelFilterResult : public UIF::CUIFValueModel {
   public:
    CModelFilterResult(CUIStorageDeviceCatalog* catalog, const PARI::TParameterConstPtr& filter);
    bool isEnabled() override;
    bool isVisible() override;
    float getValue() override;
    const PARI::TParameterConstPtr& getFilter() const noexcept { return filter_; }
    void invalidate();

   private:
    std::int32_t count();

    PARI::TParameterConstPtr filter_;
    std::int32_t count_ = -1;
    CUIStorageDeviceCatalog* catalog_;
  };

  // Which of a list of folder names the shown folder (or, top level, its
  // ancestor just below the root) has, ignoring case; -1 for none.
  class CModelFolderNameLookup : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
   public:
    // The names are separated by ",". Follows the catalog's value model.
    CModelFolderNameLookup(CUIStorageDeviceCatalog* catalog, const char* names, bool topLevel);
    ~CModelFolderNameLookup() override;
    float getMax() override { return static_cast<float>(names_.size()); }
    float getMin() override { return -1.0f; }
    float getValue() override;
    void onModelChanged() override { notifyChanged(); }

   private:
    std::vector<std::string> names_;
    bool topLevel_;
    CUIStorageDeviceCatalog* catalog_;
  };

  // Shows the root of a device, applying a selection there.
  class CActionOpenDevice : public UICI::IUIAction {
   public:
    // The name stays the caller's; a missing one is an assertion failure.
    CActionOpenDevice(CUIStorageDeviceCatalog* catalog, const char* deviceName,
                      const PARI::TParameterConstPtr& selection);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    const char* deviceName_;
    PARI::TParameterConstPtr selection_;
    CUIStorageDeviceCatalog* catalog_;
  };

  // Lists only the nodes whose property equals the parameter.
  class CActionSetFilterProperty : public UICI::IUIAction {
   public:
    CActionSetFilterProperty(CUIStorageDeviceCatalog* catalog, const PARI::TParameterConstPtr& filter);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    PARI::TParameterConstPtr filter_;
    CUIStorageDeviceCatalog* catalog_;
  };

  // Deletes every entry of the shown folder.
  class CActionDeleteAllEntries : public UICI::IUIAction {
   public:
    explicit CActionDeleteAllEntries(CUIStorageDeviceCatalog* catalog);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    CUIStorageDeviceCatalog* catalog_;
  };

  // Tells entries from folders.
  class CCheckCatalogNodeType : public PCC::IConstCatalogVisitor {
   public:
    MMU::CRcPtrConst<PCC::CCatalogEntry> asEntry(const TCatalogNodeConstPtr& node);
    MMU::CRcPtrConst<PCC::CCatalogFolder> asFolder(const TCatalogNodeConstPtr& node);
    // A folder without sub-folders; false for none.
    static bool isLeafFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder);
    void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) override { entry_ = entry; }
    void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) override { folder_ = folder; }

   private:
    void visit(const TCatalogNodeConstPtr& node);

    MMU::CRcPtrConst<PCC::CCatalogEntry> entry_;
    MMU::CRcPtrConst<PCC::CCatalogFolder> folder_;
  };

  // Owners pass no thread; `startBehavior` binds the catalog to one.
  explicit CUIStorageDeviceCatalog(oxf::OMThread* thread = nullptr);
  ~CUIStorageDeviceCatalog() override;

  // ---- the device's answers (from the callbacks; each posts one event) ----
  virtual void receiveDevice(SDDI::ILogicDevice* device);
  virtual void deviceActivated();
  virtual void devicePassivated();
  void catalogChanged(const SDDI::TCatalogFolderPtr& folder);
  void receiveFolder(const SDDI::TCatalogFolderPtr& folder);
  void receiveEntry(const SDDI::TCatalogEntryPtr& entry);
  void receiveEntryName(const std::string& name);
  void receiveReader(const SDDI::TCatalogReaderPtr& reader);
  void receiveWriter(const SDDI::TCatalogWriterPtr& writer);
  void reportDeviceError();
  void reportDeviceSuccess();

  // ---- selecting ----
  // The first entry below the root, depth first, whose property equals the
  // parameter and that the filters let through: its folder is shown and it
  // is selected (and, with notify, handed to the client). None otherwise.
  virtual SDDI::TCatalogEntryPtr selectEntryUnderRoot(const PARI::TParameterConstPtr& parameter,
                                                      bool notify);
  // The same among the entries listed in the folder shown.
  virtual SDDI::TCatalogEntryPtr selectEntryInFolder(const PARI::TParameterConstPtr& parameter,
                                                     bool notify);

  // ---- life cycle ----
  // Makes the callback objects and the go-to-parent, selected-node,
  // free-space and has-entries models, and takes a reference on the
  // catalog.
  bool create() override;
  // Finds the device manager; without one it says so once and never asks
  // for a device. True in both cases.
  bool resolveRelations() override;
  void initialize(UICI::CUIConfirmationTokenPtr token) override;
  void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
  using oxf::OMReactive::startBehavior;
  bool startBehavior(oxf::OMThread* thread) override;
  void start() override {}
  // Gives back the reference that `create` took.
  void terminate() override;
  // Ends the statechart on its thread.
  void destroy();
  bool onTimeoutCancelled(oxf::OMTimeoutHandle handle) override;

  // ---- configuration ----
  // The new client gets `onFolderChanged` with the folder shown at once.
  void setCatalogCB(ICatalogCB* client);
  ICatalogCB* getCatalogCB() const noexcept { return client_; }
  void setKeyPropertyId(std::int32_t id) noexcept { entryLabelProperty_ = id; }
  std::int32_t getKeyPropertyId() const noexcept { return entryLabelProperty_; }
  void setDisplayPropertyId(std::int32_t id) noexcept { folderLabelProperty_ = id; }
  std::int32_t getDisplayPropertyId() const noexcept { return folderLabelProperty_; }
  // -1 keeps the stored order; the same order again changes nothing.
  void setSortOrder(std::int32_t propertyId, bool ascending);
  // Null empties the enable filter set; a parameter with a value joins it
  // (in place of one of its id), one without removes its id.
  void setPropertyFilter(const PARI::TParameterConstPtr& parameter);
  const PARI::CReadParamSet& getPropertyFilter() const noexcept { return enableFilter_; }
  // The property a node must carry, with an equal value, to be listed.
  void setFilterProperty(const PARI::TParameterConstPtr& parameter);
  void setListingFlag(std::uint32_t mask, bool on);
  bool hasListingFlag(std::uint32_t mask) const noexcept { return (listingFlags_ & mask) != 0; }
  void setShowNameIfNoThumbnail(bool flag) noexcept { showNameIfNoThumbnail_ = flag; }
  bool getShowNameIfNoThumbnail() const noexcept { return showNameIfNoThumbnail_; }
  std::int32_t getSortPropertyId() const noexcept { return sortProperty_; }
  bool isSortAscending() const noexcept { return sortAscending_; }
  const PARI::TParameterConstPtr& getFilterProperty() const noexcept { return listingFilter_; }

  // ---- browsing ----
  // Shows the root of the named device, applying the selection once it is
  // there. Skipped while that device's root is shown already and nothing
  // is to be selected. The name must not be null.
  void acquireDevice(const char* name, const PARI::TParameterConstPtr& selection, bool notify);
  void openFolder(const SDDI::TCatalogFolderPtr& folder);
  SDDI::TCatalogFolderPtr getCurrentFolder() const { return currentFolder_; }
  SDDI::TCatalogFolderPtr getParentFolder() const { return parentFolder_; }
  SDDI::TCatalogFolderPtr getRootFolder() const { return rootFolder_; }
  // The name of the last acquisition (a copy), or null.
  const char* getDeviceName() const noexcept;
  SDDI::ILogicDevice* getLogicDevice() const noexcept { return device_; }
  TCatalogNodeConstPtr getNodeAt(std::int32_t index);
  TCatalogNodeConstPtr findNodeByName(const std::string& name);
  std::int32_t indexOfNode(const PCC::CCatalogNode* node);
  std::int32_t indexOfName(const std::string& name);
  // The entries among all children of the folder shown that match the
  // parameter, whatever the listing keeps out.
  std::int32_t countMatchingEntries(const PARI::TParameterConstPtr& parameter) const;
  // At least one entry (placeholders count) is listed.
  bool hasEntries();
  // Takes the first listed node of the name out of the listing, without a
  // rebuild; clears the selection. Whether one was there.
  bool removeFromListing(const std::string& name);

  // ---- storing ----
  void createEntry(const std::string& name, const SDDI::TPropertiesPtr& properties);
  void overwriteEntry(const SDDI::TCatalogEntryPtr& entry, const SDDI::TPropertiesPtr& properties);
  void changeEntry(const SDDI::TCatalogEntryPtr& entry, const SDDI::TPropertiesPtr& properties,
                   bool flag);
  void makeUniqueEntryName();
  void deleteEntry(const std::string& name);
  void deleteAllEntries();
  void deleteAllEntriesRecursively();
  void emptyAllEntries();
  void openEntryReader(const SDDI::TCatalogEntryPtr& entry);
  void openEntryWriter(const SDDI::TCatalogEntryPtr& entry);

  // ---- value model ----
  void notifyChanged() override;
  bool isEnabled() override;
  void setEnabled(bool enabled) override;
  float getMax() override;
  float getMin() override { return 0.0f; }
  // The node model of the position, made once per position and kept until
  // the next refresh; it presents no node outside the listing.
  UIF::CUIFPresentationModel* getModelForValue(float value) override;
  float getValue() override { return static_cast<float>(selectedIndex_); }
  void setValue(float value) override;

  // ---- models and actions ----
  // The catalog's own, made by `create`; null before.
  CModelDeviceFreeSpacePercentage* getModelStorageUsage() const noexcept { return freeSpace_; }
  CGoToParentFolderModel* getModelDevice() const noexcept { return goToParent_; }
  CModelHasEntries* getModelHasEntries() const noexcept { return hasEntries_; }
  CSelectedNodePresentationModel* getModelSelectedNode() const noexcept { return selectedNode_; }
  // Made by the first call, labelled by the display property.
  CSelectedFolderPresentationModel* getModelSelectedFolder();
  // One per name pointer (callers pass one constant text per device).
  CModelDeviceState* getModelDeviceState(const char* name);
  // One per id and value; none for none.
  CModelFilterResult* getModelFilterResult(const PARI::TParameterConstPtr& parameter);
  // New objects, the caller's.
  CModelFolderNameLookup* createModelFolderNameLookup(const char* names, bool topLevel);
  CActionOpenDevice* createActionOpenDevice(const char* name, const PARI::TParameterConstPtr& selection);
  CActionSetFilterProperty* createActionSetFilterProperty(const PARI::TParameterConstPtr& parameter);
  CActionDeleteAllEntries* createActionDeleteAllEntries();

  // The statechart's innermost active state ("CUIStorageDeviceCatalog_idleCatalog").
  const char* getStateName() const noexcept;

  // How long a change, and each deletion of a delete-all, may go without
  // an answer.
  static constexpr std::uint32_t kChangeTimeoutMs = 10000;

 private:
  friend class CCatalogListing;
  friend class CUISDNotificationCB;
  class CStates;
  using TStatus = oxf::TakeEventStatus;

  // Posts to the catalog's own thread; a refused post is an assertion failure.
  void post(oxf::OMEvent* event, std::source_location where = std::source_location::current());
  // Tells the steps of a recursive deletion from a client's delete-all
  // request, which share their event: a step still queued when the
  // recursive deletion ended must not start a deletion of the folder shown.
  TStatus handleEvent(oxf::OMEvent& ev) override;
  void postDeletionStep();

  // ---- the states' reactions (see the table in the .cpp) ----
  TStatus onStorageDevice(oxf::OMEvent& ev);
  TStatus onUninitialized(oxf::OMEvent& ev);
  TStatus onInitialized(oxf::OMEvent& ev);
  TStatus onAcquireDevice(oxf::OMEvent& ev);
  TStatus onStorageDeviceValid(oxf::OMEvent& ev);
  TStatus onPassivated(oxf::OMEvent& ev);
  TStatus onActivated(oxf::OMEvent& ev);
  TStatus onIdleCatalog(oxf::OMEvent& ev);
  TStatus onOverwriteEntry(oxf::OMEvent& ev);
  TStatus onMakeUniqueEntryName(oxf::OMEvent& ev);
  TStatus onCreateAndWriteEntry(oxf::OMEvent& ev);
  TStatus onWaitForEntry(oxf::OMEvent& ev);
  TStatus onEntryReceived(oxf::OMEvent& ev);
  TStatus onChangeEntry(oxf::OMEvent& ev);
  TStatus onDeleteEntry(oxf::OMEvent& ev);
  TStatus onDeleteAllEntries(oxf::OMEvent& ev);
  TStatus onDeleteAllEntriesRecursively(oxf::OMEvent& ev);
  TStatus onEmptyAllEntries(oxf::OMEvent& ev);
  void enterPassivated();
  void enterChangeEntry();
  void exitChangeEntry();
  void enterDeleteAllEntries();
  void exitDeleteAllEntries();
  void enterDeleteAllEntriesRecursively();
  void exitDeleteAllEntriesRecursively();
  void enterEmptyAllEntries();

  // ---- browsing steps ----
  void requestDevice(const char* name, const PARI::TParameterConstPtr& selection, bool notify);
  void takeDevice(SDDI::ILogicDevice* device);
  void releaseDevice();
  void askForRoot();
  void receiveRoot(const SDDI::TCatalogFolderPtr& folder);
  // The folder the device reports changed becomes the one shown.
  void takeChangedFolder(const SDDI::TCatalogFolderPtr& folder);
  void setCurrentFolder(const SDDI::TCatalogFolderPtr& folder);
  void refresh();
  void setSelectedIndex(std::int32_t index);
  void handToClient(const TCatalogNodeConstPtr& node);
  void setDevice(SDDI::ILogicDevice* device, const char* name, bool keepName);

  // ---- storing steps ----
  void reportError(const char* text);
  void answerSuccess();
  // Back to idle with the failure report of the text, with onSuccess, or
  // with the writer handed to the client.
  TStatus endStoring(const char* errorText);
  TStatus endStoringWithSuccess();
  TStatus endStoringWithWriter(oxf::OMEvent& ev);
  void deleteNextListed();

  // ---- what the presentation models are told ----
  void forgetFreeSpace();
  void notifyDeviceStateModels();
  // The listing changed: the models that show it follow.
  void notifyListingModels();
  void releaseNodeModels();
  void releaseModels();

  std::uint32_t listingFlags_ = 0;
  CCatalogListing listing_;
  SDDI::TCatalogFolderPtr currentFolder_;
  SDDI::TCatalogFolderPtr parentFolder_;
  std::int32_t entryLabelProperty_ = PCC::kPropertyName;
  PARI::CReadParamSet enableFilter_;
  PARI::TParameterConstPtr listingFilter_;
  std::int32_t folderLabelProperty_ = PCC::kPropertyName;
  bool enabled_ = true;
  bool sortAscending_ = true;
  std::int32_t sortProperty_ = PCC::kAllProperties;
  SDDI::TCatalogFolderPtr rootFolder_;
  std::int32_t selectedIndex_ = -1;
  bool showNameIfNoThumbnail_ = false;
  bool notifyPendingSelection_ = false;
  PARI::TParameterConstPtr pendingSelection_;
  std::unique_ptr<SDDI::CDeleteEntries> entryDeleter_;
  // Steps of the recursive deletion posted and not yet taken, and whether
  // the event being taken is one.
  std::int32_t queuedDeletionSteps_ = 0;
  bool takingDeletionStep_ = false;
  std::unique_ptr<CUISDClientCB> clientCB_;
  std::unique_ptr<CUISDNotificationCB> notificationCB_;
  ICatalogCB* client_ = nullptr;
  SDDI::IDeviceMGR* deviceManager_ = nullptr;
  oxf::OMTimeoutHandle changeTimeout_;
  // The wait of a delete-all for the device's notice of one deletion.
  oxf::OMTimeoutHandle deletionTimeout_;
  // The device and its name, read by the notification callback on the
  // storage thread, written on the catalog's own under the lock.
  mutable std::mutex deviceLock_;
  SDDI::ILogicDevice* device_ = nullptr;
  std::string deviceName_;
  bool hasDeviceName_ = false;
  std::unique_ptr<CStates> states_;
  CGoToParentFolderModel* goToParent_ = nullptr;
  CModelDeviceFreeSpacePercentage* freeSpace_ = nullptr;
  std::vector<CModelDeviceState*> deviceStates_;
  std::vector<CModelFilterResult*> filterResults_;
  CModelHasEntries* hasEntries_ = nullptr;
  std::map<std::int32_t, CNodePresentationModel*> nodeModels_;
  CSelectedFolderPresentationModel* selectedFolder_ = nullptr;
  CSelectedNodePresentationModel* selectedNode_ = nullptr;
};

}  // namespace UICUtil
