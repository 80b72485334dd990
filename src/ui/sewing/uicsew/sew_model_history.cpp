/*
 * Keeps a newest-first vector of reference-counted items, each pairing cloned pattern properties
 * with the settings captured when the pattern was last sewn. An addition loads the file if the
 * list is empty, moves or creates the item at the front, captures its settings, trims the tail and
 * writes everything back. A pick runs the other way: `setValue` arms `settingsApplied_` and asks
 * the owner for the pattern, and the later `applySelectedSettings` sends the stored settings once.
 * `load` and `save` must agree on names and order, and both go through `CValueList`.
 */
#include "ui/sewing/uicsew/sew_model_history.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/helpers/number_text.h"
#include "parameters/pari/param_eeprom_archive.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/text_file.h"
#include "system/tcsi/assertion.h"
#include "ui/sewing/uicsew/uicsew_trace.h"
#include "ui/sewing/uicsew/published_value.h"

namespace UICSew {

namespace {

constexpr const char* kSource = "uicsew/defaultconfig/cuicsewmodelhistory";
constexpr std::int32_t kVersion = 1;
constexpr std::int32_t kEntryValueIds[] = {PARI::SEW_COMBINATION_NUMBER, PARI::VYX_THUMBNAIL,
                                           PARI::VYX_PERSISTENT_OBJECT_ID,
                                           PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE,
                                           PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION};

bool isEntryValueId(std::int32_t id) {
  for (std::int32_t kept : kEntryValueIds) {
    if (kept == id) return true;
  }
  return false;
}

// One parameter value list of the file under its own name. Reading refuses
// a count no list of parameters can have before a single value is read.
class CValueList final : public SERI::ICollectionAttribute {
 public:
  // The size given to the base is the count of the set at this moment, so for writing the set must
  // be filled before the list is made. The set is held by reference and has to outlive this
  // object.
  CValueList(const char* name, PARI::CRwParamSet& set) : ICollectionAttribute(name, set.size()), set_(set) {}

  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override {
    // A count of 640 still passes and 641 is refused. The bad-format state is how the refusal
    // reaches `load`, which tests the input after both lists and then builds no item.
    if (getSize() > CUICSewModelHistory::kMaxListedValues) {
      traceLine(TCSI::eTraceError, std::string("CUICSewModelHistory: ") + getName() + " announces " +
                                       std::to_string(getSize()) + " values, more than any list holds");
      streamer.setState(SERI::eStateBadFormat);
      return streamer;
    }
    PARI::CParameterEEPromArchive::CValueStreamer values(set_);
    values.setSize(getSize());
    return values.read(streamer);
  }
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override {
    PARI::CParameterEEPromArchive::CValueStreamer values(set_);
    return values.write(streamer);
  }

 private:
  PARI::CRwParamSet& set_;
};

template <class T>
void releaseHeld(T*& object) {
  // The pointer is cleared before the call, so whatever runs during `release` already finds the
  // member null.
  if (object != nullptr) std::exchange(object, nullptr)->release();
}

}  // namespace

// ---- one item ----

CUICSewModelHistory::CHistoryItem::CHistoryItem(IOwner* owner, const PARI::CReadParamSet& properties,
                                                const PARI::IParameterSet* settings)
    : owner_(owner) {
  PARI::IParameterSet::Iterator at = properties.begin();
  while (properties.hasNext(at)) {
    const PARI::TParameterConstPtr property = properties.getNext(at);
    // Properties outside the kept ids, or without an effective value, are dropped here, so a
    // lookup in `entryValues_` can come back empty and the readers below have to allow for that.
    if (isEntryValueId(property->getId()) && effectiveValue(property) != nullptr) {
      entryValues_.addParameter(PARI::CParameter::clone(property.get()));
    }
  }
  if (settings != nullptr) settings->copyTo(settings_);
  // The values may come from the file: an id of another type identifies
  // nothing.
  const PARI::CVariant* id = effectiveValue(entryValues_.getParameterById(PARI::VYX_PERSISTENT_OBJECT_ID));
  if (id != nullptr && !id->isLong()) {
    traceLine(TCSI::eTraceError, "CHistoryItem: the object id is no number and identifies no pattern");
    id = nullptr;
  }
  // Zero stands for "no usable id". `selectEntry` matches on this number, while `addPattern`
  // compares the id parameters themselves.
  objectId_ = id != nullptr ? id->getLong() : 0;
}

CUICSewModelHistory::CHistoryItem::~CHistoryItem() {
  releaseHeld(textProvider_);
  releaseHeld(bitmapProvider_);
}

UIF::IUIFBitmapProvider* CUICSewModelHistory::CHistoryItem::getBitmapProvider() {
  if (bitmapProvider_ != nullptr) return bitmapProvider_;
  const PARI::CVariant* value = effectiveValue(entryValues_.getParameterById(PARI::VYX_THUMBNAIL));
  // Nothing is cached on this path, unlike in `getTextProvider`, which keeps a provider even when
  // there is no text.
  if (value == nullptr || !value->isByteArray()) return nullptr;
  bitmapProvider_ = new UIF::CUIFStreamedBitmapProvider();
  // This reference belongs to the item and is dropped in its destructor; the caller gets the bare
  // pointer without a reference of its own.
  bitmapProvider_->addRef();
  bitmapProvider_->setTransparentColorIndex(0xFFFFFFu);
  const BTI::CByteArray& bytes = value->getByteArray();
  (void)bitmapProvider_->initFromMemory(bytes.getDataPtr(), bytes.getSize());
  return bitmapProvider_;
}

UIF::IUIFTextProvider* CUICSewModelHistory::CHistoryItem::getTextProvider() {
  if (textProvider_ != nullptr) return textProvider_;
  // The text depends on the type of the value: a float is formatted with two decimals, an integer
  // 7 gives "7", and a string is cut to its first 99 characters. A missing value or one of another
  // type leaves the text empty, and the provider is then made from a null pointer.
  std::string text;
  if (const PARI::CVariant* value = effectiveValue(entryValues_.getParameterById(PARI::SEW_COMBINATION_NUMBER))) {
    char number[32] = {};
    if (value->isFloat()) {
      text = helpers::formatFixed(static_cast<double>(value->getFloat()), 2);
    } else if (value->isLong()) {
      std::snprintf(number, sizeof number, "%d", value->getLong());
      text = number;
    } else if (value->isString()) {
      text = value->getString().substr(0, 99);
    }
  }
  textProvider_ = new UIF::CUIFSimpleTextProvider(text.empty() ? nullptr : text.c_str(), true);
  textProvider_->addRef();
  return textProvider_;
}

bool CUICSewModelHistory::CHistoryItem::isEnabled() {
  // The owner is asked on each call, so a change of its answer needs no update of the items. The
  // owner must therefore outlive them.
  return owner_->isSelectionEnabled() && CUIFDefaultPresentationModel::isEnabled();
}

void CUICSewModelHistory::CHistoryItem::captureSettings() {
  // Emptied first, so a setting captured at an earlier sewing does not survive when the sewer has
  // not changed it this time.
  settings_.detachAll();
  const PARI::CParamIdKeySet& keys = getSettingKeys();
  PARI::CParamIdKeySet::Iterator at = keys.begin();
  while (keys.findNext(at)) {
    const std::int32_t id = keys.dereference(at);
    const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(id);
    if (effectiveValue(published) == nullptr) continue;
    // A value without a TEMP layer is left out and so is not requested at a later pick. For
    // example, a published `SEW_BALANCE_X` that has no TEMP value is skipped, while the family
    // index is kept either way.
    if (id == PARI::SEW_PATTERN_FAMILY_INDEX || published->hasLayerValue(PARI::TEMP)) {
      settings_.addParameter(PARI::CParameter::clone(published.get()));
    }
  }
}

// ---- the history ----

CUICSewModelHistory::CUICSewModelHistory(IOwner* owner) : owner_(owner) {
  TCSI::assertThat(owner != nullptr, kSource);
}

CUICSewModelHistory::~CUICSewModelHistory() {
  releaseItems();
  // Reset before the notification, so a listener that asks for the value gets -1 rather than the
  // index of a released item.
  selectedIndex_ = -1;
  notifyChanged();
}

void CUICSewModelHistory::releaseItems() {
  // The vector is emptied before the first `release`, so code reached from there sees an empty
  // list and no dangling pointers. Each call gives back the one reference the list took with
  // `addRef`.
  for (CHistoryItem* item : std::exchange(items_, {})) item->release();
}

const PARI::CParamIdKeySet& CUICSewModelHistory::getSettingKeys() {
  // Built at the first call and shared by `captureSettings` and `isSettingKey`: an id added here
  // changes both what is stored and what counts as a setting.
  static const PARI::CParamIdKeySet keys = [] {
    PARI::CParamIdKeySet set;
    set.fromIdList({PARI::SEW_BALANCE_X, PARI::SEW_BALANCE_Y, PARI::SEW_THREAD_TENSION,
                    PARI::SEW_PATTERN_REPEAT_COUNT, PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
                    PARI::SEW_PATTERN_MIRROR_VERTICAL, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH,
                    PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, PARI::SEW_ELONGATION_FACTOR,
                    PARI::SEW_PATTERN_FAMILY_INDEX, PARI::SEW_SKIP_STITCHES_COUNT, PARI::SEW_OFFSET_X,
                    PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION,
                    PARI::SEW_PATTERN_TAPERING_ANGLE, PARI::SEW_PATTERN_TAPERING_LENGTH,
                    PARI::SEW_PATTERN_ORIENTATION_ANGLE, PARI::SEW_PATTERN_DARNING_LENGTH,
                    PARI::SEW_BALANCE_UPPER_Y});
    return set;
  }();
  return keys;
}

bool CUICSewModelHistory::isSettingKey(std::int32_t id) { return getSettingKeys().contains(id); }

CUICSewModelHistory::CHistoryItem* CUICSewModelHistory::getItem(std::int32_t index) const {
  // Callers rely on null for -1, the "nothing selected" index, and for any index past the end.
  if (index < 0 || index >= getItemCount()) return nullptr;
  return items_[static_cast<std::size_t>(index)];
}

void CUICSewModelHistory::addPattern(const SDDI::TCatalogEntryPtr& entry) {
  // Must come before the list is changed: `save` writes the whole file, so adding to a list not
  // yet read would replace the stored items with the new one alone.
  load();
  if (entry.isNull() || maxItems_ == 0) return;
  const PARI::TParameterConstPtr key = entry->getProperty(PARI::VYX_PERSISTENT_OBJECT_ID);
  if (effectiveValue(key) == nullptr) return;
  CHistoryItem* item = nullptr;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const PARI::TParameterConstPtr known = items_[i]->getEntryValues().getParameterById(PARI::VYX_PERSISTENT_OBJECT_ID);
    if (known.isNull() || !known->isValueEqual(*key)) continue;
    // The pattern already leads the list, so the order stays as it is: only its settings are
    // renewed and written, without a notification or a change of selection.
    if (i == 0) {
      items_[0]->captureSettings();
      save();
      return;
    }
    item = items_[i];
    // Only the pointer leaves the vector; its reference travels with `item` and goes back in
    // below. With A, B, C in the list, adding C again gives A, B and then C, A, B.
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  // Only an unknown pattern gets a new item. A known one keeps the entry values it was made with
  // and has just its settings renewed.
  if (item == nullptr) {
    item = new CHistoryItem(owner_, entry->getProperties());
    item->addRef();
  }
  items_.insert(items_.begin(), item);
  item->captureSettings();
  // A loop, because the maximum may have been lowered since the last addition: with 5 items and a
  // new maximum of 3, a sixth goes in and the three oldest are released.
  while (getItemCount() > maxItems_) {
    items_.back()->release();
    items_.pop_back();
  }
  selectedIndex_ = 0;
  notifyChanged();
  save();
}

void CUICSewModelHistory::selectEntry(const SDDI::TCatalogEntryPtr& entry) {
  load();
  // Cleared up front, so a null entry, an id that is no integer and an unknown id all end with no
  // selection. The owner is not called here, unlike in `setValue`.
  selectedIndex_ = -1;
  const PARI::TParameterConstPtr id =
      entry.isNull() ? PARI::TParameterConstPtr() : entry->getProperty(PARI::VYX_PERSISTENT_OBJECT_ID);
  const PARI::CVariant* key = effectiveValue(id);
  if (key != nullptr && key->isLong()) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i]->getObjectId() == key->getLong()) {
        selectedIndex_ = static_cast<std::int32_t>(i);
        break;
      }
    }
  }
  notifyChanged();
}

void CUICSewModelHistory::applySelectedSettings(const SDDI::TCatalogEntryPtr& /*entry*/) {
  // The flag starts as true and only `setValue` clears it, so a pattern loaded without a pick from
  // the list gets no stored settings. It is set again before sending, so a nested call does not
  // send twice.
  if (settingsApplied_) return;
  settingsApplied_ = true;
  if (CHistoryItem* item = getItem(selectedIndex_)) (void)sendSetValues(item->getSettings());
}

void CUICSewModelHistory::setFilterParameter(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) {
    filter_.detachAll();
  } else if (effectiveValue(parameter) != nullptr) {
    // The filter shares the caller's parameter object instead of cloning it.
    filter_.addSharedParameterPtr(parameter);
  } else {
    filter_.removeParameter(parameter->getId());
  }
  for (CHistoryItem* item : items_) item->setEnabled(matchesFilter(item->getEntryValues()));
  notifyChanged();
}

bool CUICSewModelHistory::matchesFilter(const PARI::IParameterSet& entryValues) const {
  PARI::IParameterSet::Iterator at = filter_.begin();
  while (filter_.hasNext(at)) {
    const PARI::TParameterConstPtr wanted = filter_.getNext(at);
    const PARI::TParameterConstPtr own = entryValues.getParameterById(wanted->getId());
    // Only parameters the item has can rule it out. With a filter of sideway motion 0, an item
    // holding 1 fails, and an item without that parameter passes. An empty filter accepts every
    // item.
    if (own.isNull()) continue;
    const bool matches = wanted->getId() == PARI::VYX_THUMBNAIL
                             ? (effectiveValue(wanted) != nullptr) == (effectiveValue(own) != nullptr)
                             : own->isValueEqual(*wanted);
    if (!matches) return false;
  }
  return true;
}

float CUICSewModelHistory::getMax() {
  load();
  // Three items give 2; an empty list gives -1, which is below `getMin`.
  return static_cast<float>(getItemCount() - 1);
}

void CUICSewModelHistory::setValue(float value) {
  // Fractions are cut toward zero, so 2.9 selects item 2. An index outside the list is stored too,
  // but then the owner is asked for nothing.
  selectedIndex_ = static_cast<std::int32_t>(std::trunc(value));
  if (CHistoryItem* item = getItem(selectedIndex_)) {
    // Cleared before the owner is called, so that `applySelectedSettings` works even when it is
    // reached from inside the selection.
    settingsApplied_ = false;
    owner_->selectPatternByKey(item->getEntryValues().getParameterById(PARI::VYX_PERSISTENT_OBJECT_ID), true);
  }
  notifyChanged();
}

UIF::CUIFPresentationModel* CUICSewModelHistory::getModelForValue(float value) {
  return getItem(static_cast<std::int32_t>(std::trunc(value)));
}

// ---- the file ----

void CUICSewModelHistory::load() {
  if (!items_.empty() || maxItems_ == 0) return;
  SERI::CTextFileInput input(fileName_, SERI::eFormatBinary);
  if (!input.isGood()) return;
  std::int32_t version = 0;
  SERI::CSimpleAttribute<std::int32_t> versionAttribute("Version", &version);
  input.readSimpleAttribute(versionAttribute);
  // Another version leaves the list empty and reads no further; the next addition then writes the
  // file anew in the current version.
  if (!input.isGood() || version != kVersion) return;
  std::int32_t announced = 0;
  SERI::CSimpleAttribute<std::int32_t> countAttribute("NrOfHistoryItems", &announced);
  input.readSimpleAttribute(countAttribute);
  // With 50 announced and a maximum of 20, the first 20 are read, which are the most recent ones.
  // A negative count reads nothing.
  const std::int32_t wanted = std::min(announced, maxItems_);
  for (std::int32_t read = 0; read < wanted && input.isGood(); ++read) {
    PARI::CRwParamSet entryValues;
    PARI::CRwParamSet settings;
    CValueList entryList("EntryValues", entryValues);
    CValueList settingsList("HistoryValues", settings);
    input.readCollection(entryList);
    input.readCollection(settingsList);
    // Both lists must have been read well, otherwise the half-read item is dropped and the earlier
    // ones stay.
    if (!input.isGood()) break;
    PARI::CReadParamSet readOnly;
    readOnly = entryValues;
    auto* item = new CHistoryItem(owner_, readOnly, &settings);
    item->addRef();
    items_.push_back(item);
  }
  if (getItemCount() < wanted) {
    traceLine(TCSI::eTraceError, "CUICSewModelHistory: " + fileName_ + " ends after " +
                                     std::to_string(getItemCount()) + " of " + std::to_string(wanted) + " items");
  }
  notifyChanged();
}

void CUICSewModelHistory::save() {
  // Declared outside the block so the text outlives the output object, which is destroyed before
  // the failure is traced.
  std::string failure;
  {
    SERI::CTextFileOutput output(fileName_, SERI::eFormatBinary);
    if (!output.isGood()) return;
    std::int32_t version = kVersion;
    std::int32_t count = getItemCount();
    SERI::CSimpleAttribute<std::int32_t> versionAttribute("Version", &version);
    SERI::CSimpleAttribute<std::int32_t> countAttribute("NrOfHistoryItems", &count);
    output.writeSimpleAttribute(versionAttribute);
    output.writeSimpleAttribute(countAttribute);
    for (CHistoryItem* item : items_) {
      // Copies, because `CValueList` takes a modifiable set while the item hands out const
      // references.
      PARI::CRwParamSet entryValues(item->getEntryValues());
      PARI::CRwParamSet settings(item->getSettings());
      CValueList entryList("EntryValues", entryValues);
      CValueList settingsList("HistoryValues", settings);
      output.writeCollection(entryList);
      output.writeCollection(settingsList);
    }
    // Success is known only here, after the last item; an output that could not be opened has
    // already returned without a trace.
    if (output.complete(failure)) return;
  }
  traceLine(TCSI::eTraceError, "CUICSewModelHistory: " + failure);
}

}  // namespace UICSew
