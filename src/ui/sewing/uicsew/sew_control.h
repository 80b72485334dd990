// The sewing pattern control: the controller behind the pattern selection
// of the sewing screen. It decides which stitch category the stitch catalog
// shows, what a touched catalog entry means in the current mode, and sends
// the resulting bus messages to the sewing controller (a single pattern to
// load, a pattern to store).
//
// It is a UI statechart. Below the framework's life cycle (uninitialized,
// initializing, ready: initialized, started, uninitializing) the started
// state holds the single and the combination mode; their states and where
// each event leads are the table of sew_states.h. The control runs the
// transitions: the action of the transition the state takes, then the
// exits of the states left and the entries of the states entered (from one
// mode to the other the action comes between the two).
//
// The combination preview tells the position: the selected pattern's index
// (-1 for none), the number of patterns minus 1 and whether all are
// selected. An insertion goes after the selected pattern, at the front when
// all are selected; a combination holds at most 70 patterns.
//
// Asking the sewer (overwrite or delete a stored design with a thumbnail,
// remove all patterns, a read-only combination) opens a modal message box
// inside the transition; the answer 0 goes ahead.
//
// Input reaches it as posted events: from the sewing actions, from its own
// catalog callbacks (it is the client of one catalog at a time) and from its
// channel receivers (parameters, change requests, the safety circuit, the
// drive state, select-pattern requests), which deliver on its own thread.
//
// Threads: everything runs on the UI window thread; the requests only post.
// `selectPatternByNumber` and `selectPatternByKey` block that thread while
// the synchronous catalogs ask their devices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swci/msg_swc_select_pattern.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "ui/framework/uici/ui_reactive.h"
#include "platform/oxf/om_timeout.h"
#include "ui/sewing/uicsew/combination_preview.h"
#include "ui/sewing/uicsew/sew_model_history.h"
#include "ui/sewing/uicsew/sew_states.h"
#include "ui/sewing/uicsew/uicsew_events.h"
#include "ui/util/uicutil/storage_device_catalog.h"

namespace UIF {
class CUIFDefaultValueModel;
}
namespace UICUtil {
class CUIModelText;
}

namespace UICSew {

class CUICSewStitchSnapshotCombination;

// The screen-layout flag of the sewing component: false at program start,
// set by the sewing and stitch-regulator sub-applications when they
// activate.
bool getScreenLayoutFlag() noexcept;
void setScreenLayoutFlag(bool flag) noexcept;

// The thumbnail sizes the sub-applications set and the control reads when
// it stores a pattern or a combination.
struct SThumbnailSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
SThumbnailSize& combinationThumbnailSize() noexcept;
SThumbnailSize& patternThumbnailSize() noexcept;

class CUICSewControl : public UICI::IUIReactiveAndMsgHandler,
                       public UICUtil::CUIStorageDeviceCatalog::ICatalogCB,
                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                       public USSI::CMsgUSSSet::CMsgUSSSetReceiver,
                       public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                       public SWCI::CMsgSWCSelectPattern::CMsgSWCSelectPatternReceiver,
                       public CUICSewModelHistory::IOwner {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewcontrol";
  static constexpr std::int32_t kCombinationLimit = 70;
  // How long a change of the combination waits for the new snapshot.
  static constexpr std::uint32_t kCombinationChangedTimeoutMs = 800;

  // The nested models, actions and helpers (sew_control_models.h).
  class CControlValueModel;
  class CModelPatternSelectionType;
  class CModelStitchCategory;
  class CModelIsCombiModified;
  class CModelIsPersonalStitchSelected;
  class CModelFileAction;
  class CModelTutorialIsActive;
  class CModelSelectedStitch;
  class CActionSelectStitchCategory;
  class CActionSelectUtilityPattern;
  class CAction;
  class CSelectPatternByNumberCB;
  class CPatternSizeHelper;
  class CDriveStartDelayer;

  // Told of every single pattern loaded.
  class ISewControlCB {
   public:
    virtual ~ISewControlCB() = default;
    virtual void onPatternLoaded(const SDDI::TCatalogEntryPtr& /*entry*/) {}
  };

  // The modes' states below started (sew_states.h).
  using EState = ESewState;

  // The receivers deliver on `thread`, or, without one, on the constructing
  // framework thread.
  explicit CUICSewControl(oxf::OMThread* thread = nullptr);
  ~CUICSewControl() override;

  // ---- life cycle ----
  bool create() override;
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void startRunMode() override;
  void terminateChildren() override;
  const char* getHandlerName() const override { return "CUICSewControl"; }

  // ---- accessors ----
  std::int32_t getCategory() const noexcept { return category_; }
  bool isCombinationModified() const noexcept { return combinationModified_; }
  UICUtil::CUIStorageDeviceCatalog* getStitchCatalog() const noexcept { return stitchCatalog_; }
  UICUtil::CUIStorageDeviceCatalog* getPersonalCatalog() const noexcept { return personalCatalog_; }
  UICUtil::CUIStorageDeviceCatalog* getCombinationsCatalog() const noexcept { return combinationsCatalog_; }
  UICUtil::CUIStorageDeviceCatalog* getFamiliesCatalog() const noexcept { return familiesCatalog_; }
  UICUtil::CUIStorageDeviceCatalog* getUtilityCatalog() const noexcept { return utilityCatalog_; }
  // The catalog whose client the control is now, or none.
  UICUtil::CUIStorageDeviceCatalog* getRegisteredCatalog() const noexcept { return registered_; }
  std::int32_t getSelectionType() const noexcept { return selectionType_; }
  std::int32_t getSavedSelectionType() const noexcept { return savedSelectionType_; }
  bool isSelectionEnabled() const noexcept override { return selectionEnabled_; }
  bool isHistoryPending() const noexcept { return historyPending_; }
  // The sewing history, made by `create`; null before.
  CUICSewModelHistory* getHistory() const noexcept { return history_; }
  void setHistoryMaxItems(std::int32_t count);
  const SDDI::TCatalogEntryPtr& getCurrentEntry() const noexcept { return currentEntry_; }
  const PARI::TParameterConstPtr& getFamily() const noexcept { return family_; }
  const PARI::TParameterConstPtr& getFamilyIndex() const noexcept { return familyIndex_; }
  // The number typed by the sewer.
  UICUtil::CUIModelText* getNumberText() const noexcept { return numberText_; }
  CModelPatternSelectionType* getModelPatternSelectionType() const noexcept { return selectionTypeModel_; }
  CModelStitchCategory* getModelStitchCategory() const noexcept { return categoryModel_; }
  CModelIsCombiModified* getModelIsCombiModified() const noexcept { return combiModifiedModel_; }
  CModelIsPersonalStitchSelected* getModelIsPersonalStitchSelected() const noexcept { return personalModel_; }
  CModelFileAction* getModelFileAction() const noexcept { return fileActionModel_; }
  CModelTutorialIsActive* getModelTutorialIsActive() const noexcept { return tutorialModel_; }
  CModelSelectedStitch* getModelSelectedStitch() const noexcept { return selectedStitchModel_; }
  // 0 or 1: whether the pattern delete page offers its delete control;
  // entering the combination save mode sets 0, nothing sets 1.
  UIF::CUIFDefaultValueModel* getModelDeleteState() const noexcept { return deleteStateModel_; }
  CPatternSizeHelper* getPatternSizeHelper() const noexcept { return sizeHelper_.get(); }
  CDriveStartDelayer* getDriveStartDelayer() const noexcept { return delayer_; }
  // The preview of the combination, made by `create`.
  CUICSewStitchSnapshotCombination* getCombinationPreview() const noexcept { return combinationPreview_; }
  // What the control asks of the preview: the preview's own answers, or
  // those of the given stand-in (not owned; null goes back to the preview).
  ICombinationPreview* getCombinationPosition() const noexcept { return preview_; }
  void setCombinationPreview(ICombinationPreview* preview) noexcept;
  // 0 choosing a place, 1 storing, 2 stored.
  std::int32_t getSaveProgress() const;
  UIF::CUIFDefaultValueModel* getModelSaveProgress() const noexcept { return saveProgressModel_; }
  EState getState() const noexcept { return state_; }
  // The selection type, 5 while selection is disabled.
  std::int32_t getDisplayedSelectionType() const noexcept { return selectionEnabled_ ? selectionType_ : 5; }
  // The last published value of parameter 81, false without one.
  bool isCombinationMode() const;
  // Moves the personal catalog's selection onto the current pattern.
  bool isCurrentPatternInPersonalProgram();
  // Whether the combination takes one more pattern.
  bool canInsertPattern() const;
  // Where an insertion goes: after the selected pattern, or after the one
  // before it while all are selected; -1 is the front.
  std::int32_t getInsertPosition() const;
  // Whether the preview reports all patterns selected.
  bool areAllPatternsSelected() const;

  // ---- requests (each posts; the work happens on the control's thread) ----
  void postFileAction(std::int32_t type);
  void postAddPatternToHistory();
  void addPatternToPersonalProgram();
  void postEscape();
  void postModeDeleteCombination();
  void postModeLoadNewCombination();
  void postModeOverwriteCombination();
  void postRemoveAllPatterns();
  void postRemovePattern();
  void postRemovePatternFromPersonalProgram();
  void selectUtilityEntry(const PARI::TParameterConstPtr& key);
  void registerControlCB(ISewControlCB* cb, bool add);
  void showSelection(std::int32_t category, bool force);
  bool selectPatternByNumber(std::int32_t number);
  bool selectPatternByKey(const PARI::TParameterConstPtr& key, bool notify) override;
  std::int32_t selectCategory(std::int32_t category, const PARI::TParameterConstPtr& key, bool notify);
  void setSelectionType(std::int32_t type);
  void setCombinationModified(bool flag);
  void setCatalogFilter(const PARI::TParameterConstPtr& parameter);
  // While selection is disabled the selection type model is notified.
  void refreshDisabledSelectionType();
  // The nested actions bound to this control; the caller takes them.
  CAction* createAction(std::int32_t type);
  CActionSelectStitchCategory* createActionSelectStitchCategory(std::int32_t category);
  CActionSelectUtilityPattern* createActionSelectUtilityPattern(std::int32_t type);
  // Whether the personal catalog's device has no free space left, as the
  // catalog's storage usage model reports it now (false before the catalog
  // has the model).
  virtual bool isPersonalStorageFull();
  // The same of the combinations catalog.
  virtual bool isCombinationsStorageFull();

  // ---- catalog client ----
  void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) override;
  void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) override;
  void onError() override;
  void onSuccess() override;
  void onReceiveReader(const SDDI::TCatalogReaderPtr& reader, const SDDI::TCatalogEntryPtr& entry) override;
  void onReceiveWriter(const SDDI::TCatalogWriterPtr& writer, const SDDI::TCatalogEntryPtr& entry) override;
  void onFolderChanged(const SDDI::TCatalogFolderPtr& folder) override;
  void onReceiveEntryName(const std::string& name) override;
  // While a combination is stored: its image, or a thumbnail without value
  // for an empty one.
  PARI::TParameterConstPtr getThumbnail(SDDI::ILogicDevice* device, const SDDI::TCatalogFolderPtr& folder,
                                        const SDDI::TCatalogEntryPtr& entry) override;

  // ---- receivers ----
  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  void onMessage(PARI::CMsgPARChangeParameter& message) override;
  void onCMsgUSSSet(USSI::CMsgUSSSet& message) override;
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) override;
  void onMessage(SWCI::CMsgSWCSelectPattern& message) override;
  void onMsgSewStitchSnapShot(MSBI::CMsgSewStitchSnapShot& msg) override;

  // The ids of the history's setting keys, which the control follows as
  // change requests.
  static const std::vector<std::int32_t>& historySettingIds();

 protected:
  oxf::TakeEventStatus handleInReady(oxf::OMEvent& ev) override;

 private:
  void postEvent(evUICSew* ev);
  void registerWith(UICUtil::CUIStorageDeviceCatalog* catalog);
  // The walk to `next`: nothing when it is the state, else `leave` (the
  // exits, innermost first) and `arrive` (the entries, outermost first).
  void moveTo(EState next);
  void leave(EState next);
  void arrive(EState next);
  // The action of the transition the state takes on the event, one
  // function for the states whose actions are more than one.
  void act(evUICSew& ev);
  void actSelectPattern(evUICSew& ev);
  void actSaveSingle(evUICSew& ev);
  void actSelectOrRemovePattern(evUICSew& ev);
  void actSaveCombi(evUICSew& ev);
  void actManagement(evUICSew& ev);
  // The pattern read for the combination in a reading state: inserted, or
  // replacing the selected one.
  void readForCombination(evUICSew& ev);
  void insertFromCatalog(const SDDI::TCatalogEntryPtr& entry);
  void insertPattern(const SDDI::TCatalogReaderPtr& reader);
  void removeAllPatterns();
  void storeCombination();
  void deleteCombination(const UICUtil::TCatalogNodeConstPtr& node, bool always);
  void overwriteTouched(const SDDI::TCatalogEntryPtr& entry);
  void storeCombinationAs();
  void emptyTouched(const SDDI::TCatalogEntryPtr& entry);
  void sendSaveCombination(const SDDI::TCatalogWriterPtr& writer);
  SDDI::TPropertiesPtr combinationProperties();
  PARI::TParameterConstPtr combinationThumbnail();
  // Asks the sewer before a stored design with a thumbnail goes; true when
  // it has none or the box answers 0.
  bool confirmedFor(const PCC::CCatalogNode& node, std::int32_t kind);
  void notifyModel(UIF::CUIFPresentationModel* model);
  void setNumberText(const char* text, bool replaceOnInput);
  void setSaveProgress(std::int32_t progress);
  // Lets the models go and deletes the callback and the delayer; again
  // nothing.
  void releaseModels();
  void selectFamily(const SDDI::TCatalogEntryPtr& entry);
  void loadSinglePattern(const SDDI::TCatalogReaderPtr& reader, const SDDI::TCatalogEntryPtr& entry);
  void removeFromPersonalProgram();
  void checkAdd();
  void createPersonalEntry(const std::string& name);
  void storeAtChosenPlace();
  void deleteChosenPersonal();
  void sendMessageBox(const char* text);
  // The selected pattern's picture (the whole preview's without one) in
  // the pattern thumbnail size, when that size is set.
  void addPatternThumbnail(PARI::CSharedReadParamSet& properties);
  SDDI::TPropertiesPtr copyProperties(const PCC::CCatalogNode& node);
  std::int32_t findInDevices(const PARI::TParameterConstPtr& key);

  PARI::TParameterConstPtr family_;
  PARI::TParameterConstPtr familyIndex_;
  SDDI::TCatalogEntryPtr currentEntry_;
  std::int32_t category_ = 0;
  bool combinationModified_ = false;
  bool historyPending_ = true;
  bool selectionShown_ = false;
  bool selectionEnabled_ = true;
  std::int32_t selectionType_ = 1;
  std::int32_t savedSelectionType_ = 1;
  UIF::CUIFDefaultValueModel* saveProgressModel_ = nullptr;
  UICUtil::CUIModelText* numberText_ = nullptr;
  CSelectPatternByNumberCB* numberCB_ = nullptr;
  CModelPatternSelectionType* selectionTypeModel_ = nullptr;
  CModelStitchCategory* categoryModel_ = nullptr;
  CModelIsCombiModified* combiModifiedModel_ = nullptr;
  CModelIsPersonalStitchSelected* personalModel_ = nullptr;
  CModelFileAction* fileActionModel_ = nullptr;
  CModelTutorialIsActive* tutorialModel_ = nullptr;
  CModelSelectedStitch* selectedStitchModel_ = nullptr;
  UIF::CUIFDefaultValueModel* deleteStateModel_ = nullptr;
  std::unique_ptr<CPatternSizeHelper> sizeHelper_;
  CDriveStartDelayer* delayer_ = nullptr;
  ICombinationPreview* preview_ = nullptr;
  std::unique_ptr<ICombinationPreview> ownPreview_;
  oxf::OMTimeoutHandle pendingTimeout_;
  UICUtil::CUIStorageDeviceCatalog* combinationsCatalog_ = nullptr;
  UICUtil::CUIStorageDeviceCatalog* stitchCatalog_ = nullptr;
  std::vector<ISewControlCB*> controlCBs_;
  UICUtil::CUIStorageDeviceCatalog* familiesCatalog_ = nullptr;
  UICUtil::CUIStorageDeviceCatalog* personalCatalog_ = nullptr;
  UICUtil::CUIStorageDeviceCatalog* utilityCatalog_ = nullptr;
  UICUtil::CUIStorageDeviceCatalog* registered_ = nullptr;
  CUICSewStitchSnapshotCombination* combinationPreview_ = nullptr;
  EState state_ = EState::eNotStarted;
  CUICSewModelHistory* history_ = nullptr;
};

}  // namespace UICSew
