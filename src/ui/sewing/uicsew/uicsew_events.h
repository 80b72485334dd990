// The events of the sewing pattern control's statechart (ids 14201 to
// 14224). One class carries them all: the id tells the event, and only the
// fields its row names are filled (an entry, a reader or writer with the
// entry it came for, an entry name, a utility key). Counted pointers hold
// their own reference until the event is deleted after dispatch.
#pragma once

#include <string>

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

class evUICSew final : public oxf::OMEvent {
 public:
  explicit evUICSew(oxf::OMEventId id) : oxf::OMEvent(id) {}
  evUICSew(oxf::OMEventId id, SDDI::TCatalogEntryPtr e) : oxf::OMEvent(id), entry(std::move(e)) {}

  SDDI::TCatalogEntryPtr entry;
  SDDI::TCatalogReaderPtr reader;
  SDDI::TCatalogWriterPtr writer;
  std::string name;
  PARI::TParameterConstPtr key;
};

}  // namespace UICSew
