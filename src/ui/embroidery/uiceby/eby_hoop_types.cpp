/*
 * Loads the hoop-type table through the persistence manager and answers look-ups between the
 * module's hoop types and the screens' hoops. describe() names the stored lists, load() clears
 * them or trims them to one length, and the look-ups then use a row found in one list as the index
 * into another. They rely on that equal length and check no bounds themselves.
 */
#include "ui/embroidery/uiceby/eby_hoop_types.h"

#include <algorithm>
#include <string>

#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/trace_source.h"
#include "ui/embroidery/uiceby/uiceby_trace.h"

namespace UICEby {

void CUICEbyHoopTypes::describe(SERI::ISerContext& context) {
  SERI::CSimpleCollection<std::vector<std::int32_t>> types("ModuleTypes", &moduleTypes_);
  context.addCollection(types);
  SERI::CSimpleCollection<std::vector<std::int32_t>> hoops("Hoops", &hoops_);
  context.addCollection(hoops);
  SERI::CSimpleCollection<std::vector<std::int32_t>> freeArm("FreeArm", &freeArm_);
  context.addCollection(freeArm);
  SERI::CSimpleAttribute<std::string> plate("ThirdPlateName", &thirdPlateName_);
  context.addSimple(plate);
}

bool CUICEbyHoopTypes::load() {
  PLAI::IPersistenceMGR* const store = PLAI::IPersistenceMGR::getInstance();
  if (store == nullptr || !store->loadObject(*this)) {
    // An earlier load may have filled the table; clearing it keeps a failed reload from answering
    // with old rows.
    moduleTypes_.clear();
    hoops_.clear();
    freeArm_.clear();
    thirdPlateName_.clear();
    traceLine(TCSI::eTraceWarning,
              "CUICEbyHoopTypes: no hoop-type table (EBY_UIHoopTypes 1); no hoop of the module is recognised.");
    return false;
  }
  // With lengths 5, 4 and 5 the first 4 rows stay.
  const std::size_t rows = std::min({moduleTypes_.size(), hoops_.size(), freeArm_.size()});
  if (rows != moduleTypes_.size() || rows != hoops_.size() || rows != freeArm_.size()) {
    traceLine(TCSI::eTraceWarning, "CUICEbyHoopTypes: the lists of the hoop-type table differ in length; only " +
                                       std::to_string(rows) + " rows are used.");
    moduleTypes_.resize(rows);
    hoops_.resize(rows);
    freeArm_.resize(rows);
  }
  return true;
}

std::int32_t CUICEbyHoopTypes::rowOf(std::int32_t moduleType) const noexcept {
  const auto found = std::find(moduleTypes_.begin(), moduleTypes_.end(), moduleType);
  return found == moduleTypes_.end() ? -1 : static_cast<std::int32_t>(found - moduleTypes_.begin());
}

std::int32_t CUICEbyHoopTypes::hoopOf(std::int32_t moduleType) const noexcept {
  const std::int32_t row = rowOf(moduleType);
  if (row < 0) return kNoHoop;
  const std::int32_t hoop = hoops_[static_cast<std::size_t>(row)];
  // The hoop model's range.
  return hoop >= 0 && hoop <= 5 ? hoop : kNoHoop;
}

std::int32_t CUICEbyHoopTypes::typeOf(std::int32_t hoop) const noexcept {
  // Rows may hold kNoHoop for a type without a hoop; the search would otherwise return the first
  // such type.
  if (hoop == kNoHoop) return 0;
  // Several types can share one hoop, so this does not simply invert hoopOf(): with types 3 and 4
  // both on hoop 2, in that order, typeOf(2) gives 3.
  const auto found = std::find(hoops_.begin(), hoops_.end(), hoop);
  return found == hoops_.end() ? 0 : moduleTypes_[static_cast<std::size_t>(found - hoops_.begin())];
}

bool CUICEbyHoopTypes::freeArmOf(std::int32_t moduleType) const noexcept {
  const std::int32_t row = rowOf(moduleType);
  return row >= 0 && freeArm_[static_cast<std::size_t>(row)] != 0;
}

}  // namespace UICEby
