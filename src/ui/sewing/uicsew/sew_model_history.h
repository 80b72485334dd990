// The sewing history: the patterns sewn lately, each with the sewer's own
// settings for it (offset, scale, balance, tension, mirrors, tapering ...),
// so that a pattern can be picked again together with those settings.
//
// It is a list value model whose value is the selected item's index; the
// items are presentation models, the most recently sewn first. The pattern
// control owns it and is its only caller; the history asks its owner only
// whether a pick is possible now and, for a pick, to select a pattern by its
// object id (IOwner, which the control implements: the history knows nothing
// else of it).
//
// The list lives in "sewhistory.bin" of the data root, in the byte-stream
// form: "Version" (1), "NrOfHistoryItems", then per item its "EntryValues"
// and its "HistoryValues", each a parameter value list (count, then id,
// type and value per parameter, ascending ids). The file is written whole
// after every addition and read lazily, while the list is empty, by the
// first `getMax`, `selectEntry` or `addPattern`. It is outside input: an
// item count or a value-list count the rest of the file cannot hold ends
// the reading with the items read so far, and nothing is allocated from a
// count.
//
// The maximum number of items starts at 0, which disables reading, adding
// and writing.
//
// Threads: the UI window thread only; nothing is locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parameters/pari/param_id_key_set.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter_set.h"
#include "storage/sddi/logic_device.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICSew {

class CUICSewModelHistory : public UIF::CUIFValueModel,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  static constexpr const char* kFileName = "sewhistory.bin";
  // More values than any parameter list can hold: a count above it is no
  // list of this file.
  static constexpr std::int32_t kMaxListedValues = 640;

  // What the history asks of its owner.
  class IOwner {
   public:
    // Whether a pattern can be picked now: the items are greyed otherwise.
    virtual bool isSelectionEnabled() const noexcept = 0;
    // Selects the pattern of the object id (a parameter of that id) and
    // tells whether it was found.
    virtual bool selectPatternByKey(const PARI::TParameterConstPtr& key, bool notify) = 0;

   protected:
    ~IOwner() = default;
  };

  // One remembered pattern: the properties that identify and describe it,
  // and the settings it was sewn with.
  class CHistoryItem : public UIF::CUIFDefaultPresentationModel {
   public:
    // Keeps clones of the entry's properties 43, 44, 45, 116 and 120 that
    // hold a value and, when given, clones of every setting.
    CHistoryItem(IOwner* owner, const PARI::CReadParamSet& properties,
                 const PARI::IParameterSet* settings = nullptr);
    // Releases both providers.
    ~CHistoryItem() override;

    // The thumbnail of property 44; none without one, and the next call
    // looks again.
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // Property 43 as text, made once.
    UIF::IUIFTextProvider* getTextProvider() override;
    // The control's selection-enabled flag together with the item's own
    // enabled flag, which the history's filter sets: a list greys what
    // cannot be loaded now.
    bool isEnabled() override;

    const PARI::CRwParamSet& getSettings() const noexcept { return settings_; }
    const PARI::CRwParamSet& getEntryValues() const noexcept { return entryValues_; }
    std::int32_t getObjectId() const noexcept { return objectId_; }
    // The settings become the last published values of the setting keys
    // that the sewer changed (a TEMP value), and the pattern family index
    // always.
    void captureSettings();

   private:
    PARI::CRwParamSet settings_;
    std::int32_t objectId_ = 0;
    PARI::CRwParamSet entryValues_;
    IOwner* owner_;
    UIF::CUIFSimpleTextProvider* textProvider_ = nullptr;
    UIF::CUIFStreamedBitmapProvider* bitmapProvider_ = nullptr;
  };

  // A missing owner is an assertion failure. Nothing is read.
  explicit CUICSewModelHistory(IOwner* owner);
  // Releases every item; the selection becomes none; notifies.
  ~CUICSewModelHistory() override;

  // Takes effect at the next reading or addition.
  void setMaxItems(std::int32_t count) noexcept { maxItems_ = count; }
  std::int32_t getMaxItems() const noexcept { return maxItems_; }
  // Puts the entry's pattern at the front with the settings in effect now
  // and writes the file; an entry without an object id is not added.
  void addPattern(const SDDI::TCatalogEntryPtr& entry);
  // Selects the item of the entry's object id, or none; notifies.
  void selectEntry(const SDDI::TCatalogEntryPtr& entry);
  // Once after a pick from the list: requests the picked item's settings.
  void applySelectedSettings(const SDDI::TCatalogEntryPtr& entry);
  // None empties the filter; a parameter with a value joins it (in place
  // of one of its id), one without takes its id out. Every item's own
  // enabled flag follows; notifies.
  void setFilterParameter(const PARI::TParameterConstPtr& parameter);
  static bool isSettingKey(std::int32_t id);
  // The ids whose values an item keeps as its settings.
  static const PARI::CParamIdKeySet& getSettingKeys();

  float getMax() override;
  float getMin() override { return 0.0f; }
  float getValue() override { return static_cast<float>(selectedIndex_); }
  // Selects the item at the index and has the control select its pattern;
  // notifies.
  void setValue(float value) override;
  UIF::CUIFPresentationModel* getModelForValue(float value) override;

  std::int32_t getItemCount() const noexcept { return static_cast<std::int32_t>(items_.size()); }
  CHistoryItem* getItem(std::int32_t index) const;

 private:
  void load();
  void save();
  bool matchesFilter(const PARI::IParameterSet& entryValues) const;
  void releaseItems();

  PARI::CReadParamSet filter_;
  std::string fileName_ = kFileName;
  bool settingsApplied_ = true;
  std::int32_t maxItems_ = 0;
  std::int32_t selectedIndex_ = -1;
  std::vector<CHistoryItem*> items_;
  IOwner* owner_;
};

}  // namespace UICSew
