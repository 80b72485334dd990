/*
 * Runs the pattern selection of the sewing screen as a state machine fed by posted events. Button
 * requests, catalog answers and bus messages become events; `handleInReady` asks `nextState` for
 * the target, lets the present state act, then leaves it and enters the next. One catalog at a
 * time has this control as its client, and states that read, store or delete elsewhere borrow that
 * role and give it back to the stitch catalog on exit. Chosen patterns are read through a catalog
 * and sent to the sewing controller as bus messages, while small models tell the windows what
 * changed.
 */
#include "ui/sewing/uicsew/sew_control.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "core/msbi/sew_msg_types.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter_set.h"
#include "platform/oxf/om_thread.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/synchronous_catalog.h"
#include "system/thm/thread_mgr.h"
#include "system/tcsi/trace_source.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/sewing/uicsew/sew_model_history.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"
#include "ui/sewing/uicsew/stitch_snapshot_pattern.h"
#include "ui/sewing/uicsew/uicsew_trace.h"
#include "ui/util/uicutil/model_text.h"
#include "ui/util/uicutil/win_msg_box.h"
#include "ui/sewing/uicsew/published_value.h"
#include "ui/sewing/uicsew/receiver_thread.h"

namespace UICSew {

using oxf::TakeEventStatus;
using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using UICUtil::CUIStorageDeviceCatalog;

namespace {

// One flag for the whole process. It selects whether personal designs are sorted and keyed by node
// index or by combination number, and the sort direction of the combinations.
bool screenLayout = false;

TParameterConstPtr longParameter(std::int32_t id, std::int32_t value) {
  return TParameterConstPtr(new CParameter(id, new CVariant(value)));
}

TParameterConstPtr boolParameter(std::int32_t id, bool value) {
  return TParameterConstPtr(new CParameter(id, new CVariant(value)));
}

// A parameter with an id but no value. As a catalog filter it stands where no restriction on that
// property is wanted, and as a thumbnail it means that there is none.
TParameterConstPtr emptyParameter(std::int32_t id) { return TParameterConstPtr(new CParameter(id)); }

TParameterConstPtr propertyOf(const PCC::CCatalogNode* node, std::int32_t id) {
  if (node == nullptr) return {};
  return node->getProperty(id);
}

std::string lowered(std::string text) {
  // The characters pass as unsigned, because `tolower` is undefined for the negative values a
  // plain char can have.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The devices searched by number and by key, in order, with their categories.
struct SSearched {
  const char* device;
  std::int32_t category;
};
// The numbers must agree with `deviceOf`, since a hit is passed on to `selectCategory`. The order
// decides which device wins when a key is found in more than one.
constexpr SSearched kSearched[] = {{"Practical", 1}, {"Buttonhole", 4}, {"Quilt", 5}, {"Decorative", 2}};

// The device the stitch catalog shows for a category, or none.
const char* deviceOf(std::int32_t category) {
  // Categories without a device of their own give null, and `selectCategory` then acquires
  // nothing. Category 14 is one of them: it changes the selection type instead.
  switch (category) {
    case 1: return "Practical";
    case 2: return "Decorative";
    case 3: return "SewAlphabets";
    case 4: return "Buttonhole";
    case 5: return "Quilt";
    case 6: return "Personal";
    case 7: return "MyCombination";
    case 9: return "KLV";
    case 10: return "SrcFeedDogBalanceStitches";
    case 11: return "SrcDurationRunStitches";
    case 12: return "PTFeedDogBalanceStitches";
    case 13: return "PTButtonhole";
    default: return nullptr;
  }
}

// The folder of the last pattern resolved through its family, for the whole
// process.
std::string& lastFamilyFolder() {
  static std::string folder;
  return folder;
}

// The same for the combination mode, kept apart from the single mode's.
std::string& lastCombiFamilyFolder() {
  static std::string folder;
  return folder;
}

// The listed node that is an entry, as the catalog's requests take it.
SDDI::TCatalogEntryPtr entryOf(const UICUtil::TCatalogNodeConstPtr& node) {
  // The cast is unchecked, so the caller must have made sure with `isEntry` that the node is an
  // entry and not a folder. Constness is dropped only because the requests take a non-const
  // pointer.
  return SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(const_cast<PCC::CCatalogNode*>(node.get())));
}

// A flag read from outside data: only a true flag or a non-zero number is
// set; a value of another type is not.
bool isSetFlag(const CVariant* value) {
  if (value == nullptr) return false;
  if (value->isBool()) return value->getBool();
  if (value->isNumeric()) return value->getFloat() != 0.0F;
  return false;
}

std::string parentNameOf(const SDDI::TCatalogEntryPtr& entry) {
  if (entry.isNull()) return {};
  const MMU::CRcPtrConst<PCC::CCatalogFolder> parent = entry->getParent();
  return parent.isNull() ? std::string() : parent->getName();
}

// Whether the catalog's device has no free space left. The usage model
// keeps its figure until its catalog changes; what was stored since (on
// another device of the same medium, too) counts, so it asks afresh.
bool hasNoFreeSpace(const CUIStorageDeviceCatalog* catalog) {
  CUIStorageDeviceCatalog::CModelDeviceFreeSpacePercentage* usage =
      catalog != nullptr ? catalog->getModelStorageUsage() : nullptr;
  if (usage == nullptr) return false;
  // Drops the kept figure, so that the question on the next line is answered from the present
  // state of the medium.
  usage->invalidate();
  return usage->isPressed();
}

// The control's questions answered by the preview.
class CPositionOfPreview final : public ICombinationPreview {
 public:
  // Holds only a reference, so the preview must exist for as long as the adapter is asked. It lets
  // `setCombinationPreview` put another implementation in its place.
  explicit CPositionOfPreview(CUICSewStitchSnapshotCombination& preview) : preview_(preview) {}
  float getValue() override { return preview_.getValue(); }
  float getMax() override { return preview_.getMax(); }
  bool hasAllPatternsSelected() override { return preview_.hasAllPatternsSelected(); }
  void removePattern(std::int32_t index) override { preview_.removePattern(index); }
  PARI::TParameterPtr createCombinationViewImage(std::int32_t width, std::int32_t height, bool turned,
                                                 bool keepProportions) override {
    return preview_.createCombinationViewImage(width, height, turned, keepProportions);
  }

 private:
  CUICSewStitchSnapshotCombination& preview_;
};

constexpr const char* kReadOnlyTrace = "Combination cant be overwritten - it is read only!";
constexpr const char* kReadOnlyBox = "Cant Overwrite Combination - it is read only!";
constexpr std::int32_t kBoxPlain = 0;
constexpr std::int32_t kBoxConfirm = 7;
constexpr std::int32_t kBoxOverwrite = 11;

constexpr const char* kStorageFull = "Not enough free Storage-Space! Can NOT save Design!";
constexpr const char* kPersonalFull = "More than 100 Designs in Folder! Can NOT save Design!";
constexpr const char* kStorageTextId = "VYX_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE";

}  // namespace

bool getScreenLayoutFlag() noexcept { return screenLayout; }
void setScreenLayoutFlag(bool flag) noexcept { screenLayout = flag; }

SThumbnailSize& combinationThumbnailSize() noexcept {
  static SThumbnailSize size;
  return size;
}

SThumbnailSize& patternThumbnailSize() noexcept {
  static SThumbnailSize size;
  return size;
}

// The list is built on the first call and then kept, so the history's setting keys are read once
// per process.
const std::vector<std::int32_t>& CUICSewControl::historySettingIds() {
  static const std::vector<std::int32_t> ids = [] {
    std::vector<std::int32_t> list;
    CUICSewModelHistory::getSettingKeys().toIdList(list);
    return list;
  }();
  return ids;
}

CUICSewControl::CUICSewControl(oxf::OMThread* thread)
    : MSGI::IMsgReceiverThread(receiverThreadFor(thread)), IUIReactiveAndMsgHandler("CUICSewControl") {
  // The drive state is followed only while the control is active.
  CMsgUMSDriveStateReceiver::detachFromChannel();
}

// The children go before the preview (nothing is left to terminate when
// they were terminated already), so that it is no longer listed when it is
// deleted.
CUICSewControl::~CUICSewControl() {
  // The models and the number callback were made with a pointer to this control, so they are let
  // go while it is still whole. After a regular `terminateChildren` this finds only null pointers
  // and does nothing.
  releaseModels();
  if (history_ != nullptr) std::exchange(history_, nullptr)->release();
  getContainer().terminate();
  delete combinationPreview_;
}

// Gives back the references taken in `create` and clears each pointer, so a second call is
// harmless. `terminateChildren` and the destructor both rely on that.
void CUICSewControl::releaseModels() {
  const auto letGo = [](auto*& model) {
    if (model != nullptr) model->release();
    model = nullptr;
  };
  letGo(selectionTypeModel_);
  letGo(categoryModel_);
  letGo(combiModifiedModel_);
  letGo(personalModel_);
  letGo(fileActionModel_);
  letGo(selectedStitchModel_);
  letGo(tutorialModel_);
  letGo(saveProgressModel_);
  letGo(deleteStateModel_);
  // The text model must forget the callback before it is deleted, or a later input would call a
  // dead object.
  if (numberText_ != nullptr && numberCB_ != nullptr) numberText_->removeTextCB(numberCB_);
  delete numberCB_;
  numberCB_ = nullptr;
  delete delayer_;
  delayer_ = nullptr;
}

// ---- life cycle ----

bool CUICSewControl::create() {
  // Makes the catalogs, the preview and the models, and hands the catalogs, preview and number
  // text to the container before that is created. Nothing is registered or filtered yet; this
  // waits for `activate`.
  stitchCatalog_ = new CUIStorageDeviceCatalog();
  stitchCatalog_->setKeyPropertyId(PARI::SEW_COMBINATION_NUMBER);
  stitchCatalog_->setDisplayPropertyId(-1);
  personalCatalog_ = new CUIStorageDeviceCatalog();
  combinationsCatalog_ = new CUIStorageDeviceCatalog();
  familiesCatalog_ = new CUIStorageDeviceCatalog();
  utilityCatalog_ = new CUIStorageDeviceCatalog();
  for (CUIStorageDeviceCatalog* catalog :
       {stitchCatalog_, personalCatalog_, combinationsCatalog_, familiesCatalog_, utilityCatalog_}) {
    getContainer().addThing(catalog);
  }
  combinationPreview_ = new CUICSewStitchSnapshotCombination(MSGI::IMsgReceiverThread::getThread());
  getContainer().addThing(combinationPreview_);
  ownPreview_ = std::make_unique<CPositionOfPreview>(*combinationPreview_);
  // The control asks through `preview_`, which starts as the adapter around its own preview and
  // can be replaced later.
  preview_ = ownPreview_.get();
  // Takes the control's own reference on a new model. `releaseModels` gives back exactly this one,
  // so a model made here without it would be released once too often.
  const auto held = [](auto* model) {
    model->addRef();
    return model;
  };
  selectionTypeModel_ = held(new CModelPatternSelectionType(this));
  categoryModel_ = held(new CModelStitchCategory(this));
  combiModifiedModel_ = held(new CModelIsCombiModified(this));
  personalModel_ = held(new CModelIsPersonalStitchSelected(this));
  fileActionModel_ = held(new CModelFileAction());
  numberText_ = new UICUtil::CUIModelText();
  getContainer().addThing(numberText_);
  numberCB_ = new CSelectPatternByNumberCB(this);
  history_ = new CUICSewModelHistory(this);
  history_->addRef();
  selectedStitchModel_ = held(new CModelSelectedStitch());
  tutorialModel_ = held(new CModelTutorialIsActive());
  saveProgressModel_ = held(new UIF::CUIFDefaultValueModel());
  saveProgressModel_->setMin(0.0F);
  // Save progress runs from 0 for nothing going on, through 1 while a place to store is being
  // requested, to 2 once the writer has gone to the sewing controller.
  saveProgressModel_->setMax(2.0F);
  saveProgressModel_->setValue(0.0F);
  deleteStateModel_ = held(new UIF::CUIFDefaultValueModel());
  deleteStateModel_->setMin(0.0F);
  deleteStateModel_->setMax(1.0F);
  deleteStateModel_->setValue(0.0F);
  sizeHelper_ = std::make_unique<CPatternSizeHelper>();
  return getContainer().create();
}

// Opens the control to messages and makes the stitch catalog its catalog client. The token goes to
// the children last, so they start their phase with filters and registration already in place.
void CUICSewControl::activate(UICI::CUIConfirmationTokenPtr token) {
  enableMsgType(MSBI::eMsgSewStitchSnapShot, true);
  CMsgUMSDriveStateReceiver::attachToChannel();
  for (std::int32_t id : {PARI::SEW_COMBINATION_ID, PARI::SEW_MODE_IS_COMBINATION, PARI::SEW_PATTERN_FAMILY,
                          PARI::SEW_PATTERN_FAMILY_INDEX, PARI::SEW_PATTERN_SIBLING_INDEX,
                          PARI::VYX_UPPER_FEED_IS_ACTIVATED}) {
    CMsgPARParameterChangedReceiver::setParamFilter(id, true);
  }
  // The filter set above brings later publications only, so the last known state of the upper feed
  // is applied here by hand. It must give the same filter as the branch in `onMessage`: with the
  // upper feed on, only patterns without sideways motion are listed.
  const TParameterConstPtr upperFeed = PARI::getLastParameterChanged(PARI::VYX_UPPER_FEED_IS_ACTIVATED);
  if (!upperFeed.isNull()) {
    const CVariant* value = effectiveValue(upperFeed);
    setCatalogFilter(value != nullptr && value->getBool() ? boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, false)
                                                          : emptyParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION));
  }
  for (std::int32_t id : {PARI::SEW_PATTERN_FAMILY_INDEX, PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
                          PARI::SEW_PATTERN_MIRROR_VERTICAL, PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
                          PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y}) {
    CMsgPARChangeParameterReceiver::setParamFilter(id, true);
  }
  // Changes to these settings are followed because each of them makes the current pattern due for
  // the history.
  for (std::int32_t id : historySettingIds()) CMsgPARChangeParameterReceiver::setParamFilter(id, true);
  registerWith(stitchCatalog_);
  numberText_->addTextCB(numberCB_);
  getContainer().initialize(std::move(token));
}

// Undoes `activate` and forgets the selection, so the next activation starts without a current
// pattern or category. The catalogs and models stay, as they belong to `create`.
void CUICSewControl::deactivate(UICI::CUIConfirmationTokenPtr token) {
  CMsgUMSDriveStateReceiver::detachFromChannel();
  CMsgPARParameterChangedReceiver::setAllParamFilters(false);
  CMsgPARChangeParameterReceiver::setAllParamFilters(false);
  currentEntry_ = {};
  selectionShown_ = false;
  category_ = 0;
  if (registered_ == stitchCatalog_) registerWith(nullptr);
  cancelTimeout(pendingTimeout_);
  // Set directly, without the exit actions of the state. From here the next `startRunMode` enters
  // the mode as if for the first time, with all its entry actions.
  state_ = EState::eNotStarted;
  numberText_->removeTextCB(numberCB_);
  getContainer().deinitialize(std::move(token));
}

// The personal and combination catalogs get their sort order and key before the device is
// acquired, so that the first listing is already in the right order. The starting state follows
// the last published combination flag.
void CUICSewControl::startRunMode() {
  IUIReactiveAndMsgHandler::startRunMode();
  const bool layout = getScreenLayoutFlag();
  personalCatalog_->setSortOrder(layout ? PARI::VYX_CATALOG_NODE_INDEX : PARI::SEW_COMBINATION_NUMBER, !layout);
  personalCatalog_->setKeyPropertyId(layout ? PARI::VYX_CATALOG_NODE_INDEX : PARI::SEW_COMBINATION_NUMBER);
  personalCatalog_->setDisplayPropertyId(PARI::SEW_PATTERN_ID);
  personalCatalog_->acquireDevice("Personal", {}, true);
  combinationsCatalog_->setSortOrder(PARI::VYX_CATALOG_NODE_INDEX, !layout);
  combinationsCatalog_->setKeyPropertyId(PARI::VYX_CATALOG_NODE_INDEX);
  combinationsCatalog_->acquireDevice("MyCombination", {}, true);
  familiesCatalog_->acquireDevice("PatternFamilies", {}, true);
  utilityCatalog_->acquireDevice("Utility", {}, true);
  arrive(isCombinationMode() ? EState::eSelectOrRemovePattern : EState::eSelectPattern);
}

// Detaches the control from its catalog, the timer and the models while the children still exist.
// Once the base has terminated them their pointers must not be used.
void CUICSewControl::terminateChildren() {
  registerWith(nullptr);
  cancelTimeout(pendingTimeout_);
  releaseModels();
  if (history_ != nullptr) std::exchange(history_, nullptr)->release();
  IUIReactiveAndMsgHandler::terminateChildren();
  // The number text went with the children.
  numberText_ = nullptr;
}

// ---- queries ----

bool CUICSewControl::isCombinationMode() const {
  // Reads the last publication and keeps no copy. Before the first one, or with an empty value,
  // the answer is single mode.
  const CVariant* value = effectiveValue(PARI::getLastParameterChanged(PARI::SEW_MODE_IS_COMBINATION));
  return value != nullptr && value->getBool();
}

bool CUICSewControl::isPersonalStorageFull() { return hasNoFreeSpace(personalCatalog_); }

bool CUICSewControl::isCombinationsStorageFull() { return hasNoFreeSpace(combinationsCatalog_); }

bool CUICSewControl::isCurrentPatternInPersonalProgram() {
  if (currentEntry_.isNull()) return false;
  // Looks for the persistent object id and not the name, so a personal design is recognised
  // whatever it is called.
  return !personalCatalog_->selectEntryInFolder(propertyOf(currentEntry_.get(), PARI::VYX_PERSISTENT_OBJECT_ID), false)
              .isNull();
}

// ---- requests ----

void CUICSewControl::postEvent(evUICSew* ev) { IUIReactive::post(ev, kAssertSource); }

// Turns the number of a file action into an event: 1 begins saving, 2 saves, 3 removes a pattern,
// 5 begins deleting, and 4 and 6 both escape. Other numbers post nothing.
void CUICSewControl::postFileAction(std::int32_t type) {
  switch (type) {
    case 1: postEvent(new evUICSewBeginSave()); break;
    case 2: postEvent(new evUICSewSave()); break;
    case 3: postEvent(new evUICSewRemovePattern()); break;
    case 4:
    case 6: postEvent(new evUICSewEscape()); break;
    case 5: postEvent(new evUICSewBeginDelete()); break;
    default: break;
  }
}

void CUICSewControl::postAddPatternToHistory() { postEvent(new evUICSewAddPatternToHistory()); }

void CUICSewControl::addPatternToPersonalProgram() {
  // Checked before the event is posted, so that with a full device the state machine does not
  // start a store and the user gets a message instead.
  if (isPersonalStorageFull()) {
    sendMessageBox(kStorageFull);
    return;
  }
  postEvent(new evUICSewAddPatternToPersonalProgram());
}

void CUICSewControl::postEscape() { postEvent(new evUICSewEscape()); }
void CUICSewControl::postModeDeleteCombination() { postEvent(new evUICSewModeDeleteCombination()); }
void CUICSewControl::postModeLoadNewCombination() { postEvent(new evUICSewModeLoadNewCombination()); }
void CUICSewControl::postModeOverwriteCombination() {
  postEvent(new evUICSewModeOverwriteCombination());
}
void CUICSewControl::postRemoveAllPatterns() { postEvent(new evUICSewRemoveAllPatterns()); }
void CUICSewControl::postRemovePattern() { postEvent(new evUICSewRemovePattern()); }
void CUICSewControl::postRemovePatternFromPersonalProgram() {
  postEvent(new evUICSewRemovePatternFromPersonalProgram());
}

void CUICSewControl::selectUtilityEntry(const TParameterConstPtr& key) {
  postEvent(new evUICSewSelectUtilityEntry(key));
}

// A callback is listed at most once, so adding it twice still gives one call per loaded pattern
// and needs one removal. Null is ignored.
void CUICSewControl::registerControlCB(ISewControlCB* cb, bool add) {
  if (cb == nullptr) return;
  if (add) {
    if (std::find(controlCBs_.begin(), controlCBs_.end(), cb) == controlCBs_.end()) controlCBs_.push_back(cb);
  } else {
    std::erase(controlCBs_, cb);
  }
}

void CUICSewControl::showSelection(std::int32_t category, bool force) {
  // A repeated request for the category already shown changes nothing, even with `force`.
  if (selectionShown_ && category == category_) return;
  selectionShown_ = true;
  if (isCombinationMode()) {
    // In combination mode a category is opened only if none was chosen yet, and with no key, so
    // that no pattern is picked and inserted by merely showing the list.
    if (category_ == 0) selectCategory(category, {}, false);
    return;
  }
  // In single mode the first entry, node index 1, is chosen when there is no current pattern or
  // the caller insists. Otherwise the current pattern stays.
  if (currentEntry_.isNull() || force) selectCategory(category, longParameter(PARI::VYX_CATALOG_NODE_INDEX, 1), true);
}

// Opens each device synchronously and searches from its root folder. The first hit gives the
// category, and 0 means not found. Personal designs and alphabets are not covered;
// `selectPatternByKey` looks there itself.
std::int32_t CUICSewControl::findInDevices(const TParameterConstPtr& key) {
  for (const SSearched& searched : kSearched) {
    SDDI::CSynchronousStorageDeviceCatalog catalog(searched.device);
    if (!catalog.findEntryByProperty(catalog.getRootFolder(), key).isNull()) return searched.category;
  }
  return 0;
}

bool CUICSewControl::selectPatternByNumber(std::int32_t number) {
  const TParameterConstPtr key = longParameter(PARI::SEW_COMBINATION_NUMBER, number);
  const std::int32_t category = findInDevices(key);
  if (category == 0) {
    // The question marks stay visible until the next input, which replaces them instead of being
    // appended.
    setNumberText("???", true);
    return false;
  }
  selectCategory(category, key, true);
  setNumberText("", false);
  return true;
}

// Widens the search step by step: the four pattern devices first, then the personal designs as
// category 6, then the alphabets as category 3. A key found nowhere leaves the present selection
// untouched and gives false.
bool CUICSewControl::selectPatternByKey(const TParameterConstPtr& key, bool notify) {
  std::int32_t category = findInDevices(key);
  if (category == 0 && !personalCatalog_->selectEntryUnderRoot(key, false).isNull()) category = 6;
  if (category == 0) {
    SDDI::CSynchronousStorageDeviceCatalog alphabets("SewAlphabets");
    if (!alphabets.findEntryByProperty(alphabets.getRootFolder(), key).isNull()) category = 3;
  }
  if (category == 0) return false;
  selectCategory(category, key, notify);
  return true;
}

// Shows a category in the stitch catalog and returns the one shown before. Sort order and display
// property are first set back to neutral, since the special settings of categories 6 and 7 would
// otherwise stay in force for the next device.
std::int32_t CUICSewControl::selectCategory(std::int32_t category, const TParameterConstPtr& key, bool notify) {
  const std::int32_t previous = category_;
  // While a state has lent the client role to another catalog the category must not change, so the
  // call has no effect beyond returning the present category.
  if (registered_ != stitchCatalog_) return previous;
  category_ = category;
  stitchCatalog_->setSortOrder(-1, true);
  stitchCatalog_->setDisplayPropertyId(-1);
  if (category == 6) {
    stitchCatalog_->setDisplayPropertyId(PARI::SEW_PATTERN_ID);
    if (getScreenLayoutFlag()) {
      stitchCatalog_->setSortOrder(PARI::VYX_CATALOG_NODE_INDEX, false);
    } else {
      stitchCatalog_->setSortOrder(PARI::SEW_COMBINATION_NUMBER, true);
    }
  } else if (category == 7) {
    stitchCatalog_->setSortOrder(PARI::VYX_CATALOG_NODE_INDEX, !getScreenLayoutFlag());
  }
  if (category == 14) {
    // This category shows no device; it asks for selection type 4 instead.
    setSelectionType(4);
  } else if (const char* device = deviceOf(category); device != nullptr) {
    stitchCatalog_->acquireDevice(device, key, notify);
  }
  notifyModel(categoryModel_);
  return previous;
}

// Types 4 and 7 lie over the others: while one is shown, other types are only remembered, and type
// 0 brings the remembered one back. Example without the layout flag: type 1 is shown and 4 is
// requested, so 1 is saved and 4 shown. A folder change to 2 then only saves 2. A second request
// for 4 becomes 0 and shows 2.
void CUICSewControl::setSelectionType(std::int32_t type) {
  if (type == 4 && selectionType_ == 4 && !getScreenLayoutFlag()) type = 0;
  // Also keeps observers from being told of a type that is already shown.
  if (type == selectionType_) return;
  if (type == 0) {
    type = savedSelectionType_;
  } else if (selectionType_ == 4 || selectionType_ == 7) {
    savedSelectionType_ = type;
    return;
  } else if (type == 4) {
    savedSelectionType_ = selectionType_;
  }
  selectionType_ = type;
  notifyModel(selectionTypeModel_);
}

void CUICSewControl::setCombinationModified(bool flag) {
  if (flag == combinationModified_) return;
  combinationModified_ = flag;
  notifyModel(combiModifiedModel_);
  // A modified combination presets the file action to 1. Clearing the flag leaves the file action
  // as it is.
  if (flag && fileActionModel_ != nullptr) fileActionModel_->setValue(1.0F);
}

void CUICSewControl::refreshDisabledSelectionType() {
  // Observers are told only while selection is still disabled. If it was enabled in the meantime,
  // `onCMsgUSSSet` has already told them.
  if (!selectionEnabled_) notifyModel(selectionTypeModel_);
}

CUICSewControl::CAction* CUICSewControl::createAction(std::int32_t type) { return new CAction(this, type); }

CUICSewControl::CActionSelectStitchCategory* CUICSewControl::createActionSelectStitchCategory(std::int32_t category) {
  return new CActionSelectStitchCategory(this, category);
}

CUICSewControl::CActionSelectUtilityPattern* CUICSewControl::createActionSelectUtilityPattern(std::int32_t type) {
  return new CActionSelectUtilityPattern(this, type);
}

void CUICSewControl::setSaveProgress(std::int32_t progress) {
  if (saveProgressModel_ != nullptr) saveProgressModel_->setValue(static_cast<float>(progress));
}

std::int32_t CUICSewControl::getSaveProgress() const {
  return saveProgressModel_ != nullptr ? static_cast<std::int32_t>(saveProgressModel_->getValue()) : 0;
}

void CUICSewControl::notifyModel(UIF::CUIFPresentationModel* model) {
  // Models are null before `create` and after `releaseModels`, so every notification passes
  // through this check.
  if (model != nullptr) model->notifyChanged();
}

void CUICSewControl::setNumberText(const char* text, bool replaceOnInput) {
  if (numberText_ == nullptr) return;
  numberText_->setText(text);
  if (replaceOnInput) numberText_->setReplaceOnInput();
}

// The preview's maximum is the index of the last pattern, so the count is one higher. With a limit
// of 10, a last index of 8 still takes one more pattern and 9 does not. Without a preview the
// index is taken as -1 and insertion is allowed.
bool CUICSewControl::canInsertPattern() const {
  const std::int32_t last = preview_ != nullptr ? static_cast<std::int32_t>(preview_->getMax()) : -1;
  return last < kCombinationLimit - 1;
}

bool CUICSewControl::areAllPatternsSelected() const {
  return preview_ != nullptr && preview_->hasAllPatternsSelected();
}

void CUICSewControl::setCombinationPreview(ICombinationPreview* preview) noexcept {
  // Null restores the control's own preview. A preview passed in is not owned and must stay alive
  // until it is replaced.
  preview_ = preview != nullptr ? preview : ownPreview_.get();
}

// The position is the selected index, one less when all patterns are reported selected, and never
// below -1. Example: value 3 gives 3, or 2 with all selected; value 0 with all selected gives -1.
std::int32_t CUICSewControl::getInsertPosition() const {
  std::int32_t position = preview_ != nullptr ? static_cast<std::int32_t>(preview_->getValue()) : -1;
  if (areAllPatternsSelected()) --position;
  return std::max(position, -1);
}

// The stitch catalog, the personal catalog and the history must filter alike, or the history would
// offer patterns that the lists hide.
void CUICSewControl::setCatalogFilter(const TParameterConstPtr& parameter) {
  stitchCatalog_->setPropertyFilter(parameter);
  personalCatalog_->setPropertyFilter(parameter);
  if (history_ != nullptr) history_->setFilterParameter(parameter);
}

void CUICSewControl::setHistoryMaxItems(std::int32_t count) {
  if (history_ != nullptr) history_->setMaxItems(count);
}

// ---- catalog client ----

void CUICSewControl::visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) {
  // The choice is only posted. What it means, such as load, insert, store here or delete, depends
  // on the state that takes the event.
  postEvent(new evUICSewSelectCatalogEntry(SDDI::TCatalogEntryPtr(const_cast<PCC::CCatalogEntry*>(entry.get()))));
}

void CUICSewControl::visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) {
  const SDDI::TCatalogFolderPtr opened(const_cast<PCC::CCatalogFolder*>(folder.get()));
  if (registered_ != nullptr) registered_->openFolder(opened);
  // The personal catalog follows when its folders are browsed through the stitch catalog, so that
  // a later search or store in it works in the folder on view.
  if (category_ == 6 && registered_ != personalCatalog_) personalCatalog_->openFolder(opened);
}

void CUICSewControl::onError() { postEvent(new evUICSewError()); }
void CUICSewControl::onSuccess() { postEvent(new evUICSewSuccess()); }

void CUICSewControl::onReceiveReader(const SDDI::TCatalogReaderPtr& reader, const SDDI::TCatalogEntryPtr& entry) {
  // A reader that arrives after selection was disabled is not loaded. The error event is posted in
  // its place, so a state waiting for the reader still gets an answer.
  if (!selectionEnabled_) {
    postEvent(new evUICSewError());
    return;
  }
  postEvent(new evUICSewLoadCombination(reader, entry));
}

void CUICSewControl::onReceiveWriter(const SDDI::TCatalogWriterPtr& writer, const SDDI::TCatalogEntryPtr& entry) {
  postEvent(new evUICSewSaveCombination(writer, entry));
}

// Derives the selection type from the opened folder: 2 when it has no subfolders, else 3 in
// category 3, else 6 for the two banner-stitch folders, else 1. The name is compared in lower
// case, so its spelling on the device does not matter.
void CUICSewControl::onFolderChanged(const SDDI::TCatalogFolderPtr& folder) {
  if (folder.isNull()) return;
  std::int32_t type = 1;
  const std::string name = lowered(folder->getName());
  if (!folder->hasSubFolders()) {
    type = 2;
  } else if (category_ == 3) {
    type = 3;
  } else if (name == "23_bannerstitches" || name == "23_bannerstitches large") {
    type = 6;
  }
  setSelectionType(type);
  // The rest marks the current pattern in the newly opened folder, which makes sense only in
  // single mode with a pattern loaded and the stitch catalog as client.
  if (isCombiState(state_) || state_ == EState::eNotStarted || currentEntry_.isNull()) return;
  if (registered_ != stitchCatalog_) return;
  // If the pattern itself is not listed here, the entry of its family is marked instead.
  if (stitchCatalog_->selectEntryInFolder(propertyOf(currentEntry_.get(), PARI::VYX_PERSISTENT_OBJECT_ID), false)
          .isNull() &&
      !family_.isNull()) {
    stitchCatalog_->selectEntryInFolder(family_, false);
  }
}

void CUICSewControl::onReceiveEntryName(const std::string& name) {
  postEvent(new evUICSewUniqueEntryName(name));
}

// ---- receivers ----

void CUICSewControl::onMessage(PARI::CMsgPARParameterChanged& message) {
  // Values may be empty: a parameter can be published without one, and most branches then do
  // nothing. The upper feed is different, because no value counts as switched off and lifts the
  // filter.
  const TParameterConstPtr parameter = message.getParameter();
  const CVariant* value = effectiveValue(parameter);
  switch (parameter->getId()) {
    case PARI::SEW_MODE_IS_COMBINATION:
      if (value != nullptr) {
        if (value->getBool()) {
          postEvent(new evUICSewCombiMode());
        } else {
          postEvent(new evUICSewSingleMode());
        }
      }
      break;
    case PARI::SEW_COMBINATION_ID:
      if (value != nullptr && !isCombiState(state_)) notifyModel(personalModel_);
      break;
    case PARI::SEW_PATTERN_SIBLING_INDEX:
      if (value != nullptr) sizeHelper_->onSiblingIndexChanged(value->getLong());
      break;
    case PARI::SEW_PATTERN_FAMILY:
      // Kept whole and not as a number, because it serves directly as a filter and search key in
      // the families catalog.
      family_ = parameter;
      break;
    case PARI::SEW_PATTERN_FAMILY_INDEX:
      familyIndex_ = parameter;
      break;
    case PARI::VYX_UPPER_FEED_IS_ACTIVATED:
      setCatalogFilter(value != nullptr && value->getBool() ? boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, false)
                                                            : emptyParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION));
      break;
    default:
      break;
  }
}

void CUICSewControl::onMessage(PARI::CMsgPARChangeParameter& message) {
  const TParameterConstPtr request = message.getParameter();
  const std::int32_t id = request->getId();
  if (id == PARI::SEW_PATTERN_FAMILY_INDEX && effectiveValue(request) != nullptr) {
    // The requested index is meaningful only within the current family, so the catalog is narrowed
    // to that family before the search.
    familiesCatalog_->setFilterProperty(family_);
    const SDDI::TCatalogEntryPtr member = familiesCatalog_->selectEntryInFolder(request, false);
    if (member.isNull()) {
      traceLine(TCSI::eTraceError,
                "CUICSewControl: Pattern for SEW_PATTERN_FAMILY and SEW_PATTERN_FAMILY_INDEX not found");
    } else {
      // The index is taken over only when the family has such a member. After a failed search the
      // previous index stays valid for the next pattern.
      familyIndex_ = request;
      postEvent(new evUICSewSelectFamilyEntry(member));
    }
  }
  switch (id) {
    case PARI::SEW_COMBINATION_MIRROR_HORIZONTAL:
    case PARI::SEW_PATTERN_MIRROR_HORIZONTAL:
    case PARI::SEW_PATTERN_MIRROR_VERTICAL:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_Y:
      // Mirroring or shifting changes the combination itself, so it counts as unsaved work. In
      // single mode there is no combination to mark.
      if (isCombiState(state_)) setCombinationModified(true);
      break;
    default:
      break;
  }
  // Once set, the flag stays until the pattern has been added to the history; a change to some
  // other setting must not clear it.
  if (!historyPending_) historyPending_ = CUICSewModelHistory::isSettingKey(id);
}

void CUICSewControl::onCMsgUSSSet(USSI::CMsgUSSSet& message) {
  const bool active = message.getActivate();
  // An active message blocks selection, and the three catalogs the user can touch are disabled
  // with it.
  selectionEnabled_ = !active;
  for (CUIStorageDeviceCatalog* catalog : {stitchCatalog_, combinationsCatalog_, personalCatalog_}) {
    if (catalog != nullptr) catalog->setEnabled(!active);
  }
  // On activation the selection type is not notified here but left to the delayer, which is made
  // on first use and kept. When the message ends the block, observers are told at once.
  if (active) {
    if (delayer_ == nullptr) delayer_ = new CDriveStartDelayer(this, getReactiveThread());
    delayer_->start();
  } else {
    notifyModel(selectionTypeModel_);
  }
  notifyModel(categoryModel_);
}

void CUICSewControl::onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) {
  if (message.getState() != 0) return;
  // State 0 with a setting or pattern change pending puts the pattern into the history. Without a
  // pending change nothing is posted, so repeated messages do not add it again.
  if (historyPending_) postAddPatternToHistory();
}

void CUICSewControl::onMessage(SWCI::CMsgSWCSelectPattern& message) {
  // Selection is enabled before the search. Otherwise the reader that the chosen entry leads to
  // would be answered with an error in `onReceiveReader`.
  selectionEnabled_ = true;
  if (stitchCatalog_ != nullptr) stitchCatalog_->setEnabled(true);
  selectPatternByNumber(message.getNr());
}

void CUICSewControl::onMsgSewStitchSnapShot(MSBI::CMsgSewStitchSnapShot&) {
  postEvent(new evUICSewCombinationChanged());
}

// ---- statechart ----

void CUICSewControl::registerWith(CUIStorageDeviceCatalog* catalog) {
  // The old catalog loses its client before the new one gets it, so answers never reach the
  // control from two catalogs. Null leaves the control without a catalog.
  if (registered_ != nullptr) registered_->setCatalogCB(nullptr);
  registered_ = catalog;
  if (catalog != nullptr) catalog->setCatalogCB(this);
}

TakeEventStatus CUICSewControl::handleInReady(oxf::OMEvent& ev) {
  const oxf::OMEventId id = ev.getId();
  if (id == oxf::OMTimeoutEventId) {
    // The event has to match the timer started by the present wait. A time-out of another origin
    // gives no target state here and goes to the base.
    const std::optional<EState> next = nextState(state_, id, SSewFacts{.pendingTimeout = isTimeout(ev, pendingTimeout_)});
    if (!next) return IUIReactiveAndMsgHandler::handleInReady(ev);
    // Delivered: there is nothing left to cancel.
    pendingTimeout_.reset();
    moveTo(*next);
    return oxf::eEventConsumed;
  }
  // Only the control's own events lie in this id range, which is what makes the cast to `evUICSew`
  // further down valid. Everything else goes to the base.
  if (id < evUICSewSelectCatalogEntryId || id > evUICSewBeginDeleteId) {
    return IUIReactiveAndMsgHandler::handleInReady(ev);
  }
  const std::optional<EState> next = nextState(state_, id, SSewFacts{});
  // An event no state takes is dropped.
  if (!next) return oxf::eEventConsumed;
  // A change between single and combination mode runs no state action; it only leaves, may show a
  // selection, and arrives. Category 1 is shown when single mode is reached and no selection was
  // shown yet.
  if (isCombiState(*next) != isCombiState(state_)) {
    // From one mode to the other: the selection is shown once the mode left
    // has given the stitch catalog its client back.
    leave(*next);
    if (isSingleState(*next) && !selectionShown_) showSelection(1, false);
    arrive(*next);
    return oxf::eEventConsumed;
  }
  // A state's transition acts before the state is left.
  act(static_cast<evUICSew&>(ev));
  // When the target is the present state, only the action has run: the catalog stays registered
  // and the timer keeps running.
  moveTo(*next);
  return oxf::eEventConsumed;
}

void CUICSewControl::moveTo(EState next) {
  // A state's own transitions stay in it: nothing is left or entered.
  if (next == state_) return;
  leave(next);
  arrive(next);
}

void CUICSewControl::leave(EState next) {
  // The exits, innermost first; the state is still the one left, which is
  // what the catalogs' answers to a registration see.
  switch (state_) {
    case EState::eWaitCombinationChanged:
      // Leaving because the combination changed must stop the timer, or it would fire into a later
      // state.
      cancelTimeout(pendingTimeout_);
      break;
    case EState::eSaveCombi:
      // The listing flag is reset while the combinations catalog is still the client, so the
      // stitch catalog takes over only afterwards.
      combinationsCatalog_->setListingFlag(1, false);
      registerWith(stitchCatalog_);
      break;
    case EState::eSelectFamilyPattern:
    case EState::eSaveSingle:
    case EState::eSavePattern:
    case EState::eDeleteSingle:
    case EState::eSelectUtilityPattern:
    case EState::eCombiSelectFamilyPattern:
    case EState::eInsertFamilyPattern:
    case EState::eDeleteCombi:
      // These states had borrowed the client role for another catalog. Without its return
      // `selectCategory` would ignore every later request.
      registerWith(stitchCatalog_);
      break;
    default:
      break;
  }
  // The management states share one registration, so moving between them keeps the combinations
  // catalog and only leaving the group gives it back.
  if (isManagementState(state_) && !isManagementState(next)) registerWith(stitchCatalog_);
}

void CUICSewControl::arrive(EState next) {
  // The entries, outermost first; the state becomes `next` before its own.
  if (isCombiState(next) && !isCombiState(state_)) {
    // Only patterns allowed in combinations are listed.
    setCatalogFilter(boolParameter(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, true));
    // Clears the marked entry, since in combination mode a touch inserts a pattern and does not
    // show which one is current.
    stitchCatalog_->setValue(-1.0F);
  }
  if (isSingleState(next) && !isSingleState(state_)) {
    // Lifts the combination filter first, as the pattern to be found again may be one that is not
    // allowed in combinations.
    setCatalogFilter(emptyParameter(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE));
    // Finds the pattern that was current in single mode again by its object id. If that fails, the
    // family key is tried, which leads to the entry that stands for the family.
    if (!currentEntry_.isNull() &&
        !selectPatternByKey(propertyOf(currentEntry_.get(), PARI::VYX_PERSISTENT_OBJECT_ID), false) &&
        !family_.isNull()) {
      selectPatternByKey(family_, false);
    }
  }
  if (isManagementState(next) && !isManagementState(state_)) {
    registerWith(combinationsCatalog_);
    // The file action starts at 1 for a combination with unsaved changes and at 0 otherwise.
    if (fileActionModel_ != nullptr) fileActionModel_->setValue(combinationModified_ ? 1.0F : 0.0F);
  }
  // Set before the state's own entry, so that catalog answers to the registrations below see the
  // new state. The checks above still need the old one to tell whether a group is being entered.
  state_ = next;
  switch (next) {
    case EState::eSaveSingle:
      registerWith(personalCatalog_);
      personalCatalog_->setValue(-1.0F);
      setSaveProgress(0);
      break;
    case EState::eSavePattern:
      registerWith(personalCatalog_);
      // Posts its result as an event or asks for a unique name. Posted events are taken after this
      // entry has finished.
      checkAdd();
      break;
    case EState::eDeleteSingle:
      registerWith(personalCatalog_);
      personalCatalog_->setValue(-1.0F);
      break;
    case EState::eWaitCombinationChanged:
      // Ends the wait if no snapshot reports the changed combination, for example because the
      // insertion was refused and nothing was sent.
      pendingTimeout_ = scheduleTimeout(kCombinationChangedTimeoutMs);
      break;
    case EState::eSaveCombi:
      registerWith(combinationsCatalog_);
      combinationsCatalog_->setValue(-1.0F);
      setSaveProgress(0);
      if (deleteStateModel_ != nullptr) deleteStateModel_->setValue(0.0F);
      break;
    case EState::eDeleteCombi:
      registerWith(combinationsCatalog_);
      combinationsCatalog_->setValue(-1.0F);
      break;
    default:
      break;
  }
}

// Does the work of an event in the state it arrives in, which is still the old one. Actions may
// therefore register another catalog here, and the entry of the next state builds on that.
void CUICSewControl::act(evUICSew& ev) {
  switch (state_) {
    case EState::eSelectPattern: actSelectPattern(ev); break;
    case EState::eSelectFamilyPattern:
      if (ev.getId() != evUICSewLoadCombinationId) break;
      // The family follows the member actually read. The current entry was already set in
      // `selectFamily` and remains the one the user touched.
      if (!ev.entry.isNull()) family_ = propertyOf(ev.entry.get(), PARI::SEW_PATTERN_FAMILY);
      MSBI::sendOnBus(new MSBI::CMsgSewLoadNewCombination(ev.reader), traceSource());
      break;
    case EState::eSaveSingle: actSaveSingle(ev); break;
    case EState::eSavePattern:
      if (ev.getId() == evUICSewUniqueEntryNameId) createPersonalEntry(ev.name);
      if (ev.getId() == evUICSewSaveCombinationId) {
        // The writer is passed on and the sewing controller writes the pattern through it; the
        // control writes no stitch data itself.
        MSBI::sendOnBus(new MSBI::CMsgSewSaveCombination(ev.writer), traceSource());
      }
      break;
    case EState::eDeleteSingle:
      if (ev.getId() == evUICSewSelectCatalogEntryId) deleteChosenPersonal();
      break;
    case EState::eSelectOrRemovePattern: actSelectOrRemovePattern(ev); break;
    case EState::eSelectUtilityPattern:
    case EState::eInsertFamilyPattern:
    case EState::eCombiSelectFamilyPattern:
      if (ev.getId() == evUICSewLoadCombinationId) readForCombination(ev);
      break;
    case EState::eSaveCombi: actSaveCombi(ev); break;
    case EState::eDeleteCombi:
      if (ev.getId() == evUICSewSelectCatalogEntryId) {
        deleteCombination(combinationsCatalog_->getNodeAt(static_cast<std::int32_t>(combinationsCatalog_->getValue())),
                          false);
      }
      break;
    case EState::eLoadSave:
    case EState::eDeleteCombination:
    case EState::eOverwriteCombination:
    case EState::eEmptyCombination: actManagement(ev); break;
    default: break;
  }
}

void CUICSewControl::actSelectPattern(evUICSew& ev) {
  switch (ev.getId()) {
    case evUICSewSelectCatalogEntryId: selectFamily(ev.entry); break;
    case evUICSewSelectFamilyEntryId:
      // The families catalog must be the one with the client before the read starts, because the
      // reader comes back through the catalog callback.
      registerWith(familiesCatalog_);
      openEntryReader(ev.entry);
      break;
    case evUICSewLoadCombinationId: loadSinglePattern(ev.reader, ev.entry); break;
    case evUICSewAddPatternToHistoryId:
      // The history takes the entry with the settings in force now. Clearing the flag afterwards
      // makes the next entry wait for a new change.
      history_->addPattern(currentEntry_);
      historyPending_ = false;
      break;
    case evUICSewRemovePatternFromPersonalProgramId: removeFromPersonalProgram(); break;
    default: break;
  }
}

// Storing takes several rounds: a touched place becomes a save event, this asks for a unique name,
// the name creates an entry, and the entry's writer goes to the sewing controller. Overwriting
// skips the name. Each answer comes back as an event, so the state has to last until the writer
// arrives.
void CUICSewControl::actSaveSingle(evUICSew& ev) {
  switch (ev.getId()) {
    case evUICSewSelectCatalogEntryId: postEvent(new evUICSewSave()); break;
    case evUICSewSaveId: storeAtChosenPlace(); break;
    case evUICSewUniqueEntryNameId: createPersonalEntry(ev.name); break;
    case evUICSewSaveCombinationId:
      MSBI::sendOnBus(new MSBI::CMsgSewSaveCombination(ev.writer), traceSource());
      personalCatalog_->setValue(-1.0F);
      setSaveProgress(2);
      break;
    // Nothing was stored: the sewer may try again.
    case evUICSewErrorId: setSaveProgress(0); break;
    default: break;
  }
}

// A touched entry may stand for a family of sizes. If it has a family and an index is known, the
// matching member is loaded in its place, while the touched entry stays current for the lists and
// the history. Personal designs of category 6 are read directly.
void CUICSewControl::selectFamily(const SDDI::TCatalogEntryPtr& entry) {
  if (!entry.isNull()) sizeHelper_->setFolderName(parentNameOf(entry));
  if (category_ != 6 && !entry.isNull()) {
    const std::string parentName = parentNameOf(entry);
    const TParameterConstPtr family = propertyOf(entry.get(), PARI::SEW_PATTERN_FAMILY);
    if (effectiveValue(family) != nullptr && effectiveValue(familyIndex_) != nullptr) {
      // The index is kept within a folder, and a new folder starts again at 0. Example: index 2 is
      // used in folder A; the next pattern from A is loaded with 2, the first one from folder B
      // with 0. The first pattern of all counts as no change.
      const bool folderChanged = !lastFamilyFolder().empty() && lastFamilyFolder() != parentName;
      const TParameterConstPtr index = folderChanged ? longParameter(PARI::SEW_PATTERN_FAMILY_INDEX, 0) : familyIndex_;
      lastFamilyFolder() = parentName;
      familiesCatalog_->setFilterProperty(family);
      const SDDI::TCatalogEntryPtr member = familiesCatalog_->selectEntryInFolder(index, false);
      if (!member.isNull()) {
        currentEntry_ = entry;
        historyPending_ = true;
        history_->selectEntry(entry);
        if (selectedStitchModel_ != nullptr) selectedStitchModel_->setEntry(entry);
        postEvent(new evUICSewSelectFamilyEntry(member));
        return;
      }
    }
  }
  // Reached when there is no family, no known index or no matching member: the entry is then
  // loaded as it is.
  openEntryReader(entry);
}

// Takes the pattern over as current before it is sent, so that models and callbacks already see
// the new entry. The history's settings are applied after the load message, as they are meant for
// the pattern being loaded.
void CUICSewControl::loadSinglePattern(const SDDI::TCatalogReaderPtr& reader, const SDDI::TCatalogEntryPtr& entry) {
  if (!entry.isNull()) family_ = propertyOf(entry.get(), PARI::SEW_PATTERN_FAMILY);
  currentEntry_ = entry;
  if (selectedStitchModel_ != nullptr) selectedStitchModel_->setEntry(entry);
  historyPending_ = true;
  history_->selectEntry(entry);
  MSBI::sendOnBus(new MSBI::CMsgSewLoadNewCombination(reader), traceSource());
  history_->applySelectedSettings(entry);
  // Works on a copy of the list, so a callback may add or remove itself during the call without
  // upsetting the loop.
  for (ISewControlCB* cb : std::vector<ISewControlCB*>(controlCBs_)) cb->onPatternLoaded(currentEntry_);
}

// Deletes the design marked in the personal catalog, or else one with the name of the current
// pattern. With neither there is nothing to do.
void CUICSewControl::removeFromPersonalProgram() {
  const UICUtil::TCatalogNodeConstPtr node =
      personalCatalog_->getNodeAt(static_cast<std::int32_t>(personalCatalog_->getValue()));
  std::string name;
  if (!node.isNull()) {
    name = node->getName();
  } else if (!currentEntry_.isNull()) {
    name = currentEntry_->getName();
  } else {
    return;
  }
  // The personal catalog is the client only around this one deletion. The state does not change,
  // so no exit action would hand the role back; this is done here.
  registerWith(personalCatalog_);
  deleteEntry(name);
  registerWith(nullptr);
  registerWith(stitchCatalog_);
}

void CUICSewControl::checkAdd() {
  if (currentEntry_.isNull()) {
    postEvent(new evUICSewError());
    return;
  }
  // A maximum of 98 still passes, while 99 is refused with a message. The error event then ends
  // the save state, which would otherwise wait for a name.
  if (personalCatalog_->getMax() >= 99.0F) {
    sendMessageBox(kPersonalFull);
    postEvent(new evUICSewError());
    return;
  }
  makeUniqueEntryName();
}

// Makes a new set around the same shared parameters. Adding to the set does not change the node,
// and the values are not duplicated.
SDDI::TPropertiesPtr CUICSewControl::copyProperties(const PCC::CCatalogNode& node) {
  SDDI::TPropertiesPtr properties(new PARI::CSharedReadParamSet());
  const PARI::CReadParamSet own = node.getProperties();
  PARI::CReadParamSet::Iterator at = own.begin();
  while (own.hasNext(at)) properties->addSharedParameterPtr(own.getNext(at));
  return properties;
}

void CUICSewControl::createPersonalEntry(const std::string& name) {
  // The name arrives some time after it was requested, so the current pattern is checked again
  // before its properties are copied.
  if (currentEntry_.isNull()) {
    postEvent(new evUICSewError());
    return;
  }
  const SDDI::TPropertiesPtr properties = copyProperties(*currentEntry_);
  addPatternThumbnail(*properties);
  createEntry(name, properties);
}

// Adds a picture of the selected pattern, or of the whole combination when the selection has no
// snapshot of its own. Without a thumbnail size, a preview or an image the set stays as it was,
// and the pattern is stored all the same.
void CUICSewControl::addPatternThumbnail(PARI::CSharedReadParamSet& properties) {
  const SThumbnailSize size = patternThumbnailSize();
  if (size.width <= 0 || size.height <= 0 || combinationPreview_ == nullptr) return;
  CUICSewStitchSnapshot* source = combinationPreview_->getPatternSnapshot(combinationPreview_->getSelected());
  if (source == nullptr) source = combinationPreview_;
  const PARI::TParameterPtr thumbnail = source->createThumbnail(size.width, size.height);
  if (!thumbnail.isNull()) properties.addSharedParameterPtr(thumbnail);
}

// A free place or no choice at all leads to a new entry under a unique name. An occupied one is
// overwritten only after consent, and a folder is left alone. The choice is cleared after an
// occupied place whatever the answer, so that it can be touched again.
void CUICSewControl::storeAtChosenPlace() {
  if (isPersonalStorageFull()) {
    sendMessageBox(kStorageFull);
    return;
  }
  const UICUtil::TCatalogNodeConstPtr node =
      personalCatalog_->getNodeAt(static_cast<std::int32_t>(personalCatalog_->getValue()));
  if (node.isNull() || node->hasFlag(UICUtil::kNodePlaceholder)) {
    // The progress changes before the request goes out; the error event sets it back to 0 and the
    // finished writer to 2.
    setSaveProgress(1);
    makeUniqueEntryName();
    return;
  }
  if (node->isEntry() && confirmedFor(*node, kBoxOverwrite)) {
    setSaveProgress(1);
    const SDDI::TPropertiesPtr properties = copyProperties(*node);
    addPatternThumbnail(*properties);
    overwriteEntry(entryOf(node), properties);
  }
  personalCatalog_->setValue(-1.0F);
}

void CUICSewControl::deleteChosenPersonal() {
  const UICUtil::TCatalogNodeConstPtr node =
      personalCatalog_->getNodeAt(static_cast<std::int32_t>(personalCatalog_->getValue()));
  // Without a choice or without consent nothing is deleted, and the marked design stays marked.
  if (node.isNull() || !confirmedFor(*node, kBoxConfirm)) return;
  deleteEntry(node->getName());
  personalCatalog_->setValue(-1.0F);
}

void CUICSewControl::sendMessageBox(const char* text) {
  MSBI::sendOnBus(new MSBI::CMsgUIMessageBox(text, kStorageTextId), traceSource());
}

// ---- combination mode ----

void CUICSewControl::actSelectOrRemovePattern(evUICSew& ev) {
  switch (ev.getId()) {
    case evUICSewSelectCatalogEntryId: insertFromCatalog(ev.entry); break;
    case evUICSewLoadCombinationId: {
      // Asked before the insertion, because a refused pattern must change neither the family nor
      // the settings.
      const bool inserted = canInsertPattern();
      if (inserted && !ev.entry.isNull()) family_ = propertyOf(ev.entry.get(), PARI::SEW_PATTERN_FAMILY);
      insertPattern(ev.reader);
      // Follows the insert message, so that the settings of the history meet the new pattern.
      if (inserted && history_ != nullptr) history_->applySelectedSettings(ev.entry);
      break;
    }
    case evUICSewInsertFamilyEntryId:
    case evUICSewSelectFamilyEntryId:
      registerWith(familiesCatalog_);
      openEntryReader(ev.entry);
      break;
    case evUICSewSelectUtilityEntryId: {
      // The key is looked up in the utility catalog, which has to be the client to receive the
      // reader. If the key is unknown, the error event lets the state that follows end.
      registerWith(utilityCatalog_);
      const SDDI::TCatalogEntryPtr found = utilityCatalog_->selectEntryInFolder(ev.key, false);
      if (found.isNull()) {
        postEvent(new evUICSewError());
      } else {
        openEntryReader(found);
      }
      break;
    }
    case evUICSewRemovePatternId: {
      const std::int32_t selected = preview_ != nullptr ? static_cast<std::int32_t>(preview_->getValue()) : -1;
      if (selected >= 0) {
        // Reads the last index before the removal. Index 0 means a single pattern: removing it
        // leaves an empty combination with nothing to save, so the flag is cleared. With index 3
        // three patterns remain and the flag is set.
        setCombinationModified(static_cast<std::int32_t>(preview_->getMax()) != 0);
        preview_->removePattern(selected);
      }
      break;
    }
    case evUICSewRemoveAllPatternsId: removeAllPatterns(); break;
    default: break;
  }
}

// Finishes a read according to the waiting state. A family change replaces the selected pattern,
// and as the number of patterns stays the same the limit is not checked. The other states insert.
void CUICSewControl::readForCombination(evUICSew& ev) {
  if (state_ == EState::eCombiSelectFamilyPattern) {
    setCombinationModified(true);
    family_ = propertyOf(ev.entry.get(), PARI::SEW_PATTERN_FAMILY);
    const std::int32_t selected = preview_ != nullptr ? static_cast<std::int32_t>(preview_->getValue()) : -1;
    MSBI::sendOnBus(new MSBI::CMsgSewLoadCombinationAndReplacePattern(ev.reader, selected), traceSource());
    return;
  }
  // The limit is checked here for the family and again in `insertPattern`, so that a refused
  // pattern does not become the current family.
  if (state_ == EState::eInsertFamilyPattern && canInsertPattern()) {
    setCombinationModified(true);
    family_ = propertyOf(ev.entry.get(), PARI::SEW_PATTERN_FAMILY);
  }
  insertPattern(ev.reader);
}

void CUICSewControl::actSaveCombi(evUICSew& ev) {
  switch (ev.getId()) {
    case evUICSewSelectCatalogEntryId: postEvent(new evUICSewSave()); break;
    case evUICSewSaveId: storeCombination(); break;
    case evUICSewUniqueEntryNameId: createEntry(ev.name, combinationProperties()); break;
    case evUICSewSaveCombinationId:
      sendSaveCombination(ev.writer);
      // Clears the choice once the writer is on its way, so the same place can be touched again
      // for the next save.
      combinationsCatalog_->setValue(-1.0F);
      setSaveProgress(2);
      break;
    case evUICSewErrorId: setSaveProgress(0); break;
    default: break;
  }
}

void CUICSewControl::actManagement(evUICSew& ev) {
  const oxf::OMEventId id = ev.getId();
  if (id == evUICSewSelectCatalogEntryId) {
    // The same touch means something different in each management state: delete, overwrite, empty,
    // or, in the plain load and save state, open for loading.
    switch (state_) {
      case EState::eDeleteCombination: deleteCombination(UICUtil::TCatalogNodeConstPtr(ev.entry.get()), true); break;
      case EState::eOverwriteCombination: overwriteTouched(ev.entry); break;
      case EState::eEmptyCombination: emptyTouched(ev.entry); break;
      default: openEntryReader(ev.entry); break;
    }
    return;
  }
  switch (id) {
    case evUICSewLoadCombinationId:
      // A freshly loaded combination matches its stored form, so it counts as unmodified. The
      // escape event then leaves the management screen.
      setCombinationModified(false);
      MSBI::sendOnBus(new MSBI::CMsgSewLoadNewCombination(ev.reader), traceSource());
      postEvent(new evUICSewEscape());
      break;
    case evUICSewAddPatternToPersonalProgramId:
      // When overwriting, the button stores in the marked place if there is one. In the other
      // management states it makes a new entry, provided there is free space.
      if (state_ == EState::eOverwriteCombination) {
        storeCombinationAs();
      } else if (isCombinationsStorageFull()) {
        sendMessageBox(kStorageFull);
      } else {
        makeUniqueEntryName();
      }
      break;
    case evUICSewUniqueEntryNameId: createEntry(ev.name, combinationProperties()); break;
    case evUICSewSaveCombinationId:
      sendSaveCombination(ev.writer);
      // Overwritten: the screen has done its work.
      if (state_ == EState::eOverwriteCombination) postEvent(new evUICSewEscape());
      break;
    default: break;
  }
}

// The counterpart of `selectFamily` for combinations: it looks up the family member in the same
// way, but with its own remembered folder and without changing the current entry, which belongs to
// single mode.
void CUICSewControl::insertFromCatalog(const SDDI::TCatalogEntryPtr& entry) {
  const std::string parentName = parentNameOf(entry);
  sizeHelper_->setFolderName(parentName);
  const TParameterConstPtr family = entry.isNull() ? TParameterConstPtr() : propertyOf(entry.get(), PARI::SEW_PATTERN_FAMILY);
  if (effectiveValue(family) != nullptr && effectiveValue(familyIndex_) != nullptr) {
    const bool folderChanged = !lastCombiFamilyFolder().empty() && lastCombiFamilyFolder() != parentName;
    const TParameterConstPtr index = folderChanged ? longParameter(PARI::SEW_PATTERN_FAMILY_INDEX, 0) : familyIndex_;
    lastCombiFamilyFolder() = parentName;
    familiesCatalog_->setFilterProperty(family);
    const SDDI::TCatalogEntryPtr member = familiesCatalog_->selectEntryInFolder(index, false);
    if (!member.isNull()) {
      postEvent(new evUICSewInsertFamilyEntry(member));
      return;
    }
  }
  // The folder is also remembered when no member could be chosen, so that the next family pattern
  // is compared with the folder really used last.
  if (effectiveValue(family) != nullptr) lastCombiFamilyFolder() = parentName;
  openEntryReader(entry);
}

void CUICSewControl::insertPattern(const SDDI::TCatalogReaderPtr& reader) {
  // A refused insertion sends nothing: the wait that follows ends with the
  // time-out.
  if (canInsertPattern()) {
    setCombinationModified(true);
    MSBI::sendOnBus(new MSBI::CMsgSewLoadAndInsertCombination(reader, getInsertPosition()), traceSource());
  }
}

// Shows the whole combination in the confirmation box; a result other than 0 keeps it. An index of
// -1 stands for all patterns, and the modified flag is cleared because nothing is left to save.
void CUICSewControl::removeAllPatterns() {
  if (preview_ == nullptr) return;
  const SThumbnailSize size = combinationThumbnailSize();
  const PARI::TParameterPtr image = preview_->createCombinationViewImage(size.width, size.height, true, true);
  if (UICUtil::IUIWinMsgBox::create(kBoxConfirm, nullptr, image, nullptr) != 0) return;
  setCombinationModified(false);
  preview_->removePattern(-1);
}

// Gives a thumbnail parameter in every case, without a value when the preview is missing, holds no
// pattern (maximum below 0) or yields no image. Callers can add it without a check.
TParameterConstPtr CUICSewControl::combinationThumbnail() {
  if (preview_ == nullptr || preview_->getMax() < 0.0F) return emptyParameter(PARI::VYX_THUMBNAIL);
  const SThumbnailSize size = combinationThumbnailSize();
  const PARI::TParameterPtr image = preview_->createCombinationViewImage(size.width, size.height, true, false);
  return image.isNull() ? emptyParameter(PARI::VYX_THUMBNAIL) : TParameterConstPtr(image);
}

SDDI::TPropertiesPtr CUICSewControl::combinationProperties() {
  SDDI::TPropertiesPtr properties(new PARI::CSharedReadParamSet());
  properties->addSharedParameterPtr(combinationThumbnail());
  return properties;
}

TParameterConstPtr CUICSewControl::getThumbnail(SDDI::ILogicDevice*, const SDDI::TCatalogFolderPtr&,
                                                const SDDI::TCatalogEntryPtr&) {
  // The single pattern's thumbnail comes with the pattern snapshots.
  if (state_ == EState::eSaveCombi) return combinationThumbnail();
  return {};
}

// Asks before a stored design is replaced or deleted. A node without a thumbnail value, such as an
// emptied one, holds nothing worth asking about and counts as confirmed. A result of 0 from the
// box is consent.
bool CUICSewControl::confirmedFor(const PCC::CCatalogNode& node, std::int32_t kind) {
  const TParameterConstPtr thumbnail = node.getProperty(PARI::VYX_THUMBNAIL);
  if (effectiveValue(thumbnail) == nullptr) return true;
  // The box takes a parameter it may change, so it gets a clone and the catalog's own thumbnail
  // stays untouched.
  const PARI::TParameterPtr copy(CParameter::clone(thumbnail.get()));
  return UICUtil::IUIWinMsgBox::create(kind, node.getName().c_str(), copy, nullptr) == 0;
}

void CUICSewControl::sendSaveCombination(const SDDI::TCatalogWriterPtr& writer) {
  // Once the writer is handed over the combination counts as saved. A change that arrives later
  // sets the flag again.
  setCombinationModified(false);
  MSBI::sendOnBus(new MSBI::CMsgSewSaveCombination(writer), traceSource());
}

// Stores like `storeAtChosenPlace`, but in the combinations catalog and with a picture of the
// whole combination. The choice is cleared only when an occupied place was touched; for a new
// entry this happens when its writer arrives.
void CUICSewControl::storeCombination() {
  if (isCombinationsStorageFull()) {
    sendMessageBox(kStorageFull);
    return;
  }
  const UICUtil::TCatalogNodeConstPtr node =
      combinationsCatalog_->getNodeAt(static_cast<std::int32_t>(combinationsCatalog_->getValue()));
  if (node.isNull()) {
    setSaveProgress(1);
    makeUniqueEntryName();
    return;
  }
  if (node->hasFlag(UICUtil::kNodePlaceholder)) {
    setSaveProgress(1);
    makeUniqueEntryName();
  } else if (node->isEntry()) {
    if (confirmedFor(*node, kBoxOverwrite)) {
      setSaveProgress(1);
      overwriteEntry(entryOf(node),
                     combinationProperties());
    }
    combinationsCatalog_->setValue(-1.0F);
  }
  combinationsCatalog_->setListingFlag(1, false);
}

// With `always` the choice is cleared even after a refusal, so that the same entry can be touched
// again. Without it a refused entry stays marked. A null node leaves everything as it is.
void CUICSewControl::deleteCombination(const UICUtil::TCatalogNodeConstPtr& node, bool always) {
  if (node.isNull()) return;
  const bool deleted = confirmedFor(*node, kBoxConfirm);
  if (deleted) deleteEntry(node->getName());
  if (deleted || always) combinationsCatalog_->setValue(-1.0F);
}

// A full device and a read-only entry each bring their own message, and both prevent the
// overwrite. Only a flag that is really set makes the entry read-only, so a missing value does
// not.
void CUICSewControl::overwriteTouched(const SDDI::TCatalogEntryPtr& entry) {
  bool requested = false;
  if (!entry.isNull()) {
    const CVariant* readOnly = effectiveValue(propertyOf(entry.get(), PARI::VYX_CATALOG_IS_READ_ONLY));
    const bool full = isCombinationsStorageFull();
    if (full) sendMessageBox(kStorageFull);
    if (isSetFlag(readOnly)) {
      traceLine(TCSI::eTraceError, kReadOnlyTrace);
      (void)UICUtil::IUIWinMsgBox::create(kBoxPlain, kReadOnlyBox, {}, nullptr);
    } else if (!full && confirmedFor(*entry, kBoxConfirm)) {
      overwriteEntry(entry, combinationProperties());
      requested = true;
    }
  }
  // If nothing was requested no writer will come, so the screen is left here. After a request the
  // escape follows the save in `actManagement`; posting it here too would leave before the writer
  // arrives.
  if (!requested) postEvent(new evUICSewEscape());
}

void CUICSewControl::storeCombinationAs() {
  if (isCombinationsStorageFull()) {
    sendMessageBox(kStorageFull);
    return;
  }
  // Uses the catalog that is the client at the moment. A value below 0 means that nothing is
  // marked, and a new entry is made.
  const std::int32_t at = static_cast<std::int32_t>(registered_->getValue());
  if (at >= 0) {
    const UICUtil::TCatalogNodeConstPtr node = registered_->getNodeAt(at);
    if (!node.isNull() && node->isEntry() && confirmedFor(*node, kBoxConfirm)) {
      overwriteEntry(entryOf(node),
                     combinationProperties());
      return;
    }
  }
  // Also reached when the overwrite was refused: the combination is then stored under a new name
  // and the marked one is kept.
  makeUniqueEntryName();
}

// Keeps the entry but gives it a thumbnail without a value. `confirmedFor` then no longer asks
// before this place is used again.
void CUICSewControl::emptyTouched(const SDDI::TCatalogEntryPtr& entry) {
  if (entry.isNull() || !confirmedFor(*entry, kBoxConfirm)) return;
  SDDI::TPropertiesPtr properties(new PARI::CSharedReadParamSet());
  properties->addSharedParameterPtr(emptyParameter(PARI::VYX_THUMBNAIL));
  changeEntry(entry, properties, true);
  combinationsCatalog_->setValue(-1.0F);
}

}  // namespace UICSew
