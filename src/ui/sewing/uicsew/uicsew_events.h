// The events of the sewing pattern control's statechart (ids 14201 to
// 14224), one class per id over a common base with the fields: an entry, a
// reader or writer with the entry it came for, an entry name, a utility key.
// Counted pointers hold their own reference until the event is deleted
// after dispatch.
#pragma once

#include <string>
#include <utility>

#include "parameters/pari/parameter.h"
#include "platform/oxf/om_event.h"
#include "storage/sddi/logic_device.h"

namespace UICSew {

enum : oxf::OMEventId {
  evUICSewSelectCatalogEntryId = 14201,
  evUICSewLoadCombinationId = 14202,
  evUICSewCombiModeId = 14203,
  evUICSewSingleModeId = 14204,
  evUICSewRemovePatternId = 14205,
  evUICSewRemoveAllPatternsId = 14206,
  evUICSewModeLoadNewCombinationId = 14207,
  evUICSewEscapeId = 14208,
  evUICSewModeOverwriteCombinationId = 14209,
  evUICSewSaveCombinationId = 14210,
  evUICSewModeDeleteCombinationId = 14211,
  evUICSewAddPatternToPersonalProgramId = 14212,
  evUICSewErrorId = 14213,
  evUICSewRemovePatternFromPersonalProgramId = 14214,
  evUICSewUniqueEntryNameId = 14215,
  evUICSewSelectFamilyEntryId = 14216,
  evUICSewSelectUtilityEntryId = 14217,
  evUICSewInsertFamilyEntryId = 14218,
  evUICSewCombinationChangedId = 14219,
  evUICSewAddPatternToHistoryId = 14220,
  evUICSewSuccessId = 14221,
  evUICSewBeginSaveId = 14222,
  evUICSewSaveId = 14223,
  evUICSewBeginDeleteId = 14224,
};

// The fields every event of the control may carry; each event fills only
// those its row names.
class evUICSew : public oxf::OMEvent {
 public:
  SDDI::TCatalogEntryPtr entry;
  SDDI::TCatalogReaderPtr reader;
  SDDI::TCatalogWriterPtr writer;
  std::string name;
  PARI::TParameterConstPtr key;

 protected:
  explicit evUICSew(oxf::OMEventId id) noexcept : oxf::OMEvent(id) {}
};

// One event class per id; its type test answers for that id only (also as a
// static test on any event).
template <oxf::OMEventId Id>
class TUICSewEvent final : public evUICSew {
 public:
  static constexpr oxf::OMEventId kId = Id;
  TUICSewEvent() noexcept : evUICSew(Id) {}
  explicit TUICSewEvent(SDDI::TCatalogEntryPtr e) : evUICSew(Id) { entry = std::move(e); }
  TUICSewEvent(SDDI::TCatalogReaderPtr r, SDDI::TCatalogEntryPtr e) : evUICSew(Id) {
    reader = std::move(r);
    entry = std::move(e);
  }
  TUICSewEvent(SDDI::TCatalogWriterPtr w, SDDI::TCatalogEntryPtr e) : evUICSew(Id) {
    writer = std::move(w);
    entry = std::move(e);
  }
  explicit TUICSewEvent(std::string n) : evUICSew(Id) { name = std::move(n); }
  explicit TUICSewEvent(PARI::TParameterConstPtr k) : evUICSew(Id) { key = std::move(k); }

  bool isTypeOf(oxf::OMEventId id) const noexcept override { return id == Id; }
  static bool isTypeOf(const oxf::OMEvent& event) noexcept { return event.isTypeOf(Id); }
};

using evUICSewSelectCatalogEntry = TUICSewEvent<evUICSewSelectCatalogEntryId>;
using evUICSewLoadCombination = TUICSewEvent<evUICSewLoadCombinationId>;
using evUICSewCombiMode = TUICSewEvent<evUICSewCombiModeId>;
using evUICSewSingleMode = TUICSewEvent<evUICSewSingleModeId>;
using evUICSewRemovePattern = TUICSewEvent<evUICSewRemovePatternId>;
using evUICSewRemoveAllPatterns = TUICSewEvent<evUICSewRemoveAllPatternsId>;
using evUICSewModeLoadNewCombination = TUICSewEvent<evUICSewModeLoadNewCombinationId>;
using evUICSewEscape = TUICSewEvent<evUICSewEscapeId>;
using evUICSewModeOverwriteCombination = TUICSewEvent<evUICSewModeOverwriteCombinationId>;
using evUICSewSaveCombination = TUICSewEvent<evUICSewSaveCombinationId>;
using evUICSewModeDeleteCombination = TUICSewEvent<evUICSewModeDeleteCombinationId>;
using evUICSewAddPatternToPersonalProgram = TUICSewEvent<evUICSewAddPatternToPersonalProgramId>;
using evUICSewError = TUICSewEvent<evUICSewErrorId>;
using evUICSewRemovePatternFromPersonalProgram = TUICSewEvent<evUICSewRemovePatternFromPersonalProgramId>;
using evUICSewUniqueEntryName = TUICSewEvent<evUICSewUniqueEntryNameId>;
using evUICSewSelectFamilyEntry = TUICSewEvent<evUICSewSelectFamilyEntryId>;
using evUICSewSelectUtilityEntry = TUICSewEvent<evUICSewSelectUtilityEntryId>;
using evUICSewInsertFamilyEntry = TUICSewEvent<evUICSewInsertFamilyEntryId>;
using evUICSewCombinationChanged = TUICSewEvent<evUICSewCombinationChangedId>;
using evUICSewAddPatternToHistory = TUICSewEvent<evUICSewAddPatternToHistoryId>;
using evUICSewSuccess = TUICSewEvent<evUICSewSuccessId>;
using evUICSewBeginSave = TUICSewEvent<evUICSewBeginSaveId>;
using evUICSewSave = TUICSewEvent<evUICSewSaveId>;
using evUICSewBeginDelete = TUICSewEvent<evUICSewBeginDeleteId>;

}  // namespace UICSew
