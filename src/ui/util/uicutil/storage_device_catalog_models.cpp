// The storage-device catalog's presentation models and actions, and the
// catalog's side of them: which models it keeps and when it tells them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <utility>

#include "core/helpers/helpers.h"
#include "core/helpers/number_text.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "system/tcsi/assertion.h"
#include "platform/peg/peg_font.h"
#include "ui/util/uicutil/internal/storage_device_catalog_states.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/util/uicutil/uicutil_trace.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICUtil {

namespace {

// Supplies the values that a storage-device catalog view shows (texts, thumbnails, help pages,
// counts, flags) and the actions that change what it shows. The models keep little of their own:
// they ask the catalog when read, and the costlier answers are kept until an invalidate call or,
// for thumbnails, in one cache shared by the node models. The catalog creates its lasting models
// on first request, holds one reference to them, and hands the same object out again. When its
// state changes it runs the notify methods at the end, which drop remembered values and make the
// models announce a change. Actions and folder-name lookups are created fresh and left to the
// caller to hold.
constexpr const char* kSource = "uicutil/cuistoragedevicecatalog";

using TNodeModel = CUIStorageDeviceCatalog::CNodePresentationModel;
using TThumbnail = std::pair<const TNodeModel*, UIF::CUIFStreamedBitmapProvider*>;

// Newest first; each provider held with one reference. Only the window
// thread touches it.
std::list<TThumbnail>& thumbnailCache() {
  // Built at the first call and shared by all node models, so the size limit counts thumbnails
  // across catalogs and not per catalog.
  static std::list<TThumbnail> cache;
  return cache;
}

// Folds a missing parameter and a null value into one nullptr answer. The returned pointer is
// borrowed from the parameter, so the caller must hold the parameter for as long as it reads the
// value.
const PARI::CVariant* valueOf(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull() || parameter->isValueNull(PARI::TEMP, true)) return nullptr;
  return parameter->getValue(PARI::TEMP, true);
}

template <class T>
void releaseHeld(T*& object) {
  if (object == nullptr) return;
  // The member is cleared before the release, so code that runs during the release and looks at
  // the member finds null and not an object on its way out.
  T* const held = std::exchange(object, nullptr);
  held->release();
}

}  // namespace

// ---- node presentation model ----

TNodeModel::CNodePresentationModel(CUIStorageDeviceCatalog* catalog, const TCatalogNodeConstPtr& node,
                                   std::int32_t index)
    : node_(node), index_(index), catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr, kSource);
}

// The cache is keyed by the address of the model. An entry left behind would keep its provider
// alive, and a later model placed at the same address would be given this node's picture.
TNodeModel::~CNodePresentationModel() {
  releaseHeld(textProvider_);
  std::list<TThumbnail>& cache = thumbnailCache();
  const auto own = std::find_if(cache.begin(), cache.end(), [this](const TThumbnail& pair) { return pair.first == this; });
  if (own == cache.end()) return;
  UIF::CUIFStreamedBitmapProvider* provider = own->second;
  // Taken out of the list before the release, so the cache never lists a provider whose reference
  // has already been given up.
  cache.erase(own);
  provider->release();
}

std::size_t TNodeModel::getCachedThumbnailCount() { return thumbnailCache().size(); }

std::string TNodeModel::shownName(const std::string& name) {
  // A device's names are its host's, in UTF-8; the screen shows the
  // machine's text.
  return peg::fromUtf8(getNameWithoutExtension(name));
}

// Cuts only a dot followed by exactly three characters, and only if something is left before it:
// "rose.abc" gives "rose" and "a.abc" gives "a", while ".abc", "rose.ab" and "rose.abcd" come back
// whole.
std::string TNodeModel::getNameWithoutExtension(const std::string& name) {
  if (name.size() < 5 || name[name.size() - 4] != '.') return name;
  return name.substr(0, name.size() - 4);
}

// Looks in the shared cache first, then at the node's own thumbnail property, then asks the
// catalog's callback to supply one. The result carries no reference for the caller: the cache owns
// it and may let it go when newer thumbnails arrive or this model is destroyed, so whoever keeps
// it must add a reference.
UIF::IUIFBitmapProvider* TNodeModel::getBitmapProvider() {
  std::list<TThumbnail>& cache = thumbnailCache();
  // A hit leaves the order alone, so eviction goes by the time of loading and not by the last use.
  for (const TThumbnail& pair : cache) {
    if (pair.first == this) return pair.second;
  }
  if (node_.isNull()) return nullptr;
  PARI::TParameterConstPtr thumbnail;
  if (node_->hasProperty(PARI::VYX_THUMBNAIL)) {
    thumbnail = node_->getProperty(PARI::VYX_THUMBNAIL);
  } else if (node_->isEntry() && catalog_->getCatalogCB() != nullptr && !noThumbnailMade_) {
    // The callback takes a pointer to a non-const entry while the node is held as const. The
    // downcast is valid only because isEntry() was checked in the condition above.
    const SDDI::TCatalogEntryPtr entry(
        const_cast<PCC::CCatalogEntry*>(static_cast<const PCC::CCatalogEntry*>(node_.get())));
    thumbnail = catalog_->getCatalogCB()->getThumbnail(catalog_->getLogicDevice(), catalog_->getCurrentFolder(), entry);
    // Remembers that the callback had nothing to give, so a view that redraws often doesn't ask
    // for the same missing thumbnail again. A value of the wrong type is not remembered this way.
    noThumbnailMade_ = valueOf(thumbnail) == nullptr;
  }
  const PARI::CVariant* value = valueOf(thumbnail);
  if (value == nullptr || !value->isByteArray()) return nullptr;
  auto* provider = new UIF::CUIFStreamedBitmapProvider();
  provider->setTransparentColor(0xFF, 0xFF, 0xFF);
  const BTI::CByteArray& bytes = value->getByteArray();
  (void)provider->initFromMemory(bytes.getDataPtr(), bytes.getSize());
  // This is the cache's reference; eviction and the model's destructor each release it after
  // removing the pair, so it is given up once.
  provider->addRef();
  cache.emplace_front(this, provider);
  // The new pair sits at the front and the trimming works from the back, so the longest-held
  // thumbnail goes first. Its model stays usable and loads the picture again when next asked.
  while (cache.size() > kThumbnailCacheSize) {
    UIF::CUIFStreamedBitmapProvider* oldest = cache.back().second;
    cache.pop_back();
    oldest->release();
  }
  return provider;
}

std::string TNodeModel::labelText() {
  if (!showNameIfNoThumbnail_ || getBitmapProvider() != nullptr) {
    // The name comes as a parameter of its own: it is held while it is read.
    const PARI::TParameterConstPtr label = node_->getProperty(labelProperty_);
    const PARI::CVariant* value = valueOf(label);
    if (value == nullptr) return {};
    if (value->isFloat()) return helpers::formatFixed(static_cast<double>(value->getFloat()), 2);
    char text[32] = {};
    if (value->isLong()) {
      std::snprintf(text, sizeof text, "%d", value->getLong());
      return text;
    }
    if (!value->isString()) return {};
    // Only the name property is converted and loses its extension; other string properties are
    // shown as stored.
    return labelProperty_ == PCC::kPropertyName ? shownName(value->getString()) : value->getString();
  }
  return shownName(node_->getName());
}

// The text is worked out once and the provider kept, with one reference held by this model until
// its destructor. A null node or a label property of -1 still yields a provider, only without
// text, so callers get a non-null result.
UIF::IUIFTextProvider* TNodeModel::getTextProvider() {
  if (textProvider_ != nullptr) return textProvider_;
  std::string text;
  if (!node_.isNull() && labelProperty_ != -1) text = labelText().substr(0, kMaxTextLength);
  textProvider_ = new UIF::CUIFSimpleTextProvider(text.empty() ? nullptr : text.c_str(), true);
  textProvider_->addRef();
  return textProvider_;
}

// The text is copied into a member because the parameter is held only during this call. The
// returned pointer stays good until the next call on this model or its destruction.
const char* TNodeModel::getHelpPage() {
  if (node_.isNull()) return nullptr;
  const PARI::TParameterConstPtr help = node_->getProperty(PARI::VYX_HELP);
  const PARI::CVariant* value = valueOf(help);
  if (value == nullptr || !value->isString()) return nullptr;
  helpPage_ = value->getString();
  return helpPage_.c_str();
}

// Pressed marks a node that is not an entry, which lets a view tell folders from entries. A model
// without a node is not pressed.
bool TNodeModel::isPressed() { return !node_.isNull() && !node_->isEntry(); }

// A disabled catalog disables all its nodes. Otherwise the filter applies to entries alone:
// folders and empty positions stay enabled, as does every entry when no filter is set.
bool TNodeModel::isEnabled() {
  if (!catalog_->isEnabled()) return false;
  if (node_.isNull() || !node_->isEntry() || filterSet_ == nullptr) return true;
  return detail::matchesSet(node_.get(), *filterSet_);
}

// ---- selected node and selected folder ----

CUIStorageDeviceCatalog::CSelectedNodePresentationModel::CSelectedNodePresentationModel(
    CUIStorageDeviceCatalog* catalog)
    : catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr, kSource);
}

// Looked up afresh on each call, so this model follows the catalog's value without being told of a
// new selection. The result may be null, which the three getters pass on as null.
UIF::CUIFPresentationModel* CUIStorageDeviceCatalog::CSelectedNodePresentationModel::selected() {
  return catalog_->getModelForValue(catalog_->getValue());
}

UIF::IUIFBitmapProvider* CUIStorageDeviceCatalog::CSelectedNodePresentationModel::getBitmapProvider() {
  UIF::CUIFPresentationModel* model = selected();
  return model != nullptr ? model->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CUIStorageDeviceCatalog::CSelectedNodePresentationModel::getTextProvider() {
  UIF::CUIFPresentationModel* model = selected();
  return model != nullptr ? model->getTextProvider() : nullptr;
}

const char* CUIStorageDeviceCatalog::CSelectedNodePresentationModel::getHelpPage() {
  UIF::CUIFPresentationModel* model = selected();
  return model != nullptr ? model->getHelpPage() : nullptr;
}

using TSelectedFolder = CUIStorageDeviceCatalog::CSelectedFolderPresentationModel;

TSelectedFolder::CSelectedFolderPresentationModel(CUIStorageDeviceCatalog* catalog) : catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr, kSource);
}

// Gives up the inner node model, whose own destructor then clears its cached thumbnail if this was
// the last reference.
TSelectedFolder::~CSelectedFolderPresentationModel() { releaseHeld(inner_); }

UIF::IUIFBitmapProvider* TSelectedFolder::getBitmapProvider() {
  return inner_ != nullptr ? inner_->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* TSelectedFolder::getTextProvider() {
  return inner_ != nullptr ? inner_->getTextProvider() : nullptr;
}

const char* TSelectedFolder::getHelpPage() { return inner_ != nullptr ? inner_->getHelpPage() : nullptr; }

// Replaces the inner model instead of relabelling it, because a node model is tied to one node and
// the current folder may have changed. The catalog therefore also calls this with an unchanged id
// to make the model follow the folder. With no current folder the inner model has a null node and
// shows nothing.
void TSelectedFolder::setLabelPropertyId(std::int32_t id) {
  releaseHeld(inner_);
  const SDDI::TCatalogFolderPtr folder = catalog_->getCurrentFolder();
  inner_ = new CNodePresentationModel(catalog_, folder.isNull() ? TCatalogNodeConstPtr() : TCatalogNodeConstPtr(folder.get()), 0);
  inner_->addRef();
  inner_->setLabelPropertyId(id);
  // Comes last, so that listeners who read the model at once find the new inner model already
  // labelled.
  notifyChanged();
}

// Lets the user edit one property of the current folder and stores it on the device. It does
// nothing if there is no folder, the folder lacks the property, the dialog is not confirmed or the
// edited value is null.
void TSelectedFolder::changeFolderProperty(std::int32_t id) {
  const SDDI::TCatalogFolderPtr folder = catalog_->getCurrentFolder();
  if (folder.isNull() || !folder->hasProperty(id)) return;
  // The dialog works on a clone, so cancelling leaves the folder's own parameter as it was.
  const PARI::TParameterPtr copy(PARI::CParameter::clone(folder->getProperty(id).get()));
  if (IUIWinMsgBox::create(IUIWinMsgBox::kTypeTextEntry, nullptr, copy, nullptr) != IUIWinMsgBox::kConfirmed) return;
  const PARI::CVariant* value = valueOf(copy);
  if (value == nullptr) return;
  // The device is sent a set holding just this one property, built from the id and a clone of the
  // edited value, so the folder's other properties are not part of the request.
  const PARI::TParameterPtr changed(new PARI::CParameter(id));
  const PARI::TVariantPtr newValue(value->clone());
  changed->setTemp(newValue.get());
  const SDDI::TPropertiesPtr properties(PARI::CSharedReadParamSet::initSharedParamSet());
  properties->addParameterPtr(changed);
  const char* device = catalog_->getDeviceName();
  SDDI::CSynchronousStorageDeviceCatalog storage(device != nullptr ? device : "");
  const SDDI::TCatalogFolderPtr stored = storage.changeCatalogFolder(folder, properties);
  // A device that refused the change answers no folder: the view stays as
  // it is rather than going blank.
  if (stored.isNull()) {
    traceLine(TCSI::eTraceError, "CSelectedFolderPresentationModel: the device did not change the folder " +
                                     folder->getName());
    return;
  }
  // Passes on the folder the device answered with, not the one held before, so the catalog shows
  // what was really stored.
  catalog_->catalogChanged(stored);
}

TSelectedFolder::CActionChangeFolderProperty* TSelectedFolder::createActionChangeFolderProperty(std::int32_t id) {
  return new CActionChangeFolderProperty(id, this);
}

TSelectedFolder::CActionChangeFolderProperty::CActionChangeFolderProperty(std::int32_t propertyId,
                                                                          CSelectedFolderPresentationModel* model)
    : propertyId_(propertyId), model_(model) {
  TCSI::assertThat(model != nullptr, kSource);
}

// The value is ignored; the property to edit was fixed when the action was created.
void TSelectedFolder::CActionChangeFolderProperty::execute(float /*value*/) {
  model_->changeFolderProperty(propertyId_);
}

// ---- device, folder and listing models ----

CUIStorageDeviceCatalog::CGoToParentFolderModel::CGoToParentFolderModel(CUIStorageDeviceCatalog* catalog)
    : catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr, kSource);
}

// Visible only below the root, where there is a parent to go to.
bool CUIStorageDeviceCatalog::CGoToParentFolderModel::isVisible() { return !catalog_->getParentFolder().isNull(); }

// The value is the folder's depth, counted in steps up to the root: the root gives 0, a folder in
// it 1, and a folder inside that 2. No current folder also gives 0.
float CUIStorageDeviceCatalog::CGoToParentFolderModel::getValue() {
  std::int32_t depth = 0;
  const SDDI::TCatalogFolderPtr folder = catalog_->getCurrentFolder();
  if (folder.isNull()) return 0.0f;
  for (MMU::CRcPtrConst<PCC::CCatalogFolder> up = folder->getParent(); !up.isNull(); up = up->getParent()) ++depth;
  return static_cast<float>(depth);
}

// Any value written means "go up one level"; the number itself is not used, so writing a depth
// does not jump to that depth.
void CUIStorageDeviceCatalog::CGoToParentFolderModel::setValue(float /*value*/) {
  catalog_->openFolder(catalog_->getParentFolder());
}

CUIStorageDeviceCatalog::CModelDeviceState::CModelDeviceState(CUIStorageDeviceCatalog* catalog,
                                                              const char* deviceName)
    : CUIFSimpleTextPresentationModel(deviceName, false), deviceName_(deviceName), catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr && deviceName != nullptr, kSource);
}

bool CUIStorageDeviceCatalog::CModelDeviceState::isSelected() {
  // The catalog keeps a copy of the name it was given, so the same
  // constant text is recognised by its characters.
  const char* shown = catalog_->getDeviceName();
  return shown != nullptr && std::string(shown) == deviceName_;
}

CUIStorageDeviceCatalog::CModelDeviceFreeSpacePercentage::CModelDeviceFreeSpacePercentage(
    CUIStorageDeviceCatalog* catalog)
    : catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr, kSource);
}

// A negative percentage means "not known yet", so the device is asked only on the first read after
// an invalidate. With 250 free of 1000 the result is 25. No device or a capacity of zero gives 0,
// which is then kept like any other answer.
float CUIStorageDeviceCatalog::CModelDeviceFreeSpacePercentage::getValue() {
  if (percentage_ < 0.0f) {
    float computed = 0.0f;
    SDDI::ILogicDevice* device = catalog_->getLogicDevice();
    const double capacity = device != nullptr ? device->getTotalSpace() : 0.0;
    // Raising a negative result to 0 matters beyond the display: a negative number would be taken
    // for "not known yet" and the device asked again on each read.
    if (capacity > 0.0) computed = std::max(0.0f, static_cast<float>(device->getFreeSpace() * 100.0 / capacity));
    percentage_ = computed;
  }
  percentage_ = std::min(percentage_, 100.0f);
  return percentage_;
}

// Pressed stands for "nothing free". Since an absent device also reads as 0, it is pressed then
// too.
bool CUIStorageDeviceCatalog::CModelDeviceFreeSpacePercentage::isPressed() { return getValue() <= 0.0f; }

// Must run when the device or its contents change, as the remembered figure is otherwise kept. The
// reset precedes the notification so that a listener reading at once gets a new figure.
void CUIStorageDeviceCatalog::CModelDeviceFreeSpacePercentage::invalidate() {
  percentage_ = -1.0f;
  notifyChanged();
}

CUIStorageDeviceCatalog::CModelHasEntries::CModelHasEntries(CUIStorageDeviceCatalog* catalog) : catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr, kSource);
}

bool CUIStorageDeviceCatalog::CModelHasEntries::isEnabled() { return catalog_->hasEntries(); }
bool CUIStorageDeviceCatalog::CModelHasEntries::isVisible() { return catalog_->hasEntries(); }

CUIStorageDeviceCatalog::CModelFilterResult::CModelFilterResult(CUIStorageDeviceCatalog* catalog,
                                                                const PARI::TParameterConstPtr& filter)
    : filter_(filter), catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr, kSource);
}

// Counting goes through the catalog, so the result is kept and shared by the value, enabled and
// visible getters. A count below zero means it has to be taken again; a count of 0 is a valid
// remembered answer.
std::int32_t CUIStorageDeviceCatalog::CModelFilterResult::count() {
  if (count_ < 0) count_ = catalog_->countMatchingEntries(filter_);
  return count_;
}

float CUIStorageDeviceCatalog::CModelFilterResult::getValue() { return static_cast<float>(count()); }
bool CUIStorageDeviceCatalog::CModelFilterResult::isEnabled() { return count() > 0; }
bool CUIStorageDeviceCatalog::CModelFilterResult::isVisible() { return count() > 0; }

void CUIStorageDeviceCatalog::CModelFilterResult::invalidate() {
  // Reset first, notify second: a listener that reads the count during the notification would
  // otherwise get the old one.
  count_ = -1;
  notifyChanged();
}

// Turns the current folder's name into its position in a comma-separated list, so a view can
// choose by number. A null list is treated as an empty text.
CUIStorageDeviceCatalog::CModelFolderNameLookup::CModelFolderNameLookup(CUIStorageDeviceCatalog* catalog,
                                                                        const char* names, bool topLevel)
    : topLevel_(topLevel), catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr, kSource);
  (void)helpers::splitString(names != nullptr ? names : "", ",", names_);
  // Registered only after the names are split, so a callback never meets a half-built list.
  catalog_->addCallback(this);
}

// The catalog does not own this model but has it in its callbacks, so the model must sign off
// before it goes. The catalog has to be alive at that moment.
CUIStorageDeviceCatalog::CModelFolderNameLookup::~CModelFolderNameLookup() { catalog_->removeCallback(this); }

// With "Birds,Flowers" and a current folder named "flowers" the value is 1, as case is ignored. If
// a name is listed twice the first position wins. No folder or no match gives -1.
float CUIStorageDeviceCatalog::CModelFolderNameLookup::getValue() {
  MMU::CRcPtrConst<PCC::CCatalogFolder> folder(catalog_->getCurrentFolder().get());
  if (folder.isNull()) return -1.0f;
  // Climbs until the folder's parent is the root: from root/A/B/C it stops at A, so the whole
  // branch below A gives the same answer. The root itself has no parent and is compared under its
  // own name.
  if (topLevel_) {
    while (!folder->getParent().isNull() && !folder->getParent()->getParent().isNull()) folder = folder->getParent();
  }
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (helpers::equalsIgnoreCase(names_[i].c_str(), folder->getName().c_str())) return static_cast<float>(i);
  }
  return -1.0f;
}

// ---- actions ----

CUIStorageDeviceCatalog::CActionOpenDevice::CActionOpenDevice(CUIStorageDeviceCatalog* catalog,
                                                              const char* deviceName,
                                                              const PARI::TParameterConstPtr& selection)
    : deviceName_(deviceName), selection_(selection), catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr && deviceName != nullptr, kSource);
}

void CUIStorageDeviceCatalog::CActionOpenDevice::execute(float /*value*/) {
  catalog_->acquireDevice(deviceName_, selection_, true);
}

CUIStorageDeviceCatalog::CActionSetFilterProperty::CActionSetFilterProperty(CUIStorageDeviceCatalog* catalog,
                                                                            const PARI::TParameterConstPtr& filter)
    : filter_(filter), catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr, kSource);
}

// Hands the catalog the filter given at construction; the models learn of the effect from the
// catalog, not from this action.
void CUIStorageDeviceCatalog::CActionSetFilterProperty::execute(float /*value*/) {
  catalog_->setFilterProperty(filter_);
}

CUIStorageDeviceCatalog::CActionDeleteAllEntries::CActionDeleteAllEntries(CUIStorageDeviceCatalog* catalog)
    : catalog_(catalog) {
  TCSI::assertThat(catalog != nullptr, kSource);
}

void CUIStorageDeviceCatalog::CActionDeleteAllEntries::execute(float /*value*/) { catalog_->deleteAllEntries(); }

// ---- node type check ----

void CUIStorageDeviceCatalog::CCheckCatalogNodeType::visit(const TCatalogNodeConstPtr& node) {
  // Both results are cleared first, because the object can be reused: without this, asking about a
  // folder after an entry would still report the earlier entry.
  entry_ = {};
  folder_ = {};
  // The node calls back the visit method for its real type, which is how the type is found without
  // a cast. A null node leaves both results null.
  if (!node.isNull()) node->accept(static_cast<PCC::IConstCatalogVisitor*>(this));
}

MMU::CRcPtrConst<PCC::CCatalogEntry> CUIStorageDeviceCatalog::CCheckCatalogNodeType::asEntry(
    const TCatalogNodeConstPtr& node) {
  // Null when the node is a folder or missing, so the result serves as both the test and the typed
  // pointer.
  visit(node);
  return entry_;
}

MMU::CRcPtrConst<PCC::CCatalogFolder> CUIStorageDeviceCatalog::CCheckCatalogNodeType::asFolder(
    const TCatalogNodeConstPtr& node) {
  visit(node);
  return folder_;
}

// A null folder counts as not a leaf, so the result of asFolder can be passed straight in.
bool CUIStorageDeviceCatalog::CCheckCatalogNodeType::isLeafFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) {
  return !folder.isNull() && !folder->hasSubFolders();
}

// ---- the catalog's models ----

CUIStorageDeviceCatalog::CSelectedFolderPresentationModel* CUIStorageDeviceCatalog::getModelSelectedFolder() {
  // Created on first request. The label must be set right away, since that call also builds the
  // inner model; without it the getters would return null.
  if (selectedFolder_ == nullptr) {
    selectedFolder_ = new CSelectedFolderPresentationModel(this);
    selectedFolder_->addRef();
    selectedFolder_->setLabelPropertyId(folderLabelProperty_);
  }
  return selectedFolder_;
}

CUIStorageDeviceCatalog::CModelDeviceState* CUIStorageDeviceCatalog::getModelDeviceState(const char* name) {
  for (CModelDeviceState* model : deviceStates_) {
    if (model->getDeviceName() == name) return model;
  }
  auto* model = new CModelDeviceState(this, name);
  model->addRef();
  deviceStates_.push_back(model);
  return model;
}

// Filters with the same id and an equal value share one model, so the entries are counted once for
// them. A null parameter gets no model.
CUIStorageDeviceCatalog::CModelFilterResult* CUIStorageDeviceCatalog::getModelFilterResult(
    const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return nullptr;
  for (CModelFilterResult* model : filterResults_) {
    const PARI::TParameterConstPtr& filter = model->getFilter();
    if (filter->getId() == parameter->getId() && filter->isValueEqual(*parameter)) return model;
  }
  auto* model = new CModelFilterResult(this, parameter);
  model->addRef();
  filterResults_.push_back(model);
  return model;
}

// The new model is returned without a reference and not listed among the catalog's own models, so
// releaseModels leaves it alone; the caller must take hold of it.
CUIStorageDeviceCatalog::CModelFolderNameLookup* CUIStorageDeviceCatalog::createModelFolderNameLookup(
    const char* names, bool topLevel) {
  return new CModelFolderNameLookup(this, names, topLevel);
}

CUIStorageDeviceCatalog::CActionOpenDevice* CUIStorageDeviceCatalog::createActionOpenDevice(
    const char* name, const PARI::TParameterConstPtr& selection) {
  return new CActionOpenDevice(this, name, selection);
}

CUIStorageDeviceCatalog::CActionSetFilterProperty* CUIStorageDeviceCatalog::createActionSetFilterProperty(
    const PARI::TParameterConstPtr& parameter) {
  return new CActionSetFilterProperty(this, parameter);
}

// As with the other create methods, a new action comes back on each call, with no reference added
// and none kept by the catalog.
CUIStorageDeviceCatalog::CActionDeleteAllEntries* CUIStorageDeviceCatalog::createActionDeleteAllEntries() {
  return new CActionDeleteAllEntries(this);
}

// Before the free-space model has been requested there is nothing remembered, so there is nothing
// to drop.
void CUIStorageDeviceCatalog::forgetFreeSpace() {
  if (freeSpace_ != nullptr) freeSpace_->invalidate();
}

void CUIStorageDeviceCatalog::notifyDeviceStateModels() {
  for (CModelDeviceState* model : deviceStates_) model->update();
}

// To be called once the catalog's folder or listing is up to date, because the models read it
// again. Filter results need invalidate rather than update, since they remember a count, and the
// selected folder needs its inner model rebuilt for the new folder.
void CUIStorageDeviceCatalog::notifyListingModels() {
  if (goToParent_ != nullptr) goToParent_->update();
  if (hasEntries_ != nullptr) hasEntries_->update();
  for (CModelFilterResult* model : filterResults_) model->invalidate();
  if (selectedFolder_ != nullptr) selectedFolder_->setLabelPropertyId(folderLabelProperty_);
}

void CUIStorageDeviceCatalog::releaseNodeModels() {
  // The map is emptied before any model is released, so a lookup made during the releases can't
  // find a model that is about to vanish.
  std::map<std::int32_t, CNodePresentationModel*> models = std::exchange(nodeModels_, {});
  for (auto& [position, model] : models) model->release();
}

// Gives up the catalog's one reference to each model it keeps; a model that someone else also
// holds lives on. The members end up null or empty, so a second call does no harm and a later
// request creates new models.
void CUIStorageDeviceCatalog::releaseModels() {
  releaseNodeModels();
  releaseHeld(goToParent_);
  releaseHeld(selectedNode_);
  releaseHeld(freeSpace_);
  releaseHeld(hasEntries_);
  releaseHeld(selectedFolder_);
  // The list is moved out in the loop header, so the member is already empty while its former
  // models are released.
  for (CModelDeviceState* model : std::exchange(deviceStates_, {})) model->release();
  for (CModelFilterResult* model : std::exchange(filterResults_, {})) model->release();
}

}  // namespace UICUtil
