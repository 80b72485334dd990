#include "ui/sewing/uicsew/sew_control.h"

#include <algorithm>
#include <cctype>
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
#include "ui/sewing/uicsew/sew_model_history.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"
#include "ui/sewing/uicsew/uicsew_trace.h"

namespace UICSew {

using oxf::TakeEventStatus;
using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using UICUtil::CUIStorageDeviceCatalog;

namespace {

bool screenLayout = false;

oxf::OMThread* receiverThreadFor(oxf::OMThread* thread) {
  if (thread != nullptr) return thread;
  return THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId());
}

const CVariant* valueOf(const TParameterConstPtr& parameter) {
  if (parameter.isNull() || parameter->isValueNull(PARI::TEMP, true)) return nullptr;
  return parameter->getValue(PARI::TEMP, true);
}

TParameterConstPtr longParameter(std::int32_t id, std::int32_t value) {
  return TParameterConstPtr(new CParameter(id, new CVariant(value)));
}

TParameterConstPtr boolParameter(std::int32_t id, bool value) {
  return TParameterConstPtr(new CParameter(id, new CVariant(value)));
}

TParameterConstPtr emptyParameter(std::int32_t id) { return TParameterConstPtr(new CParameter(id)); }

TParameterConstPtr propertyOf(const PCC::CCatalogNode* node, std::int32_t id) {
  if (node == nullptr) return {};
  return node->getProperty(id);
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The devices searched by number and by key, in order, with their categories.
struct SSearched {
  const char* device;
  std::int32_t category;
};
constexpr SSearched kSearched[] = {{"Practical", 1}, {"Buttonhole", 4}, {"Quilt", 5}, {"Decorative", 2}};

// The device the stitch catalog shows for a category, or none.
const char* deviceOf(std::int32_t category) {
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
  if (history_ != nullptr) std::exchange(history_, nullptr)->release();
  getContainer().terminate();
  delete combinationPreview_;
}

// ---- life cycle ----

bool CUICSewControl::create() {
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
  history_ = new CUICSewModelHistory(this);
  history_->addRef();
  return getContainer().create();
}

void CUICSewControl::activate(UICI::CUIConfirmationTokenPtr token) {
  enableMsgType(MSBI::eMsgSewStitchSnapShot, true);
  CMsgUMSDriveStateReceiver::attachToChannel();
  for (std::int32_t id : {PARI::SEW_COMBINATION_ID, PARI::SEW_MODE_IS_COMBINATION, PARI::SEW_PATTERN_FAMILY,
                          PARI::SEW_PATTERN_FAMILY_INDEX, PARI::SEW_PATTERN_SIBLING_INDEX,
                          PARI::VYX_UPPER_FEED_IS_ACTIVATED}) {
    CMsgPARParameterChangedReceiver::setParamFilter(id, true);
  }
  const TParameterConstPtr upperFeed = PARI::getLastParameterChanged(PARI::VYX_UPPER_FEED_IS_ACTIVATED);
  if (!upperFeed.isNull()) {
    const CVariant* value = valueOf(upperFeed);
    setCatalogFilter(value != nullptr && value->getBool() ? boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, false)
                                                          : emptyParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION));
  }
  for (std::int32_t id : {PARI::SEW_PATTERN_FAMILY_INDEX, PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
                          PARI::SEW_PATTERN_MIRROR_VERTICAL, PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
                          PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y}) {
    CMsgPARChangeParameterReceiver::setParamFilter(id, true);
  }
  for (std::int32_t id : historySettingIds()) CMsgPARChangeParameterReceiver::setParamFilter(id, true);
  registerWith(stitchCatalog_);
  getContainer().initialize(std::move(token));
}

void CUICSewControl::deactivate(UICI::CUIConfirmationTokenPtr token) {
  CMsgUMSDriveStateReceiver::detachFromChannel();
  CMsgPARParameterChangedReceiver::setAllParamFilters(false);
  CMsgPARChangeParameterReceiver::setAllParamFilters(false);
  currentEntry_ = {};
  selectionShown_ = false;
  category_ = 0;
  if (registered_ == stitchCatalog_) registerWith(nullptr);
  state_ = EState::eNotStarted;
  getContainer().deinitialize(std::move(token));
}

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
  if (isCombinationMode()) {
    enterState(EState::eCombiMode);
  } else {
    enterSingleMode();
  }
}

void CUICSewControl::terminateChildren() {
  registerWith(nullptr);
  if (history_ != nullptr) std::exchange(history_, nullptr)->release();
  IUIReactiveAndMsgHandler::terminateChildren();
}

// ---- queries ----

bool CUICSewControl::isCombinationMode() const {
  const CVariant* value = valueOf(PARI::getLastParameterChanged(PARI::SEW_MODE_IS_COMBINATION));
  return value != nullptr && value->getBool();
}

bool CUICSewControl::isCurrentPatternInPersonalProgram() {
  if (currentEntry_.isNull()) return false;
  return !personalCatalog_->selectEntryInFolder(propertyOf(currentEntry_.get(), PARI::VYX_PERSISTENT_OBJECT_ID), false)
              .isNull();
}

// ---- requests ----

void CUICSewControl::postEvent(evUICSew* ev) { IUIReactive::post(ev, kAssertSource); }

void CUICSewControl::postFileAction(std::int32_t type) {
  switch (type) {
    case 1: postEvent(new evUICSew(evUICSewBeginSaveId)); break;
    case 2: postEvent(new evUICSew(evUICSewSaveId)); break;
    case 3: postEvent(new evUICSew(evUICSewRemovePatternId)); break;
    case 4:
    case 6: postEvent(new evUICSew(evUICSewEscapeId)); break;
    case 5: postEvent(new evUICSew(evUICSewBeginDeleteId)); break;
    default: break;
  }
}

void CUICSewControl::postAddPatternToHistory() { postEvent(new evUICSew(evUICSewAddPatternToHistoryId)); }

void CUICSewControl::addPatternToPersonalProgram() {
  if (isPersonalStorageFull()) {
    sendMessageBox(kStorageFull);
    return;
  }
  postEvent(new evUICSew(evUICSewAddPatternToPersonalProgramId));
}

void CUICSewControl::postEscape() { postEvent(new evUICSew(evUICSewEscapeId)); }
void CUICSewControl::postModeDeleteCombination() { postEvent(new evUICSew(evUICSewModeDeleteCombinationId)); }
void CUICSewControl::postModeLoadNewCombination() { postEvent(new evUICSew(evUICSewModeLoadNewCombinationId)); }
void CUICSewControl::postModeOverwriteCombination() {
  postEvent(new evUICSew(evUICSewModeOverwriteCombinationId));
}
void CUICSewControl::postRemoveAllPatterns() { postEvent(new evUICSew(evUICSewRemoveAllPatternsId)); }
void CUICSewControl::postRemovePattern() { postEvent(new evUICSew(evUICSewRemovePatternId)); }
void CUICSewControl::postRemovePatternFromPersonalProgram() {
  postEvent(new evUICSew(evUICSewRemovePatternFromPersonalProgramId));
}

void CUICSewControl::selectUtilityEntry(const TParameterConstPtr& key) {
  auto* ev = new evUICSew(evUICSewSelectUtilityEntryId);
  ev->key = key;
  postEvent(ev);
}

void CUICSewControl::registerControlCB(ISewControlCB* cb, bool add) {
  if (cb == nullptr) return;
  if (add) {
    if (std::find(controlCBs_.begin(), controlCBs_.end(), cb) == controlCBs_.end()) controlCBs_.push_back(cb);
  } else {
    std::erase(controlCBs_, cb);
  }
}

void CUICSewControl::showSelection(std::int32_t category, bool force) {
  if (selectionShown_ && category == category_) return;
  selectionShown_ = true;
  if (isCombinationMode()) {
    if (category_ == 0) selectCategory(category, {}, false);
    return;
  }
  if (currentEntry_.isNull() || force) selectCategory(category, longParameter(PARI::VYX_CATALOG_NODE_INDEX, 1), true);
}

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
    numberText_ = "???";
    numberReplaceOnInput_ = true;
    return false;
  }
  selectCategory(category, key, true);
  numberText_.clear();
  numberReplaceOnInput_ = false;
  return true;
}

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

std::int32_t CUICSewControl::selectCategory(std::int32_t category, const TParameterConstPtr& key, bool notify) {
  const std::int32_t previous = category_;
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
    setSelectionType(4);
  } else if (const char* device = deviceOf(category); device != nullptr) {
    stitchCatalog_->acquireDevice(device, key, notify);
  }
  return previous;
}

void CUICSewControl::setSelectionType(std::int32_t type) {
  if (type == 4 && selectionType_ == 4 && !getScreenLayoutFlag()) type = 0;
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
}

void CUICSewControl::setCombinationModified(bool flag) { combinationModified_ = flag; }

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
  postEvent(new evUICSew(evUICSewSelectCatalogEntryId,
                         SDDI::TCatalogEntryPtr(const_cast<PCC::CCatalogEntry*>(entry.get()))));
}

void CUICSewControl::visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) {
  const SDDI::TCatalogFolderPtr opened(const_cast<PCC::CCatalogFolder*>(folder.get()));
  if (registered_ != nullptr) registered_->openFolder(opened);
  if (category_ == 6 && registered_ != personalCatalog_) personalCatalog_->openFolder(opened);
}

void CUICSewControl::onError() { postEvent(new evUICSew(evUICSewErrorId)); }
void CUICSewControl::onSuccess() { postEvent(new evUICSew(evUICSewSuccessId)); }

void CUICSewControl::onReceiveReader(const SDDI::TCatalogReaderPtr& reader, const SDDI::TCatalogEntryPtr& entry) {
  if (!selectionEnabled_) {
    postEvent(new evUICSew(evUICSewErrorId));
    return;
  }
  auto* ev = new evUICSew(evUICSewLoadCombinationId, entry);
  ev->reader = reader;
  postEvent(ev);
}

void CUICSewControl::onReceiveWriter(const SDDI::TCatalogWriterPtr& writer, const SDDI::TCatalogEntryPtr& entry) {
  auto* ev = new evUICSew(evUICSewSaveCombinationId, entry);
  ev->writer = writer;
  postEvent(ev);
}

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
  if (state_ == EState::eCombiMode || state_ == EState::eNotStarted || currentEntry_.isNull()) return;
  if (registered_ != stitchCatalog_) return;
  if (stitchCatalog_->selectEntryInFolder(propertyOf(currentEntry_.get(), PARI::VYX_PERSISTENT_OBJECT_ID), false)
          .isNull() &&
      !family_.isNull()) {
    stitchCatalog_->selectEntryInFolder(family_, false);
  }
}

void CUICSewControl::onReceiveEntryName(const std::string& name) {
  auto* ev = new evUICSew(evUICSewUniqueEntryNameId);
  ev->name = name;
  postEvent(ev);
}

// ---- receivers ----

void CUICSewControl::onMessage(PARI::CMsgPARParameterChanged& message) {
  const TParameterConstPtr parameter = message.getParameter();
  const CVariant* value = valueOf(parameter);
  switch (parameter->getId()) {
    case PARI::SEW_MODE_IS_COMBINATION:
      if (value != nullptr) postEvent(new evUICSew(value->getBool() ? evUICSewCombiModeId : evUICSewSingleModeId));
      break;
    case PARI::SEW_PATTERN_FAMILY:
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
  if (id == PARI::SEW_PATTERN_FAMILY_INDEX && valueOf(request) != nullptr) {
    familiesCatalog_->setFilterProperty(family_);
    const SDDI::TCatalogEntryPtr member = familiesCatalog_->selectEntryInFolder(request, false);
    if (member.isNull()) {
      traceLine(TCSI::eTraceError,
                "CUICSewControl: Pattern for SEW_PATTERN_FAMILY and SEW_PATTERN_FAMILY_INDEX not found");
    } else {
      familyIndex_ = request;
      postEvent(new evUICSew(evUICSewSelectFamilyEntryId, member));
    }
  }
  switch (id) {
    case PARI::SEW_COMBINATION_MIRROR_HORIZONTAL:
    case PARI::SEW_PATTERN_MIRROR_HORIZONTAL:
    case PARI::SEW_PATTERN_MIRROR_VERTICAL:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_Y:
      if (state_ == EState::eCombiMode) setCombinationModified(true);
      break;
    default:
      break;
  }
  if (!historyPending_) {
    const auto& ids = historySettingIds();
    historyPending_ = std::find(ids.begin(), ids.end(), id) != ids.end();
  }
}

void CUICSewControl::onCMsgUSSSet(USSI::CMsgUSSSet& message) {
  const bool active = message.getActivate();
  selectionEnabled_ = !active;
  for (CUIStorageDeviceCatalog* catalog : {stitchCatalog_, combinationsCatalog_, personalCatalog_}) {
    if (catalog != nullptr) catalog->setEnabled(!active);
  }
}

void CUICSewControl::onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) {
  if (message.getState() != 0) return;
  if (historyPending_) postEvent(new evUICSew(evUICSewAddPatternToHistoryId));
}

void CUICSewControl::onMessage(SWCI::CMsgSWCSelectPattern& message) {
  selectionEnabled_ = true;
  if (stitchCatalog_ != nullptr) stitchCatalog_->setEnabled(true);
  selectPatternByNumber(message.getNr());
}

void CUICSewControl::onMsgSewStitchSnapShot(MSBI::CMsgSewStitchSnapShot&) {
  postEvent(new evUICSew(evUICSewCombinationChangedId));
}

// ---- statechart ----

void CUICSewControl::registerWith(CUIStorageDeviceCatalog* catalog) {
  if (registered_ != nullptr) registered_->setCatalogCB(nullptr);
  registered_ = catalog;
  if (catalog != nullptr) catalog->setCatalogCB(this);
}

void CUICSewControl::enterSingleMode() {
  setCatalogFilter(emptyParameter(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE));
  if (!currentEntry_.isNull()) {
    if (!selectPatternByKey(propertyOf(currentEntry_.get(), PARI::VYX_PERSISTENT_OBJECT_ID), false) &&
        !family_.isNull()) {
      selectPatternByKey(family_, false);
    }
  }
  enterState(EState::eSelectPattern);
}

void CUICSewControl::enterState(EState state) {
  state_ = state;
  switch (state) {
    case EState::eSaveSingle:
      registerWith(personalCatalog_);
      personalCatalog_->setValue(-1.0F);
      saveProgress_ = 0;
      break;
    case EState::eSavePattern:
      // The stitch catalog keeps its client: only the answers of the
      // personal catalog are wanted now.
      if (registered_ != nullptr) registered_->setCatalogCB(nullptr);
      registered_ = personalCatalog_;
      personalCatalog_->setCatalogCB(this);
      checkAdd();
      break;
    case EState::eDeleteSingle:
      registerWith(personalCatalog_);
      personalCatalog_->setValue(-1.0F);
      break;
    default:
      break;
  }
}

void CUICSewControl::exitState() {
  switch (state_) {
    case EState::eSelectFamilyPattern:
    case EState::eSaveSingle:
    case EState::eSavePattern:
    case EState::eDeleteSingle:
      registerWith(stitchCatalog_);
      break;
    default:
      break;
  }
}

TakeEventStatus CUICSewControl::handleInReady(oxf::OMEvent& ev) {
  if (ev.getId() < evUICSewSelectCatalogEntryId || ev.getId() > evUICSewBeginDeleteId) {
    return IUIReactiveAndMsgHandler::handleInReady(ev);
  }
  auto& sew = static_cast<evUICSew&>(ev);
  if (state_ == EState::eCombiMode) {
    if (ev.getId() == evUICSewSingleModeId) {
      if (!selectionShown_) showSelection(1, false);
      enterSingleMode();
    }
    // The combination's own states come later; they take its events.
    return oxf::eEventConsumed;
  }
  if (state_ == EState::eNotStarted) return oxf::eEventConsumed;
  if (ev.getId() == evUICSewCombiModeId) {
    exitState();
    enterState(EState::eCombiMode);
    return oxf::eEventConsumed;
  }
  (void)handleSingle(sew);
  // An event no state takes is dropped.
  return oxf::eEventConsumed;
}

TakeEventStatus CUICSewControl::handleSingle(evUICSew& ev) {
  const auto go = [this](EState target) {
    exitState();
    enterState(target);
  };
  switch (state_) {
    case EState::eSelectPattern:
      switch (ev.getId()) {
        case evUICSewSelectCatalogEntryId: selectFamily(ev.entry); break;
        case evUICSewSelectFamilyEntryId:
          registerWith(familiesCatalog_);
          openEntryReader(ev.entry);
          state_ = EState::eSelectFamilyPattern;
          break;
        case evUICSewLoadCombinationId: loadSinglePattern(ev.reader, ev.entry); break;
        case evUICSewAddPatternToHistoryId:
          history_->addPattern(currentEntry_);
          historyPending_ = false;
          break;
        case evUICSewAddPatternToPersonalProgramId: go(EState::eSavePattern); break;
        case evUICSewRemovePatternFromPersonalProgramId: removeFromPersonalProgram(); break;
        case evUICSewBeginSaveId: go(EState::eSaveSingle); break;
        case evUICSewBeginDeleteId: go(EState::eDeleteSingle); break;
        default: return oxf::eEventNotConsumed;
      }
      return oxf::eEventConsumed;
    case EState::eSelectFamilyPattern:
      if (ev.getId() == evUICSewLoadCombinationId) {
        if (!ev.entry.isNull()) family_ = propertyOf(ev.entry.get(), PARI::SEW_PATTERN_FAMILY);
        MSBI::sendOnBus(new MSBI::CMsgSewLoadNewCombination(ev.reader), traceSource());
        go(EState::eSelectPattern);
        return oxf::eEventConsumed;
      }
      if (ev.getId() == evUICSewErrorId) {
        go(EState::eSelectPattern);
        return oxf::eEventConsumed;
      }
      return oxf::eEventNotConsumed;
    case EState::eSaveSingle:
      switch (ev.getId()) {
        case evUICSewSelectCatalogEntryId: postEvent(new evUICSew(evUICSewSaveId)); break;
        case evUICSewSaveId: storeAtChosenPlace(); break;
        case evUICSewUniqueEntryNameId: createPersonalEntry(ev.name); break;
        case evUICSewSaveCombinationId:
          MSBI::sendOnBus(new MSBI::CMsgSewSaveCombination(ev.writer), traceSource());
          personalCatalog_->setValue(-1.0F);
          saveProgress_ = 2;
          break;
        case evUICSewEscapeId: go(EState::eSelectPattern); break;
        default: return oxf::eEventNotConsumed;
      }
      return oxf::eEventConsumed;
    case EState::eSavePattern:
      switch (ev.getId()) {
        case evUICSewUniqueEntryNameId: createPersonalEntry(ev.name); break;
        case evUICSewSaveCombinationId:
          MSBI::sendOnBus(new MSBI::CMsgSewSaveCombination(ev.writer), traceSource());
          go(EState::eSelectPattern);
          break;
        case evUICSewErrorId: go(EState::eSelectPattern); break;
        default: return oxf::eEventNotConsumed;
      }
      return oxf::eEventConsumed;
    case EState::eDeleteSingle:
      switch (ev.getId()) {
        case evUICSewSelectCatalogEntryId: deleteChosenPersonal(); break;
        case evUICSewEscapeId: go(EState::eSelectPattern); break;
        default: return oxf::eEventNotConsumed;
      }
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

void CUICSewControl::selectFamily(const SDDI::TCatalogEntryPtr& entry) {
  if (category_ != 6 && !entry.isNull()) {
    const MMU::CRcPtrConst<PCC::CCatalogFolder> parent = entry->getParent();
    const std::string parentName = parent.isNull() ? std::string() : parent->getName();
    const TParameterConstPtr family = propertyOf(entry.get(), PARI::SEW_PATTERN_FAMILY);
    if (valueOf(family) != nullptr && valueOf(familyIndex_) != nullptr) {
      const bool folderChanged = !lastFamilyFolder().empty() && lastFamilyFolder() != parentName;
      const TParameterConstPtr index = folderChanged ? longParameter(PARI::SEW_PATTERN_FAMILY_INDEX, 0) : familyIndex_;
      lastFamilyFolder() = parentName;
      familiesCatalog_->setFilterProperty(family);
      const SDDI::TCatalogEntryPtr member = familiesCatalog_->selectEntryInFolder(index, false);
      if (!member.isNull()) {
        currentEntry_ = entry;
        historyPending_ = true;
        history_->selectEntry(entry);
        postEvent(new evUICSew(evUICSewSelectFamilyEntryId, member));
        return;
      }
    }
  }
  openEntryReader(entry);
}

void CUICSewControl::loadSinglePattern(const SDDI::TCatalogReaderPtr& reader, const SDDI::TCatalogEntryPtr& entry) {
  if (!entry.isNull()) family_ = propertyOf(entry.get(), PARI::SEW_PATTERN_FAMILY);
  currentEntry_ = entry;
  historyPending_ = true;
  history_->selectEntry(entry);
  MSBI::sendOnBus(new MSBI::CMsgSewLoadNewCombination(reader), traceSource());
  history_->applySelectedSettings(entry);
  for (ISewControlCB* cb : std::vector<ISewControlCB*>(controlCBs_)) cb->onPatternLoaded(currentEntry_);
}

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
  registerWith(personalCatalog_);
  deleteEntry(name);
  registerWith(nullptr);
  registerWith(stitchCatalog_);
}

void CUICSewControl::checkAdd() {
  if (currentEntry_.isNull()) {
    postEvent(new evUICSew(evUICSewErrorId));
    return;
  }
  if (personalCatalog_->getMax() >= 99.0F) {
    sendMessageBox(kPersonalFull);
    postEvent(new evUICSew(evUICSewErrorId));
    return;
  }
  makeUniqueEntryName();
}

SDDI::TPropertiesPtr CUICSewControl::copyProperties(const PCC::CCatalogNode& node) {
  SDDI::TPropertiesPtr properties(new PARI::CSharedReadParamSet());
  const PARI::CReadParamSet own = node.getProperties();
  PARI::CReadParamSet::Iterator at = own.begin();
  while (own.hasNext(at)) properties->addSharedParameterPtr(own.getNext(at));
  return properties;
}

void CUICSewControl::createPersonalEntry(const std::string& name) {
  if (currentEntry_.isNull()) {
    postEvent(new evUICSew(evUICSewErrorId));
    return;
  }
  // The pattern thumbnail joins the set once the previews draw one.
  createEntry(name, copyProperties(*currentEntry_));
}

void CUICSewControl::storeAtChosenPlace() {
  if (isPersonalStorageFull()) {
    sendMessageBox(kStorageFull);
    return;
  }
  const UICUtil::TCatalogNodeConstPtr node =
      personalCatalog_->getNodeAt(static_cast<std::int32_t>(personalCatalog_->getValue()));
  if (node.isNull() || node->hasFlag(UICUtil::kNodePlaceholder)) {
    saveProgress_ = 1;
    makeUniqueEntryName();
    return;
  }
  if (node->isEntry()) {
    const TParameterConstPtr thumbnail = node->getProperty(PARI::VYX_THUMBNAIL);
    // Without a thumbnail the entry is overwritten at once; with one the
    // sewer confirms it in a message box, which comes with the windows.
    if (valueOf(thumbnail) == nullptr) {
      const SDDI::TCatalogEntryPtr entry(static_cast<PCC::CCatalogEntry*>(const_cast<PCC::CCatalogNode*>(node.get())));
      saveProgress_ = 1;
      overwriteEntry(entry, copyProperties(*node));
    }
  }
  personalCatalog_->setValue(-1.0F);
}

void CUICSewControl::deleteChosenPersonal() {
  const UICUtil::TCatalogNodeConstPtr node =
      personalCatalog_->getNodeAt(static_cast<std::int32_t>(personalCatalog_->getValue()));
  if (node.isNull()) return;
  if (valueOf(node->getProperty(PARI::VYX_THUMBNAIL)) == nullptr) {
    deleteEntry(node->getName());
    personalCatalog_->setValue(-1.0F);
  }
}

void CUICSewControl::sendMessageBox(const char* text) {
  MSBI::sendOnBus(new MSBI::CMsgUIMessageBox(text, kStorageTextId), traceSource());
}

}  // namespace UICSew
